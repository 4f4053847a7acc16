// The next number of a store document series reads the documents of that
// series (code and store) through their index on both engines, not the whole
// header table; a database made before the index gets it at start-up.
#include "posting_fixture.h"

#include "common/docnumbers.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

namespace {

using postingtest::PostingTest;

TEST_F(PostingTest, StoreDocumentSeriesIsReadByItsIndex)
{
    using namespace first::schema;
    common::createOrAlterTable(columns_StoreBill_1(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_StoreBill_2(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_StoreBill_3(), QStringLiteral("StoreBill"));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(conn()));
    for (const char* row : {"('CSA0000001','CS','S1')", "('CSA0000002','CS','S1')", "('DIS0000007','DI','S1')",
                            "('CSA0000009','CS','S2')"})
        conn().execute(QStringLiteral("insert into StoreBill (billno, tc, gcode) values ") + QString::fromLatin1(row));

    QStringList reads;
    QList<QVariantList> readBinds;
    conn().setStatementObserver([&](const QString& sql, const QVariantList& binds) {
        if (sql.contains(QLatin1String("from StoreBill"), Qt::CaseInsensitive)) {
            reads << sql;
            readBinds << binds;
        }
    });
    const QString next = common::nextNumberOfSeries(
        QStringLiteral("CSA"), QStringLiteral("CSA"),
        {{QStringLiteral("StoreBill"), QStringLiteral("billno"), QStringLiteral("tc = ? and gcode = ?"),
          {QStringLiteral("CS"), QStringLiteral("S1")}}},
        QStringLiteral("CSA0000001"));
    conn().setStatementObserver({});
    EXPECT_EQ(next, "CSA0000003");
    ASSERT_FALSE(reads.isEmpty());

    for (int i = 0; i < reads.size(); ++i) {
        // The statement with each mark outside quotes replaced by its value.
        QString sql;
        bool quoted = false;
        int b = 0;
        for (const QChar ch : reads.at(i)) {
            if (ch == QLatin1Char('\''))
                quoted = !quoted;
            if (ch == QLatin1Char('?') && !quoted) {
                const QVariant v = readBinds.at(i).value(b++);
                sql += v.metaType().id() == QMetaType::QString ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'')
                                                               : v.toString();
            } else {
                sql += ch;
            }
        }
        // Four rows are read fastest whole; what matters is that the index can serve.
        // The departments' index leads with the code and store too and
        // serves the series as well; on empty tables the planner may take either.
        const QString plan = vqtest::queryPlan(conn(), sql);
        EXPECT_TRUE(plan.contains(QLatin1String("StoreBill_TC_GCode_BillNo"), Qt::CaseInsensitive)
                    || plan.contains(QLatin1String("StoreBill_TC_GCode_ACode"), Qt::CaseInsensitive))
            << sql.toStdString() << "\n" << plan.toStdString();
    }

    conn().execute(QStringLiteral("drop index StoreBill_TC_GCode_BillNo"));
    EXPECT_FALSE(first::stockIndexesPresent(conn()));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(conn()));
}

} // namespace
