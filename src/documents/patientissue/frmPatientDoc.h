#pragma once
// The window of a patient document: the issue to an indoor patient
// (frmIPdAdd, tc "IP") and the return from one (frmIPDReturn, tc "RR")
// share its header, grid, buttons, keys, loading, browsing and save; the
// two classes below set what differs.
#include "documents/patientissue/patientdoc.h"
#include "documents/storedocs/DocItems.h"
#include "platform/ui/VqForm.h"
#include "store/batches/BatchDetail.h"

#include <QHash>
#include <QVariantMap>
#include <optional>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui { class FlexGrid; }
namespace storedocs { class DocFrame; }

namespace patientissue {

// On the store documents' item part: its grid, balance, line checks, list
// and leave question, over a grid of the patient's own columns.
class frmPatientDoc : public ui::VqForm, protected storedocs::DocItems {
    Q_OBJECT
    Q_PROPERTY(QString billno MEMBER billno)
public:
    enum Col { colCode = 0, colName, colBatchNo, colExpiry, colQty, colRate, colAmount, colTransId, colIsBatch,
               colCount };

    QString billno;

    void Form_Load();
    bool isReturn() const { return m_tc == kReturnTc; }
    const QString& tc() const { return m_tc; }

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdList_Click();
    void cmdPrint_Click(bool preview);
    void MoveData(const QString& bno, const QString& op);
    void LoadData(const QString& number);
    bool saveData();
    void blankload();
    void calamtrowwise();
    void ItemBal(int row);
    void GetPatInfo();
    // The IPD number check on leaving its box; false keeps the focus there.
    bool validateIpdNo();
    // F6 on the grid's current row.
    void removeCurrentRow();
    // Issue: the code typed on a row, completed as the item entry does.
    // The item typed on a line's code, through the list; false when the list
    // was left without a choice (the line then stays as it was).
    bool enterItem(int row, const QString& typed);
    // What a batch brings to its line, chosen or typed: its expiry and, by
    // the rate rule of the issue, its MRP.
    void takeBatch(int row, const BatchDetail& b);
    // The batch typed on a row kept by batch, other than its own: the store's
    // batch of that number (refused, with the message, when there is none).
    std::optional<BatchDetail> typedBatch(int row, const QString& typed, bool& refused);
    bool isTypedBatch(int row, const QString& typed) const;
    QString batchRefusal(int row, const QString& typed) const;
    // Issue: the tag choice when a quantity of a tagged item is typed.
    void chooseTags(int row, double qty);
    // Return: the medicine-given dialog and the lines it hands back.
    void cmdReturnQty_Click();
    void gridfocus();
    void EditGrid(int keyAscii);

    bool isEntryMode() const { return m_entry; }
    bool isNewEntry() const { return m_newEntry; }
    ui::FlexGrid* grid() const { return fg1; }
    TagItems& tagColl() { return m_tags; }
    QList<PatientLine> gridLines() const;

    QLineEdit* TxtSno;
    QDateTimeEdit* txtbilldate;
    QLineEdit* txtIPDNO;
    QLineEdit* txtac;
    QLineEdit* txtRefBy;
    QLineEdit* txtCreationUser;
    QLineEdit* txtUser;
    QLabel* lbltotal = nullptr;
    QLabel* lblNettot;
    QLabel* lblPAtientName;
    QLabel* lblDOA;
    QLabel* lblWNo;
    using storedocs::DocItems::fg1;
    using storedocs::DocItems::lblItemBal;
    using storedocs::DocItems::lblItemName;
    QLineEdit* txtBox;
    QLineEdit* zutxt;
    QLineEdit* zuDate1;
    QWidget* Frame2;   // browse buttons
    QWidget* Frame3;   // OK and Cancel
    QPushButton* cmdOK;
    QPushButton* cmdReturnQty = nullptr;

protected:
    frmPatientDoc(const QString& tc, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // Esc and the close box ask before an open entry goes (the frame's
    // question, No the default).
    bool formKeyDown(QKeyEvent* event) override;

private:
    void build();
    void setEntry(bool on);
    void enableall(bool on);
    void setVisibility(bool on);
    bool checkLines();
    void focusCell(int row, int col);
    // A refused save: the cursor on the box it names, else its line, else the grid.
    void placeCursor(QWidget* field, int line = -1);
    void fillGrid(const QList<PatientLine>& lines);

    storedocs::DocFrame* m_frame = nullptr;
    QString m_tc;
    bool m_loaded = false;
    bool m_entry = false;
    bool m_committing = false;   // gridfocus is taking an editor's value
    bool m_codeListLeft = false;   // the last code commit left its list without a choice
    bool m_newEntry = false;
    QString m_entryOpened;   // the entry as shown when Add or Edit opened it
    QString m_prevBillNo;
    QString m_docStore;
    QStringList m_prevTrIds;
    QHash<QString, QVariantMap> m_storedByTrid;   // loaded stock lines by their id
    TagItems m_tags;
    QString m_tagReason;
};

class frmIPdAdd : public frmPatientDoc {
    Q_OBJECT
public:
    explicit frmIPdAdd(QWidget* parent = nullptr) : frmPatientDoc(kIssueTc, parent) {}
};

class frmIPDReturn : public frmPatientDoc {
    Q_OBJECT
public:
    explicit frmIPDReturn(QWidget* parent = nullptr) : frmPatientDoc(kReturnTc, parent) {}
};

} // namespace patientissue
