// The approved order by keys: whatever key, list or Esc came between, F11
// saves the lines and the order amount the grid and the net box showed, and
// no line that no key touched changes.
#include "orderedit_fixture.h"

#include "GridKeys.h"
#include "controls/lookupdialogs.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

// The order's lines as the grid shows them: code, quantity, rate, amount.
QStringList shownLines(frmSapuOr& f)
{
    // Rows without a code are skipped, so a line blanked by F6 drops out of the list. Sorting lets
    // it be compared with the saved lines whatever order the rows come in.
    QStringList out;
    for (int r = 1; r < f.MSHFlexGrid1->rows(); ++r) {
        const QString code = f.cellText(r, "icode").trimmed();
        if (code.isEmpty())
            continue;
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(code)
                   .arg(f.cellValue(r, "qty"))
                   .arg(f.cellValue(r, "rate"))
                   .arg(f.cellValue(r, "amt"));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each case loads a fresh approved order, presses its keys, reads the grid and the net box, and
// only then saves and compares the tables with what was read.
class OrderLinesShownSaved : public OrderEdit {
protected:
    // The real lists, answered by keys.
    void SetUp() override
    {
        OrderEdit::SetUp();
        controls::registerLookupDialogs();
    }
    void TearDown() override
    {
        // An empty hook is put back before the base class cleans up, so no pick list hook set
        // during this test reaches the next one.
        common::setPickListHook({});
        OrderEdit::TearDown();
    }
    // Gives the stored lines in the same text form and order as shownLines, so that the two lists
    // can be compared directly.
    QStringList savedLines(const QString& no)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, qty, rate, amt from Ordertr where billno = ? and tc = 'PE'"),
            db::CursorType::Static, db::LockType::ReadOnly, {no});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(common::toText(rs.value(0)).trimmed())
                       .arg(common::toDouble(rs.value(1)))
                       .arg(common::toDouble(rs.value(2)))
                       .arg(common::toDouble(rs.value(3)));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The cursor on a line's cell, the grid holding the focus.
    static void onCell(frmSapuOr& f, int row, const char* field)
    {
        f.MSHFlexGrid1->setRowCol(row, f.gridCol(QString::fromLatin1(field)));
        f.runtime().setFocusUnchecked(f.MSHFlexGrid1);
    }
    // A code typed over a line's code and Enter; the list that opens is
    // answered by keys.
    void codeOverLine(frmSapuOr& f, int row, const char* code, std::function<void()> inList)
    {
        onCell(f, row, "icode");
        vqtest::clerkTypes(QString::fromLatin1(code));
        // The answer has to be lined up before Enter, because Enter is what opens the list. An
        // empty inList lines up nothing, for a code that is expected to need no list.
        if (inList)
            Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), inList);
        Keyboard::enter();
    }
};

TEST_F(OrderLinesShownSaved, F11SavesTheLinesAndTheAmountTheScreenShowed)
{
    gUserRole = QStringLiteral("MANAGER");
    // The amount is not always quantity times rate: I1 is 10 at 12.5, which makes 125, but its
    // line holds 112.5.
    const QStringList stored{"I1|10|12.5|112.5", "N1|4|25|100", "T1|2|300|600"};
    const struct Case {
        const char* name;
        std::function<void(frmSapuOr&)> keys;
        const char* touched;   // the stored line the keys replace, if any
        // Left empty where the new line's rate and amount are not spelled out; the grid is then
        // checked through touched, and against the saved lines.
        QStringList lines;   // what the grid shows, and the save keeps
    } cases[] = {
        {"code over a line, Esc in its list: the line stays",
         [this](frmSapuOr& f) { codeOverLine(f, 1, "AM", [] { Keyboard::esc(); }); },
         nullptr, stored},
        {"the same, then a quantity typed on the next line",
         [this](frmSapuOr& f) {
             // The code given up on row 1 must leave I1 whole, while row 2 alone changes: 5 at 25
             // makes 125.
             codeOverLine(f, 1, "AM", [] { Keyboard::esc(); });
             Keyboard::press(Qt::Key_Down);
             EXPECT_TRUE(type(f, 2, "qty", "5"));
         },
         nullptr, {"I1|10|12.5|112.5", "N1|5|25|125", "T1|2|300|600"}},
        {"code over a line, Enter in its list takes the item chosen, its quantity typed",
         [this](frmSapuOr& f) {
             // Enter takes whichever item the list has current, so the case names only T1 as
             // replaced and leaves the new line open.
             codeOverLine(f, 3, "ZZ", [] { Keyboard::enter(); });
             EXPECT_TRUE(type(f, 3, "qty", "3"));
         },
         "T1", {}},
        {"a known code over a line, then its quantity",
         [this](frmSapuOr& f) {
             // T1 then stands on two rows. The stored T1 line must still be there unchanged, and
             // only N1 may be missing.
             codeOverLine(f, 2, "T1", {});
             EXPECT_TRUE(type(f, 2, "qty", "7"));
         },
         "N1", {}},
        {"F6 on a line, answered Yes",
         [this](frmSapuOr& f) {
             onCell(f, 2, "qty");
             // The Yes is queued first, since the question comes up while F6 is being handled.
             script().answerMsg(ui::MsgResult::Yes);
             Keyboard::press(Qt::Key_F6);
         },
         nullptr, {"I1|10|12.5|112.5", "T1|2|300|600"}},
        {"Delete, Home and Down over the lines",
         [](frmSapuOr& f) {
             // Delete on a cell is expected to clear nothing here, unlike F6, which removes the
             // line.
             onCell(f, 1, "qty");
             Keyboard::press(Qt::Key_Delete);
             Keyboard::press(Qt::Key_Home);
             Keyboard::press(Qt::Key_Down);
             Keyboard::press(Qt::Key_Delete);
         },
         nullptr, stored},
        {"a quantity typed, then Esc in its editor",
         [](frmSapuOr& f) {
             onCell(f, 1, "qty");
             vqtest::clerkTypes("9");
             Keyboard::esc();
         },
         nullptr, stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString no = approvedOrder();
        // If the order did not start from these lines, the comparisons below would prove nothing,
        // so the case stops here.
        ASSERT_EQ(savedLines(no), stored);
        frmSapuOr* f = openForm(no);
        ASSERT_TRUE(f);
        script().clearRecords();
        c.keys(*f);
        const QStringList lines = shownLines(*f);
        if (!c.lines.isEmpty())
            EXPECT_EQ(lines.join("; ").toStdString(), c.lines.join("; ").toStdString())
                << script().messages().join("|").toStdString();
        // No line that no key touched changed.
        if (c.touched) {
            // The bar after the code keeps a touched "T1" from also excusing a code that merely
            // begins with T1. With the count below, exactly one line can have been replaced.
            for (const QString& s : stored)
                if (!s.startsWith(QString::fromLatin1(c.touched) + QLatin1Char('|')))
                    EXPECT_TRUE(lines.contains(s)) << s.toStdString();
            EXPECT_EQ(lines.size(), stored.size());
        }
        // Read before F11, as a save that goes through closes the window and f must not be used
        // after it.
        const double net = common::toDouble(f->tnet->text());
        // Keys may leave an editor open over the grid. It is closed after the lines were read, so
        // a change made by this Esc would show up as a difference from the saved lines.
        if (f->visibleEditor())
            Keyboard::esc();
        script().clearRecords();
        Keyboard::press(Qt::Key_F11);
        // Compared with what the grid showed, not with the case's own list, so the cases without a
        // list are checked as well.
        EXPECT_EQ(savedLines(no).join("; ").toStdString(), lines.join("; ").toStdString())
            << script().messages().join("|").toStdString();
        // The net comes from the text of a box, so the stored amount may differ from it by up to
        // half a hundredth.
        EXPECT_NEAR(number("select ramt from OrderM where billno = ?", {no}), net, 0.005);
    }
}

} // namespace
