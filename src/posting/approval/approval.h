#pragma once
// The document approval workflow: approval paths per transaction code, the
// approvals given, and the recording of a batch of approvals that posts the
// document once its last step is approved.
//
// Every routine takes an optional connection (gDbConnection when null).
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace common {

// True when the transaction code has at least one step in Store_Appdeptr.
bool hasApprovalSetup(const QString& appcode, db::Connection* conn = nullptr);
// The automatic approval row ("AUTO", state 1, the login user, the server
// time) of a document whose code has no path. Runs in the caller's
// transaction; a failed insert raises vb::Error 1122.
void recordAutoApproval(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);

} // namespace common

namespace first {

// Tables of the indent and order families by document kind 1..8; any other
// kind shows "Invalid enumeration value" and gives an empty text.
QString getDocumentTableName(int kind);

// Whether the user is a member of the role (the role must exist).
bool isUserInRole(const QString& user, const QString& role, db::Connection* conn = nullptr);

// Posts an approved document by its transaction code (PU/PR, II, PE, SI/RS)
// and marks its pending header approved. Other codes post nothing. Runs in
// the caller's transaction; failures raise vb::Error.
void postApprovedDocument(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);

// The save of a pending document whose code has no approval path: the
// automatic approval row, the posting and the approved mark. Call it inside
// the saving transaction; returns false (nothing done) when the code has a
// path, so the document stays pending.
bool approveAutomaticallyIfNoPath(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);

} // namespace first

namespace approval {

// One step of a document's approval path with the approval stored for it.
struct Step {
    QString apptype;
    QString typeName;
    QString role;
    QString roleName;
    // Stored approval (stored true) or the user's mark (approved true).
    bool stored = false;
    bool approved = false;
    QString user;
    QDateTime when;
    QString remark;
    int appstate = 0;
};

// The steps of the path of tc, in the database's order, each with the first
// stored approval of its type for the document.
QList<Step> loadSteps(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);
// True when there is at least one step and every step is approved.
bool allApproved(const QList<Step>& steps);

// Pending state of a document as its family keeps it.
enum class DocState { Missing, Pending, Approved, Cancelled };
DocState pendingState(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);

enum class SaveOutcome { Nothing, Saved, Refused, Failed };

// The Approved button: records the marked, not yet stored steps of the
// document (as the login user), and when every step is then approved posts
// the document and marks it approved; all in one transaction, with the
// document locked against a second approver, the approver's membership of
// each step's role checked again, and, for a purchase return, the stock
// check run against the stock as it is then. Shows the messages: a refusal
// names its reason, a failure "error in saving Data ..." and leaves nothing
// behind, "Saved successfully" only after the commit. A cancelled document
// (billcancel 1) gives Nothing without a message; nothing marked gives
// Nothing with a message saying so.
SaveOutcome saveApprovals(const QString& tc, const QString& billNo, int billcancel, const QList<Step>& marked,
                          db::Connection* conn = nullptr);

} // namespace approval
