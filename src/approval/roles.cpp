/*
 * Checks and stores roles, their members and approval paths, and reports problems in message
 * boxes. The saving functions share one course: input is checked first, then a transaction tests
 * codes against the tables, writes and commits, and a vb::Error ends in a message and false.
 * Members and path steps are replaced as a whole, not compared with what is stored.
 */
#include "approval/roles.h"

#include "posting/approval/support.h"
#include "common/errorlog.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"

#include <QSet>

namespace approval {

namespace {

void info(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Information);
}

// The table name is part of the statement text, because only values can be bound with ?; callers
// here pass fixed names. The code is compared as given, so trimming is up to the caller.
bool exists(db::Connection& c, const QString& table, const QString& code)
{
    return !posting::query(c, QStringLiteral("select code from ") + table + QStringLiteral(" where code = ?"), {code})
                .eof();
}

// Only adds rows: clearing old members, finding duplicates and opening the transaction are left to
// the caller.
void insertMembers(db::Connection& c, const QString& role, const QStringList& users)
{
    posting::RowInserter ins(c, QStringLiteral("UserInRole"));
    for (const QString& u : users) {
        posting::Row r;
        r.add(QStringLiteral("Rolecode"), role);
        r.add(QStringLiteral("Usercode"), u.trimmed());
        insertOr1122(ins, r);
    }
}

// departments counts only together with selectedDepartments; otherwise the list is left out even
// when the caller passed one.
void insertRole(db::Connection& c, const QString& code, const QString& name, bool selectedDepartments,
                const QString& departments)
{
    posting::RowInserter ins(c, QStringLiteral("RoleMaster"));
    posting::Row r;
    r.add(QStringLiteral("name"), name);
    r.add(QStringLiteral("isseldept"), selectedDepartments ? 1 : 0);
    r.add(QStringLiteral("Rdptbill"), selectedDepartments ? departments : QStringLiteral(""));
    r.add(QStringLiteral("code"), code);
    insertOr1122(ins, r);
}

void sayRoleSaveFailed(const vb::Error& e)
{
    common::writeErrorLog(nullptr, 0, QStringLiteral("inside save data ") + e.description(), false);
    ui::dialogs().msgBox(QStringLiteral("Error inside saving data ") + e.description() + QLatin1Char(' ')
                         + QString::number(e.number()));
}

} // namespace

// users is the complete new membership: saving A and C over A, B and C takes the role from B. The
// first check that fails reports and returns before anything is written.
bool saveRoleMembers(const QString& roleCode, const QStringList& users, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    if (roleCode.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" First select Role Code and Role Name"));
        return false;
    }
    QStringList members;
    QSet<QString> seen;
    for (const QString& u : users) {
        if (u.trimmed().isEmpty())
            continue;
        // Compared trimmed and in upper case, so "ann" and "ANN " are one user and the second
        // stops the save.
        const QString key = u.trimmed().toUpper();
        if (seen.contains(key)) {
            ui::dialogs().msgBox(QStringLiteral("The user ") + u.trimmed()
                                 + QStringLiteral(" is listed twice in the role; remove one with F6"));
            return false;
        }
        seen.insert(key);
        members << u;
    }
    // Blank lines were dropped above, so a list of nothing but blanks counts as empty here. Roles
    // other than SYSTEM may be saved without members.
    if (roleCode.trimmed().toUpper() == QLatin1String("SYSTEM") && members.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("All users cannot be deleted from the role System"));
        return false;
    }
    try {
        db::Transaction tx(c);
        if (!exists(c, QStringLiteral("RoleMaster"), roleCode)) {
            // Ends the transaction before the message box, which would otherwise keep it open
            // until the user answers.
            tx.rollback();
            ui::dialogs().msgBox(QStringLiteral("The role ") + roleCode.trimmed() + QStringLiteral(" does not exist"));
            return false;
        }
        // The delete has to come first, since afterwards it would take the new rows too; the
        // shared transaction keeps both steps together.
        exec(c, QStringLiteral("delete from UserInRole where Rolecode = ?"), {roleCode});
        insertMembers(c, roleCode, members);
        tx.commit();
    } catch (const vb::Error& e) {
        sayRoleSaveFailed(e);
        return false;
    }
    info(QStringLiteral("Saved successfully"));
    return true;
}

// isNew decides between insert and update. An update finds the row by code and changes the other
// columns, so a role keeps its code.
bool saveRole(const QString& code, const QString& name, bool selectedDepartments, const QString& departments,
              bool isNew, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    if (code.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Code"));
        return false;
    }
    if (name.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Name"));
        return false;
    }
    try {
        db::Transaction tx(c);
        const bool there = exists(c, QStringLiteral("RoleMaster"), code);
        if (isNew && there) {
            tx.rollback();
            ui::dialogs().msgBox(QStringLiteral("The role code ") + code.trimmed() + QStringLiteral(" already exists"));
            return false;
        }
        if (isNew) {
            insertRole(c, code, name, selectedDepartments, departments);
        } else {
            exec(c, QStringLiteral("update RoleMaster set name = ?, isseldept = ?, Rdptbill = ? where code = ?"),
                 {name, selectedDepartments ? 1 : 0, selectedDepartments ? departments : QStringLiteral(""), code});
        }
        tx.commit();
    } catch (const vb::Error& e) {
        sayRoleSaveFailed(e);
        return false;
    }
    info(QStringLiteral("Saved successfully"));
    return true;
}

bool roleExists(const QString& code, db::Connection* conn)
{
    return exists(connOr(conn), QStringLiteral("RoleMaster"), code.trimmed());
}

// Makes a role in one step, with the code doubling as its name. A blank user gives a role without
// members. Success is silent, unlike in saveRole, so telling the user is left to the caller.
bool makeRoleWithMember(const QString& code, const QString& user, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    const QString role = code.trimmed();
    // Tested after trimming. The message spells out the limit, so a change of kRoleCodeLength
    // needs a change of this text.
    if (role.isEmpty() || role.size() > kRoleCodeLength) {
        ui::dialogs().msgBox(QStringLiteral("A role code has 1 to 10 characters"));
        return false;
    }
    try {
        db::Transaction tx(c);
        if (exists(c, QStringLiteral("RoleMaster"), role)) {
            tx.rollback();
            ui::dialogs().msgBox(QStringLiteral("The role code ") + role + QStringLiteral(" already exists"));
            return false;
        }
        insertRole(c, role, role, false, QString());
        if (!user.trimmed().isEmpty())
            insertMembers(c, role, {user});
        tx.commit();
    } catch (const vb::Error& e) {
        sayRoleSaveFailed(e);
        return false;
    }
    return true;
}

// Replaces the path of one code. With no step left after the checks the description is still
// stored, as a path without steps.
bool saveApprovalPath(const QString& code, const QString& description, const QList<PathStep>& steps,
                      db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    if (code.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please choose a Transaction Code and press Show"));
        return false;
    }
    QList<PathStep> kept;
    QSet<QString> types;
    for (const PathStep& s : steps) {
        if (s.apptype.trimmed().isEmpty()) {
            // A line with a role and no type would be dropped from the path.
            if (!s.role.trimmed().isEmpty()) {
                ui::dialogs().msgBox(QStringLiteral("Please choose the Approval Type of the line with Role ")
                                     + s.role.trimmed());
                return false;
            }
            continue;
        }
        // A path holds one role per approval type: a line with type "Pass" after one with "PASS"
        // is refused, whichever role it names.
        const QString key = s.apptype.trimmed().toUpper();
        if (types.contains(key)) {
            ui::dialogs().msgBox(QStringLiteral("This (") + s.apptype.trimmed()
                                 + QStringLiteral(") Approval Type allready exist"));
            return false;
        }
        types.insert(key);
        if (s.role.trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Please choose the Role that gives the ") + s.apptype.trimmed()
                                 + QStringLiteral(" approval"));
            return false;
        }
        kept << s;
    }
    try {
        db::Transaction tx(c);
        // All steps are looked up before the first delete, so an unknown type or role leaves the
        // stored path as it was. When both are unknown, the type is the one reported.
        for (const PathStep& s : kept) {
            QString missing;
            if (!exists(c, QStringLiteral("Store_Apptype"), s.apptype))
                missing = QStringLiteral("Approval Type ") + s.apptype.trimmed();
            else if (!exists(c, QStringLiteral("RoleMaster"), s.role))
                missing = QStringLiteral("Role ") + s.role.trimmed();
            if (!missing.isEmpty()) {
                tx.rollback();
                ui::dialogs().msgBox(missing + QStringLiteral(" does not exist"));
                return false;
            }
        }
        // Both tables are cleared for this code, so a path of three steps saved again with two
        // ends up with two, not five.
        exec(c, QStringLiteral("delete from Store_Appdefinition where code = ?"), {code});
        exec(c, QStringLiteral("delete from Store_Appdeptr where Appcode = ?"), {code});
        posting::RowInserter def(c, QStringLiteral("Store_Appdefinition"));
        posting::Row d;
        d.add(QStringLiteral("description"), description);
        d.add(QStringLiteral("code"), code);
        insertOr1122(def, d);
        posting::RowInserter ins(c, QStringLiteral("Store_Appdeptr"));
        for (const PathStep& s : kept) {
            posting::Row r;
            r.add(QStringLiteral("Appcode"), code);
            r.add(QStringLiteral("Role"), s.role.trimmed());
            r.add(QStringLiteral("Apptype"), s.apptype.trimmed());
            insertOr1122(ins, r);
        }
        tx.commit();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("error in saving Data ") + e.description() + QLatin1Char('[')
                             + QString::number(e.number()) + QLatin1Char(']'));
        return false;
    }
    info(QStringLiteral("Saved successfully"));
    return true;
}

} // namespace approval
