#pragma once
// The register book: one line per store document of a transaction code and
// period, with optional columns chosen per transaction code (fixed fields,
// bill heads, taxable and tax amounts per sales-tax category), printed
// through the report writer. The rows live in memory for one run, so runs of
// several users never meet.
#include "platform/db/Recordset.h"
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Connection; }

namespace salereg {

// One row of the column-choice grid: name, mark ("*" prints), kind ("N"
// numeric, "C" character), print length and "B" on bill-head rows.
struct SregColumn {
    QString name, mark, kind, length, billHead;
};
using ColumnGrid = QVector<SregColumn>;

// The fixed optional columns, in grid order, with their kinds.
const QVector<QPair<QString, QString>>& fixedColumns();

// The grid of a transaction code: the fixed rows, then its enabled bill
// heads, marked and sized from SregGrid. A code without stored rows gets the
// default rows first.
ColumnGrid loadColumnGrid(const QString& tc, db::Connection& c);
// Replaces the stored rows of the code with the grid's named rows, all or nothing.
void saveColumnSettings(const QString& tc, const ColumnGrid& grid, db::Connection& c);
// Deletes the stored rows, so the next load brings the defaults back.
void loadDefaultSettings(const QString& tc, db::Connection& c);
// Row of a name (compared trimmed, without regard to case); -1 when none.
int rowOfName(const ColumnGrid& grid, const QString& name);

// Formula of the sales-tax head "STAX"+tc; empty when there is none.
QString GETFORMULA(const QString& tc, db::Connection& c);
// Brace terms joined by + and -: {XAMT} is billAmt, any other term the
// amount of the head row of that code (0 when the document has none).
double evalformula(const QString& formula, const QVector<QPair<QString, double>>& heads, double billAmt);

struct RegisterBookParams {
    QString tc = QStringLiteral("PU");
    QString cap = QStringLiteral("MRN Register");
    QDate from, to;
    QString account;
    bool allClients = true;
    QString fromClient, toClient;
    bool allTax = true;
    QString taxFrom, taxTo;
    bool taxWise = false;
    enum Grouping { None, Client, Date } grouping = None;
    bool summarized = false;
    double wDate = 11, wBillNo = 12, wParty = 30, wPartyBill = 10, wQty = 7, wBasic = 10, wNet = 10, wTaxCat = 0,
           wTaxAmt = 0;
    QString basicCaption = QStringLiteral("Basic Amount");
    QString netCaption = QStringLiteral("Net Amount");
    QString decimals = QStringLiteral("Y");
    QString wrap = QStringLiteral("Y");
    QString extraSpace = QStringLiteral("N");
    ColumnGrid grid;
};

struct RegisterBook {
    db::Recordset rows;                 // one row per document, sorted for the report
    reports::ColumnList columns;
    reports::ReportDefinition def;
    QStringList numericHeads;           // head code of DPT1, DPT2, ...
    QStringList textHeads;              // head code of st1, st2, ...
    QStringList taxCategories;          // category of stax1/staxamt1, ...
    QVector<bool> taxAmountUsed;        // per category: some document had a tax amount
};

// Selects and lays out the register. Database errors reach the caller as
// vb::Error; a document with one head twice is refused the same way.
RegisterBook buildRegister(const RegisterBookParams& p, db::Connection& c);
// Builds and hands it to the report writer with that output mode.
void printRegister(int mode, const RegisterBookParams& p, db::Connection& c);

} // namespace salereg
