// Internal messages: one user writes to another, the other reads it (the
// row turns read) and answers it with a text made in the template dialog;
// two desks sending at once never share a message code.
#include "admin_fixture.h"
#include "Keyboard.h"
#include "RaceProcess.h"

#include "admin/messages/FrmCreateMessage.h"
#include "admin/messages/frminbox.h"
#include "admin/messages/frmvqmsg.h"
#include "admin/messages/messages.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

using vqtest::Keyboard;

namespace {

// Plays the users of the message windows by keystrokes and checks each outcome both on screen and
// in the vqmsg table. The acting user is the global gUserName, so a test sets it before it builds
// a window or sends. Dialogs that open inside a key press are answered by handlers registered with
// script() beforehand, and the notices they raise are read back from script().messages(). The race
// test runs MessagesRaceDesk as a second process on the same database and compares the codes both
// sides were given.
class MessagesTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The doubled quote stores the name O'NEIL, which puts a quote into the queries made for
        // that user. The empid comes back in the lists as "ASHA(E01)".
        gDbConnection->execute(QStringLiteral("insert into userrole (username, lpass, role, empid) values "
                                              "('ASHA','x','USER','E01'), ('RAVI','x','USER','E02'), "
                                              "('O''NEIL','x','USER','E03')"));
    }
    // Codes are zero-padded and rise with each message, so ordering by code gives the order of
    // sending. The recordset stands on its first row when returned.
    db::Recordset rows()
    {
        return gDbConnection->openRecordset(
            QStringLiteral("select code, fuser, touser, message, isread, readtime from vqmsg order by code"));
    }
};

TEST_F(MessagesTest, SentReadAndAnsweredFromATemplate)
{
    // ASHA writes to RAVI.
    gUserName = QStringLiteral("ASHA");
    {
        frminbox inbox;
        Keyboard::activate(&inbox);
        // Registered before the button press below, because the dialog opens and is answered while
        // that press is still running.
        Keyboard::answerByKeys(script(), QStringLiteral("frmvqmsg"), [] {
            Keyboard::type(QStringLiteral("RAVI"));
            Keyboard::tab();
            Keyboard::type(QStringLiteral("Ward 3 needs saline"));
            // Return inside the message text starts a new line and does not send, hence the "\n"
            // expected in the stored message.
            Keyboard::press(Qt::Key_Return);
            Keyboard::type(QStringLiteral("by noon"));
            Keyboard::pressButton(qobject_cast<QWidget*>(Keyboard::focused()->window()), "Command1");
        });
        Keyboard::pressButton(&inbox, "Command1");
    }
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Message Sent")});
    {
        db::Recordset rs = rows();
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value("code").toString(), QStringLiteral("M-0000001"));
        EXPECT_EQ(rs.value("touser").toString(), QStringLiteral("RAVI"));
        // Trimmed because the sender's name can come back padded with blanks, as the padded name
        // in the inbox label shows.
        EXPECT_EQ(rs.value("fuser").toString().trimmed(), QStringLiteral("ASHA"));
        EXPECT_EQ(rs.value("message").toString(), QStringLiteral("Ward 3 needs saline\nby noon"));
        EXPECT_EQ(rs.value("isread").toString(), QStringLiteral("N"));
    }

    // RAVI reads it and answers from a template.
    gUserName = QStringLiteral("RAVI");
    // Drops the notice from ASHA's sending, so that the later check sees only the one raised by
    // RAVI's reply.
    script().clearRecords();
    frminbox inbox;
    Keyboard::activate(&inbox);
    EXPECT_EQ(inbox.Label1->text(), QStringLiteral("Message Box of User -  RAVI      "));
    ASSERT_EQ(inbox.fg1->rows(), 2);
    EXPECT_EQ(inbox.fg1->textMatrix(1, 0), QStringLiteral("ASHA(E01)"));
    // Green marks a message not yet read; the colour must be gone once the row is marked as read.
    EXPECT_EQ(inbox.fg1->cellBackColorAt(1, 0), QColor(0, 255, 0));
    Keyboard::focusOn(inbox.fg1->view());
    // Moving the cursor onto the row is what fills txtmsg with the message.
    inbox.fg1->setRowCol(1, 1);
    const QStringList shown = inbox.txtmsg->toPlainText().split(QRegularExpression(QStringLiteral("\r?\n")));
    // Three heading lines, a blank, the "Message :" line, another blank and the two lines of text
    // make eight.
    ASSERT_EQ(shown.size(), 8) << inbox.txtmsg->toPlainText().toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("Send By   -  ASHA"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Send To   -  RAVI      "));
    EXPECT_TRUE(shown.at(2).startsWith(QStringLiteral("Send Date -  ")));
    EXPECT_EQ(shown.mid(3), (QStringList{{}, QStringLiteral("Message :  "), {}, QStringLiteral("Ward 3 needs saline"),
                                         QStringLiteral("by noon")}));
    // Space on the row stores isread as Y together with a readtime, and recolours the row without
    // a reload.
    Keyboard::press(Qt::Key_Space);   // read
    EXPECT_EQ(rows().value("isread").toString(), QStringLiteral("Y"));
    EXPECT_FALSE(rows().value("readtime").isNull());
    EXPECT_NE(inbox.fg1->cellBackColorAt(1, 0), QColor(0, 255, 0));

    // The handlers nest as the dialogs do: the one for the template dialog is registered inside
    // the one for the compose dialog, just before cmdTemplate opens it.
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmvqmsg"), [&](QDialog* d) {
        auto* compose = qobject_cast<frmvqmsg*>(d);
        EXPECT_EQ(compose->Combo1->currentText(), QStringLiteral("ASHA"));
        // A reply goes to the sender of the message, so the recipient is filled in and locked.
        EXPECT_FALSE(compose->Combo1->isEnabled());
        Keyboard::answerByKeysOn(script(), QStringLiteral("FrmCreateMessage"), [](QDialog* t) {
            auto* tpl = qobject_cast<FrmCreateMessage*>(t);
            EXPECT_EQ(tpl->Fg1->rows(), 50);
            EXPECT_EQ(tpl->Fg1->row(), 49);
            Keyboard::type(QStringLiteral("Sent to "));
            Keyboard::focusOn(tpl->Fg1->view());
            // The cursor starts on row 49, so nine steps up land on row 40, whose placeholder then
            // shows in the text box.
            for (int i = 0; i < 9; ++i)
                Keyboard::press(Qt::Key_Up);   // "User"
            EXPECT_EQ(tpl->TxtSubMeassage->text(), QStringLiteral("<<User>>"));
            Keyboard::pressButton(tpl, "cmdcopy");
            Keyboard::press(Qt::Key_F2);
        });
        Keyboard::pressButton(compose, "cmdTemplate");
        // The typed words and the copied placeholder arrive together; the placeholder is sent as
        // it stands, with no name put in its place.
        EXPECT_EQ(compose->txtmsg->toPlainText(), QStringLiteral("Sent to <<User>>"));
        Keyboard::pressButton(compose, "Command1");
    });
    Keyboard::press(Qt::Key_Return);   // reply
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Message Sent")});
    db::Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), 2);
    // The first row is still ASHA's message; the reply is the second.
    rs.moveNext();
    EXPECT_EQ(rs.value("code").toString(), QStringLiteral("M-0000002"));
    EXPECT_EQ(rs.value("touser").toString(), QStringLiteral("ASHA"));
    EXPECT_EQ(rs.value("fuser").toString().trimmed(), QStringLiteral("RAVI"));
    EXPECT_EQ(rs.value("message").toString(), QStringLiteral("Sent to <<User>>"));

    // F5 reads the lists again: the answer is in the sent items, unread.
    Keyboard::press(Qt::Key_F5);
    ASSERT_EQ(inbox.fgsend->rows(), 2);
    EXPECT_EQ(inbox.fgsend->textMatrix(1, 0), QStringLiteral("ASHA(E01)"));
    EXPECT_EQ(inbox.fgsend->cellBackColorAt(1, 0), QColor(0, 255, 0));
}

TEST_F(MessagesTest, ListRecipientsBlankBoxAndQuotes)
{
    gUserName = QStringLiteral("O'NEIL");
    frmvqmsg compose;
    Keyboard::activate(&compose);
    // An empty recipient box sends nothing, even with users marked.
    Keyboard::pressButton(&compose, "btnMoreUser");
    ASSERT_EQ(compose.fg1->rows(), 5);   // heading, three users, one empty row
    Keyboard::pressButton(&compose, "Command3");
    Keyboard::pressButton(&compose, "Command1");
    // The refusal is silent: no notice is raised and no row is written.
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from vqmsg")).toInt(), 0);

    Keyboard::focusOn(compose.Combo1);
    Keyboard::type(QStringLiteral("RAVI"));
    // Clears the marks set by Command3, so that only the rows chosen below count beside the box.
    Keyboard::pressButton(&compose, "btnunselAll");
    Keyboard::focusOn(compose.fg1->view());
    compose.fg1->setRowCol(1, 1);
    // Enter marks the row and steps down one, so two of them from row 1 end on row 3.
    Keyboard::enter();   // ASHA
    Keyboard::enter();   // RAVI again: a second row for him
    EXPECT_EQ(compose.fg1->row(), 3);
    Keyboard::focusOn(compose.txtmsg);
    // Quotes, a semicolon and a comment mark must be stored as plain text; the table still being
    // readable below proves that none of it ran.
    Keyboard::type(QStringLiteral("it's'; drop table vqmsg; --"));
    Keyboard::pressButton(&compose, "Command1");
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Message Sent")});
    db::Recordset rs = rows();
    QStringList to;
    for (; !rs.eof(); rs.moveNext()) {
        to << rs.value("touser").toString();
        EXPECT_EQ(rs.value("message").toString(), QStringLiteral("it's'; drop table vqmsg; --"));
        EXPECT_EQ(rs.value("fuser").toString().trimmed(), QStringLiteral("O'NEIL"));
    }
    // The name in the box comes first, then the marked rows in list order. Duplicates are kept, so
    // RAVI gets two messages, each under its own code.
    EXPECT_EQ(to, (QStringList{QStringLiteral("RAVI"), QStringLiteral("ASHA"), QStringLiteral("RAVI")}));
    // The sender with a quote sees them in the sent items.
    frminbox inbox;
    EXPECT_EQ(inbox.fgsend->rows(), 4);
}

// The other desk; runs only when the race test starts it.
TEST(MessagesRaceDesk, SendsWhenStartedByTheRaceTest)
{
    // In an ordinary run there is no partner process to connect for, so the test skips itself.
    if (qEnvironmentVariable("VQ_RACE_MESSAGES").isEmpty())
        GTEST_SKIP() << "started by the race test only";
    // This test has no fixture, so it resets the globals and opens its own connection from the
    // parameters the parent passed.
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("RAVI");
    ui::ScriptedDialogsScope dialogs;
    // Waits only after the connection is open, so that start-up time does not keep the two sending
    // loops from overlapping.
    vqtest::announceReadyAndWaitForGo();
    try {
        for (int i = 0; i < 15; ++i)
            for (const QString& code : messages::sendMessage({QStringLiteral("ASHA")}, QStringLiteral("race")))
                std::printf("CODE %s\n", qPrintable(code));
    } catch (const vb::Error& e) {
        // A failure is printed as a line the parent looks for, since an exception cannot cross to
        // the other process.
        std::printf("FAILED %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
    common::resetGlobals();
}

TEST_F(MessagesTest, TwoDesksSendingAtOnceGetDistinctCodes)
{
    vqtest::RaceProcess other;
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("VQ_RACE_MESSAGES"), QStringLiteral("1"));
    // The child is picked by its full test name, so renaming that test means changing this string
    // too.
    ASSERT_TRUE(other.start(tdb.params(), home.file(QStringLiteral("go")),
                            QStringLiteral("MessagesRaceDesk.SendsWhenStartedByTheRaceTest"), extra));
    gUserName = QStringLiteral("ASHA");
    ASSERT_TRUE(other.go());
    QStringList mine;
    // Each call returns one code per recipient: 15 calls with two recipients give 30 codes here,
    // and the child adds 15.
    for (int i = 0; i < 15; ++i)
        mine << messages::sendMessage({QStringLiteral("RAVI"), QStringLiteral("O'NEIL")}, QStringLiteral("race"));
    ASSERT_TRUE(other.finish());
    EXPECT_TRUE(other.linesAfter("FAILED").isEmpty()) << other.log();
    const QStringList theirs = other.linesAfter("CODE");
    EXPECT_EQ(theirs.size(), 15) << other.log();
    const QStringList all = mine + theirs;
    // A set drops repeats, so 45 entries mean that no code was handed out twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 45);
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(distinct code) from vqmsg")).toInt(), 45);
    // With 45 distinct codes, a highest number of 45 also shows that none was skipped.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select max(code) from vqmsg")).toString(), QStringLiteral("M-0000045"));
}

} // namespace

#include "admin/company/FRMCOMPANYINFO.h"
#include "admin/company/Frmadmin.h"
#include "admin/company/frmcreatedsninfo.h"
#include "admin/mail/Frmmail.h"

namespace {

// Each window of messages, templates, the register and mail fits the small
// screen, and no two of its controls answer to one Alt letter.
TEST_F(MessagesTest, WindowsFitTheSmallScreenWithoutShortcutClashes)
{
    gUserName = QStringLiteral("ASHA");
    // Holds factories instead of windows, so each one is built on its turn and destroyed before
    // the next.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"frminbox", [] { return new frminbox; }},
        {"frmvqmsg", [] {
             auto* f = new frmvqmsg;
             Keyboard::activate(f);
             Keyboard::pressButton(f, "btnMoreUser");   // the wide form with the users' list
             return f;
         }},
        {"FrmCreateMessage", [] { return new FrmCreateMessage; }},
        {"Frmadmin", [] { return new Frmadmin; }},
        {"FRMCOMPANYINFO", [] { return new FRMCOMPANYINFO; }},
        {"frmcreatedsninfo", [] { return new frmcreatedsninfo; }},
        {"Frmmail", [] { return new Frmmail; }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        w->show();
        // Lets the pending show and layout events run, so that the controls are measured at their
        // final places.
        QCoreApplication::processEvents();
        EXPECT_EQ(vqtest::screenFitFaults(w.get()), QStringList()) << name;
        EXPECT_EQ(vqtest::shortcutClashes(w.get()), QStringList()) << name;
    }
}

} // namespace
