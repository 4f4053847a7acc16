#pragma once
// tbalance: the trial balance, one row per ledger account with its closing
// balance as on a date in Debit or Credit, with totals; opens the ledger of
// an account, sorts, searches, narrows to a group and prints.
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

namespace cmnform {

class getgrp;

class tbalance : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(bool showgrp MEMBER showgrp)
    Q_PROPERTY(bool istrial MEMBER istrial)
    Q_PROPERTY(bool AutoRefresh MEMBER AutoRefresh)
    Q_PROPERTY(QString order MEMBER order)
    Q_PROPERTY(QString extraCL MEMBER extraCL)
    Q_PROPERTY(QString ordertype MEMBER ordertype)
    Q_PROPERTY(QString trialdate MEMBER trialdate)
    Q_PROPERTY(QString cap MEMBER cap)
    Q_PROPERTY(QString grp MEMBER grp)
    Q_PROPERTY(QString sgrp MEMBER sgrp)
    Q_PROPERTY(QString settdate MEMBER settdate)
    Q_PROPERTY(QString codelist MEMBER codelist)
    Q_PROPERTY(QString CLIENTTAB MEMBER CLIENTTAB)
public:
    explicit tbalance(QWidget* parent = nullptr);
    ~tbalance() override;

    QString header;
    bool active = false;
    bool showgrp = true;
    double netdiff = 0;
    // Carried: loading only reads, so it never rewrites opening vouchers.
    bool istrial = false;
    bool AutoRefresh = true;
    QString order = QStringLiteral("NAME");
    QString extraCL;
    QString ordertype = QStringLiteral("ASC");
    QString trialdate;
    QString cap;
    QString grp;
    QString sgrp;
    QString settdate;
    bool refrm = false;
    QString codelist;
    bool gled = false;
    QString CLIENTTAB = QStringLiteral("CLIENT");

    void refreshform();
    void mshflexgridLoad();
    void refreshgrid1();
    void CALCULATETOTALS();
    void reloadSrchstr();
    bool foundtext(const QString& findstr, bool fromnextrow = false);
    void search(int colno, const QString& sstring);
    void assign(const QString& lcaption, const QString& caption, int colno);
    void showbalance(int calltype);
    void printreport(QVector<short>& args) override;

    double debitTotal() const { return dtot; }
    double creditTotal() const { return ctot; }
    // The print table of the last print (dropped by the report when it is done).
    QString printTable() const { return tmptable; }

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* CHKREFRESHFORM = nullptr;
    QPushButton* range = nullptr;
    QLabel* tdate = nullptr;
    QLabel* dtotal = nullptr;
    QLabel* ctotal = nullptr;
    QLabel* nettotal = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblSrchCol = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void load();
    void gridKeyPress(int& keyAscii);
    void gridKeyDown(int& keyCode);
    void gridDblClick();
    void gridRightClick();
    void enterCell();
    void leaveCell();
    void openLedger(bool byEnter);
    void rangeClick();
    QString asOnText() const;

    QString srchstr;
    int lastcol = -1;
    QString prevorder = QStringLiteral(" ");
    QString ledgerdate;
    bool dategiven = false;
    double dtot = 0;
    double ctot = 0;
    QString tmptable;
    bool m_loaded = false;
    bool m_refreshing = false;
    QPointer<getgrp> m_prompt;
};

} // namespace cmnform
