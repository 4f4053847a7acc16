#pragma once
// Item Requisition Report: for a store and a date, each item's last
// purchase, balance, reorder level, pending indents and last month's issues,
// narrowed by a criteria list; printed through the print frame.
#include "controls/PrintFrame.h"
#include "documents/indents/requisition.h"
#include "platform/ui/VqForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }

namespace indents {

class frmitemrequisitionRept : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmitemrequisitionRept(QWidget* parent = nullptr);

    void cmdshow_Click();
    void cmdCancel_Click();
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);
    ui::FlexGrid* grid() const { return fg1; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void DesignFG();
    void LoadData();
    void setedfunction(bool edflag);
    void validateStore(bool& cancel);
    int width(const char* name) const;

    QDateEdit* zurepdate;
    QLineEdit* txtStore;
    QLabel* lblStore;
    QComboBox* cmbcondition;
    QCheckBox* chkhide;
    QPushButton* cmdshow;
    QFrame* gridFrame;
    ui::FlexGrid* fg1;
    QFrame* frameadjustwidth;
    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* lbl3;
    controls::PrintFrame* PrintFrame1;
    QList<RequisitionRow> m_rows;
    QDate m_asOn;
    RequisitionCriteria m_criteria = RequisitionCriteria::All;
};

} // namespace indents
