#pragma once
// Issues to and returns from indoor patients (tc "IP" and "RR"): the checks,
// the one save that writes the store document, its stock lines, the
// patient's bill lines and the tag movements together, the load of a saved
// document and the look-ups the two windows share. The windows gather input
// and call these.
#include "store/tags/itemtags.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

namespace patientissue {

inline const QString kIssueTc = QStringLiteral("IP");
inline const QString kReturnTc = QStringLiteral("RR");

struct PatientLine {
    QString code;
    QString name;
    QString batch;
    QDateTime expiry;   // the zero date when the line has none
    double qty = 0;     // as entered; rounded to the quantity decimals on save
    double rate = 0;
    QString trid;       // the patient bill line's id; blank until saved
    bool batchWise = false;
    QVariantMap stored; // the loaded stock line, kept on a save
};

struct PatientDoc {
    QString tc = kIssueTc;
    QString billNo;          // blank for a new document until saved
    QDateTime date;
    QString patno;
    QString patname;
    QString acode;
    QString refBy;
    QString creationUser;
    QString userName;        // read on load only
    QString store;           // gcode, read on load only
    QList<PatientLine> lines;
    TagItems tags;
    QString tagReason;
    QStringList previousIds; // ids of the lines when editing began
    bool isNew = true;
};

// Decimals of a quantity (setting "syimdecimal", default 0) and a quantity
// rounded to them.
int quantityDecimals();
double roundQuantity(double qty);
QString quantityText(double qty);

// Amounts as the grid writes them: "############.#0" (0.5 gives ".50").
QString lineAmountText(double amount);
// The nearest whole number, halves going to the larger neighbour.
double MyRound(double val);

bool ReqTagGenrate(const QString& itemCode, db::Connection* conn = nullptr);

// The first pair of lines of one item and batch, as its message; empty
// when there is none.
QString duplicateLineMessage(const QList<PatientLine>& lines);
// A tagged line whose chosen tags differ in number from its quantity, as
// its message; empty when all agree.
QString tagCountMessage(const QList<PatientLine>& lines, const TagItems& tags, db::Connection* conn = nullptr);

// The admission's lock holder and discharge mark ("Y" once discharged);
// both empty when there is no such admission.
struct Admission {
    bool found = false;
    QString locked;
    QString discharge;
    bool cancelled = false;   // the admission's bill row is cancelled
};
Admission readAdmission(const QString& patno, db::Connection* conn = nullptr);
// The lock, discharge or cancellation refusal of an admission; empty when it
// may be charged.
QString admissionRefusal(const QString& patno, db::Connection* conn = nullptr);

// An IPD number as the indoor bills hold it, else picked from their list.
// codeCondition narrows the check of the typed number, listCondition the
// pick list (both SQL conditions on the bills).
QString lookupIpdNo(const QString& typed, const QString& codeCondition, const QString& listCondition);

// The patient labels of an IPD number; nullopt when no patient joins.
struct PatientInfo {
    QString name;
    QString admission;
    QString room;
};
std::optional<PatientInfo> patientInfo(const QString& patno, db::Connection* conn = nullptr);

// What the patient holds of each item and batch issued by the login store:
// issued less returned, with the highest rate and expiry of its lines.
struct HeldItem {
    QString icode;
    QString name;
    QString batch;
    QDateTime expiry;
    double held = 0;
    double rate = 0;
};
QList<HeldItem> heldItems(const QString& patno, db::Connection* conn = nullptr);

struct SaveOutcome {
    bool ok = false;
    QString billNo;
    QString message;          // shown already when not empty
    QList<QString> lineIds;   // on success the id of every line with a code
    int failedLine = -1;      // index of the line a stock or return check refused
    QString field;            // the box a refusal names ("txtIPDNO"); blank when none
};

// Saves one document in one transaction: the number of a new document
// from the counter "STB", the stock check of an issue and the holding
// check of a return under a lock of their items, the header, the ids of
// the new lines from "TRI", the patient bill lines (a refusal of the bill
// writer fails the save), the stock lines and the tag movements. Anything
// failing undoes it all and tells the user; the document keeps the ids and
// the number it came with, so ids drawn by an undone save are never used.
SaveOutcome savePatientDocument(const PatientDoc& doc, db::Connection* conn = nullptr);

// A saved document of the code (any store); nullopt when there is none.
std::optional<PatientDoc> loadPatientDocument(const QString& tc, const QString& billNo,
                                              db::Connection* conn = nullptr);
// The neighbouring number of the code in the login store; blank at the end.
QString neighbourNumber(const QString& tc, const QString& billNo, bool before, db::Connection* conn = nullptr);
QString firstNumber(const QString& tc, db::Connection* conn = nullptr);

} // namespace patientissue
