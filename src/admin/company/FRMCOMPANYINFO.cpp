#include "admin/company/FRMCOMPANYINFO.h"

#include "admin/company/companyregister.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Named.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ui::named;

QLineEdit* box(QWidget* parent, const char* name, int maxLength)
{
    auto* b = named(new QLineEdit(parent), name);
    b->setMaxLength(maxLength);
    return b;
}

QDateEdit* dateBox(QWidget* parent, const char* name, const QDate& d)
{
    auto* e = named(new QDateEdit(d, parent), name);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

} // namespace

QDate FRMCOMPANYINFO::currentFinancialYearStart(const QDate& today)
{
    // The hospital's year runs from 1 April to 31 March.
    const QDate april(today.year(), 4, 1);
    return today < april ? april.addYears(-1) : april;
}

FRMCOMPANYINFO::FRMCOMPANYINFO(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("FRMCOMPANYINFO"));
    setWindowTitle(QStringLiteral("COMPANY INFORMATION"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("COMPANY INFORMATION"), this));
    auto* grid = new QGridLayout;
    tName = box(this, "tName", 30);
    tsname = box(this, "tsname", 10);
    taddr1 = box(this, "taddr1", 50);
    taddr2 = box(this, "taddr2", 50);
    taddr3 = box(this, "taddr3", 50);
    tdiskname = box(this, "tdiskname", 10);
    const QDate yearStart = currentFinancialYearStart(QDate::currentDate());
    zuDate1 = dateBox(this, "zuDate1", yearStart);
    tto = dateBox(this, "tto", yearStart.addYears(1).addDays(-1));
    tstno = box(this, "tstno", 30);
    texno = box(this, "texno", 30);
    tpanno = box(this, "tpanno", 30);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Name Of Company*", tName},     {"Short Name of Company*", tsname}, {"Address Of Company", taddr1},
        {"", taddr2},                    {"", taddr3},                       {"Database Name on Disk*", tdiskname},
        {"Financial Year from*", zuDate1}, {"To*", tto},                     {"Sale Tax No.", tstno},
        {"Excise No.", texno},           {"PAN No.", tpanno}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    top->addLayout(grid);
    top->addWidget(new QLabel(QStringLiteral("Fields marked with * are mandatory"), this));
    auto* buttons = new QHBoxLayout;
    Command1 = named(new QPushButton(QStringLiteral("&Create"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("E&xit"), this), "Command2");
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    onLostFocus(tName, [this] { tName->setText(tName->text().replace(QLatin1Char('`'), QLatin1Char(' '))); });
    onLostFocus(tsname, [this] {
        if (tdiskname->text().trimmed().isEmpty())
            tdiskname->setText(tsname->text().trimmed());
    });
    connect(Command1, &QPushButton::clicked, this, &FRMCOMPANYINFO::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

bool FRMCOMPANYINFO::chkvalidentry()
{
    bool ok = !(tsname->text().trimmed().isEmpty() || tName->text().trimmed().isEmpty()
                || tdiskname->text().trimmed().isEmpty());
    if (zuDate1->date() > tto->date()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter the financial year ending date greater than starting date"));
        ok = false;
    }
    return ok;
}

void FRMCOMPANYINFO::Command1_Click()
{
    // A date typed into a box and not yet left counts: Alt+C keeps the focus there.
    for (QDateEdit* d : {zuDate1, tto})
        d->interpretText();
    if (!chkvalidentry()) {
        ui::dialogs().msgBox(
            QStringLiteral("Please Fill in all the required details. Fields marked with (*) are mandatory"),
            ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    company::CompanyInfo info;
    info.name = tName->text();
    info.sname = tsname->text();
    info.addr1 = taddr1->text();
    info.addr2 = taddr2->text();
    info.addr3 = taddr3->text();
    info.panno = tpanno->text();
    info.cstno = tstno->text();
    info.excsno = texno->text();
    info.fdate = zuDate1->date();
    info.tdate = tto->date();
    info.namedisk = tdiskname->text();
    QString where;
    try {
        where = company::createCompany(info);
    } catch (const common::Refusal& r) {
        ui::dialogs().msgBox(r.description(), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        setFocusTo(tdiskname);
        return;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The company could not be created; nothing was made.\n")
                                 + common::failureText(e),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (adminformconn) {
        try {
            if (adminformconn->hasPath(where))
                ui::dialogs().msgBox(QStringLiteral("THE MDB IS ALREADY IN THE DATABASE"));
            else
                adminformconn->add({QString(), info.name, where, info.sname, QString(), gDbType});
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(common::failureText(e));
        }
    }
    accept();
}

bool FRMCOMPANYINFO::formKeyDown(QKeyEvent* event)
{
    if (ui::isEnterKey(event) && ui::clickFocusedButton(this))
        return true;
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}
