#pragma once
// The store register and the issue register: their selections, the one
// statement each runs, the grouped rows of the screen grid, the group keys
// and break tests of the store register's views, the saved column layouts
// and the printed registers. The windows only gather input and show rows.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <climits>
#include <memory>

namespace db { class Connection; class Recordset; }

namespace registers {

// Views of the store register's "Order By" list.
enum class View { Date, Bill, Item, BillGroup, Group, Party, PartyItem, ItemParty, Department, Other };
View viewOf(const QString& text);   // trimmed, without regard to case
QStringList storeViewNames();

constexpr int kStoreCols = 26;   // store register grid
constexpr int kIssueCols = 22;   // issue register grid (20 + 2)
constexpr int kYellow = 65535;
constexpr int kGreen = 65280;

enum class Mark { All, Marked, Unmarked };

struct GridRow {
    QVector<QString> cells;
    int colour = -1;         // back colour of the whole row (-1 none)
    int colourCol = -1;      // a single highlighted cell (-1 none)
    int colourOfCell = -1;
    bool merge = false;
    bool big = false;        // the highlighted cell's font is enlarged
};

// What both registers select by: transaction and store, the period or a
// range of bills, a range of items, the mark and the summary switch.
struct RegisterParams {
    QString tc;
    QString store;
    QDate from, to;
    bool byBill = false;
    QString fromBill, toBill;
    bool allItems = false;
    QString fromItem, toItem;
    Mark mark = Mark::All;
    bool summary = false;
};

// ---- store register -------------------------------------------------------

struct StoreParams : RegisterParams {
    bool allParties = false;
    QString fromParty, toParty;
    QString view = QStringLiteral("DATE WISE");
};

struct StoreResult {
    QVector<GridRow> rows;       // grid rows from row 2 (row 0 captions, row 1 empty)
    double totQty = 0, totAmt = 0;
    QString rangecap, itemcap, partycap, markcap, grpcap, secondgrpcap;
    QDateTime fromdate, todate;
    int lines = 0;
    // Rows whose cells changed after a later part came in: a summary's
    // group header row, which holds the group's figures.
    QVector<int> updatedRows;
};

// The values of a group's first line (and, for the break test, of any line).
struct GroupKey {
    QString item, billno, grp, acode, cname, iname, gname;
    QDateTime date;
};

QVariant grpcode(View v, const GroupKey& k);
QVariant secondgrpcode(View v, const GroupKey& k);
QString grpfield(View v, const GroupKey& k);
// True while a line with key `line` belongs to the group of `group`.
bool sameGroup(View v, const GroupKey& group, const GroupKey& line);

// The statement with its typed values bound; to the end of the last day.
QString storeRegisterSql(const StoreParams& p, QVariantList& binds);
StoreResult runStoreRegister(const StoreParams& p, db::Connection* conn = nullptr);

// A register read a part at a time, so that its first screen shows while
// the rest is read. A part holds whole groups: whole days where the view
// is ordered by date (each part a few days), whole documents where it is
// ordered by document number (continued from the next number), whole
// groups of the view otherwise (continued past the rows already read).
// Read to its end, the rows and totals are those of the whole read.
// The lines the first read brings: a screen and more.
constexpr int kFirstScreenLines = 100;
// The lines each later read of the window brings.
constexpr int kLinesPerRead = 1000;

template <class Params, class Result>
class RegisterRun {
public:
    explicit RegisterRun(const Params& p);
    ~RegisterRun();
    RegisterRun(const RegisterRun&) = delete;
    RegisterRun& operator=(const RegisterRun&) = delete;
    // Reads on until at least minLines more lines are in or the register
    // ends (INT_MAX: all the rest); true while there is more to read.
    bool readMore(db::Connection& c, int minLines);
    bool done() const;
    // The rows and totals read so far (complete once done()).
    const Result& result() const;
    // After the first part the rest is one statement, read by readRest
    // (the window reads it on a link of its own while the clerk goes on;
    // nothing else may use the run meanwhile) or by the next readMore; the
    // reads after it hand its rows out.
    bool restToRead() const;
    void readRest(db::Connection& c);

private:
    struct State;
    std::unique_ptr<State> m;
};
// Screen captions and widths of the 26 columns.
QStringList storeCaptions();
QVector<int> storeWidths();
// The view's own widths of columns 0, 1, 2, 3 and 9 (empty for other views).
QVector<int> storeViewWidths(View v);

// Print-side captions of a group row's key cells.
QString groupPrintValue(View v, const QString& cell22, const QString& cell23, bool second);

// ---- issue register -------------------------------------------------------

enum class IssueView { None, Date, Item, DeptItem, ItemDept, Dept };

struct IssueParams : RegisterParams {
    bool allDepts = false;
    QString fromDept, toDept;
    IssueView view = IssueView::Date;
};

struct IssueResult {
    QVector<GridRow> rows;      // grid rows from row 1
    double totQty = 0, totAmt = 0;
    QString rangecap, itemcap, deptcap, markcap;
    QDateTime fromdate, todate;
    QVector<QPair<int, int>> widths;   // column widths the run sets, in order
    bool deptCaption = false;          // column 3 is captioned "Department"
    QVector<int> updatedRows;          // as in StoreResult
};

QString issueRegisterSql(const IssueParams& p, QVariantList& binds);
IssueResult runIssueRegister(const IssueParams& p, db::Connection* conn = nullptr);

using StoreRegisterRun = RegisterRun<StoreParams, StoreResult>;
using IssueRegisterRun = RegisterRun<IssueParams, IssueResult>;
QStringList issueCaptions();

// ---- column layouts (table SalergGrid) -----------------------------------

struct LayoutRow {
    int colno = 0;
    int width = 0;
    QVariant printsize;   // null: none
};

// Store register: the layout of a code and view, written from the defaults
// when it has no rows. The view is stored as typed.
QVector<LayoutRow> loadStoreLayout(const QString& tc, const QString& view, db::Connection* conn = nullptr);
void saveStoreLayout(const QString& tc, const QString& view, const QVector<LayoutRow>& rows,
                     db::Connection* conn = nullptr);
void resetStoreLayout(const QString& tc, const QString& view, db::Connection* conn = nullptr);
QVector<LayoutRow> defaultStoreLayout(const QString& view);
// Issue register: one layout per code.
QVector<LayoutRow> loadIssueLayout(const QString& tc, db::Connection* conn = nullptr);
void saveIssueLayout(const QString& tc, const QVector<LayoutRow>& rows, db::Connection* conn = nullptr);
void resetIssueLayout(const QString& tc, db::Connection* conn = nullptr);
int issueDefaultWidth(int col);

// ---- prints ---------------------------------------------------------------

struct StorePrint {
    QString tc;
    QString view;                       // the view list's text now
    bool summary = false;               // "Summary Only" now
    QString cmbSummary, cmbAmtwords, headerFormat, wrap;
    QVector<QVector<QString>> grid;     // the screen grid, row 0 the captions
    QVector<double> printWidths;        // chooser rows 0..27, "Print Width"
    // the state the last refresh left
    QDateTime fromdate, todate;
    QString itemcap, partycap, markcap, grpcap, secondgrpcap;
};
// Builds the report; false when the grid gave nothing to print (the
// report writer has said so).
void printStoreRegister(int mode, StorePrint& p);

struct IssuePrint {
    IssueView view = IssueView::Date;
    bool summary = false;
    QString wrap;
    QVector<QVector<QString>> grid;
    QVector<QString> marks;             // chooser rows 0..20, "Print Y/N"
    QVector<double> lengths;            // chooser rows 0..20, "Print Length"
    QDateTime fromdate, todate;
    QString itemcap, deptcap, markcap;
};
void printIssueRegister(int mode, const IssuePrint& p);

}  // namespace registers
