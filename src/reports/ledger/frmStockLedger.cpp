/*
 * Collects an item code and a date range in a dialog and hands them back as a request. The
 * constructor fills in the default period and attaches the item lookup to the code box. Show
 * copies the fields into m_request and accepts, and Esc rejects; the caller reads the result
 * through givenRequest after the dialog has ended.
 */
#include "reports/ledger/frmStockLedger.h"
#include "reports/WindowParts.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "masters/clsMediMast.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/finyears.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmStockLedger::frmStockLedger(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmStockLedger"));
    setWindowTitle(QStringLiteral("Stock Ledger"));
    setDeleteOnClose(false);
    zufromDate = addDate("zufromDate", QStringLiteral("From Date"), QDate::currentDate());
    zutoDate = addDate("zutoDate", QStringLiteral("To"), QDate::currentDate());
    for (QDateEdit* d : {zufromDate, zutoDate})
        d->setCalendarPopup(true);
    txtItemcode = addCode("txtItemcode", QStringLiteral("Item Code"));
    lblitemname = reports::parts::named<QLabel>(paramStrip(), "lblitemname");
    reports::parts::stripRows(this)->addRow(lblitemname);
    CmdShow = addShow("CmdShow", QStringLiteral("Show"));
    reportLayout()->insertWidget(0, new QLabel(QStringLiteral("Stock Ledger"), this));

    // The range opens on the financial year of the server's date.
    if (gDbConnection) {
        const QDateTime now = common::getServerDate();
        // The end date is set before the year lookup, so if that fails it already holds the
        // server's date, while the start date keeps today's.
        zutoDate->setDate(now.date());
        try {
            zufromDate->setDate(vqCOMMON::getFinYearStart(vqCOMMON::getFinYearNo(now)).date());
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        }
    }
    onValidate(txtItemcode, [this](bool&) {
        QString typed = txtItemcode->text();
        masters::clsMediMast picker;
        masters::clsMediMast::List chosen;
        try {
            // When an item is found, its stored code replaces what was typed and its name appears
            // below. Without a match both fields stay as they are.
            if (auto item = picker.GetStoreItemByGroup(typed, nullptr, &chosen)) {
                txtItemcode->setText(item->code);
                lblitemname->setText(item->Name);
            }
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
    });
}

// The request is filled before accept, since accepting ends the dialog and the caller reads the
// request next.
void frmStockLedger::CmdShow_Click()
{
    m_request.item = txtItemcode->text();
    m_request.from = zufromDate->date();
    m_request.to = zutoDate->date();
    accept();
}

bool frmStockLedger::formKeyDown(QKeyEvent* event)
{
    // Esc is handled here and reported as done, so the base window does not act on it too.
    // m_request is not changed.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return reports::ReportWindow::formKeyDown(event);
}
