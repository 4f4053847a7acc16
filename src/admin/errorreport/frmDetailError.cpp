#include "admin/errorreport/frmDetailError.h"

#include "admin/errorreport/errorreport.h"
#include "common/globals.h"
#include "common/hostinfo.h"
#include "common/settings.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

frmDetailError::frmDetailError(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmDetailError"));
    setWindowTitle(QStringLiteral("Error Details"));
    Label1 = new QLabel(QStringLiteral("Software has encountered the following problem"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtErrorText = new QPlainTextEdit(this);
    txtErrorText->setObjectName(QStringLiteral("txtErrorText"));
    txtErrorText->setReadOnly(true);
    txtErrorText->setMaximumHeight(90);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Last 50 Queries"));
    fg1 = new ui::FlexGrid(page);
    fg1->setObjectName(QStringLiteral("fg1"));
    txtedit = new QPlainTextEdit(page);
    txtedit->setObjectName(QStringLiteral("txtedit"));
    txtedit->setReadOnly(true);
    txtedit->setVisible(false);
    auto* pageBox = new QVBoxLayout(page);
    pageBox->addWidget(fg1, 1);
    pageBox->addWidget(txtedit);
    Command2 = new QPushButton(QStringLiteral("F5: Upload this error"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Esc: Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(txtErrorText);
    box->addWidget(SSTab1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    box->addLayout(buttons);
    resize(820, 520);

    // The window's keys are Esc and F5: Return presses no button, so a
    // clerk's stray Enter sends nothing.
    for (QPushButton* b : {Command2, Command1})
        b->setAutoDefault(false);
    runtime().setEnterMovesFocus(false);

    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command2, &QPushButton::clicked, this, &frmDetailError::upload);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmDetailError::showCell);
    connect(fg1, &ui::FlexGrid::EnterCell, txtedit, &QWidget::hide);
}

void frmDetailError::loadOnce()
{
    txtErrorText->setPlainText(errmsg);
    fillQueryGrid();
}

bool frmDetailError::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        upload();
        return true;
    }
    return false;
}

void frmDetailError::fillQueryGrid()
{
    fg1->clear();
    fg1->setCols(1);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setColWidth(0, 10000);
    int row = 1;
    for (auto it = gRecentQueries.crbegin(); it != gRecentQueries.crend(); ++it) {
        if (it->trimmed().isEmpty())
            continue;
        fg1->setTextMatrix(row, 0, *it);
        ++row;
        fg1->setRows(row + 1);
    }
}

void frmDetailError::showCell()
{
    txtedit->setPlainText(fg1->textMatrix(fg1->row(), 0).trimmed());
    txtedit->setVisible(true);
}

QString frmDetailError::errorRecord() const
{
    errorreport::ErrorRecord r;
    r.ipAddress = common::getIpAddressSafe();
    r.version = gVersion;
    r.errmsg = errmsg;
    r.formname = formname;
    r.company = gHeadLines.isEmpty() ? QString() : gHeadLines.first();
    for (int row = 1; row < fg1->rows(); ++row)
        r.queries << fg1->textMatrix(row, 0);
    r.controls = errorreport::controlTexts(errform);
    return errorreport::recordText(r);
}

void frmDetailError::upload()
{
    prepare();
    const QString record = errorRecord();
    const QString path = QDir::toNativeSeparators(QFileInfo(sys::besideProgram(QStringLiteral("Error.xml"))).absoluteFilePath());
    QSaveFile file(path);
    // The record may hold patients' data: readable by its owner only.
    const bool written = sys::openPrivate(file, QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(record.toUtf8()) >= 0 && file.commit();
    if (!written) {
        ui::dialogs().msgBox(QStringLiteral("The error report could not be saved as ") + path + QStringLiteral(": ")
                                 + file.errorString(),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        accept();
        return;
    }
    // The report may hold patients' data: it leaves the computer only for
    // an address an administrator has set, and only once the user has seen it.
    const QString address = common::getTuningValue(QString::fromLatin1(errorreport::kAddressKey)).trimmed();
    if (address.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("The error report is saved as ") + path
                             + QStringLiteral(". It was not sent: no address of the error report service is set "
                                              "(setting ")
                             + QString::fromLatin1(errorreport::kAddressKey) + QStringLiteral(")."));
        accept();
        return;
    }
    if (ui::dialogs().msgBox(QStringLiteral("This error report will be sent to ") + address + QStringLiteral(":\r\n\r\n")
                                 + record + QStringLiteral("\r\n\r\nSend it?"),
                             ui::MsgButtons::YesNo, ui::MsgIcon::Question)
        != ui::MsgResult::Yes) {
        ui::dialogs().msgBox(QStringLiteral("The error report was not sent. It is saved as ") + path);
        accept();
        return;
    }
    QString ns = common::getTuningValue(QString::fromLatin1(errorreport::kNamespaceKey)).trimmed();
    if (ns.isEmpty())
        ns = QStringLiteral("http://tempuri.org/");
    const errorreport::SendResult sent = errorreport::postSoapRequest(
        address, ns + QStringLiteral("SaveErrorDataForVB"), errorreport::envelopeText(ns, record));
    if (sent.sent)
        ui::dialogs().msgBox(QStringLiteral("The error report was sent"));
    else
        ui::dialogs().msgBox(QStringLiteral("The error report could not be sent: ") + sent.message
                                 + QStringLiteral("\r\nIt is saved as ") + path,
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
    accept();
}

namespace errorreport {

void showErrorDetails(const QString& text, const QString&, QWidget* form)
{
    frmDetailError f;
    f.errmsg = text;
    if (form) {
        f.formname = form->objectName();
        f.errform = form;
    }
    f.prepare();
    ui::dialogs().showModal(&f);
}

void registerErrorReport()
{
    ui::callbackRegistry().add(QStringLiteral("common.showErrorDetails"), [](const QVariantList& args) -> QVariant {
        QWidget* form = args.size() > 2 ? args.at(2).value<QWidget*>() : nullptr;
        showErrorDetails(args.value(0).toString(), args.value(1).toString(), form);
        return {};
    });
}

} // namespace errorreport
