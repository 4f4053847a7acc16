// A failure that a window's handler lets out reaches the application's one
// handler: the user is told what failed, the error log has it, and the
// window stays open with what was typed.
#include "app_fixture.h"

#include "session/GuardedApplication.h"

#include "platform/vb/VbError.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

class EventGuard : public AppTest {
protected:
    // Reads the whole log anew at each call. A file that cannot be opened gives an empty string,
    // so the log check in the test fails rather than passes.
    QString errorLog() const
    {
        QFile f(gErrorLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(EventGuard, AFailureInAHandlerIsShownLoggedAndTheWindowStays)
{
    // A plain QApplication does not catch what a handler throws, so without this type the cases
    // below would prove nothing.
    ASSERT_NE(dynamic_cast<session::GuardedApplication*>(QCoreApplication::instance()), nullptr);
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* shown;
    };
    const QList<Case> cases = {
        {"program error", [] { throw vb::Error(1122, QStringLiteral("no such table: srtwise"), QStringLiteral("probe")); },
         "Probe Window could not complete the last action: no such table: srtwise [1122]"},
        {"library error", [] { throw std::runtime_error("bad lookup"); },
         "Probe Window could not complete the last action: bad lookup ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would count the first one's message too, and the size would
        // be 2.
        script().clearRecords();
        QWidget window;
        window.setWindowTitle(QStringLiteral("Probe Window"));
        auto* box = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Save"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &window, [&] { c.fail(); });
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed text"));
        button->setFocus();
        // A focused button emits clicked when Space is released, so the throw happens while a key
        // event is being delivered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

        const QStringList shown = script().messages();
        // Stops here on an empty list, since first() below needs an element.
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.first().startsWith(QLatin1String(c.shown))) << shown.first().toStdString();
        EXPECT_TRUE(errorLog().contains(shown.first())) << errorLog().toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("typed text"));
    }
}

TEST_F(EventGuard, AFailureInAQueuedCallIsCaughtToo)
{
    QWidget window;
    // No title is set here, so the message names the window by its object name: "frmProbe could
    // not complete...".
    window.setObjectName(QStringLiteral("frmProbe"));
    window.show();
    QTimer::singleShot(0, &window, [] { throw vb::Error(1122, QStringLiteral("no such table: Bills_Additional")); });
    // The zero timer fires only once the event loop runs; without this wait no message would have
    // been recorded.
    QTest::qWait(20);
    const QStringList shown = script().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(),
              QStringLiteral("frmProbe could not complete the last action: no such table: Bills_Additional [1122]"));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
