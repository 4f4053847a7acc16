// The department issue and receipt window: saving, reloading, the stock
// check on OK and again inside the save, numbering per kind and store, the
// line keys and the colours of the grid.
#include "storedocs_fixture.h"
#include "Keyboard.h"

#include "documents/storedocs/register_storedocs.h"
#include "documents/storedocs/storedoc.h"
#include "session/launchers.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;

namespace {

const QDate kDocDate(2024, 4, 10);

void startEntry(frmStoreDoc& f, const QString& dept)
{
    vqtest::Keyboard::pressButton(&f, "cmdAdd");
    f.findChild<QDateEdit*>("zuDate1")->setDate(kDocDate);
    f.findChild<QLineEdit*>("tsaleac")->setText(dept);
}

QString text(frmStoreDoc& f, const char* name)
{
    if (auto* e = f.findChild<QLineEdit*>(name))
        return e->text();
    return f.findChild<QLabel*>(name)->text();
}

} // namespace

TEST_F(StoreDocTest, DepartmentIssueOfThreeLinesIsSavedReloadedAndTakesStock)
{
    frmStoreDoc f;
    open(f, "DI");
    startEntry(f, "D1");
    typeLines(f, {{"I1", "B1", 4, 5}, {"I1", "B2", 3, 6}, {"N1", "", 5, 1234.5}});
    vqtest::Keyboard::pressButton(&f, "cmdOK");

    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_FALSE(f.isEntryMode());
    EXPECT_EQ(text(f, "bno"), "DIS0000001");
    EXPECT_EQ(count("StoreBill", "billno = 'DIS0000001' and tc = 'DI' and RI = 'I' and gcode = 'S1' and acode = 'D1'"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'DIS0000001' and tc = 'DI' and RI = 'I'"), 3);
    EXPECT_DOUBLE_EQ(number("select gtot from StoreBill where billno = 'DIS0000001'"), 20 + 18 + 6172.5);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 6);
    EXPECT_DOUBLE_EQ(stock("I1", "B2"), 1);
    EXPECT_DOUBLE_EQ(stock("N1"), 15);

    // A second window opened on the number shows what was stored.
    frmStoreDoc g;
    open(g, "DI", "DIS0000001");
    ui::FlexGrid* grid = g.grid();
    EXPECT_EQ(grid->rows(), 5);   // header, three lines, one blank
    EXPECT_EQ(grid->textMatrix(1, frmStoreDoc::cDesc), "SALINE");
    EXPECT_EQ(grid->textMatrix(2, frmStoreDoc::cBatch), "B2");
    EXPECT_EQ(grid->textMatrix(3, frmStoreDoc::cRate), "1,234.50");
    EXPECT_EQ(grid->textMatrix(3, frmStoreDoc::cExpiry), "");   // saved without expiry
    EXPECT_EQ(grid->textMatrix(1, frmStoreDoc::cExpiry), "31/Dec/2031");
    EXPECT_EQ(text(g, "tamt"), "6,210.50");
    EXPECT_EQ(text(g, "lblitems"), "3");
    EXPECT_EQ(text(g, "lblqut"), "12");
    EXPECT_EQ(text(g, "lbldept"), "Casualty");

    // The next issue of the store takes the next number.
    script().clearRecords();
    startEntry(g, "D2");
    typeLines(g, {{"N1", "", 1, 1}});
    vqtest::Keyboard::pressButton(&g, "cmdOK");
    EXPECT_EQ(text(g, "bno"), "DIS0000002");
}

// Lines of one batch are added up before the comparison; the refusal names
// the batch and what it holds and leaves every table as it was.
TEST_F(StoreDocTest, IssueAboveStockIsRefusedAndNothingChanges)
{
    const QString kOnDocDate = QStringLiteral(" on 10/04/2024\r(the stock would go below zero on that date)");
    struct Case {
        const char* name;
        QList<Line> lines;
        QString message;
    };
    const QList<Case> cases = {
        {"one batch over two lines", {{"I1", "B1", 6}, {"N1", "", 1}, {"I1", "B1", 5}},
         "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available Quantity \rAvailable Qty = 10" + kOnDocDate},
        {"one batch written in two cases", {{"i1", "b1", 6}, {"I1", "B1 ", 5}},
         "Item Code = 'i1' \rBatch No = 'b1'\rmust be less than or equals to the available Quantity \rAvailable Qty = 10" + kOnDocDate},
        {"item without batch", {{"N1", "", 21}},
         "Item Code = 'N1' \rmust be less than or equals to the available Quantity \rAvailable Qty = 20" + kOnDocDate},
    };
    // Stock received after the document's day does not count for an item
    // without batch.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, amt, gcode, storedate) "
                   "values ('G9', 'PU', 'R', 1, 'N1', '', 100, 1, 100, 'S1', ?)",
                   {conn().toBindValue(QDateTime(kDocDate.addDays(1), QTime(0, 0)))});
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().clearRecords();
        frmStoreDoc f;
        open(f, "DI");
        startEntry(f, "D1");
        typeLines(f, c.lines);
        vqtest::Keyboard::pressButton(&f, "cmdOK");
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(f.isEntryMode());
        EXPECT_EQ(f.grid()->col(), frmStoreDoc::cQty);
        EXPECT_EQ(snapshot(), before);
    }
}

// The save checks the stock again under its lock: stock taken after the
// window's check still stops the save and writes nothing.
TEST_F(StoreDocTest, SaveChecksStockAgainInsideItsTransaction)
{
    const auto kind = *storedocs::kindFor("DI");
    storedocs::DocHeader h;
    h.date = kDocDate;
    h.party = "D1";
    QList<storedocs::DocLine> lines(1);
    lines[0].code = "I1";
    lines[0].batch = "B1";
    lines[0].batchWise = true;
    lines[0].qty = 8;
    EXPECT_FALSE(storedocs::findStockShortage(kind, "", kDocDate, lines));
    stockLine("X1", "SA", "I", "I1", "B1", 3, QDate(2031, 12, 31), 5);   // another desktop's sale
    const QStringList before = snapshot();
    const storedocs::SaveResult r = storedocs::saveStoreDocument(kind, h, lines, true);
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(r.shortage);
    EXPECT_DOUBLE_EQ(r.shortage->available, 7);
    EXPECT_EQ(r.billNo, "");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StoreDocTest, ReceiptFromDepartmentBringsStockBackWithoutStockCheck)
{
    frmStoreDoc f;
    open(f, "DR");
    EXPECT_EQ(f.windowTitle(), "Recieve from Department...");
    EXPECT_EQ(text(f, "lblno"), "Recieve No");
    startEntry(f, "D2");
    // A receipt is never compared with stock: more than the store ever held.
    typeLines(f, {{"N1", "", 50, 2}, {"I1", "B9", 2, 5}});
    // Longer than its field: refused naming it, nothing saved, the text kept.
    f.findChild<QLineEdit*>("txtindent")->setText("Sister O'Brien'; drop table StoreBill; --");
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    EXPECT_TRUE(messages().join('|').contains("The text for PBILLNO is 41 characters long; PBILLNO holds at most 20"))
        << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(f.findChild<QLineEdit*>("txtindent")->text(), "Sister O'Brien'; drop table StoreBill; --");
    script().clearRecords();
    f.findChild<QLineEdit*>("txtindent")->setText("Sister O'Brien'; dro");
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(text(f, "bno"), "DRS0000001");
    EXPECT_EQ(count("StoreBillTr", "billno = 'DRS0000001' and tc = 'DR' and RI = 'R'"), 2);
    EXPECT_DOUBLE_EQ(stock("N1"), 70);
    EXPECT_DOUBLE_EQ(stock("I1", "B9"), 2);
    EXPECT_EQ(common::toText(conn().scalar("select pbillno from StoreBill where billno = 'DRS0000001'")).trimmed(),
              "Sister O'Brien'; dro");
}

// Editing a saved issue: its own lines are left out of the stock it may
// take, a line blanked with F6 disappears, the rest are renumbered.
TEST_F(StoreDocTest, EditedIssueRewritesItsLines)
{
    frmStoreDoc f;
    open(f, "DI");
    startEntry(f, "D1");
    typeLines(f, {{"I1", "B1", 10, 5}, {"N1", "", 2, 1}, {"N1", "", 3, 1}});
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 0);

    script().clearRecords();
    vqtest::Keyboard::pressButton(&f, "cmdEdit");
    ASSERT_TRUE(f.isEntryMode());
    f.grid()->setRowCol(2, frmStoreDoc::cQty);
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::focusOn(f.grid());
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(f.grid()->textMatrix(2, frmStoreDoc::cCode), "");
    EXPECT_EQ(f.grid()->cellBackColorAt(2, frmStoreDoc::cDesc), QColor(255, 0, 0));
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), (QStringList{"Do you want to delete this row?", "Entries saved"}));
    EXPECT_EQ(count("StoreBill", "tc = 'DI'"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'DIS0000001' and tc = 'DI' and sno = 2 and icode = 'N1' and qty = 3"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'DIS0000001' and tc = 'DI'"), 2);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 17);
}

// F6 answered No keeps the row; an item not in the master is never saved.
TEST_F(StoreDocTest, LineChecksStopOnTheFaultyCell)
{
    struct Case {
        const char* name;
        QList<Line> lines;
        QString message;
        int col;
    };
    const QList<Case> cases = {
        {"unknown item", {{"N1", "", 1}, {"ZZ'9", "", 1}}, "Item 'ZZ'9' is not in the item master", frmStoreDoc::cCode},
        {"batch missing", {{"I1", "", 1}}, "Item 'I1' requires Batch No", frmStoreDoc::cBatch},
        {"expired batch", {{"I1", "B1", 1, 0, "09/Apr/2024"}},
         "Expiry date of item 'I1' must be greater than or equals to specified date", frmStoreDoc::cExpiry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().clearRecords();
        frmStoreDoc f;
        open(f, "DI");
        startEntry(f, "D1");
        typeLines(f, c.lines);
        vqtest::Keyboard::pressButton(&f, "cmdOK");
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(f.grid()->col(), c.col);
        EXPECT_EQ(count("StoreBill"), 0);
    }
    script().clearRecords();
    frmStoreDoc f;
    open(f, "DI");
    startEntry(f, "D1");
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), QStringList{"Please enter atleast one item"});
}

// The item entered on a line opens the batch window for a batch-wise item;
// a cancelled window leaves the line without item on a yellow expiry cell,
// a chosen batch brings its expiry and purchase rate.
TEST_F(StoreDocTest, BatchWindowFillsTheLineOrLeavesItYellow)
{
    frmStoreDoc f;
    open(f, "DI");
    startEntry(f, "D1");
    script().onModal([](QDialog* d) {
        d->findChild<QPushButton*>("cmdCancel")->click();
        return d->result();
    });
    f.enterItem(1, "I1");
    ui::FlexGrid* g = f.grid();
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cExpiry), "01/Jan/1900");
    EXPECT_EQ(g->cellBackColorAt(1, frmStoreDoc::cExpiry), QColor(255, 255, 0));
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatchWise), "1");

    script().onModal([](QDialog* d) {
        d->findChild<QPushButton*>("cmdOK")->click();
        return d->result();
    });
    f.enterItem(2, "I1");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cCode), "I1");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cBatch), "B1");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cExpiry), "31/Dec/2031");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cRate), "5.00");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cUnit), "BTL");
    EXPECT_NE(g->cellBackColorAt(2, frmStoreDoc::cExpiry), QColor(255, 255, 0));
    EXPECT_EQ(text(f, "lblItemBal"), "14");

    // A line that is not batch-wise takes its rate from the receipts.
    f.enterItem(3, "N1");
    f.enterQuantity(3, 4);
    EXPECT_EQ(g->textMatrix(3, frmStoreDoc::cRate), "2.00");
}

TEST_F(StoreDocTest, BrowsingStaysInTheKindAndStore)
{
    conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, storedate) values "
                   "('DIS0000001', 'DI', 'I', 'S1', 'D1', ?), ('DIS0000003', 'DI', 'I', 'S1', 'D1', ?), "
                   "('DIS0000002', 'DR', 'R', 'S1', 'D1', ?), ('DIS0000004', 'DI', 'I', 'S2', 'D1', ?)",
                   {conn().toBindValue(QDateTime(kDocDate, QTime())), conn().toBindValue(QDateTime(kDocDate, QTime())),
                    conn().toBindValue(QDateTime(kDocDate, QTime())), conn().toBindValue(QDateTime(kDocDate, QTime()))});
    frmStoreDoc f;
    open(f, "DI");
    EXPECT_EQ(text(f, "bno"), "DIS0000001");
    f.MoveData(false);
    EXPECT_EQ(text(f, "bno"), "DIS0000003");
    f.MoveData(false);
    EXPECT_EQ(messages(), QStringList{"This is the last record"});
    EXPECT_EQ(text(f, "bno"), "DIS0000003");

    // Another store's document shows but cannot be edited.
    script().clearRecords();
    f.LoadData("DIS0000004");
    vqtest::Keyboard::pressButton(&f, "cmdEdit");
    EXPECT_EQ(messages(), QStringList{"Store Group mismatch"});
    EXPECT_FALSE(f.isEntryMode());

    // Only a manager edits a document of the store.
    script().clearRecords();
    gUserRole = "USER";
    f.LoadData("DIS0000001");
    vqtest::Keyboard::pressButton(&f, "cmdEdit");
    EXPECT_EQ(messages(), QStringList{"You need Manager password to access this option"});
    EXPECT_FALSE(f.isEntryMode());
}

// The menu commands open the registered window on the kind they name.
TEST_F(StoreDocTest, MenuLauncherOpensTheWindowOfTheKind)
{
    storedocs::registerStoreDocs();
    for (const char* tc : {"DI", "DR"}) {
        SCOPED_TRACE(tc);
        QWidget* w = first::openDeptIssueForm(QString(), false, {}, {}, {}, {}, {}, {}, QString::fromLatin1(tc));
        auto* f = qobject_cast<frmStoreDoc*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind().tc, tc);
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(tc) == "DI" ? "Issue to Department..." : "Recieve from Department...");
        delete w;
    }
}

// Save & Print previews only a document that was saved.
TEST_F(StoreDocTest, SaveAndPrintAfterARefusalDoesNotPrint)
{
    frmStoreDoc f;
    open(f, "DI");
    startEntry(f, "D1");
    typeLines(f, {{"N1", "", 99}});
    vqtest::Keyboard::pressButton(&f, "saveprint");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith("Item Code = 'N1'"));
    script().clearRecords();
    typeLines(f, {{"N1", "", 2}});
    vqtest::Keyboard::pressButton(&f, "saveprint");
    // No print layout is set up here: the preview says so after the save.
    EXPECT_EQ(messages(), (QStringList{"Entries saved", "Please first set the Bill Settings"}));
}

// Issues to and receipts from a department take quantities above zero with
// no more decimals than allowed: anything else is refused by the save with a
// message, never rounded, and nothing is written.
TEST_F(StoreDocTest, DepartmentDocumentsRefuseQuantitiesTheRuleDoesNotAllow)
{
    struct Case {
        const char* tc;
        double qty;
        const char* says;
    };
    const QList<Case> cases = {{"DI", -5, "greater than zero"}, {"DI", 0, "greater than zero"},
                               {"DI", 1.5, "whole number"},     {"DR", -5, "greater than zero"},
                               {"DR", 2.5, "whole number"},     {"DR", 1e15, "too large"}};
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " " + std::to_string(c.qty));
        storedocs::DocHeader h;
        h.date = kDocDate;
        h.party = "D1";
        QList<storedocs::DocLine> lines(1);
        lines[0].code = "N1";
        lines[0].qty = c.qty;
        lines[0].rate = 2;
        const storedocs::SaveResult r = storedocs::saveStoreDocument(*storedocs::kindFor(c.tc), h, lines, true);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_DOUBLE_EQ(stock("N1"), 20);
}
