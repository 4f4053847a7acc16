/*
 * Declares a lookup window that also hosts its print frame. The item code in txtitem drives both
 * the grid, filled by Command1_Click, and the report made by printreport.
 */
#pragma once
// "Search for Item for Vendor Rates": which vendors supply one item and at
// what rate. Reads only.
#include "controls/PrintFrame.h"
#include "masters/RateListFrame.h"
#include "platform/ui/VqForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

class frmitemrateforvendor : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmitemrateforvendor(QWidget* parent = nullptr);

    void gridload();
    void printreport(QVector<short>& args) override;
    void Command1_Click();
    // Empty until the first printreport, which builds the title.
    QString lastTitle() const { return m_title; }

    QLineEdit* txtitem;
    QLabel* lblIname;
    QPushButton* Command1;
    ui::FlexGrid* MSHFlexGrid1;
    QGroupBox* frameAdjustwidth;
    // These five boxes belong to the width panel; printreport reads their values as the column
    // widths of the report.
    controls::zuTextBox* zuname;
    controls::zuTextBox* zucode;
    controls::zuTextBox* zuaddress;
    controls::zuTextBox* zuphone;
    controls::zuTextBox* zurate;
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    // Setting cancel to true refuses the item code.
    void validateItem(bool& cancel);
    QString m_title;
    masters::RateListFrame m_frame;
};
