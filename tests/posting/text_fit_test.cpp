// The row writers refuse a text longer than its column, or one holding a NUL
// character, naming the column, on both engines: nothing is cut without a
// word and no database error reaches the user.
#include "posting_fixture.h"

#include "posting/sqlwriter.h"
#include "platform/vb/VbError.h"

using namespace postingtest;

namespace {

// Runs a single insert in its own transaction and hands back the error it raised. A row that goes
// through is committed and answered with number -1, so a caller tells success from refusal by the
// number alone. When insert raises, the commit is never reached.
vb::Error insertRaised(db::Connection& c, const QString& column, const QVariant& value)
{
    try {
        db::Transaction tx(c);
        vqtest::FixtureWrite rows(c);   // the test writes the row itself
        posting::RowInserter ins(c, QStringLiteral("StoreBillTr"));
        posting::Row r;
        r.add(QStringLiteral("billno"), QStringLiteral("B1"));
        r.add(QStringLiteral("tc"), QStringLiteral("PU"));
        r.add(column, value);
        ins.insert(r);
        tx.commit();
    } catch (const vb::Error& e) {
        return e;
    }
    return vb::Error(-1, QStringLiteral("no error"));
}

} // namespace

TEST_F(PostingTest, RowWriterRefusesTextItsColumnCannotHold)
{
    // The width comes from the database's own column definition, so the cases follow the schema. A
    // column that isn't found gives 0 and stops the test before any text is built on it.
    const int size = [&] {
        for (const db::ColumnInfo& ci : conn().columns(QStringLiteral("StoreBillTr")))
            if (ci.name.compare(QLatin1String("codefld1"), Qt::CaseInsensitive) == 0)
                return ci.definedSize;
        return 0;
    }();
    ASSERT_GT(size, 0);
    // Four edges: exactly size characters, size plus three blanks, one character too many, and a
    // short text whose third character is NUL. The second is longer than the column and is still
    // accepted.
    struct Case {
        QString value;
        QString message;   // empty: written whole
    } cases[] = {
        {QString(size, QLatin1Char('B')), QString()},
        {QString(size, QLatin1Char('C')) + QStringLiteral("   "), QString()},   // trailing blanks only
        {QString(size + 1, QLatin1Char('D')),
         QStringLiteral("The text for CODEFLD1 is %1 characters long; CODEFLD1 holds at most %2 characters. Please "
                        "shorten it.")
             .arg(size + 1)
             .arg(size)},
        {QStringLiteral("AB") + QChar(0) + QStringLiteral("C"),
         QStringLiteral("The text for CODEFLD1 holds a NUL character, which cannot be stored. Please remove it.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Each case starts from an empty table, because the scalar and the count below don't say
        // which row they mean.
        vqtest::fixture(conn())->execute(QStringLiteral("delete from StoreBillTr"));
        const vb::Error e = insertRaised(conn(), QStringLiteral("codefld1"), c.value);
        if (c.message.isEmpty()) {
            EXPECT_EQ(e.number(), -1) << e.description().toStdString();
            // Both sides are trimmed, so blanks cut or padded at the end make no difference.
            EXPECT_EQ(common::toText(conn().scalar(QStringLiteral("select codefld1 from StoreBillTr"))).trimmed(),
                      c.value.trimmed());
        } else {
            EXPECT_EQ(e.number(), 1122);
            EXPECT_EQ(e.description(), c.message);
            EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from StoreBillTr")).toInt(), 0);
        }
    }
}
