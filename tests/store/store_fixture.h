/*
 * Builds, before each test that uses it, a small database state in which tags can be created,
 * issued and returned. Set-up runs the base fixture first, then makes the tables, then sets the
 * global store, user and session values, then inserts the rows, since the inserts need the tables.
 * The helpers read that state back as plain strings and numbers through the same connection, so a
 * test compares stored rows without going through the routines it checks. Messages shown to the
 * user collect in the script's records until a test clears them.
 */
#pragma once
// Fixture of the store tests: a fresh database on the engine under test with
// the tag, return, item, store document, counter and patient tables built
// from the schema's own column lists; a login store S1 whose return prefix is
// RET; a tagged item T1 and an untagged item N1.
#include "../common/db_fixture.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QStringList>

namespace storetest {

// MediMast is spread over two column lists and StoreBill over three, so the repeated calls all go
// to the same table. From the standalone tables four are picked by name: the two counter tables in
// any letter case, patient and bills exactly as spelled.
inline void buildTagTables()
{
    using namespace first::schema;
    common::createOrAlterTable(columns_Store_ItemTag_1(), QStringLiteral("Store_ItemTag"));
    common::createOrAlterTable(columns_Store_ItemTagTr_1(), QStringLiteral("Store_ItemTagTr"));
    common::createOrAlterTable(columns_Store_Returnmast_1(), QStringLiteral("Store_Returnmast"));
    common::createOrAlterTable(columns_MediMast_1(), QStringLiteral("MediMast"));
    common::createOrAlterTable(columns_MediMast_2(), QStringLiteral("MediMast"));
    common::createOrAlterTable(columns_StoreBill_1(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_StoreBill_2(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_StoreBill_3(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_VqStore_1(), QStringLiteral("VqStore"));
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name.compare(QLatin1String("COUNTER"), Qt::CaseInsensitive) == 0
            || t.name.compare(QLatin1String("COUNTERDETAIL"), Qt::CaseInsensitive) == 0
            || t.name == QLatin1String("patient") || t.name == QLatin1String("bills"))
            common::createOrAlterTable(t.columns, t.name);
}

class StoreTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildTagTables();
        // These globals end up in stored rows: a receipt movement made by a test carries Gcode S1
        // and sessionID SES1.
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("tester");
        gSessionId = QStringLiteral("SES1");
        // The counter holds the last code used, so the first tag a test creates is TG00000002.
        conn().execute(QStringLiteral("insert into COUNTER (Name, Value) values ('TAG', 'TG00000001')"));
        conn().execute(QStringLiteral("insert into VqStore (code, name, REV) values ('S1', 'Main store', 'RET')"));
        conn().execute(QStringLiteral("insert into VqStore (code, name, REV) values ('S2', 'Ward store', 'RWD')"));
        conn().execute(QStringLiteral("insert into MediMast (code, name, reqTag) values ('T1', 'INSULIN PEN', 1)"));
        conn().execute(QStringLiteral("insert into MediMast (code, name, reqTag) values ('T2', 'HEPARIN VIAL', 1)"));
        conn().execute(QStringLiteral("insert into MediMast (code, name, reqTag) values ('N1', 'COTTON ROLL', 0)"));
        // reqTag is left null here, against 0 for N1; both must count as untagged.
        conn().execute(QStringLiteral("insert into MediMast (code, name) values ('N2', 'GAUZE')"));
        script().clearRecords();
    }

    // The table name and condition are joined into the SQL as text; values belong in binds, one
    // for each question mark.
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return conn().scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds)
            .toLongLong();
    }
    // Rows of a query as "a|b|c" texts, trimmed cells.
    QStringList rows(const QString& sql, const QVariantList& binds = {})
    {
        db::Recordset rs = conn().openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // A null cell reads "<null>" so that it differs from an empty text, and trimming hides
            // the padding of fixed-width columns.
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.value(i).isNull() ? QStringLiteral("<null>") : common::toText(rs.value(i)).trimmed());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The tags of an item, receipt and batch in code order.
    QStringList tagsOf(const QString& grn, const QString& batch = QStringLiteral("B1"))
    {
        QStringList out;
        for (const QString& r : rows(QStringLiteral("select code from Store_ItemTag where purBillno = ? and Batchno = ? "
                                                    "order by code"),
                                     {grn, batch}))
            out << r;
        return out;
    }
    // Receipt counts +1, issue -1 and return +1, so a tag received and issued gives 0, and 1 again
    // once returned. A tag without movements also gives 0, through coalesce.
    long balance(const QString& tag)
    {
        return conn().scalar(QStringLiteral("select coalesce(sum(ri), 0) from Store_ItemTagTr where tagcode = ?"), {tag})
            .toLongLong();
    }
    // A patient issue or return document header.
    void storeBill(const QString& billNo, const QString& tc, const QString& ipd, const QString& user)
    {
        conn().execute(QStringLiteral("insert into StoreBill (billno, tc, patno, CreationUser, gcode) values (?, ?, ?, ?, 'S1')"),
                       {billNo, tc, ipd, user});
    }
    // Reading does not clear the records; call clearRecords between steps to see just the later
    // messages.
    QStringList shownTexts()
    {
        QStringList out;
        for (const auto& r : script().records())
            out << r.text;
        return out;
    }
};

} // namespace storetest
