// The grid forms of the item masters: store-item links from both sides and
// reorder levels, saved and shown again, saves that fail half-way, and the
// item and store pickers they use.
#include "store_masters_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "masters/GridLinkForm.h"
#include "masters/clsMediMast.h"
#include "masters/clsVqStore.h"
#include "platform/ui/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using masters::GridLinkForm;

// Group G1 holds A1 and A2, G2 holds B1. Having an item outside G1 and a second store lets the
// tests see whether a save touches rows that are not its own.
class GridFormsTest : public StoreMastersTest {
protected:
    void SetUp() override
    {
        StoreMastersTest::SetUp();
        addStore(QStringLiteral("S01"), QStringLiteral("X"));
        addStore(QStringLiteral("S02"), QStringLiteral("Y"));
        addGroup(QStringLiteral("G1"));
        addGroup(QStringLiteral("G2"));
        addItem(QStringLiteral("A1"), QStringLiteral("G1"));
        addItem(QStringLiteral("A2"), QStringLiteral("G1"));
        addItem(QStringLiteral("B1"), QStringLiteral("G2"));
    }

    // Types text into the code editor of the current row and commits it.
    static void typeCell(GridLinkForm* f, int row, int col, const QString& text)
    {
        // EditGrid works on the current cell, so the cell is chosen first.
        f->fg1->setRowCol(row, col);
        f->EditGrid(13);
        auto* editor = qobject_cast<QLineEdit*>(f->fg1->activeEditor());
        // A fatal failure leaves only this helper, not the test that called it; callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        f->fg1->commitEdit();
        // Lets events queued by the commit run before the caller reads the grid or types the next
        // code.
        QCoreApplication::processEvents();
    }
    // Reads column 0 from row 1, below the headings, and skips blank rows, so the empty new row at
    // the end does not count.
    static QStringList codes(GridLinkForm* f)
    {
        QStringList out;
        for (int r = 1; r < f->fg1->rows(); ++r)
            if (!f->fg1->textMatrix(r, 0).trimmed().isEmpty())
                out << f->fg1->textMatrix(r, 0).trimmed();
        return out;
    }
    // Gives each link as item@store, for example A1@S01, sorted by item and then store so that
    // lists compare exactly; pass 1=1 for the whole table.
    QStringList links(const QString& where)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(QStringLiteral("select icode, gcode from StoreItemLink where ") + where +
                                                QStringLiteral(" order by icode, gcode"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toString().trimmed() + QLatin1Char('@') + rs.value(1).toString().trimmed();
        return out;
    }
    // Makes every insert of the item code fail, as a broken connection would half-way through a save.
    void failInsertsOf(const QString& table, const QString& code)
    {
        // The trigger refuses only rows with this code, so other rows of the same save still go
        // in. The names are fixed, so it can be set up once per database.
        if (vqtest::kind() == QLatin1String("PGSQL")) {
            exec(QStringLiteral("create function vq_fail() returns trigger as $$ begin if new.icode = '%1' then "
                                "raise exception 'injected failure'; end if; return new; end $$ language plpgsql")
                     .arg(code));
            exec(QStringLiteral("create trigger vq_fail before insert on %1 for each row execute function vq_fail()").arg(table));
        } else {
            // In SQLite, abort undoes the failing statement alone and leaves the transaction open;
            // the earlier statements of the save go only if the save rolls back.
            exec(QStringLiteral("create trigger vq_fail before insert on %1 when new.icode = '%2' "
                                "begin select raise(abort, 'injected failure'); end")
                     .arg(table, code));
        }
    }
};

TEST_F(GridFormsTest, StoreWiseItemsSavedAndShownAgain)
{
    // A link of the other store, which must come through both saves below unchanged.
    exec(QStringLiteral("insert into StoreItemLink (icode, gcode) values ('B1', 'S02')"));
    auto* f = openFromMenu<GridLinkForm>("mnuDefStoreWiseItem", "frmStoreWiseItems");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Store Wise Items"));
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("S01")));
    EXPECT_EQ(f->lblIGrp->text(), QStringLiteral("S01 store"));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No data found")});

    ASSERT_NO_FATAL_FAILURE(typeCell(f, 1, 0, QStringLiteral("A2")));
    // The last row is the empty one for a new code, and it moves down as rows fill: A2 goes into
    // row 1, A1 into row 2, and the repeated A2 is tried in the row after them.
    ASSERT_NO_FATAL_FAILURE(typeCell(f, f->fg1->rows() - 1, 0, QStringLiteral("A1")));
    ASSERT_NO_FATAL_FAILURE(typeCell(f, f->fg1->rows() - 1, 0, QStringLiteral("A2")));   // listed already
    EXPECT_EQ(codes(f), (QStringList{QStringLiteral("A2"), QStringLiteral("A1")}));
    // Only the code was typed; the name in column 1 was filled in by the form.
    EXPECT_EQ(f->fg1->textMatrix(1, 1), QStringLiteral("A2 name"));

    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Saved successfully")});
    EXPECT_EQ(links(QStringLiteral("1=1")),
              (QStringList{QStringLiteral("A1@S01"), QStringLiteral("A2@S01"), QStringLiteral("B1@S02")}));
    // A good save clears the header code, which is why S01 is entered again before the next Show.
    EXPECT_TRUE(f->txtIGrp->text().isEmpty());

    // Shown again, F6 removes a row and the save drops its link only.
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("S01")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    // The rows come back sorted by code, not in the order typed, so row 1 is now A1.
    EXPECT_EQ(codes(f), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    f->fg1->setRowCol(1, 0);
    // The answer is queued before deleteRow asks its question.
    script().answerMsg(ui::MsgResult::Yes);
    f->deleteRow();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(links(QStringLiteral("1=1")), (QStringList{QStringLiteral("A2@S01"), QStringLiteral("B1@S02")}));
}

// By keys: the first key on the code of a filled row and of the new row opens
// the editor on the code followed by the key (a space or Backspace on the
// code, selected), Esc and a code left as it was change nothing; on the
// reorder levels a digit replaces a figure and any other key keeps it.
TEST_F(GridFormsTest, FirstKeysFollowOneRuleInTheLinkAndLevelGrids)
{
    using vqtest::CellKind;
    exec(QStringLiteral("insert into StoreItemLink (icode, gcode) values ('A2', 'S01')"));
    auto* f = openFromMenu<GridLinkForm>("mnuDefStoreWiseItem", "frmStoreWiseItems");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("S01")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    ASSERT_EQ(codes(f), QStringList{QStringLiteral("A2")});
    f->fg1->setFocus();
    // Row 1 holds A2 and row 2 is the empty new row.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int col) { vqtest::cellByKeys(f->fg1, row, col); };
        vqtest::firstKeysOpenByTheRule(f->fg1, row, {{0, CellKind::Text}}, goTo, script());
        if (row == 1)
            vqtest::keysThatLeaveTheCellChangeNothing(f->fg1, row, {{0, CellKind::Text}}, goTo, script());
    }
    // Had one of the keys tried above left a changed code or an extra row behind, this save would
    // write it, and the list below would differ from the single A2@S01.
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(links(QStringLiteral("1=1")), QStringList{QStringLiteral("A2@S01")});

    // Three different figures, so a value saved into the wrong column would show.
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('A1', 'S01', 5, 12.5, 2)"));
    auto* r = openFromMenu<GridLinkForm>("mnurol", "frmStoreReorder");
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(enter(r, r->txtIGrp, QStringLiteral("G1")));
    vqtest::Keyboard::pressButton(r->cmdShow);
    ASSERT_EQ(r->fg1->textMatrix(1, 3), QStringLiteral("12.5"));
    r->fg1->setFocus();
    const auto goTo = [&](int col) { vqtest::cellByKeys(r->fg1, 1, col); };
    // The braces make this an initializer_list, whose elements live as long as levels does.
    // Columns 2, 3 and 4 hold Qty, mQty and minQty.
    const auto levels = {vqtest::KeyCell{2, CellKind::Figure}, vqtest::KeyCell{3, CellKind::Figure},
                         vqtest::KeyCell{4, CellKind::Figure}};
    vqtest::firstKeysOpenByTheRule(r->fg1, 1, levels, goTo, script());
    vqtest::keysThatLeaveTheCellChangeNothing(r->fg1, 1, levels, goTo, script());
    // The digit typed on the filled cell replaces its figure: 12.5 becomes 8, not 12.58. The other
    // two levels must stay 5 and 2 through all the keys tried before.
    goTo(3);
    vqtest::clerkTypes(QStringLiteral("8"));
    vqtest::Keyboard::enter();
    script().clearRecords();
    vqtest::Keyboard::pressButton(r->CMDOK);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Saved successfully")});
    EXPECT_EQ(scalar(QStringLiteral("select Qty from StoreReorder where gcode = 'S01' and icode = 'A1'")).toDouble(), 5.0);
    EXPECT_EQ(scalar(QStringLiteral("select mQty from StoreReorder where gcode = 'S01' and icode = 'A1'")).toDouble(), 8.0);
    EXPECT_EQ(scalar(QStringLiteral("select minQty from StoreReorder where gcode = 'S01' and icode = 'A1'")).toDouble(), 2.0);
}

// The same link table seen from the other side: the header takes the item and the rows take its
// stores.
TEST_F(GridFormsTest, ItemAppToStoreTakesStoresTypedOrChosen)
{
    auto* f = openFromMenu<GridLinkForm>("mnuItmAppToStore", "frmItemAppToStore");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("A1")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    ASSERT_NO_FATAL_FAILURE(typeCell(f, 1, 0, QStringLiteral("S02")));
    // A code typed in small letters is found and shown as the store has it, so s01 becomes S01.
    ASSERT_NO_FATAL_FAILURE(typeCell(f, f->fg1->rows() - 1, 0, QStringLiteral("s01")));
    EXPECT_EQ(codes(f), (QStringList{QStringLiteral("S02"), QStringLiteral("S01")}));
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(links(QStringLiteral("icode = 'A1'")), (QStringList{QStringLiteral("A1@S01"), QStringLiteral("A1@S02")}));
}

TEST_F(GridFormsTest, AFailureHalfWayThroughALinkSaveLeavesTheOldRows)
{
    exec(QStringLiteral("insert into StoreItemLink (icode, gcode) values ('A1', 'S01')"));
    // B1 is the last row of the grid, after the old A1 and the new A2, and its insert is the one
    // that fails.
    failInsertsOf(QStringLiteral("StoreItemLink"), QStringLiteral("B1"));
    auto* f = openFromMenu<GridLinkForm>("mnuDefStoreWiseItem", "frmStoreWiseItems");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("S01")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    ASSERT_NO_FATAL_FAILURE(typeCell(f, f->fg1->rows() - 1, 0, QStringLiteral("A2")));
    ASSERT_NO_FATAL_FAILURE(typeCell(f, f->fg1->rows() - 1, 0, QStringLiteral("B1")));
    EXPECT_EQ(codes(f), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("Error while saving data\n")));
    // Exactly the old row: A2@S01 here would mean a half-finished save was kept, and a missing
    // A1@S01 that the old links were deleted without being put back.
    EXPECT_EQ(links(QStringLiteral("1=1")), QStringList{QStringLiteral("A1@S01")});
    // OK stays on after a failed save, so the user can try again without typing the rows anew.
    EXPECT_TRUE(f->CMDOK->isEnabled());
}

TEST_F(GridFormsTest, ReorderLevelsSavedReloadedAndNeverDuplicated)
{
    // Neither row belongs to this form's save: one is A1 in the other store, the other an item of
    // the other group in the same store.
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('A1', 'S02', 9, 9, 9)"));
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('B1', 'S01', 3, 6, 1)"));
    auto* f = openFromMenu<GridLinkForm>("mnurol", "frmStoreReorder");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("G1")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(codes(f), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    // Empty although A1 has 9 in S02: the form shows the levels of S01 only.
    EXPECT_EQ(f->fg1->textMatrix(1, 2), QString());

    // Levels typed in turn: reorder, maximum, minimum, then the next row.
    f->fg1->setRowCol(1, 2);
    // The cell is set once, before the loop, and each commit moves on by itself: 5 goes to column
    // 2 of row 1, 12.5 to column 3, the empty text to column 4, where it becomes 0, and 4 to
    // column 2 of row 2.
    for (const char* v : {"5", "12.5", "", "4"}) {
        f->EditGrid(13);
        auto* editor = qobject_cast<QLineEdit*>(f->fg1->activeEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(v));
        f->fg1->commitEdit();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f->fg1->textMatrix(1, 4), QStringLiteral("0"));
    EXPECT_EQ(f->fg1->row(), 2);
    EXPECT_EQ(f->fg1->textMatrix(2, 2), QStringLiteral("4"));

    // The second save writes the same rows over again; if it only inserted, the count of A1 in S01
    // below would be 2 instead of 1.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // OK is off after a save: back to the group, shown again, saved again.
            vqtest::Keyboard::focusOn(f->txtIGrp);
            vqtest::Keyboard::pressButton(f->cmdShow);
        }
        script().clearRecords();
        vqtest::Keyboard::pressButton(f->CMDOK);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Saved successfully")});
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from StoreReorder where gcode = 'S01' and icode = 'A1'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select mQty from StoreReorder where gcode = 'S01' and icode = 'A1'")).toDouble(), 12.5);
    EXPECT_EQ(scalar(QStringLiteral("select Qty from StoreReorder where gcode = 'S01' and icode = 'A2'")).toDouble(), 4.0);
    // Other groups and other stores keep theirs.
    EXPECT_EQ(scalar(QStringLiteral("select Qty from StoreReorder where gcode = 'S02' and icode = 'A1'")).toDouble(), 9.0);
    EXPECT_EQ(scalar(QStringLiteral("select Qty from StoreReorder where gcode = 'S01' and icode = 'B1'")).toDouble(), 3.0);

    // A group without items leaves the grid of G1; saving it under G3 writes nothing for G1's items.
    addGroup(QStringLiteral("G3"));
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("G3")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    vqtest::Keyboard::pressButton(f->CMDOK);
    // Three rows in S01: A1 and A2 from the saves above, and B1 from the start of the test.
    EXPECT_EQ(count(QStringLiteral("select count(*) from StoreReorder where gcode = 'S01'")), 3);

    // Shown afresh, the saved levels come back.
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("G1")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(f->fg1->textMatrix(1, 2), QStringLiteral("5"));
    EXPECT_EQ(f->fg1->textMatrix(1, 3), QStringLiteral("12.5"));
}

TEST_F(GridFormsTest, AFailureHalfWayThroughAReorderSaveLeavesTheOldLevels)
{
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('A1', 'S01', 2, 3, 1)"));
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('A2', 'S01', 8, 9, 1)"));
    // Both items have old levels, and only writing A2 fails, so whatever the save did to A1 has to
    // be undone.
    failInsertsOf(QStringLiteral("StoreReorder"), QStringLiteral("A2"));
    auto* f = openFromMenu<GridLinkForm>("mnurol", "frmStoreReorder");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtIGrp, QStringLiteral("G1")));
    vqtest::Keyboard::pressButton(f->cmdShow);
    // Written straight into the cell, without an editor, since only the save matters here.
    f->fg1->setTextMatrix(1, 2, QStringLiteral("50"));
    vqtest::Keyboard::pressButton(f->CMDOK);
    // Still 2, not the 50 on the screen; the count below shows that no old row was lost either.
    EXPECT_EQ(scalar(QStringLiteral("select Qty from StoreReorder where gcode = 'S01' and icode = 'A1'")).toDouble(), 2.0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StoreReorder where gcode = 'S01'")), 2);
}

TEST_F(GridFormsTest, ItemPickerTakesActiveLinkedCodesDirectly)
{
    exec(QStringLiteral("update MediMast set NotInUse = 1 where code = 'A2'"));
    masters::clsMediMast picker;
    masters::clsMediMast::List coll;
    QString typed = QStringLiteral("A1");
    auto got = picker.GetStoreItemByGroup(typed, nullptr, &coll);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->code.trimmed(), QStringLiteral("A1"));
    // A code taken directly is also put into the list passed in.
    EXPECT_EQ(coll.size(), 1);

    // Not in use: the list opens as if the code did not exist; escaping it gives nothing.
    pickInList(QString());
    // The code is set afresh before each call, so nothing a call leaves in the variable reaches
    // the next one.
    typed = QStringLiteral("A2");
    EXPECT_FALSE(picker.GetStoreItemByGroup(typed, nullptr, &coll).has_value());
    // Still the one entry of the first call: an escaped list adds nothing and removes nothing.
    EXPECT_EQ(coll.size(), 1);

    // With items mapped to stores, an item not linked to the login store is not taken either.
    first::saveTuningValue(QStringLiteral("syitmapstor"), QStringLiteral("Y"));
    // No links exist yet in this test, so A1, taken above without a question, is now refused and
    // the list opens.
    pickInList(QString());
    typed = QStringLiteral("A1");
    EXPECT_FALSE(picker.GetStoreItemByGroup(typed).has_value());
    exec(QStringLiteral("insert into StoreItemLink (icode, gcode) values ('A1', 'S01')"));
    typed = QStringLiteral("A1");
    // No list answer is queued this time, since the linked code is taken without opening the list.
    EXPECT_TRUE(picker.GetStoreItemByGroup(typed).has_value());
}

TEST_F(GridFormsTest, StorePickerTakesATypedCodeAndQuotesAreData)
{
    masters::clsVqStore picker;
    masters::clsVqStore::List coll;
    QString typed = QStringLiteral("S02");
    auto got = picker.GetVqStore(typed, true, &coll);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Name, QStringLiteral("S02 store"));
    EXPECT_EQ(coll.size(), 1);
    // No store has the code below, so the list opens, and the empty answer escapes it.
    pickInList(QString());
    // Pasted into the statement as text, the quote would end the literal and the rest would run as
    // a drop of the table; the two stores counted below show that it was only looked up.
    typed = QStringLiteral("x'); drop table VqStore; --");
    EXPECT_FALSE(picker.GetVqStore(typed, false, &coll).has_value());
    EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore")), 2);
}

} // namespace
