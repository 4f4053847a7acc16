// Default master data, counters, item group types and default print layouts.
#include "tuning_fixture.h"

#include "startup/counters_layouts.h"
#include "startup/default_data.h"

namespace {

// Row counts of every table the defaults fill.
QStringList seededCounts(db::Connection& c)
{
    // Gives one "table=count" text per table, in the fixed order of the list, so two results
    // compare with == and one joined result compares with a single literal.
    QStringList out;
    for (const char* t : {"billhdma", "pgroup", "MediMast", "CLIENT", "premas", "tcmaster", "storepageset", "billpos",
                          "COUNTER", "igroupType", "storesystun"})
        out << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(
            c.scalar(QStringLiteral("select count(*) from ") + QLatin1String(t)).toInt());
    return out;
}

} // namespace

// Adds nothing to BootstrapTest; the type gives these tests a suite name of their own.
class DefaultsTest : public BootstrapTest {};

TEST_F(DefaultsTest, NewDatabaseGetsTheDefaultRowsOnce)
{
    // The same pair of calls stands for a start here and at the end of the test, so both rounds go
    // through the same steps.
    bootstrap();
    first::registerDefaultLayouts();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    // Kept until the end of the test, where the second start has to give the same list.
    const QStringList counts = seededCounts(conn());
    // Exact totals: a default row added or removed has to be entered here, and several figures
    // come again below, such as 19 bill heads, 20 groups, 15 clients and the 3 transaction codes.
    EXPECT_EQ(counts.join(' ').toStdString(),
              "billhdma=19 pgroup=20 MediMast=1 CLIENT=15 premas=8 tcmaster=3 storepageset=27 billpos=169 "
              "COUNTER=5 igroupType=3 storesystun=308");

    // Texts are stored as given, trailing and all-blank values included.
    EXPECT_EQ(rows(QStringLiteral("select code, name, type, DrCr, amtp, amtdet, vcode from billhdma where code in "
                                  "('RO', 'DISC')"))
                  .join('\n')
                  .toStdString(),
              "DISC|Discount|N|D|Y|Y|\nRO|ROUND OFF|N|D|N|Y|RO");
    // Written with their blanks; PostgreSQL stores text without trailing ones.
    const bool pg = vqtest::onPostgres();
    // On PostgreSQL the expected value is an empty text, which a null column would match as well
    // once toString() is applied. That formula and vcode are not null is shown by the loop over
    // headTexts further down.
    EXPECT_EQ(conn().scalar(QStringLiteral("select formula from billhdma where code = 'CSTNO'")).toString(),
              pg ? QString() : QString(10, QLatin1Char(' ')));
    EXPECT_EQ(conn().scalar(QStringLiteral("select vcode from billhdma where code = 'PACK'")).toString(),
              pg ? QString() : QStringLiteral("    "));
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from pgroup where code = 'PURC'")).toString(),
              pg ? QStringLiteral("Purchase") : QStringLiteral("Purchase "));
    // rows() gives one text per row with the columns joined by bars, so SALERETU having itself as
    // subgrp and Y as fixed reads "SALERETU|Y".
    EXPECT_EQ(rows(QStringLiteral("select subgrp, fixed from pgroup where code = 'SALERETU'")), QStringList{"SALERETU|Y"});
    EXPECT_EQ(rows(QStringLiteral("select name, grp, sgrp, opbal from CLIENT where code = 'CHALRECV'")),
              QStringList{"Challan Receive A/C|CHALSALE|CHALRECV|0"});
    EXPECT_EQ(rows(QStringLiteral("select code, name, opbal from MediMast")), QStringList{"GENERAL|GENERAL ITEM|0"});
    // The values are compared as texts, so the prefix, the leading zeros and the width all count:
    // STB starts at IS000001 with six digits, PAT at P0000000 with seven.
    EXPECT_EQ(rows(QStringLiteral("select Name, Value from COUNTER order by Name")),
              (QStringList{"IPD|IP00000000", "PAT|P0000000", "STB|IS000001", "TAG|TG00000001", "TRI|T000000000"}));
    // Together with igroupType=3 in the totals above, three matches here leave no room for any
    // other code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from igroupType where code in ('MEDICINE','CONSUMABLE','ASSETS')")), 3);

    // An empty column still takes its place between the bars: after "Invoice No :" comes the empty
    // currptype and then decqty 1, hence the two bars side by side.
    EXPECT_EQ(rows(QStringLiteral("select tlines, plength, picode, pdis, reptype, items, invoiceAs, currptype, decqty "
                                  "from storepageset where code = 'CR'")),
              QStringList{"70|70|0|1|S|35|Invoice No :||1"});
    EXPECT_EQ(rows(QStringLiteral("select code, border, circleamt, currptype from storepageset where code in "
                                  "('RP', 'CN') order by code")),
              (QStringList{"CN|0|0|W", "RP|1|1|W"}));
    EXPECT_EQ(rows(QStringLiteral("select invoiceAs, tlines, batchno, showcodeas, prntgatepass, isWinPrint "
                                  "from storepageset where code = 'DR'")),
              QStringList{"Recieve No.|72|1|Item|N|1"});
    // One row holding an empty text is expected, which is not the same as an empty list, the
    // result if IR had no row.
    EXPECT_EQ(rows(QStringLiteral("select batchno from storepageset where code = 'IR'")), QStringList{""});
    // Every document of the Bill Setup menu prints on a new database (JI and
    // IIP are the laid-out prints of the job-work and indoor patient issues),
    // but the sale return's 02: it is also the purchase bill's second layout,
    // whose presence makes every purchase bill print ask which layout.
    for (const char* code : {"01", "DO", "O", "UP", "PR", "FI", "JR", "DI", "DR", "SI", "RS", "IP", "RR", "IR", "IZ",
                             "II", "ID", "CS", "JI", "IIP"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = '%1'").arg(QLatin1String(code))), 1)
            << code;
    // billpos.tc holds the code of a layout in storepageset, and pos gives the order of its
    // columns, so this checks the sequence as well as the names.
    EXPECT_EQ(rows(QStringLiteral("select code from billpos where tc = 'PR' order by pos")),
              (QStringList{"SNO", "ICODE", "DESCRIPTION", "BATCH", "EXPIRY DATE", "RATE", "QTY", "AMOUNT"}));
    // The cash bill shows a line's discount beside its rate and quantity.
    EXPECT_EQ(rows(QStringLiteral("select code from billpos where tc = 'CS' order by pos")),
              (QStringList{"SNO", "ICODE", "DESCRIPTION", "BATCH", "EXPIRY DATE", "RATE", "QTY", "DISCOUNT %", "AMOUNT"}));
    EXPECT_EQ(rows(QStringLiteral("select pdis, printstyle from storepageset where code = 'CS'")), QStringList{"1|2"});
    EXPECT_EQ(rows(QStringLiteral("select code from billpos where tc = 'ID' order by pos")),
              (QStringList{"SNO", "ICODE", "DESCRIPTION", "RATE", "QTY", "AMOUNT"}));

    // Bill heads: the columns given as texts hold texts, empty ones
    // included; only isReqd and defval stay null.
    const char* const headTexts[] = {"name", "type", "DrCr", "amtp", "amtdet", "roundf", "formula", "vcode", "valid",
                                     "whenfunc"};
    // One query per column, so that a failure names the column holding the null.
    for (const char* column : headTexts)
        EXPECT_EQ(count(QStringLiteral("select count(*) from billhdma where %1 is null").arg(QLatin1String(column))), 0)
            << column;
    // 19 is the number of all bill heads, so both columns are null in every one of them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from billhdma where isReqd is null and defval is null")), 19);
    // Five empty columns give four bars; the three of CHALLANO below give two.
    EXPECT_EQ(rows(QStringLiteral("select roundf, formula, vcode, valid, whenfunc from billhdma where code = 'BAGS'")),
              QStringList{"||||"});
    EXPECT_EQ(rows(QStringLiteral("select DrCr, amtp, amtdet from billhdma where code = 'CHALLANO'")),
              QStringList{"||"});

    // A second start changes nothing.
    bootstrap();
    first::registerDefaultLayouts();
    // Equal counts show that no default was added a second time or lost.
    EXPECT_EQ(seededCounts(conn()), counts);
}

// Rows are planted between the building of the schema and the first seeding. In billhdma and
// MediMast one row of any code keeps all the defaults out; in tcmaster, storepageset, COUNTER and
// igroupType only the codes already there are left alone and the others are added.
TEST_F(DefaultsTest, GuardsPerTableAndPerCodeKeepWhatIsThere)
{
    first::buildSchema();
    conn().execute(QStringLiteral("insert into billhdma (code, name) values ('MINE', 'My head')"));
    conn().execute(QStringLiteral("insert into MediMast (code, name) values ('X1', 'An item')"));
    conn().execute(QStringLiteral("insert into tcmaster (code, Name) values ('SA', 'MY SALE')"));
    conn().execute(QStringLiteral("insert into storepageset (code, tlines) values ('CR', 5)"));
    conn().execute(QStringLiteral("insert into storepageset (code, tlines, invoiceAs) values ('01', 9, 'Mine')"));
    conn().execute(QStringLiteral("insert into billpos (tc, code, pos) values ('01', 'QTY', 0)"));
    // The lower-case name has to count as the default TAG: the expected list further down has
    // "tag" with its own value and no second TAG beside it.
    conn().execute(QStringLiteral("insert into COUNTER (Name, Value) values ('tag', 'TG00000077'), ('OTHER', 'X1')"));
    conn().execute(QStringLiteral("insert into igroupType (code) values ('OWN')"));
    bootstrap();
    first::registerDefaultLayouts();

    EXPECT_EQ(rows(QStringLiteral("select code from billhdma")), QStringList{"MINE"});
    EXPECT_EQ(rows(QStringLiteral("select code from MediMast")), QStringList{"X1"});
    EXPECT_EQ(count(QStringLiteral("select count(*) from pgroup")), 20);
    EXPECT_EQ(rows(QStringLiteral("select code, Name from tcmaster order by code")),
              (QStringList{"IO|ITEM OPENING", "PU|PURCHASE", "SA|MY SALE"}));
    EXPECT_EQ(rows(QStringLiteral("select tlines from storepageset where code = 'CR'")), QStringList{"5"});
    EXPECT_EQ(rows(QStringLiteral("select tlines, invoiceAs from storepageset where code = '01'")), QStringList{"9|Mine"});
    EXPECT_EQ(rows(QStringLiteral("select code from billpos where tc = '01'")), QStringList{"QTY"});
    // Four defaults join the two planted counters, making six. "tag" between STB and TRI needs an
    // ordering that ignores case; byte order would put it last.
    EXPECT_EQ(rows(QStringLiteral("select Name, Value from COUNTER order by Name")),
              (QStringList{"IPD|IP00000000", "OTHER|X1", "PAT|P0000000", "STB|IS000001", "tag|TG00000077",
                           "TRI|T000000000"}));
    // The planted OWN and the three defaults.
    EXPECT_EQ(count(QStringLiteral("select count(*) from igroupType")), 4);

    // Emptied tables and deleted codes come back at the next start.
    conn().execute(QStringLiteral("delete from pgroup"));
    // A layout spans two tables, so its page row and its columns are both removed.
    conn().execute(QStringLiteral("delete from storepageset where code = 'PR'"));
    conn().execute(QStringLiteral("delete from billpos where tc = 'PR'"));
    conn().execute(QStringLiteral("delete from tcmaster where code = 'PU'"));
    bootstrap();
    first::registerDefaultLayouts();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pgroup")), 20);
    EXPECT_EQ(count(QStringLiteral("select count(*) from billpos where tc = 'PR'")), 8);
    // SA was never deleted and IO came with the first start, so only PU had to come back.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tcmaster")), 3);
}

TEST_F(DefaultsTest, AFailedSeedLeavesNoHalfTableAndTheNextStartCompletesIt)
{
    first::buildSchema();
    // The failure is tied to one value, not to the whole table, so any pgroup rows written before
    // BANK have to be taken back.
    failInsertsOf(QStringLiteral("pgroup"), QStringLiteral("code"), QStringLiteral("BANK"));
    EXPECT_FALSE(failureOf([] { first::seedDefaultData(); }).isEmpty());
    // The finished billhdma keeps its 19 rows while pgroup and CLIENT hold none: what is undone is
    // the table that failed, not the seeding as a whole.
    EXPECT_EQ(count(QStringLiteral("select count(*) from billhdma")), 19);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pgroup")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENT")), 0);

    // Has to come before the next call, which would otherwise fail at BANK again.
    allowInserts(QStringLiteral("pgroup"));
    first::seedDefaultData();
    // Still 19 and not 38: the second run passes over a table that already has its rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from billhdma")), 19);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pgroup")), 20);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENT")), 15);

    // A layout whose columns fail leaves no layout row either.
    conn().execute(QStringLiteral("delete from storepageset where code = 'SI'"));
    // The page row goes to storepageset and the columns to billpos, and the call fails on the
    // second. A page row left behind would be kept by later starts, as CR's is in the test above,
    // so both have to stand or fall together.
    failInsertsOf(QStringLiteral("billpos"), QStringLiteral("tc"), QStringLiteral("SI"));
    EXPECT_FALSE(failureOf([] { first::createDefaultLayout(QStringLiteral("SI"), QStringLiteral("Issue No.")); })
                     .isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = 'SI'")), 0);
}

// The check that lets a complete database start with reads only: each kind
// of missing piece makes the database incomplete, and the next bootstrap puts
// back exactly what a new database gets.
TEST_F(DefaultsTest, ACompleteDatabaseIsKnownAndEachMissingPieceIsFound)
{
    bootstrap();
    // Without this check, a false answer in the loop could not be put down to the damage done
    // there.
    EXPECT_TRUE(first::databaseComplete(conn()));
    const QStringList counts = seededCounts(conn());
    // Taken as well because row counts would not show a lost column.
    const QStringList itemColumns = columnNames(QStringLiteral("MediMast"));

    struct Case {
        const char* what;
        const char* damage;
    };
    // The cases share one database, each starting from what the one before it put back. The rows
    // of tcmas, the tables letformat and minilabel and the index are not among the seeded counts,
    // so their return shows only in databaseComplete.
    const Case cases[] = {
        {"a default transaction type", "delete from tcmas where code = 'CG'"},
        {"an item group type", "delete from igroupType where code = 'ASSETS'"},
        {"a counter", "delete from COUNTER where Name = 'TAG'"},
        {"a tuning row", "delete from storesystun where code = 'sytop'"},
        {"a table seeded whole", "delete from premas"},
        {"a transaction code", "delete from tcmaster where code = 'IO'"},
        {"a print layout", "delete from storepageset where code = 'XJ'"},
        {"a table of the build order", "drop table letformat"},
        {"a column", "alter table MediMast drop column reqtag"},
        {"a standalone table", "drop table minilabel"},
        {"the item list index", "drop index medimast_list_order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(QString::fromLatin1(c.damage));
        // Asked before the repair: a true answer here would let a start go on with reads only and
        // leave the damage in place.
        EXPECT_FALSE(first::databaseComplete(conn()));
        bootstrap();
        EXPECT_TRUE(first::databaseComplete(conn()));
        // The XJ case deletes the page row alone, so equal counts also show that its return did
        // not write columns to billpos twice.
        EXPECT_EQ(seededCounts(conn()), counts);
        EXPECT_EQ(columnNames(QStringLiteral("MediMast")), itemColumns);
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

// first::tableExists asks the catalog on SQL Server and on our engines, and
// answers false without a query on the other kinds.
TEST_F(DefaultsTest, TableExistsByKind)
{
    bootstrap();
    struct Case {
        const char* kind;
        const char* table;
        bool exists;
    };
    // The cases below keep bare pointers into this array, so it needs a name and has to outlive
    // them; constData() of a temporary would dangle.
    const QByteArray engine = vqtest::kind().toLatin1();
    // MEDIMAST checks that case is ignored. The name with quotes has to be looked up as a plain
    // name: pasted as it is between quotes, it would end the text early and make the condition
    // true for any table.
    const Case cases[] = {
        {engine.constData(), "MediMast", true},  {engine.constData(), "MEDIMAST", true},
        {engine.constData(), "nosuchtable", false}, {engine.constData(), "x' or '1'='1", false},
        {"ACCESS", "MediMast", false},           {"ORACLE", "MediMast", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.table);
        // Only the global kind changes; the connection stays on the engine under test.
        gDbType = QString::fromLatin1(c.kind);
        EXPECT_EQ(first::tableExists(QString::fromLatin1(c.table)), c.exists);
    }
    // SQL Server's catalog query is not there on this engine: the failure
    // reaches the caller.
    gDbType = QStringLiteral("SQL");
    EXPECT_THROW(first::tableExists(QStringLiteral("MediMast")), vb::Error);
    // The kind is global, so it is put back for whatever runs next. The checks above are EXPECTs,
    // which do not end the test when they fail, so this line is still reached.
    gDbType = vqtest::kind();
}
