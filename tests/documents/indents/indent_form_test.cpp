// The indent windows as the clerk meets them from the menu: the lowest indent
// shown, Back, Next and List; F6 on a grid row; the store or department
// field's search list; the discharged patient's indent; Enter past the IPD
// box; and the list of items below their reorder level.
#include "indents_fixture.h"

#include "Keyboard.h"

#include "common/codelookup.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmLowBalItem.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>

using namespace indentstest;
using indents::frmIndent;
using vqtest::Keyboard;

namespace {

// Drives the indent window and the low-balance picker by keys and buttons, then checks the
// widgets, the focus, the recorded messages and the saved rows. Search lists are answered by a
// hook set in SetUp: it takes the next code from picks, runs the request's own query to find that
// row, and notes the list's caption in captions. Tests that browse or edit first put indents in
// the database through saved(). Each test that opens the form sets tc before activating it.
// Answers to questions are queued before the key that raises them, and clearRecords() goes before
// a step whose messages are compared in full.
class IndentFormTest : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        // The clerk at the search lists: takes the code queued ("" is Esc).
        common::setPickListHook([this](const common::PickRequest& r) {
            captions << r.caption;
            common::PickResult out;
            // An empty queue acts like Esc as well, so a list that a test did not expect closes
            // without a choice and shows itself through captions alone.
            const QString want = picks.isEmpty() ? QString() : picks.takeFirst();
            if (want.isEmpty())
                return out;
            // Running the query the form supplied means that a code can be chosen only if that
            // list would really have offered it; a code it does not yield falls through to the
            // unchanged result.
            db::Recordset rs = r.conn->openRecordset(r.query + QStringLiteral(" order by ") + r.orderExpr);
            for (; !rs.eof(); rs.moveNext()) {
                // Lists that have a BillNo column are matched on it, the others on code. The
                // comparison is case sensitive and trims the database value alone, so a queued
                // code must be written exactly as stored.
                const QString key = rs.hasField(QStringLiteral("BillNo")) ? QStringLiteral("BillNo") : QStringLiteral("code");
                if (common::toText(rs.value(key)).trimmed() != want)
                    continue;
                out.cancelled = false;
                // Names and values are appended in the same pass, so index i of fieldNames always
                // belongs to index i of row.
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    out.fieldNames << rs.fieldInfo(i).name;
                    out.row << rs.value(i);
                }
                break;
            }
            return out;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture but is kept outside it, so it is cleared before the
        // fixture goes; a list opened later would otherwise call into a destroyed object.
        common::setPickListHook({});
        IndentsTest::TearDown();
    }

    // Saves n indents of the kind (II to S2, or ID from D1); their numbers.
    QStringList saved(const QString& tc, int n, const QString& patNo = {})
    {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            indents::IndentDoc d = storeIndent(tc == QLatin1String("ID") ? QStringLiteral("D1") : QStringLiteral("S2"));
            d.tc = tc;
            d.patNo = patNo;
            // The first indent is cut to one line and later ones keep all the fixture's lines. A
            // test can therefore tell from the grid, and not just from the number box, which
            // document is loaded.
            if (i == 0)
                d.lines = {d.lines.first()};
            EXPECT_EQ(indents::saveIndent(d, true).result, indents::SaveResult::Saved);
            // The number is read after the save, because the save is what gives it. A failed save
            // is reported by the EXPECT above but does not stop the loop.
            out << d.billNo;
        }
        return out;
    }

    // The text of the number box stands for the indent on the screen, so the tests judge by what
    // the clerk sees.
    static QString shown(frmIndent& f) { return f.findChild<QLineEdit*>("txtBillNo")->text(); }

    // Codes for the lists still to open, taken from the front, one for each list; an empty string
    // declines that list.
    QStringList picks;
    // Captions of the lists asked for, in order and including declined ones. It grows through the
    // whole test, so it is cleared before a step that counts lists.
    QStringList captions;
};

} // namespace

TEST_F(IndentFormTest, OpenedFromTheMenuTheFormShowsTheLowestIndentAndBrowsesThemAll)
{
    for (const char* kind : {"II", "ID"}) {
        SCOPED_TRACE(kind);
        const QString tc = QString::fromLatin1(kind);
        const QStringList nos = saved(tc, 3);
        frmIndent form(nullptr, tc);
        form.tc = tc;
        Keyboard::activate(&form);
        EXPECT_EQ(shown(form), nos[0]);
        EXPECT_EQ(form.grid()->textMatrix(1, frmIndent::ColCode), "I1");
        script().clearRecords();
        Keyboard::pressButton(&form, "cmdNext");
        EXPECT_EQ(shown(form), nos[1]);
        Keyboard::pressButton(&form, "cmdNext");
        // Of the three presses on Next, the first two go from the first indent to the third. This
        // one has nowhere to go: the number must stay and a single message must appear.
        Keyboard::pressButton(&form, "cmdNext");
        EXPECT_EQ(shown(form), nos[2]);
        EXPECT_EQ(script().messages(), QStringList{"This is the last record"});
        // The first indent has no row 3, so finding T1 there proves that the grid was loaded again
        // along with the number.
        EXPECT_EQ(form.grid()->textMatrix(3, frmIndent::ColCode), "T1");
        script().clearRecords();
        Keyboard::pressButton(&form, "cmdBAck");
        Keyboard::pressButton(&form, "cmdBAck");
        Keyboard::pressButton(&form, "cmdBAck");
        EXPECT_EQ(shown(form), nos[0]);
        EXPECT_EQ(script().messages(), QStringList{"This is the first record"});
        // List: always the search list; the chosen number is shown, Esc keeps the shown one.
        script().clearRecords();
        captions.clear();
        // Two answers for two presses: the first list picks the third indent while the first is
        // shown, the second is left with Esc and must not move the form off it.
        picks = QStringList{nos[2], QString()};
        Keyboard::pressButton(&form, "cmdList");
        EXPECT_EQ(shown(form), nos[2]);
        Keyboard::pressButton(&form, "cmdList");
        EXPECT_EQ(shown(form), nos[2]);
        EXPECT_EQ(captions, (QStringList{"Search form", "Search form"}));
        // The records were cleared before the two List presses, so this one message belongs to
        // them and is not left over from the Back presses.
        EXPECT_EQ(script().messages(), QStringList{"This is the first record"});
        EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
        Keyboard::press(Qt::Key_X, Qt::AltModifier);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(IndentFormTest, TheReceivedViewShowsTheLowestIndentOfTheSupplyingStoreAndOnlyBrowses)
{
    const QStringList nos = saved("II", 2);   // S1 indents on S2, approved at once
    // The same II indents are now read from the other end. They were raised by S1 on S2, so with
    // S2 as the desk's store the box that held the supplier when they were saved shows S1.
    gStoreGroup = "S2";
    frmIndent form;
    form.tc = "IR";
    form.isApproved = true;
    Keyboard::activate(&form);
    EXPECT_EQ(form.windowTitle(), "Approved Indent Recieve from Store...");
    EXPECT_EQ(shown(form), nos[0]);
    EXPECT_EQ(form.findChild<QLineEdit*>("txtIndTo")->text(), "S1");   // the raising store
    // A child of a window that is not shown is never visible either, so this check means something
    // only because the form was activated above.
    for (const char* hidden : {"cmdAdd", "cmdEdit", "cmdCancelBill", "lblF6", "lblF10"})
        EXPECT_FALSE(form.findChild<QWidget*>(hidden)->isVisible()) << hidden;
    Keyboard::pressButton(&form, "cmdNext");
    EXPECT_EQ(shown(form), nos[1]);
    EXPECT_EQ(form.findChild<QLabel*>("lblStoreCap")->text(), "From Store");
}

TEST_F(IndentFormTest, F6AsksAndRemovesTheRowOrEmptiesTheOnlyOne)
{
    // A single indent from saved() is the one cut to one line, which gives the case where F6
    // cannot take the row away and has to blank it.
    const QStringList nos = saved("II", 1);
    frmIndent form;
    form.tc = "II";
    Keyboard::activate(&form);
    ASSERT_EQ(shown(form), nos[0]);
    ui::FlexGrid* fg = form.grid();
    ASSERT_EQ(fg->rows(), 2);
    // Viewing, the only row: No keeps it, Yes empties it on the screen only.
    Keyboard::focusOn(fg);
    fg->setRowCol(1, frmIndent::ColCode);
    // The answer is queued before the key is pressed, since the question is put and answered while
    // F6 is being handled.
    script().answerMsg(ui::MsgResult::No);
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(script().lastMessage().text, "You want to delete this row?");
    EXPECT_EQ(fg->textMatrix(1, frmIndent::ColCode), "I1");
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(fg->rows(), 2);
    EXPECT_EQ(fg->textMatrix(1, frmIndent::ColCode), "");
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "tc = 'II'"), 1);

    // Entering: three lines typed, the first removed with F6, two saved.
    Keyboard::pressButton(&form, "cmdAdd");
    Keyboard::fill(form.findChild<QLineEdit*>("txtIndTo"), "S2");
    Keyboard::focusOn(fg);
    fg->setRowCol(1, frmIndent::ColCode);
    for (const char* code : {"I1", "N1", "T1"}) {
        Keyboard::typeEnter(QString::fromLatin1(code));
        Keyboard::typeEnter("2");
        Keyboard::enter();
        Keyboard::enter();
    }
    // Five rows are the heading, the three typed lines and the blank line that the last Enter
    // opened. Removing one must leave four, with N1 moved up into row 1.
    ASSERT_EQ(fg->rows(), 5);
    fg->setRowCol(1, frmIndent::ColQty);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(fg->rows(), 4);
    EXPECT_EQ(fg->textMatrix(1, frmIndent::ColCode), "N1");
    // The total has to be worked out again after the removal: with I1 still there the three lines
    // made 3 x 2 x 15 = 90.00.
    EXPECT_EQ(form.findChild<QLabel*>("lblTot")->text(), "60.00");   // 2 x 15 twice
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "tc = 'II' and billno = ?", {shown(form)}), 2);
    // The number is needed in the condition: the indent saved at the start still has its I1 line
    // in the table, because emptying it touched the screen alone, and a count by tc would find it.
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "tc = 'II' and billno = ? and icode = 'I1'", {shown(form)}), 0);
}

TEST_F(IndentFormTest, AnUnknownStoreOrDepartmentOpensTheSearchList)
{
    // Each case is one way through the field: a known code in small letters is taken and
    // capitalised without a list, an unknown one opens the list, and the list ends with a choice
    // or with Esc.
    struct Case {
        const char* tc;
        const char* typed;
        const char* pick;   // "" is Esc on the list; nullptr: no list may open
        const char* result;
        const char* name;
    };
    const Case cases[] = {
        {"II", "s2", nullptr, "S2", "Ward store"},
        {"II", "ZZ", "S2", "S2", "Ward store"},
        {"ID", "QQ", "D1", "D1", "Casualty"},
        {"ID", "QQ", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " " + c.typed);
        const QString tc = QString::fromLatin1(c.tc);
        frmIndent form(nullptr, tc);
        form.tc = tc;
        Keyboard::activate(&form);
        Keyboard::pressButton(&form, "cmdAdd");
        auto* to = form.findChild<QLineEdit*>("txtIndTo");
        // The fixture outlives each pass of the loop, so captions and codes left from the case
        // before are dropped here.
        captions.clear();
        picks.clear();
        script().clearRecords();
        // A null pick queues nothing and expects no caption, while an empty one queues an Esc and
        // expects one caption. The two must not be merged, or a list that opened needlessly for
        // "s2" would go unnoticed.
        if (c.pick)
            picks << QString::fromLatin1(c.pick);
        Keyboard::fill(to, QString::fromLatin1(c.typed));
        EXPECT_EQ(to->text(), QString::fromLatin1(c.result));
        EXPECT_EQ(captions, c.pick ? QStringList{"Search form"} : QStringList{});
        // This looks at the first character of the result: a non-empty one means that the code was
        // accepted, so the cursor has moved on and the name is shown without a message.
        if (*c.result) {
            EXPECT_NE(Keyboard::focused(), to);
            EXPECT_EQ(form.findChild<QLabel*>("lblIndToName")->text(), QString::fromLatin1(c.name));
            EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        } else {
            // Left with Esc: the field is blank and keeps the cursor.
            EXPECT_EQ(script().messages(), QStringList{"Please enter Store name into Indented To field"});
            EXPECT_EQ(Keyboard::focused(), to) << Keyboard::focusPath().toStdString();
            Keyboard::pressButton(&form, "cmdCancel");   // Cancel stays in reach
            EXPECT_FALSE(form.entering());
        }
    }
}

TEST_F(IndentFormTest, ADischargedPatientsDepartmentIndentCannotBeEdited)
{
    conn().execute("insert into patient (code, name) values ('P1', 'Ravi Kumar')");
    conn().execute("insert into bills (patno, pcode, typ, discharge) values ('IP1', 'P1', 'I', 'Y')");
    const QStringList nos = saved("ID", 1, "IP1");
    // Role, indent and window stay the same for both presses of Edit below; the discharge flag is
    // the one thing changed between them, so the refusal can be laid to it.
    gUserRole = "MANAGER";
    frmIndent form(nullptr, "ID");
    form.tc = "ID";
    Keyboard::activate(&form);
    ASSERT_EQ(shown(form), nos[0]);
    // The indent carries just the patient number IP1. The name is reached through the bills row,
    // whose pcode P1 leads to the patient row.
    EXPECT_EQ(form.findChild<QLabel*>("ChkIPDname")->text(), "Ravi Kumar");
    EXPECT_TRUE(form.findChild<QCheckBox*>("ChkIPD")->isChecked());
    script().clearRecords();
    Keyboard::pressButton(&form, "cmdEdit");
    EXPECT_EQ(script().messages(), QStringList{"This patient has been discharged. So cannot modify this Indent"});
    EXPECT_FALSE(form.entering());
    // Still admitted: the edit goes on.
    conn().execute("update bills set discharge = 'N' where patno = 'IP1'");
    // The row was changed underneath the open form, so this second press succeeds only if the flag
    // is read when Edit is pressed and not kept from when the indent was loaded.
    script().clearRecords();
    Keyboard::pressButton(&form, "cmdEdit");
    EXPECT_TRUE(form.entering()) << script().messages().join("|").toStdString();
}

TEST_F(IndentFormTest, EnterFromIndentByPassesTheIpdBoxSoTheNarrationKeepsWhatIsTyped)
{
    frmIndent form;
    form.tc = "II";
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "cmdAdd");
    Keyboard::fill(form.findChild<QLineEdit*>("txtIndTo"), "S2");
    Keyboard::focusOn(form.findChild<QLineEdit*>("IndBy"));
    Keyboard::typeEnter("Sister Mary");
    // The leading space is deliberate: Space ticks a focused check box, so if Enter had stopped at
    // the IPD box it would become checked and the narration would lose its first character.
    Keyboard::type(" urgent");
    EXPECT_FALSE(form.findChild<QCheckBox*>("ChkIPD")->isChecked());
    EXPECT_EQ(form.findChild<QLineEdit*>("IndBy")->text(), "Sister Mary");
    EXPECT_EQ(form.findChild<QLineEdit*>("txtNarration")->text(), " urgent") << Keyboard::focusPath().toStdString();
}

// F7, F9 and F12 take the clerk to the narration, the items and the patient
// link wherever the focus is; a box that cannot be entered is left alone.
TEST_F(IndentFormTest, F7F9AndF12TakeTheFocusToTheNarrationTheItemsAndThePatientLink)
{
    for (const char* kind : {"II", "ID"}) {
        SCOPED_TRACE(kind);
        const QString tc = QString::fromLatin1(kind);
        frmIndent form(nullptr, tc);
        form.tc = tc;
        Keyboard::activate(&form);
        auto* narration = form.findChild<QLineEdit*>("txtNarration");
        auto* ipd = form.findChild<QCheckBox*>("ChkIPD");
        auto* indTo = form.findChild<QLineEdit*>("txtIndTo");
        ui::FlexGrid* fg = form.grid();
        Keyboard::pressButton(&form, "cmdAdd");
        ASSERT_TRUE(form.entering());

        // Leaving the blank store box is its check's affair first.
        Keyboard::focusOn(indTo);
        script().clearRecords();
        // F7 would move the focus away, but the blank box refuses to be left, so the cursor stays
        // and the message appears. Once a valid code is typed the same key gets through.
        Keyboard::press(Qt::Key_F7);
        EXPECT_EQ(Keyboard::focused(), indTo) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(script().messages(), QStringList{"Please enter Store name into Indented To field"});
        Keyboard::retype(tc == "ID" ? "D1" : "S2");

        Keyboard::press(Qt::Key_F7);
        EXPECT_EQ(Keyboard::focused(), narration) << Keyboard::focusPath().toStdString();
        Keyboard::type("urgent");
        EXPECT_EQ(narration->text(), "urgent");

        Keyboard::press(Qt::Key_F9);
        // The focus is compared with the grid's inner view, because that is the widget that holds
        // it and not the grid itself.
        EXPECT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
        fg->setRowCol(1, frmIndent::ColCode);
        Keyboard::typeEnter("I1");
        EXPECT_EQ(fg->textMatrix(1, frmIndent::ColCode), "I1");
        EXPECT_EQ(fg->col(), int(frmIndent::ColQty));

        Keyboard::press(Qt::Key_F12);
        EXPECT_EQ(Keyboard::focused(), ipd) << Keyboard::focusPath().toStdString();
        // Space acts on the box that F12 reached. Ticking it also opens the patient number field
        // for input.
        Keyboard::press(Qt::Key_Space);
        EXPECT_TRUE(ipd->isChecked());
        EXPECT_TRUE(form.findChild<QLineEdit*>("txtIPDno")->isEnabled());

        // From a cell being typed, F12 commits it and goes on.
        Keyboard::press(Qt::Key_F9);
        fg->setRowCol(1, frmIndent::ColQty);
        Keyboard::type("3");
        // The figure must still be in an open editor here; otherwise the F12 below would say
        // nothing about committing a cell on the way out.
        ASSERT_NE(fg->activeEditor(), nullptr);
        Keyboard::press(Qt::Key_F12);
        EXPECT_EQ(Keyboard::focused(), ipd) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(fg->textMatrix(1, frmIndent::ColQty), "3");

        // Viewing: the header boxes cannot be entered; the grid can.
        Keyboard::pressButton(&form, "cmdCancel");
        ASSERT_FALSE(form.entering());
        Keyboard::press(Qt::Key_F9);
        EXPECT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
        // F9 has just put the focus on the grid, so when F7 and F12 meet boxes that cannot be
        // entered, a wrongly moved focus would show in the check that follows.
        Keyboard::press(Qt::Key_F7);
        Keyboard::press(Qt::Key_F12);
        EXPECT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
        form.close();
    }
}

TEST_F(IndentFormTest, LowBalancePickerShowsTheLevelsAndCountAndSaysWhenNothingIsLow)
{
    // Nothing has a reorder level yet: no list, only the message.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, storedate) values "
                   "('G0', 'PU', 'R', 'T1', 'S1', 2, ?), ('G0', 'PU', 'R', 'N1', 'S1', 10, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(10, 0))),
                    conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(10, 0)))});
    // Both receipts are dated a month before the day asked for and leave T1 with 2 and N1 with 10,
    // so the empty result comes from the missing levels and not from missing stock.
    EXPECT_TRUE(indents::pickLowBalanceItems("S1", QDate(2024, 5, 1), nullptr).isEmpty());
    EXPECT_EQ(script().messages(), QStringList{"No Item Found Below Reorder Level"});

    // Two levels each for T1 (the largest of each counts); N1 exactly at its level.
    conn().execute("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('T1', 'S1', 5, 50, 1), "
                   "('T1', 'S1', 4, 60, 2), ('N1', 'S1', 10, 20, 3)");
    script().clearRecords();
    QStringList heads, row1;
    QString total;
    // The handler is registered before the picker is called, because the call returns only when
    // its dialog is done. What it reads there goes into the outer variables, to be checked after
    // the dialog is gone.
    Keyboard::answerByKeysOn(script(), "frmLowBalItem", [&](QDialog* d) {
        auto* fg = d->findChild<ui::FlexGrid*>("fg");
        for (int c = 0; c < fg->cols(); ++c)
            heads << fg->textMatrix(0, c);
        total = d->findChild<QLabel*>("lblCount")->text();
        Keyboard::focusOn(fg);
        fg->setRowCol(2, 0);
        Keyboard::enter();   // marks T1, the last row: the cursor stays
        for (int c = 0; c < fg->cols(); ++c)
            row1 << fg->textMatrix(2, c);
        EXPECT_EQ(fg->row(), 2);
        // F5 ends the dialog and hands back the marked items, so the row with its mark has to be
        // read before it.
        Keyboard::press(Qt::Key_F5);
    });
    const QStringList chosen = indents::pickLowBalanceItems("S1", QDate(2024, 5, 1), nullptr);
    EXPECT_EQ(heads, (QStringList{"Code", "Name", "Balance", "Reorder Level", "Max Level", "Min Level", "Select"}));
    // Each level takes its own largest value, so the row mixes both records of T1: 5 from 5 and 4,
    // 60 from 50 and 60, 2 from 1 and 2.
    EXPECT_EQ(row1, (QStringList{"T1", "INSULIN PEN", "2", "5", "60", "2", "*"}));
    // The count of two includes N1, whose balance of 10 equals its level of 10: an item at its
    // level is listed, not just one below it.
    EXPECT_EQ(total, "Total Entry Found :- 2");
    // N1 was listed but not marked, so it must not come back.
    EXPECT_EQ(chosen, QStringList{"T1"});
    EXPECT_TRUE(script().messages().isEmpty());
}

// Esc over an indent being entered asks before the typing goes; No keeps it.
TEST_F(IndentFormTest, EscOverAnIndentBeingEnteredAsksFirst)
{
    frmIndent form;
    form.tc = "II";
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "cmdAdd");
    Keyboard::fill(form.findChild<QLineEdit*>("txtIndTo"), "S2");
    Keyboard::focusOn(form.findChild<QLineEdit*>("IndBy"));
    Keyboard::type("Sister Mary");
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::esc();
    EXPECT_EQ(script().messages(), QStringList{"This entry is not saved. Do you want to close without saving it?"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.findChild<QLineEdit*>("IndBy")->text(), "Sister Mary");

    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    // Yes must close the form at once; a second question on the way out would make this count two.
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_FALSE(form.isVisible());
}

// The bottom line names the keys the form answers, in every mode: the line
// keys only where lines are entered.
TEST_F(IndentFormTest, TheBottomLineShowsTheKeysOfTheMode)
{
    const QStringList all{"F9: Items Tab", "F12: Other Information", "F6: Delete Item Entry",
                          "F10: Show Items below Reorder Level", "F7: Add Narration"};
    // The browsing modes lack the F6 and F10 hints, since those keys remove or add lines and no
    // lines are entered there.
    const QStringList browsing{"F9: Items Tab", "F12: Other Information", "F7: Add Narration"};
    const struct {
        const char* tc;
        bool approved;
        QStringList hints;
    } cases[] = {{"II", false, all}, {"II", true, all}, {"ID", false, all}, {"IR", true, browsing}, {"RD", false, browsing}};
    for (const auto& c : cases) {
        const QString tc = QString::fromLatin1(c.tc);
        SCOPED_TRACE(c.tc);
        // The constructor is given ID for the RD case, and the RD kind reaches the form through tc
        // on the next line.
        frmIndent form(nullptr, tc == "RD" ? QStringLiteral("ID") : tc);
        form.tc = tc;
        form.isApproved = c.approved;
        Keyboard::activate(&form);
        // Left to right as they stand.
        QMap<int, QString> atX;
        // A QMap is walked in ascending key order, so keying by horizontal position gives the
        // hints from left to right whatever order findChildren returns. Two labels at the same
        // position would overwrite each other, and the comparison would fail on the missing one.
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->isVisible() && l->text().startsWith('F') && l->text().contains(':'))
                atX.insert(l->mapTo(&form, QPoint(0, 0)).x(), l->text());
        EXPECT_EQ(atX.values().join('|').toStdString(), c.hints.join('|').toStdString());
        EXPECT_TRUE(vqtest::screenFitFaults(&form).isEmpty()) << vqtest::screenFitFaults(&form).join('\n').toStdString();
        form.close();
    }
}

// Alt+I, Alt+D and Alt+E take the cursor to the number, the date and the
// "Indented By" box where they take input; while an indent is shown, Alt+E
// is still the Edit button's.
TEST_F(IndentFormTest, TheHeaderLabelsTakeTheCursorToTheirBoxesByTheirAltLetters)
{
    gUserRole = QStringLiteral("MANAGER");
    for (const char* kind : {"II", "ID"}) {
        SCOPED_TRACE(kind);
        const QString tc = QString::fromLatin1(kind);
        // An indent must exist beforehand, so that after Cancel the form has one to show and Alt+E
        // has something to edit.
        saved(tc, 1);
        frmIndent form(nullptr, tc);
        form.tc = tc;
        Keyboard::activate(&form);
        auto* date = form.findChild<QWidget*>("zuDate1");
        auto* indBy = form.findChild<QLineEdit*>("IndBy");
        EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(form.entering());
        EXPECT_EQ(form.findChild<QLabel*>("lblBillNo")->text(), "&Indent No");
        EXPECT_EQ(form.findChild<QLabel*>("lblDate")->text(), "&Date");
        // The letter E is marked on this label only during entry. While an indent is shown the
        // Edit button owns Alt+E, and Qt does not trigger a shortcut normally when two enabled
        // widgets claim it; hence the plain text expected after Cancel.
        EXPECT_EQ(form.findChild<QLabel*>("lblIndBy")->text(), "Ind&ented By");
        EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
        Keyboard::press(Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(Keyboard::focused(), indBy) << Keyboard::focusPath().toStdString();
        Keyboard::type("Ward boy");
        EXPECT_EQ(indBy->text(), "Ward boy");
        Keyboard::press(Qt::Key_D, Qt::AltModifier);
        // The date box may hand the focus to a child widget, so either the box or something inside
        // it counts as reached.
        EXPECT_TRUE(Keyboard::focused() == date || date->isAncestorOf(Keyboard::focused()))
            << Keyboard::focusPath().toStdString();
        // The number is given at the save: Alt+I leaves the cursor where it is.
        Keyboard::press(Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(Keyboard::focused() == date || date->isAncestorOf(Keyboard::focused()))
            << Keyboard::focusPath().toStdString();
        Keyboard::pressButton(&form, "cmdCancel");
        ASSERT_FALSE(form.entering());
        EXPECT_EQ(form.findChild<QLabel*>("lblIndBy")->text(), "Indented By");
        EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
        // A department indent is never approved: Edit stays open to it.
        if (tc == "ID") {
            script().clearRecords();
            Keyboard::press(Qt::Key_E, Qt::AltModifier);
            EXPECT_TRUE(form.entering()) << script().messages().join("|").toStdString();
            // The saved name is back, which shows that "Ward boy", typed before Cancel, was
            // dropped and not carried into this edit.
            EXPECT_EQ(indBy->text(), "Sister O'Hara");
            Keyboard::pressButton(&form, "cmdCancel");
        }
        form.close();
    }
    // The received view is browsed by number: Alt+I takes the cursor there.
    const QStringList nos = saved("II", 1);
    gStoreGroup = "S2";
    frmIndent view;
    view.tc = "IR";
    view.isApproved = true;
    Keyboard::activate(&view);
    Keyboard::press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(Keyboard::focused(), view.findChild<QLineEdit*>("txtBillNo")) << Keyboard::focusPath().toStdString();
    EXPECT_TRUE(vqtest::shortcutClashes(&view).isEmpty()) << vqtest::shortcutClashes(&view).join('\n').toStdString();
}
