// The counter sale and its return: saved with stock lines and the year's
// voucher, reloaded, returned within what was sold, cancelled; refusals
// leave the database as it was.
#include "cashsale_fixture.h"

#include "documents/cashsale/frmcashsale.h"
#include "documents/cashsale/frmpatientSearch.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace cashsaletest;
using cashsale::frmcashsale;
using cashsale::frmSaleReturn;

namespace {

void type(QTableWidget* g, int row, int col, const QString& text)
{
    QTableWidgetItem* it = g->item(row, col);
    if (!it)
        g->setItem(row, col, it = new QTableWidgetItem);
    it->setText(text);
}

} // namespace

TEST_F(CashSaleTest, ThreeLineSaleSavedReloadedWithStockAndVoucher)
{
    frmcashsale f;
    f.show();
    f.cmdAdd_Click();
    // The counter defaults fill the header.
    EXPECT_EQ(f.findChild<QLineEdit*>("cno")->text(), "CASH");
    EXPECT_EQ(f.findChild<QLineEdit*>("cname")->text(), "Ledger CASH");
    EXPECT_EQ(f.findChild<QLineEdit*>("sac")->text(), "SALES");
    f.findChild<QLineEdit*>("txtref")->setText("P1");
    ASSERT_TRUE(f.patientdetail());
    EXPECT_EQ(f.findChild<QLabel*>("lblRegNo")->text(), "V100");
    EXPECT_EQ(f.findChild<QLabel*>("lblPatname")->text(), "ASHA RAO");

    auto* g = f.findChild<QTableWidget*>("fg1");
    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    // Item I1 takes the batch with stock that expires first and its rate.
    type(g, 0, frmcashsale::colCode, "i1");
    EXPECT_EQ(g->item(0, frmcashsale::colCode)->text(), "I1");
    EXPECT_EQ(g->item(0, frmcashsale::colBatch)->text(), "B1");
    EXPECT_EQ(g->item(0, frmcashsale::colRate)->text(), "50");
    type(g, 0, frmcashsale::colQty, "3");
    type(g, 0, frmcashsale::colDisc, "10");     // 150 less 15
    type(g, 1, frmcashsale::colCode, "N1");
    type(g, 1, frmcashsale::colQty, "2");       // 40
    type(g, 1, frmcashsale::colTax, "5");       // tax 2
    type(g, 2, frmcashsale::colCode, "I1");
    type(g, 2, frmcashsale::colBatch, "B2");
    type(g, 2, frmcashsale::colQty, "1.5");
    type(g, 2, frmcashsale::colRate, "33.33");  // 49.995 -> 50.00 (49.99 half even is 50.00)
    EXPECT_EQ(g->rowCount(), 4);                // a blank line always follows

    script().clearRecords();
    f.cmdOK_Click();
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_EQ(no, "CSA0000001");
    EXPECT_TRUE(f.findChild<QWidget*>("Frame1")->isVisible());
    EXPECT_FALSE(g->isEnabled());

    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'SA' and RI = 'I'", {no}), 3);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 7);
    EXPECT_DOUBLE_EQ(stock("I1", "B2"), 2.5);
    EXPECT_DOUBLE_EQ(stock("N1"), 28);
    const double amount = number("select amt from StoreBill where billno = ?", {no});
    const double net = number("select ramt from StoreBill where billno = ?", {no});
    const double ro = number("select Roundup from StoreBill where billno = ?", {no});
    EXPECT_NEAR(amount, 135 + 40 + 50, 0.001);
    EXPECT_NEAR(net, 227, 0.001);              // 225 + tax 2, already whole
    EXPECT_NEAR(ro, 0, 0.001);
    EXPECT_EQ(voucherOf(no), (QStringList{"CASH D 227.00", "SALES C 225.00", "TAXAC C 2.00"}));
    EXPECT_NEAR(number("select sum(case when drcr = 'D' then amt else -amt end) from " + yearTable()
                       + " where billno = ?",
                       {no}),
                0, 0.001);

    // Reloaded in a fresh form, previewed as text.
    frmcashsale again;
    again.LoadData(no);
    auto* g2 = again.findChild<QTableWidget*>("fg1");
    EXPECT_EQ(g2->item(2, frmcashsale::colBatch)->text(), "B2");
    EXPECT_EQ(g2->item(0, frmcashsale::colDisc)->text(), "10");
    EXPECT_EQ(again.findChild<QLabel*>("tnet")->text(), "227.00");
    EXPECT_EQ(again.findChild<QLabel*>("lblUser")->text(), "counter1");
    again.cmdPreview_Click();
    EXPECT_TRUE(again.lastPreview.contains("Bill No: CSA0000001")) << again.lastPreview.toStdString();
    EXPECT_TRUE(again.lastPreview.contains("Net Amount: 227.00")) << again.lastPreview.toStdString();
    EXPECT_TRUE(again.lastPreview.contains("GAUZE"));
}

TEST_F(CashSaleTest, ReturnWithinWhatWasSoldThenCancellations)
{
    cashsale::SaleBill s = sale({line("I1", "B1", 5, 10), line("N1", "", 4, 20)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    ASSERT_EQ(s.billNo, "CSA0000001");
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 5);

    // The return form offers what P1 bought; one unit of I1 comes back.
    frmSaleReturn r;
    r.show();
    r.cmdAdd_Click();
    r.findChild<QLineEdit*>("txtref")->setText("V100");
    ASSERT_TRUE(r.patientdetail());
    r.findChild<QLineEdit*>("sac")->setText("SRET");
    r.pickLines = [](const QList<cashsale::SaleLine>& offered) {
        QList<cashsale::SaleLine> picked;
        for (const auto& l : offered)
            if (l.item == "I1")
                picked << l;
        return picked;
    };
    r.cmdShowIssueItems_Click();
    auto* g = r.findChild<QTableWidget*>("fg1");
    ASSERT_EQ(g->item(0, frmcashsale::colBalQty)->text(), "5");
    EXPECT_EQ(g->item(0, frmcashsale::colSaleBillNo)->text(), "CSA0000001");
    type(g, 0, frmcashsale::colQty, "1");
    script().clearRecords();
    r.cmdOK_Click();
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    const QString ret = r.findChild<QLabel*>("LblBillno")->text();
    EXPECT_EQ(ret, "CRA0000001");
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 6);
    EXPECT_EQ(voucherOf(ret), (QStringList{"CASH C 10.00", "SRET D 10.00"}));
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'SR' and RI = 'R' and salebillno = 'CSA0000001'", {ret}), 1);

    // The picker now offers 4; a second return of 5 is refused with nothing written.
    const auto offered = cashsale::returnableLines("P1");
    ASSERT_EQ(offered.size(), 2);
    EXPECT_DOUBLE_EQ(offered[0].item == "I1" ? offered[0].balQty : offered[1].balQty, 4);
    cashsale::SaleBill again = sale({line("I1", "B1", 5, 10)});
    again.tc = "SR";
    again.saleAc = "SRET";
    again.lines[0].saleBillNo = "CSA0000001";
    again.lines[0].balQty = 5;   // what a stale picker showed
    const QStringList before = snapshot();
    script().clearRecords();
    EXPECT_FALSE(cashsale::saveBill(again));
    EXPECT_TRUE(messages().join("\n").contains("Return qty can't be grater than issue qty"));
    EXPECT_EQ(snapshot(), before);

    // Cancelling the return, then the sale: stock back, vouchers gone, the
    // kept amounts stay; a second cancellation is refused.
    ASSERT_TRUE(cashsale::cancelBill(ret, "SR", "wrong patient")) << messages().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 5);
    EXPECT_TRUE(voucherOf(ret).isEmpty());
    ASSERT_TRUE(cashsale::cancelBill(s.billNo, "SA", "returned"));
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 10);
    EXPECT_DOUBLE_EQ(stock("N1"), 30);
    EXPECT_TRUE(voucherOf(s.billNo).isEmpty());
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'CASH'"), 0);
    EXPECT_NEAR(number("select orgramt from StoreBill where billno = ?", {s.billNo}), 130, 0.001);
    const QStringList cancelled = snapshot();
    EXPECT_FALSE(cashsale::cancelBill(s.billNo, "SA", "again"));
    EXPECT_EQ(snapshot(), cancelled);

    // The form shows the mark.
    frmcashsale f;
    f.LoadData(s.billNo);
    EXPECT_EQ(f.findChild<QLabel*>("lblbillcancel")->text(), "This bill is canceled");
}

TEST_F(CashSaleTest, BadInputIsRefusedAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(cashsale::SaleBill&)> spoil;
        const char* message;
    };
    const QList<Case> cases{
        {"no ledger", [](auto& b) { b.ledger = " "; }, "Please enter Ledger Account"},
        {"no reference", [](auto& b) { b.refNo.clear(); }, "Please enter Refrence No"},
        {"no items", [](auto& b) { b.lines = {line(" ", "", 1, 1)}; }, "Please enter atleast one item"},
        {"tax without category", [](auto& b) { b.taxHead.clear(); b.lines[0].taxp = 5; },
         "Please enter a valid sales tax category "},
        {"batch missing", [](auto& b) { b.lines[0].batch.clear(); }, "' requires Batch No"},
        {"expired", [](auto& b) { b.lines[0].expiry = billDate().addDays(-1); }, "must be greater than or equals"},
        // Two lines of one batch together take more than it holds.
        {"stock over lines", [](auto& b) { b.lines << line("I1", "B2", 3, 10); }, "Available Qty = 4"},
        {"stock after the bill date", [](auto& b) { b.lines = {line("N1", "", 31, 1)}; }, "Available Qty = 30"},
        {"negative quantity", [](auto& b) { b.lines[0].qty = -2; }, "cannot be negative"},
        {"discount above 100", [](auto& b) { b.lines[0].discp = 120; }, "discount must lie between 0 and 100"},
        {"quote in reference", [](auto& b) { b.refNo = "x'; drop table StoreBill; --"; b.lines[0].qty = 99; },
         "Available Qty"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        cashsale::SaleBill b = sale({line("I1", "B2", 2, 10), line("N1", "", 1, 20)});
        c.spoil(b);
        script().clearRecords();
        EXPECT_FALSE(cashsale::saveBill(b)) << c.name;
        EXPECT_TRUE(messages().join("\n").contains(c.message)) << c.name << ": " << messages().join("|").toStdString();
        EXPECT_EQ(snapshot(), before) << c.name;
    }

    // A bill discount above the amounts is refused; one within is spread
    // so the amounts fall by exactly the discount.
    cashsale::SaleBill b = sale({line("I1", "B2", 2, 10), line("N1", "", 1, 20)});
    EXPECT_FALSE(cashsale::spreadDiscount(b, 41));
    ASSERT_TRUE(cashsale::spreadDiscount(b, 7));
    EXPECT_NEAR(b.amount, 33, 0.001);
    for (const auto& l : b.lines)
        EXPECT_GE(l.amt, 0);

    // A failing step inside the save (the voucher's year table cannot take
    // the rows) leaves no header, no lines and no number used.
    if (vqtest::onPostgres()) {
        conn().execute("create or replace function vq_force_fail() returns trigger language plpgsql as "
                       "$$ begin raise exception 'forced failure'; end $$");
        conn().execute("create trigger vq_force_fail before insert on StoreBillTr for each row execute function "
                       "vq_force_fail()");
    } else {
        conn().execute("create trigger vq_force_fail before insert on StoreBillTr begin select raise(abort, "
                       "'forced failure'); end");
    }
    cashsale::SaleBill ok = sale({line("N1", "", 1, 20)});
    script().clearRecords();
    EXPECT_FALSE(cashsale::saveBill(ok));
    EXPECT_TRUE(messages().join("\n").contains("Error inside saving bill")) << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_TRUE(ok.billNo.isEmpty());
    conn().execute(vqtest::onPostgres() ? "drop trigger vq_force_fail on StoreBillTr" : "drop trigger vq_force_fail");
    ASSERT_TRUE(cashsale::saveBill(ok)) << messages().join("|").toStdString();
    EXPECT_EQ(ok.billNo, "CSA0000001");
}

TEST_F(CashSaleTest, FormRefusesWithFocusAndKeepsEntryMode)
{
    frmcashsale f;
    f.show();
    f.cmdAdd_Click();
    f.findChild<QLineEdit*>("txtref")->setText("V100");
    ASSERT_TRUE(f.patientdetail());
    auto* g = f.findChild<QTableWidget*>("fg1");
    type(g, 0, frmcashsale::colCode, "I1");
    type(g, 0, frmcashsale::colQty, "11");   // B1 holds 10
    const QStringList before = snapshot();
    script().clearRecords();
    f.cmdOK_Click();
    const QStringList shown = script().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("Available Qty = 10"));
    EXPECT_EQ(shown[1], "Bill Not saved");
    EXPECT_TRUE(f.findChild<QWidget*>("Frame2")->isVisible());
    EXPECT_TRUE(f.findChild<QLabel*>("LblBillno")->text().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CashSaleTest, CancelCommandNeedsAManagerAndAsksFirst)
{
    cashsale::SaleBill s = sale({line("N1", "", 3, 20)});
    ASSERT_TRUE(cashsale::saveBill(s));
    frmcashsale f;
    f.show();
    ASSERT_EQ(f.findChild<QLabel*>("LblBillno")->text(), s.billNo);   // opens on the lowest number

    gUserRole = "USER";
    script().clearRecords();
    f.cmdCancelBill_Click();
    EXPECT_EQ(script().messages(), QStringList{"You need Manager password to access this option"});

    gUserRole = "MANAGER";
    script().answerMsg(ui::MsgResult::No);
    f.cmdCancelBill_Click();
    EXPECT_DOUBLE_EQ(stock("N1"), 27);

    script().answerMsg(ui::MsgResult::Yes);
    script().answerInput("wrong item");
    script().clearRecords();
    f.cmdCancelBill_Click();
    EXPECT_TRUE(script().messages().contains("Cash Sale Bill is canceled successfully"))
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock("N1"), 30);
    EXPECT_EQ(f.findChild<QLabel*>("lblbillcancel")->text(), "This bill is canceled");
    EXPECT_EQ(count("StoreBill", "billno = ? and cancelreason = 'wrong item' and billcancel = 1", {s.billNo}), 1);
    // Shown as cancelled: a second try is refused before any question.
    script().clearRecords();
    f.cmdCancelBill_Click();
    EXPECT_EQ(script().messages(), QStringList{"This bill is already canceled"});
}

TEST_F(CashSaleTest, SettingsReplaceTheDefaultsOfTheNextBill)
{
    frmcashsale f;
    f.show();
    script().onModal("frmCashSaleSetting", [](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("txtledger")->text(), "CASH");
        EXPECT_EQ(d->findChild<QLabel*>("lblsaletacCat")->text(), "Vat 5");
        d->findChild<QLineEdit*>("txtledger")->setText("TAXAC");
        d->findChild<QLineEdit*>("txtSale")->setText("a'b;--");
        d->findChild<QPushButton*>("cmdOK")->click();
        return int(d->result());
    });
    f.findChild<QPushButton*>("cmdsetting")->click();
    EXPECT_EQ(count("Store_CashSetting"), 1);
    f.cmdAdd_Click();
    EXPECT_EQ(f.findChild<QLineEdit*>("cno")->text(), "TAXAC");
    EXPECT_EQ(f.findChild<QLineEdit*>("sac")->text(), "a'b;--");
}

TEST_F(CashSaleTest, SaleToANewPatientFromTheSearch)
{
    frmcashsale f;
    f.show();
    f.cmdAdd_Click();
    // An unknown reference opens the search; "Add New" registers the buyer.
    // An empty name is refused first and uses up no code.
    script().onModal("frmpatientSearch", [](QDialog* search) {
        auto* s = static_cast<cashsale::frmpatientSearch*>(search);
        s->findChild<QPushButton*>("cmdAddnewData")->click();
        return int(s->result());
    });
    script().onModal("frmAddNewPatient", [](QDialog* d) {
        d->findChild<QPushButton*>("CmdOk")->click();   // refused: no name
        d->findChild<QLineEdit*>("txtPname")->setText("RAVI O'NEIL");
        d->findChild<QLineEdit*>("zuPage")->setText("41");
        d->findChild<QLineEdit*>("txtSex")->setText("M");
        d->findChild<QPushButton*>("CmdOk")->click();
        return int(d->result());
    });
    f.findChild<QLineEdit*>("txtref")->setText("WALKIN");
    ASSERT_TRUE(f.patientdetail());
    EXPECT_TRUE(script().messages().contains("Please enter the patient's name"));
    EXPECT_EQ(f.findChild<QLineEdit*>("txtref")->text(), "PT000010");
    EXPECT_EQ(f.findChild<QLabel*>("lblPatname")->text(), "RAVI O'NEIL");
    EXPECT_EQ(count("patient", "code = 'PT000010' and age = 41"), 1);
    EXPECT_EQ(count("patient"), 2);

    auto* g = f.findChild<QTableWidget*>("fg1");
    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    type(g, 0, frmcashsale::colCode, "I1");
    type(g, 0, frmcashsale::colQty, "1");
    type(g, 1, frmcashsale::colCode, "N1");
    type(g, 1, frmcashsale::colQty, "1");
    type(g, 2, frmcashsale::colCode, "I1");
    type(g, 2, frmcashsale::colBatch, "B2");
    type(g, 2, frmcashsale::colQty, "1");
    script().clearRecords();
    f.cmdOK_Click();
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    EXPECT_EQ(count("StoreBill", "Pcode = 'PT000010' and partyname = 'RAVI O''NEIL'"), 1);
    EXPECT_EQ(count("StoreBillTr", "tc = 'SA'"), 3);
    EXPECT_EQ(voucherOf("CSA0000001"), (QStringList{"CASH D 120.00", "SALES C 120.00"}));
}
