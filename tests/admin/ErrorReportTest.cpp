// The error report: shown with the recent statements, saved as Error.xml,
// never sent while no address is set, shown before it is sent, and a send
// that fails is told as failed. A local HTTP server stands for the service.
#include "AdminToolsFixture.h"

#include "admin/errorreport/errorreport.h"
#include "admin/errorreport/frmDetailError.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Answers each request with the given status and body and keeps what came.
class ServiceStub {
public:
    // Everything runs on the thread that builds the stub: the handlers below fire from its event
    // loop, so an answer goes out only while the sending code lets events run.
    ServiceStub(int status, QByteArray body)
        : m_status(status)
        , m_body(std::move(body))
    {
        // No port is given, so the system picks a free one; address() reads it back, which is why
        // setAddress() can only follow construction.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                // One request may arrive in several pieces, so the bytes are collected across
                // calls. Nothing clears them: request() holds what came over all connections.
                m_request += s->readAll();
                const qsizetype head = m_request.indexOf("\r\n\r\n");
                if (head < 0)
                    return;
                const auto m = QRegularExpression(QStringLiteral("Content-Length: *(\\d+)"),
                                                  QRegularExpression::CaseInsensitiveOption)
                                   .match(QString::fromLatin1(m_request.left(head)));
                // The 4 is the blank line's "\r\n\r\n". With the headers ending at 200 and a
                // Content-Length of 50, the answer waits until 254 bytes are in; answering sooner
                // could leave request() without its body.
                if (m.hasMatch() && m_request.size() - head - 4 < m.captured(1).toLongLong())
                    return;
                s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/xml\r\nContent-Length: "
                         + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                // Qt closes the socket only after the pending bytes are written, so the answer is
                // not cut off.
                s->disconnectFromHost();
            });
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_request;
};

class ErrorReportTest : public AdminToolsTest {
protected:
    // This is an update, so the row for syerrurl must already exist. The address stays set for
    // later reports in the same test, even after the stub behind it is gone.
    void setAddress(const QString& address)
    {
        conn().execute(QStringLiteral("update storesystun set value = ? where code = 'syerrurl'"), {address});
        first::reloadSystemTuning();
    }
    // The failing window: two boxes and a password.
    struct Failing : QDialog {
        // The object names matter: the report takes its PAGE from the window's and the
        // CHILDCONTROL ID from the box's. The first text holds characters that XML must escape;
        // the second must never reach the report.
        Failing()
        {
            setObjectName(QStringLiteral("frmSample"));
            name = new QLineEdit(QStringLiteral("Ram's <bed> & \"room\""), this);
            name->setObjectName(QStringLiteral("txtName"));
            auto* word = new QLineEdit(QStringLiteral("hunter2"), this);
            word->setObjectName(QStringLiteral("txtPassword"));
            word->setEchoMode(QLineEdit::Password);
        }
        QLineEdit* name;
    };
    // Opens the details as a failing window does and presses F5 in them.
    void reportByF5(QWidget* failing)
    {
        // The keys are lined up first because showErrorDetails() returns only once the window has
        // been answered.
        Keys::answerByKeys(script(), QStringLiteral("frmDetailError"), [] { Keys::press(Qt::Key_F5); });
        // The text exercises the clean-up: outer blanks are trimmed, a double quote becomes a
        // space and \r\n becomes one space. So the end, here"\r\nnext, is expected as "here", two
        // spaces, "next".
        errorreport::showErrorDetails(QStringLiteral("  Bad <thing> & 'quotes' \"here\"\r\nnext  "), QString(), failing);
    }
};

TEST_F(ErrorReportTest, DetailsShowRecentStatementsNewestFirst)
{
    // The list is kept oldest first, and the blank entry in it must not get a row.
    gRecentQueries = QStringList{QStringLiteral("select 1"), QStringLiteral("  "), QStringLiteral("select 2"),
                                 QStringLiteral("select 3")};
    frmDetailError f;
    f.errmsg = QStringLiteral("It failed");
    Keys::activate(&f);
    EXPECT_EQ(f.txtErrorText->toPlainText(), QStringLiteral("It failed"));
    QStringList rows;
    // Row 0 is skipped, as the statements start at row 1.
    for (int r = 1; r < f.fg1->rows(); ++r)
        rows << f.fg1->textMatrix(r, 0);
    // Four entries give three statements in reverse order, then one empty row that closes the
    // grid.
    EXPECT_EQ(rows, (QStringList{"select 3", "select 2", "select 1", ""}));
    Keys::esc();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Error.xml"))));
}

// The window's keys are Esc and F5: Return, on whatever the cursor stands,
// writes and sends nothing, and the window stays until Esc.
TEST_F(ErrorReportTest, ReturnNeitherSavesNorSends)
{
    ServiceStub service(200, "<soap:Envelope><soap:Body><SaveErrorDataForVBResponse/></soap:Body></soap:Envelope>");
    setAddress(service.address());
    gRecentQueries = QStringList{QStringLiteral("select 1")};
    // Both are filled from inside the key handler and read after showErrorDetails() has returned.
    QStringList pressedOn;
    bool stayed = false;
    Keys::answerByKeysOn(script(), QStringLiteral("frmDetailError"), [&](QDialog* d) {
        // Where the window opens with the cursor, then on each stop of Tab.
        for (int stop = 0; stop < 5 && d->isVisible(); ++stop) {
            // The name is noted before Return is pressed, so the list tells where each press
            // landed and can explain a failure.
            pressedOn << (Keys::focused() ? Keys::focused()->objectName() : QString());
            Keys::press(Qt::Key_Return);
            Keys::press(Qt::Key_Tab);
        }
        stayed = d->isVisible();
        // Esc is needed to end the window; without it the call below would not come back.
        Keys::esc();
    });
    errorreport::showErrorDetails(QStringLiteral("It failed"), QString(), nullptr);
    EXPECT_TRUE(stayed) << pressedOn.join(' ').toStdString();
    // Proves that the round of Tab reached the button, so that Return was really tried on it.
    EXPECT_TRUE(pressedOn.contains(QStringLiteral("Command2"))) << pressedOn.join(' ').toStdString();
    EXPECT_TRUE(service.request().isEmpty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Error.xml"))));
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(ErrorReportTest, WithNoAddressTheReportIsSavedAndNotSent)
{
    // The test rests on an empty address; with one set, F5 would take the sending path, so it
    // stops here.
    ASSERT_EQ(common::getTuningValue(QStringLiteral("syerrurl")).trimmed(), QString());
    gRecentQueries = QStringList{QStringLiteral("select * from patient where name = 'Ram'")};
    Failing failing;
    reportByF5(&failing);
    const QString record = QString::fromUtf8(readHome(QStringLiteral("Error.xml")));
    EXPECT_TRUE(record.startsWith(QStringLiteral("<![CDATA[<Data><IPADDRESS>")));
    EXPECT_TRUE(record.endsWith(QStringLiteral(" </Data>]]>")));
    EXPECT_TRUE(record.contains(QStringLiteral(
        "<ERRORMSG>Bad &lt;thing&gt; &amp; &apos;quotes&apos;  here  next</ERRORMSG><PAGE>frmSample</PAGE>")))
        << record.toStdString();
    // One statement still gives two CHILDQUERY elements: the second is the grid's empty last row.
    EXPECT_TRUE(record.contains(QStringLiteral("<QUERY><CHILDQUERY>select * from patient where name = &apos;Ram&apos;"
                                               "</CHILDQUERY><CHILDQUERY></CHILDQUERY></QUERY>")));
    // Only the plain box is listed. The quotes around room turn into spaces, hence two before the
    // word and one after it, and that last one is not trimmed.
    EXPECT_TRUE(record.contains(QStringLiteral(
        "<CONTROL><CHILDCONTROL ID=\"txtName\">Ram&apos;s &lt;bed&gt; &amp;  room </CHILDCONTROL></CONTROL>")))
        << record.toStdString();
    EXPECT_FALSE(record.contains(QStringLiteral("hunter2")));
    // The report holds statements and typed values, so neither group nor others may read the file.
    EXPECT_FALSE(QFile(home.file(QStringLiteral("Error.xml"))).permissions()
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("It was not sent")));
}

TEST_F(ErrorReportTest, WithAnAddressTheReportIsShownThenSent)
{
    ServiceStub service(200, "<soap:Envelope><soap:Body><SaveErrorDataForVBResponse/></soap:Body></soap:Envelope>");
    setAddress(service.address());
    // Not agreed: nothing goes.
    script().answerMsg(ui::MsgResult::No);
    reportByF5(nullptr);
    EXPECT_TRUE(service.request().isEmpty());
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("The error report was not sent")));

    script().answerMsg(ui::MsgResult::Yes);
    reportByF5(nullptr);
    // The messages of both rounds are kept, so the newest are counted from the end: the last is
    // the outcome and the one before it the question. The size is asserted first because the index
    // would otherwise fall outside the list.
    const QStringList shown = script().messages();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[shown.size() - 2].startsWith(QStringLiteral("This error report will be sent to ") + service.address()));
    EXPECT_TRUE(shown[shown.size() - 2].contains(QStringLiteral("<ERRORMSG>")));
    EXPECT_EQ(shown.last(), QStringLiteral("The error report was sent"));
    const QString request = QString::fromUtf8(service.request());
    EXPECT_TRUE(request.startsWith(QStringLiteral("POST /errorhandler/webservice/geterror.asmx ")));
    // HTTP header names ignore case, so the spelling on the wire may differ.
    EXPECT_TRUE(request.contains(QStringLiteral("SOAPAction: http://tempuri.org/SaveErrorDataForVB"), Qt::CaseInsensitive));
    EXPECT_TRUE(request.contains(QStringLiteral("<xmlDocString>")));
}

TEST_F(ErrorReportTest, AFailedSendIsToldAsFailed)
{
    {
        // The body carries a SOAP fault, and its faultstring, not the status line, is the reason
        // the user must be told.
        ServiceStub service(500, "<soap:Envelope><soap:Body><soap:Fault><faultstring>Server was unable to process "
                                 "request</faultstring></soap:Fault></soap:Body></soap:Envelope>");
        setAddress(service.address());
        script().answerMsg(ui::MsgResult::Yes);
        reportByF5(nullptr);
        EXPECT_EQ(script().lastMessage().text,
                  QStringLiteral("The error report could not be sent: Server was unable to process request\r\nIt is "
                                 "saved as ")
                      + home.file(QStringLiteral("Error.xml")));
    }
    // Nobody listens there any more.
    script().answerMsg(ui::MsgResult::Yes);
    // The stub went with its block and its port is closed, but the address is still set, so this
    // send fails at the connection.
    reportByF5(nullptr);
    // Only the start is compared, since the rest is the network's own error text.
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("The error report could not be sent: ")));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Error.xml"))));
}

} // namespace
