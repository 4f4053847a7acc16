#pragma once
// The purchase-order entry control: header (supplier, dates), the item grid,
// excise duty, cess, sales tax, charges, terms and totals; browsing the
// login store's orders; the save through indents::saveOrder.
#include <QHash>
#include <QWidget>

#include "documents/indents/pulls.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QTabWidget;

namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace indents {

struct OrderDoc;

class ucPurchaseOrder : public QWidget {
    Q_OBJECT
public:
    explicit ucPurchaseOrder(QWidget* parent = nullptr);

    QString tc = QStringLiteral("PE");
    bool saveFlag = false;

    enum Col { ColCode = 0, ColName, ColQty, ColRate, ColUnit, ColGross, ColDisc, ColNet, ColTax, ColGrp, ColIndent,
               ColCount };

    void formloading();
    void LoadBlank();
    void loadBlankGrid();
    void cmdAdd_Click();
    // The stored order in the report window, or straight to the printer.
    void previewbil();
    void printbill();
    bool cmdEdit();
    void cmdCancel_Click();
    void cmdNext();
    void cmdBAck();
    // Picks an order of this kind from the list of every store and shows it;
    // a closed list leaves the screen as it was.
    void cmdList();
    // The supplier left: a code that an account has stays (in capitals);
    // another opens the list of debtors, creditors, cash and advance
    // accounts. The name label follows the code.
    void txtcno_Validate(bool& cancel);
    // The control's keys, seen before its child controls: F6 deletes the
    // current row, F7 pulls pending indents, F8 items below their reorder
    // level, F9 and F12 show the Items and Other Informations tabs. Every key
    // puts the last rates away. True when the key was the control's.
    bool UserControl_KeyDown(int keyCode);
    // Clears the current row after asking; the row stays as a blank row.
    void deleteRow();
    // Leaving the delivery date puts the grid's cursor in the Code column.
    void txtdeliverDate_LostFocus();
    QDateEdit* deliveryBox() const { return txtdeliverDate; }
    // The item-balance frame for one grid row.
    void ItemBal(const QString& Icode, int row);
    // Saves the shown order; true when saved.
    bool saveData(bool msg = false);
    // Shows an order: flag 1 last, 2 next, 3 previous, 4 first, 0/5 by number.
    void fillData(const QString& pcode, int flag);
    bool Approvalstatus() const;
    QString status() const;
    QString orderNo() const;
    void CancelPurchaseOrder();
    void doTotalling();
    // Adds chosen pending indent lines with their pending quantity and
    // indent number, filling an empty last row first.
    void addPendingIndents(const QList<PendingIndentLine>& lines);
    // Adds chosen items as new lines at the end (quantity blank).
    void addItems(const QStringList& codes);
    void fillItem(int row);
    // Shows the two latest earlier order lines of the row's item with the
    // supplier; leaves the frame as it was when there are none.
    void showinglastrate(int row);
    QGroupBox* lastRatesFrame() const { return FRMADDINFO; }
    ui::FlexGrid* lastRatesGrid() const { return fg2; }
    void SetEnabled();
    void disable();
    bool editing() const { return m_editing; }
    ui::FlexGrid* grid() const { return fg; }
    QLineEdit* supplierBox() const { return txtcno; }
    QGroupBox* itemBalanceFrame() const { return frmitembalance; }
    QTabWidget* tabs() const { return tab1; }

signals:
    void stateChanged();

protected:
    // A click on the control's background puts the last rates away.
    void mousePressEvent(QMouseEvent* e) override;
    // The floating last rates keep their place over the page.
    void resizeEvent(QResizeEvent* e) override;

private:
    void setEditing(bool on);
    void showOrder(const OrderDoc& d);
    OrderDoc fromScreen() const;
    void ensureBlankRow();
    void placeLastRates();
    int rateDecimals() const;
    // The item of a line from its typed code: a code that is no item is
    // taken as an item group first, then the in-use items (of that group)
    // are offered, several at once. Returns the first code chosen (blank
    // when none); the others wait in collPickedItems.
    QString zuText1_Validate(const QString& typed);
    void itemCodeEdited(int row);

    bool m_editing = false;
    bool m_newEntry = false;
    bool m_saving = false;
    // The further items of the last multi-item choice, and the code the
    // row held before its code cell was edited.
    QStringList collPickedItems;
    QString m_codeBefore;
    // The rate text each line of a loaded order was shown with, by row.
    QHash<int, QString> m_heldRate;

    QLineEdit* txtorderno;
    QDateEdit* txtStoreDate;
    QDateEdit* txtdeliverDate;
    QLineEdit* txtcno;
    QLabel* lblnamevalue;
    QTabWidget* tab1;
    ui::FlexGrid* fg;
    QGroupBox* FRMADDINFO;
    ui::FlexGrid* fg2;
    QComboBox* texdutyon;
    controls::zuTextBox* texdutyrate;
    QLineEdit* texdutyamt;
    controls::zuTextBox* teducessrate;
    QLineEdit* teducessamt;
    QLineEdit* tsaletaxcatg;
    QComboBox* tagform;
    controls::zuTextBox* tstaxperc;
    QLineEdit* tstaxamt;
    controls::zuTextBox* zutxtPacForw;
    controls::zuTextBox* zutxtcartage;
    controls::zuTextBox* zutxtmiscCharge;
    QLineEdit* txtterm;
    QLabel* lbltotamtvalue;
    QLabel* lblnetamtvalue;
    QLabel* lbltotqtyvalue;
    QLabel* lblnoofrowvalue;
    QLabel* lblstatus;
    QLabel* lblusername;
    QGroupBox* frmitembalance;
    QLabel* lblItemname;
    QLabel* lblItembal;
};

} // namespace indents
