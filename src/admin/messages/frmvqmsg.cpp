/*
 * Composes one message and hands it with a list of recipients to messages::sendMessage. The first
 * recipient comes from the editable box Combo1; a grid of users, hidden until btnMoreUser_Click,
 * adds each row that has both a mark and a name. The text can make a round trip through the modal
 * FrmCreateMessage. The dialog closes with accept after a successful send and stays open, text
 * intact, after a failed one.
 */
#include "admin/messages/frmvqmsg.h"

#include "admin/messages/FrmCreateMessage.h"
#include "admin/messages/messages.h"
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using ui::named;
// Both widths are in twips and go through twipsToPixels: the narrow one for the message alone, the
// wide one once the user grid is shown.
constexpr int kNarrow = 6000;
constexpr int kWide = 9000;
} // namespace

frmvqmsg::frmvqmsg(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmvqmsg"));
    setWindowTitle(QStringLiteral("VQ Messaging Service"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    Label1 = named(new QLabel(QStringLiteral("User"), this), "Label1");
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo1->setEditable(true);
    // A name typed by hand is used as the recipient but is not added to the drop-down list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label2 = named(new QLabel(QStringLiteral("Message"), this), "Label2");
    txtmsg = named(new QPlainTextEdit(this), "txtmsg");
    btnMoreUser = named(new QPushButton(QStringLiteral("More User"), this), "btnMoreUser");
    cmdTemplate = named(new QPushButton(QStringLiteral("&Template"), this), "cmdTemplate");
    Command1 = named(new QPushButton(QStringLiteral("Send Message"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Cancel"), this), "Command2");
    left->addWidget(Label1, 0, 0);
    left->addWidget(Combo1, 0, 1);
    left->addWidget(Label2, 1, 0, Qt::AlignTop);
    left->addWidget(txtmsg, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnMoreUser, cmdTemplate, Command1, Command2}) {
        // In a QDialog, push buttons are auto-default, so Enter in the recipient box could press
        // one of them. Switching that off leaves sending to a deliberate press of the button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    left->addLayout(buttons, 2, 0, 1, 2);
    outer->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    fg1 = named(new ui::FlexGrid(this), "fg1");
    Command3 = named(new QPushButton(QStringLiteral("Select ALL"), this), "Command3");
    btnunselAll = named(new QPushButton(QStringLiteral("Un Select All"), this), "btnunselAll");
    right->addWidget(fg1);
    auto* sel = new QHBoxLayout;
    for (QPushButton* b : {Command3, btnunselAll}) {
        b->setAutoDefault(false);
        sel->addWidget(b);
        b->hide();
    }
    right->addLayout(sel);
    outer->addLayout(right);
    fg1->hide();
    // 2300 is the sum of the two column widths, 500 and 1800, that btnMoreUser_Click sets; 400 is
    // spare room beside them.
    fg1->setFixedWidth(ui::FlexGrid::twipsToPixels(2300 + 400));

    // If the names can't be read, the dialog still opens and a recipient can be typed.
    try {
        for (const QString& u : messages::userNames())
            Combo1->addItem(u);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::failureText(e));
    }
    // An editable combo box selects its first item when items are added, so without this line the
    // first user would stand there as the recipient. reply in the inbox sets its own name after
    // this constructor has run.
    Combo1->setEditText(QString());
    resize(ui::FlexGrid::twipsToPixels(kNarrow), 320);

    connect(btnMoreUser, &QPushButton::clicked, this, &frmvqmsg::btnMoreUser_Click);
    connect(Command3, &QPushButton::clicked, this, &frmvqmsg::selectallusers);
    connect(btnunselAll, &QPushButton::clicked, this, &frmvqmsg::Unselectallusers);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmvqmsg::markcell);
    connect(cmdTemplate, &QPushButton::clicked, this, &frmvqmsg::cmdTemplate_Click);
    connect(Command1, &QPushButton::clicked, this, &frmvqmsg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmvqmsg::selectallusers()
{
    for (int r = 1; r < fg1->rows(); ++r)
        fg1->setTextMatrix(r, 0, QStringLiteral("X"));
}

void frmvqmsg::Unselectallusers()
{
    for (int r = 1; r < fg1->rows(); ++r)
        fg1->setTextMatrix(r, 0, QString());
}

// Toggles the mark of the current row and steps down one row, so repeated Enter or Space presses
// run through the list. On the last row the selection stays where it is.
void frmvqmsg::markcell()
{
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows())
        return;
    fg1->setTextMatrix(r, 0, fg1->textMatrix(r, 0).trimmed().isEmpty() ? QStringLiteral("X") : QString());
    if (r < fg1->rows() - 1)
        fg1->setRow(r + 1);
}

void frmvqmsg::btnMoreUser_Click()
{
    Command3->show();
    btnunselAll->show();
    resize(ui::FlexGrid::twipsToPixels(kWide), height());
    fg1->show();
    // A grid that has no data row yet gets its shape here. Later presses skip this, so existing
    // rows and their marks survive.
    if (fg1->rows() < 2) {
        fg1->setCols(2);
        fg1->setRows(2);
        fg1->setFixedRows(1);
        fg1->setFixedCols(0);
    }
    fg1->setTextMatrix(0, 0, QStringLiteral("Sel."));
    fg1->setTextMatrix(0, 1, QStringLiteral("Users"));
    fg1->setColWidth(0, 500);
    fg1->setColWidth(1, 1800);
    QStringList users;
    try {
        users = messages::userNames();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::failureText(e));
        return;
    }
    // Each press adds a row per user; the names go into rows 1 to n.
    int n = 0;
    // Starting from two rows, three users give five: the heading, names in rows 1 to 3 and a blank
    // row 4. This is why Command1_Click tests the name as well as the mark.
    for (const QString& u : users) {
        fg1->setRows(fg1->rows() + 1);
        fg1->setTextMatrix(++n, 1, u);
    }
    fg1->setRow(1);
    fg1->setCol(1);
}

void frmvqmsg::cmdTemplate_Click()
{
    FrmCreateMessage t(this);
    t.MessageString = txtmsg->toPlainText();
    ui::dialogs().showModal(&t);
    // quite is true when the template dialog's text is to be taken over; otherwise the message
    // stays as it was typed.
    if (t.quite)
        txtmsg->setPlainText(t.MessageString);
    setFocusTo(txtmsg);
}

void frmvqmsg::Command1_Click()
{
    const QString to = Combo1->currentText();
    // A blank recipient box ends the send without a message, even when users are marked in the
    // grid.
    if (to.trimmed().isEmpty())
        return;
    QStringList recipients{to};
    // isHidden reports the grid's own hide or show state and doesn't depend on whether the dialog
    // is on screen, so marks count once More User has shown the grid.
    if (!fg1->isHidden())
        for (int r = 1; r < fg1->rows(); ++r)
            if (!fg1->textMatrix(r, 0).trimmed().isEmpty() && !fg1->textMatrix(r, 1).trimmed().isEmpty())
                recipients << fg1->textMatrix(r, 1);
    try {
        messages::sendMessage(recipients, txtmsg->toPlainText());
    } catch (const vb::Error& e) {
        // Nothing was sent; the text stays for another try.
        ui::dialogs().msgBox(common::failureText(e));
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Message Sent"));
    // Reached after a send that threw nothing; accept closes the dialog.
    accept();
}

bool frmvqmsg::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    const QWidget* focus = focusWidget();
    // The keys act as a mark while the focus is inside the grid; in the message text Enter and
    // Space must go on typing.
    if (focus && fg1->isAncestorOf(focus) && event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        markcell();
        return true;
    }
    return false;
}
