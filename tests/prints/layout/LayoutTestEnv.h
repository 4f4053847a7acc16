#pragma once
// A database with the print tables and the default layouts, a supplier and a
// purchase order to print, and a way to make the database refuse a step.
#include "ReportsTestEnv.h"
#include "print_tables.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/counters_layouts.h"

namespace layouttest {

class LayoutTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        textprinttest::buildPrintTables();
        first::registerDefaultLayouts();
        gUserName = QStringLiteral("ANITA");
    }

    db::Connection& conn() { return *gDbConnection; }
    bool postgres() { return conn().engine() == db::Engine::Postgres; }

    // The database refuses any printed column stored under the key "BOOM".
    void refuseColumnKey()
    {
        if (postgres()) {
            conn().execute(QStringLiteral(
                "create or replace function vq_refuse_boom() returns trigger as $$ begin if upper(new.code::text) = "
                "'BOOM' then raise exception 'refused column'; end if; return new; end $$ language plpgsql"));
            conn().execute(QStringLiteral("create trigger vq_refuse_boom before insert on billpos for each row "
                                          "execute function vq_refuse_boom()"));
        } else {
            conn().execute(QStringLiteral("create trigger vq_refuse_boom before insert on billpos when upper(new.code) "
                                          "= 'BOOM' begin select raise(abort, 'refused column'); end"));
        }
    }

    int count(const QString& sql, const QVariantList& args = {})
    {
        return conn().scalar(sql, args).toInt();
    }

    QStringList columnKeys(const QString& code)
    {
        QStringList out;
        db::Recordset rs;
        rs.open(QStringLiteral("select code, pos from billpos where tc = ? order by pos"), conn(), db::CursorType::Static,
                db::LockType::ReadOnly, {code});
        for (int i = 0; !rs.eof(); rs.moveNext(), ++i) {
            out << rs.value(QStringLiteral("code")).toString().trimmed();
            EXPECT_EQ(rs.value(QStringLiteral("pos")).toInt(), i);
        }
        return out;
    }
};

}  // namespace layouttest
