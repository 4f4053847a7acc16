#pragma once
// Records of the patient side: one patient bill line as the indoor-patient
// documents hand it over, and the patient found by the patient searches.
#include <QDateTime>
#include <QString>

namespace vqCOMMON {

// One line of a patient's bill (a row of billtr).
struct VQBilltr {
    QString billno;
    QString patno;
    double visitno = 0;
    QString Icode;
    double QTY = 0;
    QDateTime fromdate;
    QDateTime bdate;
    QDateTime todate;
    double Rate = 0;
    double amt = 0;
    QString Power;
    QString descr;
    QString UserName;
    double consp = 0;
    double consamt = 0;
    QString patname;
    QString status;
    QString cancel;
    QString rectno;
    QString adate;
    QString packcode;
    QString chemsno;
    double DailySNo = 0;
    QString DocType;
    QString SURGERYCode;
    double TabVal = 0;
    QString ConsDetl;
    QString ConsBy;
    double ramt = 0;
    QString labno;
    QString remark;
    double PSNO = 0;
    QDateTime PACKENDATE;
    QDateTime packstdate;
    QString TRID;            // the 10-character transaction id; given out on save when blank
    QString consultantcode;
    QDateTime LastMod;       // not written: the server's time is
};

// A patient of the hospital's billing tables.
struct clsVQPatient {
    QString patno;
    QString pcode;
    QString patname;
    QString Patage;
    QString Patsex;
    QString typ;
    QDateTime admdatetime;
    QString LastRoom;
    QString RType;
    QString panel;
    QString panelname;
    QString Consultant;
    bool isdischarged = false;
    // Read by the letter placeholders only.
    QString labno;
    QString cardno;
    QString Gname;
    double balance = 0;
    QString approvalno;
    double approvalamt = 0;
    QString billno;
    QDateTime disdatetime;
    QString panelidno;
    double BILLAMT = 0;
    QString ROOMNO;
    QString addr1;
    QString addr2;
    QString phone1;
    QString phone2;
    QString mobile;
    QString Emergencyletterno;
    QString Emergencycode;
    QString Sumptomsdeatil;
    QString CardHolderName;
    QString RelationwithcardHolder;
    QString ccno;
    QString card_Id_No;
    QString designation;
    QDateTime billdate;
};

} // namespace vqCOMMON
