#include "reports/ledger/frmStockLedger.h"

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
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmStockLedger"));
    setWindowTitle(QStringLiteral("Stock Ledger"));
    zufromDate = new QDateEdit(this);
    zufromDate->setObjectName(QStringLiteral("zufromDate"));
    zutoDate = new QDateEdit(this);
    zutoDate->setObjectName(QStringLiteral("zutoDate"));
    for (QDateEdit* d : {zufromDate, zutoDate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
    }
    txtItemcode = new QLineEdit(this);
    txtItemcode->setObjectName(QStringLiteral("txtItemcode"));
    lblitemname = new QLabel(this);
    lblitemname->setObjectName(QStringLiteral("lblitemname"));
    CmdShow = new QPushButton(QStringLiteral("Show"), this);
    CmdShow->setObjectName(QStringLiteral("CmdShow"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Stock Ledger"), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Date"), zufromDate);
    form->addRow(QStringLiteral("To"), zutoDate);
    form->addRow(QStringLiteral("Item Code"), txtItemcode);
    form->addRow(lblitemname);
    layout->addLayout(form);
    layout->addWidget(CmdShow);

    // The range opens on the financial year of the server's date.
    if (gDbConnection) {
        const QDateTime now = common::getServerDate();
        zutoDate->setDate(now.date());
        try {
            zufromDate->setDate(vqCOMMON::getFinYearStart(vqCOMMON::getFinYearNo(now)).date());
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        }
    }
    connect(CmdShow, &QPushButton::clicked, this, &frmStockLedger::CmdShow_Click);
    onValidate(txtItemcode, [this](bool&) {
        QString typed = txtItemcode->text();
        masters::clsMediMast picker;
        masters::clsMediMast::List chosen;
        try {
            if (auto item = picker.GetStoreItemByGroup(typed, nullptr, &chosen)) {
                txtItemcode->setText(item->code);
                lblitemname->setText(item->Name);
            }
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
    });
}

void frmStockLedger::CmdShow_Click()
{
    ITEMCODE = txtItemcode->text();
    fDate = QDateTime(zufromDate->date(), QTime(0, 0));
    tDate = QDateTime(zutoDate->date(), QTime(23, 59));
    accept();
}

bool frmStockLedger::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}
