#include "reports/ledger/frmmovement.h"

#include "common/codelookup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "reports/ledger/StockLists.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmmovement::frmmovement(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmmovement"));
    setWindowTitle(QStringLiteral("Stock Movement"));
    setAttribute(Qt::WA_DeleteOnClose);
    zufrom = ui::named(new QDateEdit(this), "zufrom");
    zuto = ui::named(new QDateEdit(this), "zuto");
    for (QDateEdit* d : {zufrom, zuto}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setDate(QDate::currentDate());
    }
    txtstart = ui::named(new QLineEdit(this), "txtstart");
    txtend = ui::named(new QLineEdit(this), "txtend");
    cmdpreview = ui::named(new QPushButton(QStringLiteral("Preview"), this), "cmdpreview");
    cmdexit = ui::named(new QPushButton(QStringLiteral("Exit"), this), "cmdexit");
    cmdprint = ui::named(new QPushButton(QStringLiteral("Print"), this), "cmdprint");
    MSHFlexGrid1 = ui::named(new ui::FlexGrid(this), "MSHFlexGrid1");
    MSHFlexGrid1->hide();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Date"), zufrom);
    form->addRow(QStringLiteral("To Date"), zuto);
    form->addRow(QStringLiteral("Party Start"), txtstart);
    form->addRow(QStringLiteral("Party End"), txtend);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdpreview);
    buttons->addWidget(cmdprint);
    buttons->addWidget(cmdexit);
    layout->addLayout(buttons);
    layout->addWidget(MSHFlexGrid1, 1);
    connect(cmdpreview, &QPushButton::clicked, this, &frmmovement::cmdpreview_Click);
    connect(cmdexit, &QPushButton::clicked, this, &QWidget::close);
    runtime().setCausesValidation(cmdexit, false);
    for (QLineEdit* box : {txtstart, txtend})
        onValidate(box, [box](bool&) {
            common::PickListSource list{QStringLiteral("billtr"), QStringLiteral("acode"), QStringLiteral("select * from billtr"),
                                        QStringLiteral("icode"), QStringLiteral("icode`acode`date`amt"),
                                        QStringLiteral("Search form")};
            try {
                box->setText(common::lookupTextCode(box->text(), list));
            } catch (const vb::Error& e) {
                ui::dialogs().msgBox(e.description());
            }
        });
}

void frmmovement::cmdpreview_Click()
{
    MSHFlexGrid1->show();
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setRows(5);
    MSHFlexGrid1->setCols(4);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setFixedRows(1);
    const char* heads[] = {"Issued", "Received", "Current Stock"};
    for (int c = 0; c < 4; ++c) {
        if (c < 3)
            MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        MSHFlexGrid1->setColWidth(c, 2000);
    }
    ledgerrep::MovementTotals t;
    try {
        t = ledgerrep::movementTotals(zufrom->dateTime(), zuto->dateTime());
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (!t.any) {
        ui::dialogs().msgBox(QStringLiteral("sorry no data found"));
        return;
    }
    MSHFlexGrid1->setTextMatrix(1, 0, QString::number(t.issued, 'g', 15));
    MSHFlexGrid1->setTextMatrix(1, 1, QString::number(t.received, 'g', 15));
}

bool frmmovement::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}
