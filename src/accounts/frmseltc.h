#pragma once
// "Select TC": the transaction codes of an account's voucher lines, ticked to
// narrow its ledger.
#include "reports/ReportWindow.h"

#include <QList>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QShowEvent;

namespace cmnform {

// "Select TC": one check box per transaction code of an account's voucher
// lines; E&xit hands back the ticked codes and their names.
class frmseltc : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmseltc(QWidget* parent = nullptr);
    // The account whose codes are listed (blank: every account's).
    void setAccount(const QString& code) { acode = code; }

    QString acode;
    QStringList TCCODES;   // the ticked codes; empty: no choice
    QString TCNAME;

    void LoadData();
    void loadchk(const QString& caption, const QString& value, const QString& subcode);
    QList<QCheckBox*> boxes() const { return m_boxes; }

    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void firstShown() override { LoadData(); }
    bool formKeyDown(QKeyEvent* e) override;

private:
    QWidget* m_area = nullptr;
    QList<QCheckBox*> m_boxes;
    int m_top = 1000;
    int m_left = 600;
};

} // namespace cmnform
