// A second company made from the keyboard in the real main window of a
// store that works: Utilities > Company Register, Create, the company typed
// in, Run, then the program's next start. The new company has its own
// tables, settings and details; the running store keeps its own as they
// were; the next start opens the new company empty. On a server the store
// lives in public as a site's does (scripts/pg-setup), and the new company
// in a schema of its own.
#include "road_fixture.h"

#include "admin/company/FRMCOMPANYINFO.h"
#include "admin/company/Frmadmin.h"
#include "admin/company/companyregister.h"
#include "startup/ConnectionFile.h"

#include <QDateEdit>
#include <QRandomGenerator>

using roadtest::Road;
using vqtest::Keyboard;

namespace {

class CompanyRoad : public Road {
protected:
    void TearDown() override
    {
        if (vqtest::onPostgres()) {
            try {
                tdb.connect()->execute(QStringLiteral("drop schema if exists %1 cascade").arg(disk));
            } catch (const vb::Error&) {
            }
        }
        Road::TearDown();
    }
    // A disk name no other run uses (a schema of the shared test server).
    QString disk = QStringLiteral("rc") + QString::number(QRandomGenerator::global()->bounded(10000000, 99999999));
};

TEST_F(CompanyRoad, ANewCompanyByKeysHasItsOwnTablesAndTheStoreKeepsItsOwn)
{
    if (vqtest::onSiteLayout()) {
        // The store where a site keeps it: in public, used as "VQ", the
        // database and its schema "VQ_OWNER"'s.
        EXPECT_EQ(rows(QStringLiteral("select current_schema(), current_user, pg_get_userbyid(d.datdba), "
                                      "pg_get_userbyid(n.nspowner) from pg_database d, pg_namespace n "
                                      "where d.datname = current_database() and n.nspname = 'public'")),
                  QStringList{QStringLiteral("public|VQ|VQ_OWNER|VQ_OWNER")});
    }
    // The workstation's connection file names the store, as the set-up writes it.
    first::writeConnectionFile(first::connectionFilePath(),
                               tdb.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||"));
    openFirstStore();
    addFirstMasters();
    addMedicine(QStringLiteral("PCM500"), QStringLiteral("Paracetamol 500"), QStringLiteral("2"), QStringLiteral("1.5"),
                QStringLiteral("2.5"));
    receiveBatch("PCM500", "B1", "31/12/2028", "100", "1.5");
    key(Qt::Key_X, Qt::AltModifier);
    const QString settingsSql = QStringLiteral("select code, value from systun order by code");
    const QString storeSettingsSql = QStringLiteral("select code, value from storesystun order by code");
    const QStringList settings = rows(settingsSql), storeSettings = rows(storeSettingsSql);
    ASSERT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval.trimmed(), QStringLiteral("VQ Store"));
    const bool hadDetails = conn().tableExists(QStringLiteral("COMPANYINFO"));

    // Create by keys: name, short name (the disk name follows it), one
    // address line, the disk name, the year from 1 April 2030; then Run.
    Keyboard::answerByKeysOn(script(), QStringLiteral("Frmadmin"), [&](QDialog* d) {
        auto* reg = qobject_cast<Frmadmin*>(d);
        Keyboard::answerByKeysOn(script(), QStringLiteral("FRMCOMPANYINFO"), [&](QDialog* f) {
            auto* info = qobject_cast<FRMCOMPANYINFO*>(f);
            for (const QString& v : {QStringLiteral("River Clinic"), disk, QStringLiteral("5 Mill Lane"), QString(),
                                     QString(), QString()}) {
                Keyboard::type(v);
                Keyboard::tab();
            }
            EXPECT_EQ(Keyboard::focused(), info->zuDate1);
            Keyboard::type(QStringLiteral("01/04/2030"));
            Keyboard::tab();
            EXPECT_EQ(Keyboard::focused(), info->tto);
            Keyboard::type(QStringLiteral("31/03/2031"));
            EXPECT_EQ(info->tdiskname->text(), disk);
            EXPECT_EQ(info->zuDate1->date(), QDate(2030, 4, 1));
            // Create from the box: the date typed there is the year's end.
            key(Qt::Key_C, Qt::AltModifier);
        });
        key(Qt::Key_C, Qt::AltModifier);
        ASSERT_EQ(reg->FG1->rows(), 2);
        EXPECT_EQ(reg->FG1->textMatrix(1, 1), QStringLiteral("River Clinic"));
        Keyboard::focusOn(reg->FG1->view());
        Keyboard::enter();   // Run
    });
    script().clearRecords();
    command({QStringLiteral("Utilities"), QStringLiteral("Company Register")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("VQ Store opens the company River Clinic at its next start.")});

    // The running store: its settings, heading and year as they were, no details table of the new one's.
    EXPECT_EQ(rows(settingsSql), settings);
    EXPECT_EQ(rows(storeSettingsSql), storeSettings);
    EXPECT_EQ(conn().tableExists(QStringLiteral("COMPANYINFO")), hadDetails);
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval.trimmed().toStdString(), "VQ Store");

    // The new company, opened as the connection file now names it: its own
    // details and settings, and on a server every table in its own schema.
    const first::ConnectionFileFields file = first::readConnectionFile();
    db::ConnectParams p = db::ConnectParams::fromAttributes(file.kind, file.connection);
    p.user = tdb.params().user;
    p.password = tdb.params().password;
    {
        db::Connection company;
        company.open(p);
        const auto one = [&](const QString& sql) { return company.scalar(sql).toString().trimmed().toStdString(); };
        EXPECT_EQ(one(QStringLiteral("select value from systun where code = 'syhead1'")), "River Clinic");
        EXPECT_EQ(one(QStringLiteral("select value from systun where code = 'syhead2'")), "5 Mill Lane");
        EXPECT_EQ(one(QStringLiteral("select value from systun where code = 'sylmfnyrst'")), "01/Apr/2030");
        EXPECT_EQ(one(QStringLiteral("select value from systun where code = 'sylmfnyret'")), "31/Mar/2031");
        EXPECT_EQ(one(QStringLiteral("select count(*) || ' ' || max(name) from COMPANYINFO")), "1 River Clinic");
        if (vqtest::onPostgres()) {
            EXPECT_EQ(one(QStringLiteral("select current_schema()")), disk.toStdString());
            const QString missing = QStringLiteral(
                "select string_agg(s.tablename, ' ' order by s.tablename) from pg_tables s where s.schemaname = ? and "
                "not exists (select 1 from pg_tables o where o.schemaname = current_schema() and o.tablename = s.tablename)");
            EXPECT_EQ(
                company.scalar(missing, {tdb.connect()->scalar(QStringLiteral("select current_schema()"))}).toString().toStdString(),
                "");
        }
    }

    // The next start opens the new company: no user, store, item, supplier or receipt of the first.
    closeAllWindows();
    common::resetGlobals();
    script().clearRecords();
    openFirstStore(first::Main);
    EXPECT_EQ(gDbConnection->params().options, p.options);
    EXPECT_EQ(rows(QStringLiteral("select code from VqStore")), QStringList{QStringLiteral("CS")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from StoreBill")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MediMast where code = 'PCM500'")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from client where code = 'SUP1'")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval.trimmed().toStdString(), "River Clinic");
}

} // namespace
