#pragma once
// The pending purchase-order report form: store, order dates, item or
// vendor mode with an optional code range; OK fills the grid and locks the
// criteria until Reset; printreport hands the grid to the report writer.
#include "documents/indents/pendingorders.h"
#include "platform/ui/VqForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui { class FlexGrid; }

namespace indents {

class frmpendingPurOrder : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmpendingPurOrder(QWidget* parent = nullptr);

    void designGrid();
    bool LoadData();
    void setEnableDisable(bool ch);
    void cmdReset_Click();
    // The print frame's entry: args[0] is the output type.
    Q_INVOKABLE void printreport(const QList<int>& args);
    PendingOrderCriteria criteria() const;
    ui::FlexGrid* grid() const { return fg1; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    QList<PendingOrderRow> m_rows;
    QDateEdit* fromdate;
    QDateEdit* todate;
    QLineEdit* txtStore;
    QLabel* lblStore;
    QRadioButton* optItem;
    QRadioButton* optVender;
    QCheckBox* allItem;
    QLineEdit* txtfromItem;
    QLineEdit* txttoItem;
    QCheckBox* allVender;
    QLineEdit* txtfromvender;
    QLineEdit* txttovender;
    // A range box left: its code checked against the items or the parties.
    void rangeBoxLeft(QLineEdit* box, bool vendor);
    void txtStore_Validate(bool& cancel);
    void CMDOK_Click();

    ui::FlexGrid* fg1;
    QGroupBox* frameAdjustwidth;
    QGroupBox* fraRange;
};

} // namespace indents
