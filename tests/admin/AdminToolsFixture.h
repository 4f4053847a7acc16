/*
 * Prepares a bootstrapped store for each test and lets it look at a setting from several sides. A
 * test can compare the row in storesystun with the copy in gSettings and with files in the home
 * folder. Set-up runs the base first, then the bootstrap, then the form registrations, and a
 * failed bootstrap ends it there. Updates of one code can be made to fail by a trigger.
 */
#pragma once
// Fixture of the administrator's tools: a database made by the real
// bootstrap as gDbConnection, a manager logged in, scripted dialogs, the
// tools and the lookup dialogs registered.
#include "../common/db_fixture.h"
#include "Keyboard.h"

#include "admin/console/runcmd.h"
#include "admin/masterprint/register_masterprint.h"
#include "admin/tuning/register_tuning.h"
#include "common/globals.h"
#include "controls/lookupdialogs.h"
#include "platform/db/Recordset.h"
#include "session/register.h"
#include "startup/first.h"
#include "startup/tuning.h"

#include <QApplication>
#include <QDialog>
#include <QFile>

class AdminToolsTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(first::bootstrapDatabase());
        gUserRole = QStringLiteral("MANAGER");
        session::registerForms();
        tuning::registerTuningForms();
        console::registerConsoleForms();
        masterprint::registerMasterPrintForms();
        controls::registerLookupDialogs();
        // Drops what was recorded during set-up, so a test sees only its own messages.
        script().clearRecords();
    }
    QString value(const QString& code)
    {
        return conn().scalar(QStringLiteral("select value from storesystun where code = ?"), {code}).toString();
    }
    QString cached(const QString& code)
    {
        const common::syprop* p = gSettings.find(code);
        return p ? p->varval : QStringLiteral("<none>");
    }
    QByteArray readHome(const QString& name)
    {
        QFile f(home.file(name));
        // A file that cannot be opened reads the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes every update of storesystun's code fail, to show that a failed
    // save leaves the table as it was.
    void failUpdatesOf(const QString& code)
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite holds the refusal in
        // the trigger itself. Both compare the code without regard to case.
        if (vqtest::onPostgres()) {
            conn().execute(QStringLiteral("create or replace function vq_test_refuse() returns trigger language plpgsql "
                                          "as $$ begin if upper(new.code::text) = upper('%1') then raise exception "
                                          "'refused by the test'; end if; return new; end $$")
                               .arg(code));
            conn().execute(QStringLiteral("create trigger vq_test_refuse before update on storesystun for each row "
                                          "execute function vq_test_refuse()"));
        } else {
            conn().execute(QStringLiteral("create trigger vq_test_refuse before update on storesystun when "
                                          "upper(new.code) = upper('%1') begin select raise(abort, 'refused by the "
                                          "test'); end")
                               .arg(code));
        }
    }
    using Keys = vqtest::Keyboard;
};
