#pragma once
// One debit or credit line of a voucher of the table accounts. Plain data;
// common::saveVouchers reads a list of these that share one voucher code.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct voucher {
    QString vchrType;
    QString STAXCATg;
    QString VFIT;
    QString UserName;
    QString patientcode;
    QString address1;
    QDateTime valuedate;
    QString narr;
    QString ccentre;
    QString patno;
    double orbitno = 0;
    QString pcode;
    QString supplier;
    qint16 LVLMEM = 0;
    QString MEMNO;
    QString refno;
    QString rectno;
    QString CACODE;
    QString chqno;
    QString bankname;
    QDateTime chqdt;
    QString billno;
    QString active = QStringLiteral("Y");
    QString tc;
    // The voucher date as text, as the entry forms hand it over (today's date at first).
    QString vdate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString drcr;
    QString grp;
    QString acode;
    QString desc;
    QString vcode;
    double amt = 0;
    double tabno = 0;
    double per = 0;
    // Patient flag and how the row came to be ("A" added, "E" edited), as the
    // year-wise accounts tables keep them.
    QString ispat;
    QString ismod;
};

using VoucherLines = QList<voucher>;
