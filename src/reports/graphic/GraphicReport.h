#pragma once
// A list report laid out as graphic pages. The report keeps what all its
// pages share (columns, recordset, running totals, footer lines, style)
// and, per page, only where that page starts: the row, the serial number,
// the group values, the totals so far and the footer position. A page is
// laid out when it is asked for and thrown away after use, so paging
// through a long report costs one page at a time and memory does not grow
// with the pages.
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"
#include "reports/graphic/GraphicPage.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db { class Recordset; class Connection; }

namespace graphic {

// The report style of the installation: the one row of testfrm.
struct ReportStyle {
    bool verticalLines = false;     // vchk
    bool horizontalLines = false;   // hchk
    bool difference = false;        // diffl: alternate rows shaded
    bool highlight = false;         // hghlight: caption and total bands shaded
    bool leftLine = false;          // lbline
    bool rightLine = false;         // rbline
    bool topLine = false;           // tbline
    bool bottomLine = false;        // bbline
    double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;
    QString font = QStringLiteral("ARIAL");
};

// The style of the first row the database returns; the defaults without one.
ReportStyle loadStyle(db::Connection* conn = nullptr);

// Where a page starts: enough to lay it out again at any time.
struct PageStart {
    int row = 0;                  // absolute position in the recordset, 0 at its end
    long PSNO = 0;
    QString dbfld;
    QString tmpgrp;
    reports::LabelCollection totals;
    int intLastFooterPrinted = 0;
    bool isPAgeBreakfromFooter = false;
};

class GraphicReport {
public:
    // The recordset is the report's from here on.
    GraphicReport(reports::ColumnList columns, std::shared_ptr<db::Recordset> rs, const reports::ReportDefinition& def);

    reports::ColumnList Coll;
    std::shared_ptr<db::Recordset> Rs;
    reports::ReportDefinition def;
    reports::LabelCollection labelcoll;
    QStringList collRepFooterCollection;
    ReportStyle style;

    int wdthmul = 110;
    long htmultfactor = 230;
    double repleft = 0;           // twips; wide margins are not cut to 16 bits
    double reptop = 0;
    QString fntName;
    int FNTSIZE = 0;
    int rtalignchar = -1;
    double pageWidth = 11520;     // the printer's page when one is installed
    double pageHeight = 15840;
    long reppgwd = 0;
    long reppght = 0;

    // Pages laid out at least once (their starts are known).
    int pagesKnown() const { return int(m_starts.size()); }
    // Pages laid out at least once: 0 .. pagesLaidOut() - 1.
    int pagesLaidOut() const { return m_laidOut; }
    bool complete() const { return m_complete; }
    // Index of the last page once the report is complete, else -1.
    int lastPage() const { return m_complete ? m_last : -1; }
    int pageNumber(int index) const { return def.startPage + index; }

    // Lays out page index (0-based); it must be known. Laying out the last
    // known page learns where the next one starts, or that the report ends.
    Page layout(int index);
    // Lays out pages until index is known or the report ends; false when
    // the report ends before it.
    bool reach(int index);

    // A message to show once the page has been laid out (the paper-width
    // warning of the first page); taken and cleared by the caller.
    QString takeMessage();

private:
    friend class PageLayout;
    std::vector<PageStart> m_starts;
    bool m_complete = false;
    int m_last = -1;
    int m_laidOut = 0;
    QString m_message;
};

}  // namespace graphic
