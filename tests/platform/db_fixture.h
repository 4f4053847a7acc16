/*
 * Gives database tests an open connection and a known set of rows to query. The connection is made
 * as the fixture object is built, but the items table is not: a test that needs it calls
 * makeItems() first. Column types differ by engine, so the table's SQL is put together from the
 * type helpers. Query results are checked as string lists, and expected failures by their error
 * number.
 */
#pragma once
// A fresh database on the engine under test, with a small items table whose
// text columns compare as the table builder declares them.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>

// The visible values of one field, as text.
inline QStringList dbColumn(db::Recordset& rs, const QString& field)
{
    // A null and an empty text both come out as an empty string.
    QStringList out;
    for (const auto& row : rs.rows())
        out << row.at(rs.fieldIndex(field)).toString();
    return out;
}

class DbFixture : public ::testing::Test {
protected:
    vqtest::TempHome home;
    vqtest::TestDatabase testDb;
    // Declared after testDb because its initialiser uses it; members are destroyed in reverse, so
    // this reference is dropped before the database and the home.
    std::shared_ptr<db::Connection> conn = testDb.connect();

    QString dateType() const { return vqtest::onPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime"); }
    QString text(int size) { return conn->textColumnType(size); }

    // items: code (key), name varchar(20), qty int, rate numeric(12,2), dt date, memo
    void makeItems()
    {
        conn->execute(QStringLiteral("CREATE TABLE items (code %1 NOT NULL PRIMARY KEY, name %2, qty int, "
                                     "rate numeric(12,2), dt %3, memo %4)")
                          .arg(text(10), text(20), dateType(), text(0)));
        // The insert leaves memo out, so it stays null. C3 has two trailing spaces in its name, a
        // qty of 0 and the one date before 2024; A1 and D4 share a date.
        const struct { const char* code; const char* name; int qty; double rate; QDate dt; } rows[] = {
            {"A1", "apple", 5, 1.5, QDate(2024, 1, 10)},
            {"B2", "Banana", 12, 0.25, QDate(2024, 2, 1)},
            {"C3", "cherry  ", 0, 10.0, QDate(2023, 12, 31)},
            {"D4", "Date", 7, 3.75, QDate(2024, 1, 10)},
        };
        for (const auto& r : rows)
            conn->execute(QStringLiteral("INSERT INTO items (code, name, qty, rate, dt) VALUES (?, ?, ?, ?, ?)"),
                          {QString::fromLatin1(r.code), QString::fromLatin1(r.name), r.qty, r.rate, r.dt});
    }

    static QStringList column(db::Recordset& rs, const QString& field) { return dbColumn(rs, field); }

    QStringList codes(const QString& sql, const QVariantList& binds = {})
    {
        db::Recordset rs = conn->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
        return column(rs, rs.fieldInfo(0).name);
    }
};

// Exceptions of other types pass through. A comma in stmt outside parentheses would split it into
// further macro arguments.
#define EXPECT_VB_ERROR(stmt, num)                                                   \
    do {                                                                             \
        try {                                                                        \
            stmt;                                                                    \
            ADD_FAILURE() << "expected vb::Error " << (num);                         \
        } catch (const vb::Error& e_) {                                              \
            EXPECT_EQ(e_.number(), (num)) << e_.description().toStdString();         \
        }                                                                            \
    } while (0)
