#pragma once
// Stock in hand windows: the batch-wise stock of one item, the store's
// stock-in-hand view (item master MediMast) and its twin over the billing
// base's items, both with group, consignee and dated listings, sorting,
// drill-down to the ledgers and the printed report.
#include "platform/ui/VqForm.h"
#include "reports/ReportWindow.h"
#include "reports/valuation/StockInHandViews.h"

// Modal, owned by its opener: closing keeps it.
class sihanddeatail : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit sihanddeatail(QWidget* parent = nullptr);

    QString icodeval;
    QDate todate;
    QString formCAPTION;
    bool retonly = false;
    QString itemname;
    QString billno;
    QString tc;

    void start();   // the load, after the members are set
    const valrep::BatchStock& stock() const { return m_stock; }

    ui::FlexGrid* fg2;
    QLabel* Label2;
    QPushButton* exitcomm;
    QGroupBox* Frame2;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    valrep::BatchStock m_stock;
};

// Shows the batch-wise stock of an item modally.
void showItemBatchStock(const QString& itemCode, const QDate& date, const QString& billNo = QString(),
                        const QString& tc = QString(), QWidget* parent = nullptr);

class sihandSTORE : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit sihandSTORE(QWidget* parent = nullptr) : sihandSTORE(parent, valrep::ItemMaster::Store) {}

    QString ANAME;
    bool showzero = false;
    bool showbalasint = false;
    QString acode;
    bool ISSALEAC = false;
    bool isgrp = false;
    QString grp;
    bool consigne = false;

    void start();   // the load, after the members are set
    void revisegrid();
    void range_Click();
    void grid_DblClick();
    void batchStock_Key();
    void tunein_Click();
    void printreport(QVector<short>& args) override;
    bool sihandreport(int prev);

    const valrep::SortState& sort() const { return m_sort; }
    const QStringList& grplist() const { return m_groups; }
    QDate asOnDate() const;
    int firstItemRow() const;

    ui::FlexGrid* MSHFlexGrid1;
    QLabel* Label2;
    QLabel* tDate;
    QPushButton* range;
    QLabel* btotal;
    QCheckBox* Check1;
    QCheckBox* CHKREFRESHFORM;
    QPushButton* tunein;
    QGroupBox* Frame2;
    controls::zuTextBox* zulcode;
    controls::zuTextBox* zulname;
    controls::zuTextBox* zulbal;
    controls::zuTextBox* zulgrp;
    controls::zuTextBox* tbarcode;
    controls::PrintFrame* PrintFrame1;

protected:
    enum StoreCol { cCode, cName, cBal, cBal2, cBal3, cGrp, cBarcode };
    sihandSTORE(QWidget* parent, valrep::ItemMaster master);
    bool formKeyDown(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void firstShown() override;

private:
    void sinhandload();
    void refreshgrid(const QVector<valrep::ItemBalance>& rows);
    void setHeading(const QString& date);
    bool store() const { return m_master == valrep::ItemMaster::Store; }

    valrep::ItemMaster m_master;
    valrep::SortState m_sort;
    QStringList m_groups;
    QString m_lastvdate;
    bool m_rangeset = false;
    bool m_started = false;
    int m_unitmode = 2;
    int m_baldec = 3;
    int m_qty2dec = 3;
};

// The same view over the billing base's items: no barcode, no automatic
// refresh box, no F2; the Balance column in whole numbers.
class sihand : public sihandSTORE {
    Q_OBJECT
public:
    explicit sihand(QWidget* parent = nullptr);
};
