#pragma once
// The choice of batches for a bill line: the item's batches with their
// balances and what their purchase says (rate, supplier's bill number,
// manufacturing date); the user marks batches and OK confirms them.
#include "billing/frmpubatch.h"

namespace billing {

class frmentbatchw : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmentbatchw(QWidget* parent = nullptr);

    // The caller's batches; OK sets sel on the marked ones.
    QList<clsbatchwise>* collbatch = nullptr;
    QString Icode;

    void load();
    void mshflexgridLoad();
    void selentry(int sno);
    // Marks or unmarks the grid's current row (double click, Enter).
    void MSHFlexGrid1_DblClick();
    void cmdOK_Click();
    void Command1_Click();

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void colourRow(bool on);
};

} // namespace billing
