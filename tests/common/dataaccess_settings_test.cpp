// Settings cache, getters and setters, systun reload and defaults.
#include "dataaccess_fixture.h"

#include "common/querylog.h"
#include "common/utility.h"

using namespace common;
using datest::DataAccessTest;
using datest::raised;

class SettingsTest : public DataAccessTest {
protected:
    void insertSystun(const QString& code, const QString& value, const QString& descr = QStringLiteral("d"))
    {
        executeSql(QStringLiteral("insert into systun (code, descr, value) values ('%1', '%2', %3)")
                       .arg(sqlEscape(code), sqlEscape(descr),
                            value.isNull() ? QStringLiteral("NULL") : "'" + sqlEscape(value) + "'"));
    }
};

TEST_F(SettingsTest, CacheRulesWithoutConnection)
{
    loadSettings({{QStringLiteral("Scheme"), QStringLiteral("Y"), QStringLiteral("syisSCHEMEd")},
                  {QStringLiteral("Blank"), QString(), QStringLiteral("syblank")},
                  {QStringLiteral("Second"), QStringLiteral("N"), QStringLiteral("SYISSCHEMED")}});
    EXPECT_EQ(gSettings.count(), 2);   // the first row of a code wins
    EXPECT_EQ(getTuningValue(QStringLiteral("syisschemed"), QStringLiteral("N")), QStringLiteral("Y"));
    EXPECT_EQ(getTuningValue(QStringLiteral("SYISSCHEMED"), QStringLiteral("N")), QStringLiteral("Y"));
    EXPECT_EQ(getTuningValue(QStringLiteral("nosuch"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(getTuningValue(QStringLiteral("syblank"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(getTuningValue(QStringLiteral("syblank"), QString()), QString());
    QStringList used;
    getTuningValue(QStringLiteral("syblank"), QString(), &used);
    getTuningValue(QStringLiteral("nosuch"), QString(), &used);
    EXPECT_EQ(used, (QStringList{QStringLiteral("syblank"), QStringLiteral("nosuch")}));
    EXPECT_TRUE(isTuningKey(QStringLiteral("SYBLANK")));
    EXPECT_FALSE(isTuningKey(QStringLiteral("nosuch")));

    EXPECT_TRUE(isYes(QStringLiteral("Y")));
    EXPECT_FALSE(isYes(QStringLiteral("N")));
    EXPECT_FALSE(isYes(QString()));
    EXPECT_EQ(toDate(QVariant(), zeroDate()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_F(SettingsTest, SystunRulesWithConnection)
{
    makeSystun();
    insertSystun(QStringLiteral("syblank"), QStringLiteral(""));
    insertSystun(QStringLiteral("synull"), QString());
    insertSystun(QStringLiteral("syval"), QStringLiteral("abc"));
    insertSystun(QStringLiteral("O'Q"), QStringLiteral("quoted"));
    // The cache says something else: with a connection it is not read.
    loadSettings({{QString(), QStringLiteral("cached"), QStringLiteral("syval")}});
    auto c = tdb.connect();
    EXPECT_EQ(getTuningValue(QStringLiteral("syval"), QStringLiteral("d"), nullptr, c.get()), QStringLiteral("abc"));
    EXPECT_EQ(getTuningValue(QStringLiteral("SYVAL"), QStringLiteral("d"), nullptr, c.get()), QStringLiteral("abc"));
    EXPECT_EQ(getTuningValue(QStringLiteral("nosuch"), QStringLiteral("d"), nullptr, c.get()), QStringLiteral("d"));
    EXPECT_EQ(getTuningValue(QStringLiteral("syblank"), QStringLiteral("d"), nullptr, c.get()), QString());
    EXPECT_EQ(getTuningValue(QStringLiteral("synull"), QStringLiteral("d"), nullptr, c.get()), QString());
    EXPECT_EQ(getTuningValue(QStringLiteral("O'Q"), QStringLiteral("d"), nullptr, c.get()), QStringLiteral("quoted"));
    EXPECT_EQ(getTuningValue(QStringLiteral("'; drop table systun; --"), QStringLiteral("d"), nullptr, c.get()),
              QStringLiteral("d"));
    EXPECT_TRUE(conn().tableExists(QStringLiteral("systun")));
    EXPECT_EQ(getTuningValue(QStringLiteral("syval"), QStringLiteral("d")), QStringLiteral("cached"));
}

TEST_F(SettingsTest, SetTuningValueWritesCacheAndSystun)
{
    makeSystun();
    insertSystun(QStringLiteral("syval"), QStringLiteral("old"));
    loadSettings({{QString(), QStringLiteral("old"), QStringLiteral("syval")}});
    setTuningValue(QStringLiteral("SYVAL"), QStringLiteral("it's new"));
    EXPECT_EQ(getTuningValue(QStringLiteral("syval")), QStringLiteral("it's new"));
    EXPECT_EQ(getFieldByCode(QStringLiteral("syval"), QStringLiteral("systun"), nullptr, QStringLiteral("value")),
              QStringLiteral("it's new"));
    // Not in the cache: error 5 and nothing written.
    EXPECT_EQ(raised([] { setTuningValue(QStringLiteral("nosuch"), QStringLiteral("x")); }).number(), 5);
}

TEST_F(SettingsTest, ReloadFromSystunWithRepeatedCode)
{
    makeSystun();
    insertSystun(QStringLiteral("syisSCHEMEd"), QStringLiteral("Y"), QStringLiteral("first"));
    insertSystun(QStringLiteral("SYISSCHEMED"), QStringLiteral("N"), QStringLiteral("second"));
    insertSystun(QStringLiteral("syisschemed"), QStringLiteral("X"), QStringLiteral("third"));
    insertSystun(QStringLiteral("synull"), QString());
    const auto rows = [this] { return conn().scalar(QStringLiteral("select count(*) from systun")).toInt(); };
    int reloaded = 0;
    setTuningReloadedHandler([&] { ++reloaded; });

    // No handler: the first row is used, nothing asked, nothing deleted.
    dialogs->clearRecords();
    reloadTuning();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(gSettings.count(), 2);
    EXPECT_EQ(gSettings.find(QStringLiteral("syisschemed"))->varcap, QStringLiteral("first"));
    EXPECT_EQ(gSettings.find(QStringLiteral("synull"))->varval, QString());
    EXPECT_EQ(rows(), 4);

    // The handler hears of the code once, with the row in use.
    QList<syprop> told;
    setRepeatedTuningHandler([&](const syprop& kept) { told << kept; });
    reloadTuning();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].varname, QStringLiteral("syisSCHEMEd"));
    EXPECT_EQ(told[0].varval, QStringLiteral("Y"));

    // A kept row that is no longer there deletes nothing.
    syprop changed = told[0];
    changed.varval = QStringLiteral("Z");
    keepOnlyTuningRow(changed);
    EXPECT_EQ(rows(), 4);

    // Keeping the row in use leaves it alone of its code, as it was, and the
    // setting keeps its value at the next load.
    keepOnlyTuningRow(told[0]);
    EXPECT_EQ(rows(), 2);
    told.clear();
    reloadTuning();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(getTuningValue(QStringLiteral("SYISSCHEMED")), QStringLiteral("Y"));
    EXPECT_EQ(gSettings.find(QStringLiteral("syisschemed"))->varcap, QStringLiteral("first"));
    EXPECT_EQ(reloaded, 3);
    setRepeatedTuningHandler(nullptr);
    setTuningReloadedHandler(nullptr);

    // Without systun: the error reaches the caller and the cache keeps the
    // settings it held.
    executeSql(QStringLiteral("drop table systun"));
    EXPECT_NE(raised([] { reloadTuning(); }).number(), -1);
    EXPECT_EQ(gSettings.count(), 2);
    EXPECT_EQ(gSettings.find(QStringLiteral("syisschemed"))->varcap, QStringLiteral("first"));
}

TEST_F(SettingsTest, EnsureTuningDefaults)
{
    makeSystun();
    insertSystun(QStringLiteral("syhead1"), QStringLiteral("keep"));
    ensureTuningDefaults({});
    EXPECT_TRUE(dialogs->messages().isEmpty());
    ensureTuningDefaults({QStringLiteral(" SYHEAD1 `Heading`changed`C`1`r"), QStringLiteral("abc`Caption`Y`C`5"),
                          QStringLiteral("O'Q`It's`v`C`2`x"), QStringLiteral("averyveryverylongcode`L`v`C`3`x")});
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral(
                                       "Length for Code in systun [averyveryverylongcode] is greater than its length [12]")});
    db::Recordset rs;
    openRecordset(rs, QStringLiteral("select code, descr, value, Type, pos, remarks from systun order by coalesce(pos, 0)"));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList f;
        for (int i = 0; i < 6; ++i)
            f << (i == 4 ? plainNumber(rs.value(i).toDouble()) : rs.value(i).toString().trimmed());
        rows << f.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("syhead1|d|keep||0|"), QStringLiteral("O'Q|It's|v|C|2|x"),
                                 QStringLiteral("averyveryver|L|v|C|3|x"), QStringLiteral("abc|Caption|Y|C|5|5")}));

    // A failing row undoes the rows before it and is shown.
    executeSql(QStringLiteral("drop table systun"));
    makeTable(QStringLiteral("systun"),
              {QStringLiteral("code,code varchar(12) null"), QStringLiteral("descr,descr varchar(60) null"),
               QStringLiteral("value,value varchar(60) null check (value <> 'BAD')"),
               QStringLiteral("Type,Type char(1) null"), QStringLiteral("pos,pos float null"),
               QStringLiteral("remarks,remarks varchar(60) null")});
    dialogs->clearRecords();
    ensureTuningDefaults({QStringLiteral("a`d`ok"), QStringLiteral("b`d`BAD")});
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith(QStringLiteral("Error in Setting tunning variables b`d`BAD\n\r")))
        << dialogs->messages().first().toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from systun")).toInt(), 0);

    executeSql(QStringLiteral("drop table systun"));
    dialogs->clearRecords();
    ensureTuningDefaults({QStringLiteral("x`y")});
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith(QStringLiteral("Error in Setting tunning variables \n\r")));
    EXPECT_EQ(dialogs->lastMessage().icon, ui::MsgIcon::Critical);
}
