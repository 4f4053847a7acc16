#pragma once
// The department chooser behind the department fields: a typed department
// that may be chosen comes back at once; otherwise the list "Choose
// Department...". Under "syvqsvdpsub" main and sub-departments are told
// apart; under "servoutDpt" no list opens and the condition on Service that
// limits a query to the departments that may be used comes back instead.
#include <QString>
#include <QStringList>

namespace vqCOMMON {

struct DepartmentChoice {
    QStringList deptList;        // in/out: limits the choice; cleared where the sub-department level is open
    QString mainDeptCode;        // offer the sub-departments of this main department
    bool mainOnly = false;       // with no main department: main departments only
    QString subDeptList;         // out: ('main','sub1',...) when a chosen main department includes its subs
    QString panelCode;           // not blank: the allowed departments apply
    QStringList allowedDepts;    // the departments allowed for the panel
    bool restrictToAllowed = false;
    bool forOpd = false;         // only departments that apply to out-patients
};

// deptCode: single quotes become backquotes when the list test ran. The
// chosen code, an empty text when none, or the condition of the condition mode.
QString chooseDepartment(QString& deptCode, DepartmentChoice& how);

// The first text, unchanged.
inline QString echoValue(const QString& value, const QString& = QString()) { return value; }

} // namespace vqCOMMON
