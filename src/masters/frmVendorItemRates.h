/*
 * Declares a window that is also the host of its own print frame, through the second base class,
 * so a print request arrives at printreport as a list of shorts. The rate list is worked on
 * through the grid fg1, with the vendor's code held in txtVendorCode.
 */
#pragma once
// "Vendor Wise Item Rates": the rate list of one vendor (VendorItemRate),
// edited in a grid, saved whole and printed.
#include "controls/PrintFrame.h"
#include "masters/RateListFrame.h"
#include "platform/ui/VqForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

class frmVendorItemRates : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmVendorItemRates(QWidget* parent = nullptr);

    void gridload();
    void printreport(QVector<short>& args) override;

    void CmdShow_Click();
    bool saveData();
    void CMDOK_Click();
    void CMDCance_Click();
    void deleteRow();
    // Starts false, so a form that is closed untouched reports nothing saved.
    bool saved() const { return m_saved; }
    QString lastTitle() const { return m_title; }

    // None of these pointers has an initialiser, so the constructor must set each one before any
    // other method runs.
    QLabel* Label1;
    QLineEdit* txtVendorCode;
    QLabel* lblVitemname;
    QPushButton* CmdShow;
    QPushButton* CMDOK;
    QPushButton* CMDCance;
    ui::FlexGrid* fg1;
    QGroupBox* frameAdjustwidth;
    controls::zuTextBox* zuIcode;
    controls::zuTextBox* zuIname;
    controls::zuTextBox* zuBprice;
    controls::zuTextBox* zuVprice;
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void validateVendor(bool& cancel);
    // The text is passed by reference, so the handler can change what was typed.
    void takeEdit(int row, int col, QString& text);
    void afterEdit(int row, int col);
    void editGrid(int keyAscii);

    bool m_saved = false;
    QString m_title;
    masters::RateListFrame m_frame;
};
