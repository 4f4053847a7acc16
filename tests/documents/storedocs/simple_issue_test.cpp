// The simple issue window: numbering, saving in one go to the tables it
// reads back, marked rows, the stock warning modes and deletion.
#include "storedocs_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "documents/storedocs/DocItems.h"
#include "documents/storedocs/frmissue.h"
#include "startup/tuning.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QTest>

using namespace storedoctest;
using storedocs::frmissue;

namespace {

class SimpleIssueTest : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('AC1', 'Kitchen', 'G', 'S', 0)");
        conn().execute("update MediMast set balance = 10, reorder = 4 where code = 'N1'");
        script().clearRecords();
    }
    // A line typed as a clerk does, from the code cell of the current row
    // (Home from the name cell the grid opens on): code, batch and quantity,
    // each ended by Enter.
    static void typeLine(frmissue& f, const QString& code, const QString& batch, double qty)
    {
        vqtest::Keyboard::focusOn(f.grid()->view());
        if (f.grid()->col() != 0)
            vqtest::Keyboard::press(Qt::Key_Home);
        for (const QString& cell : {code, batch, QString::number(qty)}) {
            // A first key opens the cell's editor: a typed one, or Enter on a cell left blank.
            if (cell.isEmpty())
                vqtest::Keyboard::enter();
            else
                vqtest::Keyboard::type(cell);
            vqtest::Keyboard::enter();
        }
    }
};

} // namespace

TEST_F(SimpleIssueTest, IssueIsNumberedSavedAndShownAgain)
{
    frmissue f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::pressButton(&f, "cmdAdd");
    EXPECT_EQ(f.findChild<QLineEdit*>("TxtSno")->text(), "S00001");
    vqtest::Keyboard::fill(f.findChild<QLineEdit*>("txtissue"), "AC1");
    EXPECT_EQ(f.findChild<QLabel*>("LBLNAME")->text(), "Kitchen");
    vqtest::Keyboard::fill(f.findChild<QLineEdit*>("txtorder"), "ORD'7");
    f.findChild<QDateEdit*>("zud1")->setDate(QDate(2024, 4, 10));   // the date box itself is not under test here
    typeLine(f, "N1", "X1", 2);
    typeLine(f, "I1", "B1", 1);
    typeLine(f, "N1", "", 5);
    EXPECT_EQ(f.grid()->textMatrix(1, 1), "GAUZE");
    EXPECT_EQ(f.grid()->textMatrix(3, 3), "5");
    // The third row is marked as deleted by F6, then the mark is taken off and put back.
    vqtest::Keyboard::press(Qt::Key_Up);
    ASSERT_EQ(f.grid()->row(), 3);
    for (int i = 0; i < 3; ++i) {
        script().answerMsg(ui::MsgResult::Yes);
        vqtest::Keyboard::press(Qt::Key_F6);
    }
    EXPECT_EQ(f.grid()->cellBackColorAt(3, 0), QColor(255, 0, 0));
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages().last(), "Entries saved");
    EXPECT_FALSE(f.isEntryMode());
    EXPECT_EQ(count("StoreBill", "billno = 'S00001' and tc = 'HI' and RI = 'I' and acode = 'AC1' and pbillno = 'ORD''7'"),
              1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'S00001' and tc = 'HI'"), 2);
    // The batch field is not shown (syiscodefl1 blank), so no batch is kept.
    EXPECT_EQ(count("StoreBillTr", "billno = 'S00001' and codefld1 <> ''"), 0);

    frmissue g;
    vqtest::Keyboard::activate(&g);
    EXPECT_EQ(g.findChild<QLineEdit*>("TxtSno")->text(), "S00001");
    EXPECT_EQ(g.grid()->textMatrix(1, 1), "GAUZE");
    EXPECT_EQ(g.grid()->textMatrix(2, 3), "1");
    EXPECT_EQ(g.grid()->rows(), 4);
    vqtest::Keyboard::pressButton(&g, "cmdAdd");
    EXPECT_EQ(g.findChild<QLineEdit*>("TxtSno")->text(), "S00002");

    // A number held by any document is refused and the entry stays.
    script().clearRecords();
    conn().execute("insert into StoreBill (billno, tc, RI, gcode) values ('S00002', 'DI', 'I', 'S1')");
    typeLine(g, "N1", "", 1);
    vqtest::Keyboard::pressButton(&g, "cmdOK");
    EXPECT_EQ(messages(), QStringList{"This sno already exists"});
    EXPECT_TRUE(g.isEntryMode());
    EXPECT_EQ(count("StoreBill", "tc = 'HI'"), 1);

    // Deleting takes the header and its lines.
    script().clearRecords();
    vqtest::Keyboard::pressButton(&g, "cmdCancel");
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::pressButton(&g, "cmdDelete");
    EXPECT_EQ(count("StoreBill", "tc = 'HI'"), 0);
    EXPECT_EQ(count("StoreBillTr", "tc = 'HI'"), 0);
}

TEST_F(SimpleIssueTest, StockWarningModes)
{
    struct Case {
        const char* mode;
        ui::MsgResult answer;
        double qty;
        bool passes;
        QStringList shown;
    };
    const QString ask = "The Issue quanity is greater than stock,  Do you want to continue";
    const QList<Case> cases = {
        {"W", ui::MsgResult::No, 12, false, {ask}},
        {"W", ui::MsgResult::Yes, 12, true, {ask}},
        {"E", ui::MsgResult::OK, 12, false, {"The Issue quanity is greater than stock"}},
        {"X", ui::MsgResult::OK, 12, true, {"The Issue quanity is greater than reorder level"}},
        {"W", ui::MsgResult::OK, 7, true, {"The Issue quanity is greater than reorder level"}},
        {"W", ui::MsgResult::OK, 6, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.qty));
        first::saveTuningValue("syimwarn", QString::fromLatin1(c.mode));
        script().clearRecords();
        frmissue f;
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::pressButton(&f, "cmdAdd");
        script().answerMsg(c.answer);
        typeLine(f, "N1", "", c.qty);
        EXPECT_EQ(messages(), c.shown);
        // A quantity that passes is in its cell and the next row's code is
        // current; one refused stays in its editor.
        EXPECT_EQ(f.grid()->textMatrix(1, 3), c.passes ? QString::number(c.qty) : QString());
        EXPECT_EQ(f.grid()->row(), c.passes ? 2 : 1);
    }
}

// Esc closes the window as in the other documents, asking first while an
// issue is being entered (No the default).
TEST_F(SimpleIssueTest, EscAsksBeforeAnOpenIssueGoesAndClosesABrowsedOne)
{
    frmissue f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::pressButton(&f, "cmdAdd");
    ASSERT_TRUE(f.isEntryMode());
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::esc();
    ASSERT_EQ(messages(), QStringList{storedocs::DocItems::leaveQuestion()});
    EXPECT_EQ(script().lastMessage().defaultButton, 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isEntryMode());
    vqtest::Keyboard::pressButton(&f, "cmdCancel");
    ASSERT_FALSE(f.isEntryMode());
    script().clearRecords();
    vqtest::Keyboard::esc();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// The item name is never typed into: a letter there moves nothing, not even
// to the line whose name starts with it.
TEST_F(SimpleIssueTest, ALetterOnTheItemNameDoesNothing)
{
    frmissue f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::pressButton(&f, "cmdAdd");
    vqtest::Keyboard::fill(f.findChild<QLineEdit*>("txtissue"), "AC1");
    typeLine(f, "N1", "X1", 2);
    typeLine(f, "I1", "B1", 1);
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->row(), 3);
    const QString line1 = g->rowText(1), line2 = g->rowText(2);
    for (int row : {3, 1}) {
        SCOPED_TRACE(row);
        g->setRowCol(row, 0);
        vqtest::Keyboard::press(Qt::Key_Right);
        ASSERT_EQ(g->col(), 1);
        for (const char* letter : {"G", "S", "x"}) {
            vqtest::clerkPause();
            vqtest::Keyboard::type(QString::fromLatin1(letter));
            EXPECT_EQ(g->row(), row) << letter;
            EXPECT_EQ(g->col(), 1) << letter;
            EXPECT_EQ(vqtest::Keyboard::focused(), g->view()) << vqtest::Keyboard::focusPath().toStdString();
        }
        EXPECT_EQ(g->rowText(1), line1);
        EXPECT_EQ(g->rowText(2), line2);
    }
}

// A letter, a space or Backspace on a filled quantity, each followed by
// Enter, and ",500" or ",5" (refused): the quantity stays and is saved as
// it was.
TEST_F(SimpleIssueTest, AKeyThatIsNoFigureKeepsTheQuantity)
{
    frmissue f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::pressButton(&f, "cmdAdd");
    vqtest::Keyboard::fill(f.findChild<QLineEdit*>("txtissue"), "AC1");
    typeLine(f, "N1", "", 2);
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->textMatrix(1, 3), "2");
    vqtest::figuresStayUnderSlips(g, 1, {3}, [g](int col) { vqtest::cellByKeys(g, 1, col); });
    vqtest::commaFirstIsRefused(g, 1, {3}, [g](int col) { vqtest::cellByKeys(g, 1, col); });
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages().last(), "Entries saved");
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where tc = 'HI' and icode = 'N1'"), 2);
}
