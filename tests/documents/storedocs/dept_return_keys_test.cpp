// The department return typed from the keyboard only, as a clerk types,
// saved with the window's own keys and read back from the database.
#include "storedocs_fixture.h"

#include "GridKeys.h"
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

// A line worth 1,000 a unit or more, issued to a department and received
// back: the rate shows with its group separator and is the figure the line
// holds, whether it stands as it came, is committed as it stands or is typed;
// the line is saved and read back at that rate.
TEST_F(DeptReturnKeys, ALineAtARateOfAThousandOrMoreIsIssuedAndReceived)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('X1', 'PUMP', 'G1', 'NOS', 0)");
    stockLine("G9", "PU", "R", "X1", "", 10, QDate(), 1250);
    const struct {
        const char* tc;
        const char* rate;   // typed on the rate; blank: committed as it stands
        bool openRate;      // the rate box opened and left (else the save is pressed from the quantity's row)
        const char* shown;
        double saved;
        const char* number;
        const char* amount;   // the line's amount, grouped as its rate is
    } lines[] = {
        {"DI", "", false, "1,250.00", 1250, "DIS0000001", "2,500.00"},
        {"DI", "", true, "1,250.00", 1250, "DIS0000002", "2,500.00"},
        {"DR", "", true, "1,250.00", 1250, "DRS0000001", "2,500.00"},
        {"DR", "1000", true, "1,000.00", 1000, "DRS0000002", "2,000.00"},
        {"DR", "2500.75", true, "2,500.75", 2500.75, "DRS0000003", "5,001.50"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.number);
        frmStoreDoc f;
        startByKeys(f, l.tc, "D1");
        tabIntoGrid(f);
        ui::FlexGrid* g = f.grid();
        g->setRowCol(1, frmStoreDoc::cCode);
        Keyboard::typeEnter("X1");
        for (int i = 0; i < 6 && g->col() != frmStoreDoc::cQty; ++i)
            Keyboard::enter();
        ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter("2");
        ASSERT_EQ(g->col(), int(frmStoreDoc::cRate)) << Keyboard::focusPath().toStdString();
        if (*l.rate)
            Keyboard::typeEnter(l.rate);
        else if (l.openRate)
            Keyboard::enter(), Keyboard::enter();
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), l.shown);
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cAmt), l.amount);
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages(), QStringList{"Entries saved"});
        EXPECT_EQ(number("select rate from StoreBillTr where billno = ? and icode = 'X1'", {l.number}), l.saved);
        EXPECT_EQ(number("select qty from StoreBillTr where billno = ? and icode = 'X1'", {l.number}), 2);
        EXPECT_NEAR(number("select amt from StoreBillTr where billno = ? and icode = 'X1'", {l.number}), 2 * l.saved,
                    1e-6);
        f.close();
    }
}

// A whole return of what a department was issued at a rate of three
// decimals credits what the issue charged: 3 x 1.575 issued as 4.73 comes
// back as 4.73.
TEST_F(DeptReturnKeys, AWholeReturnCreditsWhatTheIssueCharged)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('N5', 'CANNULA', 'G1', 'NOS', 0)");
    stockLine("G5", "PU", "R", "N5", "", 10, QDate(), 1.575);
    QString numbers[2];
    const char* tcs[] = {"DI", "DR"};
    for (int k = 0; k < 2; ++k) {
        frmStoreDoc f;
        startByKeys(f, tcs[k], "D1");
        tabIntoGrid(f);
        ui::FlexGrid* g = f.grid();
        g->setRowCol(1, frmStoreDoc::cCode);
        Keyboard::typeEnter("N5");
        g->setRowCol(1, frmStoreDoc::cQty);
        Keyboard::typeEnter("3");
        if (vqtest::focusedLineEdit())
            Keyboard::enter();
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cAmt), "4.73") << tcs[k];
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(script().messages().contains("Entries saved")) << script().messages().join("|").toStdString();
        numbers[k] = f.findChild<QLineEdit*>("bno")->text().trimmed();
        EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = ? and tc = ?", {numbers[k], tcs[k]}), 1.575)
            << tcs[k];
        EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where billno = ? and tc = ?", {numbers[k], tcs[k]}), 4.73)
            << tcs[k];
    }
}
