/*
 * Gives each lookup test six known rows in item, a ready-made request for a code lookup, and key
 * helpers for the lambdas that play the user. The helpers send to whichever widget has the focus,
 * so a lambda calls open first and types only afterwards.
 */
#pragma once
// A fresh database with a small item table as gDbConnection, scripted
// dialogs and the lookup dialogs registered.
#include "../common/db_fixture.h"
#include "common/codelookup.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "controls/lookupdialogs.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace ctest {

class ControlsTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base comes first because the inserts below go through gDbConnection.
        DatabaseTest::SetUp();
        controls::registerLookupDialogs();
        common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null"),
                                    QStringLiteral("igrp,igrp varchar(10) null"), QStringLiteral("rate,rate float null")},
                                   QStringLiteral("item"));
        // Code order and name order differ on purpose: by name Amoxicillin (A002) comes before
        // Aspirin (A001), so a test can tell which order a list used.
        const QList<QStringList> rows = {{"A001", "Aspirin", "TAB", "1.5"},  {"A002", "Amoxicillin", "CAP", "4"},
                                         {"B001", "Bandage", "SUR", "12"},   {"C001", "Cotton Roll", "SUR", "30"},
                                         {"C002", "Crepe Bandage", "SUR", "55"}, {"D001", "Dextrose", "IV", "20"}};
        for (const auto& r : rows)
            gDbConnection->execute(QStringLiteral("insert into item (code, name, igrp, rate) values (?, ?, ?, ?)"),
                                   {r[0], r[1], r[2], r[3].toDouble()});
    }
    // A single lookup on item by code, ordered by name.
    common::LookupArgs itemLookup(const QString& typed)
    {
        common::LookupArgs a;
        a.value = typed;
        a.codeColumn = QStringLiteral("CODE");
        a.table = QStringLiteral("item");
        a.listQuery = QStringLiteral("select code, name, igrp from item");
        a.order = QStringLiteral("NAME");
        // A backquote parts the columns the list offers as orders.
        a.orders = QStringLiteral("CODE`NAME");
        a.caption = QStringLiteral("Search form");
        return a;
    }

    // Shows the dialog as the active window, as a modal show would.
    static void open(QDialog* d)
    {
        d->show();
        QApplication::setActiveWindow(d);
        d->activateWindow();
        // A window that fails to become active within a second is recorded as a failure, but the
        // lambda runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d, 1000));
    }
    static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The focus is looked up anew for each key, so a sequence follows it when a key moves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
};

} // namespace ctest
