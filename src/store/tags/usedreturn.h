#pragma once
// Return of used medicine: a document of transaction code RB, numbered by
// store (its REV prefix and seven digits), whose lines are the tags of used
// units coming back. It writes its header in Store_Returnmast and one tag
// movement (ri +1, Sno 1, 2, ...) per line; no stock, no voucher.
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace first {

struct UsedReturnLine {
    QString tagCode;
    QString icode;
    QString itemName;
    QString batchNo;
};

struct UsedReturnDoc {
    QString number;    // filled by the save
    QDate date;
    QString user;
    QString remarks;
    QList<UsedReturnLine> lines;   // lines with a blank tag code are skipped
};

// OK of the return form: refuses a document without a tag line ("Please
// enter atleast one item"), saves it in one transaction, then shows "Saved
// successfully" or "Bill Not saved". The number is taken and every tag is
// checked again inside the saving transaction, so two users returning the
// same tag, or one tag on two lines, never both get through. On success
// doc.number holds the new number.
bool saveUsedReturn(UsedReturnDoc& doc, db::Connection* conn = nullptr);

// A stored return of the login's store (lines in Sno order); false when the
// number holds none.
bool loadUsedReturn(const QString& number, UsedReturnDoc& doc, db::Connection* conn = nullptr);

// The store's return numbers in ascending order.
QStringList usedReturnNumbers(db::Connection* conn = nullptr);
// The neighbour of a number: op "<" the highest below, ">" the lowest above;
// empty when none.
QString neighbourUsedReturn(const QString& number, const QString& op, db::Connection* conn = nullptr);

} // namespace first
