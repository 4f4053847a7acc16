#include "billing/FRMSETCOUNTER.h"

#include "common/counters.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace billing {

FRMSETCOUNTER::FRMSETCOUNTER(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("FRMSETCOUNTER"));
    setWindowTitle(QStringLiteral("Bill Series Counter"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Series"), this), 0, 0);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    grid->addWidget(Combo1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Last number given"), this), 1, 0);
    txtcounter = new QLineEdit(this);
    txtcounter->setObjectName(QStringLiteral("txtcounter"));
    grid->addWidget(txtcounter, 1, 1, 1, 2);
    Command1 = new QPushButton(QStringLiteral("&Take Number"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Open Saved Bill"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Command2, 2, 1);
    grid->addWidget(Command3, 2, 2);
    connect(Combo1, &QComboBox::currentTextChanged, this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void FRMSETCOUNTER::load()
{
    RETSTATUS = QString();
    Combo1->blockSignals(true);
    Combo1->clear();
    if (gDbConnection) {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select code from billseries where tc = ? order by code"), db::CursorType::Static,
            db::LockType::ReadOnly, {common::toText(tc).trimmed()});
        for (; !rs.eof(); rs.moveNext())
            Combo1->addItem(common::toText(rs.value(0)).trimmed());
    }
    const QString last = common::toText(lastseries).trimmed();
    if (!last.isEmpty() && Combo1->findText(last) < 0)
        Combo1->addItem(last);
    if (!last.isEmpty())
        Combo1->setCurrentText(last);
    Combo1->blockSignals(false);
    Combo1_Click();
}

void FRMSETCOUNTER::Combo1_Click()
{
    m_shown.clear();
    if (gDbConnection && !Combo1->currentText().trimmed().isEmpty())
        m_shown = common::toText(gDbConnection->scalar(QStringLiteral("select cvalue from ccounter where code = ?"),
                                                       {Combo1->currentText().trimmed()}))
                      .trimmed();
    txtcounter->setText(m_shown);
}

void FRMSETCOUNTER::Command1_Click()
{
    const QString series = Combo1->currentText().trimmed();
    const QString typed = txtcounter->text().trimmed();
    if (series.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please choose a bill series"));
        return;
    }
    if (typed.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please give the last number of the series ") + series);
        return;
    }
    // A corrected counter is saved first, so the number drawn follows it.
    if (typed != m_shown) {
        db::Transaction tx(*gDbConnection);
        if (gDbConnection->execute(QStringLiteral("update ccounter set cvalue = ? where code = ?"), {typed, series}) <= 0
            && gDbConnection->scalar(QStringLiteral("select code from ccounter where code = ?"), {series}).isNull())
            gDbConnection->execute(QStringLiteral("insert into ccounter (code, cvalue) values (?, ?)"), {series, typed});
        tx.commit();
    }
    QString before;
    const QString next = common::nextCounterValue(series, before);
    RETSTATUS = QStringLiteral("A");
    RETBILLNO = next;
    PREVBILLNO = before;
    lastseries = series;
    accept();
}

void FRMSETCOUNTER::Command2_Click()
{
    RETSTATUS = QStringLiteral("O");
    accept();
}

void FRMSETCOUNTER::Command3_Click()
{
    RETSTATUS = QString();
    reject();
}

} // namespace billing
