#pragma once
// Fixture of the item, store and vendor-rate master tests: a database made
// by the real bootstrap, scripted dialogs, the forms and lookup dialogs
// registered, a manager logged in to store S01. Forms open as the menu
// opens them.
#include "shared_bootstrap.h"
#include "../common/db_fixture.h"
#include "Keyboard.h"
#include "common/globals.h"
#include "controls/lISTfORM.h"
#include "controls/lookupdialogs.h"
#include "masters/register_masters.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "session/menus.h"
#include "startup/first.h"
#include "startup/tuning.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

class StoreMastersTest : public vqtest::DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(vqtest::bootstrapShared(tdb));
        first::loadSystemTuning();
        script().clearRecords();
        masters::registerMasters();
        controls::registerLookupDialogs();
        gUserRole = QStringLiteral("MANAGER");
        gUserName = QStringLiteral("admin");
        gStoreGroup = QStringLiteral("S01");
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& w : m_forms)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return conn().scalar(sql, binds); }
    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { vqtest::fixture(conn())->execute(sql, binds); }

    // Runs the menu command and answers the form it opened (shown, active).
    template <class T = QWidget>
    T* openFromMenu(const char* command, const char* formName)
    {
        session::runMenuCommand(QString::fromLatin1(command));
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(formName) && w->isVisible() && !m_forms.contains(w))
                found = w;
        if (!found)
            return nullptr;
        m_forms << found;
        QApplication::setActiveWindow(found);
        found->activateWindow();
        (void)QTest::qWaitForWindowActive(found, 1000);
        return qobject_cast<T*>(found);
    }

    // Types text into a box of the form and leaves it as Tab would; true when
    // the focus moved on (the box accepted the value).
    template <class F>
    static bool enter(F* form, QLineEdit* box, const QString& text)
    {
        form->setFocusTo(box);
        box->setText(text);
        form->focusNext();
        return form->focusWidget() != box;
    }

    // The next search list chooses the row whose first column is code (Esc when empty).
    void pickInList(const QString& code)
    {
        script().onModal(QStringLiteral("lISTfORM"), [code](QDialog* d) {
            auto* lf = static_cast<controls::lISTfORM*>(d);
            if (code.isEmpty()) {
                lf->reject();
                return int(QDialog::Rejected);
            }
            for (int r = 0; r < lf->model().rowCount(); ++r) {
                lf->setCurrentRow(r);
                if (lf->model().text(r, 0).trimmed() == code) {
                    lf->done(QDialog::Accepted);
                    return int(QDialog::Accepted);
                }
            }
            ADD_FAILURE() << "no row " << code.toStdString();
            lf->reject();
            return int(QDialog::Rejected);
        });
    }

    void addStore(const QString& code, const QString& prefix)
    {
        QStringList cols{QStringLiteral("code"), QStringLiteral("name")};
        QVariantList vals{code, code + QStringLiteral(" store")};
        const char* p[] = {"PO", "GRN", "DI", "DR", "IIP", "JI", "JR", "PR", "SI", "II", "RD", "IIR", "RS", "DGRN", "CS", "CR", "REV"};
        for (int i = 0; i < 17; ++i) {
            cols << QString::fromLatin1(p[i]);
            vals << prefix + QChar('A' + i);
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        exec(QStringLiteral("insert into VqStore (") + cols.join(',') + QStringLiteral(", ShowCashSale) values (") +
                 marks.join(',') + QStringLiteral(", 1)"),
             vals);
    }
    void addGroup(const QString& code, const QString& type = QStringLiteral("MEDICINE"))
    {
        exec(QStringLiteral("insert into igroup (code, name, typegrp) values (?, ?, ?)"), {code, code + QStringLiteral(" group"), type});
    }
    void addItem(const QString& code, const QString& group, double prate = 5, int notInUse = 0)
    {
        exec(QStringLiteral("insert into MediMast (code, name, igrp, prate, NotInUse) values (?, ?, ?, ?, ?)"),
             {code, code + QStringLiteral(" name"), group, prate, notInUse});
    }

    QList<QPointer<QWidget>> m_forms;
};
