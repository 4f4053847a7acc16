#pragma once
// Roles of the approval workflow and their members ("Role Define"), and the
// role entry form ("New Role").
#include "platform/ui/VqForm.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls { class HelpPanel; }
namespace ui { class FlexGrid; }

namespace approval {

class frmRoleDetail : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmRoleDetail(QWidget* parent = nullptr);
    ~frmRoleDetail() override;

    void loadRolMaster();
    void Enableddisabled(bool on);
    // Choosing the current role of the roles grid.
    void chooseRole();
    void cmdEdit_Click();
    // Adding the current user of the user list to the members.
    void addSelectedUser();
    // F6 on the members grid: asks, then empties the row.
    void removeCurrentMember();
    void cmdhide_Click();
    bool Cmdsave_Click();
    void CmdAddRole_Click();
    // F2: the role of the current row in the role entry form.
    void viewRole();
    // The help frame: shown by the "i", hidden by its "Hide".
    void Labhelp_Click();
    void cmdhelp_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void setupGrid(ui::FlexGrid* g, const char* h0, int w0, const char* h1, int w1);
    ui::FlexGrid* fgRole;
    ui::FlexGrid* fgUser;
    ui::FlexGrid* fgSelectUser;
    QLabel* lblRoleCode;
    QLabel* lblRoleName;
    QPushButton* CmdAddRole;
    QPushButton* cmdedit;
    QPushButton* cmdsave;
    QPushButton* cmdhide;
    QFrame* Frmusercode;
    // The "i" (Labhelp), the frame frmhelp with Lblhelp and cmdhelp "Hide".
    std::unique_ptr<controls::HelpPanel> m_help;
};

class frmAddNewRole : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString code MEMBER code)
public:
    explicit frmAddNewRole(QWidget* parent = nullptr);

    QString code;
    bool isOLD = false;

    void Form_Load();
    bool Cmdsave_Click();
    void cmdselectedDepartment_Click();

protected:
    void loadOnce() override;

private:
    QLineEdit* txtCode;
    QLineEdit* txtname;
    QRadioButton* optalldept;
    QRadioButton* optselected;
    QPushButton* cmdselectedDepartment;
    QLineEdit* Txtdept;
    QPushButton* Cmdsave;
    QPushButton* Cmdcancel;
};

} // namespace approval
