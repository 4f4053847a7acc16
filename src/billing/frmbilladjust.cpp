/*
 * Shows a party's open references in a grid and lets the user spread one voucher's amount over
 * them. openBillAdjustment fills the form's inputs and calls loaddat, which builds the grid from
 * the balances that loadBillAdjustments sums out of the accounts rows. From then on the grid
 * itself is the working store: edits change its cells, UPDTADJSTAMT recounts the total from them,
 * and adjustments() reads the result back. Ok closes the form only when the adjusted sum equals
 * the voucher's total. Nothing here writes to the database; the caller takes okform and the
 * adjustments and saves them.
 */
#include "billing/frmbilladjust.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "posting/sqlwriter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace billing {

namespace {

// The order fixes the grid's layout: the headers and widths arrays in mshflexgrifload are indexed
// by it and need one entry per column. ColNewRef has width 0 and serves as a hidden flag, Y on
// rows whose reference was made here.
enum Col { ColDate, ColRef, ColBillAmt, ColBalance, ColAdjust, ColPartyBill, ColNewRef, ColCount };

// ONACC is padded with five blanks to reach this width. Comparisons therefore trim the cell first,
// and adjustments() trims what it returns.
constexpr int kRefWidth = 10;   // width a placeholder reference is padded to

// Turns an amount into whole units of the currency's smallest coin, 12.30 into 1230 with two
// decimals. Zero tests and comparisons go through it, so the tiny remainders of floating-point
// sums don't count as money.
qint64 minor(double v)
{
    return posting::toMinorUnits(v, posting::currencyDecimals());
}

QString num(double v)
{
    return common::toText(QVariant(v));
}

// For the labels only. Grid cells use num instead, because their text is read back as a number.
QString money(double v)
{
    return common::formatAmount(QVariant(v), 2, false);
}

} // namespace

// Without a connection, or with anything but Y in the party's billadjst, the account counts as not
// adjusted bill by bill.
bool isBillAdjustAccount(const QString& party)
{
    if (!gDbConnection)
        return false;
    const QVariant v = gDbConnection->scalar(QStringLiteral("select billadjst from client where code = ?"), {party});
    return common::toText(v).trimmed().toUpper() == QLatin1String("Y");
}

// Names the side a document settles: RCPT looks for references with a debit balance, PAYMENT for
// those with a credit balance. A purchase credits the party and so is set against its debits.
// Other types give an empty string, and the grid treats whatever isn't RCPT as a payment.
QString adjustTypeOf(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("SR") || t == QLatin1String("PU"))
        return QStringLiteral("RCPT");
    if (t == QLatin1String("PR") || t == QLatin1String("SA"))
        return QStringLiteral("PAYMENT");
    return QString();
}

// Worked out in memory for the desk that asks: a shared work table would mix
// the rows of two desks adjusting at once.
QList<AdjustRef> loadBillAdjustments(const QString& acode, const QString& ownDoc, bool listAll, const QString& tc,
                                     const QString& supplcode)
{
    // Sums debits as plus and credits as minus per reference, and keeps the share of the document
    // named by ownDoc apart in own. If B1 has a debit of 500 and a credit of 200 from that
    // document, balance is 300 and own is -200. The list comes out sorted by upper-cased
    // reference, and is empty without a connection.
    QList<AdjustRef> out;
    if (!gDbConnection)
        return out;
    QString sql = QStringLiteral("select refno, tc, vcode, billno, drcr, amt from accounts where acode = ?");
    QVariantList binds{acode};
    if (!supplcode.trimmed().isEmpty()) {
        sql += QStringLiteral(" and supplcode = ?");
        binds << supplcode;
    }
    db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    const QString doc = ownDoc.trimmed().toUpper();
    const QString docTc = tc.trimmed().toUpper();
    QMap<QString, AdjustRef> refs;
    for (; !rs.eof(); rs.moveNext()) {
        const QString ref = common::toText(rs.value(0)).trimmed();
        const QString key = ref.toUpper();
        // The map key ignores case and outer blanks, so "b1" and "B1 " share one balance. The
        // first spelling met is the one shown.
        AdjustRef& r = refs[key];
        if (r.refno.isEmpty())
            r.refno = ref;
        const double amt = common::toDouble(rs.value(5));
        const double signedAmt = common::toText(rs.value(4)).trimmed().toUpper() == QLatin1String("D") ? amt : -amt;
        r.balance += signedAmt;
        if (doc.isEmpty())
            continue;
        // Without a type the document is recognised by its voucher code; with one, by bill number
        // and type together, as the same number can exist under several types.
        const bool mine = docTc.isEmpty()
                              ? common::toText(rs.value(2)).trimmed().toUpper() == doc
                              : common::toText(rs.value(3)).trimmed().toUpper() == doc
                                    && common::toText(rs.value(1)).trimmed().toUpper() == docTc;
        if (mine)
            r.own += signedAmt;
    }
    for (AdjustRef r : std::as_const(refs)) {
        // A settled reference is normally dropped. It stays when the caller wants all, or when
        // this document had a part in it: a bill this voucher paid off entirely has balance 0 but
        // must still be offered when the voucher is edited.
        if (!(minor(r.balance) != 0 || listAll || (!doc.isEmpty() && minor(r.own) != 0)))
            continue;
        db::Recordset b = gDbConnection->openRecordset(
            QStringLiteral("select pbillno, ramt, date from bill where billno = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {r.refno});
        // References such as ONACC that match no bill keep the party's bill details empty.
        if (!b.eof()) {
            r.partyBillNo = common::toText(b.value(0)).trimmed();
            r.partyBillAmt = common::toDouble(b.value(1));
            r.partyBillDate = common::toDate(b.value(2), QDateTime()).date();
        }
        out << r;
    }
    return out;
}

frmbilladjust::frmbilladjust(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmbilladjust"));
    setWindowTitle(QStringLiteral("Bill Wise Adjustment Form"));
    auto* box = new QVBoxLayout(this);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    ui::setTypedKeyReplaces(MSHFlexGrid1, true);   // a typed key starts a reference afresh
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    box->addWidget(MSHFlexGrid1, 1);

    auto* amounts = new QGridLayout;
    auto label = [&](const char* name, const char* caption, int row) {
        amounts->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        amounts->addWidget(l, row, 1);
        return l;
    };
    ltotamt = label("ltotamt", "Total Amount to be adjusted", 0);
    Ladjustamt = label("Ladjustamt", "Currently Adjusted Amount", 1);
    lblbalance = label("lblbalance", "Balance", 2);
    box->addLayout(amounts);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter from pressing a button in the dialog, since the grid uses Enter to fill in
        // an amount.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdRefresh = button("cmdRefresh", "&Refresh");
    cmdcancel = button("cmdcancel", "&Cancel");
    advance = button("advance", "&New Refrence");
    Addonacc = button("Addonacc", "&Add On Account");
    okbt = button("okbt", "&Ok");
    box->addLayout(buttons);
    auto* legend = new QHBoxLayout;
    for (const char* text : {"F5: OK", "Esc: Cancel all adjustments", "F7: Show adjustment Details", "F8: Issue Debit Note", "F9: Issue Credit Note",
                             "F11: Adjust Debit Note", "F12: Adjust Credit Note"})
        legend->addWidget(new QLabel(QString::fromLatin1(text), this));
    box->addLayout(legend);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(advance, &QPushButton::clicked, this, [this] { advance_Click(); });
    connect(Addonacc, &QPushButton::clicked, this, [this] { Addonacc_Click(); });
    connect(okbt, &QPushButton::clicked, this, [this] { okbt_Click(); });
    // The key is copied and then zeroed before gridedit runs, so the grid doesn't act on it a
    // second time.
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        const int k = keyAscii;
        keyAscii = 0;
        gridedit(k);
    });
    // A double click counts as Enter (13), so it places the remaining amount on the row or opens
    // the cell's editor.
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { gridedit(13); });
    // Runs while the cell still holds its old amount, which is why the new text is passed on. The
    // last argument is left alone: checkEntered may warn but doesn't reject the entry.
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this,
            [this](int row, int col, QString& text, bool&) {
                if (col == ColAdjust)
                    checkEntered(row, text);
            });
    connect(MSHFlexGrid1, &ui::FlexGrid::CellEdited, this, [this](int, int) { UPDTADJSTAMT(); });
}

// Also serves Refresh, and rebuilds the grid from the database, so amounts typed since the last
// load are dropped.
void frmbilladjust::loaddat()
{
    curradjustval = 0;
    mshflexgrifload();
    // Tested at the first load only, so FRMOPT has to be set before it. With PREVBILL the user can
    // look but not add rows or confirm.
    if (!m_loadedOnce && FRMOPT.trimmed().toUpper() == QLatin1String("PREVBILL")) {
        Addonacc->setEnabled(false);
        advance->setEnabled(false);
        okbt->setEnabled(false);
    }
    m_loadedOnce = true;
}

// Rebuilds all rows from the form's inputs. Variable a is the next free row throughout, and the
// grid always ends with one blank row that Addonacc_Click and advance_Click fill.
void frmbilladjust::mshflexgrifload()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    g->setRows(2);
    g->setCols(ColCount);
    g->setFixedRows(1);
    g->setFixedCols(0);
    const char* headers[] = {"Date", "Ref no", "Bill Amount", "Balance", "Current ajustment", "Party billno", "New Ref"};
    const int widths[] = {1200, 1600, 1800, -1, 1800, 1000, 0};
    for (int c = 0; c < ColCount; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        g->setColWidth(c, widths[c]);
    }
    for (int c = 0; c < ColCount; ++c)
        g->setTextMatrix(1, c, QString());

    const bool receipt = TYPEADJUST.trimmed().toUpper() == QLatin1String("RCPT");
    int a = 1;
    // A new voucher has no earlier share, so no own document is passed. All references are
    // requested because the choice of rows is made below, where the side is known.
    const auto refs = loadBillAdjustments(acode, NewEntry ? QString() : vcode, true, tc, supplcode);
    for (const AdjustRef& r : refs) {
        // For a saved voucher its own earlier share is taken back out, giving what was open before
        // it: balance 300 with own -200 shows 500, and the 200 appears as the current adjustment.
        const double balance = NewEntry ? r.balance : r.balance - r.own;
        const QString key = r.refno.trimmed().toUpper();
        // Rows this voucher already adjusts, ONACC and ADVANCE are shown whatever their balance.
        // Others must be open on the side being settled: above zero for a receipt, below zero for
        // a payment.
        const bool shown = minor(r.own) != 0 || key == QLatin1String("ONACC") || key == QLatin1String("ADVANCE")
                           || (receipt ? minor(balance) > 0 : minor(balance) < 0);
        if (!shown)
            continue;
        if (g->rows() <= a + 1)
            g->setRows(a + 2);
        // Dates up to 1 February 1900 count as none, leaving the cell blank.
        const bool dated = r.partyBillDate.isValid() && r.partyBillDate > QDate(1900, 2, 1);
        g->setTextMatrix(a, ColDate, dated ? r.partyBillDate.toString(QStringLiteral("dd/MMM/yyyy")) : QString());
        g->setTextMatrix(a, ColRef, r.refno);
        g->setTextMatrix(a, ColBillAmt, r.partyBillAmt > 0 ? num(r.partyBillAmt) : QString());
        // On the payment side a credit balance of -300 is shown as 300, so that typed amounts and
        // balances compare as positive numbers.
        g->setTextMatrix(a, ColBalance, num(receipt ? balance : std::fabs(balance)));
        g->setTextMatrix(a, ColAdjust, NewEntry ? QStringLiteral("0") : num(std::fabs(r.own)));
        g->setTextMatrix(a, ColPartyBill, r.partyBillNo);
        g->setTextMatrix(a, ColNewRef, QString());
        ++a;
    }
    // A reference the caller wants created gets its own row, already adjusted with its full amount
    // and flagged as new so that its name can still be edited.
    if (!addnewrefno.trimmed().isEmpty()) {
        if (g->rows() <= a + 1)
            g->setRows(a + 2);
        g->setTextMatrix(a, ColDate, QString());
        g->setTextMatrix(a, ColRef, addnewrefno);
        for (int c : {ColBillAmt, ColBalance, ColAdjust})
            g->setTextMatrix(a, c, num(newrfamt));
        g->setTextMatrix(a, ColPartyBill, QString());
        g->setTextMatrix(a, ColNewRef, QStringLiteral("Y"));
        ++a;
    }
    // Cuts the grid to the rows used plus the blank one at the end; its cells are cleared because
    // the row may hold leftovers.
    g->setRows(a + 1);
    for (int c = 0; c < ColCount; ++c)
        g->setTextMatrix(a, c, QString());
    UPDTADJSTAMT();
    ltotamt->setText(money(totamt));
}

// Recounts from the cells rather than adding differences, so the total can't drift from what the
// grid shows. Call it after any change to ColAdjust made in code; the grid's own edits reach it
// through CellEdited.
void frmbilladjust::UPDTADJSTAMT()
{
    double sum = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        sum += common::toDouble(MSHFlexGrid1->textMatrix(r, ColAdjust));
    curradjustval = sum;
    Ladjustamt->setText(money(curradjustval));
    lblbalance->setText(money(totamt - curradjustval));
}

// Leaves out the grid's current row, whose cell still holds the old amount while an edit is being
// checked. It is right only when the row being checked is the current one.
double frmbilladjust::prvADJSTAMT() const
{
    double sum = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (r != MSHFlexGrid1->row())
            sum += common::toDouble(MSHFlexGrid1->textMatrix(r, ColAdjust));
    return sum;
}

int frmbilladjust::lastRow() const
{
    return MSHFlexGrid1->rows() - 1;
}

void frmbilladjust::gridedit(int keyAscii)
{
    // A form opened with any option set is for viewing, so no key changes the grid.
    if (!FRMOPT.trimmed().isEmpty())
        return;
    ui::FlexGrid* g = MSHFlexGrid1;
    const int row = g->row();
    const int col = g->col();
    if (row < 1)
        return;
    // Tested before the Enter rule, so that Enter on a new reference opens its text box instead of
    // placing an amount.
    if (col == ColRef && g->textMatrix(row, ColNewRef) == QLatin1String("Y")) {
        if (QWidget* ed = g->editCell(ui::FlexGrid::EditorKind::Text, keyAscii))
            ed->setObjectName(QStringLiteral("Text1"));   // the new reference's text box
        return;
    }
    if (keyAscii == 13 && col != ColAdjust) {
        // Enter elsewhere puts what is left of the amount on the row, up to
        // the row's balance.
        if (minor(common::toDouble(g->textMatrix(row, ColAdjust))) == 0) {
            const double balance = common::toDouble(g->textMatrix(row, ColBalance));
            const double left = totamt - curradjustval;
            // Takes the smaller of the two. With a total of 500 and 200 adjusted, 300 is left: a
            // row with balance 450 gets 300, a row with balance 120 gets 120. A row that already
            // has an amount isn't touched.
            g->setTextMatrix(row, ColAdjust, num(balance < left ? balance : left));
            UPDTADJSTAMT();
        }
        return;
    }
    if (col == ColAdjust)
        if (QWidget* ed = g->editCell(ui::FlexGrid::EditorKind::Number, keyAscii))
            ed->setObjectName(QStringLiteral("zutxtedt"));   // the adjustment's number box
}

// Both checks only warn: the entered amount stays.
void frmbilladjust::checkEntered(int row, const QString& text)
{
    const double value = common::toDouble(text);
    const QString ref = MSHFlexGrid1->textMatrix(row, ColRef).trimmed().toUpper();
    // On-account, advance and new references have no bill behind them that limits the amount, so
    // only the check against the voucher's total applies to them.
    const bool free = ref == QLatin1String("ONACC") || ref == QLatin1String("ADVANCE")
                      || MSHFlexGrid1->textMatrix(row, ColNewRef) == QLatin1String("Y");
    const double balance = common::toDouble(MSHFlexGrid1->textMatrix(row, ColBalance));
    if (!free && minor(balance) > 0 && minor(balance) < minor(value))
        ui::dialogs().msgBox(QStringLiteral("Adjustment amount is greater than Balance "));
    // With a total of 600 and 300 on the other rows, typing 350 makes 650 and brings the warning.
    // The old amount of this row doesn't count.
    if (minor(value + prvADJSTAMT()) > minor(totamt))
        ui::dialogs().msgBox(QStringLiteral("Adjustment amount exceeding ") + num(totamt));
}

void frmbilladjust::okbt_Click()
{
    // An amount still in the open editor isn't in the grid yet. Committing it first makes the sum
    // below include it.
    if (MSHFlexGrid1->activeEditor())
        MSHFlexGrid1->commitEdit();
    UPDTADJSTAMT();
    // Compared in the currency's smallest unit: sums of typed amounts rarely
    // match the total to the last bit.
    if (minor(totamt) == minor(curradjustval)) {
        okform = true;
        accept();
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Please adjust the entire amount "));
}

void frmbilladjust::cmdcancel_Click()
{
    if (MSHFlexGrid1->activeEditor())
        MSHFlexGrid1->cancelEdit();
    okform = false;
    reject();
}

void frmbilladjust::Addonacc_Click()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // Only one on-account row is allowed; if it's already there the button does nothing.
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, ColRef).trimmed().toUpper() == QLatin1String("ONACC"))
            return;
    // The row index is taken before the grid grows. The blank last row becomes the new entry, and
    // setting r + 2 rows puts a fresh blank one below it.
    const int r = lastRow();
    g->setTextMatrix(r, ColDate, QString());
    g->setTextMatrix(r, ColRef, QStringLiteral("ONACC").leftJustified(kRefWidth));
    for (int c : {ColBillAmt, ColBalance, ColAdjust, ColPartyBill})
        g->setTextMatrix(r, c, QStringLiteral("0"));
    g->setTextMatrix(r, ColNewRef, QString());
    g->setRows(r + 2);
    g->setRowCol(r, ColAdjust);
    g->setFocus();
}

// Unlike the on-account row, new references can be added repeatedly. The Y flag makes the REFNO
// placeholder editable, and the cursor lands on it so that the first typed key replaces it.
void frmbilladjust::advance_Click()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int r = lastRow();
    g->setTextMatrix(r, ColDate, QString());
    g->setTextMatrix(r, ColRef, QStringLiteral("REFNO").leftJustified(kRefWidth));
    for (int c : {ColBillAmt, ColBalance, ColAdjust, ColPartyBill})
        g->setTextMatrix(r, c, QStringLiteral("0"));
    g->setTextMatrix(r, ColNewRef, QStringLiteral("Y"));
    g->setRows(r + 2);
    g->setRowCol(r, ColRef);
    g->setFocus();
}

void frmbilladjust::cmdRefresh_Click()
{
    loaddat();
}

// Reads straight from the grid and doesn't look at okform: after a cancel the cells may still hold
// amounts, so the caller must check okform first. Amounts carry no debit or credit sign; the side
// follows from the type of adjustment.
QList<Adjustment> frmbilladjust::adjustments() const
{
    QList<Adjustment> out;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        const double amount = common::toDouble(MSHFlexGrid1->textMatrix(r, ColAdjust));
        if (minor(amount) != 0)
            out << Adjustment{MSHFlexGrid1->textMatrix(r, ColRef).trimmed(), amount};
    }
    return out;
}

// Finds the routine by its registered name, so this form needs no direct link to the forms it
// opens. Arguments go by position and must match what the registered routine expects.
void frmbilladjust::runByName(const QString& routine, const QVariantList& args)
{
    if (const auto fn = ui::callbackRegistry().find(routine))
        (*fn)(args);
    else
        ui::dialogs().msgBox(QStringLiteral("This option is not available in this version"));
}

bool frmbilladjust::formKeyDown(QKeyEvent* e)
{
    if (e->modifiers() != Qt::NoModifier)
        return ui::VqForm::formKeyDown(e);
    // While a cell is being edited, F5 and Esc are left unhandled here, so Esc doesn't throw away
    // the whole adjustment along with one cell.
    const bool editing = MSHFlexGrid1->activeEditor() != nullptr;
    const QString ref = MSHFlexGrid1->row() >= 1 ? MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), ColRef).trimmed()
                                                 : QString();
    switch (e->key()) {
    case Qt::Key_F5:
        if (editing)
            return false;
        okbt_Click();
        return true;
    case Qt::Key_Escape:
        if (editing)
            return false;
        cmdcancel_Click();
        return true;
    case Qt::Key_F7:
        runByName(QStringLiteral("cmnform.showrefdetails"), {acode, ref});
        return true;
    case Qt::Key_F8:
    case Qt::Key_F9:
        runByName(QStringLiteral("cmnform.openVoucherByTc"),
                  {e->key() == Qt::Key_F8 ? QStringLiteral("DN") : QStringLiteral("CN"), QString(), QString(), acode,
                   supplcode, true, true});
        return true;
    case Qt::Key_F11:
    case Qt::Key_F12:
        runByName(QStringLiteral("cmnform.openNewDrCrNote"),
                  {acode, ref, e->key() == Qt::Key_F11 ? QStringLiteral("DN") : QStringLiteral("CN"), supplcode});
        return true;
    default:
        return ui::VqForm::formKeyDown(e);
    }
}

// Reuses the form in held while it exists; the QPointer turns null when the form is destroyed, and
// a new one is then made. In modal use okform is final on return. Otherwise the call returns at
// once with okform true, and it becomes false only if the user cancels.
frmbilladjust* openBillAdjustment(const QString& party, bool newEntry, double total, const QString& type,
                                  const QString& voucherCode, QPointer<frmbilladjust>& held, bool modal,
                                  const QString& tc, const QString& newRef, double newRefAmount, QWidget* parent)
{
    if (!held)
        held = new frmbilladjust(parent);
    frmbilladjust* f = held.data();
    // All inputs must be in place before loaddat, which reads them to build the grid. supplcode
    // and FRMOPT aren't set here and keep the values the form already has.
    f->acode = party;
    f->totamt = total;
    f->vcode = voucherCode;
    f->NewEntry = newEntry;
    f->newrfamt = newRefAmount;
    f->addnewrefno = newRef;
    f->TYPEADJUST = type;
    f->okform = true;
    f->tc = tc;
    f->loaddat();
    if (modal) {
        // Only Ok with the whole amount placed answers True; a window closed
        // any other way has adjusted nothing.
        if (ui::dialogs().showModal(f) != QDialog::Accepted)
            f->okform = false;
        if (f->isVisible())
            f->hide();
    } else {
        f->show();
    }
    return f;
}

} // namespace billing
