/*
 * Decides whether the logged-in user may perform a numbered transaction. chkTransRight first looks
 * for a grant to all, then walks the roles granted the right and asks isUserInRole about them
 * until one matches. The user comes from the shared gUserName, so that must be set before the
 * check. Nothing is kept between calls; each check queries the tables again. getRightCaption
 * supplies the wording of a refusal from a fixed table.
 */
#include "session/rights.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

namespace vqCOMMON {

namespace {

// Position decides the number: entry i holds right i + 1, and the numbers in the comments are not
// read by the code. A caption inserted in the middle would shift the later ones away from their
// transcode, so new ones go at the end. Caption 105 is two adjacent literals joined into one; a
// comma between them would push 106 to 112 one place on.
const char* const kCaptions[] = {
    /* 1 */ "Allow to Modify Discharge Patient",
    /* 2 */ "Allow to unlock Records",
    /* 3 */ "Allow to Edit IPD Registration",
    /* 4 */ "Allow to Cancel IPD Registration",
    /* 5 */ "Allow to Modify Previous Entries in IPD",
    /* 6 */ "Allow to Cancel Receipt",
    /* 7 */ "Allow to Refund OPD Cancel Receipt",
    /* 8 */ "Allow to Change Panel in IPD",
    /* 9 */ "Allow Back date entry in IPD",
    /* 10 */ "Allow Panel Adjustment",
    /* 11 */ "Allow Deduction",
    /* 12 */ "Allow Bill Cancellation",
    /* 13 */ "Allow to take part payment in OPD",
    /* 14 */ "Allowed user to view receipt for other user",
    /* 15 */ "Allowed to Change Referred By",
    /* 16 */ "Allow to Add Debit Notes",
    /* 17 */ "Allow to select any Refer by consultant (if not selected you can choose only consulatnts with Reference only)",
    /* 18 */ "Allow to Edit Complete IPD Details",
    /* 19 */ "Allow to change Patient Class",
    /* 20 */ "Allow to access the VQMIS",
    /* 21 */ "Allow to change the Patient Name",
    /* 22 */ "Allow to Refresh IPD Rates",
    /* 23 */ "Allow Right For Refund of Balance Amount",
    /* 24 */ "Cancel Lab entry for IPD",
    /* 25 */ "Allow Partial Refund Upto Balance Amount",
    /* 26 */ "Allow Partial Refund Upto Paid Amount",
    /* 27 */ "Allow Mark Service In Package",
    /* 28 */ "Allow Concession by User in IPD",
    /* 29 */ "Allow To change Admission Date",
    /* 30 */ "Allow To change Discharge Date",
    /* 31 */ "Allow To change Date",
    /* 32 */ "Allow To Discharge Patient Beyond Define Time Limit",
    /* 33 */ "Allow To Change Heading of IPD Bill",
    /* 34 */ "Allow to Bill Approval",
    /* 35 */ "Allow to Edit Approved Bills",
    /* 36 */ "Allow to Discharge order on",
    /* 37 */ "Allow Concession by User in OPD",
    /* 38 */ "Allow to Change Qty In ADD Bill Item",
    /* 39 */ "Allow to Add Credit Note",
    /* 40 */ "Allow to Change Source",
    /* 41 */ "Allow to Change Referral Type",
    /* 42 */ "Allow to Choose Panel Services from All Departments",
    /* 43 */ "Allow To Discharge Patient Without Receipt",
    /* 44 */ "Allow To Discharge Patient Without Approval",
    /* 45 */ "Allow To Change Date in Lab Entries In IPD",
    /* 46 */ "Allow To View The Daily Collection Report Less then Closing Date",
    /* 47 */ "Allow To Add/Delete Closing Date",
    /* 48 */ "Allow To View Detail Daily Collection Report",
    /* 49 */ "Allow To Change Rate in OPD by User",
    /* 50 */ "Allow To Change Rate in IPD by User",
    /* 51 */ "Allow To Change Approval Detail In IPD",
    /* 52 */ "Allow To Change The Report Width(F5) Settings",
    /* 53 */ "Allow To Change The Additional Field",
    /* 54 */ "Allow To Print Bill after Days limit",
    /* 55 */ "Allow To Change Rates for Specific Department as selected in Utility => Departments For Change Services Rate",
    /* 56 */ "Allow To Mark Medicine Request Complete",
    /* 57 */ "Allow User to change Consultant in Add Lab Entry",
    /* 58 */ "Allow To make Refund After Discharge",
    /* 59 */ "Allow To Show Receipt Details in Bill",
    /* 60 */ "Allow To View Rates in Bill",
    /* 61 */ "Allow To Book Cash OPD below defined advance",
    /* 62 */ "Allow To View Reports beyond no. of days defined",
    /* 63 */ "Allow To Cancel of Receipt upto days",
    /* 64 */ "Allow To Cancel Beyond Cancellation days",
    /* 65 */ "Allow To Run Online MRD Record",
    /* 66 */ "Allow To Run Appointment Management",
    /* 67 */ "Allow To Run FeedBack Management",
    /* 68 */ "Allow Billing Beyond The Described Limit in Panel",
    /* 69 */ "Allow To Access Budget Statement Report",
    /* 70 */ "Allow To Cancel Consultant Payment Voucher",
    /* 71 */ "Allow To Run OPD Detail in Online",
    /* 72 */ "Allow To Cancel Machine To Perform Tests",
    /* 73 */ "Allow To Run VQMIS",
    /* 74 */ "Allow User To Update Consultant",
    /* 75 */ "Allow User To Edit Lab Entry And Add Bill Item ",
    /* 76 */ "Allow To Mark Medicine Return Request Complete",
    /* 77 */ "Allow To Edit Budget Statement Settings",
    /* 78 */ "Allow User To Add/Edit Medicine Group",
    /* 79 */ "Allow To Run OnLine HR Module",
    /* 80 */ "Allow to View IPD Bill Report ",
    /* 81 */ "Allow User To Admission In Back Date",
    /* 82 */ "Allow User To Update Payment Mode",
    /* 83 */ "Allow To Run OnLine Admin",
    /* 84 */ "Allow To Run OnLine VQ Reports",
    /* 85 */ "Allow To Run OnLine Inventory",
    /* 86 */ "Allow To Run OnLine Patient Diet",
    /* 87 */ "Allow To Run OnLine MRD",
    /* 88 */ "Allow To Run OnLine Contact Management",
    /* 89 */ "Allow To Run OnLine FA Management",
    /* 90 */ "Allow To Run Online E-Prescription",
    /* 91 */ "Allow More Than 1 Deduction",
    /* 92 */ "Allow Make Room un- final",
    /* 93 */ "Allow To Delete Panel Followup",
    /* 94 */ "Allow To Transfer Room in Back date ",
    /* 95 */ "Allow to change room quantity",
    /* 96 */ "Allow to create supplementary Bill",
    /* 97 */ "Allow To View Panel Followup History Report",
    /* 98 */ "Allow To View Online Ward Module",
    /* 99 */ "Allow To Cancel Medicine Return Request",
    /* 100 */ "Allow To Send Emergency SMS",
    /* 101 */ "Allow To Undischarge IPD Patient",
    /* 102 */ "Allow to mark Service as Non-Payable in Billing screen",
    /* 103 */ "Allow to book Non-Payable Service in Billing",
    /* 104 */ "Allow to Cancel Consultant Payment Voucher",
    /* 105 */ "Allow to Book OutSource Test in Panel If Panel is marked for\n"
    "non Booking Outsource Test",
    /* 106 */ "Allow to Mark Bill as Un-Finalize",
    /* 107 */ "Allow User To Edit Rate Of CASH Patient",
    /* 108 */ "Allow User Modify Cash Patients after discharge ",
    /* 109 */ "Allow User To Modify Credit Patients after discharge",
    /* 110 */ "Allow User To Send Request For Bill Un-Finalize",
    /* 111 */ "Allow to Print/Preview IPD Bill",
    /* 112 */ "Allow To Hide IPD Bill Message"
};

} // namespace

// Right 1 reads kCaptions[0] and right 112 reads kCaptions[111]; 0, negative numbers and 113
// return an empty string without touching the table.
QString getRightCaption(qint32 right)
{
    // Taken from the table itself, so the upper bound follows when a caption is added.
    constexpr qint32 count = qint32(sizeof(kCaptions) / sizeof(kCaptions[0]));
    if (right < 1 || right > count)
        return {};
    // Each byte becomes one character here, so a caption must stay within Latin-1.
    return QString::fromLatin1(kCaptions[right - 1]);
}

// One matching row is enough, so only its presence is tested. An unknown role and a user outside
// the role both give false.
bool isUserInRole(const QString& userCode, const QString& roleCode)
{
    // The user codes are stored 10 wide; a longer name is compared whole,
    // never cut, so it cannot match another user's shorter name.
    QString user = userCode;
    // A name of 4 characters is filled up to 10; one of 10 or 12 goes into the query as it is.
    if (user.size() < 10)
        user = common::padL(user, 10);
    db::Recordset rs;
    // The where clause tests columns of UserInRole, which drops the null rows of the left outer
    // join, so a role without users yields nothing. Both values stand inside quoted literals,
    // hence sqlEscape: a quote in a name would otherwise end the literal early.
    common::openRecordset(rs, QStringLiteral("select 1 from RoleMaster left outer join UserInRole on RoleMaster.code = "
                                             "UserInRole.Rolecode where UserInRole.Rolecode = '")
                                  + common::sqlEscape(roleCode) + QStringLiteral("' and UserInRole.usercode = '")
                                  + common::sqlEscape(user) + QLatin1Char('\''));
    const bool found = !rs.eof();
    rs.close();
    return found;
}

// The result is the same with or without the message, so a caller can pass false to test a right
// silently. The number is not checked against the caption table: one without a caption is still
// looked up.
bool chkTransRight(qint32 right, bool showMessage)
{
    // Digits and at most a minus sign, so it can go into the SQL without quotes or escaping.
    const QString number = QString::number(right);
    bool held = false;
    {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select * from VQ_Role_Right_Mast where transcode = ") + number);
        // Only the value 1 grants the right to all; a missing row, 0 or 2 leaves held false and
        // sends the check on to the roles.
        if (!rs.eof() && common::toDouble(rs.value(QStringLiteral("Value"))) == 1)
            held = true;
        rs.close();
    }
    if (!held) {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select * from VQ_Role_Right_tr where transcode = ") + number);
        // Stops at the first role that holds the user. The membership query runs while this
        // recordset stays open: with roles A, B and C and the user in B, two such queries are made
        // and C is not asked about.
        for (; !rs.eof() && !held; rs.moveNext())
            held = isUserInRole(gUserName, common::toText(rs.value(QStringLiteral("role")), QString()));
        rs.close();
    }
    // For a number outside the caption table the message shows nothing between its quotes.
    if (!held && showMessage)
        ui::dialogs().msgBox(QStringLiteral("You are not allow to perform this transaction '") + getRightCaption(right)
                             + QStringLiteral("' Please consult your system administrator, to check the settings for "
                                              "this transcation under Utilities->Security Settings->Group "
                                              "Authorizations and mark you under the group who is allowed this "
                                              "transaction "));
    return held;
}

} // namespace vqCOMMON
