// Primary key of StoreBill, the index rebuild and the store-bill guards.
#include "tuning_fixture.h"

#include "common/indexkeys.h"
#include "startup/keys_triggers.h"

// Compares the generated SQL character by character and needs no database. Double spaces, \r\n and
// the odd spellings all count, and the server's refusal words are looked for again in KeysTest, so
// a changed text has to change in both places.
TEST(KeysText, ServerAndOracleTextsAsGiven)
{
    // The query gives back the table's name only while no object of type PK hangs under it; an
    // empty result means the key is there already.
    EXPECT_EQ(first::primaryKeyQuery(QStringLiteral("SQL")),
              QStringLiteral(" select name from sysobjects where name in ('STOREBILL') and id not in ( select s1.id "
                             "from sysobjects s1,sysobjects s2 where s1.id=s2.parent_obj and s2.xtype='PK')"));
    EXPECT_EQ(first::primaryKeyQuery(QStringLiteral("ORACLE")),
              QStringLiteral("select DISTINCT table_name AS NAME from user_constraints where table_name in "
                             "('STOREBILL') and table_name not in (select table_name from user_constraints where "
                             "constraint_type='P')"));
    EXPECT_EQ(first::addPrimaryKeyStatement(QStringLiteral("STOREBILL")),
              QStringLiteral("alter table STOREBILL add constraint pk_STOREBILL_BILLNO  primary key (BILLNO)"));

    // The order is part of the check: the delete guard first, then the one for insert and update.
    // Each guard carries its drop apart from its create.
    const auto head = first::storeBillHeadGuards(QStringLiteral("SQL"));
    ASSERT_EQ(head.size(), 2);
    EXPECT_EQ(head[0].drop, QStringLiteral(" drop trigger StoreBill_Delete "));
    EXPECT_EQ(head[0].create, QStringLiteral(" CREATE  TRIGGER StoreBill_Delete ON  StoreBill \r\n FOR  Delete  AS  "
                                             "begin  Rollback tran  RAISERROR('No Store Bill transactiob can  be "
                                             "deleted ',16,1)  end "));
    EXPECT_EQ(head[1].drop, QStringLiteral(" drop trigger StoreBill_update "));
    // An insert leaves the deleted table empty, so the count is 0 and it passes however many rows
    // it adds. An update of two bills counts 2 and is rolled back.
    EXPECT_EQ(head[1].create,
              QStringLiteral(" CREATE  TRIGGER StoreBill_update ON StoreBill \r\n FOR  insert,update \r\n AS \r\n "
                             "declare @count int  select @count = count(*) from deleted  if @count > 1  begin  "
                             "Rollback tran  RAISERROR('More than one Store Transaction cannot  be updated at "
                             "time',16,1)  end "));
    const auto line = first::storeBillLineGuards(QStringLiteral("SQL"));
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line[0].drop, QStringLiteral(" drop trigger StoreBillTr_Delete"));
    // The grouping keeps only bills with more than one affected line, and @@rowcount is then the
    // number of such bills. Two lines each of two bills give 2 and are refused; ten lines of one
    // bill give 1 and pass, and so does one line from each of five bills, which gives 0.
    EXPECT_EQ(line[0].create,
              QStringLiteral(" CREATE  TRIGGER StoreBillTr_Delete ON  StoreBillTr \r\n FOR  Delete,update  AS  "
                             "declare @col1 as varchar(100)  declare @col2 as float  select @col1=billno,@col2=count(*) "
                             "from deleted group by billno having Count(*)>1  if @@rowcount > 1  begin  Rollback tran  "
                             "RAISERROR('More than one Bills can not  be deleted/updated at at time',16,1)  end "));
    // These kinds get empty lists, so a loop over the guards has nothing to run for them.
    for (const char* kind : {"ACCESS", "ORACLE"}) {
        EXPECT_TRUE(first::storeBillHeadGuards(QLatin1String(kind)).isEmpty());
        EXPECT_TRUE(first::storeBillLineGuards(QLatin1String(kind)).isEmpty());
    }

    const auto idx = first::storeBillIndexes();
    QStringList names;
    // An index may have fewer than three columns; value() gives an empty string past the end of
    // the list, and the name then stops at the last real column.
    for (const auto& [t, cols] : idx)
        names << common::defaultIndexName(t, cols.value(0), cols.value(1), cols.value(2));
    EXPECT_EQ(names.join(' ').toStdString(),
              "StoreBillTr_GCode_ICode StoreBillTr_GCode_ICode_StoreDate StoreBillTr_GCode_BillNo_TC "
              "StoreBill_GCode_BillNo_TC StoreBill_GCode_Acode storebill_issueno");
}

class KeysTest : public BootstrapTest {
protected:
    // The tests count on this stock: bills B1 to B5, with lines I1 to I10 on B1 and I1 to I2 on
    // the other four, so 10 + 4 * 2 = 18 lines, and an I1 line on every bill. bootstrap() has to
    // come before the inserts.
    void SetUp() override
    {
        BootstrapTest::SetUp();
        bootstrap();
        for (int d = 1; d <= 5; ++d) {
            conn().execute(QStringLiteral("insert into StoreBill (billno, gcode, tc) values (?, 'G1', 'SI')"),
                           {QStringLiteral("B%1").arg(d)});
            for (int l = 1; l <= (d == 1 ? 10 : 2); ++l)
                vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, gcode, tc, icode) values (?, 'G1', "
                                              "'SI', ?)"),
                               {QStringLiteral("B%1").arg(d), QStringLiteral("I%1").arg(l)});
        }
    }
    // The database's refusal of a statement ("" when it ran).
    QString refusal(const QString& sql)
    {
        return failureOf([&] { vqtest::fixture(conn())->execute(sql); });
    }
    int lines() { return count(QStringLiteral("select count(*) from StoreBillTr")); }
};

// The delete that goes through shows that the refused role stopped the whole run: no delete guard
// was put on StoreBill.
TEST_F(KeysTest, IndexingIsForManagersOnly)
{
    gUserRole = QStringLiteral(" clerk ");
    first::rebuildIndexes();
    EXPECT_EQ(shown(), QStringList{"You need Manager password to access this option"});
    EXPECT_TRUE(refusal(QStringLiteral("delete from StoreBill where billno = 'B5'")).isEmpty());
}

TEST_F(KeysTest, GuardsRefuseWhatTheServerTriggersRefuse)
{
    gUserRole = QStringLiteral("admin");
    first::rebuildIndexes();
    first::rebuildIndexes();   // a second run replaces everything quietly
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    for (const auto& [t, cols] : first::storeBillIndexes()) {
        const QString name = common::defaultIndexName(t, cols.value(0), cols.value(1), cols.value(2));
        // PostgreSQL folds unquoted names to lower case, while sqlite_master keeps them as
        // written, hence lower() in the first query only.
        const int n = vqtest::onPostgres()
                          ? count(QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() "
                                                 "and indexname = lower(?)"),
                                  {name})
                          : count(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                                  {name});
        EXPECT_EQ(n, 1) << name.toStdString();
    }

    const QString refused = refusal(QStringLiteral("delete from StoreBill where billno = 'B2'"));
    EXPECT_TRUE(refused.contains(QStringLiteral("No Store Bill transactiob can  be deleted"))) << refused.toStdString();
    // The refused delete must leave all five bills in place.
    EXPECT_EQ(count(QStringLiteral("select count(*) from StoreBill")), 5);
    // A delete that matches no bill must still run, so the guard may not refuse merely because a
    // delete was issued.
    EXPECT_TRUE(refusal(QStringLiteral("delete from StoreBill where billno = 'none'")).isEmpty());
    EXPECT_TRUE(refusal(QStringLiteral("update StoreBill set tc = 'DI' where billno = 'B3'")).isEmpty());
    EXPECT_TRUE(refusal(QStringLiteral("insert into StoreBill (billno, gcode) values ('B9', 'G1')")).isEmpty());

    // SQLite triggers fire row by row and cannot count the rows of a statement, so the limits on
    // several bills at once are tried on PostgreSQL only.
    if (vqtest::onPostgres()) {
        EXPECT_TRUE(refusal(QStringLiteral("update StoreBill set tc = 'DI' where billno in ('B4', 'B5')"))
                        .contains(QStringLiteral("More than one Store Transaction cannot  be updated at time")));
        // The one DI bill is B3 from the single update above; B4 and B5 kept their old value.
        EXPECT_EQ(count(QStringLiteral("select count(*) from StoreBill where tc = 'DI'")), 1);

        const QString lineText = QStringLiteral("More than one Bills can not  be deleted/updated at at time");
        // B2 and B3 have two lines each, so two bills pass the more-than-one-line test and the
        // statement is refused.
        EXPECT_TRUE(refusal(QStringLiteral("delete from StoreBillTr where billno in ('B2', 'B3')")).contains(lineText));
        EXPECT_TRUE(refusal(QStringLiteral("update StoreBillTr set tc = 'X' where billno in ('B2', 'B3')"))
                        .contains(lineText));
        EXPECT_EQ(lines(), 18);
        // Five bills are touched, but none by more than one line, so no bill is counted and the
        // delete passes: 18 - 5 = 13.
        EXPECT_TRUE(refusal(QStringLiteral("delete from StoreBillTr where icode = 'I1'")).isEmpty());   // one line of five
        EXPECT_EQ(lines(), 13);
    }
    // However many lines go, they belong to one bill, which the guard allows. On PostgreSQL the I1
    // line went with the delete above.
    EXPECT_TRUE(refusal(QStringLiteral("delete from StoreBillTr where billno = 'B1'")).isEmpty());   // all ten lines
    EXPECT_EQ(count(QStringLiteral("select count(*) from StoreBillTr where billno = 'B1'")), 0);
}

// Swaps the built table for one without a key, then takes setPrimaryKeys() through failure,
// success and a repeat.
TEST_F(KeysTest, OlderStoreBillWithoutKeyGetsOne)
{
    conn().execute(QStringLiteral("drop table StoreBill"));
    conn().execute(QStringLiteral("create table StoreBill (billno varchar(10), gcode varchar(10), tc varchar(2))"));
    conn().execute(QStringLiteral("insert into StoreBill (billno) values ('A1'), ('A1')"));
    first::setPrimaryKeys();
    // Duplicate numbers: said once, and the start goes on.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("Error in setting Primary Key for STOREBILL")))
        << shown().first().toStdString();

    // The duplicates have to go before the key can be made, and the recorded message has to be
    // cleared or the check for silence below would still see it.
    conn().execute(QStringLiteral("delete from StoreBill"));
    script().clearRecords();
    first::setPrimaryKeys();
    // The second call meets a table that has its key and must pass without a message.
    first::setPrimaryKeys();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    conn().execute(QStringLiteral("insert into StoreBill (billno) values ('A1')"));
    // The same number is refused the second time, which shows the key at work on either database
    // and not just reported as made.
    EXPECT_FALSE(refusal(QStringLiteral("insert into StoreBill (billno) values ('A1')")).isEmpty());
    if (vqtest::onPostgres())
        EXPECT_EQ(conn().primaryKey(QStringLiteral("StoreBill")), QStringList{"billno"});
}
