#pragma once
// Transaction rights of the patient billing, granted to every user or to the
// users of chosen roles; the rights tables belong to the hospital's systems
// and are only read here.
#include <QString>

namespace vqCOMMON {

// True when UserInRole holds the user in the role and the role exists in RoleMaster.
bool isUserInRole(const QString& userCode, const QString& roleCode);
// The caption of right 1..112; empty for any other number.
QString getRightCaption(qint32 right);
// True when the logged-in user (gUserName) holds the right: granted to all
// (VQ_Role_Right_Mast.Value 1) or to one of the user's roles (VQ_Role_Right_tr).
// With the flag, a refusal shows the message naming the right. Database
// errors reach the caller.
bool chkTransRight(qint32 right, bool showMessage);

} // namespace vqCOMMON
