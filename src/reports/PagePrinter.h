#pragma once
// The page-printer interface: what the text report writer, the bill print
// from a template and the document prints drive. The text page printer
// (printclass) implements it; the report window implements it too.
#include "reports/DYNFUNC.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace reports {

struct PrintLineOptions {
    bool pl = true;            // false: a line whose trimmed text is empty is skipped
    bool calldyn = false;      // evaluate the line as a template
    bool insidefooter = false; // a footer line: never breaks a page that has a page footer
    bool callfline = false;    // format the line as a styled heading
};

class PagePrinter {
public:
    virtual ~PagePrinter() = default;

    int sytop = 0;
    int syleft = 0;
    bool PRINHEADER = true;
    VarCollectionPtr valcoll = std::make_shared<VarCollection>();
    QString EXTRALINE1;
    QString EXTRALINE2;

    // False when the user cancelled the output choice: nothing is printed then.
    virtual bool startReport(bool printhd = true, bool showprev = false) = 0;
    virtual void printline(const QString& pri, const PrintLineOptions& options = {}) = 0;
    virtual void Printhead() = 0;
    virtual void endrepo(bool printreportatend = false) = 0;
    virtual void setpagelen(int cglen) = 0;
    virtual void setdynamic(bool isdyn) = 0;
    // Header lines 1..32 (more are ignored), further lines, line 33.
    virtual void setrepheader(const QStringList& lines, const std::optional<QStringList>& colladdheader = std::nullopt,
                              const QString& line33 = {}) = 0;
    virtual void setcustheader(const QStringList& lines) = 0;
    virtual void setpagefooter(int pgftlines, const QStringList& lines, bool IsReportFooter = false,
                               int RepFtLines = -1) = 0;
    virtual void printPageFooter() = 0;
    virtual void setpageno(int pgn) = 0;
    virtual int getcurrline() const = 0;
    virtual int getpageno() const = 0;
    virtual void changecollitem(const QString& Iname, const QString& ival) = 0;
    virtual QString calldynfunc(const QString& ipstr) = 0;
    // Lines of a page; callers that fill a page use it to bound their loop.
    virtual int pageLength() const = 0;
};

// The report window of the document prints registers itself here at start;
// createReportWindow() gives nothing while it is not part of the program.
void registerReportWindow(std::function<std::unique_ptr<PagePrinter>()> factory);
std::unique_ptr<PagePrinter> createReportWindow();

}  // namespace reports
