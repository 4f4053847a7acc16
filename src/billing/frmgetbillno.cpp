#include "billing/frmgetbillno.h"

#include "common/codelookup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace billing {

frmgetbillno::frmgetbillno(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmgetbillno"));
    setWindowTitle(QStringLiteral("Please enter Bill no for"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Billno"), this), 0, 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    grid->addWidget(Text1, 0, 1);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    grid->addWidget(Command1, 1, 1);
    onValidate(Text1, [this](bool& cancel) { Text1_Validate(cancel); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmgetbillno::load()
{
    Text1->setMaxLength(maxbilllen > 0 ? maxbilllen : 32767);
    Text1->setText(billno.left(Text1->maxLength()));
}

void frmgetbillno::Text1_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    common::LookupArgs a;
    a.value = Text1->text();
    a.codeColumn = QStringLiteral("BILLNO");
    a.table = QStringLiteral("BILL");
    a.extraCondition = QStringLiteral("tc = 'PU'");
    a.listQuery = QStringLiteral("select billno, pbillno, saleac, acode, ramt from bill where tc = 'PU'");
    a.order = QStringLiteral("Billno");
    a.orders = QStringLiteral("Billno`acode");
    a.caption = QStringLiteral("Select Purchase Bill no ");
    Text1->setText(common::lookupCode(a));
}

void frmgetbillno::Command1_Click()
{
    hide();
    accept();
}

bool frmgetbillno::formKeyDown(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        bool cancel = false;
        Text1_Validate(cancel);
        Command1_Click();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace billing
