/*
 * Runs a small modal text prompt whose input and result are plain public fields. The caller fills
 * oldnarration, labelCaption and isblankNOtAllowed before showing it, since they are read at each
 * show. Afterwards quit tells whether newnarration holds an accepted text. Both ways out pass
 * through ok() or reject(), which keep that pair in step.
 */
#include "patient/dialogs/FrmGetNarration.h"

#include "common/text.h"
#include "platform/ui/Named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqCOMMON {

namespace {
constexpr int kMaxNarration = 255;
}

FrmGetNarration::FrmGetNarration(QWidget* parent)
    : ui::VqForm(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmGetNarration"));
    setWindowTitle(QStringLiteral("Narration"));
    lblCaption = ui::named(new QLabel(this), "lblCaption");
    TxtNarration = ui::named(new QPlainTextEdit(this), "TxtNarration");
    // Tab moves on to the buttons instead of being typed into the narration.
    TxtNarration->setTabChangesFocus(true);
    cmdOK = ui::named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    CmdCancel = ui::named(new QPushButton(QStringLiteral("Cancel"), this), "CmdCancel");
    for (QPushButton* b : {cmdOK, CmdCancel})
        b->setAutoDefault(false);
    // The box holds at most 255 characters, typed or pasted.
    connect(TxtNarration, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = TxtNarration->toPlainText();
        if (t.size() > kMaxNarration) {
            // Setting the text raises textChanged again; the second pass finds exactly 255
            // characters and stops, so the recursion ends there. The cursor has to be put back at
            // the end because replacing the text resets it.
            TxtNarration->setPlainText(t.left(kMaxNarration));
            TxtNarration->moveCursor(QTextCursor::End);
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(CmdCancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblCaption);
    root->addWidget(TxtNarration, 1);
    root->addLayout(buttons);
    resize(420, 200);
}

void FrmGetNarration::showEvent(QShowEvent* event)
{
    TxtNarration->setPlainText(common::toText(oldnarration).trimmed());
    if (!labelCaption.trimmed().isEmpty())
        lblCaption->setText(labelCaption);
    // Set at each show in both directions, so one dialog object can serve compulsory and optional
    // prompts in turn.
    CmdCancel->setVisible(!isblankNOtAllowed);
    ui::VqForm::showEvent(event);
    TxtNarration->moveCursor(QTextCursor::End);
    TxtNarration->setFocus();
}

QString FrmGetNarration::text() const
{
    return TxtNarration->toPlainText();
}

// Text made only of spaces or line breaks counts as blank.
bool FrmGetNarration::chkBlankAllowed() const
{
    return !isblankNOtAllowed || !TxtNarration->toPlainText().trimmed().isEmpty();
}

void FrmGetNarration::ok()
{
    if (!chkBlankAllowed())
        return;
    // The text is kept as typed, outer spaces included, although the old narration was trimmed
    // when it was loaded.
    newnarration = TxtNarration->toPlainText();
    quit = false;
    done(QDialog::Accepted);
}

// QDialog sends Esc and the closing of the window through reject(), so refusing here covers those
// ways out as well as the button. newnarration is left untouched.
void FrmGetNarration::reject()
{
    // A compulsory narration is left only by OK.
    if (isblankNOtAllowed)
        return;
    quit = true;
    ui::VqForm::reject();
}

FrmServiceNarration::FrmServiceNarration(QWidget* parent)
    : FrmGetNarration(parent)
{
    setObjectName(QStringLiteral("FrmServiceNarration"));
}

} // namespace vqCOMMON
