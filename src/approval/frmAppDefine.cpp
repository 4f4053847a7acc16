/*
 * Edits the approval path of one transaction code in a grid, one step to a row. The form
 * alternates between two states: choosing a code in the combo, and editing its steps after Show,
 * until a successful save returns it to the first. Show fixes m_code, which both the load and the
 * save use. A cell edit passes through validateCell, then the CellEdited handler moves the cursor
 * and adds rows. Steps are written when Save is pressed, but a role confirmed during editing is
 * created at once.
 */
#include "approval/frmAppDefine.h"

#include "approval/roles.h"
#include "posting/approval/support.h"
#include "common/codelookup.h"
#include "common/globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/sqlwriter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

namespace approval {

namespace {

struct Entry {
    const char* caption;
    const char* code;
};
// The combo is filled in this order and codeAt turns its index back into a code, so a caption and
// its code must move together: index 0 gives PU, index 12 gives SA.
const Entry kTransactions[] = {
    {"GRN", "PU"},
    {"Issue to Department", "DI"},
    {"Receive from Department", "DR"},
    {"Issue to Job Work", "FI"},
    {"Receive from Job Work", "JR"},
    {"Purchase Return", "PR"},
    {"Indent Issue to Store", "II"},
    {"Indent Issue from Department", "ID"},
    {"Issue To Store", "SI"},
    {"Received from Store", "RS"},
    {"Issue To Indoor Patient", "IP"},
    {"Return from Indoor Patient", "RR"},
    {"Cash Sale", "SA"},
    {"Return Cash Sale", "SR"},
    {"Purchase Order", "PE"},
};
constexpr int kColType = 0, kColName = 1, kColRole = 2, kColRoleName = 3;

// Gives the name held for a code, or the trimmed code itself when the table has no such row. The
// table name is joined into the SQL text, so it must be a fixed name from the program; the code is
// bound as a parameter.
QString nameOf(const QString& table, const QString& code)
{
    db::Recordset rs = posting::query(connOr(nullptr), QStringLiteral("select name from ") + table
                                                           + QStringLiteral(" where code = ?"),
                                      {code});
    return rs.eof() ? code.trimmed() : fieldText(rs, QStringLiteral("name")).trimmed();
}

} // namespace

QString frmAppDefine::codeAt(int position)
{
    // A combo with no selection reports -1, which gives an empty code here, as does any position
    // from 15 up.
    if (position < 0 || position >= int(std::size(kTransactions)))
        return QString();
    return QString::fromLatin1(kTransactions[position].code);
}

frmAppDefine::frmAppDefine(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAppDefine"));
    setWindowTitle(QStringLiteral("Approval Define"));
    auto* lay = new QGridLayout(this);
    CmbTransaction = new QComboBox(this);
    CmbTransaction->setObjectName(QStringLiteral("CmbTransaction"));
    for (const Entry& e : kTransactions)
        CmbTransaction->addItem(QString::fromLatin1(e.caption));
    CmbTransaction->setCurrentIndex(0);
    CmdShow = new QPushButton(QStringLiteral("&Show"), this);
    CmdShow->setObjectName(QStringLiteral("CmdShow"));
    fg1 = new ui::FlexGrid(this);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    txdesc = new QLineEdit(this);
    txdesc->setObjectName(QStringLiteral("txdesc"));
    txdesc->setMaxLength(250);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    CmdCAncel = new QPushButton(QStringLiteral("E&xit"), this);
    CmdCAncel->setObjectName(QStringLiteral("CmdCAncel"));
    lay->addWidget(new QLabel(QStringLiteral("Transaction Code"), this), 0, 0);
    lay->addWidget(CmbTransaction, 0, 1);
    lay->addWidget(CmdShow, 0, 2);
    lay->addWidget(fg1, 1, 0, 1, 3);
    lay->addWidget(new QLabel(QStringLiteral("Description"), this), 2, 0);
    lay->addWidget(txdesc, 2, 1, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("F6: Delete Selected Approval Define"), this), 3, 0);
    lay->addWidget(cmdSave, 3, 1);
    lay->addWidget(CmdCAncel, 3, 2);
    resize(820, 600);

    connect(CmdShow, &QPushButton::clicked, this, &frmAppDefine::cmdshow_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { Cmdsave_Click(); });
    connect(CmdCAncel, &QPushButton::clicked, this, &QWidget::close);
    // Only the type and role cells open an editor; the two name columns are filled from the codes.
    // Row 0 is the heading.
    auto startEdit = [this](int keyAscii) {
        if (fg1->row() < 1 || (fg1->col() != kColType && fg1->col() != kColRole))
            return;
        QWidget* ed = fg1->editCell(ui::FlexGrid::EditorKind::Text, keyAscii);
        // A space, Enter or a double click starts the code afresh.
        if (auto* le = qobject_cast<QLineEdit*>(ed); le && keyAscii >= 0 && keyAscii <= 32)
            le->clear();
    };
    connect(fg1, &ui::FlexGrid::KeyPress, this, [startEdit](int& k) {
        // k is a reference, so the key is copied before it is zeroed; the editor then starts from
        // the copy.
        const int key = k;
        k = 0;
        startEdit(key);
    });
    // Key 0 falls in the range 0 to 32 tested above, so a double click opens an emptied editor.
    connect(fg1, &ui::FlexGrid::DblClick, this, [startEdit] { startEdit(0); });
    connect(fg1, &ui::FlexGrid::ValidateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        // The two flags have opposite senses: validateCell returns true to accept, cancel is true
        // to refuse.
        cancel = !validateCell(row, col, text);
    });
    connect(fg1, &ui::FlexGrid::CellEdited, this, [this](int row, int col) {
        // Entry runs from type to role, then to the type of the next row, with a blank row kept
        // below the cursor. After the role of row 1 in a grid of 2 rows, the grid grows to 3, the
        // cursor goes to row 2, and as that is the last row the grid grows to 4.
        if (col == kColType) {
            fg1->setRowCol(row, kColRole);
        } else if (col == kColRole) {
            if (row + 1 >= fg1->rows())
                fg1->setRows(fg1->rows() + 1);
            fg1->setRowCol(row + 1, kColType);
            if (fg1->row() == fg1->rows() - 1)
                fg1->setRows(fg1->rows() + 1);
        }
    });
    fg1colname();
    // Nothing can be saved before a code is shown.
    Enableddisabled(false);
}

// Cuts the grid back to the headings and one blank row, the state Report expects when it begins to
// write at row 1.
void frmAppDefine::fg1colname()
{
    fg1->setCols(4);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    const char* heads[] = {"Approval Type", "Name", "Role", "Role Name"};
    const int widths[] = {1500, 2500, 1500, 1500};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, widths[c]);
    }
}

// Choosing and editing exclude each other: while the grid is open the combo and Show are locked,
// so the steps on screen stay those of m_code. Exit is left out and works in both states.
void frmAppDefine::Enableddisabled(bool editing)
{
    CmbTransaction->setEnabled(!editing);
    CmdShow->setEnabled(!editing);
    fg1->setEnabled(editing);
    txdesc->setEnabled(editing);
    cmdSave->setEnabled(editing);
}

void frmAppDefine::cmdshow_Click()
{
    Enableddisabled(true);
    if (CmbTransaction->currentIndex() >= 0)
        m_code = codeAt(CmbTransaction->currentIndex());
    fg1->clear();
    fg1colname();
    Report();
    // The cursor starts on the first line's approval type, with the keyboard
    // there (Show itself is now disabled).
    fg1->setRowCol(1, kColType);
    fg1->setFocus();
}

void frmAppDefine::Report()
{
    // The condition on Store_Appdefinition.code drops steps that have no definition, in spite of
    // the outer join. The join to Store_Apptype does keep a step whose type is not in that table.
    db::Recordset rs = posting::query(
        connOr(nullptr),
        QStringLiteral("select Store_Appdeptr.Apptype, Store_Appdeptr.Role, Store_Appdefinition.description, "
                       "Store_Apptype.name from ((Store_Appdeptr left outer join Store_Appdefinition on "
                       "Store_Appdeptr.Appcode = Store_Appdefinition.code) left outer join Store_Apptype on "
                       "Store_Apptype.code = Store_Appdeptr.Apptype) where Store_Appdefinition.code = ?"),
        {m_code});
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        const QString role = fieldText(rs, QStringLiteral("Role")).trimmed();
        fg1->setTextMatrix(row, kColType, fieldText(rs, QStringLiteral("Apptype")).trimmed());
        fg1->setTextMatrix(row, kColName, fieldText(rs, QStringLiteral("name")).trimmed());
        fg1->setTextMatrix(row, kColRole, role);
        fg1->setTextMatrix(row, kColRoleName, nameOf(QStringLiteral("RoleMaster"), role));
        // The description belongs to the code, not to the step, so the join repeats it on each row
        // and setting it again changes nothing.
        txdesc->setText(fieldText(rs, QStringLiteral("description")));
        // Adding a row after each step means the next one has a row to go to and a blank one is
        // left at the end: 3 steps give 5 rows, namely the heading, rows 1 to 3 and the blank row
        // 4.
        fg1->setRows(fg1->rows() + 1);
    }
}

// Returns true only once the role has been made, with its code put in text. On each false return
// text is left as it was typed, and validateCell passes the false on so that the editor stays
// open.
bool frmAppDefine::offerRole(const QString& role, QString& text)
{
    // Never offer a role the Role Master would refuse after the Yes.
    if (role.size() > kRoleCodeLength) {
        ui::dialogs().msgBox(QStringLiteral("The role ") + role
                             + QStringLiteral(" is not in the Role Master, and a role code has 1 to 10 characters: "
                                              "type a shorter code, or one of the list"));
        return false;
    }
    const QString question =
        QStringLiteral("The role ") + role + QStringLiteral(" is not in the Role Master. Make it now, with you (")
        + gUserName.trimmed() + QStringLiteral(") as its member?");
    if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo, ui::MsgIcon::Question) == ui::MsgResult::Yes) {
        if (!makeRoleWithMember(role, gUserName))
            return false;
        text = role;
        return true;
    }
    ui::dialogs().msgBox(QStringLiteral("The role ") + role
                         + QStringLiteral(" is not in the Role Master: add it there (Master > Role Master) or "
                                          "choose a role of the list"));
    return false;
}

bool frmAppDefine::validateCell(int row, int col, QString& text)
{
    const bool type = col == kColType;
    // Cells of the other columns are accepted unchecked.
    if (!type && col != kColRole)
        return true;
    if (!type) {
        // A role the Role Master does not hold would leave the step with no
        // one to approve it: offer to make it (on a new database the list is
        // empty, so the manager's own role is offered).
        const QString typed = text.trimmed();
        QString role = typed;
        if (role.isEmpty() && posting::query(connOr(nullptr), QStringLiteral("select code from RoleMaster")).eof())
            role = gUserRole.trimmed();
        // A role that exists, or an empty one while the Role Master has rows, goes on to the
        // lookup below. The offer is made just for a code that is not there.
        if (!role.isEmpty() && !roleExists(role)) {
            if (!offerRole(role, text))
                return false;
            // text now holds the role offerRole made, which may be the manager's own rather than
            // what was typed, so the name is looked up by text.
            fg1->setTextMatrix(row, kColRoleName, nameOf(QStringLiteral("RoleMaster"), text));
            return true;
        }
    }
    const QString table = type ? QStringLiteral("Store_Apptype") : QStringLiteral("RoleMaster");
    // The lookup's result replaces the typed text, so the lines below work with the returned code.
    text = common::lookupTextCode(text.trimmed(), {table, QStringLiteral("code"), QStringLiteral("select * from ") + table,
                                                   QStringLiteral("name"), QString(), QStringLiteral("Search form")});
    // An empty code also clears the name, or the name of the former code would stay beside an
    // empty cell.
    fg1->setTextMatrix(row, type ? kColName : kColRoleName, text.isEmpty() ? QString() : nameOf(table, text));
    if (!type)
        return true;
    // Only types must be unique; one role may give several steps. Trimming and upper case make "ab
    // " and "AB" the same type, and blank rows are passed over, so an empty type does not clash
    // with them.
    for (int r = 1; r < fg1->rows(); ++r) {
        if (r == row || fg1->textMatrix(r, kColType).trimmed().isEmpty())
            continue;
        if (fg1->textMatrix(r, kColType).trimmed().toUpper() == text.trimmed().toUpper()) {
            ui::dialogs().msgBox(QStringLiteral("This (") + fg1->textMatrix(r, kColType).trimmed()
                                 + QStringLiteral(") Approval Type allready exist"));
            // A duplicate is accepted as an empty cell rather than refused with false, so the
            // editor closes and the name is cleared with it.
            text.clear();
            fg1->setTextMatrix(row, kColName, QString());
            return true;
        }
    }
    return true;
}

void frmAppDefine::removeCurrentStep()
{
    const int row = fg1->row();
    if (row < 1)
        return;
    const QString question = QStringLiteral("Do you want to remove this ") + fg1->textMatrix(row, kColType).trimmed()
                             + QStringLiteral(" Approval Define for this ") + fg1->textMatrix(row, kColRole).trimmed()
                             + QStringLiteral(" role?");
    if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo, ui::MsgIcon::Question, QString(), 2) == ui::MsgResult::Yes) {
        // The row is emptied and painted red but stays in the grid, so the numbers of the other
        // rows do not shift. The stored path is untouched until Save.
        for (int c = 0; c < fg1->cols(); ++c) {
            fg1->setTextMatrix(row, c, QString());
            fg1->setCellBackColorAt(row, c, QColor(255, 0, 0));
        }
    }
    fg1->setFocus();
}

bool frmAppDefine::Cmdsave_Click()
{
    QList<PathStep> steps;
    // Blank rows and removed ones are passed along as steps with empty strings, so
    // saveApprovalPath receives one entry for each row under the heading.
    for (int r = 1; r < fg1->rows(); ++r)
        steps << PathStep{fg1->textMatrix(r, kColType), fg1->textMatrix(r, kColRole)};
    // After a failed save the form stays in its editing state with the entries still in the grid.
    if (!saveApprovalPath(m_code, txdesc->text(), steps))
        return false;
    Enableddisabled(false);
    // The combo must be enabled first, because a disabled widget cannot take the focus.
    CmbTransaction->setFocus();
    return true;
}

// Returning true marks the key as handled; other keys go to the base form.
bool frmAppDefine::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->key() == Qt::Key_F6) {
        removeCurrentStep();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace approval
