// The insert and update builder and the table builder.
#include "dataaccess_fixture.h"

#include "common/dialect.h"
#include "common/updatebuilder.h"
#include "common/utility.h"

using namespace common;
using datest::DataAccessTest;
using datest::raised;

// --- kind texts of the server databases --------------------------------------

TEST(TableBuilderText, DefinitionsPerKind)
{
    // Server kinds turn the definition to upper case and swap type words for their own, which keep
    // their case: memo before null becomes TEXT or CLOB, date becomes DateTime or Date. ACCESS
    // leaves the text as written and only turns decimal into Number without its size, so
    // decimal(10,2) default (0) loses the (10,2) but keeps the (0).
    const struct { const char* kind; const char* def; const char* out; } cases[] = {
        {"SQL", "narr memo null", "NARR TEXT NULL"},
        {"SQL", "canceldate date  null   ", "CANCELDATE DateTime  NULL   "},
        {"SQL", "rate decimal(20,3)  null  ", "RATE DECIMAL(20,3)  NULL  "},
        {"SQL", "pic blob null", "PIC IMAGE NULL"},
        {"ORACLE", "narr memo null", "NARR CLOB NULL"},
        {"ORACLE", "billdate datetime null", "BILLDATE Date NULL"},
        {"ORACLE", "rate decimal(20,3) null", "RATE DECIMAL(20,3) NULL"},
        {"ACCESS", "rate decimal(20,3)  null  ", "rate Number  null  "},
        {"ACCESS", "narr memo null", "narr memo null"},
        {"ACCESS", "x decimal(10,2) default (0) null", "x Number default (0) null"},
        {"ACCESS", "remarks memo", "remarks memo"},
        {"SQL", "remarks memo", "REMARKS MEMO"},
        {"ORACLE", "remarks memo", "REMARKS MEMO"},
        {"MYSQL", "narr memo null", "NARR TEXT NULL"},
        {"MYSQL", "d date null", "D DateTime NULL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rewriteDefinition(QString::fromLatin1(c.def), QString::fromLatin1(c.kind)), QString::fromLatin1(c.out))
            << c.kind << ": " << c.def;
    // As-Access definitions on another kind: only the decimal rewrite.
    EXPECT_EQ(rewriteDefinition(QStringLiteral("rate decimal(20,3) null"), QStringLiteral("SQL"), true),
              QStringLiteral("rate Number null"));
}

TEST(TableBuilderText, CreateStatements)
{
    // An entry is a column name, a comma and the definition. Only the part after the first comma
    // goes into the statement, so a definition may hold commas of its own, as decimal(20,3) does.
    const QStringList cols = {QStringLiteral("billno,billno char(10) not null primary key"),
                              QStringLiteral("narr,narr memo null")};
    EXPECT_EQ(createTableStatement(cols, QStringLiteral("StoreBill"), QStringLiteral("SQL")),
              QStringLiteral(" create table StoreBill (BILLNO CHAR(10) NOT NULL PRIMARY KEY,NARR TEXT NULL )"));
    // The last argument asks for a temporary table. ORACLE then gets a global temporary table with
    // on commit preserve rows, which keeps the rows past a commit until the session ends; ACCESS
    // gives the plain statement for the same request.
    EXPECT_EQ(createTableStatement(cols, QStringLiteral("T"), QStringLiteral("ORACLE"), false, true),
              QStringLiteral(" create global temporary table T (BILLNO CHAR(10) NOT NULL PRIMARY KEY,NARR CLOB NULL ) "
                             "on commit preserve rows "));
    EXPECT_EQ(createTableStatement(cols, QStringLiteral("T"), QStringLiteral("ACCESS"), false, true),
              QStringLiteral(" create table T (billno char(10) not null primary key,narr memo null )"));
}

TEST(KindTests, OneKindEach)
{
    const char* kinds[] = {"ACCESS", "SQL", "ORACLE"};
    // The position in the list is the expected answer: for each kind exactly one of the three
    // tests may say yes.
    for (int i = 0; i < 3; ++i) {
        const QString k = QString::fromLatin1(kinds[i]);
        EXPECT_EQ(isAccess(k), i == 0);
        EXPECT_EQ(isSqlServer(k), i == 1);
        EXPECT_EQ(isOracle(k), i == 2);
    }
    // Another kind, or an empty one, is none of the three. Code that asks only these tests must
    // expect that; SQLITE and PGSQL still take the server branch, as checked below.
    for (const char* other : {"MYSQL", "SQLITE", "PGSQL", ""}) {
        const QString k = QString::fromLatin1(other);
        EXPECT_FALSE(isAccess(k) || isSqlServer(k) || isOracle(k)) << other;
    }
    EXPECT_TRUE(isMySql(QStringLiteral(" mysql ")));
    EXPECT_TRUE(takesServerBranch(QStringLiteral("SQLITE")));
    EXPECT_TRUE(takesServerBranch(QStringLiteral("PGSQL")));
    EXPECT_FALSE(takesServerBranch(QStringLiteral("ACCESS")));
}

TEST(UpdateBuilderText, StatementsPerKind)
{
    UpdateColumns cols;
    addUpdateColumn(cols, QStringLiteral("value"), QStringLiteral("Y"));
    // Size and type are set by hand because no table is read here, and the type decides how the
    // value is written. updateTable gets them from the table itself.
    setUpdateColumnType(cols, QStringLiteral("value"), 100, int(db::FieldType::VarChar));
    EXPECT_EQ(buildUpdateStatement(QStringLiteral("systun"), QStringLiteral("U"), cols, QStringLiteral("code='X'"),
                                   QStringLiteral("SQL")),
              QStringLiteral("update systun set [VALUE] = 'Y' where code='X'"));
    // A blank condition leaves out the where part, so the update covers the whole table. The
    // action letter works in either case, and ORACLE gets the column name without brackets.
    EXPECT_EQ(buildUpdateStatement(QStringLiteral("systun"), QStringLiteral("u"), cols, QStringLiteral("  "),
                                   QStringLiteral("ORACLE")),
              QStringLiteral("update systun set VALUE = 'Y'"));

    UpdateColumns d;
    addUpdateColumn(d, QStringLiteral("Tagname"), QStringLiteral("O'B"));
    addUpdateColumn(d, QStringLiteral("bdate"), QVariant());
    addUpdateColumn(d, QStringLiteral("qty"), QStringLiteral(" "));
    // Columns are found by name in any case and numbered from 1, so the one added as Tagname is
    // item 1 and is stored as TAGNAME.
    setUpdateColumnType(d, QStringLiteral("TAGNAME"), 10, int(db::FieldType::Char));
    setUpdateColumnType(d, QStringLiteral("bdate"), 0, int(db::FieldType::Date));
    setUpdateColumnType(d, QStringLiteral("qty"), 0, int(db::FieldType::Double));
    EXPECT_EQ(d.item(1).colname, QStringLiteral("TAGNAME"));
    EXPECT_EQ(buildUpdateStatement(QStringLiteral("t"), QStringLiteral("I"), d, {}, QStringLiteral("ACCESS")),
              QStringLiteral("insert into t ([TAGNAME],[BDATE],[QTY]) values ( 'O''B',#30/Dec/1899 0:00#,0 )"));
    EXPECT_EQ(buildUpdateStatement(QStringLiteral("t"), QString(), d, {}, QStringLiteral("SQL")),
              QStringLiteral("insert into t ([TAGNAME],[BDATE],[QTY]) values ( 'O''B','30/Dec/1899 0:00',0 )"));
}

TEST(UpdateBuilderText, DuplicateColumn)
{
    ui::ScriptedDialogsScope dialogs;
    UpdateColumns cols;
    addUpdateColumn(cols, QStringLiteral("code"), 1);
    // Code differs from code only in case and still counts as the same key. The clash is both
    // shown to the user and raised to the caller, and the collection keeps just the first column.
    const vb::Error e = raised([&] { addUpdateColumn(cols, QStringLiteral("Code"), 2); });
    EXPECT_EQ(e.number(), vb::err::KeyAlreadyAssociated);
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Error: Following code is duplicatd in updation Code")});
    EXPECT_EQ(cols.count(), 1);
}

// --- on the engine under test ------------------------------------------------------

class BuilderTest : public DataAccessTest {};

TEST_F(BuilderTest, TableBuilderCreatesThenAddsOnlyMissing)
{
    makeTable(QStringLiteral("StoreDoc"), {QStringLiteral("billno,billno char(10) not null primary key"),
                                           QStringLiteral("narr,narr memo null"),
                                           QStringLiteral("rate,rate decimal(20,3)  null  ")});
    ASSERT_TRUE(conn().tableExists(QStringLiteral("StoreDoc")));
    // The second list repeats columns in another case and adds two.
    gRecentQueries.clear();
    // Existing columns are recognised whatever their case, so BillNo and NARR are taken as present
    // and only bdate and qty are added.
    makeTable(QStringLiteral("StoreDoc"), {QStringLiteral("BillNo,BillNo char(10) not null"),
                                           QStringLiteral("bdate,bdate datetime null"),
                                           QStringLiteral("qty,qty float null"), QStringLiteral("NARR,NARR memo null")});
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(QStringLiteral(" / ")).toStdString();
    QStringList names;
    for (const auto& c : conn().columns(QStringLiteral("StoreDoc")))
        names << c.name.toLower();
    // New columns land after the old ones in the order of the list, and rate stays although the
    // second list leaves it out: the builder adds columns but does not drop them.
    EXPECT_EQ(names, (QStringList{QStringLiteral("billno"), QStringLiteral("narr"), QStringLiteral("rate"),
                                  QStringLiteral("bdate"), QStringLiteral("qty")}));
    // Everything present: no statement runs.
    gRecentQueries.clear();
    makeTable(QStringLiteral("StoreDoc"), {QStringLiteral("qty,qty float null")});
    EXPECT_TRUE(gRecentQueries.isEmpty());

    // The columns work with their types: dates, numbers, texts.
    executeSql(QStringLiteral("insert into StoreDoc (billno, narr, rate, bdate, qty) values ('B1', 'long text', 12.5, ")
               + sqlDate(QDateTime(QDate(2024, 3, 5), QTime(10, 30))) + QStringLiteral(", 2.25)"));
    db::Recordset rs;
    // sqlDate writes the date as the engine under test wants it, so the comparison is between
    // dates and not texts. 5 March lies after 1 March, so the row is found.
    openRecordset(rs, QStringLiteral("select billno, bdate, qty, rate from StoreDoc where bdate > ")
                          + sqlDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(isDateType(int(rs.fieldInfo(1).type)));
    EXPECT_TRUE(isNumericType(int(rs.fieldInfo(2).type)));
    EXPECT_DOUBLE_EQ(rs.value(2).toDouble(), 2.25);
    EXPECT_DOUBLE_EQ(rs.value(3).toDouble(), 12.5);
}

TEST_F(BuilderTest, TextColumnsIgnoreCaseAndTrailingBlanks)
{
    makeTable(QStringLiteral("item"), {QStringLiteral("code,code char(8) null"), QStringLiteral("name,name varchar(20) null"),
                                       QStringLiteral("narr,narr memo null")});
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(QStringLiteral(" / ")).toStdString();
    executeSql(QStringLiteral("insert into item (code, name, narr) values ('AB1', 'Paracetamol', 'Note')"));
    // The conditions differ from the stored texts in case, in trailing blanks or in both, over a
    // char, a varchar and a memo column. Each must still find the one row, since codes are
    // compared as users type them.
    for (const QString& cond : {QStringLiteral("code = 'ab1'"), QStringLiteral("code = 'AB1   '"),
                                QStringLiteral("name = 'PARACETAMOL '"), QStringLiteral("narr = 'note'")})
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from item where ") + cond).toInt(), 1)
            << cond.toStdString();
}

TEST_F(BuilderTest, FailureIsReportedNotRaised)
{
    // A missing table with no columns: the create fails, is shown and logged.
    EXPECT_NO_THROW(makeTable(QStringLiteral("badcols"), {QStringLiteral("a,a integer check (")}));
    // The bracket left open in the definition makes the statement invalid. The builder catches the
    // error, shows it once and returns normally.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith(QStringLiteral("Unable to change   ")));
    EXPECT_TRUE(dialogs->messages().first().endsWith(QStringLiteral("\n create table badcols (a INTEGER check ( )")));
    EXPECT_EQ(dialogs->lastMessage().icon, ui::MsgIcon::Critical);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("|test ")));
    EXPECT_TRUE(errorLog().endsWith(QStringLiteral(" | INSIDE TAB CREATTION  create table badcols (a INTEGER check ( )\r\n")))
        << errorLog().toStdString();

    // A failing alter: the statement's own message, then the builder's.
    makeTable(QStringLiteral("t2"), {QStringLiteral("a,a integer null")});
    // Drops the messages recorded so far, so that the count below covers the next call alone.
    dialogs->clearRecords();
    makeTable(QStringLiteral("t2"), {QStringLiteral("b,b integer check (")});
    // A failing alter is reported twice, first by the routine that runs the statement and then by
    // the builder, where the failed create above gave one message.
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_TRUE(dialogs->messages().at(1).startsWith(
        QStringLiteral("Unable to change   Error has ocurred in execution query \n alter table t2 add ")));
    // A table name that is not an identifier never reaches the database.
    dialogs->clearRecords();
    makeTable(QStringLiteral("x (a int); drop table t2; --"), {QStringLiteral("a,a integer null")});
    EXPECT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(conn().tableExists(QStringLiteral("t2")));

    // Inside a save whose statements run without savepoints the failure
    // leaves the save going: what it wrote before and after stays.
    dialogs->clearRecords();
    {
        // Both objects end with this inner block, after the commit, so the count below is read
        // outside the transaction. It must be 2: one row from before the failed alter and one from
        // after it.
        db::Transaction tx(conn());
        db::StatementFenceOff unfenced(conn());
        conn().execute(QStringLiteral("insert into t2 (a) values (1)"));
        makeTable(QStringLiteral("t2"), {QStringLiteral("c,c integer check (")});
        conn().execute(QStringLiteral("insert into t2 (a) values (2)"));
        tx.commit();
    }
    EXPECT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from t2")).toInt(), 2);
}

TEST_F(BuilderTest, UpdateTableWritesByTypeAndSize)
{
    makeTable(QStringLiteral("doc"), {QStringLiteral("code,code varchar(10) null"), QStringLiteral("narr,narr memo null"),
                                      QStringLiteral("qty,qty float null"), QStringLiteral("n,n integer null"),
                                      QStringLiteral("bdate,bdate datetime null")});
    makeTable(QStringLiteral("victim"), {QStringLiteral("id,id integer null")});
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(QStringLiteral(" / ")).toStdString();
    const QString longNarr = QString(300, QLatin1Char('x'));
    {
        // 12 into 10 is refused naming the column and its size; nothing is written.
        UpdateColumns tooLong;
        addUpdateColumn(tooLong, QStringLiteral("code"), QStringLiteral("ABCDEFGHIJKL"));
        const vb::Error e = datest::raised([&] { updateTable(QStringLiteral("doc"), QStringLiteral("I"), tooLong); });
        EXPECT_EQ(e.number(), errQuery);
        EXPECT_EQ(e.description(), QStringLiteral("The text for CODE is 12 characters long; CODE holds at most 10 "
                                                  "characters. Please shorten it."));
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from doc")).toInt(), 0);
    }
    UpdateColumns cols;
    addUpdateColumn(cols, QStringLiteral("code"), QStringLiteral("ABCDEFGHIJ  "));   // trailing blanks go
    addUpdateColumn(cols, QStringLiteral("narr"), longNarr);                         // memo: never cut
    addUpdateColumn(cols, QStringLiteral("qty"), QStringLiteral(" "));               // blank number = 0
    addUpdateColumn(cols, QStringLiteral("n"), 42);
    // Dates are kept to the minute: the 59 seconds are cut and not rounded up, so 13:45 is read
    // back.
    addUpdateColumn(cols, QStringLiteral("bdate"), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 59)));
    EXPECT_TRUE(updateTable(QStringLiteral("doc"), QStringLiteral("I"), cols));
    // The caller set no size; updateTable has read it from the table. That is how it can refuse
    // the 12 letters above yet accept ten letters followed by two blanks.
    EXPECT_EQ(cols.item(QStringLiteral("CODE")).Maxlength, 10);

    db::Recordset rs;
    openRecordset(rs, QStringLiteral("select code, narr, qty, n, bdate from doc"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toString().trimmed(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(rs.value(1).toString(), longNarr);
    EXPECT_EQ(rs.value(2).toDouble(), 0);
    EXPECT_EQ(rs.value(3).toInt(), 42);
    EXPECT_EQ(toDate(rs.value(4), zeroDate()), QDateTime(QDate(2024, 2, 29), QTime(13, 45)));   // no seconds
    rs.close();

    // Exactly the size is written whole; quotes and injection text are data.
    const QString values[] = {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("O'Brien"), QStringLiteral("'; drop table victim; --")};
    for (const QString& v : values) {
        UpdateColumns u;
        addUpdateColumn(u, QStringLiteral("narr"), v);
        // The drop table text is longer than the ten characters of code and would be refused, so
        // that column gets only its start; narr takes the value whole.
        addUpdateColumn(u, QStringLiteral("code"), v.left(10));
        EXPECT_TRUE(updateTable(QStringLiteral("doc"), QStringLiteral("u"), u, QStringLiteral("n = 42")));
        EXPECT_EQ(getFieldWhere(QStringLiteral("n"), QStringLiteral("42"), QStringLiteral("doc"), QStringLiteral("narr")), v);
        EXPECT_EQ(getFieldWhere(QStringLiteral("n"), QStringLiteral("42"), QStringLiteral("doc"), QStringLiteral("code")),
                  v.left(10));
    }
    // The table named in the value still exists, which shows that the quote at its start did not
    // end the text in the statement.
    EXPECT_TRUE(conn().tableExists(QStringLiteral("victim")));
    // Null into a date writes the zero date, into text an empty text.
    UpdateColumns z;
    addUpdateColumn(z, QStringLiteral("bdate"), QVariant());
    addUpdateColumn(z, QStringLiteral("narr"), QVariant());
    updateTable(QStringLiteral("doc"), QStringLiteral("U"), z, QStringLiteral("n = 42"));
    // The check is made in the where clause because a null equals neither an empty text nor a date
    // there; had nulls been stored, the count would be 0.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from doc where narr = '' and bdate = ")
                            + sqlDate(zeroDate())).toInt(), 1);
}

TEST_F(BuilderTest, UpdateTableFailureRaises1122AndLogs)
{
    makeTable(QStringLiteral("doc"), {QStringLiteral("code,code varchar(10) null")});
    loadSettings({{QStringLiteral("log"), QStringLiteral("Y"), QStringLiteral("syenablelog")}});
    UpdateColumns cols;
    // The misspelt column already fails in the select that reads the column types. Its condition
    // 1=2 holds for no row, so that select asks for columns without data. No update statement has
    // been built by then, which leaves the error description ending in a blank.
    addUpdateColumn(cols, QStringLiteral("cdoe"), QStringLiteral("x"));
    const vb::Error e = raised([&] { updateTable(QStringLiteral("doc"), QStringLiteral("I"), cols); });
    EXPECT_EQ(e.number(), 1122);
    EXPECT_TRUE(e.description().endsWith(QLatin1Char(' '))) << e.description().toStdString();   // statement not built
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Query select CDOE from doc where 1=2 ")));
    EXPECT_TRUE(log.contains(QStringLiteral("| Error in Query \r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("| Error inside updatedatatable select CDOE from doc where 1=2  ::updtquery \r\n")))
        << log.toStdString();

    // A statement that fails itself: its text ends the description.
    makeTable(QStringLiteral("uniq"), {QStringLiteral("code,code varchar(10) not null primary key")});
    UpdateColumns u;
    addUpdateColumn(u, QStringLiteral("code"), QStringLiteral("A"));
    // This insert succeeds, and the next one with the same columns breaks the primary key. By then
    // the statement has been built, so the description ends with its text.
    updateTable(QStringLiteral("uniq"), QStringLiteral("I"), u);
    const vb::Error dup = raised([&] { updateTable(QStringLiteral("uniq"), QStringLiteral("I"), u); });
    EXPECT_EQ(dup.number(), 1122);
    EXPECT_TRUE(dup.description().endsWith(QStringLiteral(" insert into uniq (CODE) values ( 'A' )")))
        << dup.description().toStdString();
}
