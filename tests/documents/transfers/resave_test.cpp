// A transfer saved again keeps the columns its window does not hold, pending
// or posted; an edit from a read another desk has overtaken is refused.
#include "StoredRows.h"
#include "transfers_fixture.h"

#include <QMap>

using namespace transfertest;

namespace {

class TransferResave : public TransferTest {
protected:
    // Columns no transfer window holds, as another program fills them.
    void fillOtherColumns(const QString& table, const QString& billNo)
    {
        const QList<std::pair<QString, QVariant>> values = {
            {"mrp", 9.5},       {"amtaftertax", 10.5}, {"addp", 1.25},      {"disc", 0.75},   {"discp", 2.5},
            {"narr", "kept"},   {"orderno", "PO7"},    {"orgamt", 12},      {"orgqty", 3},    {"purcbillno", "PB9"},
            {"qty2", 4},        {"qty3", 5},           {"qtyperpack", 10},  {"salebillno", "SB3"},
            {"typepack", "BOX"}, {"vchrtype", "VT"},   {"vqtrid", "TR1"}};
        db::Recordset shape = conn().openRecordset("select * from " + table + " where 1 = 2", db::CursorType::Static,
                                                   db::LockType::ReadOnly);
        QStringList sets;
        QVariantList binds;
        for (const auto& [column, value] : values)
            if (shape.hasField(column)) {
                sets << column + " = ?";
                binds << value;
            }
        binds << billNo;
        vqtest::fixture(conn())->execute("update " + table + " set " + sets.join(", ") + " where billno = ?", binds);
    }
    // Every column of the document's lines but the user's name, as text.
    QList<QMap<QString, QString>> columns(const QString& table, const QString& billNo)
    {
        return vqtest::lineColumns(conn(), table, billNo);
    }
    // The document as an edit reads it: header with its stamp, and lines.
    std::pair<transfers::TransferHeader, QList<transfers::TransferLine>> read(const QString& billNo, bool posted)
    {
        auto h = *transfers::loadHeader("SI", billNo, posted);
        h.stamp = transfers::documentStamp("SI", billNo, posted);
        return {h, transfers::loadLines("SI", billNo, posted, "I")};
    }
    transfers::SaveResult save(bool posted, const transfers::TransferHeader& h,
                               const QList<transfers::TransferLine>& lines)
    {
        return posted ? transfers::saveApprovedIssue(h, lines, false) : transfers::savePendingTransfer(h, lines, false);
    }
};

} // namespace

TEST_F(TransferResave, UnchangedResaveKeepsEveryColumnAndAStaleEditIsRefused)
{
    // The pending issue waits for its approver; the posted one is entered
    // by a keeper with the approval right.
    conn().execute("insert into UserInRole (Rolecode, Usercode) values ('STORE', 'keeper')");
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "pending");
        const QString table = posted ? "StoreBillTr" : "VQStore_SbillDoctr";
        const auto first = posted ? transfers::saveApprovedIssue(header("SI", "S2"), {line("I1", 2, 5, "B1"), line("N1", 3, 2)}, true)
                                  : transfers::savePendingTransfer(header("SI", "S2"), {line("I1", 2, 5, "B1"), line("N1", 3, 2)}, true);
        ASSERT_TRUE(first.ok) << first.message.toStdString();
        fillOtherColumns(table, first.billNo);
        const auto before = columns(table, first.billNo);
        ASSERT_EQ(before.size(), 2);

        auto [h, lines] = read(first.billNo, posted);
        const auto again = save(posted, h, lines);
        ASSERT_TRUE(again.ok) << again.message.toStdString();
        const auto after = columns(table, first.billNo);
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            for (auto it = before[i].cbegin(); it != before[i].cend(); ++it)
                EXPECT_EQ(after[i].value(it.key()).toStdString(), it.value().toStdString())
                    << "line " << i + 1 << " column " << it.key().toStdString();

        // Two desks read it; the first saves a change, the second is refused.
        auto [h1, lines1] = read(first.billNo, posted);
        auto [h2, lines2] = read(first.billNo, posted);
        lines1[0].qty = 1;
        ASSERT_TRUE(save(posted, h1, lines1).ok);
        lines2[1].qty = 1;
        const auto late = save(posted, h2, lines2);
        EXPECT_FALSE(late.ok);
        EXPECT_EQ(late.message, "Transaction " + first.billNo
                                    + " has been changed by another user, reload it and make the change again");
        EXPECT_DOUBLE_EQ(number("select qty from " + table + " where billno = ? and sno = 1", {first.billNo}), 1);
        EXPECT_DOUBLE_EQ(number("select qty from " + table + " where billno = ? and sno = 2", {first.billNo}), 3);
    }
}
