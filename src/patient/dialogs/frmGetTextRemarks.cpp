/*
 * Shows a multi-line editor that works directly on the caller's strRemarks. The field is both
 * input and output: it is loaded at each show and written back only by ok(). The buttons and the
 * keys F2 and Esc lead to the same two methods, so both routes behave alike.
 */
#include "patient/dialogs/frmGetTextRemarks.h"

#include "platform/ui/Named.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqCOMMON {

frmGetTextRemarks::frmGetTextRemarks(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGetTextRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    lblcap = ui::named(new QLabel(this), "lblcap");
    txtMultiline = ui::named(new QPlainTextEdit(this), "txtMultiline");
    cmdOK = ui::named(new QPushButton(QStringLiteral("F2: &Ok"), this), "cmdOK");
    cmdCancel = ui::named(new QPushButton(QStringLiteral("Esc: Cancel"), this), "cmdCancel");
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblcap);
    root->addWidget(txtMultiline, 1);
    root->addLayout(buttons);
    resize(520, 300);
}

void frmGetTextRemarks::showEvent(QShowEvent* event)
{
    // Loaded here and not in the constructor, because the caller sets the fields after creating
    // the form. Showing the form again drops any typing that was not accepted.
    txtMultiline->setPlainText(strRemarks);
    lblcap->setText(strHeaderCaption);
    ui::VqForm::showEvent(event);
    txtMultiline->moveCursor(QTextCursor::End);
    txtMultiline->setFocus();
}

void frmGetTextRemarks::ok()
{
    // No trimming, length limit or blank check is applied; an empty text is accepted and clears
    // the remarks.
    strRemarks = txtMultiline->toPlainText();
    done(QDialog::Accepted);
}

// Gives true for the two keys it has acted on and false for the others, which are left to normal
// handling.
bool frmGetTextRemarks::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        ok();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace vqCOMMON
