#pragma once
// The boxes every goods receipt window holds (supplier, numbers, dates,
// order, the charges and taxes of the other page, the totals under the
// grid) and the work on them that does not depend on how the window lays
// out its grid: the header of the document read from the boxes, the boxes
// switched on and off together, the narration and comment dialogs, the
// List, and the checks before a bill is cancelled. The pending receipt control (ucGRN) and the
// posted purchase window (frmGRN) stand on it; what differs between them
// (the table listed, the words of the messages, which boxes trim) is data.
#include "documents/grn/grndocument.h"

#include <QString>

#include <optional>
#include <initializer_list>

class QComboBox; class QDateEdit; class QLabel; class QLineEdit; class QPushButton; class QTabWidget; class QWidget;

namespace ui { class FlexGrid; }

namespace grn {

class ReceiptBoxes {
public:
    // Header: supplier, numbers and dates, the order, the user.
    QLineEdit *cno = nullptr, *cname = nullptr, *bno = nullptr, *sac = nullptr, *tpbillno = nullptr,
              *txtgateno = nullptr, *txtpo = nullptr;
    QDateEdit *zuDate1 = nullptr, *billdate = nullptr, *gentrydate = nullptr;
    QLabel *lblno = nullptr, *Label38 = nullptr, *lblPo = nullptr, *lblusername = nullptr, *lblItemName = nullptr,
           *lblItemBal = nullptr;
    // Items page: the grid, its Add and the totals under it.
    QTabWidget* tab1 = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* add = nullptr;
    QLineEdit *tamt = nullptr, *tnet = nullptr;
    QLabel *lblTotItem = nullptr, *lblTotQty = nullptr, *lblbillcancel = nullptr;
    // Other information page: excise duty, sales tax and charges.
    QComboBox *texdutyon = nullptr, *tagform = nullptr;
    QLineEdit *texdutyrate = nullptr, *texdutyamt = nullptr, *teducessrate = nullptr, *teducessamt = nullptr,
              *tsaletaxcatg = nullptr, *tstaxperc = nullptr, *tstaxamt = nullptr, *zutxtPacForw = nullptr,
              *zutxtcartage = nullptr, *zutxtmiscCharge = nullptr;

    // What the window does with a number, and where a check's cursor goes.
    virtual void LoadData(const QString& number) = 0;
    virtual void MoveData(const QString& number, const QString& op) = 0;
    virtual void blank() = 0;
    virtual void disable() = 0;

    bool isNewDocument() const { return m_isNew; }
    const QString& comments() const { return m_comments; }

protected:
    ~ReceiptBoxes() = default;
    virtual void focusFailure(const CheckFailure& f) = 0;

    // Back and Next: the stored document before or after the one shown.
    void moveBy(bool back);
    // Cancel of an entry: the boxes off and empty, the document shown
    // before the entry shown again.
    void returnToPrevious();
    // A refused save: its text once (when it has one), the cursor where it
    // names. False, for the caller to return.
    bool refused(const QString& message, const std::optional<CheckFailure>& at);
    // Preview and Print need a supplier; the cursor goes there without one.
    bool supplierGiven() const;
    // The stored document of the number shown, printed by its route.
    void printBill(const QString& route, const QString& tc, bool preview, const QString& missing) const;

    // The document of the boxes: its header (trimRefs as readHeader), code,
    // store and narration; the window adds its lines.
    GrnDocument boxDocument(const QString& tc, const QString& store, const QString& narration, bool trimRefs) const;

    bool m_isNew = false;
    QString m_previousBillNo;
    QString m_comments;
    double m_lineTotal = 0;   // the lines' total before heads

    // The header boxes, the grid, the charge frames and the extras on or
    // off together; the supplier name is filled from the code, never typed.
    void setBoxesEnabled(bool on, std::initializer_list<QWidget*> extra) const;

    // The header as the boxes hold it. trimRefs: the gate entry, supplier
    // bill and order numbers are taken trimmed.
    void readHeader(GrnHeader& h, bool trimRefs) const;

    // F7: the narration, changed only while the grid takes entries.
    static void editNarration(QWidget* parent, QString& text, bool editable);
    // F8: the comments, kept as rich text when keep is true.
    static void editComments(QWidget* parent, QString& text, bool keep);

    // List: a receipt of the code of the login store from table (blank
    // when none is chosen); nothing for a code other than PU and PR.
    static std::optional<QString> chooseReceipt(const QString& tc, const QString& table, const QString& order,
                                 const QString& caption);

    // Before a bill is cancelled: a number shown, not cancelled before,
    // nothing else holding it (refusal: its text, or empty), a manager.
    // word names the document in the message about a blank number.
    bool mayCancelBill(const QString& word, bool cancelled, const QString& refusal) const;
};

} // namespace grn
