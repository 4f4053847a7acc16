/*
 * Each test gets reset globals, gDbConnection and the table TMASTER from SetUp, which fails the
 * test if making the table or registering the common checks shows a message. A test adds rows by
 * SQL, opens the form over them with openTest, and reads the outcome back through count and
 * nameOf. The dialogs must be in place before anything that can show a message, and they go only
 * after the form.
 */
#pragma once
// Fixture of the generic master form tests: a fresh program folder, a
// database made by the real bootstrap as gDbConnection, scripted dialogs, the
// common checks registered, and a small test master TMASTER.
#include "shared_bootstrap.h"
#include "Keyboard.h"
#include "TestEnv.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "masters/FldProps.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Registry.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/first.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        gDbConnection = tdb.connect();
        gDbType = vqtest::kind();
        dialogs.emplace();
        ASSERT_TRUE(vqtest::bootstrapShared(tdb));
        // Drops what the bootstrap itself recorded, so the loop below reports only messages from
        // the registration and the table creation.
        script().clearRecords();
        masters::registerCommFunc();
        common::createOrAlterTable({QStringLiteral("code,code varchar(10)"), QStringLiteral("name,name varchar(50)"),
                                    QStringLiteral("rate,rate double"), QStringLiteral("qty,qty int")},
                                   QStringLiteral("TMASTER"));
        for (const QString& m : script().messages())
            ADD_FAILURE() << "setup message: " << m.toStdString();
        script().clearRecords();
    }
    void TearDown() override
    {
        for (const QString& n : m_registered)
            ui::callbackRegistry().remove(n);
        // The form is destroyed while the dialogs and the globals still stand, so its closing can
        // use both.
        form.reset();
        dialogs.reset();
        common::resetGlobals();
    }

    ui::ScriptedDialogs& script() { return dialogs->script(); }
    db::Connection& conn() { return *gDbConnection; }

    // A callback registered for this test only.
    void registerCb(const QString& name, ui::Callback fn)
    {
        masters::registerCallback(name, std::move(fn));
        m_registered << name;
    }

    void addRow(const QString& code, const QString& name)
    {
        conn().execute(QStringLiteral("insert into TMASTER (code, name, rate, qty) values (?, ?, 1.5, 2)"),
                       {code, name});
    }
    // The condition is pasted into the statement as it stands, so text values in it need their own
    // quotes.
    int count(const QString& where)
    {
        return conn().scalar(QStringLiteral("select count(*) from TMASTER where ") + where).toInt();
    }
    QString nameOf(const QString& code)
    {
        return conn().scalar(QStringLiteral("select name from TMASTER where code = ?"), {code}).toString();
    }

    // Opens the test master: Code (key, chkunique), Name, Rate, Qty.
    masters::dbformgrid* openTest(const QString& tag = QStringLiteral("TMASTER"), bool show = true)
    {
        // A second call in one test destroys the form of the first, and pointers to that one
        // dangle. With show false the caller gets it set up but not shown, and can change it
        // first.
        form = std::make_unique<masters::dbformgrid>();
        auto* f = form.get();
        common::addFieldSpec(f->fldcoll, QStringLiteral("Code"), QStringLiteral("code"), true, true, {}, {}, 0, 0,
                             {}, 0, QStringLiteral("chkunique"));
        common::addFieldSpec(f->fldcoll, QStringLiteral("Name"), QStringLiteral("name"), false, true);
        common::addFieldSpec(f->fldcoll, QStringLiteral("Rate"), QStringLiteral("rate"), false, true);
        common::addFieldSpec(f->fldcoll, QStringLiteral("Qty"), QStringLiteral("qty"), false, true);
        common::addColumnCaption(f->rsFields, QStringLiteral("*"));
        f->TabName = QStringLiteral("TMASTER");
        f->deforder = QStringLiteral("code");
        f->Orders = QStringLiteral("code`name");
        f->formCAPTION = QStringLiteral("Test Master");
        f->setTag(tag);
        if (show)
            f->show();
        return f;
    }

    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    // Optional, so that SetUp can create it after the globals are reset and TearDown can end it
    // before they are reset again; script() is valid only in between.
    std::optional<ui::ScriptedDialogsScope> dialogs;
    std::unique_ptr<masters::dbformgrid> form;
    QStringList m_registered;
};
