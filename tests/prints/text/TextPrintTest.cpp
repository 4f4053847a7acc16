// The store document text print: purchase orders and goods receipts from
// their default layouts, printed and previewed, and its guards.
#include "ReportsTestEnv.h"
#include "print_tables.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"
#include "prints/text/register_textprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "prints/text/storedocprint_p.h"
#include "reports/DocPrintOpeners.h"
#include "startup/counters_layouts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TextPrintTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        textprinttest::buildPrintTables();
        first::registerDefaultLayouts();
        // The default rows ask for the Windows print; these prints are text.
        gDbConnection->execute(QStringLiteral("update storepageset set isWinPrint = 0 where code in ('O', '01')"));
        textprint::registerTextPrints();
        reports::registerDocPrintOpener(QStringLiteral("cmnform.printBillCrystal"), {});
        gUserName = QStringLiteral("ANITA");
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("delete from client where code = ?"), {QStringLiteral("S001")});
        c.execute(QStringLiteral("insert into client (code, name, addr1, addr2, CSTNO, druglicno) values (?, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("S001"), QStringLiteral("Mehta Pharma"), QStringLiteral("12 Mill Road"),
                   QStringLiteral("Pune"), QStringLiteral("CST-77"), QStringLiteral("DL/20B/55")});
    }

    // Answers the printer-ready dialog with "Save to file" and the name.
    void saveTo(const QString& file)
    {
        dialogs->script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
    }

    void addOrder(const QString& no, int lines, const QString& descr = QStringLiteral("Paracetamol 500 mg tablets"))
    {
        db::Connection& c = *gDbConnection;
        double total = 0;
        for (int i = 1; i <= lines; ++i)
            total += 100.0 * i + 0.5;
        c.execute(QStringLiteral("insert into orderm (billno, tc, acode, StoreDate, dtdeliver, staxamt, packgood, ramt, "
                                 "terms, UserName) values (?, 'PE', 'S001', ?, ?, 0, 25, ?, ?, 'ANITA')"),
                  {no, QDate(2026, 3, 10), QDate(2026, 3, 20), total + 25,
                   QStringLiteral("Delivery at the main store.\r\n\r\nPayment within 30 days of receipt.")});
        for (int i = 1; i <= lines; ++i)
            c.execute(QStringLiteral("insert into ordertr (billno, tc, sno, icode, descr, igrp, qty, rate, amt, discp) "
                                     "values (?, 'PE', ?, ?, ?, 'TAB', ?, ?, ?, 0)"),
                      {no, i, QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')), descr, i * 10, 10.05,
                       100.0 * i + 0.5});
    }

    void addReceipt(const QString& no, int lines)
    {
        db::Connection& c = *gDbConnection;
        double total = 0;
        for (int i = 1; i <= lines; ++i) {
            const double amt = 50.0 * i;
            total += amt;
            c.execute(QStringLiteral("insert into storebilltr (billno, tc, sno, icode, descr, igrp, qty, rate, amt, "
                                     "discp, codefld1, expdt, orderno) values (?, 'PU', ?, ?, ?, 'TAB', ?, 5, ?, 0, ?, ?, ?)"),
                      {no, i, QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("Item number %1").arg(i), i * 10, amt, QStringLiteral("B%1").arg(i),
                       QDate(2027, 3, 15), i <= 2 ? QStringLiteral("PO0000001") : QStringLiteral("PO0000002")});
        }
        c.execute(QStringLiteral("insert into storebill (billno, tc, acode, StoreDate, pbillno, bdate, gateno, "
                                 "staxamt, cartage, ramt, billdesc, UserName) values (?, 'PU', 'S001', ?, 'INV-9', ?, "
                                 "'G12', 0, 40, ?, 'Received in good order', 'ANITA')"),
                  {no, QDate(2026, 3, 12), QDate(2026, 3, 11), total + 40});
    }
};

TEST_F(TextPrintTest, PurchaseOrderPrintsFromTheDefaultLayout)
{
    addOrder(QStringLiteral("PO00000012"), 3);
    saveTo(QStringLiteral("po.txt"));
    QString no = QStringLiteral("PO00000012");
    QString layout;
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    EXPECT_EQ(layout, QStringLiteral("O"));
    rtest::expectGolden(QStringLiteral("purchase_order.txt"), readFile(QStringLiteral("po.txt")));
}

TEST_F(TextPrintTest, GoodsReceiptRunsOverTwoPagesWithCarriedTotals)
{
    addReceipt(QStringLiteral("GR00000007"), 37);
    saveTo(QStringLiteral("grn.txt"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    const QByteArray out = readFile(QStringLiteral("grn.txt"));
    rtest::expectGolden(QStringLiteral("goods_receipt.txt"), out);
    // The second page carries the amounts of the 18 items of the first.
    const QString text = rtest::visible(out);
    EXPECT_TRUE(text.contains(QStringLiteral("|<ESC>H<ESC>GBrought Fw|<ESC>H")));
    EXPECT_TRUE(text.contains(QStringLiteral(" <ESC>H<ESC>G      8,550.00 <ESC>H")));
    EXPECT_EQ(text.count(QStringLiteral("<FF>")), 3);
}

TEST_F(TextPrintTest, PreviewShowsTheSamePagesAndSendsThemToTheTextSink)
{
    addReceipt(QStringLiteral("GR00000007"), 37);
    saveTo(QStringLiteral("grn.txt"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    const QByteArray direct = readFile(QStringLiteral("grn.txt"));

    first::printPurchaseBill(no, true, false, nullptr, QStringLiteral("PU"));
    textprint::repwin* w = textprint::lastPreviewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pages().size(), 3);
    EXPECT_TRUE(w->pages().at(1).rowText(2).contains(QStringLiteral("Page no. 2")));
    EXPECT_EQ(w->draftBytes(), direct);
    // A row of the page shows the text without its printer codes.
    bool found = false;
    for (const textprint::PageLabel& l : w->pages().at(0).labels)
        found = found || l.caption.contains(QStringLiteral("Mehta Pharma"));
    EXPECT_TRUE(found);
    // Draft printing to the printer sends the same bytes as a raw job.
    dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
        return d->result();
    });
    w->cmdDraft();
    EXPECT_EQ(readFile(QStringLiteral("jobs.prn")), direct);
    w->cmdNext();
    EXPECT_EQ(w->shownPage(), 1);
    w->cmdBack();
    w->cmdBack();
    EXPECT_EQ(w->shownPage(), 0);
    w->close();
}

TEST_F(TextPrintTest, WindowsPrintLayoutHandsTheDocumentOver)
{
    addReceipt(QStringLiteral("GR00000007"), 2);
    gDbConnection->execute(QStringLiteral("update storepageset set isWinPrint = 1 where code = '01'"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, true, false, nullptr, QStringLiteral("PU"));
    ASSERT_FALSE(dialogs->script().messages().isEmpty());
    EXPECT_TRUE(dialogs->script().messages().last().contains(QStringLiteral("not available")));

    reports::DocPrintRequest got;
    reports::registerDocPrintOpener(QStringLiteral("cmnform.printBillCrystal"),
                                    [&got](const reports::DocPrintRequest& r) { got = r; });
    first::printPurchaseBill(no, true, false, nullptr, QStringLiteral("PU"));
    EXPECT_EQ(got.docNo, QStringLiteral("GR00000007"));
    EXPECT_EQ(got.tc, QStringLiteral("PU"));
    EXPECT_TRUE(got.preview);
}

TEST_F(TextPrintTest, OrderWithoutLayoutRowGetsAClearMessage)
{
    addOrder(QStringLiteral("PO00000013"), 1);
    QString no = QStringLiteral("PO00000013");
    QString layout = QStringLiteral("UP");
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    ASSERT_FALSE(dialogs->script().messages().isEmpty());
    EXPECT_TRUE(dialogs->script().messages().last().startsWith(QStringLiteral("Printing Settings not done")));
}

TEST_F(TextPrintTest, DataIsNeverReadAsTemplateText)
{
    addOrder(QStringLiteral("PO00000014"), 1, QStringLiteral("{'x'|r_ucase} `compress`"));
    saveTo(QStringLiteral("po.txt"));
    QString no = QStringLiteral("PO00000014");
    QString layout;
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    const QString out = QString::fromLatin1(readFile(QStringLiteral("po.txt")));
    EXPECT_TRUE(out.contains(QStringLiteral("|{'x'|r_ucase} |"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("|`compress`    |")));
    EXPECT_FALSE(out.contains(QChar(15)));
}

TEST_F(TextPrintTest, CompressedOfferChangesThisJobOnly)
{
    addReceipt(QStringLiteral("GR00000007"), 2);
    // Every optional column on: they cannot fit the normal page.
    gDbConnection->execute(QStringLiteral("update storepageset set pgroup = 1, punit = 1, showqty2 = 1, showaddp = 1, "
                                          "showtaxp = 1, MRP = 1 where code = '01'"));
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    saveTo(QStringLiteral("grn.txt"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    const QString out = rtest::visible(readFile(QStringLiteral("grn.txt")));
    EXPECT_TRUE(out.contains(QStringLiteral("<SI>"))) << out.toStdString();
    EXPECT_EQ(common::toDouble(gDbConnection->scalar(
                  QStringLiteral("select printstyle from storepageset where code = '01'"))),
              0.0);
}

TEST_F(TextPrintTest, BillHeadTableIsPrivateToTheSessionAndDropped)
{
    gDbConnection->execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                          "('PO1', 'PE', 'FRT', 20, 0, 'C')"));
    gDbConnection->execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                          "('PO1', 'PE', 'RO', 0, 0, 'C')"));
    const QString table = textprint::detail::createBillPrintTable();
    textprint::detail::fillBillHeadRows(table, QStringLiteral("PO1"), QStringLiteral("PE"));
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from ") + table).toInt(), 1);
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select pos from ") + table).toInt(), 1);
    // Another session does not see it.
    auto other = database->connect();
    EXPECT_THROW(other->scalar(QStringLiteral("select count(*) from ") + table), vb::Error);
    gDbConnection->execute(QStringLiteral("drop table ") + table);

    // A print drops the table it made.
    addOrder(QStringLiteral("PO00000015"), 1);
    gDbConnection->execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                          "('PO00000015', 'PE', 'FRT', 20, 0, 'D')"));
    saveTo(QStringLiteral("po.txt"));
    QString no = QStringLiteral("PO00000015");
    QString layout;
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    const QString out = QString::fromLatin1(readFile(QStringLiteral("po.txt")));
    EXPECT_TRUE(out.contains(QStringLiteral(" (-)"))) << out.toStdString();
}

}  // namespace
