// The schema builder: the column lists of the store documents, pending
// documents and store masters, the build order, and the whole bootstrap of an
// empty database compared with a golden listing.
#include "TestEnv.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/vb/VbError.h"
#include "startup/first.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace first::schema;

namespace {

using ListFn = QStringList (*)();

struct ListCase {
    const char* table;   // the table as the builder passes it
    ListFn fn;
    int count;           // columns of the list
};

// The lists of the posted and pending store documents and the store masters,
// in build order.
const ListCase kOwnLists[] = {
    {"tcmas", columns_tcmas_1, 3},
    {"Storebill", columns_StoreBill_1, 91},
    {"VqStore", columns_VqStore_1, 21},
    {"UnitMast", columns_UnitMast_1, 2},
    {"StoreReorder", columns_StoreReorder_1, 5},
    {"SaltMast", columns_SaltMast_1, 2},
    {"Storebill", columns_StoreBill_2, 25},
    {"VQStore_SBillDoc", columns_VQStore_SBillDoc_1, 96},
    {"storebillhd", columns_StoreBillHd_1, 11},
    {"storebilltr", columns_StoreBillTr_1, 39},
    {"VQStore_SbillDoctr", columns_VQStore_SbillDoctr_1, 37},
    {"tcmaster", columns_tcmaster_1, 2},
    {"RoleMaster", columns_RoleMaster_1, 2},
    {"UserInRole", columns_UserInRole_1, 2},
    {"Store_CashSetting", columns_Store_CashSetting_1, 3},
    {"Store_Apptype", columns_Store_Apptype_1, 2},
    {"Store_Appdefinition", columns_Store_Appdefinition_1, 2},
    {"Store_Appdeptr", columns_Store_Appdeptr_1, 3},
    {"Store_Approval", columns_Store_Approval_1, 7},
    {"CompanyMast", columns_CompanyMast_1, 2},
    {"storeBILL", columns_StoreBill_3, 8},
    {"storeBILLTR", columns_StoreBillTr_2, 1},
    {"igroup", columns_igroup_1, 6},
    {"igroupType", columns_igroupType_1, 1},
    {"MediMast", columns_MediMast_1, 52},
    {"StoreItemLink", columns_StoreItemLink_1, 2},
    {"department", columns_department_1, 2},
    {"VendorItemRate", columns_VendorItemRate_1, 3},
    {"Medimast", columns_MediMast_2, 1},
};

struct StepCase {
    int step;
    const char* table;
    ListFn fn;
    int count;
};

// The build order: step, table as passed, list, columns.
const StepCase kBuildOrder[] = {
    {1, "tcmas", columns_tcmas_1, 3},
    {2, "Storebill", columns_StoreBill_1, 91},
    {3, "VqStore", columns_VqStore_1, 21},
    {4, "StoreMenuItem", columns_StoreMenuItem_1, 2},
    {5, "UnitMast", columns_UnitMast_1, 2},
    {6, "StoreUserPer", columns_StoreUserPer_1, 2},
    {7, "StoreReorder", columns_StoreReorder_1, 5},
    {8, "SaltMast", columns_SaltMast_1, 2},
    {9, "Storebill", columns_StoreBill_2, 25},
    {10, "VQStore_SBillDoc", columns_VQStore_SBillDoc_1, 96},
    {11, "storebillhd", columns_StoreBillHd_1, 11},
    {12, "storebilltr", columns_StoreBillTr_1, 39},
    {13, "VQStore_SbillDoctr", columns_VQStore_SbillDoctr_1, 37},
    {14, "tcmaster", columns_tcmaster_1, 2},
    {15, "storepageset", columns_storepageset_1, 143},
    {16, "billpos", columns_billpos_1, 5},
    {17, "copynote", columns_copynote_1, 1},
    {18, "billhdma", columns_billhdma_1, 13},
    {19, "cstheadfoot", columns_cstheadfoot_1, 25},
    {20, "STAX", columns_STAX_1, 12},
    {21, "SALEMASTER", columns_SALEMASTER_1, 2},
    {22, "INDENTM", columns_INDENTM_1, 16},
    {23, "INDENTM_DOCUMENT", columns_INDENTM_DOCUMENT_1, 16},
    {24, "INDENTTR", columns_INDENTTR_1, 12},
    {25, "INDENTTR_DOCUMENT", columns_INDENTTR_DOCUMENT_1, 12},
    {26, "RoleMaster", columns_RoleMaster_1, 2},
    {27, "UserInRole", columns_UserInRole_1, 2},
    {28, "Store_CashSetting", columns_Store_CashSetting_1, 3},
    {29, "Store_Apptype", columns_Store_Apptype_1, 2},
    {30, "Store_Appdefinition", columns_Store_Appdefinition_1, 2},
    {31, "Store_Appdeptr", columns_Store_Appdeptr_1, 3},
    {32, "Store_Approval", columns_Store_Approval_1, 7},
    {33, "CompanyMast", columns_CompanyMast_1, 2},
    {34, "VQSTORE_CHANGEDATEGRN", columns_VQSTORE_CHANGEDATEGRN_1, 6},
    {35, "CLIENT", columns_CLIENT_1, 52},
    {36, "CLIENTLOCK", columns_CLIENTLOCK_1, 3},
    {37, "storeBILL", columns_StoreBill_3, 8},
    {38, "storeBILLTR", columns_StoreBillTr_2, 1},
    {39, "premas", columns_premas_1, 1},
    {40, "pgroup", columns_pgroup_1, 4},
    {41, "storerformat", columns_storerformat_1, 2},
    {42, "letformat", columns_letformat_1, 3},
    {43, "igroup", columns_igroup_1, 6},
    {44, "igroupType", columns_igroupType_1, 1},
    {45, "billhdma", columns_billhdma_2, 12},
    {46, "MediMast", columns_MediMast_1, 52},
    {47, "SERVICE", columns_SERVICE_1, 38},
    {48, "SERVICE_History", columns_SERVICE_History_1, 42},
    {49, "Service_Trig_History", columns_Service_Trig_History_1, 41},
    {50, "TempForTest", columns_TempForTest_1, 4},
    {51, "Vq_NonPayAllowSer", columns_Vq_NonPayAllowSer_1, 1},
    {52, "StoreItemLink", columns_StoreItemLink_1, 2},
    {53, "billhduse", columns_billhduse_1, 3},
    {54, "storesystun", columns_storesystun_1, 7},
    {55, "STAX", columns_STAX_2, 12},
    {56, "partystax", columns_partystax_1, 5},
    {57, "tempreg", columns_tempreg_1, 1},
    {58, "billseries", columns_billseries_1, 4},
    {59, "letters", columns_letters_1, 10},
    {60, "macrotable", columns_macrotable_1, 3},
    {61, "company", columns_company_1, 2},
    {62, "tagmemo", columns_tagmemo_1, 3},
    {63, "PARTYITEM", columns_PARTYITEM_1, 4},
    {64, "accounts", columns_accounts_1, 26},
    {65, "OrderM", columns_OrderM_1, 72},
    {66, "DocOrder", columns_DocOrder_1, 73},
    {67, "orderm", columns_OrderM_2, 21},
    {68, "orderhd", columns_orderhd_1, 10},
    {69, "DocOrdertr", columns_DocOrdertr_1, 53},
    {70, "Ordertr", columns_Ordertr_1, 53},
    {71, "tmpstock", columns_tmpstock_1, 6},
    {72, "storepageset", columns_storepageset_2, 82},
    {73, "storeUSERrole", columns_storeUSERrole_1, 4},
    {74, "storeMenuitem", columns_StoreMenuItem_2, 2},
    {75, "billpos", columns_billpos_2, 4},
    {76, "TTYPE", columns_TTYPE_1, 3},
    {77, "department", columns_department_1, 2},
    {78, "VendorItemRate", columns_VendorItemRate_1, 3},
    {79, "Store_ItemTag", columns_Store_ItemTag_1, 7},
    {80, "Store_ItemTagTr", columns_Store_ItemTagTr_1, 11},
    {81, "Store_Returnmast", columns_Store_Returnmast_1, 7},
    {82, "Medimast", columns_MediMast_2, 1},
};

const char* const kKinds[] = {"ACCESS", "SQL", "ORACLE", "SQLITE", "PGSQL"};

QString nameOf(const QString& spec)
{
    return spec.section(QLatin1Char(','), 0, 0);
}

// The spec of a column of a list, found by name; empty when absent.
QString specOf(const QStringList& list, const QString& column)
{
    for (const QString& s : list)
        if (nameOf(s).compare(column, Qt::CaseInsensitive) == 0)
            return s;
    return {};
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
// spec's name is the column its definition declares, and no table names a
// column twice across its lists.
TEST(SchemaListsOwn, CountsNamesAndNoRepeats)
{
    for (const char* kind : kKinds) {
        const KindScope k(QString::fromLatin1(kind));
        QHash<QString, QSet<QString>> seen;
        for (const ListCase& c : kOwnLists) {
            const QStringList list = c.fn();
            EXPECT_EQ(list.size(), c.count) << kind << " " << c.table;
            QSet<QString>& names = seen[QString::fromLatin1(c.table).toUpper()];
            for (const QString& spec : list) {
                const QString name = nameOf(spec);
                QString declared = spec.section(QLatin1Char(','), 1).section(QLatin1Char(' '), 0, 0);
                declared.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                EXPECT_EQ(declared, name) << kind << " " << spec.toStdString();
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
        const char* spec;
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
        EXPECT_EQ(specOf(c.fn(), QString::fromLatin1(c.column)), QString::fromLatin1(c.spec))
            << c.kind << " " << c.column;
    }

    // On Oracle the second header list names the challan date first.
    for (const char* kind : kKinds) {
        const KindScope k(QString::fromLatin1(kind));
        const QStringList list = columns_StoreBill_2();
        const auto order = list.indexOf(specOf(list, QStringLiteral("orderdate")));
        const auto challan = list.indexOf(specOf(list, QStringLiteral("challandate")));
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
        EXPECT_EQ(specOf(fn(), QStringLiteral("billno")), QStringLiteral("billno,billno char(14) null"));
    EXPECT_EQ(specOf(columns_StoreBill_2(), QStringLiteral("prvbillno")), QStringLiteral("prvbillno,prvbillno char(14) null"));
    EXPECT_EQ(specOf(columns_StoreBill_1(), QStringLiteral("billno")),
              QStringLiteral("billno,billno char(10) not null primary key"));
}

// --- on the engine under test ----------------------------------------------

namespace {

class SchemaBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        common::clearPendingError();
        gDbConnection = tdb.connect();
        gDbType = vqtest::kind();
        gBillNoLength = 10;
        gErrorLogFile = home.file(QStringLiteral("Error.txt"));
        gQueryLogFile = QStringLiteral("query.txt");
        dialogs.emplace();
    }
    void TearDown() override
    {
        dialogs.reset();
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
        common::clearPendingError();
    }

    db::Connection& conn() { return *gDbConnection; }
    ui::ScriptedDialogs& script() { return dialogs->script(); }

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

    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    std::optional<ui::ScriptedDialogsScope> dialogs;
};

QString goldenPath()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/schema_listing.txt");
}

} // namespace

// Every list of these tables builds on the engine, in build order, giving each
// table the union of its lists in list order.
TEST_F(SchemaBuildTest, OwnListsBuildOnTheEngine)
{
    QMap<QString, QStringList> expected;
    QMap<QString, QString> passed;
    for (const ListCase& c : kOwnLists) {
        const QStringList list = c.fn();
        common::createOrAlterTable(list, QString::fromLatin1(c.table));
        const QString key = QString::fromLatin1(c.table).toUpper();
        passed.insert(key, QString::fromLatin1(c.table));
        for (const QString& spec : list)
            expected[key] << nameOf(spec).toUpper();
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
    conn().execute(QStringLiteral("insert into StoreBillTr (billno, descr, narr, sno) values ('GR0000001', ?, ?, 1)"),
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
    oldItem.removeAt(oldItem.indexOf(specOf(oldItem, QStringLiteral("NotInUse"))));
    common::createOrAlterTable(oldItem, QStringLiteral("MediMast"));
    conn().execute(QStringLiteral("insert into MediMast (code, name, rate) values ('I0000001', 'Gauze', 12)"));

    first::buildSchema();
    expectNoMessages();

    EXPECT_EQ(columnNames(QStringLiteral("StoreBill")).size(), 124);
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

// A second run over a complete schema adds nothing, shows nothing, and reads
// the catalog instead of probing table by table.
TEST_F(SchemaBuildTest, SecondRunChangesNothingAndIsQuick)
{
    first::buildSchema();
    expectNoMessages();
    const QStringList before = listing();
    const auto counts = rowCounts();

    // The best of three runs, so that a busy machine does not decide.
    qint64 ms = -1;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        first::buildSchema();
        ms = ms < 0 ? t.elapsed() : std::min(ms, t.elapsed());
    }
    expectNoMessages();
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(rowCounts(), counts);
    EXPECT_LT(ms, 400) << "second schema build took " << ms << " ms";
}

// The whole bootstrap of an empty database gives the golden listing of tables,
// columns and row counts (counters, tuning rows, default master rows); a
// second bootstrap changes nothing and is quick.
// VQ_UPDATE_GOLDEN=1 rewrites the golden file from this engine's result.
TEST_F(SchemaBuildTest, BootstrapOfEmptyDatabaseMatchesGolden)
{
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(first::bootstrapDatabase());
    const qint64 firstMs = t.elapsed();
    expectNoMessages();
    // Every column of every list of the build order is there.
    for (const StepCase& c : kBuildOrder) {
        const QStringList have = columnNames(QString::fromLatin1(c.table));
        for (const QString& spec : c.fn())
            EXPECT_TRUE(have.contains(nameOf(spec).toUpper()))
                << "step " << c.step << " " << c.table << "." << nameOf(spec).toStdString();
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
    qint64 againMs = -1;
    for (int i = 0; i < 3; ++i) {
        t.restart();
        ASSERT_TRUE(first::bootstrapDatabase());
        againMs = againMs < 0 ? t.elapsed() : std::min(againMs, t.elapsed());
    }
    expectNoMessages();
    EXPECT_EQ(listing(), columnsBefore);
    EXPECT_EQ(rowCounts(), counts);

    // A slow first run is tried once more on another empty database, so that
    // a busy machine alone does not fail the test.
    qint64 newMs = firstMs;
    if (newMs >= 2000) {
        const vqtest::TestDatabase other;
        const auto kept = gDbConnection;
        gDbConnection = other.connect();
        t.restart();
        ASSERT_TRUE(first::bootstrapDatabase());
        newMs = std::min(newMs, t.elapsed());
        gDbConnection->close();
        gDbConnection = kept;
    }
    EXPECT_LT(newMs, 2000) << "first bootstrap took " << newMs << " ms";
    EXPECT_LT(againMs, 500) << "second bootstrap took " << againMs << " ms";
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
