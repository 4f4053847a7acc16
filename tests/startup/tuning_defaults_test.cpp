// Default tuning rows of storesystun, the loads of the settings cache and the
// writers of single values.
#include "tuning_fixture.h"

#include "common/text.h"
#include "startup/tuning.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

namespace {

// Checks the built-in tuning rows against storesystun and against the settings cache read through
// common::getTuningValue. The rows are backtick-separated texts in groups; a start inserts those
// whose code the table lacks, then loads the table into gSettings. storedForm turns a row text
// into the shape that rows() of the fixture reads back, so expected and actual lists can be
// compared as plain strings. Statements run through conn() change the table only, so the cache
// shows them after a further start or reload. The later tests cover failures in a group, failed
// loads, single saves and the list window.
const QString kTick = QStringLiteral("`");

// Strips blanks at the end only; a leading blank is part of the value, as in ' 72' of synolpp.
QString rtrim(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// What a default row text stores: code|descr|value|type|pos|remarks.
QString storedForm(const QString& row)
{
    // Tokens count from 1, so f[0] is the code and f[4] the pos. A row with fewer than six fields
    // repeats its last one in the missing places: a row ending in type '1' gets pos 1 and remarks
    // 1 as well.
    QStringList f;
    for (int i = 1; i <= 6; ++i)
        f << common::getToken(i, row, kTick);
    // pos is a number in the table, so its text is normalised first; text that is no number
    // becomes 0.
    f[4] = QString::number(f[4].trimmed().toInt());
    // rows() trims each field it reads in the same way; without this a default ending in a blank
    // would differ from its stored form.
    for (QString& s : f)
        s = rtrim(s);
    return f.join(QLatin1Char('|'));
}

} // namespace

TEST(DefaultTuningRows, GroupsCountsAndFields)
{
    // One entry for each group, read as sizes[g - 1]: a new group needs a new entry here, and the
    // totals below move with it.
    const int sizes[] = {101, 67, 55, 28, 46, 16};
    QStringList all;
    for (int g = 1; g <= first::kTuningGroups; ++g) {
        EXPECT_EQ(first::defaultTuningRows(g).size(), sizes[g - 1]) << "group " << g;
        all << first::defaultTuningRows(g);
    }
    // A group number past the last one gives an empty list, not an error.
    EXPECT_TRUE(first::defaultTuningRows(7).isEmpty());
    // 101 + 67 + 55 + 28 + 46 + 16 = 313 rows, for 308 codes: 303 codes occur once and five occur
    // twice.
    EXPECT_EQ(all.size(), 313);

    QHash<QString, int> seen;
    QStringList sixFields, fourFields;
    for (const QString& r : all) {
        // split keeps empty parts, so a blank field still counts towards the four to six.
        const QStringList f = r.split(kTick);
        // Stops the test here, because f[0] to f[2] are read without a further check.
        ASSERT_GE(f.size(), 4) << r.toStdString();
        ASSERT_LE(f.size(), 6) << r.toStdString();
        if (f.size() == 6)
            sixFields << f[0];
        if (f.size() == 4)
            fourFields << f[0];
        // 12, 50 and 80 are also the widths of code, descr and value in the systun table created
        // further down.
        EXPECT_LE(f[0].size(), 12) << r.toStdString();
        EXPECT_LE(f[1].size(), 50) << r.toStdString();
        EXPECT_LE(f[2].size(), 80) << r.toStdString();
        ++seen[f[0]];
    }
    EXPECT_EQ(seen.size(), 308);
    QStringList twice;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (*it > 1)
            twice << it.key();
    // QHash hands out its keys in no fixed order, so the list is sorted before it is compared.
    twice.sort();
    EXPECT_EQ(twice, (QStringList{"sybillleft", "sydefftrep", "sydefftszrp", "sylmprsale", "syreprtchr"}));
    sixFields.sort();
    EXPECT_EQ(sixFields, (QStringList{"SYORDERBILL", "syiscounter", "syisntcatat"}));
    EXPECT_EQ(fourFields, QStringList{"sysrcredita"});
    // Codes compare without regard to case: no two codes differ in case only.
    QSet<QString> upper;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        upper.insert(it.key().toUpper());
    // Folding the case merges nothing: still as many codes as in the case-sensitive count.
    EXPECT_EQ(upper.size(), 308);
}

class TuningTest : public BootstrapTest {};

TEST_F(TuningTest, NewDatabaseGetsEveryDefaultOnceAndTheCacheHoldsThem)
{
    bootstrap();
    // A first start must fill the table without showing a message.
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    // Golden: the table holds exactly the first row of every code, as stored.
    QStringList expected;
    QSet<QString> codes;
    for (int g = 1; g <= first::kTuningGroups; ++g)
        for (const QString& r : first::defaultTuningRows(g))
            if (!codes.contains(r.section(kTick, 0, 0).toUpper())) {
                // The first row of a code wins. The second row of sydefftrep, for instance, is
                // passed over, which takes the 313 rows down to 308.
                codes.insert(r.section(kTick, 0, 0).toUpper());
                expected << storedForm(r);
            }
    QStringList actual = rows(QStringLiteral("select code, descr, value, type, pos, remarks from storesystun"));
    // The select has no order by, so both sides are sorted.
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual.size(), 308);
    EXPECT_EQ(actual.join('\n').toStdString(), expected.join('\n').toStdString());

    // The awkward rows, as stored.
    QStringList spot = rows(QStringLiteral(
        "select code, value, type, pos, remarks from storesystun where code in ('sybillleft', 'syppamtmul', "
        "'sysrcredita', 'SYORDERBILL', 'syispaymd')"));
    spot.sort();
    // sybillleft has five fields, so its pos 20 appears again as remarks. sysrcredita has four,
    // and its type 1 fills pos and remarks too. SYORDERBILL has all six, with an empty value.
    EXPECT_EQ(spot.join('\n').toStdString(), "SYORDERBILL||C|0|1\nsybillleft|800|N|20|20\nsyispaymd|N|N|5|5\n"
                                             "syppamtmul|1|N|20|20\nsysrcredita|C|1|1|1");
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'synolpp'")).toString(),
              QStringLiteral(" 72"));

    // The cache: every code (the store's 308 and the 8 consignee settings of
    // systun), read without regard to case, with the reader's default for a
    // code it lacks.
    EXPECT_EQ(gSettings.count(), 316);
    EXPECT_EQ(common::getTuningValue(QStringLiteral("SYISSCHEMED"), QStringLiteral("x")), QStringLiteral("N"));
    EXPECT_EQ(common::getTuningValue(QStringLiteral("SyBillLeft")), QStringLiteral("800"));
    EXPECT_EQ(common::getTuningValue(QStringLiteral("nosuchcode"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(common::getTuningValue(QStringLiteral("syhead3"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(gSettings.find(QStringLiteral("synolpp"))->varval, QStringLiteral(" 72"));
}

TEST_F(TuningTest, LaterStartsKeepUserValuesAndRestoreDeletedRows)
{
    // The first start fills the table; the edits that follow stand for a user's changes between
    // two starts.
    bootstrap();
    conn().execute(QStringLiteral("update storesystun set value = 'Y' where code = 'syisexpdt'"));
    conn().execute(QStringLiteral("update storesystun set value = 'ACME' where code = 'syhead1'"));
    conn().execute(QStringLiteral("delete from storesystun where code = 'sybilltop'"));
    // sydefftrep has two default rows, so this also shows that neither of them overwrites the
    // edited row or adds a second one.
    conn().execute(QStringLiteral("update storesystun set descr = 'mine', pos = 99 where code = 'sydefftrep'"));
    // A store of an earlier release, without the purchase return's own switches.
    const QString returnKeys = QStringLiteral("('syprdiscper', 'syprdiscamt', 'sypraddpc', 'syprcodereq', 'syprdescr', "
                                              "'sypraddflim1', 'sypraddflim2', 'syprdprnd')");
    // With sybilltop nine rows are now gone, 299 are left, and the next start must bring the count
    // back to 308.
    conn().execute(QStringLiteral("delete from storesystun where code in ") + returnKeys);
    bootstrap();
    EXPECT_EQ(rows(QStringLiteral("select code, value from storesystun where code in ") + returnKeys
                   + QStringLiteral(" order by code")),
              (QStringList{"sypraddflim1|", "sypraddflim2|", "sypraddpc|N", "syprcodereq|Y", "syprdescr|N",
                           "syprdiscamt|N", "syprdiscper|N", "syprdprnd|N"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from storesystun")), 308);
    EXPECT_EQ(rows(QStringLiteral("select code, descr, value, pos from storesystun where code in "
                                  "('syisexpdt', 'syhead1', 'sybilltop', 'sydefftrep') order by code")),
              (QStringList{"sybilltop|BIlltop|10|5", "sydefftrep|mine|Arial|99", "syhead1|Company Name|ACME|1",
                           "syisexpdt|Require expiry date in sale|Y|5"}));
    // The update went straight to the table, so reading 'Y' here proves that the second start
    // loaded the cache again.
    EXPECT_EQ(common::getTuningValue(QStringLiteral("syisexpdt")), QStringLiteral("Y"));
}

TEST_F(TuningTest, FailingRowLeavesItsGroupOutAndTheNextStartCompletesIt)
{
    // Only the schema is built: bootstrap() would insert the defaults before the trigger is in
    // place, and the trigger needs the table to exist.
    first::buildSchema();
    failInsertsOf(QStringLiteral("storesystun"), QStringLiteral("code"), QStringLiteral("syisexpdt"));
    first::insertDefaultTuningRows();
    ASSERT_EQ(shown().size(), 1);
    // The message carries the text of the refused row, which begins with its code and a backtick.
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("Error in Setting tunning variables syisexpdt`")))
        << shown().first().toStdString();
    EXPECT_EQ(script().lastMessage().icon, ui::MsgIcon::Critical);
    // Nothing of group 1, all of groups 2 to 6.
    int later = 0;
    // Distinct codes, not rows, since a code repeated within these groups is stored once.
    QSet<QString> codes;
    for (int g = 2; g <= first::kTuningGroups; ++g)
        for (const QString& r : first::defaultTuningRows(g))
            codes.insert(r.section(kTick, 0, 0).toUpper());
    later = int(codes.size());
    EXPECT_EQ(count(QStringLiteral("select count(*) from storesystun")), later);
    // syispaymd is a group 1 code that the trigger does not refuse; it is missing because the
    // group is stored whole or not at all.
    EXPECT_EQ(count(QStringLiteral("select count(*) from storesystun where code = 'syispaymd'")), 0);

    allowInserts(QStringLiteral("storesystun"));
    // The second run inserts what is missing and adds no message to the one already shown.
    first::insertDefaultTuningRows();
    EXPECT_EQ(count(QStringLiteral("select count(*) from storesystun")), 308);
    EXPECT_EQ(shown().size(), 1);
}

TEST_F(TuningTest, LoadsReadNullsAsEmptyAndAFailedLoadKeepsTheCache)
{
    bootstrap();
    conn().execute(QStringLiteral("update storesystun set value = null where code = 'syhead2'"));
    first::reloadSystemTuning();
    // Qt treats a null and an empty QString as equal, so this checks for no text, not for a null.
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead2"))->varval, QString());
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead2"))->varcap.trimmed(), QStringLiteral("Address Line1"));

    // With the table renamed the load's select fails.
    conn().execute(QStringLiteral("alter table storesystun rename to storesystun_x"));
    EXPECT_FALSE(failureOf([] { first::reloadSystemTuning(); }).isEmpty());
    // The cache may be replaced only once the rows have been read; clearing it first would lose
    // the settings here.
    EXPECT_EQ(gSettings.count(), 316);
}

TEST_F(TuningTest, ReloadFromSystunKeepsTheStoreSettings)
{
    bootstrap();
    conn().execute(QStringLiteral("drop table if exists systun"));
    // Without systun: the error reaches the caller, the cache stays whole.
    EXPECT_FALSE(failureOf([] { common::reloadTuning(); }).isEmpty());
    EXPECT_EQ(gSettings.count(), 316);
    EXPECT_EQ(common::getTuningValue(QStringLiteral("sybillleft")), QStringLiteral("800"));

    // With a systun of its own rows: they win, the store's other codes stay.
    conn().execute(QStringLiteral("create table systun (code varchar(12), descr varchar(50), value varchar(80), "
                                  "Type varchar(1), pos integer, remarks varchar(100))"));
    // The upper-case SYBILLLEFT must replace the store's sybillleft, not stand beside it.
    conn().execute(QStringLiteral("insert into systun (code, descr, value) values ('SYBILLLEFT', 'b', '5'), "
                                  "('sypg12inch', 'p', 'Y'), ('billonly', 'x', 'b')"));
    common::reloadTuning();
    EXPECT_EQ(common::getTuningValue(QStringLiteral("sybillleft")), QStringLiteral("5"));
    EXPECT_EQ(common::getTuningValue(QStringLiteral("sypg12inch")), QStringLiteral("Y"));
    EXPECT_EQ(common::getTuningValue(QStringLiteral("billonly")), QStringLiteral("b"));
    // 'N' and not the default 'd': a store code that systun lacks is still in the cache.
    EXPECT_EQ(common::getTuningValue(QStringLiteral("syisexpdt"), QStringLiteral("d")), QStringLiteral("N"));
    // The 8 consignee codes went with the old systun and one code new to the store came in: 316 -
    // 8 + 1 = 309.
    EXPECT_EQ(gSettings.count(), 309);
}

TEST_F(TuningTest, SaveWritesOneValueAndRefusesUnknownCodes)
{
    bootstrap();
    // The code is found whatever its case, and the quote in the value must arrive as data, in the
    // table and in the cache.
    first::saveTuningValue(QStringLiteral("SYISEXPDT"), QStringLiteral("it's Y"));
    EXPECT_EQ(gSettings.find(QStringLiteral("syisexpdt"))->varval, QStringLiteral("it's Y"));
    EXPECT_EQ(rows(QStringLiteral("select descr, value, type, pos from storesystun where code = 'syisexpdt'")),
              QStringList{"Require expiry date in sale|it's Y|C|5"});
    first::saveRateSetting(QStringLiteral("syiRinDep"), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'syiRinDep'")).toString(),
              QStringLiteral("2"));
    // One row only: the save did not reach other codes.
    EXPECT_EQ(count(QStringLiteral("select count(*) from storesystun where value = 'it''s Y'")), 1);

    int number = 0;
    try {
        // Spliced into a statement, this text would match every row; taken as a value it matches
        // no code and raises an error.
        first::saveTuningValue(QStringLiteral("x' or '1'='1"), QStringLiteral("Z"));
    } catch (const vb::Error& e) {
        number = int(e.number());
    }
    // number stays 0 if nothing was raised, so a silent refusal fails here as well.
    EXPECT_EQ(number, 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from storesystun where value = 'Z'")), 0);
}

TEST_F(TuningTest, TuningListStatementAndReloadAfterTheList)
{
    // No codes means no where clause, so the whole table is listed.
    EXPECT_EQ(first::tuningListStatement({}, false),
              QStringLiteral("select descr,value from Storesystun order by descr"));
    // The quote inside a code is doubled. The comparison is exact, down to the double blanks
    // around the list.
    EXPECT_EQ(first::tuningListStatement({QStringLiteral("syisdef"), QStringLiteral("o'q")}, false),
              QStringLiteral("select descr,value from Storesystun where code in  ('syisdef','o''q')  order by descr"));
    EXPECT_EQ(first::tuningListStatement({QStringLiteral("sylm%")}, true),
              QStringLiteral("select descr,value from Storesystun where code like  'sylm%'  order by descr"));

    bootstrap();
    int listed = -1;
    QString seenInList;
    // The opener takes the place of the list window and gets its open recordset; the update inside
    // it plays a user editing a row.
    first::setTuningListOpener([&](db::Recordset& rs) {
        listed = rs.recordCount();
        conn().execute(QStringLiteral("update storesystun set value = 'Q' where code = 'syisdef'"));
        seenInList = common::getTuningValue(QStringLiteral("syisdef"));
    });
    first::showTuningList({QStringLiteral("syisdef"), QStringLiteral("syipdef")}, false);
    // The lambda holds references to locals of this test, so it must be removed before they go out
    // of scope.
    first::setTuningListOpener(nullptr);
    EXPECT_EQ(listed, 2);
    // While the list is open the cache still gives the old value; the reload comes after the
    // opener returns, which makes the next read 'Q'.
    EXPECT_EQ(seenInList, QStringLiteral("SALE"));
    EXPECT_EQ(common::getTuningValue(QStringLiteral("syisdef")), QStringLiteral("Q"));
}
