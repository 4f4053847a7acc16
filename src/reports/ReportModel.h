#pragma once
// The tabular report model: report columns, running totals and the small
// functions around them. A column list is kept in print order; its position
// is the column's key ("0", "1", ...).
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace reports {

// One printed column of a list report.
class prnclass {
public:
    QString varname;
    QString caption;
    int Length = 0;
    QString subtotal = QStringLiteral("N");
    QString gtotal = QStringLiteral("N");
    QString Font;
    QString grpfl;
    QString condition;
    QString masttabname;
    QString mastfldname;
    QString masteretcoll;
    QString alignment;
    bool showdrcr = false;
    bool showzero = false;
    bool showunit = false;
    bool sumonly = false;
    bool newpage = false;
    QString addhead;
    bool IsAdustable = false;
    int DECIMALPLACES = 0;
    double perc = 0;
    long amttype = 0;
    int extendbeyondlimit = 0;
    QString repfontname;
    int REPFONTSIZE = 0;
    int gridcolno = 0;
    int GRIDDBTYPE = 0;
    double leftofCaption = 0;
    double widthofCaption = 0;
    QString GrpFld2;
    bool showdecimal = false;
    bool showtime = false;

    // "Y" in either total flag (exact) makes the column a totalled one.
    bool isTotalled() const { return subtotal == QLatin1String("Y") || gtotal == QLatin1String("Y"); }
    // Number style code for formatAmount: amountStyle(amttype) or decimalStyle(showdecimal).
    int numberStyle() const;
};

using ColumnPtr = std::shared_ptr<prnclass>;
using ColumnList = std::vector<ColumnPtr>;

// Running totals of one totalled column.
struct labelTot {
    long lbleft = 0;
    long lbwidth = 0;
    double subtot = 0;
    double gtot = 0;
    double GrpTot = 0;
    double SUBTOT1 = 0;
    double cntSUBTOT = 0;
    double cntGtot = 0;
    double cntsubtot1 = 0;
};

// Running totals keyed by the column's varname, without regard to case.
class LabelCollection {
public:
    bool contains(const QString& varname) const { return m_items.contains(varname.toUpper()); }
    // Throws vb::Error ItemNotFound when missing.
    labelTot& item(const QString& varname);
    void add(const QString& varname);   // a second add of the same name is ignored
    int count() const { return int(m_items.size()); }

private:
    QHash<QString, labelTot> m_items;
};

// One zeroed labelTot per totalled column, in column order.
LabelCollection buildRunningTotals(const ColumnList& columns);

struct clsrepoValue {
    QString code;
    QString codevalue;
    QString tooltiptext;
};

// The optional arguments of addPrintColumn, with the defaults report forms use.
struct PrintColumnOptions {
    QString grpfl;
    QString alignment;
    bool total = false;          // sets subtotal and gtotal
    bool showdrcr = false;
    bool showzero = true;
    bool showunit = false;
    bool newpage = false;
    QString addhead;
    bool sumonly = false;
    bool showtime = false;
    QString masttabname;
    QString mastfldname = QStringLiteral("code");
    QString masteretcoll = QStringLiteral("name");
    bool showdecimal = true;
    bool IsAdustable = false;
    long amttype = 0;
    int extendbeyondlimit = 0;   // 0: the column's length
    int DECIMALPLACES = -1;
    QString repfontname;
    int REPFONTSIZE = -1;
    bool force = false;          // add a column of length 0 too
};

}  // namespace reports

namespace common {

// Appends a column to the list. A length that converts to 0 adds nothing
// unless forced; a negative length is added (the dispatcher drops it).
void addPrintColumn(reports::ColumnList& coll, const QString& caption, const QString& varname,
                    const QVariant& length, const reports::PrintColumnOptions& options = {});
bool isSnoField(const QString& name);
int decimalStyle(bool showdecimal);
int amountStyle(long amttype);
// Nothing fills the report-value store, so this is always empty.
QString getReportValue(const QString& key, QString& tooltip);

}  // namespace common
