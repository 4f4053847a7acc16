#pragma once
// The error report: an XML record of a failure (address, version, error
// text, failing window, company, recent statements, the texts of the
// window's boxes), saved as Error.xml beside the program and, only once an
// administrator has set the address of the error-collection service, sent
// to it as a SOAP request after the user has seen what goes.
#include <QString>
#include <QStringList>

class QWidget;

namespace errorreport {

// The setting that holds the service's address (blank: nothing is sent) and
// the one that holds its XML namespace.
inline constexpr const char* kAddressKey = "syerrurl";
inline constexpr const char* kNamespaceKey = "syerrns";
// The path of the service under its address.
inline constexpr const char* kServicePath = "/errorhandler/webservice/geterror.asmx";

// The escaping of every value of the record.
QString getHTMLDataforString(const QString& strInput);

struct ErrorRecord {
    QString ipAddress;
    QString version;
    QString errmsg;
    QString formname;
    QString company;
    QStringList queries;                       // grid rows, top to bottom
    QList<QPair<QString, QString>> controls;   // (name, text) of the window's boxes
};

// The record's text: a CDATA section holding one Data element.
QString recordText(const ErrorRecord& record);
// The (name, text) of each plain text box of form, in its control order;
// password boxes are left out.
QList<QPair<QString, QString>> controlTexts(const QWidget* form);
// The SOAP 1.1 envelope of the SaveErrorDataForVB operation around the record.
QString envelopeText(const QString& serviceNamespace, const QString& record);

struct SendResult {
    bool sent = false;
    QString message;   // why it failed, or the service's fault text
};
// Posts the envelope to the address (its path added when the address has
// none) and waits for the answer, at most timeoutMs.
SendResult postSoapRequest(const QString& address, const QString& soapAction, const QString& envelope,
                           int timeoutMs = 30000);

} // namespace errorreport
