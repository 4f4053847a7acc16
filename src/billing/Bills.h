#pragma once
// The bill entry form of the billing base: sale, purchase, sale and purchase
// return, challan sale and receive, consignee sale, one form for all seven.
// This half opens the form for its bill type (settings, columns, bill heads)
// and works the bill heads, the sales tax and the net amount out; the grid
// fills the gross total and the line taxes through setGridTotals.
#include "billing/billdoc.h"
#include "billing/billrecords.h"
#include "common/gridcolumns.h"
#include "platform/ui/VqForm.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }

namespace billing {

class Bills : public ui::VqForm {
    Q_OBJECT
public:
    explicit Bills(QWidget* parent = nullptr);
    ~Bills() override;

    // Properties set by openers before open().
    QString billno;
    bool syisrqpack = false;
    bool syimSTcat = false;
    bool syissupplr = false;
    bool syispbillno = false;
    QString lastseries;
    bool syisntcatat = false;
    bool INSIDELOAD = false;
    bool fromledger = false;
    bool chkrec = false;
    QString ftype = QStringLiteral("SALE");
    QString tc = QStringLiteral("SA");
    QString lastsup;
    QString lastacode;
    QString lastsaleac;
    QDate lastbdate = QDate(1900, 1, 1);

    // Opening: bill type, settings, columns and heads, then the focus to bno.
    void open();
    void billinit();

    // Formulas and totals.
    QString evalformula(const QString& strform);
    void updtNetAmt();
    void updtstaxamt(bool recalcamt = false);
    void updtallamt() { updtstaxamt(false); }
    void UPDTDISCAMT();
    QString GETBILLHDFORMULA(const QString& hcode);
    double gettotalstaxamt() const;
    // Works the amount of a head out from its formula into its value box;
    // false when the formula is blank.
    bool workOutHead(const QString& code);

    // Handlers of the bill-head boxes and the manual cess box.
    void zubhead1_GotFocus(QLineEdit* box);
    void zubhead1_LostFocus(QLineEdit* box);
    void zuManCessAmt_GotFocus();

    // What the grid side hands over: the raw gross total, the total quantity
    // and each line's amount and tax percentage. Runs the totals like the
    // grid's own recomputation.
    struct LineTax {
        double amt = 0;
        double taxp = 0;
    };
    void setGridTotals(double rawGross, double totalQty, const std::vector<LineTax>& lines = {});
    // A saved bill has been loaded (the final amount may then be kept).
    void setNewBill(bool isNew) { m_newBill = isNew; }

    double netAmount() const { return m_netAmount; }
    double grossTotal() const { return m_grossTotal; }
    const common::GridBillColumns& columns() const { return m_columns; }
    const BillHeads& heads() const { return m_heads; }
    BillHeads& heads() { return m_heads; }
    QStringList usedSettings() const { return m_usedSettings; }
    bool flag(const QString& key) const { return m_flags.value(key.toLower()); }
    QColor backColor() const { return m_backColor; }
    // A text picture of the opened form for tests: type, settings, columns, heads.
    QString describe() const;

    // The tags that dedicated boxes of the form carry; heads with one of
    // these codes get no record.
    static QString taxTags();

    // Header and numbering (Bills_header.cpp).
    void incbillno(QString& series);
    void bno_GotFocus();
    void bno_Validate(bool& cancel);
    void bno_LostFocus();
    void zuDate1_LostFocus();
    void cno_Validate(bool& cancel);
    void cno_LostFocus();
    bool isNewBill() const { return m_newBill; }
    bool isLocked() const { return m_locked; }

    // Loading a saved bill (Bills_load.cpp).
    void loadprevdata();

    // Grid lines (Bills_grid.cpp): row r of the grid mirrors line r.
    void mshflexgridLoad();
    void updateitem(int row);
    void grosstot();
    void add_Click();
    // Writes a line into grid row `row` (adding rows as needed) and updates it.
    void setLine(int row, const QString& icode, double qty, double rate, const QString& batch = QString());
    void deleteLine(int row);
    int lineCount() const;
    const ItemLines& lines() const { return m_items; }
    void cmdmultok_Click(bool multiply, double factor);

    // Commands (Bills_save.cpp).
    void Command1_Click();
    void saveprint_Click();
    bool savebill();
    void cancbt_Click();
    // Gives a counter number that was never saved back to its series.
    void CANCELBILLNO();
    void cmddel_Click();
    void renumberBill();
    void Command3_Click();
    void Command4_Click();
    // The bill on the form as the writer takes it.
    BillDoc gatherBill();

    // The narration (F7) and the comments (F8) of the bill.
    QString narration;
    QString comments;
    // Set by the bill-number dialog for tests and callers: the last number
    // that a clash or Alt+F12 asked for.
    QString lastSavedBillNo() const { return m_lastSaved; }

    // Opens a fresh form of a bill type showing a bill; set by the program.
    using Launcher = std::function<void(const QString& tc, const QString& billno)>;
    static void setLauncher(Launcher l);
    void loadnewform(const QString& tc, const QString& billno);
    // Prints a saved bill from the bill tables; set by the program.
    using Printer = std::function<void(const QString& billno, const QString& tc)>;
    static void setPrinter(Printer p);

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    QString setting(const QString& key, const QString& def, bool listed = true);
    bool yesSetting(const QString& key, const QString& def, bool listed = true);
    void readSettings();
    void buildColumns();
    void buildHeads();
    double boxValue(const QLineEdit* box) const;
    QLineEdit* makeBox(const QString& name, QWidget* parent);
    QString roundSetting() const;

    common::GridBillColumns m_columns;
    BillHeads m_heads;
    QStringList m_usedSettings;
    QHash<QString, bool> m_flags;
    QHash<QString, QString> m_texts;
    QColor m_backColor;
    QSet<QString> m_warnedFormulas;
    std::vector<LineTax> m_lines;
    double m_rawGross = 0;
    double m_grossTotal = 0;
    double m_netAmount = 0;
    double m_qtyFactor = 1;
    bool m_newBill = true;
    bool m_locked = false;
    bool m_printAfterSave = false;
    bool m_saving = false;
    QString m_lastSaved;
    QString m_prevCounter;
    QString m_counterSeries;
    QPointer<QWidget> m_tcChooser;
    ItemLines m_items;
    void buildHeader(QWidget* top);
    void resetGridColumns();
    int gridCol(const QString& field) const;
    bool checkBeforeSave();
    bool resolveLedgers(BillDoc& doc);
    void closeAndContinue();
    void lockscreen();
    bool m_lineTax = false;
    bool m_roundSalesTax = false;
    QWidget* m_headArea = nullptr;

public:
    // Controls named as the form's designers name them.
    QLineEdit* bno = nullptr;
    QLineEdit* tpbillno = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* tstaxamt = nullptr;
    QLineEdit* tstaxperc = nullptr;
    QLineEdit* texdutyamt = nullptr;
    QLineEdit* teducessamt = nullptr;
    QLineEdit* txttransporter = nullptr;
    QLineEdit* TOTQTY = nullptr;
    QLineEdit* TITEMS = nullptr;
    QLineEdit* tnet = nullptr;
    QLineEdit* tamt = nullptr;
    QLineEdit* zulfinalamt = nullptr;
    QLineEdit* texduty = nullptr;
    QLineEdit* zumanCessRate = nullptr;
    QLineEdit* zuManCessAmt = nullptr;
    QDateEdit* zuDate1 = nullptr;
    QLineEdit* cno = nullptr;
    QLineEdit* cname = nullptr;
    QLineEdit* sac = nullptr;
    QLineEdit* tsaletaxcatg = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* saveprint = nullptr;
    QPushButton* cmddel = nullptr;
    QPushButton* cancbt = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* addButton = nullptr;
};

} // namespace billing
