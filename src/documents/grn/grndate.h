#pragma once
// Moving a posted goods receipt to another date, and the window that does it.
#include "platform/ui/VqForm.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db { class Connection; }

namespace grn {

// Sets the store date of the goods receipt's posted and pending headers and
// lines to newDate (whole day) and logs the change, all in one transaction.
// The old and the new date must both lie in the open period. Shows its
// messages; true when changed.
bool changeGrnDate(const QString& billNo, const QDate& oldDate, const QDateTime& newDate, const QString& reason,
                   db::Connection* conn = nullptr);

class frmGRNDate : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmGRNDate(QWidget* parent = nullptr);

    void txtGrNo_Validate();
    void cmdShow_Click();
    void cmdChangeDate_Click();
    void cmdCancel_Click();

    QLineEdit* txtGrNo;
    QPushButton* cmdShow;
    QPushButton* cmdCancel;
    QLabel* lblGrno;
    QLabel* lblVendor;
    QLabel* lblOldDate;
    QDateEdit* zunewdate;
    QLineEdit* txtreason;
    QPushButton* cmdChangeDate;
};

} // namespace grn
