/*
 * Shows the approval steps of one document in a grid, lets a member of a step's role mark it, and
 * hands the marks to saveApprovals when the button is pressed. setDocument only names the document
 * and lays out an empty grid; AppRoleLoadData then fills it, and AppEnabled sets the button from
 * what the grid shows, so they belong in that order. Between loading and saving, the marks live
 * nowhere but in the grid's cells. The zero-width colStored column tells rows already recorded
 * from fresh marks, and every editing path checks it.
 */
#include "approval/ucApprovalAuthorization.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace approval {

namespace {
const QColor kStoredColor(192, 192, 192);
// Writes the date cells and also parses them back on saving, so the pattern must keep everything
// the save needs. With no AM/PM part Qt takes h as the 24-hour clock: five past two in the
// afternoon shows as 14:05:00.
const QString kDateFormat = QStringLiteral("dd/MMM/yyyy h:mm:ss");
}

ucApprovalAuthorization::ucApprovalAuthorization(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucApprovalAuthorization"));
    auto* lay = new QVBoxLayout(this);
    label = new QLabel(QStringLiteral("Approval Authorities"), this);
    fg2 = new ui::FlexGrid(this);
    fg2->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg2->setObjectName(QStringLiteral("fg2"));
    CmdApproved = new QPushButton(QStringLiteral("Approved"), this);
    CmdApproved->setObjectName(QStringLiteral("CmdApproved"));
    CmdApproved->setEnabled(false);
    lay->addWidget(label);
    lay->addWidget(fg2, 1);
    lay->addWidget(CmdApproved, 0, Qt::AlignRight);
    connect(CmdApproved, &QPushButton::clicked, this, &ucApprovalAuthorization::CmdApproved_Click);
    connect(fg2, &ui::FlexGrid::DblClick, this, &ucApprovalAuthorization::markCurrentRow);
    connect(fg2, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        // Inside an open cell editor Enter is left alone; elsewhere it does what a double click
        // does.
        if (keyCode == 13 && !fg2->activeEditor()) {
            keyCode = 0;
            markCurrentRow();
        }
    });
    connect(fg2, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        // The typed character is copied before the key is cleared, because openRemark passes it on
        // to the editor it opens. Space and the control keys, 32 and below, are let through.
        if (keyAscii > 32) {
            const int key = keyAscii;
            keyAscii = 0;
            openRemark(key);
        }
    });
    fg2colinit();
    colname();
}

void ucApprovalAuthorization::setDocument(const QString& docTc, const QString& docNo, int docCancel)
{
    // Column numbers first: colname places headings and widths by them.
    fg2colinit();
    colname();
    tc = docTc;
    billno = docNo;
    billcancel = docCancel;
}

void ucApprovalAuthorization::fg2colinit()
{
    colType = 0;
    colName = 1;
    colRole = 2;
    colRoleName = 3;
    colApproved = 4;
    colUser = 5;
    colDate = 6;
    colStored = 7;
    colDesc = 8;
}

void ucApprovalAuthorization::colname()
{
    fg2->setCols(9);
    fg2->setRows(2);
    fg2->setFixedRows(1);
    fg2->setFixedCols(0);
    fg2->setWordWrap(true);
    // The two columns of width 0 are out of sight but still in use: the role code is what the
    // membership check and the save read, and the stored marker locks a row.
    const struct {
        int col;
        const char* heading;
        int width;
    } cols[] = {{colType, "Type of App", 1200}, {colName, "Name", 1500},      {colRole, "", 0},
                {colRoleName, "Role Name", 2000}, {colApproved, "Approved", 1000}, {colUser, "User", 1200},
                {colDate, "Date Time", 2000}, {colStored, "", 0},               {colDesc, "Description", 2500}};
    for (const auto& c : cols) {
        fg2->setTextMatrix(0, c.col, QString::fromLatin1(c.heading));
        fg2->setColWidth(c.col, c.width);
    }
    for (int c : {colType, colName, colRole})
        fg2->setColAlignment(c, ui::FlexGrid::flexAlignLeftCenter);
    fg2->setRowHeight(0, 700);
}

void ucApprovalAuthorization::AppRoleLoadData()
{
    fg2->clear();
    fg2->setRows(2);
    colname();
    const QList<Step> steps = loadSteps(tc, billno);
    int row = 1;
    for (const Step& s : steps) {
        fg2->setTextMatrix(row, colType, s.apptype);
        fg2->setTextMatrix(row, colName, s.typeName);
        fg2->setTextMatrix(row, colRole, s.role);
        fg2->setTextMatrix(row, colRoleName, s.roleName);
        if (s.stored) {
            fg2->setTextMatrix(row, colApproved, s.approved ? QStringLiteral("Y") : QString());
            fg2->setTextMatrix(row, colUser, s.user);
            fg2->setTextMatrix(row, colDate, s.when.isValid() ? s.when.toString(kDateFormat) : QString());
            fg2->setTextMatrix(row, colStored, QStringLiteral("1"));
            fg2->setTextMatrix(row, colDesc, s.remark);
            for (int c = 0; c < fg2->cols(); ++c)
                fg2->setCellBackColorAt(row, c, kStoredColor);
        }
        // The grid starts with the heading and one blank row, and each step adds another, so a
        // blank row stays at the end: three steps leave five rows. Loops over the grid therefore
        // skip rows without an approval type.
        fg2->setRows(fg2->rows() + 1);
        ++row;
    }
    // Every document starts on the grid's first cell, the first step's
    // Name (row 1, column 1, where a new grid starts), not where the last
    // one's keys left the cursor: the same keys reach the same cell every time.
    fg2->setRowCol(1, colName);
}

bool ucApprovalAuthorization::allapprovals() const
{
    // Stays false when the grid holds no step, so a document without an approval path does not
    // count as approved. The cells are read, not the database: a Y that is marked but not yet
    // saved counts too.
    bool any = false;
    for (int r = 1; r < fg2->rows(); ++r) {
        if (fg2->textMatrix(r, colType).trimmed().isEmpty())
            continue;
        any = true;
        if (fg2->textMatrix(r, colApproved).trimmed().toUpper() != QLatin1String("Y"))
            return false;
    }
    return any;
}

void ucApprovalAuthorization::AppEnabled()
{
    CmdApproved->setEnabled(!allapprovals());
}

bool ucApprovalAuthorization::rowStored(int row) const
{
    return fg2->textMatrix(row, colStored).trimmed() == QLatin1String("1");
}

void ucApprovalAuthorization::markCurrentRow()
{
    const int row = fg2->row();
    if (row < 1)
        return;
    // A recorded approval cannot be unmarked here, and a mark is made only from the Approved
    // column.
    if (!rowStored(row) && fg2->col() == colApproved) {
        const QString role = fg2->textMatrix(row, colRole);
        if (!first::isUserInRole(gUserName, role)) {
            ui::dialogs().msgBox(QStringLiteral("You are not in ") + role.trimmed() + QStringLiteral(" Role"));
            return;
        }
        if (!fg2->textMatrix(row, colType).trimmed().isEmpty()) {
            // An empty cell turns to Y, Y to N, and N back to Y. N and empty both mean not
            // approved to the save; user and time are filled for Y and cleared otherwise.
            const QString now = fg2->textMatrix(row, colApproved).trimmed().toUpper();
            if (now.isEmpty() || now == QLatin1String("N"))
                fg2->setTextMatrix(row, colApproved, QStringLiteral("Y"));
            else if (now == QLatin1String("Y"))
                fg2->setTextMatrix(row, colApproved, QStringLiteral("N"));
        }
        if (fg2->textMatrix(row, colApproved).trimmed().toUpper() == QLatin1String("Y")) {
            fg2->setTextMatrix(row, colUser, gUserName);
            fg2->setTextMatrix(row, colDate, common::getServerDate().toString(kDateFormat));
        } else {
            fg2->setTextMatrix(row, colUser, QString());
            fg2->setTextMatrix(row, colDate, QString());
        }
    }
    // Reached from every column and for stored rows as well; openRemark itself turns away all but
    // the Description cell of a fresh Y.
    openRemark(32);
}

void ucApprovalAuthorization::openRemark(int keyAscii)
{
    const int row = fg2->row();
    if (row < 1 || fg2->col() != colDesc || rowStored(row) || fg2->textMatrix(row, colType).trimmed().isEmpty()
        || fg2->textMatrix(row, colApproved).trimmed().toUpper() != QLatin1String("Y"))
        return;
    fg2->editCell(ui::FlexGrid::EditorKind::Text, keyAscii);
}

void ucApprovalAuthorization::CmdApproved_Click()
{
    // A cancelled document takes no approvals; the click ends without a message.
    if (billcancel == 1)
        return;
    QList<Step> marked;
    for (int r = 1; r < fg2->rows(); ++r) {
        if (fg2->textMatrix(r, colType).trimmed().isEmpty() || rowStored(r))
            continue;
        if (fg2->textMatrix(r, colApproved).trimmed().toUpper() != QLatin1String("Y"))
            continue;
        Step s;
        s.apptype = fg2->textMatrix(r, colType);
        s.role = fg2->textMatrix(r, colRole);
        s.approved = true;
        // The time comes from the cell, so it is the moment of marking, in whole seconds, and not
        // that of the button press.
        s.when = QDateTime::fromString(fg2->textMatrix(r, colDate), kDateFormat);
        s.remark = fg2->textMatrix(r, colDesc);
        marked << s;
    }
    const SaveOutcome outcome = saveApprovals(tc, billno, billcancel, marked);
    // After any other outcome the grid is left as it is, so the marks and remarks typed so far are
    // still there for another try.
    if (outcome == SaveOutcome::Saved) {
        // What this click wrote is stored now: show it as such.
        AppRoleLoadData();
        AppEnabled();
    }
}

void layOutPendingList(ui::FlexGrid* grid)
{
    grid->setCols(2);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setWordWrap(true);
}

} // namespace approval
