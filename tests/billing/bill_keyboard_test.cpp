// The bill form typed from the keyboard only: item codes (one chosen from
// the list by name), the batch from the batch window, quantities with
// decimals and an expiry typed with separators, saved with F11.
#include "bill_grid_fixture.h"

#include "DocumentPages.h"
#include "billing/frmentbatchw.h"

#include <QApplication>
#include <QTest>

using namespace billtest;
using vqtest::Keyboard;

namespace {

class BillKeys : public BillGridTest {
protected:
    void header(Bills& b, const QString& number)
    {
        Keyboard::activate(&b);
        b.setFocusTo(b.bno);
        Keyboard::press(Qt::Key_Home);
        Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        Keyboard::type(number);
        b.setFocusTo(b.cno);
        Keyboard::type(QStringLiteral("PARTY"));
        b.setFocusTo(b.sac);
        Keyboard::type(QStringLiteral("SALES"));
        b.setFocusTo(b.MSHFlexGrid1);
        b.MSHFlexGrid1->setRow(1);
        b.MSHFlexGrid1->setCol(b.gridCol(QStringLiteral("icode")));
    }
    // Types into the cell under the cursor (the first key opens the editor)
    // and leaves with Enter; the cursor must be on field.
    void cellEnter(Bills& b, const char* field, const QString& text)
    {
        ASSERT_EQ(b.MSHFlexGrid1->col(), b.gridCol(QString::fromLatin1(field)))
            << "cursor on " << b.MSHFlexGrid1->textMatrix(0, b.MSHFlexGrid1->col()).toStdString() << ", wanted "
            << field;
        Keyboard::typeEnter(text);
    }
    // The cursor to a cell of the current line (as a click or the arrows do).
    void walkTo(Bills& b, const char* field)
    {
        b.MSHFlexGrid1->setCol(b.gridCol(QString::fromLatin1(field)));
        if (!b.MSHFlexGrid1->isAncestorOf(Keyboard::focused()))
            b.setFocusTo(b.MSHFlexGrid1);
    }
    QStringList savedLines(const QString& billno)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, codefld1, qty, rate, expdt from billtr where billno = ? order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {billno});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                            QString::number(common::toDouble(rs.value(2))), QString::number(common::toDouble(rs.value(3))),
                            rs.value(4).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")));
        return out;
    }
};

} // namespace

TEST_F(BillKeys, ThreeLinesTypedFromTheKeyboardAreWhatIsSaved)
{
    setSetting("syimbatchw", "Y");
    setSetting("syiscodefl1", "Batch");
    setSetting("syisexpdt", "Y");
    conn().execute("insert into billtr (billno, tc, icode, codefld1, qty, qty2, qty3, ri, Date, expdt, sno) values "
                   "('P1', 'PU', 'I1', 'BA', 5, 0, 0, 'R', ?, ?, 1)",
                   {QDateTime(QDate(2026, 1, 5), QTime(0, 0)), QDateTime(QDate(2027, 3, 31), QTime(0, 0))});
    conn().execute("insert into billtr (billno, tc, icode, codefld1, qty, qty2, qty3, ri, Date, sno) values "
                   "('P1', 'PU', 'I1', 'BB', 7, 0, 0, 'R', ?, 2)",
                   {QDateTime(QDate(2026, 1, 5), QTime(0, 0))});
    auto b = openForm(QStringLiteral("SALE"));
    header(*b, QStringLiteral("SA0001"));

    // Line 1: I1 by code; the batch window answered by keys (Enter marks the
    // batch under the cursor, F5 takes the marked ones).
    Keyboard::answerByKeys(script(), QStringLiteral("frmentbatchw"), [] {
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    cellEnter(*b, "icode", QStringLiteral("I1"));
    EXPECT_EQ(cell(*b, 1, "codefld1"), QStringLiteral("BA"));
    b->MSHFlexGrid1->setCol(b->gridCol(QStringLiteral("expdt")));
    Keyboard::typeEnter(QStringLiteral("31/12/2028"));
    EXPECT_EQ(cell(*b, 1, "expdt"), QStringLiteral("31/Dec/2028"));
    walkTo(*b, "qty");
    cellEnter(*b, "qty", QStringLiteral("2.5"));
    walkTo(*b, "rate");
    cellEnter(*b, "rate", QStringLiteral("12"));

    // Line 2: chosen from the list by its name.
    // Add (clicked, or reached past the last column) starts line 2.
    b->setFocusTo(b->addButton);
    Keyboard::enter();
    EXPECT_EQ(b->MSHFlexGrid1->row(), 2);
    cellEnter(*b, "icode", QStringLiteral("Item I2"));
    EXPECT_EQ(cell(*b, 2, "icode"), QStringLiteral("I2"));
    walkTo(*b, "qty");
    cellEnter(*b, "qty", QStringLiteral("1.25"));
    walkTo(*b, "rate");
    cellEnter(*b, "rate", QStringLiteral("8"));

    // Line 3, saved with F11 while the rate editor is still open.
    // Add (clicked, or reached past the last column) starts line 3.
    b->setFocusTo(b->addButton);
    Keyboard::enter();
    EXPECT_EQ(b->MSHFlexGrid1->row(), 3);
    cellEnter(*b, "icode", QStringLiteral("I3"));
    walkTo(*b, "qty");
    cellEnter(*b, "qty", QStringLiteral("3"));
    walkTo(*b, "rate");
    Keyboard::type(QStringLiteral("4.5"));
    ASSERT_TRUE(b->visibleEditor());
    Keyboard::press(Qt::Key_F11);

    ASSERT_EQ(count("billtr", "billno = 'SA0001'"), 3) << script().messages().join('\n').toStdString();
    EXPECT_EQ(savedLines(QStringLiteral("SA0001")),
              (QStringList{"I1|BA|2.5|12|2028-12-31", "I2||1.25|8|1899-12-30", "I3||3|4.5|1899-12-30"}));
}

TEST_F(BillKeys, EnterGoesFromTheBillNumberToTheDateAndTheParty)
{
    auto b = openForm(QStringLiteral("SALE"));
    Keyboard::activate(b.get());
    b->setFocusTo(b->bno);
    Keyboard::press(Qt::Key_Home);
    Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    Keyboard::typeEnter(QStringLiteral("SA0003"));
    // Through the date (and the supplier's bill number where shown), never the totals.
    for (int i = 0; i < 3 && Keyboard::focused() != b->cno; ++i)
        Keyboard::enter();
    EXPECT_EQ(Keyboard::focused(), b->cno) << Keyboard::focusPath().toStdString();
}

TEST_F(BillKeys, EnterInAnEditorCommitsTheCellAndEscCancelsIt)
{
    auto b = openForm(QStringLiteral("SALE"));
    header(*b, QStringLiteral("SA0002"));
    Keyboard::type(QStringLiteral("I1"));
    ASSERT_EQ(Keyboard::focused(), b->Text1);
    // The editor lies over its cell.
    const QRect cellAt(b->MSHFlexGrid1->mapTo(b.get(), b->MSHFlexGrid1->cellRect(1, b->gridCol("icode")).topLeft()),
                       QSize(4, 4));
    EXPECT_TRUE(QRect(b->Text1->mapTo(b.get(), QPoint(0, 0)), b->Text1->size()).intersects(cellAt));
    Keyboard::enter();
    EXPECT_EQ(cell(*b, 1, "icode"), QStringLiteral("I1"));
    EXPECT_FALSE(b->visibleEditor());
    EXPECT_TRUE(b->MSHFlexGrid1->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    // Esc in an editor puts it away and keeps the window open.
    Keyboard::type(QStringLiteral("9"));
    ASSERT_TRUE(b->visibleEditor());
    Keyboard::esc();
    EXPECT_FALSE(b->visibleEditor());
    EXPECT_TRUE(b->isVisible());
}

namespace {

// Esc over a new bill with a line typed asks before the bill goes; No keeps
// it; a bill with nothing typed closes without a word.
TEST_F(BillKeys, EscOverANewBillWithALineAsksFirst)
{
    auto b = openForm(QStringLiteral("SALE"));
    header(*b, QStringLiteral("SA0003"));
    Keyboard::typeEnter(QStringLiteral("I1"));
    ASSERT_EQ(cell(*b, 1, "icode"), QStringLiteral("I1"));
    b->setFocusTo(b->cno);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::esc();
    EXPECT_EQ(script().messages(), QStringList{"This entry is not saved. Do you want to close without saving it?"});
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(cell(*b, 1, "icode"), QStringLiteral("I1"));
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_FALSE(b->isVisible());

    auto empty = openForm(QStringLiteral("SALE"));
    Keyboard::activate(empty.get());
    script().clearRecords();
    Keyboard::esc();
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_FALSE(empty->isVisible());
}

} // namespace

// A line the posting core refuses, from either page: the Items page comes
// forward with the cursor on that line's cell the refusal names, the next
// figure typed there and in no other cell.
TEST_F(BillKeys, ALineRefusedFromEitherPageGetsTheCursorOnTheCellItNames)
{
    const struct {
        const char* name;
        const char* qty;
        const char* rate;
        const char* message;   // begins the refusal
        const char* field;     // the cell it names
    } cases[] = {
        {"rate too large", "3", "1000000000000", "Rate of item 'I3'", "rate"},
        {"quantity too large", "1000000000000", "8", "Quantity of item 'I3'", "qty"},
    };
    for (const auto& k : cases)
        for (const auto& page : vqtest::kDocumentPages) {
            SCOPED_TRACE(page.page);
            SCOPED_TRACE(k.name);
            auto b = openForm(QStringLiteral("SALE"));
            header(*b, QStringLiteral("SA0001"));
            cellEnter(*b, "icode", QStringLiteral("I2"));
            walkTo(*b, "qty");
            cellEnter(*b, "qty", QStringLiteral("1"));
            walkTo(*b, "rate");
            cellEnter(*b, "rate", QStringLiteral("8"));
            b->setFocusTo(b->addButton);
            Keyboard::enter();
            ASSERT_EQ(b->MSHFlexGrid1->row(), 2);
            cellEnter(*b, "icode", QStringLiteral("I3"));
            walkTo(*b, "qty");
            cellEnter(*b, "qty", QString::fromLatin1(k.qty));
            walkTo(*b, "rate");
            cellEnter(*b, "rate", QString::fromLatin1(k.rate));
            const QStringList fields = {"icode", "qty", "rate"};
            QStringList before;
            for (int r = 1; r <= 2; ++r)
                for (const QString& f : fields)
                    before << cell(*b, r, f.toLatin1().constData());
            b->MSHFlexGrid1->setRowCol(1, b->gridCol(QStringLiteral("icode")));
            Keyboard::press(page.key);
            ASSERT_EQ(b->tab1->currentIndex(), page.index);
            script().clearRecords();
            Keyboard::press(Qt::Key_F11);
            ASSERT_FALSE(script().messages().isEmpty());
            EXPECT_TRUE(script().messages().first().startsWith(QString::fromLatin1(k.message)))
                << script().messages().join('|').toStdString();
            EXPECT_EQ(count("billtr", "billno = 'SA0001'"), 0);
            EXPECT_EQ(b->tab1->currentIndex(), 0);
            EXPECT_EQ(std::pair(b->MSHFlexGrid1->row(), b->MSHFlexGrid1->col()),
                      std::pair(2, b->gridCol(QString::fromLatin1(k.field))));
            EXPECT_TRUE(b->MSHFlexGrid1->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(QStringLiteral("4"));
            EXPECT_EQ(cell(*b, 2, k.field).toDouble(), 4);
            int i = 0;
            for (int r = 1; r <= 2; ++r)
                for (const QString& f : fields) {
                    if (r != 2 || f != QLatin1String(k.field))
                        EXPECT_EQ(cell(*b, r, f.toLatin1().constData()), before.at(i)) << r << " " << f.toStdString();
                    ++i;
                }
        }
}
