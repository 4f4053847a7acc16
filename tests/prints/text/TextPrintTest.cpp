// The store document text print: purchase orders and goods receipts from
// their default layouts, printed and previewed, and its guards.
#include "ReportsTestEnv.h"
#include "Keyboard.h"
#include "print_tables.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"
#include "prints/text/frmprnbill.h"
#include "prints/text/register_textprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "prints/text/storedocprint_p.h"
#include "platform/ui/Registry.h"
#include "reports/DocPrintOpeners.h"
#include "startup/counters_layouts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Base for the document prints. SetUp leaves layouts that print as text, the supplier S001 and no
// Windows print opener; the helpers add documents for that supplier and script the dialog that
// asks where the print goes. A test adds its document, scripts the answers, prints, and then reads
// the file or the preview window.
class TextPrintTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        textprinttest::buildPrintTables();
        // This comes before the update below, since an update that finds no rows changes nothing
        // and raises no error.
        first::registerDefaultLayouts();
        // The default rows ask for the Windows print; these prints are text.
        gDbConnection->execute(QStringLiteral("update storepageset set isWinPrint = 0 where code in ('O', '01')"));
        textprint::registerTextPrints();
        // The opener registry outlives a single test. An empty opener replaces one left by an
        // earlier test, such as the lambda in WindowsPrintLayoutHandsTheDocumentOver that refers
        // to that test's local variable.
        reports::registerDocPrintOpener(QStringLiteral("cmnform.printBillCrystal"), {});
        gUserName = QStringLiteral("ANITA");
        db::Connection& c = *gDbConnection;
        // The delete keeps the insert from meeting a client that already has this code.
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

    // Line i has the amount 100 * i + 0.5, so three lines come to 601.50 and the order, with 25
    // for packing, to 626.50. The acode S001 is the client that SetUp inserts.
    void addOrder(const QString& no, int lines, const QString& descr = QStringLiteral("Paracetamol 500 mg tablets"))
    {
        db::Connection& c = *gDbConnection;
        double total = 0;
        for (int i = 1; i <= lines; ++i)
            total += 100.0 * i + 0.5;
        // The terms hold two paragraphs with an empty line between them, so a print of them has to
        // deal with line breaks inside one field.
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

    // Line i has quantity 10 * i at rate 5, so its amount is 50 * i. Tests rely on these sums: 3
    // lines have a total quantity of 60, and the first 18 lines come to 8,550.00.
    void addReceipt(const QString& no, int lines)
    {
        db::Connection& c = *gDbConnection;
        double total = 0;
        for (int i = 1; i <= lines; ++i) {
            const double amt = 50.0 * i;
            total += amt;
            vqtest::fixture(c)->execute(QStringLiteral("insert into storebilltr (billno, tc, sno, icode, descr, igrp, qty, rate, amt, "
                                     "discp, codefld1, expdt, orderno) values (?, 'PU', ?, ?, ?, 'TAB', ?, 5, ?, 0, ?, ?, ?)"),
                      {no, i, QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("Item number %1").arg(i), i * 10, amt, QStringLiteral("B%1").arg(i),
                       QDate(2027, 3, 15), i <= 2 ? QStringLiteral("PO0000001") : QStringLiteral("PO0000002")});
        }
        // The gate number G12 is what the gate pass test looks for. The bill amount is the sum of
        // the lines plus the cartage of 40.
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
    // An empty layout leaves the choice to the print, which hands back the code it used through
    // this same variable. That is why a variable is passed and then checked to be "O".
    QString layout;
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    EXPECT_EQ(layout, QStringLiteral("O"));
    // The golden file fixes the whole output byte for byte, so a deliberate change to the layout
    // needs a new golden file.
    rtest::expectGolden(QStringLiteral("purchase_order.txt"), readFile(QStringLiteral("po.txt")));
}

TEST_F(TextPrintTest, GoodsReceiptRunsOverTwoPagesWithCarriedTotals)
{
    // With 37 items the receipt cannot end on its first page, which takes 18 of them.
    addReceipt(QStringLiteral("GR00000007"), 37);
    saveTo(QStringLiteral("grn.txt"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    const QByteArray out = readFile(QStringLiteral("grn.txt"));
    rtest::expectGolden(QStringLiteral("goods_receipt.txt"), out);
    // The second page carries the amounts of the 18 items of the first.
    const QString text = rtest::visible(out);
    EXPECT_TRUE(text.contains(QStringLiteral("|<ESC>H<ESC>GBrought Fw|<ESC>H")));
    // Within the amount column and closed by its rule, as every row is.
    EXPECT_TRUE(text.contains(QStringLiteral(" <ESC>H<ESC>G    8,550.00<ESC>H|\n")));
    // One form feed for each page: the preview of the same receipt holds three pages.
    EXPECT_EQ(text.count(QStringLiteral("<FF>")), 3);
}

// With three quantity decimals (the default of a new install) the quantity
// column takes "10.000" and every row keeps its columns under the captions.
TEST_F(TextPrintTest, GoodsReceiptQuantityColumnHoldsTheSetDecimals)
{
    // Set before the print, which is where the decimals take effect.
    setSetting(QStringLiteral("syimdecimal"), QStringLiteral("3"));
    // Twelve lines bring the quantity up to 120, so both a two-digit and a three-digit quantity
    // are tried with three decimals.
    addReceipt(QStringLiteral("GR00000008"), 12);
    saveTo(QStringLiteral("grn3.txt"));
    QString no = QStringLiteral("GR00000008");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    const QByteArray out = readFile(QStringLiteral("grn3.txt"));
    EXPECT_EQ(rtest::printFaults(QStringLiteral("grn3.txt"), out), QStringList());
    const QString text = rtest::visible(out);
    // The column is 9 characters wide: three spaces and "10.000", two spaces and "120.000", or six
    // spaces and "Qty" in the caption. A number wider than that would push the rules after it out
    // of line.
    EXPECT_TRUE(text.contains(QStringLiteral("|   10.000|"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("|  120.000|"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<ESC>G      Qty| <ESC>H"))) << text.toStdString();
}

TEST_F(TextPrintTest, PreviewShowsTheSamePagesAndSendsThemToTheTextSink)
{
    addReceipt(QStringLiteral("GR00000007"), 37);
    saveTo(QStringLiteral("grn.txt"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    // The file from the direct print is the yardstick. The preview has to give the same bytes,
    // both from draftBytes and when sent to the printer.
    const QByteArray direct = readFile(QStringLiteral("grn.txt"));

    first::printPurchaseBill(no, true, false, nullptr, QStringLiteral("PU"));
    textprint::repwin* w = textprint::lastPreviewWindow();
    // An assertion that ends the test, as the lines below use the pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pages().size(), 3);
    // Pages count from 0 and rows from 1, so this is the second row of the second page.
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
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::pressButton(w, "cmdDraft");
    EXPECT_EQ(readFile(QStringLiteral("jobs.prn")), direct);
    // Command2 moves to the next page and Command4 moves back. The second press of Command4 comes
    // when the first page is already shown, and has to stay there instead of going to -1.
    vqtest::Keyboard::pressButton(w, "Command2");
    EXPECT_EQ(w->shownPage(), 1);
    vqtest::Keyboard::pressButton(w, "Command4");
    vqtest::Keyboard::pressButton(w, "Command4");
    EXPECT_EQ(w->shownPage(), 0);
    w->close();
}

TEST_F(TextPrintTest, WindowsPrintLayoutHandsTheDocumentOver)
{
    addReceipt(QStringLiteral("GR00000007"), 2);
    // This undoes for one layout what SetUp did, so the document leaves the text print and goes to
    // the registered opener.
    gDbConnection->execute(QStringLiteral("update storepageset set isWinPrint = 1 where code = '01'"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, true, false, nullptr, QStringLiteral("PU"));
    // With the empty opener from SetUp nobody can take the document, and the user must be told.
    // The list is checked first because last() may not be called on an empty list.
    ASSERT_FALSE(dialogs->script().messages().isEmpty());
    EXPECT_TRUE(dialogs->script().messages().last().contains(QStringLiteral("not available")));

    reports::DocPrintRequest got;
    // The same print now finds an opener. It gets the number, the type and the preview flag, and
    // the lambda copies the request into got so that it can be checked after the call.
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
    // A layout that is given is taken at its word: the print does not fall back to "O", which it
    // would pick for an empty one.
    QString layout = QStringLiteral("ZP");   // a layout no store has
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    ASSERT_FALSE(dialogs->script().messages().isEmpty());
    EXPECT_TRUE(dialogs->script().messages().last().startsWith(QStringLiteral("Printing Settings not done")));
}

// A new database holds the layout of the pending purchase order print, so
// an order awaiting approval prints at once.
TEST_F(TextPrintTest, PendingOrderPrintsOnTheNewDatabasesLayout)
{
    addOrder(QStringLiteral("PO00000015"), 1);
    saveTo(QStringLiteral("up.txt"));
    QString no = QStringLiteral("PO00000015");
    QString layout = QStringLiteral("UP");
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    // The whole list is compared, so the notice of the saved file must be the sole message. SetUp
    // turns the Windows print off for O and 01 but not for UP, so the stored UP row has to print
    // as text as it stands.
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("File saved Path Is : ") + home.file(QStringLiteral("up.txt"))});
    const QString out = QString::fromLatin1(readFile(QStringLiteral("up.txt")));
    EXPECT_TRUE(out.contains(QStringLiteral("P.O No."))) << out.toStdString();
    EXPECT_TRUE(out.contains(no)) << out.toStdString();
}

TEST_F(TextPrintTest, DataIsNeverReadAsTemplateText)
{
    checkOutputsAtEnd = false;   // the item name itself holds a "|"
    // The description holds both kinds of template marks, a braced expression and a word in
    // backquotes. Read as a template, the first would print as X and the second could switch the
    // printer to compressed type.
    addOrder(QStringLiteral("PO00000014"), 1, QStringLiteral("{'x'|r_ucase} `compress`"));
    saveTo(QStringLiteral("po.txt"));
    QString no = QStringLiteral("PO00000014");
    QString layout;
    first::printOrderDocument(no, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                              QStringLiteral("ordertr"), layout);
    const QString out = QString::fromLatin1(readFile(QStringLiteral("po.txt")));
    // The name wraps over two rows of a column 14 wide: 13 characters and a space, then 10
    // characters and four spaces. Both parts keep their marks.
    EXPECT_TRUE(out.contains(QStringLiteral("|{'x'|r_ucase} |"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("|`compress`    |")));
    // Character 15 is SI, the code for compressed type; its absence shows that the backquoted word
    // stayed text.
    EXPECT_FALSE(out.contains(QChar(15)));
}

TEST_F(TextPrintTest, CompressedOfferChangesThisJobOnly)
{
    addReceipt(QStringLiteral("GR00000007"), 2);
    // Every optional column on: they cannot fit the normal page.
    gDbConnection->execute(QStringLiteral("update storepageset set pgroup = 1, punit = 1, showqty2 = 1, showaddp = 1, "
                                          "showtaxp = 1, MRP = 1 where code = '01'"));
    // The answer is queued before the print, which asks whether to compress once it finds that the
    // columns do not fit.
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    saveTo(QStringLiteral("grn.txt"));
    QString no = QStringLiteral("GR00000007");
    first::printPurchaseBill(no, false, false, nullptr, QStringLiteral("PU"));
    const QString out = rtest::visible(readFile(QStringLiteral("grn.txt")));
    // SI in the output shows that the offer was taken up. The stored printstyle must still be 0
    // afterwards, or later prints on this layout would come out compressed without being asked.
    EXPECT_TRUE(out.contains(QStringLiteral("<SI>"))) << out.toStdString();
    EXPECT_EQ(common::toDouble(gDbConnection->scalar(
                  QStringLiteral("select printstyle from storepageset where code = '01'"))),
              0.0);
}

TEST_F(TextPrintTest, BillHeadTableIsPrivateToTheSessionAndDropped)
{
    gDbConnection->execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                          "('PO1', 'PE', 'FRT', 20, 0, 'C')"));
    // This head has neither an amount nor a percentage, unlike FRT above with its 20.
    gDbConnection->execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                          "('PO1', 'PE', 'RO', 0, 0, 'C')"));
    const QString table = textprint::detail::createBillPrintTable();
    textprint::detail::fillBillHeadRows(table, QStringLiteral("PO1"), QStringLiteral("PE"));
    // Two heads go in and one row comes out. With a single row in the table, the query for pos
    // below has just one answer, which must be 1.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from ") + table).toInt(), 1);
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select pos from ") + table).toInt(), 1);
    // Another session does not see it.
    auto other = database->connect();
    // The other session must get an error on the name, not an empty table, for the rows of two
    // users never to mix.
    EXPECT_THROW(other->scalar(QStringLiteral("select count(*) from ") + table), vb::Error);
    // Whoever calls createBillPrintTable has to drop the table; here no print does it for the
    // test.
    gDbConnection->execute(QStringLiteral("drop table ") + table);

    // A print drops the table it made.
    addOrder(QStringLiteral("PO00000015"), 1);
    // This head is marked D where the ones above are marked C. The print has to show it as a
    // deduction, with " (-)" beside it.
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

// The print format chooser lists the layouts of the document type and
// picks the one the document prints with.
TEST_F(TextPrintTest, FormatChooserListsTheLayoutsOfTheDocumentType)
{
    addReceipt(QStringLiteral("GR00000007"), 2);
    // One layout: no question.
    EXPECT_EQ(textprint::layoutFormats(textprint::DocKind::PurchaseBill, QStringLiteral("PU")),
              QStringLiteral("Print Layouts~1~01~01: G R No."));
    reports::DocPrintRequest req{QStringLiteral("GR00000007"), QStringLiteral("PU"), true};
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printPurchaseBill"), req));
    // The records list the dialogs that were opened. With one layout there is nothing to choose,
    // so the chooser must not be among them.
    for (const ui::DialogRecord& r : dialogs->script().records())
        EXPECT_NE(r.text, QStringLiteral("frmprnbill"));
    textprint::repwin* first = textprint::lastPreviewWindow();
    ASSERT_NE(first, nullptr);

    first::createDefaultLayout(QStringLiteral("02"), QStringLiteral("Copy No."));
    // Default rows ask for the Windows print, and SetUp ran before this row was there, so it is
    // switched to text here.
    gDbConnection->execute(QStringLiteral("update storepageset set isWinPrint = 0 where code = '02'"));
    // The new layout is offered for receipts and for orders alike, while 01 stays with the
    // receipts and O with the orders.
    EXPECT_EQ(textprint::layoutFormats(textprint::DocKind::PurchaseBill, QStringLiteral("PU")),
              QStringLiteral("Print Layouts~2~01~01: G R No.~02~02: Copy No."));
    EXPECT_EQ(textprint::layoutFormats(textprint::DocKind::Order, QStringLiteral("PE")),
              QStringLiteral("Print Layouts~2~O~O: P.O No.~02~02: Copy No."));
    // Purchase returns and cash sales have a layout of their own.
    EXPECT_EQ(textprint::layoutFormats(textprint::DocKind::PurchaseBill, QStringLiteral("PR")), QString());
    EXPECT_EQ(textprint::layoutFormats(textprint::DocKind::Order, QStringLiteral("CS")), QString());

    // Closed without a choice: nothing prints.
    dialogs->script().onModal(QStringLiteral("frmprnbill"), [](QDialog*) { return int(QDialog::Rejected); });
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printPurchaseBill"), req));
    EXPECT_EQ(textprint::lastPreviewWindow(), first);

    // The second layout chosen: the document prints with it.
    QStringList captions;
    QString title;
    // The captures by reference hold because the dialog runs and ends inside openDocPrint below.
    // The captions are read before the click, which closes the dialog.
    dialogs->script().onModal(QStringLiteral("frmprnbill"), [&](QDialog* d) {
        title = d->windowTitle();
        for (int i = 1; i <= 3; ++i) {
            auto* b = d->findChild<QPushButton*>(QStringLiteral("Command%1").arg(i));
            if (!b->isHidden())
                captions << b->text();
        }
        d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        return d->result();
    });
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printPurchaseBill"), req));
    EXPECT_EQ(title, QStringLiteral("Printing Bill"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("01: G R No."), QStringLiteral("02: Copy No.")}));
    textprint::repwin* second = textprint::lastPreviewWindow();
    // The first window stays open until the end of the test. Its address therefore cannot be given
    // to the second one, and two different pointers do mean two windows.
    ASSERT_NE(second, first);
    QString page;
    for (const textprint::PageLabel& l : second->pages().at(0).labels)
        page += l.caption + QLatin1Char('\n');
    // The heading comes from the chosen layout, so the page must show "Copy No." and nowhere the
    // "G R No." of layout 01.
    EXPECT_TRUE(page.contains(QStringLiteral("Copy No."))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("G R No."))) << page.toStdString();
    first->close();
    second->close();

    // The forms below the prints reach the chooser by name.
    dialogs->script().onModal(QStringLiteral("frmprnbill"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return d->result();
    });
    // The caller passes a format string and a window title and gets back the code of the pressed
    // button. Command1 stands for the first pair, 4 and Excise, so the answer is "4".
    const auto choose = ui::callbackRegistry().find(QStringLiteral("frmprnbill.choose"));
    ASSERT_TRUE(choose.has_value());
    EXPECT_EQ((*choose)({QStringLiteral("Save Bill Formats~2~4~Excise~7~Other"), QStringLiteral("Saving Bill")}).toString(),
              QStringLiteral("4"));
}

// A print sink: a paint device that keeps the texts painted on it; each
// device is one printer job.
class TextSinkEngine : public QPaintEngine {
public:
    TextSinkEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter does not become active if this returns false, and nothing would then be painted.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The text is kept and its position dropped, so tests can check what a page says but not where
    // it stands.
    void drawTextItem(const QPointF&, const QTextItem& ti) override { texts << ti.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextSink : public QPaintDevice {
public:
    explicit TextSink(std::vector<QStringList>* jobs) : m_jobs(jobs) {}
    // The job is handed over when the device is destroyed, as painting is over by then. A device
    // on which nothing was painted still counts as a job with an empty list, and the vector must
    // outlive the device.
    ~TextSink() override { m_jobs->push_back(m_engine.texts); }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // Describes a page of 8 by 11 inches at 600 dots per inch: 4800 by 6600 dots, or about 203 by
    // 279 mm. The sizes in dots, in millimetres and the resolution must agree, as a layout may be
    // worked out from any of them.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 8 * 600;
        case PdmHeight: return 11 * 600;
        case PdmWidthMM: return 203;
        case PdmHeightMM: return 279;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 600;
        case PdmNumColors: return 2;
        case PdmDepth: return 1;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Mutable because paintEngine is const but has to return a pointer through which the engine
    // can be changed.
    mutable TextSinkEngine m_engine;
    std::vector<QStringList>* m_jobs;
};

// Sends the window's printing to text sinks, so that each printer job becomes one entry in jobs.
// The device factory is shared by all report windows, so TearDown has to clear it: it holds a
// pointer to this fixture, which is gone after the test.
class ReportWindowPrintTest : public TextPrintTest {
protected:
    void SetUp() override
    {
        TextPrintTest::SetUp();
        textprint::repwin::setPrintDeviceFactory(
            [this]() -> std::unique_ptr<QPaintDevice> { return std::make_unique<TextSink>(&jobs); });
    }
    void TearDown() override
    {
        textprint::repwin::setPrintDeviceFactory({});
        TextPrintTest::TearDown();
    }
    textprint::repwin* preview()
    {
        // The receipt is added on the first call only. PrintAllPrintsEveryPageThenClosesTheReport
        // previews twice, and a second insert would double the lines under the same number.
        if (!m_added)
            addReceipt(QStringLiteral("GR00000007"), 37);
        m_added = true;
        QString no = QStringLiteral("GR00000007");
        first::printPurchaseBill(no, true, false, nullptr, QStringLiteral("PU"));
        return textprint::lastPreviewWindow();
    }
    std::vector<QStringList> jobs;
    bool m_added = false;
};

TEST_F(ReportWindowPrintTest, PrintPagePrintsTheShownPageAsManyTimesAsTheCopiesBoxSays)
{
    textprint::repwin* w = preview();
    ASSERT_NE(w, nullptr);
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::pressButton(w, "Command2");
    vqtest::Keyboard::pressButton(w, "Command1");
    // One job without touching the copies box, so the box starts at 1.
    ASSERT_EQ(jobs.size(), 1u);
    // The job holds the page as it shows, printer codes left out.
    const QString printed = jobs.at(0).join(QLatin1Char('|'));
    EXPECT_TRUE(printed.contains(QStringLiteral("Page no. 2"))) << printed.toStdString();
    // Character 27 is ESC, which starts the bold codes in the draft bytes; on the page they must
    // have no trace.
    EXPECT_FALSE(printed.contains(QChar(27)));
    // The box takes digits only: a sign, a point or a letter typed is not taken.
    const struct {
        // For each case: the keys typed, what the box then holds, and the number of jobs expected.
        // For "-2" the sign is refused and the 2 taken, which gives two copies; an empty box or a
        // 0 prints nothing.
        const char* typed;
        const char* box;
        size_t jobs;
    } cases[] = {{"0", "0", 0}, {"", "", 0}, {"ab", "", 0}, {"1", "1", 1},
                 {"3", "3", 3}, {"-2", "2", 2}, {"2x", "2", 2}, {"1.", "1", 1}};
    auto* copies = w->findChild<QLineEdit*>(QStringLiteral("txtnumcopies"));
    ASSERT_NE(copies, nullptr);
    for (const auto& c : cases) {
        // The jobs of the case before would otherwise be counted again.
        jobs.clear();
        vqtest::Keyboard::focusOn(copies);
        vqtest::Keyboard::retype(QString::fromLatin1(c.typed));
        EXPECT_EQ(copies->text(), QString::fromLatin1(c.box)) << c.typed;
        vqtest::Keyboard::pressButton(w, "Command1");
        EXPECT_EQ(jobs.size(), c.jobs) << c.typed;
    }
    // A count of 0 or an empty box is passed over silently, without a message.
    EXPECT_TRUE(dialogs->script().messages().isEmpty());
    // The copies box belongs to its page.
    w->showPage(0);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtnumcopies"))->text(), QStringLiteral("1"));
    w->close();
}

TEST_F(ReportWindowPrintTest, PrintAllPrintsEveryPageThenClosesTheReport)
{
    // The window deletes itself after printing all pages. QPointer turns null at that moment,
    // where a plain pointer would be left pointing at freed memory.
    QPointer<textprint::repwin> w = preview();
    ASSERT_FALSE(w.isNull());
    ASSERT_EQ(w->pages().size(), 3);
    // A count on the first page carries to every later page.
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::focusOn(w->findChild<QLineEdit*>(QStringLiteral("txtnumcopies")));
    vqtest::Keyboard::retype(QStringLiteral("3"));
    vqtest::Keyboard::pressButton(w, "prntall");
    // Three pages at three copies each make 9 jobs, as each copy of a page is a job of its own.
    EXPECT_EQ(jobs.size(), 9u);
    EXPECT_TRUE(jobs.back().join(QString()).contains(QStringLiteral("Page no. 3")));
    // Deletion is only posted, and no event loop runs here to carry it out, so the pending deletes
    // are delivered by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // With 1 on the first page each later page takes its own count, and a
    // count above 1 carries on from there.
    jobs.clear();
    w = preview();
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::pressButton(w, "Command2");
    vqtest::Keyboard::focusOn(w->findChild<QLineEdit*>(QStringLiteral("txtnumcopies")));
    vqtest::Keyboard::retype(QStringLiteral("2"));
    // F2 prints all pages as the prntall button does, starting from the first page although the
    // second is shown. The jobs are 1 for page one, 2 for page two and 2 carried to page three, 5
    // in all.
    vqtest::Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(jobs.size(), 5u);

    // A report ended with printing at the end goes straight to the printer.
    jobs.clear();
    // There is no delete for this window: once endrepo has printed, the window disposes of itself,
    // which the last check confirms.
    QPointer<textprint::repwin> direct = new textprint::repwin;
    direct->PRINHEADER = false;
    direct->startReport(false);
    direct->printline(QStringLiteral("Line one of the report"));
    // The true asks for printing at the end. The one short page becomes one job without a button
    // being pressed.
    direct->endrepo(true);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs.at(0).join(QString()).contains(QStringLiteral("Line one of the report")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(direct.isNull());
}

TEST_F(ReportWindowPrintTest, PrinterFailureOffersARetryAndTheSetUpIsThePlatformDialog)
{
    textprint::repwin* w = preview();
    ASSERT_NE(w, nullptr);
    int tries = 0;
    // The folder does not exist, so the PDF writer cannot open its file and painting cannot begin.
    // This stands in for a printer that does not answer, and each attempt asks the factory for a
    // new device.
    textprint::repwin::setPrintDeviceFactory([&]() -> std::unique_ptr<QPaintDevice> {
        ++tries;
        return std::make_unique<QPdfWriter>(QStringLiteral("/nonexistent-folder/job.pdf"));
    });
    // The answers are used in order: Yes after the first failure brings a second try, and No after
    // that one ends the printing. Hence two tries and two messages.
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    dialogs->script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::pressButton(w, "Command1");
    EXPECT_EQ(tries, 2);
    ASSERT_EQ(dialogs->script().messages().size(), 2);
    EXPECT_TRUE(dialogs->script().messages().at(0).startsWith(QStringLiteral("Error in communicating with Printer. Try Again ")));
    EXPECT_EQ(dialogs->script().lastMessage().title, QStringLiteral("Printer Error"));
    EXPECT_TRUE(w->isVisible() || !w->isHidden());

    // The print dialog is answered with a cancel. What counts is the last record, which shows that
    // Command6 opened the platform's own dialog.
    dialogs->script().answerPrint(false);
    w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    EXPECT_EQ(dialogs->script().records().back().kind, ui::DialogKind::Print);
    w->close();
}

// Issue and indent prints add the layout's gate pass after the document.
TEST_F(TextPrintTest, GatePassFollowsTheDocumentWhenTheLayoutAsksForIt)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("create table gatepass (hd1 varchar(80), hd2 varchar(80), hd3 varchar(80), hd4 varchar(80), "
                             "hd5 varchar(80), hd6 varchar(80), hd7 varchar(80), hd8 varchar(80), hd9 varchar(80), "
                             "hd10 varchar(80), ft1 varchar(80), ft2 varchar(80), ft3 varchar(80), ft4 varchar(80), "
                             "ft5 varchar(80), ft6 varchar(80), ft7 varchar(80), ft8 varchar(80), ft9 varchar(80), "
                             "ft10 varchar(80))"));
    c.execute(QStringLiteral("insert into gatepass (hd1, ft1) values ('GATE PASS', 'Checked by')"));
    // The footing serves as a marker for the end of the document, so that the place of the gate
    // pass can be checked.
    c.execute(QStringLiteral("update storepageset set foot1 = 'END OF DOCUMENT' where code = '01'"));
    addReceipt(QStringLiteral("GR00000007"), 3);
    // The test makes its own profile over the receipt tables and calls runStoreDocPrint directly,
    // so the gate pass can be tried on a receipt that addReceipt can build.
    const textprint::DocProfile profile{textprint::DocKind::PurchaseBill, QStringLiteral("storebill"),
                                        QStringLiteral("storebilltr"), true};
    // Prints the preview again and returns the rows of all its pages. The text is collected before
    // the window is closed, since the pages belong to it.
    auto lastPageText = [&] {
        textprint::PrintCall call;
        call.billNo = QStringLiteral("GR00000007");
        call.tc = QStringLiteral("PU");
        call.preview = true;
        EXPECT_TRUE(textprint::runStoreDocPrint(profile, call));
        textprint::repwin* w = textprint::lastPreviewWindow();
        QString text;
        for (const textprint::ReportPage& pg : w->pages())
            for (int row = 1; row < pg.currline; ++row)
                text += pg.rowText(row) + QLatin1Char('\n');
        w->close();
        return text;
    };
    // Only a capital Y asks for the gate pass; a small y counts as no. The same receipt is printed
    // each time, so the flag is all that differs.
    const struct {
        const char* flag;
        bool printed;
    } cases[] = {{"Y", true}, {"y", false}, {"N", false}};
    for (const auto& cs : cases) {
        c.execute(QStringLiteral("update storepageset set prntgatepass = ? where code = '01'"),
                  {QString::fromLatin1(cs.flag)});
        const QString text = lastPageText();
        EXPECT_EQ(text.contains(QStringLiteral("GatePass No :  G12")), cs.printed) << cs.flag << text.toStdString();
        if (!cs.printed)
            continue;
        // After the document's footing, with the total quantity of its lines.
        EXPECT_LT(text.lastIndexOf(QStringLiteral("END OF DOCUMENT")), text.indexOf(QStringLiteral("GATE PASS")));
        // The three lines have the quantities 10, 20 and 30, which make 60. The whole number
        // prints without decimals.
        EXPECT_TRUE(text.contains(QStringLiteral("No. of Quantity : 60"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Checked by")));
        EXPECT_TRUE(text.contains(QStringLiteral("Name :         Mehta Pharma")));
    }
}

}  // namespace
