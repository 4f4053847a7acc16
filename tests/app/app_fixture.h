#pragma once
// A fresh program folder and a database made by the real bootstrap, with
// every registry filled as main() fills it.
#include "../common/db_fixture.h"

#include "registration.h"

#include "session/MDIForm1.h"
#include "startup/first.h"

#include <QApplication>
#include <QPointer>

class AppTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(first::bootstrapDatabase());
        script().clearRecords();
        app::registerModules();
        session::setExitHandler([this] { ++exits; });
    }
    void TearDown() override
    {
        closeAllWindows();
        session::setExitHandler({});
        DatabaseTest::TearDown();
    }
    static void closeAllWindows()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int exits = 0;
};
