#pragma once
// What the trial balance and the group trial balance windows share: the
// five-column grid with its totals under it, the as-on date chosen with
// Range, the zero-balance and refresh checks, the print frame, the column
// prompts of the right click and the refresh when the window is activated.
#include "reports/PrintReport.h"
#include "reports/ReportWindow.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

namespace cmnform {

class getgrp;

class TrialWindow : public reports::ReportWindow {
    Q_OBJECT
public:
    // widths: twips of the five columns; refreshCaption: the refresh check's.
    TrialWindow(QWidget* parent, const int widths[5], const QString& refreshCaption);
    ~TrialWindow() override;

    // Reads the balances again into the grid.
    virtual void refreshform() = 0;
    // First cell of column colno beginning with sstring (any case) made current.
    void search(int colno, const QString& sstring);
    double debitTotal() const { return m_dtot; }
    double creditTotal() const { return m_ctot; }

    // The group the list is narrowed to (empty: every group).
    QString grp;

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* CHKREFRESHFORM = nullptr;
    QPushButton* range = nullptr;
    QDateEdit* tdate = nullptr;   // the as-on date, shown once one is chosen
    QLabel* dtotal = nullptr;
    QLabel* ctotal = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    // The grid's headings and widths, 3 rows.
    void resetGrid();
    // The debit and credit totals of the grid, kept and shown.
    void showGridTotals();
    // The grid's rows printed with the heads and feet of def (see printGrid).
    QString printTrial(const QString& prefix, int calltype, reports::ReportDefinition def) const;
    // The chosen as-on date; null while none is chosen.
    QDate asOn() const { return m_asOn; }
    void setAsOn(const QDate& date);
    // The print's "As On" date: the chosen one, else the latest voucher's.
    QString asOnPrintText() const;
    // The prompt of a column: its answer, empty when cancelled.
    QString assign(const QString& lcaption, const QString& caption, int colno);
    // Right click: the group column narrows the list, the others search.
    void gridRightClick();
    // Range: the picker's date becomes the as-on date.
    void rangeClick();
    // Marks a refresh's start and end: the activation it hands back on its
    // end starts no other.
    void beginRefresh() { m_refreshing = true; }
    void endRefresh();

    double m_dtot = 0;
    double m_ctot = 0;

private:
    const int* m_widths;
    QDate m_asOn;
    bool m_refreshing = false;
    QElapsedTimer m_sinceRefresh;
    QPointer<getgrp> m_prompt;
};

} // namespace cmnform
