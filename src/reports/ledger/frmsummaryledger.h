#pragma once
// "Ledger Form": prints the stock ledgers of the items marked in the stock
// movement report as one "STOCK REGISTER", with its print options.
#include "reports/ReportWindow.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace controls { class zuTextBox; }
namespace db { class Recordset; }

class frmsummaryledger : public reports::ReportWindow {
    Q_OBJECT
    Q_PROPERTY(QString transfercoll READ codesText WRITE setCodesText)
    Q_PROPERTY(QString transfercoll2 READ namesText WRITE setNamesText)
    Q_PROPERTY(bool quantity2 MEMBER quantity2)
    Q_PROPERTY(QDateTime fromdate MEMBER fromdate)
    Q_PROPERTY(QDateTime todate MEMBER todate)
    Q_PROPERTY(QString storecode MEMBER storecode)
public:
    explicit frmsummaryledger(QWidget* parent = nullptr);
    ~frmsummaryledger() override;

    QStringList transfercoll;    // item codes
    QStringList transfercoll2;   // item names
    bool quantity2 = false;
    QDateTime fromdate;
    QDateTime todate;
    QString storecode;           // the store of the opener's report

    void LoadFlex();
    void printreport(QVector<short>& args) override;
    void reportt(int calltype);
    db::Recordset& printTable() { return *m_print; }

    ui::FlexGrid* fg1;
    QCheckBox* Chkitemwise;
    QCheckBox* chkgeneralindex;
    QLineEdit* zuPage;
    QGroupBox* Frame2;
    controls::zuTextBox* lentxtdate;
    controls::zuTextBox* lentxtdesc;
    controls::zuTextBox* lentxtreceive;
    controls::zuTextBox* lentxtissue;
    controls::zuTextBox* lentxtrbal;
    QGroupBox* Frame4;
    QComboBox* Combo3;
    controls::PrintFrame* PrintFrame1;

protected:
    void firstShown() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    QString codesText() const { return transfercoll.join(QLatin1Char('\t')); }
    void setCodesText(const QString& t) { transfercoll = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\t')); }
    QString namesText() const { return transfercoll2.join(QLatin1Char('\t')); }
    void setNamesText(const QString& t) { transfercoll2 = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\t')); }

    int m_decimals = 0;
    std::unique_ptr<db::Recordset> m_print;
};
