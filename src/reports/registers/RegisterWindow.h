#pragma once
// What the store register and the issue register windows share: the
// parameter, settings and column-chooser panels, the register grid with its
// totals, the print frame, the panel keys, the range lookups and the
// opening of a document from a line.
#include "reports/ReportWindow.h"
#include "reports/registers/RegisterCore.h"

namespace registers {

class RegisterWindow : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit RegisterWindow(QWidget* parent, int colcount);
    ~RegisterWindow() override;

    QString xxtc;
    int colcount;

    // parameter panel
    QGroupBox* salframe;
    QLineEdit* txtStoreCode;
    QRadioButton* Optdate;
    QRadioButton* Optbill;
    QDateEdit* fdate;
    QDateEdit* tdate;
    QLineEdit* Txtfbill;
    QLineEdit* Txttbill;
    QLineEdit* Txtfitem;
    QLineEdit* Txttitem;
    QCheckBox* Chkitem;
    QPushButton* Command1;
    // settings panel
    QGroupBox* frmdec;
    QComboBox* cmbWrap;
    QComboBox* cmbdec;
    QRadioButton* Optall;
    QRadioButton* Optmarked;
    QRadioButton* Optunmarked;
    QPushButton* cmdmarkref;
    // additional fields panel
    QGroupBox* frmAdditional;
    ui::FlexGrid* PurSaleGrid;
    QPushButton* cmdSettings;
    QPushButton* cmdLoad;
    QPushButton* Command5;
    // the rest
    QGroupBox* oframe;
    QPushButton* Command2;
    QPushButton* refbuton;
    QPushButton* Command3;
    QCheckBox* Chksum;
    ui::FlexGrid* Fgrid;
    QLineEdit* tottext;
    QLabel* totlabel;
    QLineEdit* TXTQTY;
    QLabel* Label8;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label11;
    controls::PrintFrame* PrintFrame1;

    void printreport(QVector<short>& args) override;
    virtual void printregister(int mode) = 0;
    virtual void refform() = 0;
    // The store the last run listed: a drilled document opens for that store.
    QString runStore;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    virtual void load() = 0;
    // Puts the rows of a run from index `from` on into the register grid,
    // row i at grid row firstRow + i.
    void showRows(const QVector<GridRow>& rows, int from, int firstRow, int cols);
    // Draws again the rows shown before whose cells a later part changed
    // (updated[done] on); done then counts them all.
    void showUpdated(const QVector<GridRow>& rows, const QVector<int>& updated, int& done, int shown, int firstRow,
                     int cols);
    void openFromLine();
    void lookupStore(bool& cancel, bool holdWhenBlank);
    void lookupBill(QLineEdit* box, bool& cancel);
    void lookupCodeIn(QLineEdit* box, const QString& table, const QString& caption);
    Mark markChoice() const;
    // The selection of the shared panel: transaction, store, period or bills, items, mark, summary.
    void readParams(RegisterParams& p) const;
    void toggleMark();
    QVBoxLayout* paramLayout;
    QWidget* extraParams;   // the subclass's own range rows

private:
    bool m_loaded = false;
};

}  // namespace registers
