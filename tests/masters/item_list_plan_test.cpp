// The item list's typed jump counts the rows before its key from the list's
// index alone, on both engines, and so does the search list of the other
// long masters (the parties): the count is recorded while a prefix is
// sought, then explained with its value.
#include "masters_fixture.h"

#include "controls/QueryPageModel.h"
#include "StatementPlans.h"

#include <QRegularExpression>

namespace {

class ItemListPlanTest : public MastersTest {};

TEST_F(ItemListPlanTest, TypedJumpCountsFromTheListIndex)
{
    for (int i = 0; i < 60; ++i)
        conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, NotInUse) values (?, ?, 'G1', 0)"),
                       {QStringLiteral("I%1").arg(i), QStringLiteral("%1item %2").arg(i % 2 ? "" : "X").arg(i)});
    QString count;
    QVariant key;
    conn().setStatementObserver([&](const QString& sql, const QVariantList& binds) {
        if (sql.contains(QLatin1String("count(*)")) && binds.size() == 1) {
            count = sql;
            key = binds.first();
        }
    });
    controls::QueryPageModel m;
    m.openQuery(conn(), QStringLiteral("select Code, Name, IGrp from MediMast where (NotInUse = 0 or NotInUse is null)"),
                QStringLiteral("Name ASC"));
    const int row = m.seekPrefix(1, QStringLiteral("ITEM 3"), true);
    conn().setStatementObserver({});
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.text(row, 1), "item 3");
    ASSERT_FALSE(count.isEmpty());

    const QString literal = QLatin1Char('\'') + key.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    const QString sql = QString(count).replace(QLatin1Char('?'), literal);
    // A handful of rows is read fastest whole; what matters is that the
    // index can serve the count without the table.
    const QString plan = vqtest::queryPlan(conn(), sql);
    if (vqtest::onPostgres()) {
        EXPECT_TRUE(plan.contains(QLatin1String("Index Only Scan using medimast_name_key"))) << sql.toStdString() << "\n"
                                                                                           << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains(QLatin1String("COVERING INDEX medimast_list_order"))) << sql.toStdString() << "\n"
                                                                                       << plan.toStdString();
    }
}

TEST_F(ItemListPlanTest, PartyListCountsAndJumpsOnItsIndexes)
{
    for (int i = 0; i < 60; ++i)
        conn().execute(QStringLiteral("insert into CLIENT (code, name, balance) values (?, ?, 0)"),
                       {QStringLiteral("P%1").arg(i), QStringLiteral("%1party %2").arg(i % 2 ? "" : "X").arg(i)});
    // The list's statements with their values written in: its first page,
    // the least name with the typed beginning, the rows before it.
    QString page, least, before;
    const auto observe = [&](const QString& sql, const QVariantList& binds) {
        QString text;
        int next = 0;
        for (const QChar ch : sql)
            text += ch == QLatin1Char('?') && next < binds.size()
                        ? QLatin1Char('\'') + binds.at(next++).toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                        : QString(ch);
        if (sql.contains(QLatin1String(" OFFSET 0")))
            page = text;
        else if (sql.contains(QLatin1String("min(")))
            least = text;
        else if (sql.contains(QLatin1String("count(*)")) && binds.size() == 1)
            before = text;
    };
    conn().setStatementObserver(observe);
    controls::QueryPageModel m;
    m.openQuery(conn(), QStringLiteral("select code, name from CLIENT"), QStringLiteral("name ASC"));
    const int row = m.seekPrefix(1, QStringLiteral("PARTY 3"), true);
    conn().setStatementObserver({});
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.text(row, 1), "party 3");
    ASSERT_FALSE(page.isEmpty());
    ASSERT_FALSE(least.isEmpty());
    ASSERT_FALSE(before.isEmpty());
    for (const QString& sql : {page, least}) {
        const QString plan = vqtest::queryPlan(conn(), sql);
        EXPECT_TRUE(plan.contains(QLatin1String("client_name_order"))) << sql.toStdString() << "\n" << plan.toStdString();
    }
    const QString plan = vqtest::queryPlan(conn(), before);
    if (vqtest::onPostgres()) {
        EXPECT_TRUE(plan.contains(QLatin1String("Index Only Scan using client_name_key"))) << before.toStdString() << "\n"
                                                                                         << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains(QLatin1String("COVERING INDEX client_name_order"))) << before.toStdString() << "\n"
                                                                                    << plan.toStdString();
    }

    // A key that begins no name reads the index from the key to the next
    // prefix only, not to the end of the list.
    least.clear();
    conn().setStatementObserver(observe);
    EXPECT_EQ(m.seekPrefix(1, QStringLiteral("PARTZ"), true), -1);
    conn().setStatementObserver({});
    ASSERT_FALSE(least.isEmpty());
    const QString range = vqtest::queryPlan(conn(), least);
    const QRegularExpression bothBounds(vqtest::onPostgres()
                                            ? QStringLiteral("Index Cond: \\(\\(name >= 'PARTZ'::citext\\) AND \\(name < 'PART\\{'::citext\\)\\)")
                                            : QStringLiteral("client_name_order \\(name>\\? AND name<\\?\\)"));
    EXPECT_TRUE(range.contains(QLatin1String("client_name_order")) && range.contains(bothBounds)) << least.toStdString() << "\n"
                                                                                              << range.toStdString();

    // Typed into the list, the same key then looks for the least code it
    // begins: that read too stops at the next prefix in the code's index.
    QString code;
    conn().setStatementObserver([&](const QString& sql, const QVariantList& binds) {
        if (sql.contains(QLatin1String(" like lower(")))
            code = vqtest::inlinedStatement(conn(), {sql, binds});
    });
    EXPECT_EQ(controls::seekTyped(m, 1, 0, QStringLiteral("PARTZ"), true), -1);
    conn().setStatementObserver({});
    ASSERT_FALSE(code.isEmpty());
    const QString codeRange = vqtest::queryPlan(conn(), code);
    const QRegularExpression codeBounds(
        vqtest::onPostgres() ? QStringLiteral("Index Cond: \\(\\(\\(?code\\)?(::citext)? >= 'PARTZ'::citext\\) AND "
                                                   "\\(\\(?code\\)?(::citext)? < 'PART\\{'::citext\\)\\)")
                             : QStringLiteral("USING (COVERING )?INDEX \\S+ \\(code>\\? AND code<\\?\\)"));
    EXPECT_TRUE(codeRange.contains(codeBounds)) << code.toStdString() << "\n" << codeRange.toStdString();
}

} // namespace
