#pragma once
// The goods receipt entry control: header fields, the item grid of three
// rows per line, the tax and charge boxes with the totals, and the document
// commands its hosts route to it. The work of loading and saving is done by
// the routines of grndocument.h; this control gathers and shows.
#include "documents/grn/ReceiptBoxes.h"
#include "documents/grn/grndocument.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace ui { class FlexGrid; }

namespace grn {

struct PendOrder;

class ucGRN : public QWidget, public ReceiptBoxes {
    Q_OBJECT
public:
    explicit ucGRN(QWidget* parent = nullptr);

    // Grid columns; two names share a column where the row kinds differ.
    static constexpr int colRowKind = 0, colSno = 1, colCode = 2, colDesc = 2, colBatch = 3, colExpiry = 3,
                         colPackets = 4, colQtyPerPacket = 4, colQty = 5, colUnit = 5, colRate = 6, colMrp = 7,
                         colTax = 7, colDisc = 8, colAmount = 9, colPoNo = 10, colPackType = 11, colIsBatch = 12,
                         colIsPack = 13;

    // Public state the hosts read.
    int GRNStatus = 0;
    bool INSIDELOAD = false;
    QString billdesc;
    QString tc = QStringLiteral("PU");
    QString gcode;
    int cancel = 0;
    bool FlagSave = false;
    bool UserApprovalstatus = false;
    bool isinEditMode = false;

    // Document commands.
    void LoadData(const QString& strbno) override;
    void MoveData(const QString& strbno, const QString& op) override;
    void addNewGRN();
    void GrnBack();
    void GrnNext();
    bool GrnCancel();
    void GrnEdit();
    void GrnCaccelBill();
    void GrnList();
    bool GrnOK();
    bool savebill();
    void GrnPreview();
    void GrnPrint();
    bool GrnSavePrint();
    // F7: the narration, read-only while the document is not being entered.
    void Description();
    // F8, or a click on the key legend: the comments, kept as rich text.
    void billcomminfo();
    // Alt+F2: a new item for the supplier, through the new-item form.
    void newItemForSupplier();
    // Alt+F5: the voucher type chooser of the receipt's transaction code.
    void chooseVoucherType();
    void printDocument(bool preview);
    void blank() override;
    void disable() override;
    void enable();
    void colinit() {}
    void loadfg();
    void gridenabled(bool en);
    void LblBillno();
    void loadbalancedetail();
    bool Approvalstatus(const QString& billno, const QString& tc);

    // Grid.
    int addNewGridRow();
    void EditGrid(int asckey);
    void gridfocus();
    // Whether the item of the line whose first row is `row` is kept by batch.
    bool keptByBatch(int row) const;
    void blankCurrentItem(bool ask = true);

    // Purchase returns: the item's balance beside the grid, the batch
    // chooser of a line, and the tag choice of a tagged line's quantity.
    void ItemBal(int row);
    // Returns false when the chooser was cancelled (the line is left alone).
    bool showbatchwiseLocal(int currow, const QString& code, QString* chosenCode = nullptr);
    void chooseTags(int row);
    // True (after its message) when a tagged line's tag count differs from
    // its quantity.
    bool chkBarcideQty();
    bool ReqTagGenrate(const QString& itemCode) const;
    const TagItems& tags() const { return m_tags; }
    bool isReturn() const;

    // The supplier's bill number left: one that a posted or pending
    // document of the same supplier and code carries is a question; any
    // answer but Yes keeps the focus in the box.
    void tpbillno_Validate(bool& cancel);

    // F1: the keys of this window.
    void showKeyHelp();

    // Totals.
    void grosstot();
    void updttaxamt();
    void updtNetAmt();
    void calExDutyAmt();
    double sumamt() const;
    double sumqty() const;
    double sumqty2() const;
    QString GETBILLHDFORMULA(const QString& hcode) const;

    // Keys routed by the window.
    void otherInformationTab();
    void ItemeTAb();
    void showPO();
    // Ctrl+F7: lines of the supplier's open purchase orders into the grid.
    void ChoosePurOrder();
    void updateorder(const QList<PendOrder>& pord);

    ui::FlexGrid* grid() const { return MSHFlexGrid1; }
    // The document as the screen holds it (lines with an item code).
    GrnDocument screenDocument() const;
    // Reads a box of this control by its name.
    QString boxText(const QString& name) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildItemsTab(QWidget* tab);
    void buildOtherTab(QWidget* tab);
    void showDocument(const GrnDocument& doc);
    void focusFailure(const CheckFailure& f) override;
    bool codeCheck(int row, QString& text);
    void afterCellEdit(int row, int col);
    void supplierLeft(bool& cancel);
    int rowKind(int row) const;
    int lineFirstRow(int line) const;

    GrnDocument m_loadedDoc;   // as last loaded: its stamp and stored lines
    TagItems m_tags;
    QString m_tagReason;
    bool m_inSave = false;
    bool m_failurePlaced = false;   // the last refused save put the cursor on what it names
    double m_gross = 0;
    double m_net = 0;

public:
    QLabel* Label19;
    // The frames of the excise duty and sales-tax boxes.
    QWidget* frmexduty;
    QWidget* stform;
};

// Plain number text: shortest decimal form, no grouping (12.5, 10).
QString plainNumber(double v);
// Two decimals, no grouping and no zero before the point (.50, 12.00).
QString fixedTwo(double v);

} // namespace grn
