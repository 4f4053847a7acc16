#pragma once
// The import of a settings XML file: lists the file's tables, the user marks
// the ones to take, and the import writes them in one transaction.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class FlexGrid; }

class frmImportSettings : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmImportSettings(QWidget* parent = nullptr);

    // Fills the grid with the tables of the file, every one marked.
    void loadXMLForTables(const QString& strpath);
    void fgtablesLoad();
    void markstar(bool forciblymarkstarinall = false, bool forciblymarkblankinall = false);

    void cmdSelect_Click();
    void cmdLoad_Click();
    void cmdImportData_Click();
    void CMDiMPORTvq_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdLoad = nullptr;
    ui::FlexGrid* fgtables = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdDeSelectAll = nullptr;
    QPushButton* cmdImportData = nullptr;
    QPushButton* CMDiMPORTvq = nullptr;
    QLabel* lblStatus = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void runImport(bool insertOnly, const QString& question);
};
