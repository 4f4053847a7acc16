// The schema builder: the column lists of the store documents, pending
// documents and store masters, the build order, and the whole bootstrap of an
// empty database compared with a golden listing.
#include "StatementPlans.h"
#include "../common/db_fixture.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/tablebuilder.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/vb/VbError.h"
#include "startup/first.h"
#include "startup/keys_triggers.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include "build_order.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace first::schema;
using namespace buildorder;

namespace {

// The lists of the posted and pending store documents and the store masters,
// in build order.
const std::vector<StepCase> kOwnLists = steps({1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 26, 27, 28, 29, 30, 31, 32,
                                                33, 37, 38, 43, 44, 46, 52, 77, 78, 82});


const char* const kKinds[] = {"ACCESS", "SQL", "ORACLE", "SQLITE", "PGSQL"};

QString nameOf(const QString& colText)
{
    return colText.section(QLatin1Char(','), 0, 0);
}

// Sets the kind (and bill-number width) for a block and restores them.
class KindScope {
public:
    explicit KindScope(const QString& kind, int width = 10) : m_kind(gDbType), m_width(gBillNoLength)
    {
        gDbType = kind;
        gBillNoLength = width;
    }
    ~KindScope()
    {
        gDbType = m_kind;
        gBillNoLength = m_width;
    }

private:
    QString m_kind;
    int m_width;
};

} // namespace

// Every list holds the columns the build order counts, on every kind; each
// colText's name is the column its definition declares, and no table names a
// column twice across its lists.
TEST(SchemaListsOwn, CountsNamesAndNoRepeats)
{
    for (const char* kind : kKinds) {
        const KindScope k(QString::fromLatin1(kind));
        QHash<QString, QSet<QString>> seen;
        for (const StepCase& c : kOwnLists) {
            const QStringList list = c.fn();
            EXPECT_EQ(list.size(), c.count) << kind << " " << c.table;
            QSet<QString>& names = seen[QString::fromLatin1(c.table).toUpper()];
            for (const QString& colText : list) {
                const QString name = nameOf(colText);
                QString declared = colText.section(QLatin1Char(','), 1).section(QLatin1Char(' '), 0, 0);
                declared.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                EXPECT_EQ(declared, name) << kind << " " << colText.toStdString();
                EXPECT_FALSE(names.contains(name.toUpper())) << kind << " " << c.table << "." << name.toStdString();
                names.insert(name.toUpper());
            }
        }
        EXPECT_EQ(seen.value(QStringLiteral("STOREBILL")).size(), 124) << kind;
        EXPECT_EQ(seen.value(QStringLiteral("STOREBILLTR")).size(), 40) << kind;
        EXPECT_EQ(seen.value(QStringLiteral("MEDIMAST")).size(), 53) << kind;
    }
}

// Every list of the build order holds the columns the order counts, on
// every kind.
TEST(SchemaBuildOrder, ListCountsOnEveryKind)
{
    for (const char* kind : kKinds) {
        const KindScope k(QString::fromLatin1(kind));
        int total = 0;
        for (const StepCase& c : kBuildOrder) {
            EXPECT_EQ(c.fn().size(), c.count) << kind << " step " << c.step << " " << c.table;
            total += c.count;
        }
        EXPECT_EQ(std::size(kBuildOrder), 82u);
        EXPECT_EQ(total, 1391) << kind;
    }
}

// The definitions that differ by database kind.
TEST(SchemaListsOwn, KindVariants)
{
    struct Case {
        const char* kind;
        ListFn fn;
        const char* column;
        const char* colText;
    };
    const Case cases[] = {
        {"SQL", columns_StoreBill_1, "billno", "billno,billno char(10) not null primary key"},
        {"SQL", columns_StoreBill_1, "Storedate", "Storedate,Storedate datetime null"},
        {"ORACLE", columns_StoreBill_1, "Storedate", "Storedate,Storedate date null"},
        {"ACCESS", columns_StoreBill_1, "canceldate", "canceldate,canceldate date null"},
        {"SQL", columns_StoreBill_1, "billcomm", "billcomm,billcomm memo null"},
        {"ORACLE", columns_StoreBill_2, "girdate", "girdate,girdate date null"},
        {"PGSQL", columns_StoreBill_3, "bdate", "bdate,bdate datetime null"},
        {"ACCESS", columns_StoreBillTr_1, "descr", "descr,[descr] memo null"},
        {"SQL", columns_StoreBillTr_1, "descr", "descr,[descr] memo null"},
        {"ORACLE", columns_StoreBillTr_1, "descr", "descr,descr memo null"},
        {"SQLITE", columns_StoreBillTr_1, "descr", "descr,descr memo null"},
        {"SQL", columns_VQStore_SbillDoctr_1, "descr", "descr,[descr] memo null"},
        {"ORACLE", columns_VQStore_SbillDoctr_1, "descr", "descr,descr memo null"},
        {"ACCESS", columns_StoreBillTr_1, "narr", "narr,narr memo null"},
        {"SQL", columns_StoreBillTr_1, "narr", "narr,narr varchar(4000) null"},
        {"ORACLE", columns_VQStore_SbillDoctr_1, "narr", "narr,narr varchar(4000) null"},
        {"ACCESS", columns_StoreBillHd_1, "value", "value,[value] varchar(255) null"},
        {"SQL", columns_StoreBillHd_1, "value", "value,value varchar(255) null"},
        {"SQL", columns_StoreBillHd_1, "hcode", "hcode,hcode varchar(10) not null"},
        {"SQL", columns_MediMast_1, "NotInUse", "NotInUse,NotInUse integer not null default 0"},
        {"PGSQL", columns_MediMast_1, "NotInUse", "NotInUse,NotInUse integer not null default 0"},
        {"ACCESS", columns_MediMast_1, "NotInUse", "NotInUse,NotInUse integer null"},
        {"ORACLE", columns_MediMast_1, "NotInUse", "NotInUse,NotInUse integer null"},
        {"SQL", columns_MediMast_2, "reqTag", "reqTag,reqTag integer null"},
        {"SQL", columns_tcmas_1, "code", "code,code char(2) not null primary key"},
        {"SQL", columns_tcmaster_1, "Name", "Name,Name char(100) null"},
        {"SQL", columns_Store_Approval_1, "Refno", "Refno,Refno char(10) not null"},
        {"SQL", columns_VendorItemRate_1, "icode", "icode,icode char(8) not null"},
        {"SQL", columns_CompanyMast_1, "name", "name,name char(50) null"},
    };
    for (const Case& c : cases) {
        const KindScope k(QString::fromLatin1(c.kind));
        EXPECT_EQ(colTextOf(c.fn(), QString::fromLatin1(c.column)), QString::fromLatin1(c.colText))
            << c.kind << " " << c.column;
    }

    // On Oracle the second header list names the challan date first.
    for (const char* kind : kKinds) {
        const KindScope k(QString::fromLatin1(kind));
        const QStringList list = columns_StoreBill_2();
        const auto order = list.indexOf(colTextOf(list, QStringLiteral("orderdate")));
        const auto challan = list.indexOf(colTextOf(list, QStringLiteral("challandate")));
        EXPECT_EQ(challan < order, QString::fromLatin1(kind) == QLatin1String("ORACLE")) << kind;
        EXPECT_EQ(std::abs(challan - order), 1) << kind;
    }
}

// Document numbers declared char(n) follow the bill-number width; the posted
// header's own key stays char(10).
TEST(SchemaListsOwn, BillNumberWidth)
{
    const KindScope k(QStringLiteral("SQL"), 14);
    for (ListFn fn : {columns_StoreBillHd_1, columns_StoreBillTr_1, columns_VQStore_SBillDoc_1,
                      columns_VQStore_SbillDoctr_1})
        EXPECT_EQ(colTextOf(fn(), QStringLiteral("billno")), QStringLiteral("billno,billno char(14) null"));
    EXPECT_EQ(colTextOf(columns_StoreBill_2(), QStringLiteral("prvbillno")), QStringLiteral("prvbillno,prvbillno char(14) null"));
    EXPECT_EQ(colTextOf(columns_StoreBill_1(), QStringLiteral("billno")),
              QStringLiteral("billno,billno char(10) not null primary key"));
}

// --- on the engine under test ----------------------------------------------

namespace {

class SchemaBuildTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gBillNoLength = 10;
        gQueryLogFile = QStringLiteral("query.txt");
    }

    QStringList columnNames(const QString& table)
    {
        QStringList out;
        for (const db::ColumnInfo& c : conn().columns(table))
            out << c.name.toUpper();
        return out;
    }
    db::ColumnInfo column(const QString& table, const QString& name)
    {
        for (const db::ColumnInfo& c : conn().columns(table))
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return {};
    }
    long rows(const QString& table)
    {
        return conn().scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    // The builder reports its failures through message boxes.
    void expectNoMessages()
    {
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QStringLiteral(" | ")).toStdString();
    }

    // Every table with its columns, one line per column, in a form the same on
    // both engines: lower-case names, field type code, text size, not null.
    QStringList listing()
    {
        QStringList tables = conn().tableNames();
        for (QString& t : tables)
            t = t.toLower();
        std::sort(tables.begin(), tables.end());
        QStringList out;
        for (const QString& t : tables) {
            for (const db::ColumnInfo& c : conn().columns(t))
                out << QStringLiteral("%1.%2 %3 %4%5")
                           .arg(t, c.name.toLower())
                           .arg(static_cast<int>(c.type))
                           .arg(c.definedSize)
                           .arg(c.nullable ? QString() : QStringLiteral(" not null"));
        }
        return out;
    }
    QMap<QString, long> rowCounts()
    {
        QMap<QString, long> out;
        for (const QString& t : conn().tableNames())
            out.insert(t.toLower(), rows(t));
        return out;
    }
};

QString goldenPath()
{
    return QStringLiteral(VQ_TEST_SOURCE_DIR) + QStringLiteral("/golden/schema_listing.txt");
}

} // namespace

// Every list of these tables builds on the engine, in build order, giving each
// table the union of its lists in list order.
TEST_F(SchemaBuildTest, OwnListsBuildOnTheEngine)
{
    QMap<QString, QStringList> expected;
    QMap<QString, QString> passed;
    for (const StepCase& c : kOwnLists) {
        const QStringList list = c.fn();
        common::createOrAlterTable(list, QString::fromLatin1(c.table));
        const QString key = QString::fromLatin1(c.table).toUpper();
        passed.insert(key, QString::fromLatin1(c.table));
        for (const QString& colText : list)
            expected[key] << nameOf(colText).toUpper();
    }
    expectNoMessages();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(columnNames(passed.value(it.key())), it.value()) << it.key().toStdString();

    // The definitions took: text sizes, keys, the not-null default.
    EXPECT_EQ(column(QStringLiteral("StoreBill"), QStringLiteral("prvbillno")).definedSize, 10);
    EXPECT_EQ(column(QStringLiteral("StoreBillHd"), QStringLiteral("value")).definedSize, 255);
    EXPECT_FALSE(column(QStringLiteral("StoreBillHd"), QStringLiteral("hcode")).nullable);
    EXPECT_TRUE(db::isDateType(column(QStringLiteral("StoreBill"), QStringLiteral("canceldate")).type));
    EXPECT_EQ(conn().primaryKey(QStringLiteral("StoreBill")), QStringList{QStringLiteral("billno")});
    EXPECT_TRUE(conn().primaryKey(QStringLiteral("VQStore_SBillDoc")).isEmpty());

    // One document number across codes in StoreBill; the pending twin keeps none.
    conn().execute(QStringLiteral("insert into StoreBill (billno, TC) values ('GR0000001', 'PU')"));
    EXPECT_THROW(conn().execute(QStringLiteral("insert into StoreBill (billno, TC) values ('GR0000001', 'DI')")),
                 vb::Error);
    conn().execute(QStringLiteral("insert into VQStore_SBillDoc (billno, TC) values ('GR0000001', 'PU')"));
    conn().execute(QStringLiteral("insert into VQStore_SBillDoc (billno, TC) values ('GR0000001', 'PU')"));
    EXPECT_EQ(rows(QStringLiteral("VQStore_SBillDoc")), 2);

    // An item saved without NotInUse reads 0; the reserved-word columns work.
    conn().execute(QStringLiteral("insert into MediMast (code, name) values ('I0000001', 'Paracetamol')"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select NotInUse from MediMast where code = 'I0000001'")).toInt(), 0);
    vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, descr, narr, sno) values ('GR0000001', ?, ?, 1)"),
                   {QString(5000, QLatin1Char('d')), QString(4000, QLatin1Char('n'))});
    conn().execute(QStringLiteral("insert into StoreBillHd (billno, hcode, value) values ('GR0000001', 'H1', 'x')"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from StoreBillHd")).toString(), QStringLiteral("x"));
}

// buildSchemaPart1 uses the width it is given for char(n) and leaves the
// global as it found it; tcmas gets the nine default transaction types.
TEST_F(SchemaBuildTest, Part1WidthAndDefaultTransactionTypes)
{
    first::buildSchemaPart1(12);
    expectNoMessages();
    EXPECT_EQ(gBillNoLength, 10);
    EXPECT_EQ(column(QStringLiteral("StoreBillTr"), QStringLiteral("billno")).definedSize, 12);
    EXPECT_EQ(column(QStringLiteral("StoreBill"), QStringLiteral("billno")).definedSize, 10);

    db::Recordset rs = conn().openRecordset(QStringLiteral("select code, name, pos from tcmas order by pos"));
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << QStringLiteral("%1 %2 %3").arg(rs.value(QStringLiteral("code")).toString().trimmed(),
                                              rs.value(QStringLiteral("name")).toString(),
                                              QString::number(rs.value(QStringLiteral("pos")).toDouble()));
    EXPECT_EQ(got, QStringList({QStringLiteral("PU Purchase 1"), QStringLiteral("CG Purchase 5"),
                                QStringLiteral("SR Sale Return 10"), QStringLiteral("JR Receive from Job Work 20"),
                                QStringLiteral("DR Receive from Department 30"), QStringLiteral("SA Sale 100"),
                                QStringLiteral("FI Issue to Job Work 110"), QStringLiteral("DI Issue to Department 120"),
                                QStringLiteral("PR Purchase Return 130")}));
}

// A database of an older release: tables lacking columns get them, rows and
// existing definitions stay, and a code already in tcmas keeps its name.
TEST_F(SchemaBuildTest, OlderSchemaIsCompletedAndKeepsItsData)
{
    conn().execute(QStringLiteral("create table tcmas (code varchar(2) not null primary key, name varchar(50), pos float)"));
    conn().execute(QStringLiteral("insert into tcmas (code, name, pos) values ('PU', 'Goods In', 7)"));
    common::createOrAlterTable({QStringLiteral("billno,billno char(10) not null primary key"),
                                QStringLiteral("name,name varchar(20) null"), QStringLiteral("amt,amt float null")},
                               QStringLiteral("StoreBill"));
    conn().execute(QStringLiteral("insert into StoreBill (billno, name, amt) values ('IS000001', 'Ward 3', 125.5)"));
    QStringList oldItem = columns_MediMast_1();
    oldItem.removeAt(oldItem.indexOf(colTextOf(oldItem, QStringLiteral("NotInUse"))));
    common::createOrAlterTable(oldItem, QStringLiteral("MediMast"));
    conn().execute(QStringLiteral("insert into MediMast (code, name, rate) values ('I0000001', 'Gauze', 12)"));

    first::buildSchema();
    expectNoMessages();

    EXPECT_EQ(columnNames(QStringLiteral("StoreBill")).size(), 129);
    EXPECT_EQ(column(QStringLiteral("StoreBill"), QStringLiteral("name")).definedSize, 20);   // kept, not 50
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from StoreBill where billno = 'IS000001'")).toString(),
              QStringLiteral("Ward 3"));
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("select amt from StoreBill")).toDouble(), 125.5);

    const QStringList item = columnNames(QStringLiteral("MediMast"));
    EXPECT_EQ(item.size(), 53);
    EXPECT_TRUE(item.contains(QStringLiteral("NOTINUSE")));
    EXPECT_EQ(item.last(), QStringLiteral("REQTAG"));
    // Added not null with its default: the existing item reads 0.
    EXPECT_EQ(conn().scalar(QStringLiteral("select NotInUse from MediMast where code = 'I0000001'")).toInt(), 0);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("select rate from MediMast")).toDouble(), 12.0);

    // The role form's department choice has its columns.
    EXPECT_EQ(columnNames(QStringLiteral("RoleMaster")),
              QStringList({QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("ISSELDEPT"),
                           QStringLiteral("RDPTBILL")}));

    EXPECT_EQ(rows(QStringLiteral("tcmas")), 9);
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from tcmas where code = 'PU'")).toString(),
              QStringLiteral("Goods In"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select pos from tcmas where code = 'PU'")).toDouble(), 7.0);
}

// A second run over a complete schema adds nothing and shows nothing.
TEST_F(SchemaBuildTest, SecondRunChangesNothing)
{
    first::buildSchema();
    expectNoMessages();
    const QStringList before = listing();
    const auto counts = rowCounts();

    first::buildSchema();
    expectNoMessages();
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(rowCounts(), counts);
}

// The whole bootstrap of an empty database gives the golden listing of tables,
// columns and row counts (counters, tuning rows, default master rows); a
// second bootstrap changes nothing.
// VQ_UPDATE_GOLDEN=1 rewrites the golden file from this engine's result.
TEST_F(SchemaBuildTest, BootstrapOfEmptyDatabaseMatchesGolden)
{
    ASSERT_TRUE(first::bootstrapDatabase());
    expectNoMessages();
    // Every column of every list of the build order is there.
    for (const StepCase& c : kBuildOrder) {
        const QStringList have = columnNames(QString::fromLatin1(c.table));
        for (const QString& colText : c.fn())
            EXPECT_TRUE(have.contains(nameOf(colText).toUpper()))
                << "step " << c.step << " " << c.table << "." << nameOf(colText).toStdString();
    }
    QStringList got = listing();
    const auto counts = rowCounts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        got << QStringLiteral("rows %1 %2").arg(it.key()).arg(it.value());

    QFile f(goldenPath());
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((got.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        f.close();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << goldenPath().toStdString();
    const QStringList golden = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Name the first difference rather than dumping both lists.
    for (qsizetype i = 0; i < std::max(got.size(), golden.size()); ++i) {
        const QString a = i < got.size() ? got[i] : QStringLiteral("<none>");
        const QString b = i < golden.size() ? golden[i] : QStringLiteral("<none>");
        ASSERT_EQ(a, b) << "line " << i + 1 << " of the listing";
    }

    const QStringList columnsBefore = listing();
    ASSERT_TRUE(first::bootstrapDatabase());
    expectNoMessages();
    EXPECT_EQ(listing(), columnsBefore);
    EXPECT_EQ(rowCounts(), counts);
}

// Every text width a new store declares has its domain made before the
// build's transaction begins: made inside it, the domains' lock is held
// until the whole build ends and stores made at once on a new database
// queue behind each other's builds.
TEST_F(SchemaBuildTest, EveryTextWidthOfANewStoreIsMadeBeforeItsBuild)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's text domains";
    ASSERT_TRUE(first::bootstrapDatabase());
    const QList<int> prepared = first::storeTextWidths();
    db::Recordset rs = conn().openRecordset(QStringLiteral(
        "select distinct table_name, column_name, substring(domain_name from '[0-9]+$')::int as width "
        "from information_schema.columns where table_schema = current_schema() and domain_name ~ '^vq_(ci)?varchar_[0-9]+$'"));
    int seen = 0;
    for (; !rs.eof(); rs.moveNext(), ++seen)
        EXPECT_TRUE(prepared.contains(rs.value(QStringLiteral("width")).toInt()))
            << rs.value(QStringLiteral("table_name")).toString().toStdString() << "."
            << rs.value(QStringLiteral("column_name")).toString().toStdString() << " of width "
            << rs.value(QStringLiteral("width")).toInt();
    EXPECT_GT(seen, 0);
}

// A pending document number is written once per transaction code; a
// database that already holds a number twice still starts, without the key.
TEST_F(SchemaBuildTest, PendingDocumentNumbersAreUnique)
{
    ASSERT_TRUE(first::bootstrapDatabase());
    const auto header = [&](const char* no, const char* tc) {
        conn().execute(QStringLiteral("insert into VQStore_SBillDoc (billno, tc) values (?, ?)"),
                       {QString::fromLatin1(no), QString::fromLatin1(tc)});
    };
    header("GRN0000001", "PU");
    header("GRN0000001", "PR");   // another code may share the number
    EXPECT_ANY_THROW(header("GRN0000001", "PU"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from VQStore_SBillDoc")).toInt(), 2);

    conn().execute(QStringLiteral("drop index vqstore_sbilldoc_no"));
    header("GRN0000001", "PU");
    EXPECT_FALSE(first::pendingDocKeyPresent(conn()));
    first::ensurePendingDocKey(conn());
    EXPECT_TRUE(first::pendingDocKeyPresent(conn()));   // nothing to redo at each start
    header("GRN0000001", "PU");   // still no key: the rows are left as they are
    // Meanwhile a plain index finds a document by its number.
    const QString plan = vqtest::queryPlan(
        conn(), QStringLiteral("select * from VQStore_SBillDoc where billno = 'GRN0000001' and tc = 'PU'"));
    EXPECT_FALSE(vqtest::readsWhole(plan, {QStringLiteral("VQStore_SBillDoc")})) << plan.toStdString();
    conn().execute(QStringLiteral("delete from VQStore_SBillDoc"));
    EXPECT_FALSE(first::pendingDocKeyPresent(conn()));
    first::ensurePendingDocKey(conn());
    EXPECT_TRUE(first::pendingDocKeyPresent(conn()));
}

// Inside a catalog scope the builder trusts its one catalog read, yet still
// finds a table made behind its back before creating it, and remembers the
// columns it adds.
TEST_F(SchemaBuildTest, CatalogScopeStaysCurrent)
{
    common::CatalogScope scope(conn());
    ASSERT_TRUE(scope.active());
    {
        common::CatalogScope inner(conn());
        EXPECT_FALSE(inner.active());
    }
    conn().execute(QStringLiteral("create table UnitMast (code varchar(10), extra float)"));
    common::createOrAlterTable(columns_UnitMast_1(), QStringLiteral("UnitMast"));
    common::createOrAlterTable({QStringLiteral("icode,icode char(10) not null")}, QStringLiteral("StoreReorder"));
    common::createOrAlterTable(columns_StoreReorder_1(), QStringLiteral("StoreReorder"));
    common::createOrAlterTable(columns_StoreReorder_1(), QStringLiteral("storeREORDER"));
    expectNoMessages();
    EXPECT_EQ(columnNames(QStringLiteral("UnitMast")),
              QStringList({QStringLiteral("CODE"), QStringLiteral("EXTRA"), QStringLiteral("NAME")}));
    EXPECT_EQ(columnNames(QStringLiteral("StoreReorder")).size(), 5);
}

// SQLite's store index of a database made earlier, with fewer columns under
// the same name, is made anew at the next start; that start is the last to do it.
TEST_F(SchemaBuildTest, NarrowerStoreIndexIsReplacedAtStart)
{
    if (conn().engine() != db::Engine::Sqlite)
        GTEST_SKIP() << "the store index is SQLite's";
    ASSERT_TRUE(first::bootstrapDatabase());
    const auto columns = [&] {
        QStringList out;
        db::Recordset rs = conn().openRecordset(QStringLiteral("pragma index_info(StoreBillTr_StorePosition)"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(2).toString().toLower();
        return out;
    };
    const QStringList full = columns();
    ASSERT_GT(full.size(), 8);
    conn().execute(QStringLiteral("drop index StoreBillTr_StorePosition"));
    conn().execute(QStringLiteral("create index StoreBillTr_StorePosition on StoreBillTr (gcode, igrp, icode, "
                                  "storedate, cancel, ri, qty, amt)"));
    EXPECT_FALSE(first::databaseComplete(conn()));
    ASSERT_TRUE(first::bootstrapDatabase());
    expectNoMessages();
    EXPECT_EQ(columns(), full);
    EXPECT_EQ(full.mid(0, 8), (QStringList{"gcode", "igrp", "icode", "storedate", "cancel", "ri", "qty", "amt"}));
    EXPECT_TRUE(first::databaseComplete(conn()));
}

// A database of a release whose remembered values had a key column of 30
// characters: the next start widens it, keeps its rows and their case-blind
// comparison, and the start after that finds it complete.
TEST_F(SchemaBuildTest, NarrowKeyColumnOfTheRememberedValuesIsWidenedAtStart)
{
    ASSERT_TRUE(first::bootstrapDatabase());
    const auto keyWidth = [&] {
        for (const db::ColumnInfo& c : conn().columns(QStringLiteral("tagmemo")))
            if (c.name.compare(QLatin1String("tagname"), Qt::CaseInsensitive) == 0)
                return c.definedSize;
        return -1;
    };
    EXPECT_EQ(keyWidth(), common::kTagMemoKeyWidth);
    conn().execute(QStringLiteral("drop table tagmemo"));
    conn().execute(common::createTableStatement({QStringLiteral("tagname,tagname varchar(30) null"),
                                                 QStringLiteral("tagtype,tagtype char(1) null"),
                                                 QStringLiteral("tagval,tagval varchar(30) null")},
                                                QStringLiteral("tagmemo"), gDbType, false, false, &conn()));
    conn().execute(QStringLiteral("create index tagmemo_name on tagmemo (tagname)"));
    const QString thirty = QStringLiteral("frmExpiredMedicineReport_Icode");
    conn().execute(QStringLiteral("insert into tagmemo (tagname, tagtype, tagval) values (?, 'T', '14'), "
                                  "('GRSEARCHPAT`1', null, '2345')"),
                   {thirty});
    ASSERT_EQ(keyWidth(), 30);
    EXPECT_FALSE(first::databaseComplete(conn()));

    ASSERT_TRUE(first::bootstrapDatabase());
    expectNoMessages();
    EXPECT_EQ(keyWidth(), common::kTagMemoKeyWidth);
    EXPECT_TRUE(first::databaseComplete(conn()));
    // The rows, found as before whatever the case.
    EXPECT_EQ(conn().scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"), {thirty.toUpper()}).toString(),
              QStringLiteral("14"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select tagval from tagmemo where tagname = 'grsearchpat`1'")).toString(),
              QStringLiteral("2345"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from tagmemo")).toLongLong(), 2);
    if (conn().engine() == db::Engine::Sqlite)
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sqlite_master where name = 'tagmemo_name'")).toLongLong(), 1);
    // A key of 37 characters now goes through the writer that holds texts to their width.
    const QString key = QStringLiteral("frmcancelationReport_zuCanceledAmount");
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("tagname"), key);
    common::addUpdateColumn(cols, QStringLiteral("tagval"), QStringLiteral("12"));
    EXPECT_TRUE(common::updateTable(QStringLiteral("tagmemo"), QStringLiteral("I"), cols, {}, &conn()));
    EXPECT_EQ(conn().scalar(QStringLiteral("select tagname from tagmemo where tagval = '12'")).toString(), key);
}

// PostgreSQL's planner is given the stock position's groups (group and item
// as plain text): statistics of the pair made by the bootstrap, and at the
// next start of a database made without them.
TEST_F(SchemaBuildTest, StockPositionGroupStatisticsComeWithTheBootstrap)
{
    if (conn().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "planner statistics are PostgreSQL's";
    ASSERT_TRUE(first::bootstrapDatabase());
    const auto expressions = [&] {
        return conn()
            // This schema's only: other tests' schemas come and go meanwhile.
            .scalar(QStringLiteral("select pg_get_statisticsobjdef_expressions(oid)::text from pg_statistic_ext where "
                                   "stxname = 'storebilltr_groupitem_stats' and 'd' = any(stxkind) and "
                                   "stxnamespace = current_schema()::regnamespace"))
            .toString();
    };
    EXPECT_EQ(expressions(), "{(igrp)::text,(icode)::text}");
    conn().execute(QStringLiteral("drop statistics StoreBillTr_GroupItem_Stats"));
    EXPECT_FALSE(first::databaseComplete(conn()));
    ASSERT_TRUE(first::bootstrapDatabase());
    expectNoMessages();
    EXPECT_EQ(expressions(), "{(igrp)::text,(icode)::text}");
    EXPECT_TRUE(first::databaseComplete(conn()));
}

// The issue register's department order starts from the documents of one
// code and store by department: the bootstrap makes their index, and the
// next start of a database made without it adds it.
TEST_F(SchemaBuildTest, DepartmentIndexComesWithTheBootstrap)
{
    ASSERT_TRUE(first::bootstrapDatabase());
    const auto indexed = [&] {
        return vqtest::queryPlan(conn(), QStringLiteral("select billno from StoreBill where tc = 'DI' and gcode = 'S1' "
                                                        "and acode = 'D1'"))
            .contains(QLatin1String("storebill_tc_gcode_acode"), Qt::CaseInsensitive);
    };
    EXPECT_TRUE(indexed());
    conn().execute(QStringLiteral("drop index StoreBill_TC_GCode_ACode"));
    EXPECT_FALSE(first::databaseComplete(conn()));
    ASSERT_TRUE(first::bootstrapDatabase());
    expectNoMessages();
    EXPECT_TRUE(indexed());
    EXPECT_TRUE(first::databaseComplete(conn()));
}

// PostgreSQL vacuums the stock ledger after a few thousand new lines, not
// after a fifth of the table: set by the bootstrap, and at the next start of
// a database made without it.
TEST_F(SchemaBuildTest, LedgerAutovacuumComesWithTheBootstrap)
{
    if (conn().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "autovacuum is PostgreSQL's";
    ASSERT_TRUE(first::bootstrapDatabase());
    const auto options = [&] {
        return conn()
            .scalar(QStringLiteral("select array_to_string(array(select o from unnest(reloptions) o order by o), ' ') "
                                   "from pg_class where oid = to_regclass('storebilltr')"))
            .toString();
    };
    const QString wanted = QStringLiteral("autovacuum_analyze_scale_factor=0.01 autovacuum_analyze_threshold=2000 "
                                          "autovacuum_vacuum_insert_scale_factor=0 "
                                          "autovacuum_vacuum_insert_threshold=2000");
    EXPECT_EQ(options(), wanted);
    // A database made before: the table's own defaults, or one of them changed by hand.
    for (const char* before : {"reset (autovacuum_vacuum_insert_threshold, autovacuum_vacuum_insert_scale_factor, "
                               "autovacuum_analyze_threshold, autovacuum_analyze_scale_factor)",
                               "set (autovacuum_vacuum_insert_threshold = 50000)"}) {
        conn().execute(QStringLiteral("alter table StoreBillTr ") + QLatin1String(before));
        EXPECT_FALSE(first::databaseComplete(conn())) << before;
        ASSERT_TRUE(first::bootstrapDatabase());
        expectNoMessages();
        EXPECT_EQ(options(), wanted) << before;
        EXPECT_TRUE(first::databaseComplete(conn())) << before;
    }
}
