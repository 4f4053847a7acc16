#pragma once
// outshow: the outstanding bills of one party with their balances, and the
// text report of those still open.
#include "reports/ReportWindow.h"

#include <QDate>
#include <QString>

namespace cmnform {

// The party whose outstanding bills are shown.
struct OutstandingParams {
    QString account;
    QString address;   // written beside the first bill of the work table
    QDate yearStart;   // bills before it are reported at it; null: as dated
};

class outshow : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit outshow(QWidget* parent = nullptr);

    // The party and its figures (before the window is first shown).
    void setParams(const OutstandingParams& params);

    QString addr;
    QString ttable;
    bool multent = false;
    QString paddress;
    QDate finanstartdate;
    QString ACCNO;
    bool SHOWALL = true;
    bool VIEWREPORT = true;
    QString cname;

    // The form's load (runs on the first show too).
    void load();
    void mshflexgridLoad();
    void showoutreport();
    void outtab();
    void prvoutrep(bool prev = false);

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* prntcomm = nullptr;
    QPushButton* prevcomm = nullptr;
    QPushButton* exitbutt = nullptr;

protected:
    void firstShown() override { load(); }

private:
    void writeRows();
    bool m_positive = false;
};

// A new outstanding window of the party, shown.
outshow* showOutstandingBills(const OutstandingParams& params);

} // namespace cmnform
