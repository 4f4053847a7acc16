// The counter sale and its return: saved with stock lines and the voucher
// the ledgers read, reloaded, returned within what was sold, cancelled; refusals
// leave the database as it was.
#include "cashsale_fixture.h"
#include "Keyboard.h"

#include "documents/cashsale/frmIssuedItems.h"
#include "documents/cashsale/frmcashsale.h"
#include "documents/cashsale/frmpatientSearch.h"
#include "reports/DocPrintOpeners.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cashsaletest;
using vqtest::Keyboard;
using cashsale::frmcashsale;
using cashsale::frmSaleReturn;

TEST_F(CashSaleTest, ThreeLineSaleSavedReloadedWithStockAndVoucher)
{
    // Loose units at the counter: quantities here keep one decimal.
    if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
        p->varval = QStringLiteral("1");
    else
        gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("1"), QStringLiteral("syimdecimal")});
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
    // The counter defaults fill the header.
    EXPECT_EQ(f.findChild<QLineEdit*>("cno")->text(), "CASH");
    EXPECT_EQ(f.findChild<QLineEdit*>("cname")->text(), "Ledger CASH");
    EXPECT_EQ(f.findChild<QLineEdit*>("sac")->text(), "SALES");
    f.findChild<QLineEdit*>("txtref")->setText("P1");
    ASSERT_TRUE(f.patientdetail());
    EXPECT_EQ(f.findChild<QLabel*>("lblRegNo")->text(), "V100");
    EXPECT_EQ(f.findChild<QLabel*>("lblPatname")->text(), "ASHA RAO");

    // A new bill: two header rows, the hidden row 2, and line 1 on rows 3-5.
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->rows(), 6);
    EXPECT_EQ(g->rowHeight(2), 0);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(g->textMatrix(r, f.colRowKind), QString::number(r - 2));
        EXPECT_EQ(g->textMatrix(r, f.colLineNo), "1");
    }
    EXPECT_EQ(g->rowHeight(5), 50);
    EXPECT_EQ(g->cellBackColorAt(5, f.colTax), QColor(Qt::black));
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->col(), f.colCode);

    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    // A batch item opens the chooser; the line takes the batch, its expiry
    // and the item's price; the cursor goes on past the batch to the
    // quantity and line 2 appears.
    chooseBatchNext("B1");
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "i1"));
    EXPECT_EQ(g->textMatrix(3, f.colCode), "I1");
    EXPECT_EQ(g->textMatrix(4, f.colDesc), "SALINE");
    EXPECT_EQ(g->textMatrix(4, f.colUnit), "BTL");
    EXPECT_EQ(g->textMatrix(3, f.colBatch), "B1");
    EXPECT_EQ(g->textMatrix(4, f.colExpiry), "31/Dec/2030");
    EXPECT_EQ(g->textMatrix(3, f.colRate), "50.00");   // the batch MRP
    EXPECT_EQ(g->textMatrix(3, f.colQty), "0");
    EXPECT_EQ(g->textMatrix(3, f.colIsBatch), "1");
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3, f.colQty));
    ASSERT_EQ(g->rows(), 9);
    EXPECT_EQ(g->textMatrix(6, f.colLineNo), "2");
    EXPECT_EQ(f.findChild<QLabel*>("lblItemName")->text(), "SALINE");
    EXPECT_EQ(f.findChild<QLabel*>("lblItemBal")->text(), "14");

    // Packets times units per pack give the quantity, whichever comes last;
    // the cursor walks Packets, Qty/Pack, Qty, Rate, Disc, Tax.
    ASSERT_TRUE(typeCell(f, 3, f.colPackets, "3"));
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(4, f.colQtyPerPack));
    ASSERT_TRUE(typeCell(f, 4, f.colQtyPerPack, "10"));
    EXPECT_EQ(g->textMatrix(3, f.colQty), "30");
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3, f.colQty));
    ASSERT_TRUE(typeCell(f, 4, f.colQtyPerPack, "1"));
    EXPECT_EQ(g->textMatrix(3, f.colQty), "3");
    ASSERT_TRUE(typeCell(f, 3, f.colDisc, "10"));   // 150 less 15
    EXPECT_EQ(g->textMatrix(3, f.colAmt), "135.00");
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3, f.colTax));
    ASSERT_TRUE(typeCell(f, 3, f.colTax, "0"));
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(6, f.colCode));

    // An item kept without batches opens no chooser; its rate has two decimals.
    ASSERT_TRUE(typeCell(f, 6, f.colCode, "N1"));
    EXPECT_EQ(g->textMatrix(6, f.colRate), "20.00");
    EXPECT_EQ(g->textMatrix(6, f.colBatch), "");
    ASSERT_TRUE(typeCell(f, 6, f.colQty, "2"));     // 40
    ASSERT_TRUE(typeCell(f, 6, f.colTax, "5"));     // tax 2
    chooseBatchNext("B2");
    ASSERT_TRUE(typeCell(f, 9, f.colCode, "I1"));
    EXPECT_EQ(g->textMatrix(9, f.colBatch), "B2");
    ASSERT_TRUE(typeCell(f, 9, f.colQty, "1.5"));
    ASSERT_TRUE(typeCell(f, 9, f.colRate, "33.33"));  // 49.995 -> 50.00
    EXPECT_EQ(g->rows(), 15);                         // a blank line always follows
    EXPECT_EQ(f.findChild<QLabel*>("tnet")->text(), "227.00");

    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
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
    EXPECT_NEAR(number("select sum(case when drcr = 'D' then amt else -amt end) from accounts where billno = ?",
                       {no}),
                0, 0.001);
    // The ledgers read the voucher: the counter's cash account holds the net.
    EXPECT_NEAR(number("select balance from CLIENT where code = 'CASH'"), 227, 0.001);
    // Nothing is handed to the year-wise accounts tables unless asked for.
    EXPECT_FALSE(conn().tableExists(yearTable()));

    // Reloaded in a fresh form: one line of three rows per stored line, no
    // blank line after them; with no bill print installed the preview is text.
    frmcashsale again;
    again.LoadData(no);
    ui::FlexGrid* g2 = again.grid();
    EXPECT_EQ(g2->rows(), 12);
    EXPECT_EQ(g2->textMatrix(9, again.colBatch), "B2");
    EXPECT_EQ(g2->textMatrix(10, again.colExpiry), "31/Dec/2030");
    EXPECT_EQ(g2->textMatrix(3, again.colDisc), "10");
    EXPECT_EQ(g2->textMatrix(3, again.colPackets), "3");
    EXPECT_EQ(g2->textMatrix(6, again.colPackets), "0");   // none typed: stored and shown as 0
    EXPECT_EQ(g2->textMatrix(3, again.colRate), "50.00");  // two decimals, as entry shows it
    EXPECT_EQ(g2->textMatrix(9, again.colRate), "33.33");
    EXPECT_EQ(g2->textMatrix(4, again.colQtyPerPack), "1");
    EXPECT_EQ(g2->textMatrix(7, again.colDesc), "GAUZE");
    EXPECT_EQ(again.findChild<QLabel*>("tnet")->text(), "227.00");
    EXPECT_EQ(again.findChild<QLabel*>("lblUser")->text(), "counter1");
    // The balance beside the line leaves out this bill's own lines.
    EXPECT_EQ(again.findChild<QLabel*>("lblItemBal")->text(), "14");
    Keyboard::pressButton(&again, "cmdPreview");
    EXPECT_TRUE(again.lastPreview.contains("Bill No: CSA0000001")) << again.lastPreview.toStdString();
    EXPECT_TRUE(again.lastPreview.contains("Net Amount: 227.00")) << again.lastPreview.toStdString();
    EXPECT_TRUE(again.lastPreview.contains("GAUZE"));

    // With the bill print installed, Preview and Print hand the bill to it.
    QList<reports::DocPrintRequest> printed;
    reports::registerDocPrintOpener("first.printCashSaleBill",
                                    [&](const reports::DocPrintRequest& r) { printed << r; });
    again.lastPreview.clear();
    again.findChild<QPushButton*>("cmdPreview")->click();
    again.findChild<QPushButton*>("Command1")->click();
    reports::registerDocPrintOpener("first.printCashSaleBill", {});
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].docNo, no);
    EXPECT_EQ(printed[0].tc, "SA");
    EXPECT_TRUE(printed[0].preview);
    EXPECT_FALSE(printed[1].preview);
    EXPECT_TRUE(again.lastPreview.isEmpty());
}

TEST_F(CashSaleTest, GridOpensTheEditorOfEachCell)
{
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
    vqtest::Keyboard::activate(&f);
    ui::FlexGrid* g = f.grid();
    g->setTextMatrix(3, f.colCode, " PAR ");
    g->setTextMatrix(3, f.colRate, "12");
    struct Case {
        int row;
        int col;
        int key;
        const char* editor;   // "" none
        const char* text;
    };
    const Case cases[] = {
        {3, f.colRate, '5', "zuTextBox1", "5"},   // a typed digit replaces the value
        {3, f.colRate, 13, "zuTextBox1", "12"},
        {3, f.colCode, 'A', "Text1", "PARA"},      // the code's editor types on after its trimmed text
        {3, f.colBatch, 13, "Text1", ""},
        {4, f.colQtyPerPack, '7', "zuTextBox1", "7"},
        {4, f.colExpiry, 13, "", ""},             // the batch's own expiry: never typed into
        {4, f.colExpiry, '3', "", ""},
        {3, f.colAmt, 13, "", ""},
        {4, f.colDesc, 13, "", ""},
        {4, f.colUnit, 'x', "", ""},
        {5, f.colCode, 13, "", ""},                // separator row
        {2, f.colCode, 13, "", ""},                // hidden row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("row %1 col %2").arg(c.row).arg(c.col).toStdString());
        g->setRowCol(c.row, c.col);
        if (!g->isAncestorOf(vqtest::Keyboard::focused()))
            f.runtime().setFocusUnchecked(g);
        if (c.key == 13)
            vqtest::Keyboard::enter();
        else
            vqtest::Keyboard::type(QString(QChar(c.key)));
        QWidget* open = openEditor(f);
        EXPECT_EQ(open ? open->objectName() : QString(), QString(c.editor));
        if (auto* e = qobject_cast<QLineEdit*>(open))
            EXPECT_EQ(e->text(), QString(c.text));
        if (open)
            vqtest::Keyboard::esc();   // the edit is dropped
    }

    // Enter on the expiry walks on to the packets of the line.
    g->setRowCol(4, f.colExpiry);
    f.runtime().setFocusUnchecked(g);
    vqtest::Keyboard::enter();
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3, f.colPackets));
    EXPECT_EQ(openEditor(f), nullptr);

    // The return edits its quantity only; a committed quantity on the last
    // row appends a row and moves down in the same column.
    frmSaleReturn r;
    r.show();
    Keyboard::pressButton(&r, "cmdAdd");
    ui::FlexGrid* rg = r.grid();
    ASSERT_EQ(rg->rows(), 2);
    EXPECT_EQ(rg->cellBackColorAt(1, r.colCode), QColor(224, 224, 224));
    vqtest::Keyboard::activate(&r);
    rg->setRowCol(1, r.colRate);
    r.runtime().setFocusUnchecked(rg);
    vqtest::Keyboard::type("5");
    EXPECT_EQ(openEditor(r), nullptr);
    ASSERT_TRUE(typeCell(r, 1, r.colQty, "2"));
    EXPECT_EQ(rg->rows(), 3);
    EXPECT_EQ(std::pair(rg->row(), rg->col()), std::pair(2, r.colQty));
}

TEST_F(CashSaleTest, ListChoiceFillsSeveralLinesAndF6BlanksOne)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values "
                   "('N2', 'BANDAGE', 'G1', 'PC', 0, 10, 10)");
    conn().execute("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values "
                   "('N2', 'BANDAGE', 'PHARM', 10.5, 0, '1', 0)");
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
    ui::FlexGrid* g = f.grid();
    // An unknown code opens the item list; of three items ticked the first
    // fills this line and the others get lines of their own, in order.
    picks << "N2,N1,N2";
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "BAND"));
    EXPECT_EQ(listCaptions, QStringList{"Search form"});
    ASSERT_EQ(g->rows(), 12);
    EXPECT_EQ(g->textMatrix(3, f.colCode), "N2");
    EXPECT_EQ(g->textMatrix(3, f.colRate), "10.50");
    EXPECT_EQ(g->textMatrix(6, f.colCode), "N1");
    EXPECT_EQ(g->textMatrix(6, f.colRate), "20");   // appended lines take the plain number
    EXPECT_EQ(g->textMatrix(6, f.colQty), "0");
    EXPECT_EQ(g->textMatrix(7, f.colDesc), "GAUZE");
    EXPECT_EQ(g->textMatrix(9, f.colCode), "N2");
    EXPECT_EQ(g->textMatrix(9, f.colLineNo), "3");
    // Typing the line's own code again changes nothing of it.
    g->setTextMatrix(3, f.colQty, "4");
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "n2 "));
    EXPECT_EQ(listCaptions.size(), 1);
    EXPECT_EQ(g->textMatrix(3, f.colQty), "4");
    ASSERT_TRUE(typeCell(f, 6, f.colQty, "2"));
    EXPECT_EQ(f.findChild<QLabel*>("tnet")->text(), "82.00");

    // F6: No keeps the line; Yes on its second row blanks both its rows but
    // keeps their kind and number; a separator row asks nothing.
    g->setRowCol(4, f.colDesc);
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(g->textMatrix(3, f.colCode), "N2");
    script().answerMsg(ui::MsgResult::Yes);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(script().messages(), QStringList{"Do you want to delete this row?"});
    for (int r : {3, 4}) {
        EXPECT_EQ(g->textMatrix(r, f.colCode), "");
        EXPECT_EQ(g->textMatrix(r, f.colQty), "");
        EXPECT_EQ(g->textMatrix(r, f.colLineNo), "1");
    }
    EXPECT_EQ(g->textMatrix(3, f.colRowKind), "1");
    EXPECT_EQ(g->textMatrix(4, f.colRowKind), "2");
    EXPECT_EQ(f.findChild<QLabel*>("tnet")->text(), "40.00");
    g->setRowCol(8, f.colCode);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(g->textMatrix(6, f.colCode), "N1");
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
    Keyboard::pressButton(&r, "cmdAdd");
    r.findChild<QLineEdit*>("txtref")->setText("V100");
    ASSERT_TRUE(r.patientdetail());
    EXPECT_EQ(std::pair(r.grid()->row(), r.grid()->col()), std::pair(1, r.colQty));
    r.findChild<QLineEdit*>("sac")->setText("SRET");
    // The picker lists what P1 bought; closing it by the close box hands
    // back nothing, a row marked twice is unmarked, OK hands back the marked.
    using P = cashsale::frmIssuedItems;
    script().onModal("frmIssuedItems", [](QDialog* d) { return int(d->result()); });
    Keyboard::pressButton(&r, "cmdShowIssueItems");
    EXPECT_EQ(r.grid()->textMatrix(1, r.colCode), "");
    script().onModal("frmIssuedItems", [](QDialog* d) {
        auto* p = static_cast<P*>(d);
        ui::FlexGrid* pg = p->grid();
        EXPECT_EQ(pg->rows(), 4);   // two lines and the empty row
        int i1 = 0;
        for (int row = 1; row < pg->rows(); ++row)
            if (pg->textMatrix(row, P::cCode) == "I1")
                i1 = row;
        EXPECT_EQ(pg->textMatrix(i1, P::cBillNo), "CSA0000001");
        EXPECT_EQ(pg->textMatrix(i1, P::cBatch), "B1");
        EXPECT_EQ(pg->textMatrix(i1, P::cExpiry), "31/Dec/2030");
        EXPECT_EQ(pg->textMatrix(i1, P::cBalance), "5");
        pg->setRowCol(3, P::cCode);   // the empty row takes no mark
        p->toggleMark();
        EXPECT_EQ(pg->textMatrix(3, P::cMark), "");
        pg->setRowCol(i1 == 1 ? 2 : 1, P::cCode);
        p->toggleMark();
        p->toggleMark();
        pg->setRowCol(i1, P::cCode);
        p->toggleMark();
        EXPECT_EQ(pg->textMatrix(i1, P::cMark), "*");
        p->findChild<QPushButton*>("cmdOK")->click();
        return int(p->result());
    });
    Keyboard::pressButton(&r, "cmdShowIssueItems");
    ui::FlexGrid* g = r.grid();
    ASSERT_EQ(g->textMatrix(1, r.colCode), "I1");
    EXPECT_EQ(g->textMatrix(1, r.colBalQty), "5");
    EXPECT_EQ(g->textMatrix(1, r.colQty), "5");
    EXPECT_EQ(g->textMatrix(1, r.colSaleBillNo), "CSA0000001");
    EXPECT_EQ(g->textMatrix(2, r.colCode), "");
    ASSERT_TRUE(typeCell(r, 1, r.colQty, "1"));
    script().clearRecords();
    Keyboard::pressButton(&r, "cmdOK");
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
        vqtest::asSiteAdministrator(conn(), {"create or replace function vq_force_fail() returns trigger language plpgsql "
                                             "as $$ begin raise exception 'forced failure'; end $$",
                                             "create trigger vq_force_fail before insert on StoreBillTr for each row "
                                             "execute function vq_force_fail()"});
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
    vqtest::asSiteAdministrator(conn(), {vqtest::onPostgres() ? "drop trigger vq_force_fail on StoreBillTr"
                                                              : "drop trigger vq_force_fail"});
    ASSERT_TRUE(cashsale::saveBill(ok)) << messages().join("|").toStdString();
    EXPECT_EQ(ok.billNo, "CSA0000001");
}

TEST_F(CashSaleTest, FormRefusesWithFocusAndKeepsEntryMode)
{
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
    f.findChild<QLineEdit*>("txtref")->setText("V100");
    ASSERT_TRUE(f.patientdetail());
    chooseBatchNext("B1");
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "I1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "11"));   // B1 holds 10
    const QStringList before = snapshot();
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    const QStringList shown = script().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    EXPECT_TRUE(shown[0].contains("Available Qty = 10"));
    EXPECT_TRUE(f.findChild<QWidget*>("Frame2")->isVisible());
    EXPECT_TRUE(f.findChild<QLabel*>("LblBillno")->text().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CashSaleTest, CancelCommandNeedsAManagerAndAsksFirst)
{
    // No bill shown.
    {
        frmcashsale empty;
        script().clearRecords();
        Keyboard::pressButton(&empty, "CmdCancelCAshSale");
        EXPECT_EQ(script().messages(),
                  QStringList{" Mandatory field Bill No is empty hence,Unable to process request"});
    }
    cashsale::SaleBill s = sale({line("N1", "", 3, 20)});
    ASSERT_TRUE(cashsale::saveBill(s));
    ASSERT_FALSE(voucherOf(s.billNo).isEmpty());
    frmcashsale f;
    f.show();
    ASSERT_EQ(f.findChild<QLabel*>("LblBillno")->text(), s.billNo);   // opens on the lowest number
    frmcashsale stale;   // loaded before the cancellation

    gUserRole = "USER";
    script().clearRecords();
    Keyboard::pressButton(&f, "CmdCancelCAshSale");
    EXPECT_EQ(script().messages(), QStringList{"You need Manager password to access this option"});

    gUserRole = " admin ";
    script().answerMsg(ui::MsgResult::No);
    script().clearRecords();
    Keyboard::pressButton(&f, "CmdCancelCAshSale");
    EXPECT_EQ(script().messages(), QStringList{"Are you sure you want to cancel the Cash Sale  Billno " + s.billNo});
    EXPECT_EQ(script().records().back().defaultButton, 2);
    EXPECT_DOUBLE_EQ(stock("N1"), 27);

    // The shared reason dialog, with the captions of the cash sale, runs the
    // sale's own cancellation: stock back and the voucher out of the year's table.
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal("frmsaleRecptCancel", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Cash Sale  Bill Cancellation");
        EXPECT_EQ(d->findChild<QPushButton*>("Command1")->text(), "Cancel Cash Sale ");
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), " Pease specify reason to cancel the Cash Sale  Bill");
        d->findChild<QLineEdit*>("txtreasion")->setText("wrong item");
        d->findChild<QPushButton*>("Command1")->click();
        return int(d->result());
    });
    script().clearRecords();
    Keyboard::pressButton(&f, "CmdCancelCAshSale");
    EXPECT_EQ(script().messages().last(), "Cash Sale  Bill is canceled successfully")
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock("N1"), 30);
    EXPECT_TRUE(voucherOf(s.billNo).isEmpty());
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'CASH'"), 0);
    EXPECT_FALSE(f.findChild<QLabel*>("lblbillcancel")->isHidden());
    EXPECT_EQ(f.findChild<QLabel*>("lblbillcancel")->text(), "This bill is canceled");
    EXPECT_EQ(f.findChild<QLabel*>("tnet")->text(), ".00");
    EXPECT_EQ(count("StoreBill", "billno = ? and cancelreason = 'wrong item' and billcancel = 1", {s.billNo}), 1);

    // Shown as cancelled: refused before the role is tested.
    gUserRole = "USER";
    script().clearRecords();
    Keyboard::pressButton(&f, "CmdCancelCAshSale");
    EXPECT_EQ(script().messages(), QStringList{"This bill no is already canceled"});

    // A form that still shows the bill live is refused by the stored row;
    // the kept amounts stay those of the sale.
    gUserRole = "MANAGER";
    const QStringList cancelled = snapshot();
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal("frmsaleRecptCancel", [](QDialog* d) {
        d->findChild<QPushButton*>("Command1")->click();
        return int(d->result());
    });
    script().clearRecords();
    Keyboard::pressButton(&stale, "CmdCancelCAshSale");
    EXPECT_EQ(script().messages().last(), "Unable to cancel the Cash Sale  Bill");
    EXPECT_EQ(snapshot(), cancelled);
    EXPECT_NEAR(number("select orgramt from StoreBill where billno = ?", {s.billNo}), 60, 0.001);
}

TEST_F(CashSaleTest, BackNextAndListStayInTheStoreWithMessagesAtTheEnds)
{
    frmcashsale f;
    // A store without bills: both ends at once, and the list cannot open.
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdBAck");
    Keyboard::pressButton(&f, "cmdNext");
    Keyboard::pressButton(&f, "cmdList");
    EXPECT_EQ(script().messages(),
              (QStringList{"This is the first record", "This is the last record", "Cannot open empty  Bill No"}));
    EXPECT_EQ(script().records().front().icon, ui::MsgIcon::Information);

    QStringList bills;
    for (int i = 0; i < 3; ++i) {
        cashsale::SaleBill s = sale({line("N1", "", 1, 20)});
        ASSERT_TRUE(cashsale::saveBill(s));
        bills << s.billNo;
    }
    // Another store's bill and a return are never stepped to or listed.
    conn().execute("insert into StoreBill (billno, tc, gcode) values ('CSA0000009', 'SA', 'S2')");
    conn().execute("insert into StoreBill (billno, tc, gcode) values ('CSA000001Z', 'SR', 'S1')");
    auto* no = f.findChild<QLabel*>("LblBillno");
    f.MoveData("", ">");   // a blank number steps to the lowest
    EXPECT_EQ(no->text(), bills[0]);
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdBAck");
    Keyboard::pressButton(&f, "cmdNext");
    Keyboard::pressButton(&f, "cmdNext");
    EXPECT_EQ(no->text(), bills[2]);
    Keyboard::pressButton(&f, "cmdNext");
    EXPECT_EQ(no->text(), bills[2]);
    f.MoveData("", "<");
    EXPECT_EQ(script().messages(),
              (QStringList{"This is the first record", "This is the last record", "This is the first record"}));
    EXPECT_EQ(no->text(), bills[2]);

    // The list: the store's sale bills in number order; a pick loads it,
    // Esc loads nothing.
    QList<common::PickRequest> asked;
    QStringList offered;
    QString want = bills[1];
    common::setPickListHook([&](const common::PickRequest& r) {
        asked << r;
        common::PickResult out;
        offered.clear();
        db::Recordset rs = r.conn->openRecordset(r.query + " order by " + r.orderExpr);
        for (; !rs.eof(); rs.moveNext()) {
            offered << common::toText(rs.value("billno")).trimmed();
            if (offered.last() != want)
                continue;
            out.cancelled = false;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                out.fieldNames << rs.fieldInfo(i).name;
                out.row << rs.value(i);
            }
        }
        return out;
    });
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdList");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].caption, "Choose The GRN");
    EXPECT_FALSE(asked[0].multiSelect);
    EXPECT_EQ(offered, bills);
    EXPECT_EQ(no->text(), bills[1]);
    EXPECT_TRUE(script().messages().isEmpty());
    want.clear();
    Keyboard::pressButton(&f, "cmdList");
    EXPECT_EQ(script().messages(), QStringList{"Cannot open empty  Bill No"});
    EXPECT_EQ(no->text(), bills[1]);

    // A read that fails is told and the form keeps its bill.
    conn().execute("alter table StoreBillTr rename to StoreBillTrGone");
    script().clearRecords();
    f.LoadData(bills[0]);
    conn().execute("alter table StoreBillTrGone rename to StoreBillTr");
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_EQ(no->text(), bills[1]);

    // The return hides its cancelled mark even for a blank number.
    conn().execute("insert into StoreBill (billno, tc, gcode, billcancel) values ('CRA0000001', 'SR', 'S1', 1)");
    frmSaleReturn r;
    auto* mark = r.findChild<QLabel*>("lblbillcancel");
    ASSERT_FALSE(mark->isHidden());
    r.LoadData(" ");
    EXPECT_TRUE(mark->isHidden());
}

TEST_F(CashSaleTest, ALoadedBillShowsItsPatientsAgeAndSexAndAGonePatientKeepsThem)
{
    conn().execute("insert into patient (code, name, age, sex) values ('P2', 'RAVI DAS', 61, 'M')");
    conn().execute("insert into patient (code, name, age, sex) values ('P3', 'GONE SOON', 45, 'F')");
    QStringList bills;
    for (const char* p : {"P1", "P2", "P3"}) {
        cashsale::SaleBill s = sale({line("N1", "", 1, 20)});
        s.pcode = QString::fromLatin1(p);
        ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
        bills << s.billNo;
    }
    conn().execute("update StoreBill set Pcode = ? where billno = ?", {"P2", bills[1]});
    conn().execute("update StoreBill set Pcode = ? where billno = ?", {"P3", bills[2]});
    conn().execute("delete from patient where code = 'P3'");

    frmcashsale f;
    auto* no = f.findChild<QLabel*>("LblBillno");
    auto* age = f.findChild<QLabel*>("lblAge");
    auto* sex = f.findChild<QLabel*>("lblSex");
    const auto shown = [&] { return QStringList{no->text(), age->text(), sex->text()}.join(' ').toStdString(); };
    // Opening shows the lowest bill, then Next and Back step by keys.
    EXPECT_EQ(shown(), bills[0].toStdString() + " 34 F");
    const struct {
        const char* button;
        QString bill;
        const char* ageSex;
    } steps[] = {
        {"cmdNext", bills[1], "61 M"},
        {"cmdNext", bills[2], "61 M"},   // no patient row: the labels keep their text
        {"cmdBAck", bills[1], "61 M"},
        {"cmdBAck", bills[0], "34 F"},
    };
    for (const auto& s : steps) {
        Keyboard::pressButton(&f, s.button);
        EXPECT_EQ(shown(), s.bill.toStdString() + ' ' + s.ageSex) << s.button;
    }

    // The return form shows its bill's patient the same way.
    conn().execute("insert into StoreBill (billno, tc, gcode, Pcode) values ('CRA0000001', 'SR', 'S1', 'P2')");
    frmSaleReturn r;
    EXPECT_EQ(r.findChild<QLabel*>("lblAge")->text(), "61");
    EXPECT_EQ(r.findChild<QLabel*>("lblSex")->text(), "M");
}

TEST_F(CashSaleTest, TotalsFrameShowsTheBillFigures)
{
    struct Line {
        double qty, rate, disc, tax;
    };
    struct Case {
        QList<Line> lines;
        QStringList shown;   // titems totqty lblGrossTotal lblDiscount lblgtot tamt tstaxamt tmpcont tnet
    };
    const QList<Case> cases{
        {{{3, 10.50, 10, 5}}, {"1", "3.00", "31.50", "3.15", "28.35", "28.35", "1.42", ".23", "30.00"}},
        // Round-off halves go to the even whole amount; the net has no commas.
        {{{1, 122.50, 0, 0}}, {"1", "1.00", "122.50", "0.00", "122.50", "122.50", "0.00", "-.50", "122.00"}},
        {{{1, 1000, 0, 0}, {2.5, 9.40, 0, 0}},
         {"2", "3.50", "1,023.50", "0.00", "1,023.50", "1,023.50", "0.00", ".50", "1024.00"}},
    };
    const char* names[] = {"titems", "totqty", "lblGrossTotal", "lblDiscount", "lblgtot", "tamt", "tstaxamt",
                           "tmpcont", "tnet"};
    for (const Case& c : cases) {
        frmcashsale f;
        Keyboard::pressButton(&f, "cmdAdd");
        ui::FlexGrid* g = f.grid();
        int row = 3;
        for (const Line& l : c.lines) {
            if (row + 1 >= g->rows())
                row = f.addNewGridRow();
            g->setTextMatrix(row, f.colCode, "N1");
            g->setTextMatrix(row, f.colQty, QString::number(l.qty));
            g->setTextMatrix(row, f.colRate, QString::number(l.rate));
            g->setTextMatrix(row, f.colDisc, QString::number(l.disc));
            g->setTextMatrix(row, f.colTax, QString::number(l.tax));
            row += 3;
        }
        f.grosstot();
        QStringList shown;
        for (const char* n : names)
            shown << f.findChild<QLabel*>(n)->text();
        EXPECT_EQ(shown, c.shown);
        if (c.lines.first().tax > 0)
            EXPECT_EQ(g->textMatrix(3, f.colAmtAfterTax), "29.7675");
    }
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
    Keyboard::pressButton(&f, "cmdAdd");
    EXPECT_EQ(f.findChild<QLineEdit*>("cno")->text(), "TAXAC");
    EXPECT_EQ(f.findChild<QLineEdit*>("sac")->text(), "a'b;--");
}

TEST_F(CashSaleTest, SaleToANewPatientFromTheSearch)
{
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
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

    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    chooseBatchNext("B1");
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "I1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "1"));
    ASSERT_TRUE(typeCell(f, 6, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 6, f.colQty, "1"));
    chooseBatchNext("B1");
    ASSERT_TRUE(typeCell(f, 9, f.colCode, "I1"));
    // A batch typed by hand replaces the chosen one and opens no chooser.
    ASSERT_TRUE(typeCell(f, 9, f.colBatch, "B2"));
    ASSERT_TRUE(typeCell(f, 9, f.colQty, "1"));
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    EXPECT_EQ(count("StoreBill", "Pcode = 'PT000010' and partyname = 'RAVI O''NEIL'"), 1);
    EXPECT_EQ(count("StoreBillTr", "tc = 'SA'"), 3);
    EXPECT_EQ(voucherOf("CSA0000001"), (QStringList{"CASH D 120.00", "SALES C 120.00"}));
}

// An item no patient is billed for has no service rate: the line takes the
// rate of the item master.
TEST_F(CashSaleTest, ALineWithoutServiceRateTakesTheItemMastersRate)
{
    conn().execute("delete from SERVICE where code = 'N1'");
    frmcashsale f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
    f.findChild<QLineEdit*>("txtref")->setFocus();
    vqtest::Keyboard::type("P1");
    vqtest::Keyboard::tab();   // leaving the reference reads the patient
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    ui::FlexGrid* g = f.grid();
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
    EXPECT_EQ(g->textMatrix(3, f.colRate), "20.00");
}

// A sale with a live return cannot be cancelled (it would bring the returned
// units back a second time); once its return is cancelled it can.
TEST_F(CashSaleTest, SaleWithAReturnIsCancelledOnlyAfterItsReturn)
{
    cashsale::SaleBill s = sale({line("I1", "B1", 5, 10)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    cashsale::SaleBill ret = sale({line("I1", "B1", 2, 10)});
    ret.tc = "SR";
    ret.saleAc = "SRET";
    ret.lines[0].saleBillNo = s.billNo;
    ret.lines[0].balQty = 5;
    ASSERT_TRUE(cashsale::saveBill(ret)) << messages().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 7);

    const QStringList before = snapshot();
    script().clearRecords();
    EXPECT_FALSE(cashsale::cancelBill(s.billNo, "SA", "returned"));
    EXPECT_EQ(messages(), QStringList{"Sale " + s.billNo + " has returns (" + ret.billNo + "); cancel the returns first"});
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 7);

    ASSERT_TRUE(cashsale::cancelBill(ret.billNo, "SR", "wrong patient")) << messages().join("\n").toStdString();
    ASSERT_TRUE(cashsale::cancelBill(s.billNo, "SA", "returned")) << messages().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 10);
}

// The save routine called twice with one bill (a repeated command) makes one bill.
TEST_F(CashSaleTest, ABillSavedTwiceIsOneBill)
{
    cashsale::SaleBill s = sale({line("I1", "B1", 2, 10)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    const QStringList before = snapshot();
    script().clearRecords();
    EXPECT_FALSE(cashsale::saveBill(s));
    EXPECT_EQ(messages(), QStringList{"Bill " + s.billNo + " is already saved; it is not saved again"});
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 8);
}

// A quantity with more decimals than the item decimals allow is refused by
// the save, never stored beside an amount rounded to the currency.
TEST_F(CashSaleTest, QuantityWithMoreDecimalsThanAllowedIsRefused)
{
    const long before = count("StoreBillTr");
    cashsale::SaleBill s = sale({line("I1", "B1", 1.5, 10)});
    EXPECT_FALSE(cashsale::saveBill(s));
    EXPECT_TRUE(messages().join("|").contains("Quantity of item 'I1' must be a whole number"))
        << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBillTr"), before);
}

// The new patient dialog by keys: it opens on the name; Enter walks the
// boxes to OK. Cancel reached by Tab asks before the typed patient is
// thrown away: No keeps the dialog with what was typed, and OK saves it.
TEST_F(CashSaleTest, NewPatientDialogByKeysStartsOnTheNameAndLosesNothingTyped)
{
    QString first, afterPhone;
    QStringList asked;
    Keyboard::answerByKeysOn(script(), "frmAddNewPatient", [&](QDialog* d) {
        first = Keyboard::focused() ? Keyboard::focused()->objectName() : QString();
        for (const char* t : {"MEERA BAI", "34", "F", "Ward 2", "98450"})
            Keyboard::typeEnter(QString::fromLatin1(t));
        afterPhone = Keyboard::focused()->objectName();
        Keyboard::press(Qt::Key_Tab);
        script().answerMsg(ui::MsgResult::No);
        Keyboard::enter();
        asked = script().messages();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->findChild<QLineEdit*>("txtPname")->text(), "MEERA BAI");
        Keyboard::pressButton(d, "CmdOk");
    });
    cashsale::frmAddNewPatient dlg;
    const int r = ui::dialogs().showModal(&dlg);
    EXPECT_EQ(first, "txtPname");
    EXPECT_EQ(afterPhone, "CmdOk");
    EXPECT_EQ(asked, QStringList{"This entry is not saved. Do you want to close without saving it?"});
    EXPECT_EQ(r, int(QDialog::Accepted)) << script().messages().join('|').toStdString();
    EXPECT_EQ(count("patient", "name = 'MEERA BAI' and phone1 = '98450'"), 1);
}
