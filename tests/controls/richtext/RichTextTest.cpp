// The rich-text editor: formatting round trips through RTF, OK and Exit,
// saving to a file, blank commands, find and replace; the small rich-text
// box; the spelling list and the spell check on the database under test.
#include "../controls_fixture.h"

#include "common/tablebuilder.h"
#include "controls/formservices.h"
#include "controls/richtext/SpellCheck.h"
#include "controls/richtext/frmRichtxt.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

using controls::frmRichtxt;

namespace {

// Registers the rich-text forms for each test on top of ControlsTest. The tests queue their
// answers to dialogs on script() before the call that opens the dialog, then read back what the
// user would have been told.
class RichTextTest : public ctest::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        controls::registerRichText();
    }
    void TearDown() override
    {
        // The two names leave the form registry before the base class tears down, the reverse
        // order of SetUp, so a later test starts without them.
        ui::formRegistry().remove(QStringLiteral("frmRichtxt"));
        ui::formRegistry().remove(QStringLiteral("frmrichtbox"));
        ControlsTest::TearDown();
    }
    // Selects [from, to) of the editor's text.
    static void select(QTextEdit* box, int from, int to)
    {
        QTextCursor c = box->textCursor();
        // The anchor goes down first and the caret then moves with KeepAnchor. With from equal to
        // to, this just places the caret and clears any selection.
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    // Gives the format of the character at pos. QTextCursor::charFormat reports on the character
    // before the cursor, hence pos + 1: for pos 0 the cursor stands at 1 and describes the first
    // letter. The const_cast is there because a cursor takes a non-const document; nothing is
    // changed through it.
    static QTextCharFormat formatAt(const QTextDocument& doc, int pos)
    {
        QTextCursor c(const_cast<QTextDocument*>(&doc));
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    // Reads the whole spelling list back, sorted by the database, so the order of upper and lower
    // case follows its collation and not QString's comparison.
    QStringList words()
    {
        QStringList out;
        for (db::Recordset rs = conn().openRecordset(QStringLiteral("select code from spellcheck order by code")); !rs.eof();
             rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }
};

TEST_F(RichTextTest, FormattingRoundTripsThroughRtfAndTheEditorAgain)
{
    frmRichtxt ed;
    // The offsets below count each line break as one character: Bold 0-4, italic 5-11, under
    // 12-17, Big 18-21, red 22-25, centred 26-33, and Right from 34.
    ed.txtrtf = rtf::fromPlainText(QStringLiteral("Bold italic under\nBig red centred\nRight"));
    ed.load();
    QTextEdit* box = ed.RTB1;
    select(box, 0, 4);
    ed.toolbarCommand(QStringLiteral("BOLD"));
    select(box, 5, 11);
    ed.toolbarCommand(QStringLiteral("ITALIC"));
    select(box, 12, 17);
    ed.toolbarCommand(QStringLiteral("UNDER"));
    select(box, 18, 21);
    ed.sizecombo->setCurrentText(QStringLiteral("24"));
    // setCurrentText changes the combo without sending textActivated, which Qt keeps for a choice
    // by the user, so the signal is sent by hand to apply the size.
    emit ed.sizecombo->textActivated(QStringLiteral("24"));
    select(box, 22, 25);
    // The colour must be waiting before PAINT runs, because the command asks for it at once.
    script().answerColor(QColor(255, 0, 0));
    ed.toolbarCommand(QStringLiteral("PAINT"));
    // An empty selection is enough here: alignment and bullets belong to the paragraph, so a caret
    // anywhere in the line reaches all of it.
    select(box, 26, 26);
    ed.toolbarCommand(QStringLiteral("CENTER"));
    select(box, 35, 35);
    ed.toolbarCommand(QStringLiteral("RIGHT"));
    ed.toolbarCommand(QStringLiteral("BULLET"));
    ed.ok();
    ASSERT_TRUE(ed.txtrtf.startsWith(QStringLiteral("{\\rtf")));

    // A new editor over the handed-back text sees the same formats.
    frmRichtxt again;
    again.txtrtf = ed.txtrtf;
    again.load();
    const QTextDocument& doc = *again.RTB1->document();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Bold italic under\nBig red centred\nRight"));
    EXPECT_EQ(doc.blockCount(), 3);
    EXPECT_GE(formatAt(doc, 0).fontWeight(), QFont::Bold);
    // Position 5 is the first letter of "italic". It guards against bold running on past the end
    // of its selection.
    EXPECT_LT(formatAt(doc, 5).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, 6).fontItalic());
    EXPECT_FALSE(formatAt(doc, 0).fontItalic());
    EXPECT_TRUE(formatAt(doc, 13).fontUnderline());
    EXPECT_DOUBLE_EQ(formatAt(doc, 19).fontPointSize(), 24);
    EXPECT_EQ(formatAt(doc, 23).foreground().color(), QColor(255, 0, 0));
    EXPECT_NE(formatAt(doc, 19).foreground().color(), QColor(255, 0, 0));
    // Alignment is a set of flags that can hold a vertical part too, so single bits are tested
    // instead of comparing for equality.
    EXPECT_TRUE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignRight);
    EXPECT_FALSE(doc.findBlockByNumber(0).blockFormat().alignment() & (Qt::AlignRight | Qt::AlignHCenter));
    // textList is null for a block outside any list, so these two lines show that the bullet
    // reached the third line and did not spread to the second.
    EXPECT_NE(doc.findBlockByNumber(2).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), nullptr);
    // The toolbar shows the selection's state.
    select(again.RTB1, 1, 2);
    // Characters 1 to 2 lie inside "Bold", and the first line was never aligned, so BOLD and LEFT
    // are the buttons expected to be down.
    EXPECT_TRUE(again.action(QStringLiteral("BOLD"))->isChecked());
    EXPECT_TRUE(again.action(QStringLiteral("LEFT"))->isChecked());
}

TEST_F(RichTextTest, OpenedByNameOkExitBlanksAndCtrlSwitches)
{
    const QString start = rtf::fromPlainText(QStringLiteral("keep me"));
    // Exit after editing leaves the opener's text.
    script().onModal(QStringLiteral("frmRichtxt"), [](QDialog* d) {
        // The cast relies on the handler's form name: the dialog opened under "frmRichtxt" is a
        // frmRichtxt. The text is already loaded when the handler runs, so its edits come after
        // the opener's text.
        auto* ed = static_cast<frmRichtxt*>(d);
        EXPECT_TRUE(ed->isLoaded());
        ed->RTB1->setPlainText(QStringLiteral("changed"));
        ed->cmdCancel->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(common::showRichTextEditor(start, QStringLiteral("Rich Text Box"), false, {}, {}, {}), start);
    // OK on blanks and line breaks gives "".
    script().onModal(QStringLiteral("frmRichtxt"), [](QDialog* d) {
        auto* ed = static_cast<frmRichtxt*>(d);
        ed->RTB1->setPlainText(QStringLiteral("   \n  \n"));
        ed->cmdOK->click();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(common::showRichTextEditor(start, QStringLiteral("Rich Text Box"), false, {}, {}, {}), QString());

    // Ctrl+B keeps its own switch: the first press sets bold even on bold text.
    frmRichtxt ed;
    ed.txtrtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\b bold\\b0\\par}");
    ed.load();
    // The window is opened before the focus is set, since the key presses need a visible widget
    // that has the focus.
    open(&ed);
    ed.RTB1->setFocus();
    select(ed.RTB1, 0, 4);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_GE(formatAt(*ed.RTB1->document(), 1).fontWeight(), QFont::Bold);
    select(ed.RTB1, 0, 4);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_LT(formatAt(*ed.RTB1->document(), 1).fontWeight(), QFont::Bold);
    key(Qt::Key_Escape);
    EXPECT_FALSE(ed.isVisible());
}

TEST_F(RichTextTest, WidthLimitsAndBlankCommands)
{
    // Widths are held between 2000 and 10200: 10920 comes down to 10200, 1500 goes up to 2000, and
    // the two limits themselves stay as they are.
    const std::pair<double, int> widths[] = {{10920, 10200}, {1500, 2000}, {2000, 2000}, {10200, 10200}};
    for (const auto& [given, kept] : widths) {
        frmRichtxt ed;
        ed.maxwid = given;
        ed.load();
        EXPECT_EQ(ed.maxwid, kept) << given;
        // The box is a fifteenth of the kept width in pixels, by whole-number division: 10200
        // gives 680 and 2000 gives 133.
        EXPECT_EQ(ed.RTB1->width(), kept / 15) << given;
    }
    // Entries of 3 and 9 count as typed; 0, 10 and text that is no number fall back to 5.
    const std::pair<const char*, int> counts[] = {{"3", 3}, {"0", 5}, {"10", 5}, {"x", 5}, {"9", 9}};
    frmRichtxt ed;
    ed.load();
    for (const auto& [typed, n] : counts) {
        ed.zuspaces->setText(QLatin1String(typed));
        EXPECT_EQ(ed.blankCount(), n) << typed;
    }
    // F4 moves every selected line n blanks right; F2 puts n blanks in place of the selection.
    ed.zuspaces->setText(QStringLiteral("2"));
    ed.RTB1->setPlainText(QStringLiteral("one\ntwo\nthree"));
    open(&ed);
    ed.RTB1->setFocus();
    // The text is 13 characters long, 3 + 1 + 3 + 1 + 5, so this selects all three lines.
    select(ed.RTB1, 0, 13);
    key(Qt::Key_F4);
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("  one\n  two\n  three"));
    // After F4 "one" stands at 2 to 5. Its two new blanks join the two in front, which leaves four
    // on the first line.
    select(ed.RTB1, 2, 5);
    key(Qt::Key_F2);
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("    \n  two\n  three"));
}

TEST_F(RichTextTest, FindNextAndReplace)
{
    frmRichtxt ed;
    ed.load();
    ed.RTB1->setPlainText(QStringLiteral("Dose dose DOSE"));
    ed.txtfind->setText(QStringLiteral("dose"));
    EXPECT_TRUE(ed.cmdreplace->isEnabled());
    // Matches lie at 0, 5 and 10. With case ignored, a search from a caret at 0 may match at 0
    // itself, and the next one goes on after the selected match.
    select(ed.RTB1, 0, 0);
    ed.findNext();
    EXPECT_EQ(ed.RTB1->textCursor().selectionStart(), 0);
    ed.findNext();
    EXPECT_EQ(ed.RTB1->textCursor().selectionStart(), 5);
    // From here case counts, so only the "dose" at 5 matches.
    ed.Check1->setChecked(true);
    select(ed.RTB1, 14, 14);   // at the end: starts again at 0
    ed.findNext();
    EXPECT_EQ(ed.RTB1->textCursor().selectionStart(), 5);
    ed.findNext();             // no further match: the selection stays, nothing is said
    EXPECT_EQ(ed.RTB1->textCursor().selectionStart(), 5);
    EXPECT_TRUE(script().messages().isEmpty());
    // With no replacement text the user gets a message and the match stays selected, which is why
    // the second replace() below can still act on it.
    ed.replace();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please enter text to be replaced with.")});
    ed.txtreplace->setText(QStringLiteral("tab"));
    ed.replace();
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("Dose tab DOSE"));
    select(ed.RTB1, 3, 3);
    ed.replace();              // nothing selected: nothing changes
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("Dose tab DOSE"));
    ed.txtfind->clear();
    EXPECT_FALSE(ed.cmdreplace->isEnabled());
}

TEST_F(RichTextTest, SavingWritesTheFileAndKeepsTheText)
{
    frmRichtxt ed;
    ed.txtrtf = rtf::fromPlainText(QStringLiteral("Keep this"));
    ed.load();
    const QString file = home.file(QStringLiteral("note.rtf"));
    script().answerFile(file);
    ed.toolbarCommand(QStringLiteral("SAVE"));
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("Keep this"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is parsed as RTF again, not compared as raw text; trimmed() drops a closing line
    // break that the round trip may add.
    EXPECT_EQ(rtf::toPlainText(QString::fromLatin1(f.readAll())).trimmed(), QStringLiteral("Keep this"));
    // A folder that does not exist: the user is told which file, the text stays.
    const QString bad = home.file(QStringLiteral("missing/note.rtf"));
    // NEW first asks whether to save and then for a file name, so the answers are queued in that
    // order. A failed save must stop NEW from emptying the box.
    script().answerMsg(ui::MsgResult::Yes);
    script().answerFile(bad);
    ed.toolbarCommand(QStringLiteral("NEW"));
    EXPECT_TRUE(script().lastMessage().text.contains(bad)) << script().lastMessage().text.toStdString();
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("Keep this"));
    // New without saving empties the box; a cancelled name keeps it.
    script().answerMsg(ui::MsgResult::Yes);
    script().cancelFile();
    ed.toolbarCommand(QStringLiteral("NEW"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Invalid File Name; Can't save"));
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("Keep this"));
    script().answerMsg(ui::MsgResult::No);
    ed.toolbarCommand(QStringLiteral("NEW"));
    EXPECT_TRUE(ed.RTB1->toPlainText().isEmpty());
    // Opening reads the file back and shows its path as the caption.
    script().answerFile(file);
    // The file still holds the text of the first save, since neither later attempt wrote to it.
    ed.toolbarCommand(QStringLiteral("OPEN"));
    EXPECT_EQ(ed.RTB1->toPlainText().trimmed(), QStringLiteral("Keep this"));
    EXPECT_EQ(ed.windowTitle(), file);
}

TEST_F(RichTextTest, DetailsListAndCopyToTheText)
{
    frmRichtxt ed;
    // Only the second slot of det is filled, and it is listed under its own number, 2. The first
    // entry of colldetcap is numbered 12. Empty slots get no line, so with the empty last line the
    // grid has three rows.
    ed.det[1] = rtf::fromPlainText(QStringLiteral("second detail"));
    ed.colldetcap.push_back({rtf::fromPlainText(QStringLiteral("extra")), QString()});
    ed.load();
    EXPECT_TRUE(ed.detcapvisible);
    // The row count is asserted, not just expected, because item() returns null for a missing row
    // and the next lines use its result directly.
    ASSERT_EQ(ed.fg1->rowCount(), 3);
    EXPECT_EQ(ed.fg1->item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(ed.fg1->item(1, 0)->text(), QStringLiteral("12"));
    ed.fg1->setCurrentCell(2, 0);   // the empty last line copies nothing
    ed.copyDetail();
    EXPECT_TRUE(ed.RTB1->toPlainText().isEmpty());
    ed.fg1->setCurrentCell(0, 0);
    // Moving to a row is enough to show its detail; copyDetail then takes it over into the main
    // text.
    EXPECT_EQ(ed.Detailtxt->toPlainText().trimmed(), QStringLiteral("second detail"));
    ed.copyDetail();
    EXPECT_TRUE(ed.RTB1->toPlainText().contains(QStringLiteral("second detail")));

    frmRichtxt none;
    none.load();
    EXPECT_FALSE(none.detcapvisible);
    // Without details the grid still has its empty last line, and the details part stays hidden.
    EXPECT_EQ(none.fg1->rowCount(), 1);
}

TEST_F(RichTextTest, RichTextBoxAppliesFontToTheSelectionOnly)
{
    controls::frmrichtbox box;
    box.textrtf = rtf::fromPlainText(QStringLiteral("plain styled"));
    box.load();
    // Selects "styled". The selection has to survive hfont(), since hcolor() works on it
    // afterwards without selecting again.
    select(box.RichTextBox1, 6, 12);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(18);
    f.setBold(true);
    script().answerFont(f);
    box.hfont();
    script().answerColor(QColor(0, 0, 255));
    box.hcolor();
    box.okcomm();
    // The checks read textrtf, which okcomm() hands back, into a fresh document, so they cover
    // what the opener receives and not just what the box shows.
    QTextDocument doc;
    rtf::read(box.textrtf, doc);
    EXPECT_GE(formatAt(doc, 7).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(formatAt(doc, 7).fontPointSize(), 18);
    EXPECT_EQ(formatAt(doc, 7).foreground().color(), QColor(0, 0, 255));
    EXPECT_LT(formatAt(doc, 1).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, 1).fontPointSize(), 18);
}

TEST_F(RichTextTest, SpellCheckAsksForUnknownWordsAndAddsThem)
{
    // The store's spelling list, as its start makes it.
    common::createOrAlterTable({QStringLiteral("code,code varchar(20) null")}, QStringLiteral("spellcheck"));
    frmRichtxt ed;
    ed.load();
    // The mixed case is deliberate test data: "DOSE" below must match the stored "Dose".
    conn().execute(QStringLiteral("insert into spellcheck (code) values ('tablet'), ('Dose'), ('syrup')"));
    // Words are runs of A-Z/a-z: digits, apostrophes and accents end them.
    const auto w = controls::wordsOf(QString::fromUtf8("abc123def don't caf\u00e9, 9"));
    QStringList got;
    for (const auto& x : w)
        got << QStringLiteral("%1@%2").arg(x.word).arg(x.start);
    EXPECT_EQ(got, (QStringList{"abc@0", "def@6", "don@10", "t@14", "caf@16"}));

    // Known words (any case, as the database compares text): no question.
    ed.RTB1->setPlainText(QStringLiteral("tablet, DOSE"));
    // The result is the number of words looked at, known or not.
    EXPECT_EQ(controls::spellCheck(ed.RTB1), 2);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("SPELL CHECK COMPLETE    ")});
    // Clears the recorded messages so that the counts and positions checked later start from zero.
    script().clearRecords();
    ed.RTB1->setPlainText(QStringLiteral("12, 34 ... !"));
    EXPECT_EQ(controls::spellCheck(ed.RTB1), 0);
    script().clearRecords();

    // An unknown word: asked in capitals, stored as typed, not asked again;
    // close words of the list are offered; the colour goes back.
    ed.RTB1->setPlainText(QStringLiteral("Tablets and Tablets syrup"));
    // The answers go to the questions in text order: Yes for "Tablets", No for "and". The second
    // "Tablets" needs none, because the first was stored by then, yet it still counts towards the
    // four words.
    script().answerMsg(ui::MsgResult::Yes);
    script().answerMsg(ui::MsgResult::No);
    EXPECT_EQ(controls::spellCheck(ed.RTB1), 4);
    const QStringList asked = script().messages();
    // Two questions and the closing message. The size is asserted because the list is indexed
    // next.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], QStringLiteral("Word TABLETS is not in the dictionary, do you want to add it now.\r\n"
                                       "Close words in the dictionary: tablet"));
    EXPECT_EQ(asked[1], QStringLiteral("Word AND is not in the dictionary, do you want to add it now."));
    // "and" was refused and is missing. "tablet" sorting before "Tablets", and "syrup" before
    // both, follows from a database order that ignores case.
    EXPECT_EQ(words(), (QStringList{"Dose", "syrup", "tablet", "Tablets"}));
    EXPECT_EQ(ed.RTB1->textCursor().selectedText(), QStringLiteral("and"));
    // Position 9 is the "n" of "and", the last word asked about: it stays selected, but must not
    // stay red.
    EXPECT_NE(formatAt(*ed.RTB1->document(), 9).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(ed.RTB1->toPlainText(), QStringLiteral("Tablets and Tablets syrup"));

    // A word longer than the list holds is not stored; the user is told.
    script().clearRecords();
    // This word has 24 letters, against the 20 that the code column holds.
    ed.RTB1->setPlainText(QStringLiteral("Pneumonoultramicroscopic"));
    script().answerMsg(ui::MsgResult::Yes);
    controls::spellCheck(ed.RTB1);
    // Message 0 is the question and message 1 the refusal. value(1) gives an empty string if there
    // is no second message, so the check fails instead of crashing.
    EXPECT_TRUE(script().messages().value(1).contains(QStringLiteral("longer than 20")));
    EXPECT_EQ(words().size(), 4);
    // Injection-looking text is only words to the check.
    EXPECT_EQ(controls::spellingSuggestions(QStringLiteral("x'; drop table spellcheck; --")), QStringList());
    EXPECT_EQ(words().size(), 4);
}

}  // namespace
