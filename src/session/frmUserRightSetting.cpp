/*
 * Edits which main window menu entries are hidden from a user. The grid is built from
 * session::menuEntries(), one row per entry, and the entry's name links a grid row to its
 * StoreMenuItem row. Leaving the user box looks the code up and marks the stored entries with "Y";
 * OK writes the marks back and resets the grid for the next user. m_marksOf remembers whose marks
 * were read, so that the same user is not read twice over unsaved typing.
 */
#include "session/frmUserRightSetting.h"

#include "session/form_parts.h"
#include "session/menus.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/text.h"
#include "common/utility.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/VbError.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Grid columns, in the order of the headings set in mshflexgridLoad.
constexpr int kCaption = 0, kName = 1, kHide = 2;
// Loops over menu entries start here; starting lower would take in the headings or the blank
// hidden row.
constexpr int kFirstRow = 2;   // row 0 headings, row 1 hidden
}

frmUserRightSetting::frmUserRightSetting(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmUserRightSetting"));
    setWindowTitle(QStringLiteral("User's Right Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("User's Right Setting"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    session::enlargeFont(heading, 4);
    layout->addWidget(heading);

    auto* userRow = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("User Code"), this);
    txtUserCode = new QLineEdit(this);
    txtUserCode->setObjectName(QStringLiteral("txtUserCode"));
    userRow->addWidget(lbl);
    userRow->addWidget(txtUserCode, 1);
    layout->addLayout(userRow);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    fg1 = new ui::FlexGrid(frame);
    fg1->setObjectName(QStringLiteral("fg1"));
    frameLayout->addWidget(fg1);
    // The Hide column is typed into through the grid's own editor.
    fg1->setEditorFor([](int, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (col == kHide)
            return ui::FlexGrid::EditorKind::Text;
        return std::nullopt;
    });
    layout->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    resize(640, 520);

    // The lookup may replace the text typed, so the name is remembered as it stands afterwards. If
    // "ann" was looked up and the box then holds "ANN", the next validation finds the two equal,
    // ignoring case, and leaves the grid alone. An empty box skips the lookup.
    onValidate(txtUserCode, [this](bool&) {
        // The marks of the user shown are read once: read again as the focus
        // passes on, they would undo what the clerk typed over them.
        if (!txtUserCode->text().trimmed().isEmpty()
            && txtUserCode->text().trimmed().compare(m_marksOf, Qt::CaseInsensitive) == 0)
            return;
        try {
            if (!txtUserCode->text().trimmed().isEmpty()) {
                txtUserCode->setText(common::lookupTextCode(
                    txtUserCode->text(),
                    {QStringLiteral("userrole"), QStringLiteral("UserName"),
                     QStringLiteral("select username,Role from userrole"), QStringLiteral("username"),
                     QStringLiteral("Username`Role"), QStringLiteral("Search form")}));
            }
            loadUserRows();
            // Set last: when the lookup or the read fails, the new user is not taken as loaded and
            // the next validation tries again.
            m_marksOf = txtUserCode->text().trimmed();
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    mshflexgridLoad();
    fillfg1();
}

// Cutting the grid to two rows drops the entries of an earlier fill, which is why fillfg1 must
// follow each call of this method.
void frmUserRightSetting::mshflexgridLoad()
{
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setCols(3);
    fg1->setFixedCols(0);
    const char* heads[] = {"Caption", "Name", "Hide"};
    const int widths[] = {3500, 3500, 2000};
    for (int c = 0; c < 3; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setTextMatrix(1, c, QString());
        fg1->setColWidth(c, widths[c]);
        fg1->setFixedAlignment(c, 4);   // centre, centre
    }
    fg1->setRowHeight(1, 0);
}

// Appends without clearing, so a second call without mshflexgridLoad before it would list the
// entries twice. After that call the grid has 2 rows, so the first entry goes into row 2 and the
// count becomes 3.
void frmUserRightSetting::fillfg1()
{
    for (const auto& e : session::menuEntries()) {
        const int r = fg1->rows();
        fg1->setRows(r + 1);
        fg1->setTextMatrix(r, kCaption, QString::fromLatin1(e.caption));
        fg1->setTextMatrix(r, kName, QString::fromLatin1(e.name));
        fg1->setTextMatrix(r, kHide, QString());
    }
}

// Names are compared trimmed and in capitals, so a stored "mnuabc " finds the grid row "mnuAbc". A
// stored name without a grid row is passed over here, and the next save removes it, since only
// names in the grid are written back.
void frmUserRightSetting::loadUserRows()
{
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from StoreMenuItem where code='")
                                  + common::sqlEscape(txtUserCode->text()) + QLatin1Char('\''));
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = common::toText(rs.value(QStringLiteral("name")), QString()).trimmed().toUpper();
        for (int r = kFirstRow; r < fg1->rows(); ++r)
            if (fg1->textMatrix(r, kName).trimmed().toUpper() == name)
                fg1->setTextMatrix(r, kHide, QStringLiteral("Y"));
    }
    rs.close();
}

bool frmUserRightSetting::save()
{
    // Text still in the open cell editor must reach the grid first, or the last mark typed would
    // be missed below.
    if (!fg1->commitEdit())
        return false;
    const QString user = txtUserCode->text().trimmed();
    if (user.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Enter User Code"), ui::MsgButtons::OK);
        return false;
    }
    try {
        db::Connection& conn = common::connectionOr(nullptr);
        // The delete and the inserts stand or fall together.
        db::Transaction tx(conn);
        // All rows of the user go first, so an entry whose mark was removed does not linger and
        // one still marked is not stored twice. With no marks left, the user ends up with no rows.
        common::executeSql(QStringLiteral("delete from StoreMenuItem where code='") + common::sqlEscape(user)
                               + QLatin1Char('\''),
                           &conn);
        for (int r = kFirstRow; r < fg1->rows(); ++r) {
            const QString name = fg1->textMatrix(r, kName).trimmed();
            const QString hide = fg1->textMatrix(r, kHide).trimmed();
            // Only "Y" or "y" hides an entry; a blank or other text leaves it visible.
            if (name.isEmpty() || hide.toLower() != QLatin1String("y"))
                continue;
            // Runs on the connection that holds the transaction, so it is undone together with the
            // delete.
            common::executeSql(QStringLiteral("insert into StoreMenuItem (code, name) values ('")
                                   + common::sqlEscape(user) + QStringLiteral("', '") + common::sqlEscape(name)
                                   + QStringLiteral("')"),
                               &conn);
        }
        tx.commit();
    } catch (const vb::Error& e) {
        // The statement's failure has been shown; the user's rows are as before.
        common::logCaughtError(e, 1, QStringLiteral("Menu rights of ") + user + QStringLiteral(" not saved"), false);
        // The box and the marks stay as typed, so the clerk can press OK again.
        return false;
    }
    // The rebuilt grid has blank marks. The remembered name has to go with them: otherwise, typing
    // the same user again would count as already loaded and show no marks.
    mshflexgridLoad();
    fillfg1();
    txtUserCode->clear();
    m_marksOf.clear();
    return true;
}

// Escape closes the form without saving; other keys go to the base form.
bool frmUserRightSetting::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}
