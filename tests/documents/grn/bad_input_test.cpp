// Goods receipts and purchase returns handed numbers and expiries no clerk
// means through the save routine, and a save repeated with the document it
// made: refused with a message, nothing written, one document.
#include "grn_fixture.h"

#include "GridKeys.h"
#include "documents/grn/grndocument.h"

#include <limits>

namespace grntest {
namespace {

TEST_F(GrnTest, ReceiptSavesRefuseNumbersAndExpiriesNoClerkMeans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* tc;
        double qty;
        double rate;
        const char* expiry;
        const char* says;
    };
    const QList<Case> cases = {
        {"PU", nan, 5, "", "is not a number"},
        {"PU", inf, 5, "", "is not a number"},
        {"PU", 1234567890123.0, 5, "", "too large"},
        {"PU", -5, 5, "", "must be greater than zero"},
        {"PU", 0, 5, "", "must be greater than zero"},
        {"PR", -5, 5, "", "must be greater than zero"},
        {"PU", 1, -10, "", "must be a number not below zero"},
        {"PU", 1, nan, "", "must be a number not below zero"},
        {"PU", 1, 1e12, "", "must be a number not below zero"},
        {"PU", 10, 2e11, "", "Amount of item 'N1' is too large"},
        {"PU", 1, 5, "31/Feb/2030", "Expiry date of item 'I1' is not a valid date"},
        {"PU", 1, 5, "01/Jan/2024", "Expiry date of item 'I1' must be greater than or equals to GRN Date"},
    };
    const auto rows = [&] {
        return QStringList{QString::number(common::toDouble(conn().scalar("select count(*) from VQStore_SBillDoc"))),
                           QString::number(common::toDouble(conn().scalar("select count(*) from VQStore_SbillDoctr"))),
                           QString::number(common::toDouble(conn().scalar("select count(*) from StoreBillTr")))};
    };
    const QStringList before = rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " qty " + std::to_string(c.qty) + " rate " + std::to_string(c.rate) + " "
                     + c.expiry);
        grn::GrnDocument d = receiptOf(c.tc, c.qty, c.rate, c.expiry);
        // An expiry belongs to a batch: the line of a batch-wise item.
        if (*c.expiry) {
            d.lines[0].code = "I1";
            d.lines[0].batch = "B1";
            d.lines[0].isBatch = 1;
        }
        const grn::SaveResult r = grn::saveGrnDocument(d, true);
        EXPECT_NE(r.outcome, grn::SaveOutcome::Saved);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_TRUE(d.h.billno.isEmpty()) << d.h.billno.toStdString();
        EXPECT_EQ(rows(), before);
    }
}

// A discount or a tax per cent below zero or past 100, a pack figure below
// zero: the save refuses them as the cells do, naming the line's cell.
TEST_F(GrnTest, ReceiptSavesRefuseAPerCentOutsideItsRange)
{
    struct Case {
        double discp;
        double taxp;
        double packets;
        const char* says;
        const char* field;
    };
    const Case cases[] = {
        {-5, 0, 0, "Discount % of item 'N1' cannot be below zero", "discount"},
        {150, 0, 0, "Discount % of item 'N1' cannot be more than 100", "discount"},
        {0, -5, 0, "Tax % of item 'N1' cannot be below zero", "tax"},
        {0, 100.5, 0, "Tax % of item 'N1' cannot be more than 100", "tax"},
        {0, 0, -2, "Packets of item 'N1' cannot be below zero", "qty2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        grn::GrnDocument d = receiptOf("PU", 3, 5);
        d.lines[0].discp = c.discp;
        d.lines[0].taxp = c.taxp;
        d.lines[0].packets = c.packets;
        const grn::SaveResult r = grn::saveGrnDocument(d, true);
        EXPECT_NE(r.outcome, grn::SaveOutcome::Saved);
        EXPECT_EQ(r.message.toStdString(), c.says);
        ASSERT_TRUE(r.check.has_value());
        EXPECT_EQ(r.check->line, 0);
        EXPECT_EQ(r.check->field.toStdString(), c.field);
        EXPECT_EQ(count("VQStore_SBillDoc"), 0);
        EXPECT_EQ(count("StoreBillTr"), 0);
    }
    // The edges are taken.
    grn::GrnDocument d = receiptOf("PU", 3, 5);
    d.lines[0].discp = 100;
    d.lines[0].taxp = 0;
    EXPECT_EQ(grn::saveGrnDocument(d, true).outcome, grn::SaveOutcome::Saved);
}

// By keys on the cells: ",500" and ",5" on the rate, "-5" on every figure
// and "150" on the per cents are refused on the cell they are typed in, the
// cursor kept there with the text selected and the cell's figure kept; Esc
// gives the cell back and OK saves the figures shown.
TEST_F(GrnTest, FiguresOutsideTheirRangeAreRefusedOnTheirCells)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    vqtest::Keyboard::activate(form.get());
    enterLine(r, {"N1", {}, {}, "3", "10"});
    struct Case {
        int row;
        int col;
        const char* typed;
        const char* says;
    };
    const Case cases[] = {
        {r, ucGRN::colRate, ",500", "',500' is not a number"},
        {r, ucGRN::colRate, ",5", "',5' is not a number"},
        {r, ucGRN::colRate, "-5", "A figure below zero cannot be entered here"},
        {r, ucGRN::colQty, "-5", "A figure below zero cannot be entered here"},
        {r, ucGRN::colQty, ",500", "',500' is not a number"},
        {r, ucGRN::colDisc, "-5", "A figure below zero cannot be entered here"},
        {r, ucGRN::colDisc, "150", "Only a figure from 0 to 100 can be entered here"},
        {r + 1, ucGRN::colTax, "-5", "A figure below zero cannot be entered here"},
        {r + 1, ucGRN::colTax, "150", "Only a figure from 0 to 100 can be entered here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on " + std::to_string(c.col));
        grid()->setRowCol(c.row, c.col);
        grid()->setFocus();
        const QString before = grid()->textMatrix(c.row, c.col);
        script().clearRecords();
        vqtest::Keyboard::typeEnter(c.typed);
        EXPECT_EQ(messages(), QStringList{c.says});
        ASSERT_NE(grid()->activeEditor(), nullptr);
        EXPECT_EQ(vqtest::focusedLineEdit()->selectedText().toStdString(), c.typed);
        EXPECT_EQ(grid()->row(), c.row);
        EXPECT_EQ(grid()->col(), c.col);
        EXPECT_EQ(grid()->textMatrix(c.row, c.col), before);
        vqtest::Keyboard::press(Qt::Key_Escape);
        EXPECT_EQ(grid()->textMatrix(c.row, c.col), before);
    }
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where tc = 'PU'"), 10);
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where tc = 'PU'"), 3);
    EXPECT_DOUBLE_EQ(number("select discp from StoreBillTr where tc = 'PU'"), 0);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where tc = 'PU'"), 30);
}

// Called again with the document it saved (its number now filled in), the
// save refuses it as new and rewrites it as an edit: one document.
TEST_F(GrnTest, ReceiptSaveRepeatedWithItsDocumentMakesOneDocument)
{
    // With an approval path the receipt stays pending and can be edited.
    addStep("PU", "CHECK", "STORE");
    grn::GrnDocument d = receiptOf("PU", 3, 5);
    const grn::SaveResult first = grn::saveGrnDocument(d, true);
    ASSERT_EQ(first.outcome, grn::SaveOutcome::Saved) << first.message.toStdString();
    ASSERT_EQ(d.h.billno, first.billNo);
    EXPECT_NE(grn::saveGrnDocument(d, true).outcome, grn::SaveOutcome::Saved);
    const grn::SaveResult edit = grn::saveGrnDocument(d, false);
    EXPECT_EQ(edit.outcome, grn::SaveOutcome::Saved) << edit.message.toStdString();
    EXPECT_EQ(count("VQStore_SBillDoc", "tc = 'PU'"), 1);
    EXPECT_EQ(count("VQStore_SbillDoctr", "tc = 'PU'"), 1);
}

// A pending receipt read for an edit and saved unchanged keeps the line
// columns no window holds; saved from a read another desk has overtaken, it
// is refused and the other desk's change stays.
TEST_F(GrnTest, PendingReceiptResaveKeepsColumnsAndAStaleEditIsRefused)
{
    addStep("PU", "CHECK", "STORE");
    grn::GrnDocument d = receiptOf("PU", 3, 5);
    const grn::SaveResult first = grn::saveGrnDocument(d, true);
    ASSERT_EQ(first.outcome, grn::SaveOutcome::Saved) << first.message.toStdString();
    conn().execute("update VQStore_SbillDoctr set narr = 'kept', disc = 0.75, addp = 1.25, vqtrid = 'TR1' where billno = ?",
                   {first.billNo});

    grn::GrnDocument same = *grn::loadGrnDocument(first.billNo, "PU");
    ASSERT_EQ(grn::saveGrnDocument(same, false).outcome, grn::SaveOutcome::Saved);
    EXPECT_EQ(count("VQStore_SbillDoctr", "billno = ? and narr = 'kept' and disc = 0.75 and addp = 1.25 and vqtrid = 'TR1'",
                    {first.billNo}),
              1);

    grn::GrnDocument one = *grn::loadGrnDocument(first.billNo, "PU");
    grn::GrnDocument two = *grn::loadGrnDocument(first.billNo, "PU");
    one.lines[0].qty = 4;
    one.lines[0].amt = 20;
    ASSERT_EQ(grn::saveGrnDocument(one, false).outcome, grn::SaveOutcome::Saved);
    two.lines[0].qty = 6;
    two.lines[0].amt = 30;
    const grn::SaveResult late = grn::saveGrnDocument(two, false);
    EXPECT_NE(late.outcome, grn::SaveOutcome::Saved);
    EXPECT_EQ(late.message, "Transaction " + first.billNo
                                + " has been changed by another user, reload it and make the change again");
    EXPECT_DOUBLE_EQ(common::toDouble(conn().scalar("select qty from VQStore_SbillDoctr where billno = ?", {first.billNo})),
                     4);
}

// Through the window by keys: a rate of -10 (on its cell, and again on OK
// with the refused text still open) or a quantity of 13 digits is refused
// with a message and nothing is saved.
TEST_F(GrnTest, WindowRefusesFiguresNoClerkMeans)
{
    struct Case {
        const char* qty;
        const char* rate;
        const char* says;
    };
    const QList<Case> cases = {{"5", "-10", "A figure below zero cannot be entered here"},
                               {"1234567890123", "10", "too large"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " at " + c.rate);
        const int r = newWithN1Keyed();
        vqtest::Keyboard::typeEnter(c.qty);
        grid()->setRowCol(r, ucGRN::colRate);
        vqtest::Keyboard::typeEnter(c.rate);
        script().clearRecords();
        vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().join("|").contains(c.says)) << messages().join("|").toStdString();
        EXPECT_FALSE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
        EXPECT_EQ(count("VQStore_SBillDoc"), 0);
        EXPECT_EQ(count("StoreBillTr"), 0);
    }
}

// Through the window by keys: a letter as the first key stands in the box
// and is refused whole with the keys after it ("x1"), the cell's figure
// kept; text
// typed on after a figure that is no number is refused whole and keeps its
// editor, never filtering "1x" into 1 or "1e2x" into 12; "1e12" is no
// figure either; a figure of thirteen digits is, refused as too large on save.
TEST_F(GrnTest, NumberCellsRefuseTextThatIsNoNumber)
{
    const int r = newWithN1Keyed();
    script().clearRecords();
    const QString qtyBefore = grid()->textMatrix(r, ucGRN::colQty);
    vqtest::Keyboard::typeEnter("x1");
    EXPECT_EQ(messages(), QStringList{"'x1' is not a number"});
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colQty), qtyBefore);
    vqtest::Keyboard::esc();
    grid()->setRowCol(r, ucGRN::colQty);
    script().clearRecords();
    vqtest::Keyboard::typeEnter("1");
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colQty), "1");
    for (const char* typed : {"1x", "1e2x", "1e12"}) {
        SCOPED_TRACE(typed);
        grid()->setRowCol(r, ucGRN::colQty);
        const QString before = grid()->textMatrix(r, ucGRN::colQty);
        script().clearRecords();
        vqtest::Keyboard::typeEnter(typed);
        EXPECT_EQ(messages(), QStringList{QString("'%1' is not a number").arg(typed)});
        EXPECT_EQ(grid()->textMatrix(r, ucGRN::colQty), before);
        ASSERT_NE(grid()->activeEditor(), nullptr);
        vqtest::Keyboard::press(Qt::Key_Escape);
    }
    // OK with the refused text still in its editor saves nothing.
    grid()->setRowCol(r, ucGRN::colQty);
    vqtest::Keyboard::type("1x");
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"'1x' is not a number"});
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    ASSERT_NE(grid()->activeEditor(), nullptr);
    EXPECT_EQ(vqtest::Keyboard::focused(), grid()->activeEditor());
    vqtest::Keyboard::press(Qt::Key_Escape);
    grid()->setRowCol(r, ucGRN::colQty);
    vqtest::Keyboard::typeEnter("1000000000000");
    grid()->setRowCol(r, ucGRN::colRate);
    vqtest::Keyboard::typeEnter("10");
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().join("|").contains("too large")) << messages().join("|").toStdString();
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
}

} // namespace
} // namespace grntest
