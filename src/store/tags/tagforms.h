#pragma once
// The windows of item tags: the tag choice of a document line, the return
// of used medicine, and the unreturned medicine report.
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"
#include "store/tags/itemtags.h"
#include "store/tags/unreturned.h"
#include "session/windownames.h"

#include <QDateTime>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace store {

// Tag choice of one document line. The opener sets the members, shows it
// modally, then takes Coll and txtReason back whichever button closed it.
class frmSelectTagCode : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmSelectTagCode(QWidget* parent = nullptr);

    TagItems* Coll = nullptr;   // the document's chosen tags, changed on OK
    QString Icode;
    QString BatchNo;
    QString tc;                 // "RR" for a return from a patient
    double QTY = 0;
    QString currentSno;         // the document being edited, if any
    QString docTc;              // its transaction code, so its own movements do not count

    QTableWidget* fg1;
    QLineEdit* txtReason;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // Types a code into a grid row, as the user would, and checks it.
    void typeTag(int row, const QString& code);
    void cmdOK_Click();
    // F6 on the current row, after the question.
    void deleteCurrentRow();
    QStringList codes() const;

protected:
    // Fills the grid with the line's tags already chosen.
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* e) override;

private:
    void checkCell(QTableWidgetItem* item);
    bool m_filling = false;
};

// Return of used medicine (transaction code RB).
class frmReturnEmptyvoil : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmReturnEmptyvoil(QWidget* parent = nullptr);

    QString Sbillno;   // a number to show on load; empty shows the store's first

    QLineEdit* txtserialno;
    QDateEdit* zudate;
    QLineEdit* txtuser;
    QLineEdit* txtRemarks;
    QTableWidget* fg1;
    QWidget* Frame2;
    QWidget* Frame3;
    QPushButton* cmdAdd;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdList;
    QPushButton* cmdExit;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void LoadData(const QString& number);
    void cmdAdd_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdList_Click();
    void typeTag(int row, const QString& code);
    void deleteCurrentRow();

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* e) override;

private:
    void blank();
    void gridcolno();
    void enableEditing(bool en);
    void checkCell(QTableWidgetItem* item);
    void moveData(const QString& op);
    bool m_filling = false;
    QString m_shownAtAdd;
};

// Unreturned medicine report: the list of a period in a grid, printed
// through the report writer.
class frmTagDetailRep : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmTagDetailRep(QWidget* parent = nullptr);

    QDateEdit* zuFromDate;
    QDateEdit* zuToDate;
    QRadioButton* optShowAll;
    QRadioButton* optShowUnrefine;
    QRadioButton* optShowexcessive;
    QPushButton* cmdShow;
    QPushButton* cmdCancel;
    QTableWidget* fg1;
    QWidget* lblAdjustWidth;
    QSpinBox* zuItemName;
    QSpinBox* zuBatchNo;
    QSpinBox* zuIPDNo;
    QSpinBox* zuPatientName;
    QSpinBox* zuCreatedby;
    QSpinBox* zuBalance;
    controls::PrintFrame* PrintFrame1;

    void cmdShow_Click();
    void cmdCancel_Click();
    void printreport(QVector<short>& args) override;
    first::UnreturnedFilter filter() const;

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void enableCriteria(bool en);
    QList<first::UnreturnedRow> m_rows;
    QDate m_from;
    QDate m_to;
};

// The three windows by every name they go by.
const QList<session::WindowName>& tagWindows();
// Registers the three windows by class name and the report's printer.
void registerTagForms();
// The unreturned report through the report writer's outputs.
void printUnreturnedReport(int mode, const first::UnreturnedPrint& print);

} // namespace store
