// A posted goods receipt saved again keeps the line columns its window does
// not hold; an edit from a read another desk has overtaken is refused.
#include "purchase_fixture.h"
#include "StoredRows.h"

#include <QMap>

namespace purchasetest {
namespace {

using purchase::SaveOutcome;

QList<QMap<QString, QString>> lineColumns(db::Connection& c, const QString& billNo)
{
    return vqtest::lineColumns(c, QStringLiteral("StoreBillTr"), billNo);
}

TEST_F(PurchaseTest, UnchangedResaveKeepsEveryLineColumnAndAStaleEditIsRefused)
{
    actAs("keeper", "MANAGER");
    const QString no = post("PU", {{"N1", "", 10}, {"I1", "B1", 5}});
    // Columns no receipt window holds, as another program fills them.
    vqtest::fixture(conn())->execute("update StoreBillTr set amtaftertax = 10.5, addp = 1.25, disc = 0.75, narr = 'kept', orgamt = 12, "
                   "orgqty = 3, purcbillno = 'PB9', qty3 = 5, salebillno = 'SB3', vchrtype = 'VT', vqtrid = 'TR1', "
                   "grossamt = 11, manufactdt = ?, descr = 'kept text' where billno = ?",
                   {conn().toBindValue(QDateTime(QDate(2023, 1, 15), QTime(0, 0))), no});
    const auto before = lineColumns(conn(), no);
    ASSERT_EQ(before.size(), 2);

    purchase::GrnDocument same = *purchase::loadPostedPurchase(no, "PU");
    ASSERT_EQ(int(purchase::savePostedPurchase(same, false, "S1", false).outcome), int(SaveOutcome::Saved));
    const auto after = lineColumns(conn(), no);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        for (auto it = before[i].cbegin(); it != before[i].cend(); ++it)
            EXPECT_EQ(after[i].value(it.key()).toStdString(), it.value().toStdString())
                << "line " << i + 1 << " column " << it.key().toStdString();

    // Two desks read it; the first saves a change, the second is refused.
    purchase::GrnDocument one = *purchase::loadPostedPurchase(no, "PU");
    purchase::GrnDocument two = *purchase::loadPostedPurchase(no, "PU");
    one.lines[0].qty = 12;
    one.lines[0].amt = 120;
    ASSERT_EQ(int(purchase::savePostedPurchase(one, false, "S1", false).outcome), int(SaveOutcome::Saved));
    two.lines[1].qty = 7;
    two.lines[1].amt = 70;
    const purchase::SaveResult late = purchase::savePostedPurchase(two, false, "S1", false);
    EXPECT_NE(int(late.outcome), int(SaveOutcome::Saved));
    EXPECT_EQ(late.message, "Transaction " + no + " has been changed by another user, reload it and make the change again");
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and sno = 1", {no}), 12);
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and sno = 2", {no}), 5);
}

} // namespace
} // namespace purchasetest
