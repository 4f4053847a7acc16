#pragma once
// The company register: choose the company to run (Run, Enter, a double
// click), add one from its database file (Import) or a data source (Dsn
// Import), make a new one (Create) and drop an entry (Delete). The opener
// reads PathName, pathdsnname, XITME and the chosen entry after it closes.
#include "admin/company/companyregister.h"
#include "platform/ui/VqForm.h"

#include <memory>

class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

class Frmadmin : public ui::VqForm {
    Q_OBJECT
public:
    explicit Frmadmin(QWidget* parent = nullptr);
    ~Frmadmin() override;

    QString PathName;
    QString pathdsnname;
    bool XITME = false;
    QString progcaption;
    // The chosen row; its kind is the kind of the company's database.
    company::Entry chosen;

    ui::FlexGrid* FG1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdDSN = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* lable = nullptr;
    QLabel* Label1 = nullptr;

    // False when the register file cannot be opened (already told).
    bool isOpen() const { return m_register != nullptr; }
    company::Register* registerFile() { return m_register.get(); }

    void mshflexgridLoad();
    void Command5_Click();
    void Command1_Click();
    void cmdDSN_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void showPath();
    std::unique_ptr<company::Register> m_register;
};

namespace company {

// The register as the menu opens it: a chosen company becomes the database
// of the connection file, which VQ Store opens at its next start.
void openCompanyRegister();

} // namespace company
