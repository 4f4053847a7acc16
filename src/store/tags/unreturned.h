#pragma once
// Unreturned medicine: the tags whose issues to indoor patients (IP, -1) and
// returns (RR and RB, +1) in a period do not balance, with the patient of the
// issue, and the print of that list.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace first {

enum class UnreturnedFilter { All, Unreturned, Excessive };

// The caption of the option, as the print's second heading.
QString unreturnedFilterCaption(UnreturnedFilter filter);

struct UnreturnedRow {
    QString tagCode;
    QString itemName;
    QString batchNo;
    QString ipdNo;
    QString patientName;
    QString createdBy;
    double balance = 0;
};

// The rows of the period: from the start of `from` to the end of `to` (the
// whole day), grouped by tag, kept by the filter, with the patient names of
// their IPD numbers. Movements of every store count.
QList<UnreturnedRow> unreturnedReport(const QDate& from, const QDate& to, UnreturnedFilter filter,
                                      db::Connection* conn = nullptr);

// Printed widths in characters; 0 leaves a column out.
struct UnreturnedWidths {
    int itemName = 15;
    int batchNo = 10;
    int ipdNo = 10;
    int patientName = 15;
    int createdBy = 12;
    int balance = 7;
};

struct PrintColumnSpec {
    QString caption;
    QString field;
    int width = 0;
    bool showDecimal = true;
};

struct UnreturnedPrint {
    QString heading1;
    QString heading2;
    QList<PrintColumnSpec> columns;   // in print order, width 0 dropped
    QList<UnreturnedRow> rows;
};

UnreturnedPrint unreturnedPrint(const QList<UnreturnedRow>& rows, const QDate& from, const QDate& to,
                                UnreturnedFilter filter, const UnreturnedWidths& widths = {});

// The report writer hands a print to its output; it lives above this folder
// and is registered at start-up.
using UnreturnedPrinter = std::function<void(int mode, const UnreturnedPrint& print)>;
void setUnreturnedPrinter(UnreturnedPrinter printer);
// Print of the form: "Data not found" when there is no row, else the
// registered printer gets the print mode. Returns whether it printed.
bool printUnreturned(int mode, const QList<UnreturnedRow>& rows, const QDate& from, const QDate& to,
                     UnreturnedFilter filter, const UnreturnedWidths& widths = {});

} // namespace first
