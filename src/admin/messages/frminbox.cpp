/*
 * Shows two grids over the vqmsg table, one with the messages addressed to the logged-in user and
 * one with those that user sent, and writes the current row's text into a shared read-only box.
 * The constructor builds the controls, connects the signals and then runs loadLists, which F5
 * repeats. Both grids use one column order, so the other methods read cells by index, and the
 * message code in a zero-width column is the key for marking. Mouse and keyboard actions meet in
 * markCurrentRead and reply, which work on the current row of fg1.
 */
#include "admin/messages/frminbox.h"

#include "admin/messages/frmvqmsg.h"
#include "admin/messages/messages.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/VbError.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using ui::named;
const QColor kUnread(0, 255, 0);   // 65280
const QColor kRead(255, 255, 255);
// These positions follow the select lists in loadList: code is the sixth column and isread the
// fifth, counted from 0. A column added ahead of them in either query shifts both constants.
constexpr int kCode = 5;
constexpr int kIsRead = 4;

// Seven columns match the longer of the two queries, the received one, which ends in detailmsg at
// index 6.
ui::FlexGrid* makeGrid(QWidget* parent, const char* name)
{
    auto* g = named(new ui::FlexGrid(parent), name);
    g->setCols(7);
    g->setFixedCols(0);
    return g;
}

} // namespace

frminbox::frminbox(QWidget* parent) : QWidget(parent), m_runtime(this)
{
    setObjectName(QStringLiteral("frminbox"));
    setWindowTitle(QStringLiteral("VQ Message Inbox"));
    auto* top = new QVBoxLayout(this);
    Label1 = named(new QLabel(this), "Label1");
    top->addWidget(Label1);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    fg1 = makeGrid(SSTab1, "fg1");
    fgsend = makeGrid(SSTab1, "fgsend");
    SSTab1->addTab(fg1, QStringLiteral("Inbox"));
    SSTab1->addTab(fgsend, QStringLiteral("Sent Items"));
    top->addWidget(SSTab1, 3);
    Label2 = named(new QLabel(QStringLiteral("Message"), this), "Label2");
    top->addWidget(Label2);
    txtmsg = named(new QPlainTextEdit(this), "txtmsg");
    txtmsg->setReadOnly(true);
    // The message box takes the room a large window gives.
    top->addWidget(txtmsg, 2);
    auto* bottom = new QHBoxLayout;
    Label3 = named(new QLabel(QStringLiteral("F5 :  REFRESH"), this), "Label3");
    Command1 = named(new QPushButton(QStringLiteral("&Send New Message "), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("E&xit Message Inbox"), this), "Command2");
    bottom->addWidget(Label3);
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    top->addLayout(bottom);
    resize(900, 600);

    m_runtime.setKeyPreview([this](QKeyEvent* e) { return formKeyDown(e); });
    connect(fg1, &ui::FlexGrid::RowColChange, this, [this] { showMessage(fg1, true); });
    connect(fgsend, &ui::FlexGrid::RowColChange, this, [this] { showMessage(fgsend, false); });
    connect(fg1, &ui::FlexGrid::Click, this, &frminbox::fg1_Click);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frminbox::fg1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &frminbox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // This comes last because loading writes to Label1, both grids and txtmsg. A vb::Error in it
    // ends in a message box, so the window still opens.
    loadLists();
}

void frminbox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The parent is a QMdiSubWindow when the main window hosts the form; under another parent
    // nothing is maximized. The zero timer puts the call off until the current show event is done,
    // and with sub as context object the call is dropped if the subwindow is gone by then.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        QTimer::singleShot(0, sub, &QMdiSubWindow::showMaximized);
}

void frminbox::loadLists()
{
    Label1->setText(QStringLiteral("Message Box of User -  ") + messages::paddedUser());
    // One try covers both lists, so a failure in the received list also skips the sent one and the
    // user sees one message.
    try {
        loadList(fg1, true);
        loadList(fgsend, false);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::failureText(e));
    }
    // Clearing after the loads also removes text that a row change during the filling put there
    // through showMessage.
    txtmsg->clear();
}

void frminbox::loadList(ui::FlexGrid* grid, bool received)
{
    const QString me = QLatin1Char('\'') + common::sqlEscape(messages::paddedUser()) + QLatin1Char('\'');
    // The two queries differ in which side is the user and which is shown in column 0. detailmsg
    // stands last so that the columns they share keep the same index.
    const QString sql = received ? QStringLiteral("select fuser, message, sendtime, readtime, isread, code, detailmsg "
                                                  "from vqmsg where touser = ")
                                       + me + QStringLiteral(" order by sendtime desc")
                                 : QStringLiteral("select touser, message, sendtime, readtime, isread, code "
                                                  "from vqmsg where fuser = ")
                                       + me + QStringLiteral(" order by sendtime desc");
    db::Recordset rs;
    common::openRecordset(rs, sql);
    // Cutting the grid to its heading row drops the rows of an earlier load before the new ones
    // arrive.
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setDataSource(rs);
    rs.close();
    // Each row with a name costs one lookup in userrole. A match turns "RAM" with empid 12 into
    // "RAM(12)"; without a match the cell keeps the name as stored.
    for (int r = 1; r < grid->rows(); ++r) {
        const QString name = grid->textMatrix(r, 0);
        if (!name.trimmed().isEmpty()) {
            db::Recordset u;
            common::openRecordset(u, QStringLiteral("select empid from userrole where username = '")
                                         + common::sqlEscape(name) + QLatin1Char('\''),
                                  db::CursorType::Static, db::LockType::ReadOnly, nullptr, false, true);
            if (!u.eof())
                grid->setTextMatrix(r, 0, name.trimmed() + QLatin1Char('(') + common::toText(u.value(0)) + QLatin1Char(')'));
        }
        // Unread rows are coloured in the three columns that have a width. A value other than N,
        // in either case, keeps the grid's own colour.
        if (grid->textMatrix(r, kIsRead).trimmed().toUpper() == QLatin1String("N"))
            for (int c = 0; c < 3; ++c)
                grid->setCellBackColorAt(r, c, kUnread);
    }
    // Width 0 hides readtime, isread and code, which stay readable through textMatrix.
    const int widths[] = {1500, 7200, 2000, 0, 0, 0};
    for (int c = 0; c < 6; ++c)
        grid->setColWidth(c, widths[c]);
}

// Undoes the "(empid)" that loadList appends: "RAM(12)" gives "RAM", and a cell without a bracket
// comes back whole. A user name that itself contains "(" is cut there as well.
QString frminbox::nameOf(const ui::FlexGrid* grid, int row)
{
    const QString cell = grid->textMatrix(row, 0);
    const qsizetype at = cell.indexOf(QLatin1Char('('));
    return at < 0 ? cell : cell.left(at);
}

void frminbox::showMessage(ui::FlexGrid* grid, bool received)
{
    const int r = grid->row();
    // Row changes can also land on the heading or arrive while the grid has no data row; the box
    // then keeps its present text.
    if (r < grid->fixedRows() || r >= grid->rows())
        return;
    const QString other = nameOf(grid, r).toUpper();
    const QString me = messages::paddedUser().toUpper();
    QStringList lines;
    lines << (received ? QStringLiteral("Send By   -  ") + other : QStringLiteral("Send To   -  ") + other)
          << (received ? QStringLiteral("Send To   -  ") + me : QStringLiteral("Send By   -  ") + me)
          << QStringLiteral("Send Date -  ") + grid->textMatrix(r, 2).toUpper() << QString()
          << QStringLiteral("Message :  ") << QString() << grid->textMatrix(r, 1);
    // The sent query has no detailmsg, so column 6 is read for received messages and added when it
    // is not blank.
    if (received && !grid->textMatrix(r, 6).trimmed().isEmpty())
        lines << grid->textMatrix(r, 6);
    txtmsg->setPlainText(lines.join(QStringLiteral("\r\n")));
}

bool frminbox::markCurrentRead()
{
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows() || fg1->textMatrix(r, kCode).trimmed().isEmpty())
        return false;
    // The database is written first. If that fails, the row keeps its colour and its N, and the
    // false result stops the Enter key from going on to a reply.
    try {
        messages::markRead(fg1->textMatrix(r, kCode));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::failureText(e));
        return false;
    }
    fg1->setTextMatrix(r, kIsRead, QStringLiteral("Y"));
    for (int c = 0; c < 3; ++c)
        fg1->setCellBackColorAt(r, c, kRead);
    return true;
}

void frminbox::fg1_Click()
{
    // mouseRow tells where the click fell, while markCurrentRead uses the current row. Without
    // this test a click on the heading would mark whichever row happened to be current.
    if (fg1->mouseRow() >= 1)
        markCurrentRead();
}

void frminbox::fg1_DblClick()
{
    if (fg1->mouseRow() >= 1)
        reply();
}

void frminbox::reply()
{
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows() || fg1->textMatrix(r, kCode).trimmed().isEmpty())
        return;
    frmvqmsg compose(this);
    // The recipient is the sender's name without the empid, and the box is locked so that the
    // reply goes to that user. More User in the dialog can still add others.
    compose.Combo1->setEditText(nameOf(fg1, r));
    compose.Combo1->setEnabled(false);
    ui::dialogs().showModal(&compose);
}

void frminbox::Command1_Click()
{
    frmvqmsg compose(this);
    ui::dialogs().showModal(&compose);
}

bool frminbox::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        loadLists();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    // The keyboard's click and double click on a received message.
    const QWidget* focus = focusWidget();
    // The focus is looked for inside fg1, so Space and Enter keep their usual effect in the sent
    // list and on the buttons.
    if (focus && fg1->isAncestorOf(focus) && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Space) {
            markCurrentRead();
            return true;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter marks the row before it opens the reply, and opens none when the row has no
            // message or the marking failed.
            if (markCurrentRead())
                reply();
            return true;
        }
    }
    return false;
}
