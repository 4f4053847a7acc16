#pragma once
// The purchase-order entry control: header (supplier, dates), the item grid,
// excise duty, cess, sales tax, charges, terms and totals; browsing the
// login store's orders; the save through indents::saveOrder.
#include <QWidget>

#include "documents/indents/pulls.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ui { class FlexGrid; }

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

signals:
    void stateChanged();

private:
    void setEditing(bool on);
    void showOrder(const OrderDoc& d);
    OrderDoc fromScreen() const;
    void ensureBlankRow();
    int rateDecimals() const;

    bool m_editing = false;
    bool m_newEntry = false;
    bool m_saving = false;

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
    QLineEdit* texdutyrate;
    QLineEdit* texdutyamt;
    QLineEdit* teducessrate;
    QLineEdit* teducessamt;
    QLineEdit* tsaletaxcatg;
    QComboBox* tagform;
    QLineEdit* tstaxperc;
    QLineEdit* tstaxamt;
    QLineEdit* zutxtPacForw;
    QLineEdit* zutxtcartage;
    QLineEdit* zutxtmiscCharge;
    QLineEdit* txtterm;
    QLabel* lbltotamtvalue;
    QLabel* lblnetamtvalue;
    QLabel* lbltotqtyvalue;
    QLabel* lblnoofrowvalue;
    QLabel* lblstatus;
    QLabel* lblusername;
};

} // namespace indents
