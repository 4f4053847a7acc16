#pragma once
// A report whose statements may run longer than the server is given to
// answer: the work runs on a link aside (common/asidelink: kept open and
// ready), out of the window's way, under a LongRun; when it has not finished after a short
// wait a progress window with Cancel is shown through the dialog service.
// Cancel stops the statement on the server and the report is left out.
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace reports {

enum class LongOutcome { Done, Cancelled, Failed };

struct LongResult {
    LongOutcome outcome = LongOutcome::Failed;
    QString message;   // the failure's description
};

// Runs work(link) on a second link to conn's database. The progress window
// (objectName "frmLongReport", caption given) shows once the work has run
// for showAfterMs; a work that ends before never shows it.
LongResult runLongReport(db::Connection& conn, const QString& caption,
                         const std::function<void(db::Connection&)>& work, int showAfterMs = 1500);

// A window's report run aside on the program's database (gDbConnection)
// after longReportDelay(): a cancelled run tells the clerk "The report was
// cancelled", a failed one shows its message; true when the work ended.
bool runReportAside(const QString& caption, const std::function<void(db::Connection&)>& work);

// Work run on the link before every report's own (tests: a statement that
// stands for a report longer than the wait); empty: none.
void setLongReportPrelude(std::function<void(db::Connection&)> prelude);

// How long a report waits before its progress shows (tests set 0); a
// negative value restores the default.
void setLongReportDelay(int ms);
int longReportDelay();

} // namespace reports
