#pragma once
// "Stock Movement": quantities received and issued on the bill lines between
// two dates, with a party range checked against the parties of those lines.
#include "reports/ReportWindow.h"

class frmmovement : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmmovement(QWidget* parent = nullptr);

    void cmdpreview_Click();

    QDateEdit* zufrom;
    QDateEdit* zuto;
    QLineEdit* txtstart;
    QLineEdit* txtend;
    QPushButton* cmdpreview;
    QPushButton* cmdexit;
    QPushButton* cmdprint;
    ui::FlexGrid* MSHFlexGrid1;

protected:
    void showReport() override { cmdpreview_Click(); }
    bool formKeyDown(QKeyEvent* event) override;
};
