// A supplier's ledger after two goods receipts and a purchase return saved
// by the bill writer: each voucher carries its bill's lines, heads, grand
// total, item groups and transport, worked out by hand.
#include "accounts_fixture.h"

#include "../billing/bill_fixture.h"
#include "Keyboard.h"
#include "QtPrinters.h"
#include "accounts/ledgerdetails.h"
#include "accounts/ledgerview.h"
#include "accounts/openers.h"
#include "accounts/register_accounts.h"
#include "billing/billwriter.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "reports/RptSupport.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

using namespace accountstest;
using vqtest::Keyboard;

namespace {

// Saves two goods receipts and a purchase return through the bill writer, then follows them
// through the supplier's ledger window, the details opened with F2 and the printed ledger. SetUp
// creates the tables and accounts first, then saves the bills, and only then sets the print
// switches, which the test changes between prints. The same bill text is read in two places:
// column 6 of the details table and wtype in tmpaccount. Its columns have fixed widths, so the
// expected lines are built from counted blanks.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The amount is quantity times rate less the discount amount: 4 x 30 - 12 = 108. The percentage is
// only carried along, so callers must pass a disc and discp that agree.
itemtr billLine(const char* item, const char* desc, double qty, double rate, double disc, double discp)
{
    itemtr l;
    l.Icode = QString::fromLatin1(item);
    l.desc = QString::fromLatin1(desc);
    l.QTY = qty;
    l.Rate = rate;
    l.disc = disc;
    l.Discp = discp;
    l.amt = qty * rate - disc;
    return l;
}

class SupplierBillDetails : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        billtest::buildBillTables();
        common::initPrinterCodes();
        session::registerWindows(cmnform::accountWindows());
        // A fixed clock keeps the time of the run out of the report that is compared with the
        // golden file; TearDown takes it off again.
        reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
        common::createOrAlterTable(first::schema::columns_tagmemo_1(), QStringLiteral("tagmemo"));
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('SUP', 'Supplier One', 'GR', "
                       "'SG', 0), ('PURCH', 'Purchases', 'GR', 'SG', 0), ('DISCAC', 'Discounts', 'GR', 'SG', 0), "
                       "('PACKAC', 'Packing', 'GR', 'SG', 0)");
        conn().execute("insert into billhdma (code, name) values ('DISC', 'Discount'), ('PACK', 'Packing')");
        // The positions set the print order of the heads: discount first, packing second.
        conn().execute("insert into billhduse (tc, bcode, pos) values ('PU', 'DISC', 1), ('PU', 'PACK', 2)");
        // This G1 is the item group behind the "Group Name : Tablets" line and has nothing to do
        // with the bill numbered G1.
        conn().execute("insert into igroup (code, name) values ('G1', 'Tablets')");
        setSetting("sylmfnyrst", "01/04/2024");

        // G1: 125.00 + 108.00 = 233.00, less 10% (23.30), packing 5.00: 214.70.
        billing::BillDoc g1 = bill("PU", "G1", QDate(2024, 4, 1),
                                   {billLine("I1", "Paracetamol 500", 10, 12.5, 0, 0),
                                    billLine("I2", "Gauze roll\r\n10 cm x 3 m", 4, 30, 12, 10)});
        g1.pbillno = "INV-11";
        // A head with "D" is taken off and prints (-), one with "C" is added and prints (+). The
        // discount is 10% of 233.00, or 23.30.
        g1.heads << billing::BillHeadRow{"DISC", "Discount", "N", "D", "DISCAC", true, "23.30", 23.30, 10};
        g1.heads << billing::BillHeadRow{"PACK", "Packing", "N", "C", "PACKAC", false, "5", 5, 0};
        // bill() has set both totals to the plain sum of the lines, so they are worked out again
        // here: 233 - 23.30 = 209.70, and with packing 214.70.
        g1.amt = 233 - 23.30;
        g1.ramt = g1.amt + 5;
        g1.transport = "Fast Lines";
        g1.pvtMark = "PM1";
        g1.girNo = "GR7";
        g1.girDate = QDate(2024, 3, 30);
        save(g1);
        save(bill("PU", "G2", QDate(2024, 4, 5), {billLine("I3", "Gloves", 2, 100, 0, 0)}));
        save(bill("PR", "R1", QDate(2024, 4, 10), {billLine("I1", "Paracetamol 500", 2, 12.5, 0, 0)}));

        setSetting("sylmprnarr2", "N");
        setSetting("sylmpralldt", "Y");
        setSetting("Slmamtpitm", "Y");
        // With this on and isitdiscPer off, the discount column shows amounts: the gauze line
        // prints 12, not 10.00%.
        setSetting("isitemsdisc", "Y");
        setSetting("isitdiscPer", "N");
        setSetting("Slmitmgpnm", "Y");
        setSetting("Slmtrnsprt", "Y");
        setSetting("SYimrtdecim", "2");
        // Drops what was recorded while saving, so the test starts with empty records.
        script().clearRecords();
    }
    void TearDown() override
    {
        // Windows go before the clock is reset and the base fixture is torn down.
        for (auto& w : opened)
            delete w.data();
        reports::svc::setClock({});
        AccountsTest::TearDown();
    }

    // Every bill is between SUP and PURCH, with its totals equal to the sum of its lines. A caller
    // that adds heads must set amt and ramt again.
    static billing::BillDoc bill(const char* tc, const char* no, const QDate& date, const QList<itemtr>& lines)
    {
        billing::BillDoc d;
        d.tc = QString::fromLatin1(tc);
        d.billno = QString::fromLatin1(no);
        d.acode = "SUP";
        d.name = "Supplier One";
        d.saleac = "PURCH";
        d.date = date;
        for (const itemtr& l : lines) {
            d.lines << l;
            d.gtot += l.amt;
        }
        d.amt = d.ramt = d.gtot;
        return d;
    }
    // A failed assertion leaves only this helper, so SetUp still runs to its end, but googletest
    // then skips the test body. The recorded messages are printed to show why the save was
    // refused.
    void save(billing::BillDoc d)
    {
        ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved) << script().messages().join('\n').toStdString();
    }

    // Returns null when the launcher gives no Ledger window, so callers must check. The window is
    // activated because the test drives it with key presses, which need the focus.
    cmnform::Ledger* openLedger()
    {
        auto* f = qobject_cast<cmnform::Ledger*>(
            cmnform::showAccountLedger(ledgerParams("SUP", QDate(2024, 4, 1), QDate(2024, 4, 30))));
        if (f) {
            opened << f;
            Keyboard::activate(f);
        }
        return f;
    }

    QList<QPointer<QWidget>> opened;
};

TEST_F(SupplierBillDetails, BillLinesUnderTheirVouchers)
{
    cmnform::Ledger* f = openLedger();
    ASSERT_NE(f, nullptr);
    const ui::FlexGrid* g = f->MSHFlexGrid1;
    // A heading row and three vouchers. Receipts stand in column 2, the return in column 1, and
    // the running balance goes 214.70, then + 200.00 = 414.70, then - 25.00 = 389.70.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->textMatrix(1, 2).trimmed(), "214.70");
    EXPECT_EQ(g->textMatrix(2, 3).trimmed(), "414.70 Cr");
    EXPECT_EQ(g->textMatrix(3, 1).trimmed(), "25.00");
    EXPECT_EQ(f->cbal->text(), "389.70 Cr");

    // F2: the details print, one row per voucher with its bill under it.
    f->MSHFlexGrid1->setFocus();
    Keyboard::press(Qt::Key_F2);
    cmnform::frmLedDetails* d = nullptr;
    // The key press returns nothing, so the details window is searched for among the application's
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<cmnform::frmLedDetails*>(w))
            d = x;
    ASSERT_NE(d, nullptr);
    opened << d;
    const reportdoc::DataTable& t = d->adr;
    // The vouchers are rows 1 to 3, with one more row before and one after them. The size is
    // asserted because the checks below index the rows directly.
    ASSERT_EQ(t.rows.size(), 5u);
    // Joins the row's cells without columns 1 and 6; column 6 holds the bill text and is checked
    // by itself. Empty cells leave two bars side by side.
    auto head = [&](int r) {
        QStringList cells;
        for (int c : {0, 2, 3, 4, 5})
            cells << t.rows[r][c].toString();
        return cells.join('|').toStdString();
    };
    // The supplier's invoice number stands in the row; the lines are G1's.
    EXPECT_EQ(head(1), "01/APR/2024|INV-11||214.70|214.70 Cr");
    EXPECT_EQ(head(3), "10/APR/2024|R1|25.00||389.70 Cr");
    // The description fills 30 characters (15 of text and 15 blanks), followed by the empty second
    // quantity column of 7 between single blanks.
    const QString para = "Paracetamol 500" + sp(15) + " " + sp(7) + " ";
    // The return has no heads, so the text goes from the totals straight to the group name without
    // a grand total. The rule is 61 blanks and 9 dashes, 70 in all, ending flush with the amounts.
    EXPECT_EQ(t.rows[3][6].toString().split("\r\n"),
              (QStringList{"", para + "     2    12.50 " + sp(7) + "   25.00", sp(61) + "---------",
                           "Total   " + sp(22) + " " + sp(7) + "      2 " + sp(14) + "     25.00", sp(61) + "---------",
                           "Group Name : Tablets", ""}));
    EXPECT_TRUE(t.rows[2][6].toString().contains("\r\nGloves" + sp(24) + " " + sp(7) + "      2   100.00 " + sp(7)
                                                 + "  200.00\r\n"));

    // The printed ledger by the print frame's Print (its text preview): the
    // same bill text in the particulars, with its blank lines, in a
    // fixed-pitch font.
    auto* print = f->PrintFrame1->findChild<QPushButton*>("cmdPrint");
    // The details window was opened over the ledger, so the ledger is activated again before the
    // focused button is pressed with Space.
    auto printLedger = [&] {
        Keyboard::activate(f);
        print->setFocus();
        Keyboard::press(Qt::Key_Space);
    };
    printLedger();
    EXPECT_EQ(f->particularsFont(), "Courier New");
    expectGolden("detailed_ledger_bills.txt", readHome("report.txt"));
    // Serial 2 is the first voucher, G1. Its lines add up to 10 + 4 = 14 pieces and 125.00 +
    // 108.00 = 233.00, and the heads lead to 233.00 - 23.30 + 5.00 = 214.70. The second line of
    // the gauze description gets a row of its own, padded to the same 30 characters.
    const QStringList g1 = conn().scalar("select wtype from tmpaccount where sno = 2").toString().split("\r\n");
    EXPECT_EQ(g1, (QStringList{"",
                               para + "    10    12.50 " + sp(7) + "  125.00",
                               "Gauze roll" + sp(20) + " " + sp(7) + "      4    30.00    12    108.00",
                               "10 cm x 3 m" + sp(19),
                               sp(61) + "---------",
                               "Total   " + sp(22) + " " + sp(7) + "     14 " + sp(14) + "    233.00",
                               sp(61) + "---------",
                               "",
                               sp(35) + "  Discount10% (-)      23.30",
                               sp(35) + "   Packing    (+)       5.00",
                               sp(52) + "-----------",
                               sp(35) + "  G. Total" + sp(7) + "     214.70",
                               sp(52) + "===========",
                               "",
                               "Group Name : Tablets",
                               "",
                               "",
                               "",
                               "Private Mark    PM1 ",
                               "Fast Lines   GR No. GR7  dtd. 30/03/2024 ",
                               "",
                               "",
                               ""}))
        << g1.join("|\n").toStdString();

    // Every switch off: a voucher's particulars are two line breaks and the
    // font goes back to blank.
    for (const char* code : {"sylmpralldt", "Slmitmgpnm", "Slmtrnsprt"})
        setSetting(code, "N");
    // Each print fills tmpaccount again by the settings of that moment, so the same window shows
    // the change without being reopened.
    printLedger();
    EXPECT_EQ(conn().scalar("select wtype from tmpaccount where sno = 2").toString(), "\r\n\r\n");
    EXPECT_EQ(f->particularsFont(), "");

    // Short sale lines under a voucher with a counter account.
    setSetting("sylmprsale", "Y");
    printLedger();
    // Serial 4 is the return R1. Short lines print plain numbers, 12.5 and 25, whatever the rate
    // decimals set above.
    EXPECT_EQ(conn().scalar("select wtype from tmpaccount where sno = 4").toString(),
              "\r\nParacetamol 500\r\nQty ::2  @12.5    =25 \r\n\r\n");
}

} // namespace
