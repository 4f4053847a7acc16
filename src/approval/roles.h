#pragma once
// Roles, their members and the approval paths, as the role and definition
// forms save them. Each save runs in one transaction and shows its messages:
// a refusal names what is wrong and writes nothing; a failure rolls back and
// tells the user; "Saved successfully" follows a commit only.
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace approval {

// Replaces the members of a role. Refused: no role chosen, the SYSTEM role
// left without members, a user listed twice (any case), a role that does
// not exist.
bool saveRoleMembers(const QString& roleCode, const QStringList& users, db::Connection* conn = nullptr);

// A new role (isNew) or the name and departments of an existing one.
// isseldept 0 all departments, 1 only those of departments ("{code}{code}").
bool saveRole(const QString& code, const QString& name, bool selectedDepartments, const QString& departments,
              bool isNew, db::Connection* conn = nullptr);

// A role made from the approval path: RoleMaster row (name = code) and user
// as its one member, in one transaction. Refused (said, nothing written): an
// empty or over-long code, a role that already exists.
// The longest role code the Role Master takes.
inline constexpr int kRoleCodeLength = 10;

bool makeRoleWithMember(const QString& code, const QString& user, db::Connection* conn = nullptr);

// True when RoleMaster holds code.
bool roleExists(const QString& code, db::Connection* conn = nullptr);

struct PathStep {
    QString apptype;
    QString role;
};
// Replaces the approval path of a transaction code and its description.
// Blank steps are skipped. Refused: no transaction code, a step with a role
// and no approval type, a step without a role or with a role or type that does not exist, a type
// listed twice.
bool saveApprovalPath(const QString& code, const QString& description, const QList<PathStep>& steps,
                      db::Connection* conn = nullptr);

} // namespace approval
