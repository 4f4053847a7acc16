#pragma once
// The queries of the service selection: one select list of services with
// their rates and the panel's own code, and the where parts of its lists
// (a department with its sub-departments, all, laboratory, medicine,
// consultants, surgery departments), with the patient's recent services of
// each. Every value placed in a literal is escaped; the department lists
// are SQL lists of quoted codes.
#include <QString>
#include <QStringList>

namespace vqCOMMON {

// "{D01}{D02}" -> "'D01','D02'"; text outside braces and an unclosed code add nothing.
QString deptListFromBraces(const QString& braces);

struct ServiceListQueries {
    QString panel;           // the patient's panel
    QString patno;           // the patient's bill number
    QString opdipd;          // the kind of visit departments must admit; blank: any
    QString alloweddepts;    // quoted list; blank: no limit
    bool showNotInUse = false;

    QString notInUse() const;
    QString select() const;
    // Departments admitting the kind of visit: the condition on dmast.
    QString visitCondition() const;
    QString department(const QString& dept) const;
    QString all() const;
    QString lab() const;
    QString medicine() const;
    QString consultant() const;
    QString surgery(const QString& surgdeptlist) const;
    // The patient's services of the list, at most six rows.
    QString recentOfDepartment(const QString& dept) const;
    QString recentOfLab() const;
    QString recentOfMedicine() const;
    QString recentOfConsultant() const;
    // The departments of the box: in use, admitting the visit, within the limit.
    QString departments() const;

private:
    QString recent(const QString& kind, const QString& limit) const;
};

} // namespace vqCOMMON
