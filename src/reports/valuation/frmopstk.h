#pragma once
// "Opening Stock Valuation": the grid of opening quantities, rates by the
// basis and values, the typed opening rate (Ask Rate) through the floating
// cell editor, and the print; and that editor, shared by the grids that
// take a typed rate.
#include "platform/ui/VqForm.h"
#include "reports/valuation/OpeningStockValuation.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

namespace valrep {

// Floats the editor over the grid's current cell: keys 0 to 32 start from
// the cell's text; a typed character is appended in a plain text box, and a
// digit replaces the text in a zu text box. The editor's tag property
// "Tag" gets the column number.
void MSHFlexGridEdit(ui::FlexGrid* grid, QWidget* edt, int keyAscii);

} // namespace valrep

class frmopstk : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmopstk(QWidget* parent = nullptr);

    QString sdate;
    QString scode;
    QString acode;
    bool ISSALEAC = false;

    void start();   // the load, after sdate and scode are set
    void refresh();
    void range_Click();
    void grid_DblClick();
    void gridKey(int keyAscii);
    bool commitRateEdit();
    bool printOpeningStock(bool preview);

    ui::FlexGrid* MSHFlexGrid1;
    QCheckBox* Check1;
    QPushButton* range;
    QLabel* tdate;
    QLineEdit* tvalue;
    controls::zuTextBox* zutxtedit;
    QPushButton* prncomm;
    QPushButton* prevcomm;
    QPushButton* exitcomm;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fill(const valrep::OpStock& s);

    QString m_order, m_orderDir = QStringLiteral("ASC"), m_lastOrder = QStringLiteral(" ");
    bool m_threeDecimals = false;
};
