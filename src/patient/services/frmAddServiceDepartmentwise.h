#pragma once
// "Choose the Service": turns a service code, a panel's own code or a
// choice made department by department into the service lines of a bill.
// A code that needs no choice is returned without asking (quite False);
// otherwise the clerk marks services (Space or a click in Select) and Ok
// returns every marked one, packages replaced by their members (quite
// True). Cancel or Esc return nothing chosen.
#include "patient/services/VQServiceDetails.h"
#include "platform/ui/VqForm.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

namespace vqCOMMON {

class frmAddServiceDepartmentwise : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmAddServiceDepartmentwise(QWidget* parent = nullptr);

    QString Icode;
    bool multi = false;
    QList<VQServiceDetails> Coll;
    QString strDeptString;    // quoted, escaped codes joined by commas
    bool showDeptwise = true;
    bool fromopd = false;
    QString panelcode;
    bool quite = false;
    VQServiceDetails retvalxx;

    void Loaddepartment();
    // True when Loaddepartment found a code that needs no choice.
    bool directReturn() const { return m_closeOnActivate; }
    ui::FlexGrid* departments() const { return fgdept; }
    ui::FlexGrid* services() const { return Fgservice; }

protected:
    void showEvent(QShowEvent* event) override;
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void loadServices(const QString& code, const QString& name);
    void toggleServiceMark();
    void paintRow(int row);
    void ok();
    QString deptCondition(const QString& column, QVariantList& binds) const;

    bool m_closeOnActivate = false;
    QStringList m_deptCodes;
    QStringList m_allowed;       // the caller's departments
    QStringList m_panelDepts;    // the panel's departments, when they limit
    QStringList m_marked;        // codes marked, in the order marked, across lists
    ui::FlexGrid* fgdept;
    ui::FlexGrid* Fgservice;
    QLabel* lbldcode;
    QPushButton* Cmdok;
    QPushButton* Cmdcancel;
};

} // namespace vqCOMMON
