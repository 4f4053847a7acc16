/*
 * Builds a small dialog that asks for a process and a quantity, and reports the answer through its
 * public members. Leaving the process field runs a lookup that settles the code, shows its name
 * and stores the code in TPROCID. Ok and Cancel record the outcome in quit before they close the
 * dialog, so a caller should read quit before it uses the other values.
 */
#include "documents/production/frmprcsfrm.h"

#include "controls/zuTextBox.h"

#include "common/codelookup.h"
#include "common/text.h"
#include "documents/production/prodlines.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace production {

frmprcsfrm::frmprcsfrm(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmprcsfrm"));
    setWindowTitle(QStringLiteral("Choose Process"));
    auto* g = new QGridLayout(this);
    auto* l1 = new QLabel(QStringLiteral("Process"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    tprocessid = new QLineEdit(this);
    tprocessid->setObjectName(QStringLiteral("tprocessid"));
    lblpname = new QLabel(this);
    lblpname->setObjectName(QStringLiteral("lblpname"));
    lblpname->setMinimumWidth(200);
    auto* l2 = new QLabel(QStringLiteral("Qty"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    // The number box: a quantity typed whole, or refused as the box is left.
    auto* qty = new controls::zuTextBox(this);
    qty->setNumeric(true, 3);
    qty->setText(QStringLiteral("1"));
    // The member is a plain line edit, so the numeric setting has to be made through the local
    // pointer before this.
    procqty = qty;
    procqty->setObjectName(QStringLiteral("procqty"));
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdcancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    for (QPushButton* b : {cmdOk, cmdcancel})
        b->setAutoDefault(false);
    g->addWidget(l1, 0, 0);
    g->addWidget(tprocessid, 0, 1);
    g->addWidget(lblpname, 0, 2);
    g->addWidget(l2, 1, 0);
    g->addWidget(procqty, 1, 1);
    g->addWidget(cmdOk, 2, 1);
    g->addWidget(cmdcancel, 2, 2);
    setTabOrder(tprocessid, procqty);
    setTabOrder(procqty, cmdOk);
    setTabOrder(cmdOk, cmdcancel);
    // Cancel must work with a half-typed process code; with validation on, moving to it would
    // first run the process lookup.
    runtime().setCausesValidation(cmdcancel, false);
    onValidate(tprocessid, [this](bool&) { tprocessid_Validate(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        quit = false;
        accept();
    });
    connect(cmdcancel, &QPushButton::clicked, this, [this] {
        quit = true;
        reject();
    });
}

void frmprcsfrm::tprocessid_Validate()
{
    if (const auto name = lookUpNamed(tprocessid, QStringLiteral("PROCMAIN"), QStringLiteral("Code"),
                                      QStringLiteral("Name"), QStringLiteral("select * from procmain"),
                                      QStringLiteral(" Select Process")))
        lblpname->setText(*name);
    // Stored after the lookup, which may have replaced the typed text, and stored even when no
    // name came back; in that case the label keeps its earlier name.
    TPROCID = tprocessid->text();
}

} // namespace production
