#pragma once
// Fixture of the master definition tests: a fresh program folder, a database
// made by the real bootstrap as gDbConnection, scripted dialogs, the masters
// and the lookup dialogs registered. Masters open as the menu opens them.
#include "shared_bootstrap.h"
#include "../common/db_fixture.h"
#include "Keyboard.h"
#include "common/globals.h"
#include "controls/lISTfORM.h"
#include "controls/lookupdialogs.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "masters/register_masters.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "session/launchers.h"
#include "session/menus.h"
#include "startup/first.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

class MastersTest : public vqtest::DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(vqtest::bootstrapShared(tdb));
        script().clearRecords();
        masters::registerMasters();
        controls::registerLookupDialogs();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<masters::dbformgrid*>(w))
                forms << w;
        for (const QPointer<QWidget>& w : forms)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return conn().scalar(sql, binds); }

    static QList<masters::dbformgrid*> masterForms()
    {
        QList<masters::dbformgrid*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<masters::dbformgrid*>(w); f && f->isVisible())
                out << f;
        return out;
    }
    // Runs the menu item and answers the master form it opened.
    masters::dbformgrid* openFromMenu(const char* menuItem)
    {
        const QList<masters::dbformgrid*> before = masterForms();
        session::runMenuCommand(QString::fromLatin1(menuItem));
        masters::dbformgrid* f = nullptr;
        for (masters::dbformgrid* g : masterForms())
            if (!before.contains(g))
                f = g;
        if (f)
            activate(f);
        return f;
    }
    // The launcher by name, as the menu and the lookups call it.
    masters::dbformgrid* openByName(const QString& launcher, bool newEntry = false, QWidget* ret = nullptr)
    {
        const QVariant v = session::callRoutine(launcher, {newEntry, masters::objectArg(ret)});
        auto* f = qobject_cast<masters::dbformgrid*>(masters::objectOf(v));
        if (f)
            activate(f);
        return f;
    }
    static void activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w, 1000);
    }

    // Types text into the field of column and leaves it as Tab would;
    // true when the focus moved on (the value was accepted).
    static bool enterField(masters::dbformgrid* f, const QString& column, const QString& text)
    {
        QWidget* c = f->fieldControl(column);
        EXPECT_NE(c, nullptr) << column.toStdString();
        if (!c)
            return false;
        f->setFocusTo(c);
        masters::setControlText(c, text);
        f->focusNext();
        return f->focusWidget() != c;
    }
    // Gives the field the focus (its when callback runs).
    static void focusField(masters::dbformgrid* f, const QString& column)
    {
        f->setFocusTo(f->fieldControl(column));
    }

    // The next search list chooses the row whose code is code (Esc when empty).
    void pickInList(const QString& code, QString* caption = nullptr)
    {
        script().onModal(QStringLiteral("lISTfORM"), [code, caption](QDialog* d) {
            auto* lf = static_cast<controls::lISTfORM*>(d);
            d->show();
            if (caption)
                *caption = d->windowTitle();
            if (code.isEmpty()) {
                lf->reject();
                return int(QDialog::Rejected);
            }
            for (int r = 0; r < lf->model().rowCount(); ++r) {
                lf->setCurrentRow(r);
                if (lf->currentValue(QStringLiteral("code")).toString().trimmed() == code) {
                    lf->done(QDialog::Accepted);
                    return int(QDialog::Accepted);
                }
            }
            ADD_FAILURE() << "no row " << code.toStdString() << " in the list of " << lf->model().rowCount() << " rows";
            lf->reject();
            return int(QDialog::Rejected);
        });
    }

    // Opens the master afresh from the menu (closing f), shows the row of
    // code through the search list and deletes it, answering the question
    // with answer. Call it inside ASSERT_NO_FATAL_FAILURE.
    void reopenAndDelete(masters::dbformgrid*& f, const char* menuItem, const char* code, ui::MsgResult answer)
    {
        delete f;
        f = openFromMenu(menuItem);
        ASSERT_NE(f, nullptr);
        pickInList(QString::fromLatin1(code));
        vqtest::Keyboard::pressButton(f->button("List"));
        ASSERT_EQ(f->fieldText("CODE").trimmed(), code);
        script().clearRecords();
        script().answerMsg(answer);
        vqtest::Keyboard::pressButton(f->button("Delete"));
    }

    // The side list's first column, one text per row.
    static QStringList sideCodes(masters::dbformgrid* f)
    {
        QStringList out;
        if (auto* v = f->sideList(); v && v->model())
            for (int r = 0; r < v->model()->rowCount(); ++r)
                out << v->model()->index(r, 0).data().toString().trimmed();
        return out;
    }

    QStringList messages() { return script().messages(); }
};
