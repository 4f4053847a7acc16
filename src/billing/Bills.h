#pragma once
// The bill entry form of the billing base: sale, purchase, sale and purchase
// return, challan sale and receive, consignee sale, one form for all seven.
// This half opens the form for its bill type (settings, columns, bill heads)
// and works the bill heads, the sales tax and the net amount out; the grid
// fills the gross total and the line taxes through setGridTotals.
#include "billing/billrecords.h"
#include "common/gridcolumns.h"
#include "platform/ui/VqForm.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;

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
};

} // namespace billing
