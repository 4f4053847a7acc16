#pragma once
// What a laid-out document print reads before it lays anything out: the
// print layout of the document kind, the document's header, its printed
// columns and its lines. The lines go through a line table that belongs to
// this session alone and is dropped as soon as the document holds its rows.
#include "platform/reportdoc/ReportDocument.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <map>
#include <optional>

namespace laidprints {

// The four laid-out prints; each maps a transaction code to its layout code.
enum class PrintKind { Bill, IssueReceipt, Indent, JobWork };

QString layoutCodeFor(PrintKind kind, const QString& tc);

// The print layout row. Without a row every value stays at its zero value
// (the captions too); the built-in captions stand only for a Null column of
// an existing row.
struct LayoutRow {
    bool found = false;
    QString code;
    int printbillcomm = 0, showTotal = 0, narr = 0, manlen = 0, vline = 0, shadeeff = 0, wrap = 0,
        squeezedesc = 0, hideborder = 0, hidepageno = 0, showtransdet = 0, transtp = 0, showgroupfmt = 0,
        showratefmt = 0, showbalance = 0, showlastIdate = 0;
    double showprvbal = 0, showqtytot = 0;
    int tmargin = 0, lmargin = 0, bottommargin = 0, headHT = 0, footHT = 0, repFootHT = 0;
    int logoLeft = 0, logoTop = 0, logoHt = 0, logoWd = 0;
    QString invoiceAs, cryhead, cryfoot, cryrepfoot, picfile, reptype;
    QString showcodeas, showdescas, showrateas, showqtyas, showunitas, groupas, batchas, taxpas, expiryas;
    QString lrpas, tpas, wtas, lastindentdate;
    std::map<QString, int> columnFlags;   // pgroup, PSNO, ... by upper-case name
    int qtyDecimals = 0;
    int rateDecimals = 0;

    int flag(const QString& name) const;
};

LayoutRow readLayout(const QString& code, PrintKind kind);

// The printed document's header, whichever table it comes from.
struct DocHeader {
    bool found = false;
    bool pending = false;   // an indent read from the tables awaiting approval
    QString billcomm, acode, pbillno, gateno, pvtmark, wt, transport, girno, billdesc, userName;
    QString taxhead, form, issueNo, name, indTo, gcode, indBy, patno;
    QDateTime bdate, storeDate, gentrydt;
    double gtot = 0, amt = 0, staxp = 0, exduty = 0, educess = 0, staxamt = 0, packgood = 0, cartage = 0,
           mischarge = 0, ramt = 0;
};

DocHeader readStoreBill(const QString& billNo, const QString& tc);
DocHeader readIndent(const QString& billNo, const QString& tc);

// The columns a print knows, in the order in which their widths are settled.
enum class Col { Group, Sno, Icode, Unit, Disc, Mrp, Tax, Balance, LastIndent, Batch, Expiry, Rate, Qty, Amount,
                 Desc, Count };

struct ColumnSpec {
    Col col;
    const char* code;       // the column-list code
    const char* flag;       // layout flag; nullptr: always shown
    int colty;              // width selector of the column list
    int defWidth;
    int allowance;
    int edgeOffset;         // where the table's right edge stands after its vertical line
};
const ColumnSpec& columnSpec(Col c);
std::optional<Col> columnOfCode(const QString& code, PrintKind kind);

struct ColumnField {
    int length = 0;
    bool visible = false;
    int leftpos = 0;
};

// Width of a column from the layout's column list when its widths are set
// by hand, else the default.
double columnWidth(const LayoutRow& layout, int colty, double defWidth);

// The codes of the column list, in print order, trimmed and upper-cased.
QStringList columnList(const QString& layoutCode);

// Settles every column's width and visibility.
std::array<ColumnField, int(Col::Count)> settleWidths(const LayoutRow& layout, PrintKind kind);

// The document's lines as the report reads them, numbered 1, 2, 3 in print
// order. Documents: the store lines; indents: their lines with the stock
// balance and the date of the last earlier indent.
reportdoc::DataTable readStoreLines(const QString& billNo, const QString& tc, bool bySno);
reportdoc::DataTable readIndentLines(const QString& billNo, const QString& tc, const DocHeader& header);

}  // namespace laidprints
