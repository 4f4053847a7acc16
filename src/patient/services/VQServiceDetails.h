#pragma once
// A chosen line of a patient's bill: one service, or one member service of a
// multi-service package, with its department, type and rate.
#include <QDateTime>
#include <QString>

namespace vqCOMMON {

struct VQServiceDetails {
    QDateTime servDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QString code;
    QString Name;
    QString grp;
    QString grpname;
    QString typ;
    double Rate = 0;
    double QTY = 0;
    double amount = 0;
    double taxamount = 0;
    double ConcessionAmount = 0;
    double perc = 0;
    qint16 gridSno = 0;
    qint16 gridno = 0;
    qint16 DONTSHOWINLAB = 0;
    QString groupcode;
    QString groupName;
    qint16 isnotapproval = 0;
    double AfterDiscountServiceAmount = 0;
    qint16 isCopyReferByasTreatinginOPD = 0;
    double servicechargeOPD = 0;
    double servicechargeIPD = 0;
    bool headadded = false;
    QString headcode;
    qint16 islinkedrow = 0;
    QString islinkedwithpackcode;
};

} // namespace vqCOMMON
