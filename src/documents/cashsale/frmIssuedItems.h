#pragma once
// "Issued Item Details": the lines sold to a patient on cash sales, each with
// what earlier returns have not taken back. The user marks lines (double
// click or Enter); OK hands the marked ones to the return form's list.
#include "documents/cashsale/cashbill.h"
#include "platform/ui/VqForm.h"

namespace ui { class FlexGrid; }

namespace cashsale {

class frmIssuedItems : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmIssuedItems(QWidget* parent = nullptr);

    enum Col { cBillNo, cCode, cBatch, cExpiry, cQty, cBalance, cRate, cDisc, cAmt, cTax, cMark, cCount };

    QString Patcode;
    QList<SaleLine>* collstorebilltr = nullptr;   // receives the marked lines

    void Form_Load();
    void Report();
    void toggleMark();
    void cmdOK_Click();
    ui::FlexGrid* grid() const { return fg1; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void colname();
    ui::FlexGrid* fg1 = nullptr;
    QList<SaleLine> m_lines;   // one per data row, in grid order
};

} // namespace cashsale
