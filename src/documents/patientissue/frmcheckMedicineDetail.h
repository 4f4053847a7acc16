#pragma once
// "Details Of Medicine Given": what the login store gave the patient and he
// still holds, per item and batch, and the quantities he returns.
#include "documents/patientissue/patientdoc.h"
#include "platform/ui/VqForm.h"

class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

namespace patientissue {

class frmcheckMedicineDetail : public ui::VqForm {
    Q_OBJECT
public:
    enum Col { cIcode = 0, cName, cBatch, cExpiry, cHeld, cRate, cReturn, colCount };

    explicit frmcheckMedicineDetail(QWidget* parent = nullptr);

    QString patno;
    bool quit = false;
    QString Sno;
    QString tc;
    TagItems collTag;
    QString reason;

    ui::FlexGrid* fggrid;
    QLabel* lblheading;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void Form_Load();
    // A return quantity typed on a row: the tag choice of a tagged item,
    // then the check against what the patient holds. A refused quantity
    // leaves the cell blank; false then.
    bool setReturnQty(int row, const QString& text);
    // The rate row's item was issued at, to its full precision (the grid
    // shows two decimals): what a return of it credits.
    double issuedRate(int row) const;
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_loaded = false;
    QList<HeldItem> m_held;   // what the grid lists
};

} // namespace patientissue
