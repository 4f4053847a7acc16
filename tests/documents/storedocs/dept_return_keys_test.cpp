// The department return typed from the keyboard only, as a clerk types,
// saved with the window's own keys and read back from the database.
#include "storedocs_fixture.h"

#include "Keyboard.h"
#include "documents/storedocs/register_storedocs.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class DeptReturnKeys : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        // Quantities are kept to three decimals.
        if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
            p->varval = QStringLiteral("3");
        else
            gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
    }
    // Alt+A, the date typed with separators, the party, then Tab into the grid.
    void startByKeys(frmStoreDoc& f, const QString& tc, const QString& party)
    {
        f.tc = tc;
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "zuDate1") << Keyboard::focusPath().toStdString();
        Keyboard::type("10-Apr-2024");
        Keyboard::tab();
        EXPECT_EQ(f.findChild<QDateEdit*>("zuDate1")->date(), QDate(2024, 4, 10));
        Keyboard::type(party);
    }
    void tabIntoGrid(frmStoreDoc& f)
    {
        for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
    }
    QStringList savedLines(const QString& billNo)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, codefld1, qty, expdt, storedate from StoreBillTr where billno = ? order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                            QString::number(common::toDouble(rs.value(2))),
                            rs.value(3).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")),
                            rs.value(4).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")));
        return out;
    }
};

} // namespace

TEST_F(DeptReturnKeys, DepartmentReturnTypedFromTheKeyboardIsWhatIsSaved)
{
    frmStoreDoc f;
    startByKeys(f, "DR", "D1");
    tabIntoGrid(f);
    ui::FlexGrid* g = f.grid();
    f.grid()->setRowCol(1, frmStoreDoc::cCode);
    const struct {
        const char* code;
        const char* batch;
        const char* expiry;   // typed with separators
        const char* qty;
    } lines[] = {{"I1", "B1", "31/12/2031", "2.5"}, {"N1", "", "", "1.25"}, {"I1", "B9", "30-Jun-2030", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        SCOPED_TRACE(r);
        ASSERT_EQ(g->row(), r) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(g->col(), int(frmStoreDoc::cCode)) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(g->textMatrix(r, frmStoreDoc::cCode), l.code);
        if (*l.batch) {
            ASSERT_EQ(g->col(), int(frmStoreDoc::cBatch)) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(l.batch);
            ASSERT_EQ(g->col(), int(frmStoreDoc::cExpiry)) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(l.expiry);
        }
        for (int i = 0; i < 6 && g->col() != frmStoreDoc::cQty; ++i)
            Keyboard::enter();
        ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
        Keyboard::type(l.qty);
        if (r < 3) {
            Keyboard::enter();
            for (int i = 0; i < 6 && g->row() == r; ++i)
                Keyboard::enter();   // the rate as it stands
        }
        ++r;
    }
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // the last quantity still in its editor
    ASSERT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(savedLines("DRS0000001").join('\n').toStdString(),
              "I1|B1|2.5|2031-12-31|2024-04-10\nN1||1.25|1899-12-30|2024-04-10\nI1|B9|3|2030-06-30|2024-04-10");
}


// A rate typed that is no number is refused when the rate is left, and the
// receipt is not saved with it.
TEST_F(DeptReturnKeys, RateThatIsNoNumberIsRefused)
{
    frmStoreDoc f;
    startByKeys(f, "DR", "D1");
    tabIntoGrid(f);
    ui::FlexGrid* g = f.grid();
    g->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::typeEnter("N1");
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("2");
    g->setRowCol(1, frmStoreDoc::cRate);
    script().clearRecords();
    Keyboard::typeEnter("2x");
    EXPECT_EQ(messages(), QStringList{"'2x' is not a number"});
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "tc = 'DR'"), 0);
}
