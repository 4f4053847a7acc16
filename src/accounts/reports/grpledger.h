#pragma once
// grpledger: the trial balance by ledger group, one row per group of
// pgroup with its balance as on a date in Debit or Credit, with totals;
// opens the accounts of a group in the trial balance, charts and prints.
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace db { class Recordset; }
namespace ui { class FlexGrid; }

namespace cmnform {

class getgrp;

class grpledger : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
    Q_PROPERTY(QString order MEMBER order)
    Q_PROPERTY(QString ordertype MEMBER ordertype)
    Q_PROPERTY(bool AutoRefresh MEMBER AutoRefresh)
    Q_PROPERTY(bool activegrp MEMBER activegrp)
    Q_PROPERTY(QString cap MEMBER cap)
    Q_PROPERTY(QString grp MEMBER grp)
    Q_PROPERTY(QString extraCL MEMBER extraCL)
public:
    explicit grpledger(QWidget* parent = nullptr);
    ~grpledger() override;

    QString order = QStringLiteral("NAME");
    QString ordertype = QStringLiteral("ASC");
    bool AutoRefresh = true;
    bool activegrp = false;
    QString cap;
    QString grp;
    QString extraCL;

    void refreshform();
    void mshflexgridLoad();
    void search(int colno, const QString& sstring);
    void assign(const QString& lcaption, const QString& caption, int colno);
    void showgrpledger(int calltype);
    // The grid as a 72-column text report: prev to the report window, else
    // to the text page printer. False when it was not printed (told).
    bool showtbalance(bool prev = false);
    void printreport(QVector<short>& args) override;

    double debitTotal() const { return m_dtot; }
    double creditTotal() const { return m_ctot; }

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* CHKREFRESHFORM = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* range = nullptr;
    QLabel* tdate = nullptr;
    QLabel* dtotal = nullptr;
    QLabel* ctotal = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The groups' balances as on the shown date, into the work table and rs;
    // false when the clerk cancelled or the reading failed (already told).
    bool loadTrial(db::Recordset& rs);
    void gridKeyPress(int& keyAscii);
    void gridDblClick();
    void gridRightClick();
    void rangeClick();
    void graphClick();
    QDate asOn(bool& showZero) const;
    QString printTitle() const;

    QString m_lastSort = QStringLiteral(" ");
    double m_dtot = 0;
    double m_ctot = 0;
    bool m_dateChosen = false;
    bool m_loaded = false;
    bool m_refreshing = false;
    // The wait window of a refresh hands the activation back when it closes:
    // that must not start another refresh.
    QElapsedTimer m_sinceRefresh;
    QPointer<getgrp> m_prompt;
};

} // namespace cmnform
