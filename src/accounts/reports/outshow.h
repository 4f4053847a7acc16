#pragma once
// outshow: the outstanding bills of one party with their balances, and the
// text report of those still open.
#include "reports/ReportWindow.h"

#include <QString>

class QLabel;
class QPushButton;

namespace cmnform {

class outshow : public reports::ReportWindow {
    Q_OBJECT
    Q_PROPERTY(QString ACCNO MEMBER ACCNO)
    Q_PROPERTY(QString cname MEMBER cname)
    Q_PROPERTY(QString paddress MEMBER paddress)
    Q_PROPERTY(QString finanstartdate MEMBER finanstartdate)
    Q_PROPERTY(bool multent MEMBER multent)
    Q_PROPERTY(QString ttable MEMBER ttable)
    Q_PROPERTY(bool VIEWREPORT MEMBER VIEWREPORT)
public:
    explicit outshow(QWidget* parent = nullptr);

    QString addr;
    QString ttable;
    bool multent = false;
    QString paddress;
    QString finanstartdate;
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

} // namespace cmnform
