// The sale order by keys: whatever key, list or Esc came between, F11 saves
// the lines the grid showed, and an order header that agrees with them and
// with the net box.
#include "order_fixture.h"

#include "GridKeys.h"
#include "controls/lookupdialogs.h"

#include <algorithm>
#include <functional>

using namespace billtest;
using vqtest::Keyboard;

namespace {

// Drives a sale order form through interruptions such as a cancelled list, a deleted line and
// stray keys, then compares the grid, the net box and the stored rows. newOrder builds the same
// two-line order for each case and the case's keys change it. shownLines and savedLines put grid
// and table into one text form, so the two can be compared directly. What the grid shows before
// F11 is the expectation for the save, so it has to be read before that key is pressed.
class SaleOrderLines : public OrderTest {
protected:
    // The real lists, answered by keys.
    void SetUp() override
    {
        OrderTest::SetUp();
        controls::registerLookupDialogs();
    }
    static QStringList shownLines(Bills& b)
    {
        QStringList out;
        // Row 0 holds the headings, so the lines start at row 1. Rows without an item code, such
        // as an entry row not yet used, do not count as lines.
        for (int r = 1; r < b.MSHFlexGrid1->rows(); ++r) {
            const QString code = b.cellText(r, "icode").trimmed();
            if (!code.isEmpty())
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(code)
                           .arg(b.cellValue(r, "qty"))
                           .arg(b.cellValue(r, "rate"))
                           .arg(b.cellValue(r, "amt"));
        }
        // Both lists are sorted, so the comparison ignores row order. Duplicates stay in, so a
        // line saved twice would still show.
        std::sort(out.begin(), out.end());
        return out;
    }
    QStringList savedLines(const QString& no)
    {
        // The columns come in the order shownLines uses, and rows() joins them with the same bar,
        // so a line of 3 x 100 reads I2|3|100|300 from either side.
        QStringList out = rows("select icode, qty, rate, amt from ordertr where billno = ? and tc = 'SO'", {no});
        std::sort(out.begin(), out.end());
        return out;
    }
    void onCell(Bills& b, int row, const char* field)
    {
        // The cell is set directly, not reached by arrow keys, so a case starts from a known place
        // whatever the keys before it did. The grid then takes the focus so that the next keys
        // reach it.
        b.MSHFlexGrid1->setRowCol(row, b.gridCol(QString::fromLatin1(field)));
        b.runtime().setFocusUnchecked(b.MSHFlexGrid1);
    }
    void codeOverLine(Bills& b, int row, const char* code, std::function<void()> inList)
    {
        onCell(b, row, "icode");
        vqtest::clerkTypes(QString::fromLatin1(code));
        // The answer is set up before Enter, because Enter is what brings up the list and the
        // callback has to be waiting by then.
        if (inList)
            Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), inList);
        Keyboard::enter();
    }
    // A new sale order, I2 3 x 100 and I3 2 x 50, by keys.
    Bills* newOrder(const QString& number)
    {
        Bills* b = openOrder(QStringLiteral("SO"));
        if (!b)
            return nullptr;
        Keyboard::activate(b);
        keyInto(*b, b->bno, number);
        keyInto(*b, b->cno, QStringLiteral("PARTY"));
        keyInto(*b, b->sac, QStringLiteral("SALES"));
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
        // void. A cell that fails is reported and the order is still handed back.
        EXPECT_TRUE(type(*b, 1, "icode", "I2"));
        EXPECT_TRUE(type(*b, 1, "qty", "3"));
        EXPECT_TRUE(type(*b, 1, "rate", "100"));
        EXPECT_TRUE(type(*b, 2, "icode", "I3"));
        EXPECT_TRUE(type(*b, 2, "qty", "2"));
        EXPECT_TRUE(type(*b, 2, "rate", "50"));
        return b;
    }
};

} // namespace

TEST_F(SaleOrderLines, F11SavesTheLinesAndTheTotalsTheScreenShowed)
{
    const QStringList typed{"I2|3|100|300", "I3|2|50|100"};
    const struct Case {
        const char* name;
        std::function<void(Bills&)> keys;
        const char* touched;   // the typed line the keys replace, if any
        QStringList lines;     // what the grid shows, and the save keeps
    } cases[] = {
        {"code over a line, Esc in its list: the line stays",
         [this](Bills& b) { codeOverLine(b, 1, "ZZ", [] { Keyboard::esc(); }); }, nullptr, typed},
        {"the same, then the next line's quantity",
         [this](Bills& b) {
             codeOverLine(b, 1, "ZZ", [] { Keyboard::esc(); });
             Keyboard::press(Qt::Key_Down);
             EXPECT_TRUE(type(b, 2, "qty", "4"));
         },
         nullptr, {"I2|3|100|300", "I3|4|50|200"}},
        {"code over a line, Enter in its list, the quantity typed",
         [this](Bills& b) {
             codeOverLine(b, 1, "ZZ", [] { Keyboard::enter(); });
             EXPECT_TRUE(type(b, 1, "qty", "5"));
             EXPECT_TRUE(type(b, 1, "rate", "10"));
         },
         "I2", {}},
        {"F6 on a line, answered Yes",
         [this](Bills& b) {
             onCell(b, 1, "qty");
             // The Yes is queued before F6, as the question comes up while the key is being
             // handled.
             script().answerMsg(ui::MsgResult::Yes);
             Keyboard::press(Qt::Key_F6);
         },
         nullptr, {"I3|2|50|100"}},
        {"Delete, Home and Down over the lines",
         [this](Bills& b) {
             onCell(b, 1, "qty");
             Keyboard::press(Qt::Key_Delete);
             Keyboard::press(Qt::Key_Home);
             Keyboard::press(Qt::Key_Down);
             Keyboard::press(Qt::Key_Delete);
         },
         nullptr, typed},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so orders of earlier cases are still stored. The counter
        // gives SO0001, SO0002 and so on, which keeps the queries below to the order of this case.
        const QString number = QStringLiteral("SO%1").arg(++n, 4, 10, QLatin1Char('0'));
        Bills* b = newOrder(number);
        ASSERT_TRUE(b);
        ASSERT_EQ(shownLines(*b), typed);
        // Drops the messages of keying the order in, so a failure text shows what the case's own
        // keys brought up.
        script().clearRecords();
        c.keys(*b);
        const QStringList lines = shownLines(*b);
        if (!c.lines.isEmpty())
            EXPECT_EQ(lines.join("; ").toStdString(), c.lines.join("; ").toStdString())
                << script().messages().join("|").toStdString();
        // With Enter the list decides the item, so no exact line can be named. I3|2|50|100 must
        // still be there and the count must stay two: the code replaced the I2 line and did not
        // add one.
        if (c.touched) {
            for (const QString& s : typed)
                if (!s.startsWith(QString::fromLatin1(c.touched) + QLatin1Char('|')))
                    EXPECT_TRUE(lines.contains(s)) << s.toStdString();
            EXPECT_EQ(lines.size(), typed.size());
        }
        // Adds up the fourth field of each line. No case keys a discount, charge or tax, so the
        // net must equal this sum: 300 + 100 = 400 for the untouched pair.
        double gross = 0;
        for (const QString& l : lines)
            gross += l.section(QLatin1Char('|'), 3).toDouble();
        // Read before F11, because a save can open another order form and b may then no longer
        // show this order.
        const double net = b->netAmount();
        EXPECT_NEAR(net, gross, 0.005);
        script().clearRecords();
        Keyboard::press(Qt::Key_F11);
        EXPECT_EQ(savedLines(number).join("; ").toStdString(), lines.join("; ").toStdString())
            << script().messages().join("|").toStdString();
        EXPECT_EQ(rows("select gtot, ramt from orderm where billno = ?", {number}),
                  QStringList{QStringLiteral("%1|%2").arg(gross).arg(net)});
    }
}
