// Goods receipts and purchase returns handed numbers and expiries no clerk
// means through the save routine, and a save repeated with the document it
// made: refused with a message, nothing written, one document.
#include "grn_fixture.h"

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

// Through the window by keys: a rate of -10 or a quantity of 13 digits is
// refused with a message and nothing is saved.
TEST_F(GrnTest, WindowRefusesFiguresNoClerkMeans)
{
    struct Case {
        const char* qty;
        const char* rate;
        const char* says;
    };
    const QList<Case> cases = {{"5", "-10", "must be a number not below zero"},
                               {"1234567890123", "10", "too large"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " at " + c.rate);
        openNew();
        fillHeader();
        const int r = blockRow(0);
        vqtest::Keyboard::activate(form.get());
        grid()->setRowCol(r, ucGRN::colCode);
        grid()->setFocus();
        vqtest::Keyboard::typeEnter("N1");
        grid()->setRowCol(r, ucGRN::colQty);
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

// Through the window by keys: a letter as the first key keeps the cell's
// figure, selected, with no message (the digit after it replaces it); text
// typed on after a figure that is no number is refused whole and keeps its
// editor, never filtering "1x" into 1 or "1e2x" into 12; "1e12" is no
// figure either; a figure of thirteen digits is, refused as too large on save.
TEST_F(GrnTest, NumberCellsRefuseTextThatIsNoNumber)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    vqtest::Keyboard::activate(form.get());
    grid()->setRowCol(r, ucGRN::colCode);
    grid()->setFocus();
    vqtest::Keyboard::typeEnter("N1");
    grid()->setRowCol(r, ucGRN::colQty);
    script().clearRecords();
    vqtest::Keyboard::typeEnter("x1");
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
