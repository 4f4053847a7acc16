#pragma once
// One tabular report on its way to a PDF file: the recordset, the report
// columns, heading and footer lines, group fields and captions and the
// running totals, with the working state of one run. generateReport walks
// the recordset and hands rows of cells to the page layer.
#include "prints/pdf/clsPDFcaptionDefinition.h"
#include "prints/pdf/clsReportPdf.h"
#include "reports/ReportModel.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace db { class Recordset; }

namespace pdf {

class clsReportWriter {
public:
    QString reportID;
    QString GRPCAP;                    // template expression of the group heading
    QString SUBGRPCAP;                 // template expression of the sub-group heading
    db::Recordset* Rs = nullptr;       // on its first row when generateReport starts
    std::array<QString, 12> repohd;    // repohd, REPOHD2, repohd3 .. repohd12
    std::array<QString, 12> repfoot;   // repfoot1 .. repfoot12
    bool WRAPREPORT = false;           // text cells of detail rows wrap
    bool extralinespace = false;       // set by the entry; not read
    long PSNO = 0;                     // serial number of the current detail row
    QString dbfld;                     // group value at the start of the current block
    QString group;                     // field forming sub-groups; blank: none
    reports::LabelCollection labelcoll;
    double wdthmul = 0.18;             // cm per character of column length
    reports::ColumnList Coll;
    bool SETDYNAMICPRINtest = false;   // no company lines; headings and footers left-aligned
    std::optional<QStringList> AdditionalHeader;
    std::optional<QStringList> Additionalfooter;
    std::optional<QStringList> collRepFooterCollection;
    bool isformail = false;
    // The file to write: the user's choice, or empty for a new name of this run.
    QString outputFile;

    // Writes the whole file and ends it through the page layer's endReport.
    void generateReport();
    static clsPDFcaptionDefinition createPdfCaption(double lft, const QString& txt, double wid, int noofchar,
                                                    int algn = 0, bool isbold = false, bool wrp = false);
    static QString replacesplchar(QString& strcaption);

    // The page layer of the last run (for the caller to read the file name
    // and the page count).
    clsReportPdf* pageLayer() const { return reportPdf.get(); }
    // Without opening or mailing the file at the end (benchmarks, tests).
    bool deliver = true;

    // Groups and totals.
    bool chkGrpCondition();
    void PrintGroupHeader();
    void printGrp();
    void printSubGrp();
    void PrintGroupFooter();
    void printReportFooter();

private:
    QString fieldText(const QString& name) const;
    QString keyOf(const QString& name) const { return fieldText(name).trimmed().toUpper(); }
    int fieldType(const QString& name) const;
    bool hasSubGroups() const { return hasGroup && !group.trimmed().isEmpty(); }
    // What a run looks up once per column: its field and type, its totals.
    struct ColumnRun {
        bool sno = false;
        int field = -1;
        int type = 0;
        reports::labelTot* totals = nullptr;
        // Amounts already formatted in this column: quantities and rates
        // repeat from row to row, and the formatting is the costly part.
        QHash<double, QString> formatted;
    };
    PdfRow detailRow();
    clsPDFcaptionDefinition detailCell(const reports::prnclass& c, ColumnRun& run);
    enum class TotalLevel { SubGroup, Group, Report };
    void totalRow(TotalLevel level);
    QString headingText(const QString& captionExpression, const QString& field);

    std::unique_ptr<clsReportPdf> reportPdf;
    QString groupField;
    QString subGroupValue;
    bool hasGroup = false;
    float ruleRight = 0;
    clsPDFcaptionDefinition ruleLine;
    std::vector<ColumnRun> columnRuns;
};

}  // namespace pdf
