#pragma once
// The output dispatcher of list reports. A report form builds its columns
// (common::addPrintColumn), opens its recordset, fills a ReportDefinition
// and calls printReport with an output type: 1 text through the
// printer-ready dialog, 3 text with the draft preview, 0/2 graphic form,
// 4 HTML, 100 grid viewer. Outputs other than text are reached through
// drivers registered by their own modules.
#include "reports/ReportModel.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QObject;
namespace db { class Recordset; }

namespace reports {

// Everything a report form may set besides columns and recordset.
struct ReportDefinition {
    // repohd[0] the title, repohd[1] REPOHD2, repohd[n] repohd(n+1).
    std::array<QString, 12> repohd;
    std::array<QString, 12> repfoot;   // repfoot1 .. repfoot12
    QString DELTABNAME;                // a work table of the report, dropped when it is done
    bool printpageno = false;
    bool WRAPREPORT = true;
    bool CLOSERS = true;
    bool showgt = true;
    bool extralinespace = false;
    QString group;
    int startPage = 1;
    bool sumOnly = false;              // sets sumonly on every column
    QString GRPCAP;
    QString SUBGRPCAP;
    bool setdynamicprin = false;
    bool extraspaceingrp = false;
    QString reportID;
    int chagePrinterOrientation = -1;
    bool PageBreakonMainGroupChange = false;
    QObject* continuerepform = nullptr;
    bool calculateonpreview = false;
    QObject* lastReportForm = nullptr; // written back by the graphic output
    std::optional<QStringList> AdditionalHeader;
    std::optional<QStringList> Additionalfooter;
    bool newPage = false;              // sets newpage on every column
    int chagePrinterPaperSize = -1;
    bool hideRundate = false;
    double AdditionalTopMargin = 0;
    bool isHideStandardHeader = false;
    QString countnum;
};

enum OutputType { GraphicPrint = 0, TextPrint = 1, GraphicScreen = 2, TextPreview = 3, Html = 4, Grid = 100 };

// An output of a later module. It receives the filtered columns.
using OutputDriver = std::function<void(int calltype, ColumnList& columns, db::Recordset& rs, ReportDefinition& def)>;
void registerOutputDriver(int calltype, OutputDriver driver);
void unregisterOutputDriver(int calltype);

}  // namespace reports

namespace common {

void printReport(int calltype, reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def);
// The text driver: preview true shows the draft preview instead of asking
// for the printer.
void printReportDos(reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def, bool preview);

}  // namespace common
