/*
 * Each window is a form and also a PrintFrameHost, so its print frame can call back into
 * printreport. The rows are lists of text cells, indexed by the column enums of patientreports.h,
 * and both classes keep their own copy in m_rows. The widget pointers have no initial value, so
 * nothing may use them before the constructor has set them.
 */
#pragma once
// The windows of the two patient reports: a grid over the rows of
// patientreports.h, the print frame and the panel of column widths (F5).
#include "controls/PrintFrame.h"
#include "documents/patientissue/patientreports.h"
#include "platform/ui/VqForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace ui { class FlexGrid; }

namespace patientissue {

// VqForm has to stay the first base, because moc expects the QObject-derived class at the head of
// the list.
class frmpatientbillreport : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmpatientbillreport(QWidget* parent = nullptr);

    QLineEdit* txtIPDNO;
    QPushButton* cmdshow;
    QPushButton* cmdCancel;
    QCheckBox* chksummary;
    QLabel* lblpname;
    QLabel* lblpanel;
    QLabel* lblroom;
    ui::FlexGrid* fg1;
    QWidget* frameadjustwidth;
    // One box for each field of PatientBillWidths, in the same order.
    QSpinBox *zudate, *zubno, *zudesc, *zurate, *zuqty, *zuamt, *zubatch, *zuedate;
    controls::PrintFrame* PrintFrame1;

    void cmdshow_Click();
    void cmdCancel_Click();
    void printreport(QVector<short>& args) override;
    // Returns a shared copy: changes made by the caller do not reach m_rows.
    QList<GridRow> rows() const { return m_rows; }

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    QList<GridRow> m_rows;
    // Kept beside the rows because they hold no patient name, panel or room, which
    // printPatientBill needs for its heading.
    PatientBillHeading m_heading;
};

class frmIssueItmPat : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmIssueItmPat(QWidget* parent = nullptr);

    QDateEdit* fromdate;
    QDateEdit* todate;
    QRadioButton* optsum;
    QRadioButton* optdetail;
    QPushButton* cmdshow;
    QPushButton* cmdcancel;
    ui::FlexGrid* fg1;
    QWidget* widthPanel;
    // One box for each field of IssuedItemWidths, in the same order.
    QSpinBox *zuBillNo, *zustore, *zustoredate, *zuacode, *zupatno, *zupatname, *zuitem, *zuirate, *zuiqty, *zuamt,
        *zuramt;
    controls::PrintFrame* PrintFrame1;

    void showissues();
    void preparegrid();
    void enableselection(bool on);
    void printreport(QVector<short>& args) override;

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    QList<GridRow> m_rows;
};

} // namespace patientissue
