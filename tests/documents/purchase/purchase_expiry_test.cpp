// A line without a batch keeps no expiry in the posted purchase form, as in
// the GRN: its Expiry cell takes no date, a packed line of it is not asked
// for one, the save stores none (not even one an older save left), and its
// stock is never listed as expired.
#include "purchase_fixture.h"

#include "Keyboard.h"
#include "reports/ledger/StockLists.h"

using namespace purchasetest;
using vqtest::Keyboard;

TEST_F(PurchaseTest, ABatchLessLineIsSavedWithoutExpiryAndIsNoExpiredStock)
{
    // The item groups the expired-stock list names.
    for (const first::SchemaStep& s : first::schemaSteps())
        if (s.table.compare(QLatin1String("IGROUP"), Qt::CaseInsensitive) == 0)
            common::createOrAlterTable(s.columns, s.table);
    // A packed line of N1 (kept without batches) that an older save stored
    // with an expiry within April.
    purchase::GrnDocument d = bill("PU", {{"N1", "", 60, 1300}});
    d.lines[0].qtyPerPack = 10;
    d.lines[0].packets = 6;
    const purchase::SaveResult saved = purchase::savePostedPurchase(d, true, QString(), false);
    ASSERT_EQ(int(saved.outcome), int(purchase::SaveOutcome::Saved)) << saved.message.toStdString();
    const QString no = saved.billNo;
    vqtest::fixture(conn())->execute("update StoreBillTr set expdt = ? where billno = ?",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 15), QTime(0, 0))), no});
    const auto expiredInApril = [] {
        QStringList out;
        for (const ledgerrep::ExpiredRow& r : ledgerrep::expiredItems("S1", QDate(2024, 4, 1), QDate(2024, 4, 30), 0).rows)
            if (!r.total)
                out << r.icode.trimmed();
        return out;
    };
    ASSERT_EQ(expiredInApril(), QStringList{"N1"});

    open("PU", no);
    Keyboard::activate(form.get());
    ui::FlexGrid* g = form->MSHFlexGrid1;
    EXPECT_EQ(g->textMatrix(1, frmGRN::colExpiry), "");   // none shown
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(form->Frame3->isVisible()) << messages().join('|').toStdString();
    // The cursor stands on the line's code; Right to its Expiry cell, where
    // no date is taken.
    for (int i = 0; i < 25 && Keyboard::focused() != g->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    ASSERT_EQ(g->col(), frmGRN::colCode);
    for (int i = 0; i < 3; ++i)
        Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(g->col(), frmGRN::colExpiry);
    Keyboard::enter();
    Keyboard::type("15/04/2024");
    Keyboard::enter();
    EXPECT_EQ(g->activeEditor(), nullptr);
    EXPECT_EQ(g->textMatrix(1, frmGRN::colExpiry), "");

    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    db::Recordset rs = conn().openRecordset("select qty, expdt from StoreBillTr where billno = ?",
                                            db::CursorType::Static, db::LockType::ReadOnly, {no});
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), 60);
    EXPECT_LE(rs.value(1).toDateTime().date(), QDate(1900, 1, 1));   // no expiry
    EXPECT_EQ(expiredInApril(), QStringList());
}
