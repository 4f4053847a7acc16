#pragma once
// The schema fixture; bootstrap() brings the database to its full schema and
// default rows.
#include "schema_fixture_s2.h"

#include "common/settings.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "startup/first.h"

#include <functional>

class BootstrapTest : public SchemaDbTest {
protected:
    void bootstrap() { ASSERT_TRUE(first::bootstrapDatabase()); }
    int count(const QString& sql, const QVariantList& binds = {}) { return conn().scalar(sql, binds).toInt(); }
    // The rows of a query, fields right-trimmed and joined by "|".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(sql);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                QString v = rs.value(i).toString();
                while (v.endsWith(QLatin1Char(' ')))
                    v.chop(1);
                f << v;
            }
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    // A statement that must fail; the error's description ("" when it ran).
    QString failureOf(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const vb::Error& e) {
            return e.description();
        }
        return {};
    }
    // Makes the inserts of `value` into table.column fail, to show what a
    // failure in the middle of a group leaves behind.
    void failInsertsOf(const QString& table, const QString& column, const QString& value)
    {
        if (vqtest::onPostgres()) {
            conn().execute(QStringLiteral("create or replace function vq_test_refuse() returns trigger language plpgsql "
                                          "as $$ begin if new.%1 = '%2' then raise exception 'refused'; end if; "
                                          "return new; end $$")
                               .arg(column, value));
            conn().execute(QStringLiteral("create trigger vq_test_refuse before insert on %1 for each row execute "
                                          "function vq_test_refuse()")
                               .arg(table));
        } else {
            conn().execute(QStringLiteral("create trigger vq_test_refuse before insert on %1 when new.%2 = '%3' "
                                          "begin select raise(abort, 'refused'); end")
                               .arg(table, column, value));
        }
    }
    void allowInserts(const QString& table)
    {
        conn().execute(vqtest::onPostgres() ? QStringLiteral("drop trigger vq_test_refuse on %1").arg(table)
                                            : QStringLiteral("drop trigger vq_test_refuse"));
    }
};
