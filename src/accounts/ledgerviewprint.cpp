// Ledger: its amounts shown in hundreds, thousands or lakhs, and the
// prints of the account's lines.
#include "accounts/ledgerview.h"


#include "accounts/consigneeledger.h"
#include "accounts/fgraph.h"
#include "accounts/ledger.h"
#include "accounts/ledgerdetails.h"
#include "accounts/ledgerdocument.h"
#include "accounts/ledgerlines.h"
#include "accounts/ledgersettings.h"
#include "accounts/mdledger.h"
#include "accounts/worktables.h"
#include "common/amounts.h"
#include "common/dialect.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/sys/LargePages.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "posting/billbase.h"
#include "posting/vouchers.h"
#include "reports/LongReport.h"
#include "reports/PrintReport.h"
#include "session/launchers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace cmnform {

using ledgertext::amountText;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Turns a shown balance back into a signed number: "1,250.00 Dr" gives 1250 and "300.00 Cr" gives
// -300. Only capital D and C are looked for, and text with neither keeps its own sign.
double balanceOfCell(const QString& cell)
{
    const QString t = cell.trimmed();
    if (t.contains(QLatin1Char('D')))
        return common::toDouble(t.left(t.indexOf(QLatin1Char('D'))).remove(QLatin1Char(',')));
    if (t.contains(QLatin1Char('C')))
        return -common::toDouble(t.left(t.indexOf(QLatin1Char('C'))).remove(QLatin1Char(',')));
    return common::toDouble(QString(t).remove(QLatin1Char(',')));
}

// Each pass halves a run of line breaks, rounding up, so five passes bring a run of up to 32 down
// to one: 32, 16, 8, 4, 2, 1. A single break at the end stays.
QString compactBreaks(QString text)
{
    for (int i = 0; i < 5; ++i)
        text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return text;
}

// Commas are taken out before the conversion, wherever the grouping puts them: "1,25,000.00" is
// read as 125000.
double cellAmount(const QString& cell)
{
    return common::toDouble(cell.trimmed().remove(QLatin1Char(',')));
}

} // namespace

// Names of the item groups on one bill, joined by commas; a bill without lines gives an empty
// text. chk() passes this to LedgerBillDetails as a callback.
QString Ledger::getgpname(const QString& billno, const QString& tc)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select distinct item.grp as grpfl from billtr left outer join item on billtr.icode = item.code "
                       "where billtr.billno = ? and billtr.tc = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {billno.trimmed().toUpper(), tc.trimmed().toUpper()});
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::toText(rs.value(0));
        // The query gives group codes, each different from the others, and each is looked up for
        // its name here. The query sets no order, so the order of the names is not fixed.
        names << common::getFieldByCode(code, QStringLiteral("igroup")).trimmed();
    }
    return names.join(QLatin1Char(','));
}

// The settings must be read before chk(), which builds its texts by them, and chk() must come
// before the window is filled, since it completes the load and makes m_details.
void Ledger::showLedgerDetails()
{
    loadtun();
    chk();
    const QString caption = common::getTuningValue(QStringLiteral("sylmcaphead"), QStringLiteral("Ledger Account of"),
                                                   &m_used);
    auto* d = new frmLedDetails;
    d->adr = m_details;
    d->hrd1 = caption + QLatin1Char(' ') + pna->text().trimmed();
    d->hrd2 = QStringLiteral(" ( ") + fdatl->text() + QStringLiteral(" )");
    d->sylmcaphead = caption;
    // The totals are taken back from the labels, so they are in the unit on the screen, like the
    // amounts in m_details.
    d->TOTALCREDIT = common::amountFromText(crtot->text());
    d->TOTALDEBIT = common::amountFromText(drtot->text());
    session::showScreen(d);
}

void Ledger::setAddressforClient()
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select * from Client where code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {ACCNO});
    // An unknown account leaves the address lines as they were.
    if (rs.eof())
        return;
    add1 = common::toText(rs.value(QStringLiteral("addr1"))).trimmed();
    add2 = common::toText(rs.value(QStringLiteral("addr2"))).trimmed();
    add3 = common::toText(rs.value(QStringLiteral("addr3"))).trimmed();
    add4 = common::toText(rs.value(QStringLiteral("ADDR4"))).trimmed();
}

// Turns the grid into a list of entries: the opening balance, one entry for each dated row, and
// the closing balance. The list is then written twice, to tmpaccount for the printed report and to
// m_details for the details window. Amounts come from the shown cells, so both follow the unit
// chosen on the screen.
void Ledger::chk()
{
    // Without this, a print asked for early would hold only the first part of the period.
    finishLoad();
    db::Connection& c = *gDbConnection;
    ensureAccountTable(c);
    // The table holds one print at a time, so the rows of the last one go first.
    c.execute(QStringLiteral("delete  from tmpaccount"));
    const QString insert = QStringLiteral(
        "insert into tmpaccount (sno, grp, wtype, amt, debit, credit, bdate, billno) values (?,?,?,?,?,?,?,?)");
    const QVariant noDate = common::zeroDate();
    const QString account = QLatin1Char('(') + ACCNO.trimmed() + QLatin1Char(')') + na.trimmed();
    int sno = 1;

    // One entry serves both outputs: the numbers, wtype and bdate go to tmpaccount, the texts with
    // a d in front and saleDetails to m_details, and billno to both.
    struct Entry {
        QString grp, wtype, billno;
        double amt = 0, debit = 0, credit = 0;
        QVariant bdate;
        // The details report's texts: particulars without bill details.
        QString dDate, dWtype, dDebit, dCredit, dBalance, saleDetails;
    };
    QList<Entry> entries;
    Entry open;
    open.wtype = open.dWtype = QStringLiteral("Opening Balance ");
    open.bdate = noDate;
    // A label of two characters or fewer counts as no balance, and the entry then keeps its zero
    // amounts.
    if (obal->text().trimmed().size() > 2) {
        open.amt = m_openingShown;
        open.dBalance = balanceText(m_openingShown);
        // Print type 2 has no Balance column, so the opening balance goes under Debit or Credit:
        // -500 is printed as a credit of 500.
        if (m_printType == 2) {
            if (m_openingShown > 0) {
                open.debit = m_openingShown;
                open.dDebit = amountText(open.debit);
            } else {
                open.credit = std::fabs(m_openingShown);
                open.dCredit = amountText(open.credit);
            }
        }
    }
    entries << open;

    m_particularsFont.clear();
    LedgerBillDetails bills(m_billOptions, [this](const QString& b, const QString& t) { return getgpname(b, t); });
    // Turns true at the first dated row and stays so. It tells an undated row below a voucher from
    // one that has no voucher above it.
    bool voucherMade = false;
    const ui::FlexGrid* g = MSHFlexGrid1;
    for (int r = 1; r < g->rows(); ++r) {
        const QString dateText = g->textMatrix(r, 0);
        // A date marks the start of a voucher; rows without one belong to the voucher above.
        if (!dateText.trimmed().isEmpty()) {
            Entry e;
            e.bdate = common::toDate(dateText, common::zeroDate());
            e.dDate = dateText;
            if (m_narr2)
                e.wtype = g->textMatrix(r, 4).trimmed() + kCrLf;
            if (m_chqDet && !g->textMatrix(r, 10).trimmed().isEmpty())
                e.wtype += g->textMatrix(r, 10).trimmed() + kCrLf;
            // Copied before the bill details are added: the report has them inside the
            // particulars, the details window as a field of their own.
            e.dWtype = e.wtype;
            e.billno = g->textMatrix(r, 5).trimmed();
            e.saleDetails = bills.entryText(g->textMatrix(r, 11), g->textMatrix(r, 8), g->textMatrix(r, 9));
            e.wtype += e.saleDetails;
            if (m_narr) {
                e.wtype += g->textMatrix(r, 6).trimmed() + kCrLf;
                e.dWtype += g->textMatrix(r, 6).trimmed() + kCrLf;
            }
            // The extra break ends the entry with a blank line in the printed particulars. In the
            // texts for the details window compactBreaks() takes it out again.
            e.wtype += kCrLf;
            e.dWtype += kCrLf;
            e.dWtype = compactBreaks(e.dWtype);
            e.saleDetails = compactBreaks(e.saleDetails);
            const QString bal = g->textMatrix(r, 3).trimmed();
            e.amt = bal.isEmpty() ? 0 : balanceOfCell(bal);
            // A row without a balance keeps an empty text here instead of a formatted zero.
            if (!bal.isEmpty())
                e.dBalance = balanceText(e.amt);
            entries << e;
            voucherMade = true;
        }
        const double debit = cellAmount(g->textMatrix(r, 1));
        const double credit = cellAmount(g->textMatrix(r, 2));
        // Rows with no amount on either side are done at this point; a dated one has already added
        // its entry.
        if (debit <= 0 && credit <= 0)
            continue;
        // An undated amount before the first voucher gets an entry of its own, under the account's
        // code and name. Otherwise it would land on the opening balance, the last entry at that
        // point.
        if (!voucherMade && dateText.trimmed().isEmpty()) {
            Entry u;
            u.grp = account;
            u.bdate = noDate;
            if (m_narr2)
                u.wtype = g->textMatrix(r, 4).trimmed() + kCrLf;
            if (m_narr)
                u.wtype += g->textMatrix(r, 6).trimmed() + kCrLf;
            u.dWtype = u.wtype;
            entries << u;
        }
        // This is the entry made in this pass or, for an undated row, the last one made above it.
        Entry& last = entries.last();
        if (debit > 0) {
            last.debit = debit;
            last.dDebit = amountText(debit);
        } else {
            last.credit = credit;
            last.dCredit = amountText(credit);
        }
    }

    Entry close;
    // Type 1 shows the closing balance in its own column; otherwise there is none, so the text
    // carries the figure.
    close.wtype = m_printType == 1 ? QStringLiteral("Closing Balance ")
                                   : QStringLiteral("Closing Balance (") + cbal->text().trimmed() + QLatin1Char(')');
    close.dWtype = close.wtype;
    close.bdate = noDate;
    if (cbal->text().trimmed().size() > 2) {
        // m_closing is in the unit shown, as readjustGrid() leaves it, and so fits the opening
        // entry, which uses m_openingShown.
        close.amt = m_closing;
        close.dBalance = balanceText(m_closing);
    }
    entries << close;
    // Asked for only now, when the texts of all the vouchers have been made.
    m_particularsFont = bills.particularsFont();

    m_details = reportdoc::DataTable();
    m_details.names = ledgerDetailFields();
    // The values must stand in the order of the names from ledgerDetailFields().
    for (const Entry& e : entries)
        m_details.rows.push_back({e.dDate, e.dWtype, e.billno, e.dDebit, e.dCredit, e.dBalance, e.saleDetails});

    db::Transaction tx(c);
    // The running number keeps the order of the list, since the report sorts by it: with ten
    // vouchers the opening is 1, the vouchers are 2 to 11 and the closing is 12.
    for (const Entry& e : entries)
        c.execute(insert, {sno++, e.grp, e.wtype, e.amt, e.debit, e.credit, e.bdate, e.billno});
    tx.commit();
}

// Prints from tmpaccount, which chk() has just filled again, and passes prev on to printReport().
// An account without lines still has its opening and closing entries there.
void Ledger::ledgerreport(int prev)
{
    loadtun();
    chk();
    db::Recordset rs;
    common::openRecordset(rs,
                          QStringLiteral("select chqno,chqdt,bdate,wtype,debit,credit,amt,billno from tmpaccount "
                                         "order by sno"),
                          db::CursorType::Static, db::LockType::ReadOnly);
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"));
        return;
    }
    reports::ColumnList cols;
    auto width = [](QLineEdit* box) { return QVariant(common::toDouble(box->text())); };
    reports::PrintColumnOptions plain;
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("bdate"), width(zu1), plain);
    reports::PrintColumnOptions particulars;
    particulars.extendbeyondlimit = 70;
    // Set by chk(), so the columns can be described only after it has run.
    particulars.repfontname = m_particularsFont;
    common::addPrintColumn(cols, QStringLiteral("Particulars"), QStringLiteral("wtype"), width(zu2), particulars);
    common::addPrintColumn(cols, QStringLiteral("Billno"), QStringLiteral("billno"), width(zubillno), plain);
    // With print type 2 the opening balance is itself in one of these two columns and so is part
    // of its total; with type 1 it stands only under Balance.
    reports::PrintColumnOptions amounts;
    amounts.total = true;
    amounts.showzero = false;
    common::addPrintColumn(cols, QStringLiteral("Debit"), QStringLiteral("debit"), width(zu3), amounts);
    common::addPrintColumn(cols, QStringLiteral("Credit"), QStringLiteral("credit"), width(zu4), amounts);
    if (m_printType == 1) {
        reports::PrintColumnOptions balance;
        balance.showdrcr = true;
        common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("amt"), width(zu5), balance);
    }

    reports::ReportDefinition def;
    def.repohd[0] = common::getTuningValue(QStringLiteral("sylmcaphead"), QStringLiteral("Ledger Account of"), &m_used)
                    + QLatin1Char(' ') + pna->text().trimmed();
    def.repohd[1] = QStringLiteral(" ( ") + fdatl->text() + QStringLiteral(" )");
    // The first two heading lines are set above in either case. Here the settings numbered 3 to 8
    // fill places 2 to 7, so sylmhd3 goes to repohd[2], while all eight footer lines come from
    // settings.
    if (Option1->isChecked()) {
        for (int i = 3; i <= 8; ++i)
            def.repohd[i - 1] = common::getTuningValue(QStringLiteral("sylmhd%1").arg(i), QString(), &m_used);
        for (int i = 1; i <= 8; ++i)
            def.repfoot[i - 1] = common::getTuningValue(QStringLiteral("sylmft%1").arg(i), QString(), &m_used);
    } else {
        if (combtel->currentText() == QLatin1String("Yes") && !telno.trimmed().isEmpty())
            def.repohd[2] = QStringLiteral("Phone No. - ") + telno;
        // Without headings from the settings the places are fixed: 2 for the telephone, 3 to 6 for
        // the address, 7 for the lock date. A part that is switched off leaves its place empty and
        // nothing moves up.
        if (combadd->currentText() == QLatin1String("Yes")) {
            setAddressforClient();
            def.repohd[3] = add1;
            def.repohd[4] = add2;
            def.repohd[5] = add3;
            def.repohd[6] = add4;
        }
        def.repohd[7] = lblLockcap->text();
    }
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    common::printReport(prev, cols, rs, def);
}

void Ledger::printreport(QVector<short>& args)
{
    // value(0) gives 0 when the list is empty, so the call needs no argument.
    ledgerreport(args.value(0));
}

// With none of the three units chosen the amounts stay as they are, divided by 1.
long Ledger::divisor() const
{
    if (optHundred->isChecked())
        return 100;
    if (optThosuands->isChecked())
        return 1000;
    if (optLacs->isChecked())
        return 100000;
    return 1;
}

// Also called by finishTotals(), so a fresh load comes up in the unit chosen before.
void Ledger::Command4_Click()
{
    frmshowin->hide();
    readjustGrid(divisor());
}

// Works out each amount anew from the full amount in column 12, so changing the unit several times
// does not add up. In thousands, an opening of 150000 shows as 150 and a debit of 25000 brings the
// balance to 175; going on to lakhs starts from 150000 again.
void Ledger::readjustGrid(long divfactor)
{
    // Must come first: rows added later would be in full amounts below scaled ones.
    finishLoad();
    ui::FlexGrid* g = MSHFlexGrid1;
    m_openingShown = m_opening / double(divfactor);
    obal->setText(balanceText(m_openingShown));
    g->setRedraw(false);
    double running = m_openingShown;
    double debits = 0;
    double credits = 0;
    for (int row = 1; row < g->rows(); ++row) {
        // Rows without a date are passed over and keep the texts they have.
        if (g->textMatrix(row, 0).trimmed().isEmpty())
            continue;
        const double amt = common::toDouble(g->textMatrix(row, 12)) / double(divfactor);
        const QString side = g->textMatrix(row, 13).trimmed().toUpper();
        double debit = 0;
        double credit = 0;
        // A side that is neither C nor D adds to no total, leaves the balance alone and shows a
        // zero amount in both columns.
        if (side == QLatin1String("C")) {
            credit = amt;
            credits += amt;
            running -= amt;
        } else if (side == QLatin1String("D")) {
            debit = amt;
            debits += amt;
            running += amt;
        }
        g->setTextMatrix(row, 1, amountText(debit));
        g->setTextMatrix(row, 2, amountText(credit));
        g->setTextMatrix(row, 3, common::padR(balanceText(running), 20));
    }
    g->setRedraw(true);
    // From here on m_closing is in the chosen unit, while m_opening, m_debits and m_credits keep
    // the full amounts.
    m_closing = running;
    cbal->setText(balanceText(m_closing));
    drtot->setText(amountText(debits));
    crtot->setText(amountText(credits));
}

} // namespace cmnform
