#pragma once
// The text report writer: one pass over a tabular report (recordset and
// columns) producing fixed-width lines with group headings, sub-totals,
// totals and a grand total, handed line by line to a page printer.
#include "reports/DYNFUNC.h"
#include "reports/ReportModel.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace db { class Recordset; }

namespace reports {

class PagePrinter;

class printdos {
public:
    db::Recordset* Rs = nullptr;
    QString reportID;
    QString ntmptable;
    // repohd[0] is the title (repohd), repohd[1] REPOHD2, repohd[n] repohd(n+1).
    std::array<QString, 12> repohd;
    bool setdynamicprin = false;
    QString GRPCAP;
    QString SUBGRPCAP;
    QString group;
    LabelCollection labelcoll;
    QString numstr;
    int currpglen = 72;
    bool showgt = true;
    ColumnList Coll;
    bool WRAPREPORT = true;
    QString DELTABNAME;
    bool setpglen = false;
    bool extralinespace = false;
    bool printpageno = false;
    std::array<QString, 12> repfoot;   // repfoot1 .. repfoot12
    std::optional<QStringList> AdditionalHeader;
    std::optional<QStringList> Additionalfooter;
    bool CLOSERS = true;
    std::optional<QStringList> collRepFooterCollection;
    bool hideRundate = false;

    void showreport(PagePrinter& prc);
    void setpagelen(int cpglen = 72);

private:
    QString fieldText(const QString& name) const;
    QString addonValue() const;
    void registerHeader(PagePrinter& prc, const QString& addon);
    void writePageRow(PagePrinter& prc);
    void layoutRecord();
    QString amountsLine(int which, int* labelStart) const;   // which: 0 SUBTOT1, 1 subtot, 2 gtot
    void print(PagePrinter& prc, const QString& text, bool calldyn = false);

    long serialno = 0;
    bool sumonlymode = false;
    long grprows = 0;
    QString m_pitch;
    QString m_rule;
    QString m_cap1;
    QString m_cap2;
    std::vector<QString> m_buf;
};

}  // namespace reports
