// Statement execution, the recordset opener and the single-value lookups.
#include "dataaccess_fixture.h"

#include "common/querylog.h"
#include "common/utility.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

using namespace common;
using datest::DataAccessTest;
using datest::raised;

namespace {
const QString kInjection = QStringLiteral("'; drop table victim; --");
}

class LookupTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        makeTable(QStringLiteral("victim"), {QStringLiteral("id,id integer null")});
        makeTable(QStringLiteral("party"), {QStringLiteral("code,code varchar(30) null"),
                                            QStringLiteral("name,name varchar(40) null"),
                                            QStringLiteral("num,num integer null")});
        const QStringList rows[] = {
            {QStringLiteral("ABC"), QStringLiteral("Alpha"), QStringLiteral("1")},
            {QStringLiteral("O'BRIEN"), QStringLiteral("Quote"), QStringLiteral("2")},
            {kInjection, QStringLiteral("Injected"), QStringLiteral("3")},
            {QStringLiteral("O`NEIL"), QStringLiteral("Backquote"), QStringLiteral("4")},
            {QStringLiteral("NULLNAME"), QString(), QStringLiteral("5")},
        };
        for (const auto& r : rows)
            executeSql(QStringLiteral("insert into party (code,name,num) values ('%1',%2,%3)")
                           .arg(sqlEscape(r[0]), r[1].isNull() ? QStringLiteral("NULL") : "'" + r[1] + "'", r[2]));
    }
    bool victimThere() { return conn().tableExists(QStringLiteral("victim")); }
};

TEST_F(LookupTest, ExecuteSqlRunsAndFailsWith1122)
{
    EXPECT_TRUE(executeSql(QStringLiteral("insert into victim (id) values (7)")));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from victim")).toInt(), 1);
    EXPECT_TRUE(gRecentQueries.contains(QStringLiteral("insert into victim (id) values (7)")));

    // Silent: no message, still error 1122 with its own text.
    vb::Error e = raised([] { executeSql(QStringLiteral("insert into nosuchtable values (1)"), nullptr, true); });
    EXPECT_EQ(e.number(), 1122);
    EXPECT_EQ(e.description(), QStringLiteral("Error has ocurred in execution query "));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // Not silent: the database's description is shown first.
    e = raised([] { executeSql(QStringLiteral("insert into nosuchtable values (1)")); });
    EXPECT_EQ(e.number(), 1122);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive))
        << dialogs->messages().first().toStdString();
}

TEST_F(LookupTest, OpenRecordsetAcceptsOnlySelect)
{
    db::Recordset rs;
    for (const QString& ok : {QStringLiteral("select * from party"), QStringLiteral("  SeLeCt code from party ")}) {
        openRecordset(rs, ok);
        EXPECT_TRUE(rs.isOpen());
        rs.close();
    }
    for (const QString& refused : {QStringLiteral("delete from party"), QStringLiteral("select\n* from party")}) {
        dialogs->clearRecords();
        const vb::Error e = raised([&] { openRecordset(rs, refused); });
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), QStringLiteral("Error in open Recordset. Only select commands are allowed"));
        EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Only Select commands are allowed in open recordset")});
        EXPECT_FALSE(rs.isOpen());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from party")).toInt(), 5);
    // A statement led by another word opens only when the caller allows it.
    const QString cte = QStringLiteral("with x as (select 1 as a) select a from x");
    EXPECT_EQ(raised([&] { openRecordset(rs, cte); }).number(), 1122);
    EXPECT_NO_THROW(openRecordset(rs, cte, db::CursorType::Static, db::LockType::ReadOnly, nullptr, true));
    EXPECT_EQ(rs.value(0).toInt(), 1);
}

TEST_F(LookupTest, FailingOpenIsLoggedForcedAndRaisedAgain)
{
    db::Recordset rs;
    const vb::Error e = raised([&] { openRecordset(rs, QStringLiteral("select * from nosuchtable")); });
    EXPECT_NE(e.number(), 1122);
    EXPECT_NE(e.number(), -1);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // Settings are not loaded, so only forced entries are written: both are.
    const QString log = errorLog();
    const QRegularExpression first(
        QStringLiteral(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d :  1:.* \| %1 \| .+ \|test \d+ \| )").arg(e.number()),
        QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(first.match(log).hasMatch()) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\nQuery select * from nosuchtable\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" :  1: | 0 |  |test 0 | Error in Query select * from nosuchtable\r\n")))
        << log.toStdString();
}

TEST_F(LookupTest, IsValueAbsentWithQuotesAndInjection)
{
    QString v = QStringLiteral("abc");
    EXPECT_FALSE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party")));
    // A code is looked for as typed, quotes and backslashes included; the
    // caller's text stays as it is.
    conn().execute(QStringLiteral("insert into party (code,name,num) values (?, 'Both', 6)"), {QStringLiteral("C'2\\")});
    v = QStringLiteral("c'2\\");
    EXPECT_FALSE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party")));
    EXPECT_EQ(v, QStringLiteral("c'2\\"));
    EXPECT_EQ(getFieldValue(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party")),
              QStringLiteral("C'2\\"));
    v = QStringLiteral("O'NEIL");
    EXPECT_TRUE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party")));
    v = kInjection;
    EXPECT_FALSE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party")));
    EXPECT_TRUE(victimThere());
    // Extra condition, and a blank one that adds nothing.
    v = QStringLiteral("ABC");
    EXPECT_TRUE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party"),
                              QStringLiteral("num = 2")));
    EXPECT_FALSE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("party"),
                               QStringLiteral("   ")));
    // Numeric lookups take numbers only.
    v = QStringLiteral("2");
    EXPECT_FALSE(isValueAbsent(QStringLiteral("N"), v, QStringLiteral("num"), QStringLiteral("party")));
    v = QStringLiteral("1; drop table victim");
    EXPECT_TRUE(isValueAbsent(QStringLiteral("N"), v, QStringLiteral("num"), QStringLiteral("party")));
    // Names are identifiers.
    v = QStringLiteral("x");
    EXPECT_EQ(raised([&] { isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"),
                                         QStringLiteral("party; drop table victim")); }).number(), 5);
    EXPECT_TRUE(victimThere());
}

TEST_F(LookupTest, GetFieldValueGivesStoredForm)
{
    // Text compares without regard to case: the stored capitals come back.
    EXPECT_EQ(getFieldValue(QStringLiteral("S"), QStringLiteral("abc"), QStringLiteral("code"), QStringLiteral("party")),
              QStringLiteral("ABC"));
    EXPECT_EQ(getFieldValue(QStringLiteral("S"), QStringLiteral("o'brien"), QStringLiteral("code"),
                            QStringLiteral("party")),
              QStringLiteral("O'BRIEN"));
    EXPECT_EQ(getFieldValue(QStringLiteral("S"), QStringLiteral("zzz"), QStringLiteral("code"), QStringLiteral("party")),
              QStringLiteral("zzz"));
    EXPECT_EQ(getFieldValue(QStringLiteral("S"), kInjection, QStringLiteral("code"), QStringLiteral("party")), kInjection);
    EXPECT_EQ(getFieldValue(QStringLiteral("N"), QStringLiteral("0 or 1=1"), QStringLiteral("num"),
                            QStringLiteral("party")),
              QStringLiteral("0 or 1=1"));
    EXPECT_TRUE(victimThere());
}

TEST_F(LookupTest, GetFieldByCodeAndWhere)
{
    EXPECT_EQ(getFieldByCode(QStringLiteral("O'BRIEN"), QStringLiteral("party")), QStringLiteral("Quote"));
    EXPECT_EQ(getFieldByCode(kInjection, QStringLiteral("party")), QStringLiteral("Injected"));
    EXPECT_EQ(getFieldByCode(QStringLiteral("NEW1"), QStringLiteral("party")), QStringLiteral("NEW1"));
    EXPECT_EQ(getFieldByCode(QStringLiteral("NULLNAME"), QStringLiteral("party")), QString());
    EXPECT_EQ(getFieldByCode(QStringLiteral("ABC"), QStringLiteral("party"), nullptr, QStringLiteral("num")),
              QStringLiteral("1"));

    EXPECT_EQ(getFieldWhere(QStringLiteral("code"), kInjection, QStringLiteral("party"), QStringLiteral("name")),
              QStringLiteral("Injected"));
    EXPECT_EQ(getFieldWhere(QStringLiteral("code"), QStringLiteral("O'BRIEN"), QStringLiteral("party"),
                            QStringLiteral("name"), QStringLiteral("name"), QStringLiteral("Quote")),
              QStringLiteral("Quote"));
    EXPECT_EQ(getFieldWhere(QStringLiteral("code"), QStringLiteral("O'BRIEN"), QStringLiteral("party"),
                            QStringLiteral("name"), QStringLiteral("name"), QStringLiteral("other")),
              QString());
    EXPECT_EQ(getFieldWhere(QStringLiteral("code"), QStringLiteral("ABC"), QStringLiteral("party"),
                            QStringLiteral("name"), {}, {}, nullptr, {}, {}, QStringLiteral("num = 1")),
              QStringLiteral("Alpha"));
    EXPECT_EQ(getFieldWhere(QStringLiteral("code"), QStringLiteral("nothing"), QStringLiteral("party"),
                            QStringLiteral("name")),
              QString());
    EXPECT_EQ(raised([] { getFieldByCode(QStringLiteral("x"), QStringLiteral("party"), nullptr,
                                         QStringLiteral("name from party; drop table victim; --")); }).number(), 5);
    EXPECT_TRUE(victimThere());
}

TEST_F(LookupTest, SmallPieces)
{
    EXPECT_EQ(collectionToInList({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("S")),
              QStringLiteral("('1','2')"));
    EXPECT_EQ(collectionToInList({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("s")),
              QStringLiteral("(1,2)"));
    EXPECT_EQ(collectionToInList({QStringLiteral("O'B")}, QStringLiteral("S")), QStringLiteral("('O''B')"));
    EXPECT_EQ(collectionToInList({}, QStringLiteral("S")), QStringLiteral("()"));

    const struct { const char* kind; const char* quoted; } names[] = {
        {"ACCESS", "[Name]"}, {"SQL", "[Name]"}, {"ORACLE", "\"NAME\""}, {"SQLITE", "Name"}, {"PGSQL", "Name"}};
    for (const auto& n : names) {
        gDbType = QString::fromLatin1(n.kind);
        EXPECT_EQ(quoteName(QStringLiteral("Name")), QString::fromLatin1(n.quoted)) << n.kind;
    }

    db::Recordset rs;
    gDbType = vqtest::kind();
    openRecordset(rs, QStringLiteral("select code, name from party"));
    EXPECT_EQ(fieldIndex(rs, QStringLiteral("CODE")), 1);
    EXPECT_EQ(fieldIndex(rs, QStringLiteral("name")), 2);
    EXPECT_EQ(fieldIndex(rs, QStringLiteral("missing")), 0);

    const QString t = makeTempName(QStringLiteral("tmpstock"), QStringLiteral(" a1-b2c3 "));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^xttmpstock\\d{6}123$")).match(t).hasMatch()) << t.toStdString();
    EXPECT_EQ(makeTempName(QStringLiteral("p"), QString()).size(), 9);

    for (int type : {7, 133, 134, 135})
        EXPECT_TRUE(isDateType(type)) << type;
    EXPECT_FALSE(isDateType(200));
    EXPECT_TRUE(isNumericType(5));
    EXPECT_TRUE(isDecimalType(131));
    EXPECT_FALSE(isDecimalType(3));
    EXPECT_FALSE(isNumericType(200));

    QWidget form;
    auto* label = new QLabel(&form);
    label->setObjectName(QStringLiteral("statuslabel"));
    setStatus(&form, QStringLiteral("Confirm Deletion "));
    EXPECT_EQ(label->text(), QStringLiteral("Confirm Deletion "));
    QWidget bare;
    EXPECT_EQ(raised([&] { setStatus(&bare, QStringLiteral("x")); }).number(), 438);

    const QDateTime server = getServerDate();
    EXPECT_LT(std::abs(server.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(server.time().msec(), 0);
}

TEST_F(LookupTest, SeekByBisection)
{
    makeTable(QStringLiteral("words"), {QStringLiteral("w,w varchar(10) null")});
    for (const char* w : {"alpha", "beta1", "beta2", "gamma"})
        executeSql(QStringLiteral("insert into words (w) values ('%1')").arg(QLatin1String(w)));
    const struct { const char* order; const char* prefix; bool found; const char* row; double pos; } cases[] = {
        {"ASC", "BE", true, "beta1", 2}, {"DESC", "BE", true, "beta1", 3}, {"ASC", "al", true, "alpha", -1},
        {"ASC", "ga", true, "gamma", -1}, {"ASC", "zz", false, "", 0}, {"DESC", "b", true, "beta1", -1},
    };
    for (const auto& c : cases) {
        db::Recordset rs;
        openRecordset(rs, QStringLiteral("select w from words order by w ") + QLatin1String(c.order));
        QString prefix = QString::fromLatin1(c.prefix);
        double pos = 4;
        const bool found = seekInRecordset(QStringLiteral("w"), prefix, pos, rs, QString::fromLatin1(c.order), true);
        EXPECT_EQ(found, c.found) << c.order << " " << c.prefix;
        EXPECT_EQ(prefix, QString::fromLatin1(c.prefix).toLower());
        if (c.found) {
            EXPECT_EQ(rs.value(0).toString(), QString::fromLatin1(c.row)) << c.order << " " << c.prefix;
            if (c.pos >= 0)
                EXPECT_EQ(pos, c.pos) << c.order << " " << c.prefix;
        }
    }
}
