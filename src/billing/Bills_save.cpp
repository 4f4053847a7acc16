// The bill form's commands: save checks, save, cancel, delete, renumbering,
// next and previous bill, and its keys.
#include "billing/Bills.h"
#include "controls/formservices.h"

#include <QCloseEvent>

#include <QHash>
#include <QLineEdit>
#include <utility>

#include "billing/FRMNEWITEM.h"
#include "billing/billdialogs.h"
#include "billing/frmbilladjust.h"
#include "billing/frmbillhelp.h"
#include "billing/billposting.h"
#include "billing/billwriter.h"
#include "billing/orderopener.h"
#include "billing/orderwriter.h"
#include "billing/frmnewbillno.h"
#include "common/codelookup.h"
#include "common/utility.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/vouchers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "posting/billbase.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <cmath>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>

#include <memory>

namespace billing {

namespace {

// Opens the next bill form for the types that are not orders. Shared by all Bills forms and empty
// until setLauncher is called, in which case loadnewform opens nothing.
Bills::Launcher& launcher()
{
    static Bills::Launcher l;
    return l;
}

// Prints a saved bill on request. While it is empty, printSavedBill does nothing.
Bills::Printer& printer()
{
    static Bills::Printer p;
    return p;
}

// Gives the middle part of a type's setting names: "PU" yields "ip", and gatherBill builds
// "syipcodereq" from it. Types outside the table, orders among them, yield an empty text.
QString infixOf(const QString& tc)
{
    static const QHash<QString, QString> m{{"SA", "is"}, {"PU", "ip"}, {"PR", "pr"}, {"SR", "sr"},
                                           {"CS", "cs"}, {"CG", "cg"}, {"OS", "os"}};
    return m.value(tc.trimmed().toUpper());
}

// Keeps a flag set while a command runs, so a repeated key or click that
// arrives meanwhile does nothing.
class Busy {
public:
    // The flag is held by reference, so it must outlive the guard. Callers test the flag before
    // creating one, because the constructor sets it without looking.
    explicit Busy(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag on every way out, early returns and exceptions included. It writes false and
    // not the earlier value, so two guards on one flag must not be nested.
    ~Busy() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

void Bills::setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

void Bills::setPrinter(Printer p)
{
    printer() = std::move(p);
}

// Opens the form that follows this one, for a given number or, with an empty number, for a new
// bill. Orders go through openSaleOrder; the other types need a known code and an installed
// launcher, or nothing opens.
void Bills::loadnewform(const QString& tcbill, const QString& selbillno)
{
    if (isOrderEntry()) {
        OrderCarry carry;
        // Party, account and date are carried over only after an order has been saved in this
        // form; Command1_Click sets the flag. Otherwise the next order starts with an empty carry.
        if (m_carryOver) {
            carry = {lastseries, lastsup, lastacode, lastbdate, lastsaleac};
        }
        openSaleOrder(tcbill, selbillno, false, carry);
        return;
    }
    static const QStringList known{"SA", "PU", "PR", "SR", "CG", "CS", "OS"};
    if (known.contains(tcbill.trimmed().toUpper()) && launcher())
        launcher()(tcbill.trimmed().toUpper(), selbillno);
}

// Collects everything the writer needs from boxes, grid, heads and settings into one document.
// savebill calls it once and then works on that copy, so ledgers chosen later are added to the
// document, not to the form.
BillDoc Bills::gatherBill()
{
    // A loaded bill starts from what was stored, so header fields that the
    // form shows no box for are written back unchanged.
    BillDoc d = m_newBill ? BillDoc{} : m_loaded;
    // The copy of a loaded bill brings its stored heads and lines along; without clearing them
    // they would be saved twice, once as stored and once as shown.
    d.heads.clear();
    d.lines.clear();
    const QString t = tc.trimmed().toUpper();
    d.tc = tc.trimmed();
    d.billno = bno->text().trimmed();
    d.isNew = m_newBill;
    // True only while the box still holds the number the series proposed. If 105 was proposed and
    // the user types 200, the comparison fails and the number counts as typed.
    d.numberFromSeries = m_newBill && bno->property("seriesNumber").toString() == bno->text();
    d.series = bno->property("series").toString();
    d.acode = cno->text().trimmed();
    d.name = cname->text();
    d.saleac = sac->text().trimmed();
    d.date = zuDate1->date();
    if (isOrderEntry()) {
        d.terms = txtterm->text();
        d.deliveryDate = dtofdeliver->date();
    }
    d.narration = narration;
    d.comments = comments;
    d.pbillno = tpbillno->text();
    d.gtot = m_grossTotal;
    d.amt = figureIn(tamt);
    d.ramt = figureIn(zulfinalamt);
    d.staxp = figureIn(tstaxperc);
    d.staxamt = figureIn(tstaxamt);
    d.taxhead = tsaletaxcatg->text().trimmed();
    d.exduty = figureIn(texdutyamt);
    d.educess = figureIn(teducessamt);
    d.exdutyOn = texdutyon->currentText();
    d.exdutyRate = figureIn(texdutyrate);
    d.educessRate = figureIn(teducessrate);
    d.formType = tagform->currentText();
    d.exciseFrameShown = syisexdtl;
    d.staxFrameShown = staxreq;
    gatherFrames(d);
    BillDoc::ExciseDetails& x = d.excise;
    x.mcode = tmcode->text().trimmed();
    x.invno = tpinvno->text();
    // The counterpart of loading, which shows 1 January 1900 for a missing invoice date. That
    // date, or an earlier one, becomes an invalid date again.
    x.invdate = tmdate->date() > QDate(1900, 1, 1) ? tmdate->date() : QDate();
    x.qty = figureIn(tpqty);
    x.dutyRate = figureIn(texrate);
    x.dutyPerUnit = figureIn(tdutyut);
    x.duty = figureIn(texduty);
    x.assessable = figureIn(taccess);
    x.rg23d = trg32d->text();
    x.rg23dEntry = trgentno->text();
    x.goods = tdescr->text();
    x.marks = tiden->text();
    x.tariff = ttariff->text();
    x.cessRate = figureIn(zumanCessRate);
    x.cessAmt = figureIn(zuManCessAmt);
    // Heads are taken in the order of the collection, which counts from 1.
    for (qsizetype i = 1; i <= m_heads.count(); ++i) {
        const billhd& h = m_heads.item(i);
        BillHeadRow r = headRowOf(h);
        // A text head holds no amount; the writer keeps its text alone.
        r.amount = h.typ == QLatin1String("N") ? figureIn(h.cntVal) : 0;
        if (auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control()))
            r.percent = figureIn(p);
        d.heads << r;
    }
    // Runs before lines() is read, so that the records match the grid.
    updatebillcoll();
    d.lines = lines();
    const QString infix = infixOf(t);
    // A type without an infix has no setting to ask, so the code is required for it. For a type
    // with one, the flag decides, for example "syiscodereq" for SA.
    d.codeRequired = infix.isEmpty() || flag(QStringLiteral("sy") + infix + QStringLiteral("codereq"));
    d.challanBase = flag(QStringLiteral("syischbase"));
    d.roundOff = !roundSetting().isEmpty() && flag(roundSetting());
    d.addExcise = flag(QStringLiteral("syisaddexam"));
    const bool purchaseSide = t == QLatin1String("PU") || t == QLatin1String("PR");
    // Purchases and purchase returns follow the purchase setting; the remaining types, orders and
    // challans included, follow the sales one. A setting that is absent counts as yes.
    d.staxFlag = common::isYes(setting(purchaseSide ? QStringLiteral("syipstaxreq") : QStringLiteral("syisstaxreq"),
                                       QStringLiteral("Y")));
    // Purchases have a second setting that can turn excise on by itself; for other types only the
    // common one counts.
    d.exciseFlag = common::isYes(setting(QStringLiteral("syisexdtl"), QStringLiteral("N")))
                   || (t == QLatin1String("PU") && common::isYes(setting(QStringLiteral("syipexcise"), QStringLiteral("N"))));
    d.cessFlag = common::isYes(setting(QStringLiteral("syisexdtl"), QStringLiteral("N")));
    d.supplierLines = syissupplr;
    d.autoFreight = flag(QStringLiteral("syisautofrt"));
    d.freightCode = m_texts.value(QStringLiteral("syisfrtcode"));
    d.programType = common::getTuningValue(QStringLiteral("syprogtype")).trimmed().toUpper();
    d.autoCreditNote = t == QLatin1String("SA") && flag(QStringLiteral("syisautocr"));
    // Both tests are needed: m_adjustUsed says that the split was made for this save, and the
    // pointer says that the window holding it still exists.
    if (m_adjustUsed && m_adjust) {
        d.billWise = true;
        if (m_adjust->NewEntry)
            d.ownRef = m_adjust->addnewrefno.trimmed();
        for (const Adjustment& a : m_adjust->adjustments())
            d.adjustments.append({a.refno, a.amount});
    }
    return d;
}

namespace {

// Purchase orders in the order tables are approved ones: they are changed
// and deleted only through the approved-order window, which holds the
// approval path and the goods received against them.
bool refusePurchaseOrder(const QString& tc)
{
    if (tc.trimmed().toUpper() != QLatin1String("PE"))
        return false;
    ui::dialogs().msgBox(QStringLiteral("Purchase orders are entered in the Purchase Order window and changed in "
                                        "the Approved Purchase Order window"),
                         ui::MsgButtons::OK, ui::MsgIcon::Information);
    return true;
}

} // namespace

// The last stop before writing. Purchase orders are turned away here, so savebill gets Refused and
// ends without asking for another number. The document is passed by reference because the writer
// may change its number.
SaveResult Bills::writeDocument(BillDoc& doc)
{
    if (isOrderEntry() && refusePurchaseOrder(tc))
        return SaveResult::Refused;
    return writeBill(doc);
}

// Orders and bills are deleted by different routines, and the form's order mode decides which one
// runs. False means nothing more should happen on the form, and cmddel_Click then leaves it open.
bool Bills::deleteDocument()
{
    if (isOrderEntry() && refusePurchaseOrder(tc))
        return false;
    // Header, lines and heads of an order go together.
    if (isOrderEntry())
        return deleteOrder(bno->text(), tc.trimmed());
    // Required by the call as an output; its content is not used here.
    QString voucherCode;
    return common::deleteBill(bno->text(), tc.trimmed(), voucherCode);
}

bool Bills::renumberDocument(const QString& newNo)
{
    return common::changeBillNo(bno->text(), newNo, tc.trimmed());
}

// Runs the checks that come before a save and stops at the first one that fails, having told the
// user why. Questions answered with anything but Yes count as a failure. Nothing is written here,
// so the user can correct the form and try again.
bool Bills::checkBeforeSave()
{
    // Totals are refreshed first, since the comparison below needs the net amount of the lines as
    // they stand now.
    grosstot();
    updtNetAmt();
    const QString keepFinal = keepsOrders() ? QStringLiteral("Are you sure you want to keep the final orderm Amount to ")
                                            : QStringLiteral("Are you sure you want to keep the final Bill Amount to ");
    // Both figures are turned into whole minor units before they are compared, so the test is not
    // made on raw doubles. The question comes up when the user has typed a final amount that
    // differs from the calculated one.
    if (posting::toMinorUnits(m_netAmount, posting::currencyDecimals())
            != posting::toMinorUnits(figureIn(zulfinalamt), posting::currencyDecimals())
        && ui::dialogs().msgBox(keepFinal + zulfinalamt->text(), ui::MsgButtons::YesNo) != ui::MsgResult::Yes)
        return false;
    if (FRMADDINFO)
        FRMADDINFO->hide();
    if (bno->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the Bill No. field blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        setFocusTo(bno);
        return false;
    }
    for (qsizetype i = 1; i <= m_heads.count(); ++i) {
        const billhd& h = m_heads.item(i);
        // Only heads that have a value box can be checked; a required head without one is passed
        // over.
        if (h.isReqd && h.cntVal && h.cntVal->text().trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("You must fill ") + h.nam + QStringLiteral(" before procedding"));
            return false;
        }
    }
    if (!checkTransportFields())
        return false;
    const bool hasItems = hasTypedItem();
    const QString t = tc.trimmed().toUpper();
    // Types without a key, orders for instance, skip the category check. For the others it applies
    // when the setting is on and a tax amount above zero stands without a category.
    QString staxKey;
    if (t == QLatin1String("SA") || t == QLatin1String("SR"))
        staxKey = QStringLiteral("syisstaxreq");
    else if (t == QLatin1String("PU") || t == QLatin1String("PR"))
        staxKey = QStringLiteral("syipstaxreq");
    else if (t == QLatin1String("CS"))
        staxKey = QStringLiteral("sycsstaxreq");
    if (!staxKey.isEmpty() && common::isYes(setting(staxKey, QStringLiteral("N")))
        && figureIn(tstaxamt) > 0 && tsaletaxcatg->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter a valid sales tax category "));
        // Back to the field the message is about, not the grid.
        setFocusTo(tsaletaxcatg);
        return false;
    }
    if (!hasItems) {
        // A bill without items needs the setting and a Yes to the question. With the setting off
        // it is refused outright.
        if (flag(QStringLiteral("syiszeroit"))) {
            if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to Enter Bill with zero Items"),
                                     ui::MsgButtons::YesNo)
                != ui::MsgResult::Yes)
                return false;
        } else {
            ui::dialogs().msgBox(QStringLiteral("Please enter atleast one item"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Critical);
            return false;
        }
    }
    if (cno->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the client field blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        setFocusTo(cno);
        return false;
    }
    // Only orders must name their own account at this point.
    if (isOrderEntry() && sac->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the order account blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        setFocusTo(sac);
        return false;
    }
    // The date and category checks come last because they go to the database; the second one does
    // not run if the first fails.
    return checkBillDate() && checkItemTaxCategories();
}

// Leaving the date box only warns about a date outside the open period; the
// save refuses it, and a date in the party's or the account's locked period,
// before anything is written or locked.
bool Bills::checkBillDate()
{
    // Midnight is used as the time, so the checks work on the day alone.
    const QDateTime date(zuDate1->date(), QTime(0, 0));
    if (!common::checkDateInPeriod(QVariant(date))) {
        setFocusTo(zuDate1);
        return false;
    }
    // A type that posts nothing to the accounts needs no account lock check; the open period was
    // enough.
    if (!postsToAccounts(tc))
        return true;
    QStringList accounts{cno->text().trimmed()};
    // The bill's own account joins the list only when it is filled and is not the party itself.
    // The comparison ignores case, so "c01" and "C01" are checked once.
    if (!sac->text().trimmed().isEmpty() && sac->text().trimmed().compare(accounts.first(), Qt::CaseInsensitive) != 0)
        accounts << sac->text().trimmed();
    for (const QString& account : accounts) {
        if (!common::checkClientLock(account, bno->text().trimmed(), tc.trimmed(), QString(), date)) {
            ui::dialogs().msgBox(
                QStringLiteral("Cannot save this transaction as this violates the Lock date for client "));
            return false;
        }
    }
    return true;
}

// On a sale with item categories on, every item must be sellable against the
// bill's sales tax category: one of its three categories holds the bill's, or
// it names none (ALL).
bool Bills::checkItemTaxCategories()
{
    if (tc.trimmed().toUpper() != QLatin1String("SA") || !syimSTcat)
        return true;
    const QString category = tsaletaxcatg->text().trimmed().toUpper();
    // Without a category on the bill there is nothing to compare the items with.
    if (category.isEmpty())
        return true;
    for (const itemtr& l : lines()) {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from item where code = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {l.Icode});
        // A code that is not in the item table is passed over here and does not block the save.
        if (rs.eof())
            continue;
        QStringList cats;
        for (const char* f : {"staxcat1", "staxcat2", "staxcat3"}) {
            const QString name = QString::fromLatin1(f);
            // A category column the table does not have counts as blank, so the list still has
            // three entries, which the message below reads by position.
            cats << (rs.hasField(name) ? common::toText(rs.value(name)).trimmed().toUpper() : QString());
        }
        // With categories L, blank and C the text is "~L~~C", and a bill with category C passes.
        // Three blank categories give "~ALL", which passes with any bill category.
        const QString list = cats.join(QString()).isEmpty() ? QStringLiteral("~ALL")
                                                            : QLatin1Char('~') + cats.join(QLatin1Char('~'));
        if (list.contains(QLatin1String("ALL")) || list.contains(category))
            continue;
        ui::dialogs().msgBox(QStringLiteral("Sorry item ") + l.Icode + QStringLiteral(" can only be sold against ")
                             + cats.at(0) + QStringLiteral(" or ") + cats.at(1) + QStringLiteral(" or ") + cats.at(2));
        return false;
    }
    return true;
}

// Ledgers the voucher needs and nobody has set yet are asked for before the
// save begins, so no dialog waits while the save holds its locks. Only a
// manager may store the chosen ledger on the bill head's definition.
bool Bills::resolveLedgers(BillDoc& d)
{
    // No voucher, no ledgers: such a bill passes through unchanged.
    if (!postsToAccounts(d.tc))
        return true;
    const PostingAccounts acc = postingAccounts(d.tc);
    if (acc.detailed) {
        for (BillHeadRow& h : d.heads) {
            // Asks only for numeric heads with an amount, a debit or credit side and no ledger
            // yet. The DISC head is left out, and a head with a zero amount waits until it is
            // used.
            if (h.typ != QLatin1String("N") || h.code == QLatin1String("DISC") || h.amount == 0
                || !h.vcode.trimmed().isEmpty() || (h.drcr != QLatin1String("D") && h.drcr != QLatin1String("C")))
                continue;
            ui::dialogs().msgBox(QStringLiteral("No Ledger Accounty defined for ") + h.nam
                                 + QStringLiteral(" Please define it now "));
            common::LookupArgs args;
            args.codeColumn = QStringLiteral("code");
            args.table = QStringLiteral("CLIENT");
            args.listQuery = QStringLiteral("select code, name, grp from CLIENT");
            args.order = QStringLiteral("name");
            args.caption = QStringLiteral("Search form");
            args.value = QStringLiteral("xxxx");
            const QString chosen = common::lookupCode(args).trimmed();
            // Leaving the list without a choice gives up the save. Ledgers already chosen for
            // earlier heads are lost with the document, unless they were stored on the head's
            // definition.
            if (chosen.isEmpty())
                return false;
            // The document gets the ledger whatever the answer to the next question, so this bill
            // can be posted even when the user may not store it for later ones.
            h.vcode = chosen;
            if (common::isManagerUser(false)
                && ui::dialogs().msgBox(QStringLiteral("do you want me to set the following Ledger account  ") + chosen
                                            + QStringLiteral("  with ") + h.nam,
                                        ui::MsgButtons::YesNo)
                       == ui::MsgResult::Yes)
                gDbConnection->execute(QStringLiteral("update billhdma set vcode = ? where code = ?"), {chosen, h.code});
        }
    }
    if (d.supplierLines && d.tc.trimmed().toUpper() == QLatin1String("SA") && acc.supplierPurchase.isEmpty()) {
        common::LookupArgs args;
        args.codeColumn = QStringLiteral("code");
        args.table = QStringLiteral("CLIENT");
        args.listQuery = QStringLiteral("select code, name from CLIENT");
        args.order = QStringLiteral("name");
        args.caption = QStringLiteral("Please Select the purchase account for Supplier");
        args.value = QStringLiteral("xxxx");
        const QString chosen = common::lookupCode(args).trimmed();
        if (chosen.isEmpty())
            return false;
        // This choice goes into a program setting and not into the document, unlike the head
        // ledgers above.
        common::setTuningValue(QStringLiteral("syissuppac"), chosen);
    }
    return true;
}

// A party settled bill by bill says which references this bill's amount
// goes to; the save stops until the whole amount is placed. The split is
// posted in the bill's own transaction.
frmbilladjust* Bills::billAdjustment() const
{
    // Null until a window has been opened, or once it is gone.
    return m_adjust.data();
}

// Opens the adjustment window for a party settled bill by bill and reports whether the save may go
// on. Other parties pass at once.
bool Bills::askBillAdjustment()
{
    // Cleared first, so that a split made in an earlier attempt, perhaps for another party, is not
    // picked up by gatherBill.
    m_adjustUsed = false;
    const QString party = cno->text().trimmed();
    if (!isBillAdjustAccount(party))
        return true;
    const double finalAmount = figureIn(zulfinalamt);
    const QString number = bno->text().trimmed();
    // A new bill also passes its own number and amount; a stored one passes an empty number and 0
    // in their place.
    frmbilladjust* f = openBillAdjustment(party, m_newBill, finalAmount, adjustTypeOf(tc), number, m_adjust, true,
                                          tc.trimmed(), m_newBill ? number : QString(), m_newBill ? finalAmount : 0,
                                          this);
    if (!f->okform) {
        ui::dialogs().msgBox(QStringLiteral("Please adjust the entire amount before saving"));
        return false;
    }
    m_adjustUsed = true;
    return true;
}

// Carries out the save after the checks of checkBeforeSave: gather the document, settle missing
// ledgers, write, and ask for another number as long as the writer finds the current one taken.
// True means that the bill is stored and that bno shows its number.
bool Bills::savebill()
{
    const QString t = tc.trimmed().toUpper();
    if (common::getTuningValue(QStringLiteral("syprogtype")).trimmed().toUpper() == QLatin1String("QYNERU")
        && t == QLatin1String("SA")) {
        ui::dialogs().msgBox(QStringLiteral("Sale entry can only be done through QYNERU "));
        return false;
    }
    // A free line of a scheme sale carries neither rate nor amount.
    if (syschcor && gridCol(QStringLiteral("ISfree")) >= 0) {
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
            if (cellText(r, QStringLiteral("ISfree")).trimmed().toUpper() != QLatin1String("Y"))
                continue;
            if (common::toDouble(cellText(r, QStringLiteral("rate"))) != 0
                || common::toDouble(cellText(r, QStringLiteral("AMT"))) != 0) {
                ui::dialogs().msgBox(QStringLiteral("Rate and amount of the free item must be zero"));
                if (gridCol(QStringLiteral("rate")) >= 0)
                    common::placeGridCursor(MSHFlexGrid1, r, gridCol(QStringLiteral("rate")));
                return false;
            }
        }
    }
    // Gathered once, outside the loop, so the ledgers chosen below survive a second attempt under
    // another number.
    BillDoc doc = gatherBill();
    try {
        if (!resolveLedgers(doc))
            return false;
        for (;;) {
            const SaveResult written = writeDocument(doc);
            if (written == SaveResult::Saved)
                break;
            // A refusal ends the save. Any result other than Saved or Refused is treated as a
            // number already in use.
            if (written == SaveResult::Refused)
                return false;
            ui::dialogs().msgBox(QStringLiteral("Sorry There is already Billno ") + doc.billno
                                 + QStringLiteral(" saved  Please select the new billno"));
            auto dlg = std::make_unique<frmnewbillno>(this);
            dlg->oldbillno = doc.billno;
            dlg->tc = tc;
            dlg->table = savedTable();
            dlg->load();
            ui::dialogs().showModal(dlg.get());
            // The dialog was left without a new number, so the save is given up and the bill stays
            // on the form.
            if (!dlg->flag)
                return false;
            // The form and the document must both take the new number: the document is what gets
            // written, and the two are compared after the loop.
            bno->setText(dlg->txtnewno->text().trimmed());
            doc.billno = bno->text();
        }
    } catch (const posting::StockRefused& e) {
        // A stock rule of the posting core: its own message, nothing written,
        // and the cursor on the line it names.
        common::tellFailure(this, e, QString(), refusalLines());
        return false;
    } catch (const vb::Error& e) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("inside save bill"), false);
        ui::dialogs().msgBox((isOrderEntry() ? QStringLiteral("Error inside saving orderm ")
                                            : QStringLiteral("Error inside saving bill "))
                                 + e.description() + QLatin1Char(' ')
                             + QString::number(e.number()));
        return false;
    }
    // The number the bill was saved under (another desk may have taken the
    // one on the screen first).
    if (doc.billno != bno->text())
        ui::dialogs().msgBox(QStringLiteral("The bill is saved as number ") + doc.billno);
    bno->setText(doc.billno);
    // From here on Command1_Click refuses to save again, because it takes a filled m_lastSaved as
    // the sign of a finished save.
    m_lastSaved = doc.billno;
    // Closing the form depends on this: holdsUnsavedEntry now returns false, so closeEvent treats
    // the saved bill as nothing to lose.
    m_newBill = false;
    return true;
}

// Same path as an ordinary save, with a flag that Command1_Click reads once the bill is stored.
void Bills::saveprint_Click()
{
    if (previewsStoredOnly()) {
        // An order's Preview shows what is stored and saves nothing.
        previewOrder();
        return;
    }
    m_printAfterSave = true;
    Command1_Click();
}

// Looks for a filled item cell in any row below the heading. If the grid has no icode column, it
// falls back to column 1 when the syisrqsno setting is yes, and otherwise to column 0.
bool Bills::hasTypedItem()
{
    const int itemCol = common::isYes(setting(QStringLiteral("syisrqsno"), QStringLiteral("N"))) ? 1 : 0;
    const int icodeCol = gridCol(QStringLiteral("icode")) >= 0 ? gridCol(QStringLiteral("icode")) : itemCol;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (!MSHFlexGrid1->textMatrix(r, icodeCol).trimmed().isEmpty())
            return true;
    return false;
}

// Covers new bills only; changes to a loaded bill do not count as unsaved entry here.
bool Bills::holdsUnsavedEntry()
{
    return m_newBill && hasTypedItem();
}

// Ignoring the event makes close() return false. cancbt_Click, Command3_Click, Command4_Click and
// cmdlist_Click rely on that and open no other form while this one stays.
void Bills::closeEvent(QCloseEvent* event)
{
    if (!common::mayLeaveEntry(holdsUnsavedEntry())) {
        event->ignore();
        return;
    }
    ui::VqForm::closeEvent(event);
}

// The whole save command: checks, bill-wise split, write, close, next form, print. It is also the
// end of renumberBill and saveprint_Click, and F11 calls it directly.
void Bills::Command1_Click()
{
    // One save at a time, and none after the bill is saved: a second F11 or
    // click that reaches the form while a save runs writes nothing.
    if (m_saving || !m_lastSaved.isEmpty() || m_locked)
        return;
    Busy busy(m_saving);
    // The order counts. The box being edited hands over its text first, so that the checks see it,
    // and the split is asked for last, when the final amount has been confirmed.
    if (!focusedBoxTakesItsText() || !checkBeforeSave() || !askBillAdjustment())
        return;
    // With bill types on, the saving format is asked first (the print format
    // chooser, reached by name); the save goes on whatever is picked.
    if (setting(QStringLiteral("sybilltype"), QString()).trimmed().toUpper() == QLatin1String("Y")) {
        const QString formats = setting(QStringLiteral("syissavebill"), QString());
        // The count in the setting is rounded to the nearest whole number: 1 opens the chooser,
        // while 0.4 becomes 0 and skips it.
        if (std::nearbyint(common::toDouble(common::getToken(2, formats, QStringLiteral("~")))) >= 1)
            if (const auto choose = ui::callbackRegistry().find(QStringLiteral("frmprnbill.choose")))
                (*choose)({formats, QStringLiteral("Saving Bill")});
    }
    if (!savebill())
        return;
    if (isOrderEntry()) {
        // The next order starts with this one's party, account and date.
        lastacode = cno->text().trimmed();
        lastsaleac = sac->text().trimmed();
        lastbdate = zuDate1->date();
        m_carryOver = true;
    }
    // Number and type are copied before the form closes, as printing comes after that.
    const QString saved = m_lastSaved;
    const QString t = tc.trimmed().toUpper();
    close();
    // A form opened from the ledger simply closes; otherwise an empty form for the next bill of
    // the same type follows.
    if (!fromledger)
        loadnewform(t, QString());
    // The flag belongs to this bill's save; nothing carries it on.
    const bool print = std::exchange(m_printAfterSave, false);
    if (print)
        printSavedBill(saved, t);
}

// Tells the failure report where a refused line sits in this grid: its item, batch and quantity
// columns, and the cell for a named field.
common::LineGrid Bills::refusalLines() const
{
    common::LineGrid lines;
    lines.grid = MSHFlexGrid1;
    lines.codeCol = gridCol(QStringLiteral("icode"));
    lines.batchCol = gridCol(QStringLiteral("codefld1"));
    lines.focusCol = gridCol(QStringLiteral("qty"));
    // The cell the refusal names, by the grid's own field; the quantity
    // when the grid shows no such field.
    lines.cellOf = [this](int row, const QString& column) -> std::pair<int, int> {
        static const QHash<QString, QString> fields = {
            {QStringLiteral("code"), QStringLiteral("icode")},      {QStringLiteral("batch"), QStringLiteral("codefld1")},
            {QStringLiteral("expiry"), QStringLiteral("expdt")},    {QStringLiteral("qty"), QStringLiteral("qty")},
            {QStringLiteral("qty2"), QStringLiteral("qty2")},       {QStringLiteral("qty3"), QStringLiteral("qty3")},
            {QStringLiteral("rate"), QStringLiteral("rate")},       {QStringLiteral("discount"), QStringLiteral("discp")},
            {QStringLiteral("tax"), QStringLiteral("taxp")},        {QStringLiteral("amount"), QStringLiteral("amt")}};
        const int col = gridCol(fields.value(column));
        return {row, col >= 0 ? col : gridCol(QStringLiteral("qty"))};
    };
    return lines;
}

bool Bills::focusedBoxTakesItsText()
{
    return ui::focusedBoxTakesItsText(this);
}

// Orders pass the format chosen by the user; other bills pass an empty one.
void Bills::printSavedBill(const QString& billno, const QString& t)
{
    if (printer())
        printer()(billno, t, isOrderEntry() ? orderPrintFormat() : QString());
}

// Gives the format code for printing an order. It is empty when no formats are set, when their
// count rounds to less than 1, or when no chooser is registered.
QString Bills::orderPrintFormat()
{
    const QString formats = setting(QStringLiteral("syisprnbill"), QString()).trimmed();
    if (formats.isEmpty() || std::nearbyint(common::toDouble(common::getToken(2, formats, QStringLiteral("~")))) < 1)
        return {};
    QString code;
    if (const auto choose = ui::callbackRegistry().find(QStringLiteral("frmprnbill.choose")))
        code = (*choose)({formats, QStringLiteral("Printing Bill")}).toString().trimmed();
    // A choice of "OS", in any case, is turned into the code "D"; other codes go on as chosen.
    return code.toUpper() == QLatin1String("OS") ? QStringLiteral("D") : code;
}

// Gives the entry up. The number is released after the form has closed, and nothing happens while
// a save or delete is running.
void Bills::cancbt_Click()
{
    if (m_saving)
        return;
    // Kept open at the question: the number stays and no other form opens.
    if (!close())
        return;
    CANCELBILLNO();
    if (!fromledger)
        loadnewform(tc, QString());
}

// Deletes a stored bill after the permission check and a question. It shares the m_saving flag
// with the save, so neither command can start while the other runs.
void Bills::cmddel_Click()
{
    if (m_saving || m_newBill)
        return;
    Busy busy(m_saving);
    if (setting(QStringLiteral("syprogtype"), QString()).trimmed().toUpper() == QLatin1String("QYNERU")
        && tc.trimmed().toUpper() == QLatin1String("SA")) {
        ui::dialogs().msgBox(QStringLiteral("Delete can only be done through QYNERU "));
        return;
    }
    if (!mayDelete())
        return;
    if (ui::dialogs().msgBox(keepsOrders() ? QStringLiteral("Are you sure You want to delete this orderm")
                                           : QStringLiteral("Are you sure You want to delete this bill"),
                             ui::MsgButtons::YesNo)
        != ui::MsgResult::Yes)
        return;
    // If the deletion does not go through, the form stays open with its number, and no message is
    // added here.
    if (!deleteDocument())
        return;
    ui::dialogs().msgBox(QStringLiteral("Record Deleted"));
    cmddel->setVisible(false);
    bno->setEnabled(true);
    bno->clear();
    close();
    if (!fromledger)
        loadnewform(tc, QString());
}

// Gives a stored bill another number and then saves it, so the form's content is written under
// that number as well. A new bill has nothing stored to rename.
void Bills::renumberBill()
{
    if (m_newBill || m_saving)
        return;
    auto dlg = std::make_unique<frmnewbillno>(this);
    dlg->oldbillno = bno->text();
    dlg->tc = tc;
    dlg->table = savedTable();
    dlg->load();
    ui::dialogs().showModal(dlg.get());
    if (!dlg->flag)
        return;
    const QString newNo = dlg->txtnewno->text().trimmed();
    // The box takes the new number only after the stored bill has it; after a failure it still
    // names the existing bill.
    if (!renumberDocument(newNo))
        return;
    bno->setText(newNo);
    Command1_Click();
}

// Goes to the nearest higher number of the same type. With 5, 8 and 9 saved, the step from 5 opens
// 8; from 9 the query finds nothing and the message appears.
void Bills::Command3_Click()
{
    const QString next = common::toText(gDbConnection->scalar(
        QStringLiteral("select min(billno) from ") + savedTable() + QStringLiteral(" where billno > ? and tc = ?")
            + savedCondition() + navigationCondition(),
        {bno->text(), tc.trimmed()}));
    if (next.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" This is LAST Record"));
        return;
    }
    // The target was looked up before closing, because the query needs this form's number.
    if (close())
        loadnewform(tc, next);
}

// The mirror of Command3_Click, taking the largest lower number: from 9 it opens 8. A form opened
// from the ledger does not page back.
void Bills::Command4_Click()
{
    if (fromledger)
        return;
    const QString prev = common::toText(gDbConnection->scalar(
        QStringLiteral("select max(billno) from ") + savedTable() + QStringLiteral(" where billno < ? and tc = ?")
            + savedCondition() + navigationCondition(),
        {bno->text(), tc.trimmed()}));
    if (prev.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" This is FIRST Record"));
        return;
    }
    if (close())
        loadnewform(tc, prev);
}

// Lets the user pick a saved bill of this type and opens it in place of this one. The type is part
// of the list's SQL text, so it is escaped rather than bound.
void Bills::cmdlist_Click()
{
    common::LookupArgs a;
    a.codeColumn = QStringLiteral("billno");
    a.table = savedTable();
    a.listQuery = QStringLiteral("select billno, name, ") + savedDateColumn()
                  + QStringLiteral(" as date, ramt as NetAmt, amt as BillAmt from ") + savedTable()
                  + QStringLiteral(" where tc = '") + common::sqlEscape(tc.trimmed()) + QLatin1Char('\'')
                  + savedCondition();
    a.order = QStringLiteral("billno");
    a.orders = QStringLiteral("billno`date");
    a.caption = keepsOrders() ? QStringLiteral("Select order...") : QStringLiteral("Select bill...");
    const QString chosen = common::lookupCode(a).trimmed();
    // Left without a choice: a new bill with the next number.
    if (close())
        loadnewform(tc, chosen);
}

// The comments are taken back from the dialog however it was closed. They reach the database with
// the next save, through gatherBill.
void Bills::Label8_Click(int index)
{
    Q_UNUSED(index);
    auto dlg = std::make_unique<frmbillcomm>(this);
    dlg->textrtf = comments;
    dlg->load();
    ui::dialogs().showModal(dlg.get());
    comments = dlg->TextRTF();
}

// The form's shortcuts. True means the key is used up; false leaves it to the control that has the
// focus. The order of the tests decides who gets a key: first the open amounts frame, then text
// macros, then the combinations below.
bool Bills::formKeyDown(QKeyEvent* e)
{
    // Reduced to Shift, Ctrl and Alt, because the comparisons below are exact and a key from the
    // number pad carries a modifier of its own.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    if (FRMADDINFO)
        FRMADDINFO->hide();
    // The open Modify Bill Amounts frame owns its Ok and Back keys; the
    // page with the same letter waits until it is closed.
    if (frmmultdiv && frmmultdiv->isVisible() && mods == Qt::AltModifier
        && (key == Qt::Key_O || key == Qt::Key_B)) {
        if (key == Qt::Key_O)
            cmdmultok_Click();
        else
            cmdBAckMult_Click();
        return true;
    }
    // A text macro goes in here, once; the boxes add nothing of their own.
    const int shift = ui::FlexGrid::shiftOf(e->modifiers());
    if ((shift & (2 | 4)) && common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(e), shift))
        return true;
    if (mods == Qt::ControlModifier && key == Qt::Key_F12) {
        showigrpframe();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_F9) {
        // The scheme needs a line to show, so with the cursor on the heading the key is used up
        // without effect.
        if (MSHFlexGrid1->rows() > 1 && MSHFlexGrid1->row() >= 1)
            showscheme(MSHFlexGrid1->row());
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_F7) {
        openPendingOrders();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_F11) {
        showMultDivFrame();
        return true;
    }
    if (mods == Qt::AltModifier) {
        if (key == Qt::Key_F12) {
            renumberBill();
            return true;
        }
        if (key == Qt::Key_F2) {
            auto dlg = std::make_unique<FRMNEWITEM>(this);
            dlg->acode = cno->text();
            dlg->load();
            ui::dialogs().showModal(dlg.get());
            return true;
        }
        if (key == Qt::Key_F3) {
            showSupplierFrame();
            return true;
        }
        if (key == Qt::Key_F5) {
            // The voucher type chooser stays open beside the bill.
            auto* chooser = qobject_cast<frmtc*>(m_tcChooser.data());
            // A chooser that is still there is shown again as it stands; a new one is created and
            // loaded only when none is left.
            if (!chooser) {
                chooser = new frmtc(this);
                chooser->tc = tc.trimmed();
                chooser->load();
                m_tcChooser = chooser;
            }
            chooser->show();
            return true;
        }
        // Other Alt combinations go on to the control, so they are not lost.
        return false;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F1: {
        auto help = std::make_unique<frmbillhelp>(this);
        ui::dialogs().showModal(help.get());
        return true;
    }
    case Qt::Key_F2:
        if (QApplication::focusWidget() == cno) {
            cno_KeyDown(key);
            return true;
        }
        // F2 has a meaning of its own in the party box and, on a purchase return, in the purchase
        // bill number box. Elsewhere the base form handles it.
        if (QApplication::focusWidget() != tpbillno || tc.trimmed().toUpper() != QLatin1String("PR"))
            return ui::VqForm::formKeyDown(e);
        choosePurchaseBillNo();
        return true;
    case Qt::Key_F11:
        Command1_Click();
        return true;
    case Qt::Key_F9:
    case Qt::Key_F12: {
        // The page's own entry runs also when it is already shown: F9 from a
        // header box goes into the grid.
        const int page = key == Qt::Key_F9 ? 0 : 1;
        // Setting the index a tab widget already has sends no change signal, so the page's entry
        // code must be called directly in that case.
        if (tab1->currentIndex() == page)
            tab1_Click(page);
        else
            tab1->setCurrentIndex(page);
        return true;
    }
    case Qt::Key_F4:
        // In the description box F4 picks a description instead.
        if (txDesc && visibleEditor() == txDesc)
            return false;
        saveprint_Click();
        return true;
    case Qt::Key_F7: {
        auto dlg = std::make_unique<frmbillnarr>(this);
        dlg->textrtf = narration;
        dlg->load();
        ui::dialogs().showModal(dlg.get());
        // The narration is kept as plain text and replaced however the dialog was closed.
        narration = dlg->Text1->toPlainText();
        return true;
    }
    case Qt::Key_F8:
        Label8_Click(0);
        return true;
    default:
        return ui::VqForm::formKeyDown(e);
    }
}

} // namespace billing
