#pragma once
// "Medicine Batch No": the batches of one item in a store with balance,
// expiry, MRP and pack size, and on request the batches in stock of the
// items sharing its salt. The caller sets the public fields, calls
// formLoad(), shows the form modally and reads batch.
#include "platform/ui/VqForm.h"
#include "store/batches/BatchDetail.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
namespace ui { class FlexGrid; }

class frmBatchDet : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmBatchDet(QWidget* parent = nullptr);

    bool alterneM = false;   // show the generic-items grid
    QString Icode;
    QString billno;          // the document being entered: its own lines are left out
    QString tc;
    std::optional<BatchDetail> batch;   // set by a choice or Cancel
    QString gcode;           // blank: the login store

    // Runs the queries and fills the grids.
    void formLoad();
    // The batch of Icode named batchNo as the list gives it when picked
    // there, zero and negative balances listed too; nullopt when the store
    // holds no such batch of the item. Nothing is shown.
    std::optional<BatchDetail> listedBatch(const QString& batchNo);

    void RESIZEgRID1();
    void loadfg();
    void FillBlankMRPsforTALVOBatch();
    void FillBlankMRPsforBatch();
    void fillratesinGrid(const QString& sBatchno, double irate, const QDateTime& expdt, double QtyPerPack);
    void FillBatchCls();
    void fillbatchFG2();
    void LoadData();
    void loadTALVOdata();
    void loadFG2();
    void fg2head();
    void FillBlankMRPsforBatchinGrid2();
    void fillratesinGrid2(const QString& icode, const QString& sBatchno, double irate, const QDateTime& expdt,
                          double QtyPerPack);
    void changeExpitemcolor(ui::FlexGrid* fg, int colexp);

    int activeGrid = 1;
    bool itemBatchWise = false;

    // Esc and the close box answer as Cancel does.
    void reject() override;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void cancelChoice();
    // The record of row r of the batch grid.
    BatchDetail detailAt(int r) const;
    void reloadBatches();
    QString store() const;
    // The document's own lines left out of a stock ledger query.
    void leaveOutDocument(QString& sql, QVariantList& binds) const;
    // The batches listed without an MRP or a real expiry.
    QStringList batchesWithoutMrp() const;

    QLabel* lblICode;
    QLabel* lblName;
    QFrame* Frame1;
    ui::FlexGrid* fg1;
    QLabel* Label2;
    ui::FlexGrid* fg2;
    QFrame* Frame2;
    QPushButton* cmdRefresh;
    QCheckBox* chkZeroBal;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};
