#include "documents/grn/frmGRNdocument.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "documents/grn/ucGRN.h"
#include "documents/storedocs/DocItems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "posting/sqlwriter.h"
#include "session/launchers.h"

#include <QCloseEvent>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace grn {

namespace {

QPushButton* button(QWidget* parent, QHBoxLayout* lay, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    lay->addWidget(b);
    return b;
}

// Swaps the entry and browse button rows: the row leaving goes first, so
// the window never has to hold both side by side (it widened past the
// screen and stayed so).
void swapButtonRows(QWidget* leaving, QWidget* coming)
{
    leaving->hide();
    coming->show();
}

} // namespace

frmGRNdocument::frmGRNdocument(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGRNdocument"));
    setWindowTitle(QStringLiteral("Good Receipt Notes"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    ucGRN1 = new ucGRN(this);
    lay->addWidget(ucGRN1, 1);
    auto* bottom = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    bottom->addWidget(lblStatus);
    bottom->addStretch();

    browseFrame = new QWidget(this);
    browseFrame->setObjectName(QStringLiteral("browseFrame"));
    auto* bl = new QHBoxLayout(browseFrame);
    bl->setContentsMargins(0, 0, 0, 0);
    cmdCancelation = button(browseFrame, bl, "cmdCancelation", QStringLiteral("Cancel &GRN"));
    QPushButton* preview = button(browseFrame, bl, "Command2", QStringLiteral(" &Preview"));
    QPushButton* print = button(browseFrame, bl, "mdprint", QStringLiteral("P&rint"));
    CMDADD = button(browseFrame, bl, "CMDADD", QStringLiteral("&Add"));
    QPushButton* back = button(browseFrame, bl, "CMDBack", QStringLiteral("&Back"));
    QPushButton* next = button(browseFrame, bl, "CMDNext", QStringLiteral("&Next"));
    CMDEdit = button(browseFrame, bl, "CMDEdit", QStringLiteral("&Edit"));
    QPushButton* list = button(browseFrame, bl, "CMDList", QStringLiteral("&List"));
    QPushButton* exitB = button(browseFrame, bl, "CMDExit", QStringLiteral("E&xit"));

    entryFrame = new QWidget(this);
    entryFrame->setObjectName(QStringLiteral("entryFrame"));
    auto* el = new QHBoxLayout(entryFrame);
    el->setContentsMargins(0, 0, 0, 0);
    QPushButton* savePrint = button(entryFrame, el, "saveprint", QStringLiteral("Save && Print"));
    QPushButton* cancelB = button(entryFrame, el, "CMDCancel", QStringLiteral("&Cancel"));
    QPushButton* ok = button(entryFrame, el, "CMDOK", QStringLiteral("&OK"));
    entryFrame->hide();
    bottom->addWidget(browseFrame);
    bottom->addWidget(entryFrame);
    lay->addLayout(bottom);

    connect(CMDADD, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(back, &QPushButton::clicked, this, [this] {
        ucGRN1->GrnBack();
        noteditable();
        markapproveaunapprove();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        ucGRN1->GrnNext();
        noteditable();
        markapproveaunapprove();
    });
    connect(list, &QPushButton::clicked, this, [this] {
        ucGRN1->GrnList();
        noteditable();
        markapproveaunapprove();
    });
    connect(CMDEdit, &QPushButton::clicked, this, [this] { onEdit(); });
    connect(cmdCancelation, &QPushButton::clicked, this, [this] {
        ucGRN1->GrnCaccelBill();
        noteditable();
        markapproveaunapprove();
    });
    connect(preview, &QPushButton::clicked, this, [this] { ucGRN1->GrnPreview(); });
    connect(print, &QPushButton::clicked, this, [this] { ucGRN1->GrnPrint(); });
    connect(exitB, &QPushButton::clicked, this, [this] { close(); });
    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancelB, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(savePrint, &QPushButton::clicked, this, [this] {
        if (ucGRN1->GrnSavePrint()) {
            swapButtonRows(entryFrame, browseFrame);
        }
        noteditable();
        markapproveaunapprove();
    });
}

void frmGRNdocument::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmGRNdocument::Form_Load()
{
    ucGRN1->tc = tc;
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("PU")) {
        setWindowTitle(QStringLiteral("Good Receipt Notes"));
        cmdCancelation->setText(QStringLiteral("Cancel &GRN"));
    } else if (code == QLatin1String("PR")) {
        ucGRN1->loadbalancedetail();
        setWindowTitle(QStringLiteral("Purchase Return"));
        cmdCancelation->setText(QStringLiteral("Cancel Purchase Re&turn"));
    }
    ucGRN1->LblBillno();
    ucGRN1->colinit();
    ucGRN1->disable();
    ucGRN1->loadfg();
    db::Recordset rs = posting::query(
        *gDbConnection, QStringLiteral("select billno from VQStore_SBillDoc where tc = ? and gcode = ? order by billno"),
        {tc, gStoreGroup});
    if (!rs.eof())
        ucGRN1->LoadData(common::toText(rs.value(QStringLiteral("billno"))));
    noteditable();
    StatusDisplay();
}

void frmGRNdocument::Enableddisabled(bool en)
{
    CMDEdit->setEnabled(en);
}

void frmGRNdocument::noteditable()
{
    Enableddisabled(!ucGRN1->UserApprovalstatus);
}

void frmGRNdocument::StatusDisplay()
{
    QString s = ucGRN1->GRNStatus == 1 ? QStringLiteral("Approved ") : QStringLiteral("Unapproved ");
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("PU"))
        s += QStringLiteral("GRN");
    else if (code == QLatin1String("PR"))
        s += QStringLiteral("Purchase Return");
    lblStatus->setText(s);
}

bool frmGRNdocument::inEntryState() const
{
    return !entryFrame->isHidden();
}

void frmGRNdocument::onAdd()
{
    ucGRN1->addNewGRN();
    swapButtonRows(browseFrame, entryFrame);
}

void frmGRNdocument::onEdit()
{
    ucGRN1->GrnEdit();
    if (!ucGRN1->isinEditMode)
        return;
    if (first::checkSameStoreGroup(ucGRN1->gcode, true)) {
        swapButtonRows(browseFrame, entryFrame);
    } else {
        // Another store's document stays read-only.
        ucGRN1->GrnCancel();
    }
}

void frmGRNdocument::onOK()
{
    if (ucGRN1->GrnOK()) {
        swapButtonRows(entryFrame, browseFrame);
        markapproveaunapprove();
        common::safeSetFocus(CMDADD);
    }
    noteditable();
}

void frmGRNdocument::onCancel()
{
    if (ucGRN1->GrnCancel()) {
        swapButtonRows(entryFrame, browseFrame);
        common::safeSetFocus(CMDADD);
    }
    noteditable();
    markapproveaunapprove();
}

void frmGRNdocument::closeEvent(QCloseEvent* e)
{
    if (!storedocs::DocItems::mayLeave(inEntryState())) {
        e->ignore();
        return;
    }
    ui::VqForm::closeEvent(e);
}

bool frmGRNdocument::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F1:
        ucGRN1->showKeyHelp();
        return true;
    case Qt::Key_F12:
        ucGRN1->otherInformationTab();
        return true;
    case Qt::Key_F9:
        ucGRN1->ItemeTAb();
        return true;
    case Qt::Key_F7: {
        const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier)
            ucGRN1->ChoosePurOrder();
        else if (mods == Qt::NoModifier)
            ucGRN1->Description();
        return true;
    }
    case Qt::Key_F8:
        ucGRN1->billcomminfo();
        return true;
    case Qt::Key_F2:
        if ((e->modifiers() & Qt::AltModifier) != 0) {
            ucGRN1->newItemForSupplier();
            return true;
        }
        if ((e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0
            && session::showLedgerOfFocusedBox({ucGRN1->cno, ucGRN1->sac}))
            return true;
        break;
    case Qt::Key_F5:
        if ((e->modifiers() & Qt::AltModifier) != 0) {
            ucGRN1->chooseVoucherType();
            return true;
        }
        break;
    case Qt::Key_F4:
        if (ucGRN1->isinEditMode)
            ucGRN1->GrnSavePrint();
        return true;
    case Qt::Key_F6:
        if (ucGRN1->isinEditMode)
            ucGRN1->blankCurrentItem(true);
        return true;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace grn
