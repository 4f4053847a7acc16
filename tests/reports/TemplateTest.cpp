// The template language and its function library, as a table of cases,
// plus the query function's limits and the variable report.
#include "ReportsTestEnv.h"

#include "platform/db/Recordset.h"
#include "reports/DYNFUNC.h"
#include "reports/PrinterCodes.h"
#include "reports/TemplateEval.h"
#include "reports/printclass.h"
#include "common/tablebuilder.h"
#include "startup/schema_build.h"
#include <QCoreApplication>

using namespace reports;

namespace {

// Gives the cases one row in memory and a small table in the database. The row's name is full of
// template marks, so any second reading of data as template text would change it; pad is blank and
// amt has a half to round.
class TemplateTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The fields are laid down before the recordset is opened, and update() stores the new row
        // before moveFirst() goes back to it.
        rows.appendField(QStringLiteral("name"), db::FieldType::VarChar, 60);
        rows.appendField(QStringLiteral("amt"), db::FieldType::Double);
        rows.appendField(QStringLiteral("pad"), db::FieldType::VarChar, 20);
        rows.openInMemory();
        rows.addNew();
        rows.setValue(QStringLiteral("name"), QStringLiteral("Gauze {'X'|r_ucase} [amt] ~{y~} `SB`"));
        rows.setValue(QStringLiteral("amt"), 1234.5);
        rows.setValue(QStringLiteral("pad"), QStringLiteral("   "));
        rows.update();
        rows.moveFirst();
        gDbConnection->execute(QStringLiteral("create table tq (code varchar(10), name varchar(40))"));
        gDbConnection->execute(QStringLiteral("insert into tq values ('A1', 'Cotton')"));
    }
    db::Recordset rows;
};

// One template and the text it must give. In a template a value stands in quotes or as a field in
// brackets, @ # $ % bring further arguments, and the bar hands the value to a function.
struct Case {
    const char* expression;
    QString expected;
};

TEST_F(TemplateTest, ExpressionsEvaluateAsTheLanguageSays)
{
    // The style marks turn into printer codes: SB gives ESC G and EB gives ESC H.
    const QString esc(QChar(27));
    // Results that may surprise: r_padr puts its blanks on the left and r_padl on the right.
    // Widths round a half to the even number, so 13.5 gives 14 characters and 12.5 gives 12. r_iif
    // compares as text, so '10' is less than '9', while r_iifn takes 5 and 5.0 as equal. A token
    // number past the end gives the last token. r_int rounds down, so -2.5 becomes -3. A prefix
    // before && is dropped when the value is blank.
    const Case cases[] = {
        {"plain text, nothing special", QStringLiteral("plain text, nothing special")},
        {"", QString()},
        {"Page no. {'PAGENO'|r_getval} ", QStringLiteral("Page no. 3 ")},
        {" {'RUNTOT'|r_getval|r_myformat@'13'|r_padr} ", QStringLiteral("      1,234.50 ")},
        {"{[.amt]@'2'|r_myformat}", QStringLiteral("1,234.50")},
        {"~{x~}", QStringLiteral("{x}")},
        {"abc{'x'", QStringLiteral("abc{'x'")},
        {"abc{'x'|r_trim", QString()},
        {"{'ab'|R_UCASE}", QStringLiteral("AB")},
        {"[x] y", QStringLiteral("x y")},
        {"{`SB`'v'}", esc + QStringLiteral("Gv")},
        {"`sb`X`EB`", esc + QStringLiteral("GX") + esc + QLatin1Char('H')},
        {"` sb`X", QStringLiteral("X")},
        {"{Rs.&&[.amt]}", QStringLiteral("Rs.1,234")},
        {"{Rs.&&[.pad]}", QStringLiteral("   ")},
        {"{Rs.&&'^nothing'}", QString()},
        {"{'a|@#$%[]}b{c'}", QStringLiteral("a|@#$%[]}bc")},
        // Data is printed as it is, never read as template text.
        {"{[.name]}", QStringLiteral("Gauze {'X'|r_ucase} [amt] ~{y~} `SB`")},
        {"{'5'@'qty'|r_addvar}{'QTY'|r_getval}", QStringLiteral("5")},
        {"{'abc'@'='#'ABC'$'yes'%'no'|r_iif}", QStringLiteral("no")},
        {"{'10'@'<'#'9'$'yes'%'no'|r_iif}", QStringLiteral("yes")},
        {"{'b'@'<='#'b'$'yes'%'no'|r_iif}", QStringLiteral("yes")},
        {"{'b'@'<>'#'b'$'yes'%'no'|r_iif}", QString()},
        {"{'5'@'>='#'5.0'$'yes'%'no'|r_iifn}", QStringLiteral("yes")},
        {"{'10'|r_div}", QStringLiteral("10")},
        {"{'10'@'4'|r_div}", QStringLiteral("2.5")},
        {"{'2'@'3'#'4.5'|r_add}", QStringLiteral("9.5")},
        {"{'7'@'2'|r_sub}{'7'@'2'|r_mul}", QStringLiteral("514")},
        {"[{''@'dd/MMM'|r_mydateformat}]", QStringLiteral("           ")},
        {"{'14/Mar/2026'@'dd/MM/yyyy'|r_mydateformat}", QStringLiteral("14/03/2026")},
        {"{'1234.4'@'1'|r_myformat}", QStringLiteral("1234")},
        {"{'1,234.50'@'13'|r_padr}", QStringLiteral("     1,234.50")},
        {"{'x'@'13.5'|r_padr}", QString(13, QLatin1Char(' ')) + QLatin1Char('x')},
        {"{'x'@'12.5'|r_padl}", QLatin1Char('x') + QString(11, QLatin1Char(' '))},
        {"{'x'@'99999'|r_padl}", QString()},
        {"{'a,b,c'@'2'#','|r_strtok}{'a,b,c'@'7'#','|r_strtok}{'a,b,c'@'1'#',,'|r_strtok}", QStringLiteral("bca,b,c")},
        {"{'FIRST SECOND THIRD'@'2'#'10'|r_strbreak}|", QStringLiteral("SECOND    |")},
        {"{'007.50'|r_mycdbl} {'-2.5'|r_int} {'2.9'|r_int} {'  ab '|r_len}", QStringLiteral("7.5 -3 2 2")},
        {"{'a'@'b'#'c'$'d'%'e'|r_concat}", QStringLiteral("abcde")},
        {"{'^'|r_print}{'m^RUNTOT'|r_print}{'RUNTOT'}", QStringLiteral("1234.5RUNTOT")},
        {"{|r_date} {|r_time}", QStringLiteral("14/Mar/2026 14/Mar/2026 9:05")},
        {"{'select name from tq where code = \"A1\"'|r_query}", QStringLiteral("Cotton")},
        {"{'select name from tq where code = \"none\"'|r_query}", QString()},
    };
    for (const Case& c : cases) {
        // A fresh library for each case, so a variable one case adds, such as qty, can't reach the
        // next.
        DYNFUNC f;
        // Stored in small letters and asked for as PAGENO in a case above: variable names are
        // matched without regard to case.
        f.varcoll->set(QStringLiteral("pageno"), QStringLiteral("3"));
        f.varcoll->set(QStringLiteral("RUNTOT"), QStringLiteral("1234.5"));
        rows.moveFirst();
        EXPECT_EQ(common::evalPrintFunction(QString::fromUtf8(c.expression), &rows, f, nullptr).toStdString(),
                  c.expected.toStdString())
            << c.expression;
    }
    // Cases that end in empty text, such as an unclosed call or a width of 99999, must do so
    // without a dialog.
    EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
}

// A template's query over the ledger, where a site's table inherits it,
// counts the program's own lines.
TEST_F(TemplateTest, AQueryOverTheLedgerCountsTheProgramsOwnLines)
{
    // Builds the ledger from the program's own schema steps, so the query meets the real columns.
    for (const first::SchemaStep& s : first::schemaSteps())
        if (s.table.compare(QLatin1String("StoreBillTr"), Qt::CaseInsensitive) == 0)
            common::createOrAlterTable(s.columns, s.table);
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral(
        "insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, amt, rate) values "
        "('PX1', 'PU', 'R', 1, 'I1', 'G1', 'S1', '2024-04-01 10:00:00', 5, 50, 10), "
        "('PX2', 'PU', 'R', 1, 'I2', 'G1', 'S1', '2024-04-01 10:00:00', 3, 30, 10)"));
    // Where site tables inherit the ledger, the heir must hold rows of its own; with an empty
    // heir, the count of 2 below would prove nothing.
    if (vqtest::withSiteHeirs())
        ASSERT_GT(gDbConnection->scalar(QStringLiteral("select count(*) from only zz_site_storebilltr")).toInt(), 0);
    DYNFUNC f;
    // Single quotes mark the template's own text, so the SQL inside writes its strings in double
    // quotes. The answer 2/8 is two rows with 5 + 3 pieces.
    EXPECT_EQ(common::evalPrintFunction(QStringLiteral("{'select count(*) || \"/\" || cast(sum(qty) as integer) from "
                                                       "StoreBillTr'|r_query}"),
                                        nullptr, f, nullptr)
                  .toStdString(),
              "2/8");
    EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
}

TEST_F(TemplateTest, MissingFunctionIsReportedAndTheValueKept)
{
    DYNFUNC f;
    // The unknown function leaves x as it was and the chain goes on, so r_padl still fills it to
    // five characters.
    EXPECT_EQ(common::evalPrintFunction(QStringLiteral("<{'x'|r_nosuch@'5'|r_padl}>"), nullptr, f, nullptr),
              QStringLiteral("<x    >"));
    const ui::DialogRecord msg = dialogs->script().lastMessage();
    EXPECT_EQ(msg.text, QStringLiteral("Function not found Object doesn't support this property or method r_nosuch"));
    EXPECT_EQ(msg.icon, ui::MsgIcon::Critical);
}

TEST_F(TemplateTest, FieldReferencesNeedRowsAndFindBillHeads)
{
    DYNFUNC f;
    // Without rows a field reference empties the whole result; the a and b around it are lost too.
    EXPECT_EQ(common::evalPrintFunction(QStringLiteral("a{[.amt]}b"), nullptr, f, nullptr), QString());
    db::Recordset heads;
    heads.appendField(QStringLiteral("hcode"), db::FieldType::VarChar, 10);
    heads.appendField(QStringLiteral("Value"), db::FieldType::Double);
    heads.appendField(QStringLiteral("amtval"), db::FieldType::Double);
    heads.appendField(QStringLiteral("amtp"), db::FieldType::Double);
    heads.openInMemory();
    // The values follow the order of the fields above: code, Value, amtval, amtp. They are set by
    // index, so the two orders must stay alike.
    const QVariantList hs[] = {{"TAX", 5, 0, 2.5}, {"DISC", 12, 240, 0}, {"NET", 12, 0, 0}};
    for (const QVariantList& h : hs) {
        heads.addNew();
        for (int i = 0; i < 4; ++i)
            heads.setValue(i, h[i]);
        heads.update();
    }
    // DISC and NET both hold 12, but DISC has an amtval of 240 and comes out as 12.00, while NET
    // with 0 there gives a plain 12. BILLHDP reads amtp instead, and an unknown head gives empty
    // text.
    EXPECT_EQ(common::getPrintFieldValue(QStringLiteral("BILLHD.DISC"), nullptr, &heads), QStringLiteral("12.00"));
    EXPECT_EQ(common::getPrintFieldValue(QStringLiteral("billhd.net"), nullptr, &heads), QStringLiteral("12"));
    EXPECT_EQ(common::getPrintFieldValue(QStringLiteral("BILLHDP.TAX"), nullptr, &heads), QStringLiteral("2.5"));
    EXPECT_EQ(common::getPrintFieldValue(QStringLiteral("BILLHD.NONE"), nullptr, &heads), QString());
}

TEST_F(TemplateTest, QueryFunctionRunsOnlyASingleSelect)
{
    // One of each kind to be refused: two statements in one, a delete, a select that makes a
    // table, and an update.
    const char* refused[] = {
        "{'select 1; drop table tq'|r_query}",
        "{'delete from tq'|r_query}",
        "{'select * into tq2 from tq'|r_query}",
        "{'update tq set name = \"x\"'|r_query}",
    };
    for (const char* e : refused) {
        DYNFUNC f;
        // A refusal gives empty text and no message, so the table itself is checked afterwards for
        // its one unchanged row.
        EXPECT_EQ(common::evalPrintFunction(QString::fromUtf8(e), nullptr, f, nullptr), QString()) << e;
    }
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from tq")).toInt(), 1);
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select name from tq")).toString(), QStringLiteral("Cotton"));
    EXPECT_TRUE(dialogs->script().messages().isEmpty());

    // A select that would change the desk's session runs on a connection of
    // its own: the desk's next write and its locks are as they were.
    if (gDbConnection->engine() != db::Engine::Postgres)
        return;
    // A key of this process's own: the server's lock table holds every test's locks.
    const int lockKey = 530000 + int(QCoreApplication::applicationPid() % 100000);
    // Either call would outlast its own statement: the first makes later transactions of the
    // session read-only, the second takes a lock held until the session ends.
    for (const QString& e : {QStringLiteral("{'select set_config(\"default_transaction_read_only\", \"on\", false)'|r_query}"),
                             QStringLiteral("{'select pg_advisory_lock(%1)'|r_query}").arg(lockKey)}) {
        DYNFUNC f;
        common::evalPrintFunction(e, nullptr, f, nullptr);
    }
    // This write would fail if the read-only setting had reached the desk's connection.
    EXPECT_EQ(gDbConnection->execute(QStringLiteral("update tq set name = 'Silk'")), 1);
    // The view covers all sessions of the server, so a count of 0 means that the query's own
    // connection has let go of the lock too.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and "
                                                   "objid = %1").arg(lockKey)).toInt(),
              0);
}

TEST_F(TemplateTest, ShowVarsReportsTheListedVariables)
{
    DYNFUNC f;
    common::evalPrintFunction(QStringLiteral("{|r_showvars}"), nullptr, f, nullptr);
    // With no variables the message is empty and the file holds just a line end.
    EXPECT_EQ(dialogs->script().lastMessage().text, QString());
    EXPECT_EQ(readFile(QStringLiteral("key.txt")), QByteArray("\r\n"));
    f.addvarcoll(QStringLiteral("qty"), QStringLiteral("5"));
    common::evalPrintFunction(QStringLiteral("{|r_showvars}"), nullptr, f, nullptr);
    EXPECT_EQ(dialogs->script().lastMessage().text, QStringLiteral(" Key [qty] Value [5] \r\n"));
}

// A line evaluated once and printed with dynamic printing on is evaluated a
// second time: only its template part, never the data it already holds.
TEST_F(TemplateTest, DataSurvivesASecondEvaluationLiterally)
{
    DYNFUNC f;
    EvalOptions keep;
    // Marks the data put in by the first pass, so the second can tell it from template text.
    // Without the marks, the {'X'|r_ucase} inside the name would be evaluated.
    keep.markValues = true;
    // The escaped braces come out of this pass as plain ones, leaving a live call for the next.
    // The library f has no pageno, so the 7 expected below can come only from the page number set
    // on pc.
    const QString once = common::evalPrintFunction(QStringLiteral("{[.name]} p~{'pageno'|r_getval~}"), &rows, f, nullptr, keep);
    printclass pc;
    pc.setpageno(7);
    EXPECT_EQ(pc.calldynfunc(once), QStringLiteral("Gauze {'X'|r_ucase} [amt] ~{y~} `SB` p7"));
}

}  // namespace
