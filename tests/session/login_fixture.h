/*
 * Gives tests the login tables and short ways to fill them. SetUp lets DatabaseTest prepare the
 * database first and then builds the three tables; the helpers insert into those, so they can be
 * used only after SetUp has run. Values are passed as parameters, so a quote in a name needs no
 * escaping.
 */
#pragma once
// A fresh program folder and database with the few tables the login, the
// welcome screen and the user permission form read; scripted dialogs.
#include "../common/db_fixture.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

class SessionTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gQueryLogFile = QStringLiteral("query.txt");
        common::createOrAlterTable({QStringLiteral("username,username varchar(20) null"), QStringLiteral("lpass,lpass varchar(255) null"),
                                    QStringLiteral("role,role varchar(20) null")},
                                   QStringLiteral("userrole"));
        common::createOrAlterTable({QStringLiteral("code,code varchar(10) not null"), QStringLiteral("Name,Name varchar(50) null"),
                                    QStringLiteral("ShowCashSale,ShowCashSale integer null")},
                                   QStringLiteral("VqStore"));
        common::createOrAlterTable({QStringLiteral("ucode,ucode char(10) not null"), QStringLiteral("gcode,gcode char(10) not null")},
                                   QStringLiteral("StoreUserPer"));
    }
    // The password is a QVariant so that a caller can hand over a null as well as a text; the
    // lpass column accepts both.
    void addUser(const QString& name, const QVariant& pass, const QString& role)
    {
        conn().execute(QStringLiteral("insert into userrole (username, lpass, role) values (?, ?, ?)"),
                       {name, pass, role});
    }
    void addStore(const QString& code, const QString& name)
    {
        conn().execute(QStringLiteral("insert into VqStore (code, Name, ShowCashSale) values (?, ?, 1)"), {code, name});
    }
    void allow(const QString& user, const QString& store)
    {
        // Neither code is looked up first, so the user and store need not have been added before.
        conn().execute(QStringLiteral("insert into StoreUserPer (ucode, gcode) values (?, ?)"), {user, store});
    }
};
