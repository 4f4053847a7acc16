#pragma once
// The viewer of one recording of statement timings: the statements with
// their times (slow ones in red) and the settings read meanwhile, as they
// stood when the viewer opened; both lists print as one report.
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

class frmQryAnalyse : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmQryAnalyse(QWidget* parent = nullptr);

    void printreport(QVector<short>& args) override;
    void printDetail(int ars);

    ui::FlexGrid* fg1 = nullptr;
    ui::FlexGrid* fg2 = nullptr;
    QGroupBox* frameDetailedQuery = nullptr;
    QPlainTextEdit* txtQry = nullptr;
    QPushButton* cmdHide = nullptr;
    QGroupBox* Frame1 = nullptr;
    controls::zuTextBox* txtdesc = nullptr;
    controls::zuTextBox* txttime = nullptr;
    QPushButton* Command1 = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void loadOnce() override;

private:
    void fillGrid(ui::FlexGrid* grid, int cmdType);
};

namespace console {
// Opens a new viewer, not modal (the Analyze Query command does).
void showQueryAnalysisForm();
} // namespace console
