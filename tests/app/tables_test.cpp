// Every table that the program's statements name is on a database the
// program made itself: a window of a new store never meets "no such table".
// The names are read from the statements in the sources, so a table a new
// routine starts to use is checked without this list growing.
#include "app_fixture.h"

#include "platform/db/Recordset.h"
#include "startup/schema_standalone.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Names that follow from/join/into/update in a statement but are no table
// this program makes, with the reason.
const QHash<QString, const char*>& notOurs()
{
    static const QHash<QString, const char*> names = {
        // The engines' own catalogs and words.
        {"information_schema", "catalog"}, {"pg_attribute", "catalog"}, {"pg_catalog", "catalog"},
        {"pg_class", "catalog"}, {"pg_index", "catalog"}, {"pg_indexes", "catalog"},
        {"pg_namespace", "catalog"}, {"pg_trigger", "catalog"}, {"pg_type", "catalog"}, {"pragma_table_info", "catalog"},
        {"pg_roles", "catalog"}, {"pg_database", "catalog"}, {"pg_inherits", "catalog"}, {"pg_proc", "catalog"},
        {"pg_constraint", "catalog"}, {"pg_depend", "catalog"},
        {"pg_event_trigger", "catalog"}, {"pg_rewrite", "catalog"}, {"pg_language", "catalog"},
        {"pragma_index_list", "catalog"}, {"pragma_index_xinfo", "catalog"}, {"pragma_index_info", "catalog"},
        {"pragma_schema_version", "catalog"},
        {"sqlite_master", "catalog"}, {"sqlite_temp_master", "catalog"}, {"sysindexes", "catalog"},
        {"sysobjects", "catalog"}, {"user_constraints", "catalog"}, {"user_indexes", "catalog"},
        {"dual", "catalog"}, {"lateral", "SQL word"}, {"unnest", "SQL function"},
        {"json_each", "SQL function"}, {"pragma_schema_version", "catalog"}, {"pg_policy", "catalog"},
        {"pg_cast", "catalog"}, {"pg_operator", "catalog"}, {"pg_stat_activity", "catalog"}, {"only", "SQL word (a table without those inheriting it)"},
        // The server's count of the schema's changes, made by scripts/pg-setup.
        {"vq_count", "schema of the count, vq_count.schema_changes"},
        // A statement's own named sums (with q as (...)).
        {"q", "named subquery of the valuation"},
        {"codes", "named subquery of the item-wise registers' first part"},
        {"k", "named keys of the balance mend"},
        {"reach", "named views over the stock tables, of the start's look at what writes them"},
        // Rows of a trigger.
        {"deleted", "trigger rows"}, {"old_rows", "trigger rows"},
        // Captions that read like statements.
        {"date", "caption \"From Date\""}, {"store", "caption \"From Store\""}, {"the", "message text"},
        {"test", "caption"}, {"billno", "caption \"From Billno \""}, {"party", "caption \"From Party\""},
        {"tax", "caption \"From Tax Category\""}, {"list", "caption \"Select from list\""},
        // Made by the routine that uses it, for the time it runs.
        {"tmpstorbilltr", "temporary table of a print"}, {"viewstoreitemtag", "view made by the tag routines"},
        {"tmpledger", "work table of the session"}, {"tmpgtrial", "work table of the session"},
        {"tmpbillprn", "work table of the session"}, {"tempitem", "work table of the session"},
        {"tmpaccount", "work table of the session"}, {"tmpconled", "work table of the session"},
        {"lblcoirfoam", "label rows of the session"},
        // The hospital's hire deposits, read only by the deposit receipt, which no menu opens.
        {"hire_sec_deposit", "hospital table, read when present"},
        // The company register's own file, and a data source's login table.
        {"companys", "company register file"}, {"storedb", "company register file"},
        {"vqinfo", "table of a registered data source"},
        {"vq_groups", "Stock in Hand's own table of the groups (with vq_groups as ...)"},
        // The outside accounting system's tables, read only when a setting links it.
        {"erp_financial_year_setting", "outside accounting system"},
        {"erp_item_balance_batch", "outside accounting system"}, {"talvo_ledgerforvq", "outside accounting system"},
    };
    return names;
}

// Table names after from, join, into and update in the string literals of
// the sources that begin as a statement or a piece of one.
QSet<QString> namedTables()
{
    QSet<QString> out;
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression statement(
        QStringLiteral(R"(^\s*\(?\s*(select|insert|update|delete|from|left|inner|join)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(QStringLiteral(R"(\b(?:from|join|into|update)\s+([A-Za-z_]\w*)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*)"));
    QDirIterator it(QStringLiteral(VQ_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll()).remove(comment);
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString s = m.next().captured(1);
            if (!statement.match(s).hasMatch())
                continue;
            for (auto t = table.globalMatch(s); t.hasNext();)
                out.insert(t.next().captured(1).toLower());
        }
    }
    return out;
}

class NewDatabaseTables : public AppTest {};

TEST_F(NewDatabaseTables, EveryTableTheStatementsNameIsMade)
{
    const QSet<QString> named = namedTables();
    // The scan finds the tables a new store used to miss.
    for (const char* t : {"srtwise", "bills_additional", "vq_patno_balance", "areaitemrate", "catitemrate", "panel",
                          "storebilltr", "medimast", "patient", "bills", "billtr"})
        EXPECT_TRUE(named.contains(QLatin1String(t))) << t;
    QSet<QString> existing;
    for (const QString& n : conn().tableNames())
        existing.insert(n.toLower());
    QStringList missing;
    for (const QString& n : named)
        if (!existing.contains(n) && !notOurs().contains(n))
            missing << n;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "not made: " << missing.join(QStringLiteral(", ")).toStdString();
}

// Tables only the tests' fixtures used to make: the hospital's rate, balance
// and admission tables and the party rate tables, with the columns read.
TEST_F(NewDatabaseTables, HospitalSideTablesHaveTheColumnsTheRoutinesUse)
{
    const struct {
        const char* table;
        const char* select;
    } probes[] = {
        {"srtwise", "select Rate, rcode, effdate from srtwise where icode = 'X'"},
        {"Bills_Additional", "select CollEmpGrade from Bills_Additional where code = 'X'"},
        {"vq_patno_balance", "select paid, refund, creditnote, debitnote, deduction, balance from vq_patno_balance "
                             "where patno = 'X'"},
        {"AREAITEMRATE", "select rate from AREAITEMRATE where area = 'X' and icode = 'X'"},
        {"catitemrate", "select rate from catitemrate where ccode = 'X' and icode = 'X'"},
        {"panel", "select code, name, applyratefor, GenDiscountPer from panel where code = 'X'"},
        {"bills", "select patno, pcode, typ, admission, discharge, cancel from bills where patno = 'X'"},
        {"patient", "select code, name, age, sex from patient where code = 'X'"},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.table);
        EXPECT_NO_THROW(conn().openRecordset(QString::fromLatin1(p.select)));
    }
    // A second start leaves them as they are: rows stay.
    conn().execute(QStringLiteral("insert into srtwise (icode, rcode, Rate) values ('BED', 'IPDRate', 100)"));
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from srtwise")).toInt(), 1);
}

TEST_F(NewDatabaseTables, CountersANewStoreDrawsFromAreThere)
{
    for (const char* name : {"PAT", "TRI", "IPD", "STB", "TAG"})
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from COUNTER where Name = ?"), {QLatin1String(name)})
                      .toInt(),
                  1)
            << name;
}

} // namespace
