#pragma once
// The work order view: a read-only screen over the work orders ("WO") of
// the order headers, their received and issued lines in the bill lines.
// It moves down the numbers with Back and closes with Exit.
#include "platform/ui/VqForm.h"

class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui { class FlexGrid; }

namespace jobwork {

class frmWorkOrder : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString billno MEMBER billno)
public:
    explicit frmWorkOrder(QWidget* parent = nullptr);

    QString tc = QStringLiteral("WO");
    QString billno;

    // Runs the opening once tc and billno are set (also from the first show).
    void Form_Load();
    void designGrid();
    void SetValueOnLoad();
    void setEnableDisable(bool en);
    // Shows the order whose number txtOrderNo holds.
    void LoadData();
    void cmdBack_Click();
    void cmdExit_Click();

    ui::FlexGrid* grid() const { return fg1; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    // One block of lines of a kind ("R" received, "I" issued) and its total;
    // each line with the stock the party holds up to the order date.
    void addLines(const QString& ri, const QString& totalCaption, const QString& party, const QDate& date);

    bool m_loaded = false;
    bool m_enabled = false;
    QLineEdit* txtOrderNo;
    QDateEdit* OrderDate;
    QLineEdit* txtVendor;
    QLabel* lblVendorName;
    QLineEdit* txtVendorRefNo;
    QDateEdit* EffDate;
    QDateEdit* EndDate;
    QLineEdit* txtCategory;
    QLineEdit* txtTitle;
    QTabWidget* tab1;
    ui::FlexGrid* fg1;
    QLabel* lbltotAmt;
    QWidget* Frame1;
    QWidget* Frame2;
};

} // namespace jobwork
