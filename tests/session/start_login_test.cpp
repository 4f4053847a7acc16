// The start opens the main window only after a login the login window itself
// accepted: a login window closed another way, or one that returned without
// being answered, ends the start as Quit does.
#include "menu_fixture.h"

#include "session/LoginFrm.h"
#include "startup/first.h"
#include "startup/session_start.h"

#include <QLineEdit>

using namespace menutest;

namespace {

class StartLogin : public SessionTest {};

TEST_F(StartLogin, AnythingButAnAcceptedLoginIsAQuit)
{
    struct Case {
        const char* what;
        std::function<int(QDialog*)> answer;
    } cases[] = {
        // Closed without its own Quit or reject (quit stays false).
        {"closed by done(Rejected)", [](QDialog* d) { d->done(QDialog::Rejected); return int(QDialog::Rejected); }},
        // Returned at once, as a window shown without waiting would.
        {"not shown modally", [](QDialog*) { return -1; }},
        // Some other code than Accepted.
        {"another code", [](QDialog* d) { d->done(7); return 7; }},
        // Said Accepted while quit is set.
        {"accepted with quit", [](QDialog* d) {
             d->setProperty("quit", true);
             return int(QDialog::Accepted);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int shown = 0;
        script().onModal(QStringLiteral("LoginFrm"), [&shown, &c](QDialog* d) {
            ++shown;
            EXPECT_NE(qobject_cast<LoginFrm*>(d), nullptr);
            return c.answer(d);
        });
        EXPECT_FALSE(first::startSession());
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(first::mainWindow(), nullptr);
        EXPECT_TRUE(gSessionId.isEmpty());
    }
}

} // namespace
