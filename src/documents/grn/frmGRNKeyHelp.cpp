/*
 * Builds a small window that lists shortcut keys as labels under a bold heading, with a Close
 * button. The lines come from keyLines() or from the caller, and both constructors end in the one
 * that lays out the labels. The lines are text only: keys such as F7 and F12 are handled in
 * frmGRNdocument::formKeyDown, so a key changed there must be changed here too.
 */
#include "documents/grn/frmGRNKeyHelp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace grn {

QStringList frmGRNKeyHelp::keyLines(bool purchaseReturn)
{
    QStringList keys{QStringLiteral("F4: Save & Print"),
                     QStringLiteral("F6: Delete Item Entry"),
                     QStringLiteral("F7: Add Narration"),
                     QStringLiteral("F8: Comments"),
                     QStringLiteral("F9: Items Tab"),
                     QStringLiteral("F12: Other Information")};
    // Order lines are taken into receipts only.
    if (!purchaseReturn)
        keys << QStringLiteral("Ctrl+F7: Choose Purchase Order to Adjust");
    // Added after the condition so that Ctrl+F7 stands between F12 and Alt+F2: a receipt shows 11
    // lines, a return 10.
    keys << QStringLiteral("Alt+F2: New Item for the Supplier") << QStringLiteral("Alt+F5: Bill series")
         << QStringLiteral("Enter: Next Field") << QStringLiteral("Esc: Close the Window");
    return keys;
}

frmGRNKeyHelp::frmGRNKeyHelp(bool purchaseReturn, QWidget* parent)
    : frmGRNKeyHelp(keyLines(purchaseReturn), parent)
{
}

frmGRNKeyHelp::frmGRNKeyHelp(const QStringList& keys, QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGRNKeyHelp"));
    setWindowTitle(QStringLiteral("Help.."));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("Short Cut Keys:"), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    lay->addWidget(head);
    for (const QString& k : keys) {
        auto* l = new QLabel(k, this);
        // Plain text keeps a caller's line with tag-like text in it from being read as markup.
        l->setTextFormat(Qt::PlainText);
        lay->addWidget(l);
    }
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    lay->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

bool frmGRNKeyHelp::formKeyDown(QKeyEvent* e)
{
    // Esc ends in accept(), as the Close button does, so the result code is the same.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F1) {
        accept();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace grn
