#pragma once
// The stock movement of a store over a period: one grouped statement per run
// over StoreBillTr (opening, received, issued, closing in both quantities,
// and the last purchase rate of each item or batch: on SQLite from the same
// pass over the lines, elsewhere from the receipt index; group-wise runs read
// it from a second statement), and the passes
// that turn the rows into the finished report matrix (rates, valuation,
// amount texts, sub-totals, group totals, grand total).
//
// The matrix is what frmSumm's grid shows and what its printed report reads,
// so the screen and the print never disagree.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace db { class Connection; }

namespace stockrep {

// Positions of the report's columns (also the grid's columns).
enum SummCol {
    colGroup = 0, colCode, colName, colBatch,
    colOpening, colOpening2, colOpeningValue,
    colReceived, colReceived2, colReceivedValue,
    colIssued, colIssued2, colIssuedValue,
    colClosing, colClosing2, colClosingValue,
    colExpiry, colMRP, colStar, colPRate, colIsBatch, colMRPFromMaster, colPRateFromMaster,
    colMasterPRate, colMasterPRateTax, colMasterSRate, colMasterSRateTax,
    colAvgPRateTax, colLastPRateTax, colMark, colTaxP,
    colPurchaseAmount, colPurchaseQty, colAvgPRate, colLastPRate,
    colRowKind,   // "D" on data rows
    kSummCols
};

enum class SummMode { ItemWise, BatchWise, GroupWise };

// Valuation bases, in the order of the form's list.
enum class Valuation { None = 0, PurchaseRate, PurchaseRateTax, SaleRate, SaleRateTax, AvgPurchaseRateTax,
                       LastPurchaseRateTax };
const QStringList& valuationCaptions();
// The rate column that a basis values with (colMasterPRate for None, which values nothing).
int effectiveRateColumn(Valuation v);

struct SummParams {
    QString store;
    QDate from;
    QDate to;
    QString group;              // blank: every group
    bool selectedItems = false; // only the codes in items
    QStringList items;
    bool forDepartment = false; // only DI/DR lines of this department
    QString department;
    SummMode mode = SummMode::ItemWise;
    bool affectedOnly = false;
    bool displayQty2 = false;
    Valuation valuation = Valuation::None;
};

// The first message that stops a run, or an empty text. It may reset
// affectedOnly (a group-wise report cannot keep that filter) and says so in
// `notice`.
QString checkParams(SummParams& p, QString* notice = nullptr);

// True on PostgreSQL with case-blind text: statements then group and order
// on the key text of code columns (keyOf), which gives the same groups.
bool keyedText(db::Connection* conn);
QString keyOf(bool keyed, const QString& col);
// The marks of a statement's ledger lines (StoreBillTr.cancel, RI, tc as the
// stock reports spell them) compared by their spellings, for PostgreSQL.
QString plainMarks(QString sql);

// PostgreSQL settings of the connection (name, value) while one lives, then
// set back; nothing on other engines. For a report whose statement the
// planner misjudges.
class PlannerSettings {
public:
    PlannerSettings(db::Connection& c, const QList<std::pair<QString, QString>>& settings);
    ~PlannerSettings();
    PlannerSettings(const PlannerSettings&) = delete;
    PlannerSettings& operator=(const PlannerSettings&) = delete;

private:
    void setAll(const QList<std::pair<QString, QString>>& settings);

    db::Connection& m_c;
    QList<std::pair<QString, QString>> m_old;
};

// The setting that lets one statement's scan share its lines among `workers`
// of the server's processes besides its own, for a report that reads most
// of the ledger; none where the connection already allows as many, or on
// other engines. The server still starts no more than it has free.
QList<std::pair<QString, QString>> moreParallelWorkers(db::Connection& c, int workers);

// PostgreSQL compiles a statement it prices high (the master join is priced
// far above its real cost) before running it, which costs seconds more than
// the run itself: the report statements run without that while one lives.
class NoJit : public PlannerSettings {
public:
    explicit NoJit(db::Connection& c);
};

// A report's sums and sorts over the ledger spill to disk with PostgreSQL's
// default working memory and SQLite's default page cache: raised on the
// connection while one lives, then set back. Nothing on other engines.
class SortMemory {
public:
    explicit SortMemory(db::Connection& c);
    ~SortMemory();
    SortMemory(const SortMemory&) = delete;
    SortMemory& operator=(const SortMemory&) = delete;

private:
    db::Connection& m_c;
    QString m_old;
};


// The grouped statement of the quantities and master rates, with its binds;
// item and batch rows also carry their last purchase rate.
QString movementSql(const SummParams& p, QVariantList& binds, db::Connection* conn = nullptr);

// A mark column of StoreBillTr as PostgreSQL text to compare with marks of
// markLength characters: trimmed of trailing blanks, unless the column is no
// wider than the marks and so has no room for blanks after one (trimming
// every line costs a tenth of a statement over the ledger).
QString markColumnText(db::Connection& c, const QString& column, int markLength);

// Every spelling of a code that differs from it only in the case of its
// letters, for matching a case-blind column by its plain text without folding
// the case of every line. Empty (match case-blind as usual) when the code has
// more than six letters or a letter outside ASCII.
QStringList caseSpellings(const QString& code);

// While one lives, the statements of this thread sum with plain SQL on every
// engine instead of each engine's faster form (which must give the same
// report). Whether one lives on this thread:
bool plainSqlSums();
class PlainSqlSums {
public:
    PlainSqlSums();
    ~PlainSqlSums();
    PlainSqlSums(const PlainSqlSums&) = delete;
    PlainSqlSums& operator=(const PlainSqlSums&) = delete;

private:
    bool m_old;
};
// The statement of the last purchase rate per item group (group-wise runs).
QString lastRateSql(const SummParams& p, QVariantList& binds, db::Connection* conn = nullptr);

// Background colours of the report rows (platform colour numbers: red in the
// low byte).
constexpr int kGrandTotalColour = 65280;
constexpr int kGroupTotalColour = 12640511;
constexpr int kSubTotalColour = 13553386;
constexpr int kHeadingColour = 13356183;

struct SummRow {
    QVector<QString> cells = QVector<QString>(kSummCols);
    int colour = -1;   // -1: the grid's own
};

struct SummReport {
    SummParams params;
    QVector<QString> headings = QVector<QString>(kSummCols);
    QVector<SummRow> rows;   // data rows and total rows, in report order
    int effectiveRateCol = colMasterPRate;
    int qtyDecimals = 0;
    int qty2Decimals = 0;
};

// Runs both statements and builds the finished report. Database errors reach
// the caller.
SummReport runStockMovement(const SummParams& p, db::Connection* conn = nullptr);

// The passes, exposed so that they can be run over rows made elsewhere.
void loadAvgPurchaseRate(SummReport& r);
void calculateValuation(SummReport& r);
void setHeadings(SummReport& r);
void sumAll(SummReport& r);
void insertTotals(SummReport& r);

// Grid widths in twips of every column for the mode and options (0 hides).
QVector<int> columnWidths(const SummReport& r, int gridWidth);

} // namespace stockrep
