// A department document saved again keeps what its window does not hold,
// and an edit from a screen another desk has changed since is refused.
#include "StoredRows.h"
#include "storedocs_fixture.h"

#include "Keyboard.h"
#include "documents/storedocs/storedoc.h"

#include <QMap>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class StoreDocResave : public StoreDocTest {
protected:
    // A department issue as another program writes it: every ledger column filled.
    void writeFullIssue()
    {
        const QVariant day = conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)));
        conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, storedate, amt, ramt, gtot, billdesc, "
                       "pbillno, username) values ('DIS0000007', 'DI', 'I', 'S1', 'D1', ?, 20, 20, 20, 'ward stock', "
                       "'Sister A', 'old')",
                       {day});
        int sno = 0;
        for (const char* batch : {"B1", "B2"}) {
            ++sno;
            vqtest::fixture(conn())->execute(
                "insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, gcode, storedate, "
                "acode, saleac, descr, igrp, unit, taxp, IndentCode, mrp, amtaftertax, addp, disc, discp, grossamt, "
                "manufactdt, narr, orderno, orgamt, orgqty, purcbillno, qty2, qty3, qtyperpack, salebillno, typepack, "
                "vchrtype, vqtrid, username) values ('DIS0000007', 'DI', 'I', ?, 'I1', ?, ?, 2, 5, 10, 'S1', ?, 'D1', "
                "'D1', 'SALINE', 'G1', 'BTL', 0, 'IND1', 9.5, 10.5, 1.25, 0.75, 2.5, 11, ?, 'kept note', 'PO7', 12, 3, "
                "'PB9', 4, 5, 10, 'SB3', 'BOX', 'VT', ?, 'old')",
                {sno, batch, conn().toBindValue(QDateTime(QDate(2031, 12, 31), QTime(0, 0))), day,
                 conn().toBindValue(QDateTime(QDate(2023, 1, 15), QTime(0, 0))), QString("TR%1").arg(sno)});
        }
    }
    // Every column of the document's lines but the user's name, as text.
    QList<QMap<QString, QString>> lineColumns()
    {
        return vqtest::lineColumns(conn(), QStringLiteral("StoreBillTr"), QStringLiteral("DIS0000007"));
    }
    void openForEdit(frmStoreDoc& f)
    {
        open(f, "DI", "DIS0000007");
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode()) << messages().join("|").toStdString();
    }
};

} // namespace

// Opened, Alt+E, Alt+O with nothing changed: every stored column of every
// line is as it was.
TEST_F(StoreDocResave, UnchangedResaveKeepsEveryLineColumn)
{
    writeFullIssue();
    const auto before = lineColumns();
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(before[0].value("narr"), "kept note");

    frmStoreDoc f;
    openForEdit(f);
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    const auto after = lineColumns();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        for (auto it = before[i].cbegin(); it != before[i].cend(); ++it)
            EXPECT_EQ(after[i].value(it.key()).toStdString(), it.value().toStdString())
                << "line " << i + 1 << " column " << it.key().toStdString();
}

// Two desks open the same issue for editing; the first saves its change, the
// second is refused and the first desk's change stays.
TEST_F(StoreDocResave, EditFromAStaleScreenIsRefused)
{
    writeFullIssue();
    frmStoreDoc first;
    frmStoreDoc second;
    openForEdit(first);
    openForEdit(second);

    Keyboard::activate(&first);
    first.grid()->setFocus();
    first.grid()->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("3");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    script().clearRecords();

    Keyboard::activate(&second);
    second.grid()->setFocus();
    second.grid()->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::typeEnter("1");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().first(),
              "Transaction DIS0000007 has been changed by another user, reload it and make the change again");
    EXPECT_TRUE(second.isEntryMode());
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'DIS0000007' and sno = 1"), 3);
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'DIS0000007' and sno = 2"), 2);

    // Reloaded, the same change goes through.
    script().clearRecords();
    frmStoreDoc third;
    openForEdit(third);
    third.grid()->setFocus();
    third.grid()->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::typeEnter("1");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'DIS0000007' and sno = 2"), 1);
}
