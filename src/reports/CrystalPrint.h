#pragma once
// A tabular report laid out at run time as a report document: company and
// report headings, captions between rules, an optional group with its
// "GROUP TOTAL" sums, one detail line a record and the footer lines. The
// document is shown in the report viewer (printable, and written as PDF).
// Report files made by another program's designer cannot be read here.
#include "platform/reportdoc/ReportDocument.h"
#include "reports/ReportModel.h"

#include <QDialog>
#include <QStringList>
#include <array>

namespace reportdoc { class ReportViewer; }

namespace reports {

class CrystalPrint : public QDialog {
public:
    explicit CrystalPrint(QWidget* parent = nullptr);

    db::Recordset* Rs = nullptr;
    ColumnList Coll;
    LabelCollection labelcoll;
    QString grpfld;
    std::array<QString, 12> repohd;     // repohd, REPOHD2, repohd3 .. repohd12
    std::array<QString, 12> repfoot;    // repfoot1 .. repfoot12
    long DETAILHT = 250;
    long leftMargin = 100;
    long MULTIPLYFACT = 105;
    QString FONTNM = QStringLiteral("ARIAL");
    int FONTSZ1 = 12;
    long FONTSZ1HT = 270;
    int FONTSZ = 10;
    int printerWidth = 11906 - 2 * 567;   // the printable width of the default paper

    // Builds the document from the fields (the recordset is read to its end).
    // Columns past the page width stop the detail band with a message.
    reportdoc::ReportDocument build();
    // Builds and shows the document in the viewer.
    void load();
    reportdoc::ReportViewer* viewer() const { return m_viewer; }

    static QString alignmentCode(int alignment);

private:
    reportdoc::ReportViewer* m_viewer = nullptr;
};

}  // namespace reports
