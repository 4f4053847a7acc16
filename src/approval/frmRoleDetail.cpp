/*
 * Shows the roles and the members of the chosen one, and edits that membership; a second dialog
 * creates a role or opens an existing one. Choosing a role copies its code and name into two
 * labels, which the edit and the save then use as the current role. Edit hides the role list and
 * opens the list of users, from which members are added to the grid. Additions and removals stay
 * in that grid until Save passes the whole list to saveRoleMembers. The dialog tells a new role
 * from an existing one by whether its code was set before it was shown.
 */
#include "approval/frmRoleDetail.h"

#include "approval/roles.h"
#include "posting/approval/support.h"
#include "common/codelookup.h"
#include "controls/HelpPanel.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "posting/sqlwriter.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace approval {

namespace {
// Marks the row of a member taken out but not yet saved.
const QColor kRemovedColor(255, 0, 0);

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

frmRoleDetail::frmRoleDetail(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmRoleDetail"));
    setWindowTitle(QStringLiteral("Role Define"));
    auto* lay = new QHBoxLayout(this);
    auto* roles = new QVBoxLayout;
    roles->addWidget(new QLabel(QStringLiteral("Roles"), this));
    fgRole = new ui::FlexGrid(this);
    fgRole->setObjectName(QStringLiteral("fgRole"));
    roles->addWidget(fgRole, 1);
    CmdAddRole = button(this, "CmdAddRole", "Add New Role");
    roles->addWidget(CmdAddRole);
    auto* selected = new QVBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("Selected Role"), this));
    lblRoleCode = new QLabel(this);
    lblRoleCode->setObjectName(QStringLiteral("lblRoleCode"));
    lblRoleName = new QLabel(this);
    lblRoleName->setObjectName(QStringLiteral("lblRoleName"));
    selected->addWidget(lblRoleCode);
    selected->addWidget(lblRoleName);
    fgUser = new ui::FlexGrid(this);
    fgUser->setObjectName(QStringLiteral("fgUser"));
    selected->addWidget(fgUser, 1);
    cmdedit = button(this, "cmdedit", "Edit");
    cmdsave = button(this, "cmdsave", "Save");
    selected->addWidget(cmdedit);
    selected->addWidget(cmdsave);
    // The panel supplies two widgets that are placed separately below: its mark beside the key
    // hints and its frame underneath them.
    m_help = std::make_unique<controls::HelpPanel>(
        this, controls::HelpPanelNames{"Labhelp", "frmhelp", "Lblhelp", "cmdhelp"},
        QStringLiteral("You can create different user group and select under these group"));
    auto* keys = new QHBoxLayout;
    keys->addWidget(new QLabel(QStringLiteral("F2: View the Role    F6: Delete Selected User Entries"), this), 1);
    keys->addWidget(m_help->mark);
    selected->addLayout(keys);
    selected->addWidget(m_help->frame);
    Frmusercode = new QFrame(this);
    Frmusercode->setObjectName(QStringLiteral("Frmusercode"));
    auto* users = new QVBoxLayout(Frmusercode);
    users->addWidget(new QLabel(QStringLiteral("All User"), Frmusercode));
    fgSelectUser = new ui::FlexGrid(Frmusercode);
    fgSelectUser->setObjectName(QStringLiteral("fgSelectUser"));
    users->addWidget(fgSelectUser, 1);
    cmdhide = button(Frmusercode, "cmdhide", "Hide");
    users->addWidget(cmdhide);
    lay->addLayout(roles, 1);
    lay->addLayout(selected, 1);
    lay->addWidget(Frmusercode, 1);
    resize(900, 600);

    connect(fgRole, &ui::FlexGrid::DblClick, this, &frmRoleDetail::chooseRole);
    connect(fgRole, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Enter (13) chooses the role as a double click does, and is zeroed once used.
        if (k == 13) {
            k = 0;
            chooseRole();
        }
    });
    connect(fgSelectUser, &ui::FlexGrid::DblClick, this, &frmRoleDetail::addSelectedUser);
    connect(fgSelectUser, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13) {
            k = 0;
            addSelectedUser();
        }
    });
    connect(cmdedit, &QPushButton::clicked, this, &frmRoleDetail::cmdEdit_Click);
    connect(cmdsave, &QPushButton::clicked, this, [this] { Cmdsave_Click(); });
    connect(cmdhide, &QPushButton::clicked, this, &frmRoleDetail::cmdhide_Click);
    connect(CmdAddRole, &QPushButton::clicked, this, &frmRoleDetail::CmdAddRole_Click);

    // The form opens in its viewing state: the role list is shown, the user list is hidden and the
    // members cannot be changed. cmdhide_Click and a successful save return to it.
    Frmusercode->hide();
    fgUser->setEnabled(false);
    Enableddisabled(true);
    setupGrid(fgRole, "Code", 0, "Name", 2000);
    setupGrid(fgUser, "Code", 0, "Name", 2000);
    loadRolMaster();
}

// Defined here, where HelpPanel is a complete type, as a unique_ptr to it needs that for deletion.
frmRoleDetail::~frmRoleDetail() = default;

void frmRoleDetail::Labhelp_Click()
{
    m_help->show();
}

void frmRoleDetail::cmdhelp_Click()
{
    m_help->hide();
}

// Resets a two-column grid to its headings and one blank row. A width of 0 hides a column while
// its text can still be read, which is how the role and member grids carry their code.
void frmRoleDetail::setupGrid(ui::FlexGrid* g, const char* h0, int w0, const char* h1, int w1)
{
    g->clear();
    g->setCols(2);
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setTextMatrix(0, 0, QString::fromLatin1(h0));
    g->setTextMatrix(0, 1, QString::fromLatin1(h1));
    g->setColWidth(0, w0);
    g->setColWidth(1, w1);
}

void frmRoleDetail::loadRolMaster()
{
    // Starting afresh lets the list be loaded again after a role is added, without leaving old
    // rows behind.
    setupGrid(fgRole, "Code", 0, "Name", 2000);
    db::Recordset rs = posting::query(connOr(nullptr), QStringLiteral("select code, name from RoleMaster order by name"));
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        fgRole->setTextMatrix(row, 0, fieldText(rs, QStringLiteral("code")).trimmed());
        fgRole->setTextMatrix(row, 1, fieldText(rs, QStringLiteral("name")).trimmed());
        // One row is added for each role read, so 4 roles give 6 rows with the heading and a blank
        // last row.
        fgRole->setRows(fgRole->rows() + 1);
    }
}

// Covers only the role list and its Add button. Hiding them during an edit keeps another role from
// being chosen while the member grid holds unsaved changes.
void frmRoleDetail::Enableddisabled(bool on)
{
    fgRole->setVisible(on);
    CmdAddRole->setVisible(on);
}

void frmRoleDetail::chooseRole()
{
    setupGrid(fgUser, "Code", 0, "Name", 2000);
    const int row = fgRole->row();
    if (row < 1)
        return;
    // The blank last row can be chosen as well: it empties both labels, and then Edit and Save ask
    // for a role first.
    lblRoleCode->setText(fgRole->textMatrix(row, 0));
    lblRoleName->setText(fgRole->textMatrix(row, 1));
    db::Recordset rs = posting::query(connOr(nullptr),
                                      QStringLiteral("select Usercode from UserInRole where Rolecode = ? order by Usercode"),
                                      {lblRoleCode->text()});
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        const QString user = fieldText(rs, QStringLiteral("Usercode")).trimmed();
        // The user code goes into both columns, since there is no separate name here: column 0 is
        // hidden, and column 1 is the one shown, compared and saved.
        fgUser->setTextMatrix(r, 0, user);
        fgUser->setTextMatrix(r, 1, user);
        fgUser->setRows(fgUser->rows() + 1);
    }
}

void frmRoleDetail::cmdEdit_Click()
{
    // The labels stand for the chosen role; the edit is refused when both are blank.
    if (lblRoleCode->text().trimmed().isEmpty() && lblRoleName->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("First select Role Name and Role Code"));
        return;
    }
    fgUser->setEnabled(true);
    Enableddisabled(false);
    Frmusercode->show();
    // The widths are the reverse of the other grids: here the code in column 0 is shown, and the
    // user's role in column 1 is hidden.
    setupGrid(fgSelectUser, " User Code", 2000, "Name", 0);
    db::Recordset rs = posting::query(connOr(nullptr), QStringLiteral("select username, role from userrole order by username"));
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        fgSelectUser->setTextMatrix(r, 0, fieldText(rs, QStringLiteral("username")).trimmed());
        fgSelectUser->setTextMatrix(r, 1, fieldText(rs, QStringLiteral("role")).trimmed());
        fgSelectUser->setRows(fgSelectUser->rows() + 1);
    }
    fgSelectUser->setFocus();
}

void frmRoleDetail::addSelectedUser()
{
    const int row = fgSelectUser->row();
    if (row < 1)
        return;
    const QString user = fgSelectUser->textMatrix(row, 0);
    // The comparison ignores case and outer spaces, so "ann" is refused when "ANN" is a member.
    // The blank last row takes part too, so a blank pick is refused here and does not become a
    // member. A removed member's row is empty, so that user can be added again.
    for (int r = 1; r < fgUser->rows(); ++r) {
        if (fgUser->textMatrix(r, 1).trimmed().toUpper() == user.trimmed().toUpper()) {
            ui::dialogs().msgBox(QStringLiteral("The user traying to add is allready present in the role"));
            return;
        }
    }
    // The grid keeps one blank row at the end: the new member takes it.
    const int last = fgUser->rows() - 1;
    // With 2 members the grid has 4 rows, so the new one goes into row 3 and the grid grows to 5.
    // Only column 1 is filled, as the save reads no other.
    fgUser->setTextMatrix(last, 1, user);
    fgUser->setRows(fgUser->rows() + 1);
}

void frmRoleDetail::removeCurrentMember()
{
    const int row = fgUser->row();
    // The grid is enabled only while a role is being edited, so F6 does nothing when the form just
    // shows one.
    if (!fgUser->isEnabled() || row < 1)
        return;
    const QString question = QStringLiteral("Do you want to remove this ") + fgUser->textMatrix(row, 1)
                             + QStringLiteral(" user for this ") + fgUser->textMatrix(row, 0).trimmed()
                             + QStringLiteral(" group?");
    if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo, ui::MsgIcon::Question, QString(), 2) == ui::MsgResult::Yes) {
        // The row is emptied and coloured, not deleted, so the rows below keep their places. The
        // user leaves the role when the list is saved.
        for (int c = 0; c < fgUser->cols(); ++c) {
            fgUser->setTextMatrix(row, c, QString());
            fgUser->setCellBackColorAt(row, c, kRemovedColor);
        }
    }
    fgUser->setFocus();
}

// Ends the edit without writing or undoing anything: the changed entries stay in the member grid
// until a role is chosen again, which reloads it.
void frmRoleDetail::cmdhide_Click()
{
    Frmusercode->hide();
    Enableddisabled(true);
    fgUser->setEnabled(false);
}

bool frmRoleDetail::Cmdsave_Click()
{
    if (lblRoleCode->text().trimmed().isEmpty() && lblRoleName->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" First select Role Code and Role Name"));
        return false;
    }
    QStringList users;
    // Takes column 1 of each row under the heading, so removed rows and the blank last one go to
    // saveRoleMembers as empty strings.
    for (int r = 1; r < fgUser->rows(); ++r)
        users << fgUser->textMatrix(r, 1);
    // A failed save leaves the edit open with its entries, so the user can try again.
    if (!saveRoleMembers(lblRoleCode->text(), users))
        return false;
    Enableddisabled(true);
    Frmusercode->hide();
    fgUser->setEnabled(false);
    return true;
}

void frmRoleDetail::CmdAddRole_Click()
{
    frmAddNewRole form(this);
    ui::dialogs().showModal(&form);
    // showModal has returned by now, so a role just saved is read into the list. The reload also
    // runs after a cancel, where it does no harm.
    loadRolMaster();
}

void frmRoleDetail::viewRole()
{
    const int row = fgRole->row();
    // A blank code has to stop here, since the dialog would take it for a request to make a new
    // role.
    if (row < 1 || fgRole->textMatrix(row, 0).trimmed().isEmpty())
        return;
    frmAddNewRole form(this);
    // Must be set before the dialog is shown, because its Form_Load reads it to decide what to
    // open.
    form.code = fgRole->textMatrix(row, 0);
    ui::dialogs().showModal(&form);
}

// True means the key was used here; the rest go to the base form.
bool frmRoleDetail::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F2:
        viewRole();
        return true;
    case Qt::Key_F6:
        removeCurrentMember();
        return true;
    default:
        return ui::VqForm::formKeyDown(event);
    }
}

frmAddNewRole::frmAddNewRole(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAddNewRole"));
    setWindowTitle(QStringLiteral("New Role"));
    auto* lay = new QGridLayout(this);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    // The same limit of 10 characters that frmAppDefine states when it refuses a longer role code.
    txtCode->setMaxLength(10);
    txtname = new QLineEdit(this);
    txtname->setObjectName(QStringLiteral("txtname"));
    txtname->setMaxLength(50);
    optalldept = new QRadioButton(QStringLiteral("All"), this);
    optalldept->setObjectName(QStringLiteral("optalldept"));
    optselected = new QRadioButton(QStringLiteral("Selected"), this);
    optselected->setObjectName(QStringLiteral("optselected"));
    cmdselectedDepartment = button(this, "cmdselectedDepartment", "Select");
    Txtdept = new QLineEdit(this);
    Txtdept->setObjectName(QStringLiteral("Txtdept"));
    Txtdept->setReadOnly(true);
    Cmdsave = button(this, "Cmdsave", "Save");
    Cmdcancel = button(this, "Cmdcancel", "Cancel");
    lay->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    lay->addWidget(txtCode, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    lay->addWidget(txtname, 1, 1);
    lay->addWidget(new QLabel(QStringLiteral("Department"), this), 2, 0);
    lay->addWidget(optalldept, 2, 1);
    lay->addWidget(optselected, 3, 1);
    lay->addWidget(cmdselectedDepartment, 3, 2);
    lay->addWidget(Txtdept, 4, 1, 1, 2);
    lay->addWidget(Cmdsave, 5, 1);
    lay->addWidget(Cmdcancel, 5, 2);
    optalldept->setChecked(true);
    cmdselectedDepartment->setEnabled(false);
    // clicked is sent for the user's own click and not for setChecked, so this handler does not
    // run when code selects the option. Going back to All also drops the departments picked
    // before.
    connect(optalldept, &QRadioButton::clicked, this, [this] {
        cmdselectedDepartment->setEnabled(false);
        Txtdept->clear();
    });
    connect(optselected, &QRadioButton::clicked, this, [this] { cmdselectedDepartment->setEnabled(true); });
    connect(cmdselectedDepartment, &QPushButton::clicked, this, &frmAddNewRole::cmdselectedDepartment_Click);
    connect(Cmdsave, &QPushButton::clicked, this, [this] { Cmdsave_Click(); });
    connect(Cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAddNewRole::loadOnce()
{
    Form_Load();
}

void frmAddNewRole::Form_Load()
{
    // With no code the dialog keeps its empty fields and isOLD is not set, so the save treats the
    // role as new.
    if (code.trimmed().isEmpty())
        return;
    isOLD = true;
    db::Recordset rs = posting::query(connOr(nullptr), QStringLiteral("select * from RoleMaster where code = ?"), {code});
    if (!rs.eof()) {
        txtCode->setText(fieldText(rs, QStringLiteral("code")).trimmed());
        txtname->setText(fieldText(rs, QStringLiteral("name")).trimmed());
        // Any value but 1 counts as all departments, and a stored department list is then not
        // shown.
        if (int(fieldNumber(rs, QStringLiteral("isseldept"))) != 1) {
            optalldept->setChecked(true);
            Txtdept->clear();
        } else {
            optselected->setChecked(true);
            // Has to be done by hand, since setChecked does not set off the clicked handler that
            // enables the button.
            cmdselectedDepartment->setEnabled(true);
            Txtdept->setText(fieldText(rs, QStringLiteral("Rdptbill")));
        }
    }
    // The code identifies the role, so it is locked when an existing role is opened; the name and
    // the departments can still be changed.
    txtCode->setEnabled(false);
}

void frmAddNewRole::cmdselectedDepartment_Click()
{
    common::LookupArgs args;
    args.value = QStringLiteral("\x01");   // matches no department, so the list opens
    args.codeColumn = QStringLiteral("Code");
    args.table = QStringLiteral("Dmast");
    args.listQuery = QStringLiteral("Select code,Name from Dmast");
    args.order = QStringLiteral("Name");
    args.caption = QStringLiteral("Select Departments for User");
    args.multiSelect = true;
    // The lookup puts the codes picked into this list, while its return value gives one code
    // directly; both are gathered below.
    args.results = std::make_shared<common::CodeList>();
    const QString first = common::lookupCode(args);
    QStringList codes;
    // The list counts from 1, so the loop runs up to and including count().
    for (int i = 1; i <= args.results->count(); ++i)
        codes << args.results->item(i);
    if (!first.trimmed().isEmpty())
        codes << first;
    QString text;
    // Each code gets its own braces: D1 and D10 become {D1}{D10}, where a search for {D1} does not
    // also hit D10. When nothing was picked the text is empty, and it replaces the former choice.
    for (const QString& c : codes)
        text += QLatin1Char('{') + c.trimmed() + QLatin1Char('}');
    Txtdept->setText(text);
}

bool frmAddNewRole::Cmdsave_Click()
{
    if (txtCode->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Code"));
        txtCode->setFocus();
        return false;
    }
    if (txtname->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Name"));
        txtname->setFocus();
        return false;
    }
    // The last argument is true for a new role and false for an existing one. The department text
    // is passed along with the option, whichever of the two is chosen.
    if (!saveRole(txtCode->text().trimmed(), txtname->text(), optselected->isChecked(), Txtdept->text(), !isOLD))
        return false;
    // Reached only after a successful save, so a failure keeps the dialog open with what was
    // typed.
    accept();
    return true;
}

} // namespace approval
