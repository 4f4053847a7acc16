#include "admin/errorreport/errorreport.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDomDocument>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace errorreport {

QString getHTMLDataforString(const QString& strInput)
{
    QString s = strInput.trimmed();
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1Char(' '));
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return s;
}

namespace {

QString element(const QString& name, const QString& content)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + content + QLatin1String("</") + name + QLatin1Char('>');
}

} // namespace

QString recordText(const ErrorRecord& r)
{
    const auto esc = getHTMLDataforString;
    QString queries;
    for (const QString& q : r.queries)
        queries += element(QStringLiteral("CHILDQUERY"), esc(q));
    QString controls;
    for (const auto& c : r.controls)
        controls += QStringLiteral("<CHILDCONTROL ID='") + esc(c.first) + QStringLiteral("'>") + esc(c.second)
                    + QStringLiteral("</CHILDCONTROL>");
    QString text = QStringLiteral("<![CDATA[<Data>") + element(QStringLiteral("IPADDRESS"), esc(r.ipAddress))
                   + element(QStringLiteral("PRODUCT"), QString()) + element(QStringLiteral("VERSION"), esc(r.version))
                   + element(QStringLiteral("ERRORDATA"), QStringLiteral("ErrorDData"))
                   + element(QStringLiteral("ERRORMSG"), esc(r.errmsg)) + element(QStringLiteral("PAGE"), esc(r.formname))
                   + element(QStringLiteral("COMPANY"), esc(r.company)) + element(QStringLiteral("QUERY"), queries)
                   + element(QStringLiteral("CONTROL"), controls) + QStringLiteral(" </Data>]]>");
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    return text;
}

QList<QPair<QString, QString>> controlTexts(const QWidget* form)
{
    QList<QPair<QString, QString>> out;
    if (!form)
        return out;
    for (const QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // Plain text boxes only: not the editors inside other controls, and
        // never a password.
        if (e->metaObject() != &QLineEdit::staticMetaObject || e->echoMode() != QLineEdit::Normal)
            continue;
        if (qobject_cast<const QComboBox*>(e->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(e->parentWidget()))
            continue;
        out.push_back({e->objectName(), e->text()});
    }
    return out;
}

QString envelopeText(const QString& ns, const QString& record)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body><SaveErrorDataForVB xmlns=\"")
           + ns.toHtmlEscaped() + QStringLiteral("\"><xmlDocString>") + record
           + QStringLiteral("</xmlDocString></SaveErrorDataForVB></soap:Body></soap:Envelope>");
}

SendResult postSoapRequest(const QString& address, const QString& soapAction, const QString& envelope, int timeoutMs)
{
    SendResult result;
    QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        result.message = QStringLiteral("The address of the error report service is not a web address: ") + address;
        return result;
    }
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QString::fromLatin1(kServicePath));
    QDomDocument doc;
    const QByteArray body = doc.setContent(envelope) ? doc.toByteArray(-1) : QByteArray();

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QString answer = QString::fromUtf8(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString fault = [&answer] {
        const qsizetype from = answer.indexOf(QLatin1String("<faultstring>"));
        if (from < 0)
            return QString();
        const qsizetype start = from + int(qstrlen("<faultstring>"));
        const qsizetype end = answer.indexOf(QLatin1String("</faultstring>"), start);
        return answer.mid(start, end < 0 ? -1 : end - start).trimmed();
    }();
    if (!fault.isEmpty())
        result.message = fault;
    else if (reply->error() != QNetworkReply::NoError)
        result.message = reply->errorString();
    else if (status >= 400)
        result.message = QStringLiteral("The service answered with status ") + QString::number(status);
    else
        result.sent = true;
    reply->deleteLater();
    return result;
}

} // namespace errorreport
