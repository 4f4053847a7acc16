// Column lists of the accounts base, orders and indents, settings and print
// layouts, small store tables and hospital services.
#include "build_order.h"
#include "schema_fixture_s2.h"

#include "common/tablebuilder.h"
#include "startup/clsFieldDefinition.h"
#include "startup/schema_audit.h"
#include "startup/schema_client.h"
#include "startup/schema_lists.h"
#include "startup/schema_services.h"
#include "platform/vb/VbError.h"

#include <functional>

using namespace first::schema;
using buildorder::colTextOf;
using buildorder::StepCase;

namespace {

// The steps of these lists, in build order.
const std::vector<StepCase>& ownSteps()
{
    static const std::vector<StepCase> s =
        buildorder::steps({4,  6,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 34, 35, 36, 39, 40,
                           41, 42, 45, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
                           63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 79, 80, 81});
    return s;
}

// Runs every step; returns the messages the builder showed.
void buildAll()
{
    for (const StepCase& s : ownSteps())
        common::createOrAlterTable(s.fn(), QString::fromLatin1(s.table));
}

} // namespace

TEST(SchemaListTexts, EveryListHasTheColumnCountOfItsStepOnEveryKind)
{
    common::resetGlobals();
    gBillNoLength = 10;
    for (const char* kind : {"ACCESS", "SQL", "ORACLE", "SQLITE", "PGSQL"}) {
        gDbType = QString::fromLatin1(kind);
        for (const StepCase& s : ownSteps()) {
            const QStringList list = s.fn();
            EXPECT_EQ(list.size(), s.count) << kind << " step " << s.step << " " << s.table;
            // One column once per list.
            EXPECT_EQ(colTextNames(list).size(), list.size()) << kind << " step " << s.step;
        }
    }
    common::resetGlobals();
}

TEST(SchemaListTexts, FieldDefinitionTexts)
{
    clsFieldDefinition f;
    QStringList main, doc, hist;
    f.getFieldDefinition("billno", "char", 10, false, "", "", "", true, "", &main, &doc, &hist);
    EXPECT_EQ(main.value(0), "billno,billno char (10)  not null  primary key ");
    EXPECT_EQ(doc.value(0), main.value(0));
    EXPECT_EQ(hist.value(0), "billno,billno char (10)  null ");

    struct Case {
        const char* name;
        const char* type;
        qint16 len;
        bool nullable;
        const char* refTable;
        const char* refField;
        const char* def;
        bool pk;
        const char* full;
        const char* history;
    };
    const Case cases[] = {
        {"amt", "float", 0, true, "", "", "", false, "amt,amt float null ", "amt,amt float null "},
        {"flag", "integer", 0, false, "", "", "  ", false, "flag,flag integer not null ", "flag,flag integer null "},
        {"n", "integer", 0, false, "", "", "0", false, "n,n integer not null  default 0",
         "n,n integer null  default 0"},
        {"billno", "char", 10, false, "OrderM", "billno", "", false,
         "billno,billno char (10)  not null  references OrderM(billno) ", "billno,billno char (10)  null "},
        {"x", "varchar", 5, true, "  ", "y", "", true, "x,x varchar (5)  null  primary key ", "x,x varchar (5)  null "},
    };
    for (const Case& c : cases) {
        QStringList m, h;
        f.getFieldDefinition(c.name, c.type, c.len, c.nullable, c.refTable, c.refField, c.def, c.pk, "", &m, nullptr,
                             &h);
        EXPECT_EQ(m.value(0), QString::fromLatin1(c.full)) << c.name;
        EXPECT_EQ(h.value(0), QString::fromLatin1(c.history)) << c.name;
    }
    // Only a history collection: still nullable; nothing else is touched.
    QStringList onlyHist;
    f.getFieldDefinition("k", "char", 8, false, "T", "k", "", true, "end", nullptr, nullptr, &onlyHist);
    EXPECT_EQ(onlyHist, QStringList{"k,k char (8)  null "});
    EXPECT_EQ(f.m_insertAtEnd, "end");
}

TEST(SchemaListTexts, AuditAndHistoryColumns)
{
    const QStringList in = {"code,code char(8) not null primary key", "NotInUse,NotInUse integer default 0 NOT NULL",
                            "name,name varchar(100) null"};
    EXPECT_EQ(vqCOMMON::addAuditColumns(in),
              (QStringList{"CODE,CODE CHAR(8) ", "NOTINUSE,NOTINUSE INTEGER DEFAULT 0 ",
                           "NAME,NAME VARCHAR(100) NULL ", "ModUser,ModUser varchar(10) null",
                           "ModDate,ModDate Date null", "MachineID,MachineID varchar(255) null",
                           "MachineName,MachineName varchar(255) null"}));
    EXPECT_EQ(vqCOMMON::addHistoryColumns(in),
              (QStringList{"CODE,CODE CHAR(8) ", "NOTINUSE,NOTINUSE INTEGER DEFAULT 0 ",
                           "NAME,NAME VARCHAR(100) NULL ", "HistoryUser,HistoryUser varchar(20) null",
                           "historydate,historydate Datetime null",
                           "HistoryMachineID,HistoryMachineID varchar(100) null"}));
    EXPECT_EQ(in.size(), 3);   // the argument is not changed
}

TEST(SchemaListTexts, DefinitionsByKind)
{
    common::resetGlobals();
    gBillNoLength = 10;
    struct Case {
        const char* kind;
        std::function<QStringList()> list;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"ACCESS", columns_storesystun_1, "value", "value,[value] varchar(80) null"},
        {"SQL", columns_storesystun_1, "type", "type,[type] char(1) null"},
        {"ORACLE", columns_storesystun_1, "value", "value,value varchar(80) null"},
        {"PGSQL", columns_storesystun_1, "value", "value,value varchar(80) null"},
        {"ACCESS", columns_storesystun_1, "remarks", "remarks,[remarks] memo null"},
        {"SQL", columns_storesystun_1, "remarks", "remarks,remarks varchar(1000) null"},
        {"ORACLE", columns_storesystun_1, "dob", "dob,dob date null"},
        {"SQL", columns_storesystun_1, "dob", "dob,dob datetime null"},
        {"ACCESS", columns_accounts_1, "narr", "narr,narr memo null"},
        {"ORACLE", columns_accounts_1, "narr2", "narr2,narr2 varchar(4000) null"},
        {"ACCESS", columns_macrotable_1, "descr", "descr,descr memo null"},
        {"SQLITE", columns_macrotable_1, "descr", "descr,descr varchar(4000) null"},
        {"ORACLE", columns_CLIENTLOCK_1, "lockdt", "lockdt,lockdt date null"},
        {"ACCESS", columns_SERVICE_1, "NotInUse", "NotInUse,NotInUse integer null"},
        {"SQL", columns_SERVICE_1, "islabpart", "islabpart,islabpart integer default 0 not null"},
        {"ORACLE", columns_SERVICE_1, "creationdate", "creationdate,creationdate date null"},
        {"ACCESS", columns_orderhd_1, "value", "value,[value] varchar(255) null"},
        {"SQL", columns_orderhd_1, "value", "value,value varchar(255) null"},
        {"SQL", columns_orderhd_1, "billno", "billno,billno char(10) null"},
        {"ORACLE", columns_OrderM_1, "STOREdate", "STOREdate,STOREdate date null "},
        {"SQL", columns_OrderM_1, "billno", "billno,billno char (10)  not null  primary key "},
        {"SQL", columns_DocOrder_1, "poStatus", "poStatus,poStatus integer null "},
        {"ACCESS", columns_Ordertr_1, "billno", "billno,billno char (10)  not null  references OrderM(billno) "},
        {"ACCESS", columns_DocOrdertr_1, "billno",
         "billno,billno char (10)  not null  references DocOrder(billno) "},
        {"SQL", columns_OrderM_2, "prvbillno", "prvbillno,prvbillno char(10) null"},
        {"ORACLE", columns_INDENTM_1, "BDate", "BDate,BDate date null"},
        {"ORACLE", columns_INDENTM_1, "canceldate", "canceldate,canceldate date null"},
        {"SQL", columns_Store_ItemTagTr_1, "Bdate", "Bdate,Bdate datetime not null"},
        {"SQL", columns_storepageset_2, "lmargin", "lmargin,lmargin integer null"},
        {"SQL", columns_storepageset_2, "MRP", "MRP,MRP integer null"},
    };
    for (const Case& c : cases) {
        gDbType = QString::fromLatin1(c.kind);
        EXPECT_EQ(colTextOf(c.list(), QString::fromLatin1(c.column)), QString::fromLatin1(c.expected))
            << c.kind << " " << c.column;
    }
    // The log tables: SERVICE's columns, upper case, nullable, defaults kept.
    gDbType = QStringLiteral("SQL");
    EXPECT_EQ(colTextOf(columns_SERVICE_History_1(), "CODE"), "CODE,CODE CHAR(8) ");
    EXPECT_EQ(colTextOf(columns_Service_Trig_History_1(), "NOTINUSE"), "NOTINUSE,NOTINUSE INTEGER DEFAULT 0 ");
    EXPECT_EQ(columns_SERVICE_History_1().last(), "MachineName,MachineName varchar(255) null");
    common::resetGlobals();
}

TEST(SchemaListTexts, TwinsAndRepeatedLists)
{
    common::resetGlobals();
    gBillNoLength = 10;
    gDbType = QStringLiteral("SQL");
    // The order header twins share their texts; poStatus sits before username.
    QStringList doc = columns_DocOrder_1();
    const QStringList order = columns_OrderM_1();
    EXPECT_EQ(doc.indexOf(colTextOf(doc, "poStatus")), doc.size() - 2);
    doc.removeAt(doc.size() - 2);
    EXPECT_EQ(doc, order);
    EXPECT_EQ(colTextNames(order).last(), "username");
    EXPECT_EQ(colTextNames(columns_OrderM_2()).first(), "btype");
    // The line twins differ only in the table their billno refers to.
    QStringList docTr = columns_DocOrdertr_1();
    QStringList tr = columns_Ordertr_1();
    EXPECT_EQ(docTr.mid(1), tr.mid(1));
    EXPECT_EQ(columns_INDENTM_DOCUMENT_1(), columns_INDENTM_1());
    EXPECT_EQ(columns_INDENTTR_DOCUMENT_1(), columns_INDENTTR_1());
    // Later lists repeat columns of the first ones.
    for (const QString& n : colTextNames(columns_billhdma_2()))
        EXPECT_TRUE(colTextNames(columns_billhdma_1()).contains(n)) << n.toStdString();
    EXPECT_EQ(columns_STAX_2(), columns_STAX_1());
    EXPECT_EQ(columns_StoreMenuItem_2(), columns_StoreMenuItem_1());
    QStringList newInSecond;
    for (const QString& n : colTextNames(columns_storepageset_2()))
        if (!colTextNames(columns_storepageset_1()).contains(n))
            newInSecond << n;
    EXPECT_EQ(newInSecond, QStringList{"mrp"});
    common::resetGlobals();
}

class SchemaListsDb : public SchemaDbTest {};

TEST_F(SchemaListsDb, EveryListBuildsAndASecondRunChangesNothing)
{
    buildAll();
    cmnform::createClientTable();
    vqCOMMON::createServiceTable();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();

    // Each table has the columns of its lists, in list order.
    QMap<QString, QStringList> expected;
    for (const StepCase& s : ownSteps()) {
        QStringList& cols = expected[QString::fromLatin1(s.table).toLower()];
        for (const QString& n : colTextNames(s.fn()))
            if (!cols.contains(n))
                cols << n;
    }
    QMap<QString, QStringList> before;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_EQ(columnNames(it.key()), it.value()) << it.key().toStdString();
        before[it.key()] = columnNames(it.key());
    }
    EXPECT_FALSE(expected.value("docorder").contains("btype"));
    EXPECT_FALSE(expected.value("orderm").contains("postatus"));

    buildAll();
    cmnform::createClientTable();
    vqCOMMON::createServiceTable();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(columnNames(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(SchemaListsDb, TablesBehaveAsDeclared)
{
    buildAll();
    vqCOMMON::createServiceTable();
    ASSERT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();

    // SERVICE: NotInUse defaults to 0; its log tables take a row without a code.
    conn().execute("insert into SERVICE (code, grp, rate) values ('S1', 'G', 10)");
    EXPECT_EQ(conn().scalar("select NotInUse from SERVICE where code = 'S1'").toInt(), 0);
    conn().execute("insert into SERVICE_History (name) values ('x')");
    EXPECT_EQ(conn().scalar("select NOTINUSE from SERVICE_History").toInt(), 0);
    conn().execute("insert into Service_Trig_History (name, historydate) values ('x', ?)",
                   {QDateTime(QDate(2024, 1, 2), QTime(3, 4))});
    EXPECT_EQ(conn().scalar("select count(*) from Service_Trig_History where code is null").toInt(), 1);

    // Keys refuse a second row with the same key.
    const struct {
        const char* insert;
    } dupes[] = {
        {"insert into Store_ItemTag (code, icode, lastmod, sessionID) values ('TG1', 'I1', ?, 'S1')"},
        {"insert into Store_Returnmast (StoreBillno, tc, ri, Vdate) values ('R1', 'RB', 1, ?)"},
        {"insert into storesystun (code) values ('sycode') "},
    };
    for (const auto& d : dupes) {
        const QVariantList binds = QString::fromLatin1(d.insert).contains('?')
                                       ? QVariantList{QDateTime(QDate(2024, 1, 2), QTime(0, 0))}
                                       : QVariantList{};
        conn().execute(QString::fromLatin1(d.insert), binds);
        EXPECT_THROW(conn().execute(QString::fromLatin1(d.insert), binds), vb::Error) << d.insert;
    }
    // Not-null columns of the tag movements.
    EXPECT_THROW(conn().execute("insert into Store_ItemTagTr (tagcode, icode, tc) values ('TG1', 'I1', 'IS')"),
                 vb::Error);
    // The user table holds a salted hash of a usual width.
    const QString hash = QString(QLatin1Char('a')).repeated(200);
    conn().execute("insert into storeUSERrole (code, psw) values ('U1', ?)", {hash});
    EXPECT_EQ(conn().scalar("select psw from storeUSERrole where code = 'U1'").toString(), hash);
    // Long texts hold 4000 characters off Access.
    const QString narr = QString(QLatin1Char('n')).repeated(4000);
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('ALT', 'A', ?)", {narr});
    EXPECT_EQ(conn().scalar("select descr from macrotable").toString(), narr);
}

TEST_F(SchemaListsDb, OlderTablesGainTheirMissingColumnsAndKeepTheirTypes)
{
    // An older storepageset: no MRP, lmargin a float, a row of the user's.
    common::createOrAlterTable({"code,code char(8) null", "lmargin,lmargin float null"}, "storepageset");
    conn().execute("insert into storepageset (code, lmargin) values ('PE', 1.5)");
    common::createOrAlterTable(columns_storepageset_1(), "storepageset");
    common::createOrAlterTable(columns_storepageset_2(), "storepageset");
    // An older Ordertr without its reference: billno stays as it is.
    common::createOrAlterTable({"billno,billno char(10) null"}, "Ordertr");
    common::createOrAlterTable(columns_OrderM_1(), "OrderM");
    common::createOrAlterTable(columns_Ordertr_1(), "Ordertr");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();

    EXPECT_TRUE(columnNames("storepageset").contains("mrp"));
    EXPECT_EQ(columnNames("storepageset").size(), 144);
    EXPECT_DOUBLE_EQ(conn().scalar("select lmargin from storepageset where code = 'PE'").toDouble(), 1.5);
    // A line of no order goes in: the old column got no reference.
    conn().execute("insert into Ordertr (billno, icode) values ('NOORDER', 'I1')");
    EXPECT_EQ(columnNames("Ordertr").size(), 53);
}
