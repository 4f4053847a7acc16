/*
 * Turns the general store document form into the job-work one: the document kind comes from
 * jobWorkKind, and the party is an account picked from the client table. When the party box is
 * left, partyValidate runs the code lookup, writes the chosen code back, fills the name label and
 * then passes both controls to holdAccountName.
 */
#include "documents/jobwork/frmFactRI.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "documents/jobwork/jobwork.h"
#include "documents/storedocs/DocFrame.h"
#include "platform/db/Connection.h"

#include <QLabel>
#include <QLineEdit>

namespace jobwork {

frmFactRI::frmFactRI(QWidget* parent)
    : storedocs::frmStoreDoc(parent)
{
    // The two inherited widgets are renamed, so a search by object name finds them here as cno and
    // lblquant.
    setObjectName(QStringLiteral("frmFactRI"));
    tsaleac->setObjectName(QStringLiteral("cno"));
    lblqty->setObjectName(QStringLiteral("lblquant"));
}

storedocs::DocKind frmFactRI::kindOf(const QString& code) const
{
    return jobWorkKind(code);
}

void frmFactRI::partyValidate()
{
    // The pick list takes the focus from the box: that is no second leave.
    if (m_inLookup)
        return;
    m_inLookup = true;
    common::LookupArgs a;
    a.value = tsaleac->text().trimmed();
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("client");
    a.listQuery = QStringLiteral("select * from client");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("CODE`NAME");
    a.caption = QStringLiteral("Choose The Client Code");
    a.addRoutine = QStringLiteral("addClient");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
    a.returnControl = tsaleac;
    QString code;
    try {
        code = common::lookupCode(a);
    } catch (...) {
        // Left set, the flag would make every later leave of the box return at once with no
        // lookup.
        m_inLookup = false;
        throw;
    }
    m_inLookup = false;
    tsaleac->setText(code);
    // A blank code clears the name without a query.
    if (code.trimmed().isEmpty())
        cname->clear();
    else
        cname->setText(common::toText(gDbConnection->scalar(
                                          QStringLiteral("select max(name) from client where code = ?"), {code.trimmed()}))
                           .trimmed());
    storedocs::holdAccountName(*this, tsaleac, cname);
}

} // namespace jobwork
