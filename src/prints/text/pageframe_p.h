#pragma once
// The page frame every text print of a document sets up the same way: the
// layout's foot lines, the start of the output, and the line a page carries
// over to the next.
#include "prints/text/storedocprint_p.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace textprint::detail {

// The layout's twelve foot lines, with the user's name for {USERNAME}.
QStringList footLines(const RowReader& layout, const QString& user);

// Starts the pages once the heading and footing are set: a printer the
// caller gave goes on with its heading part (the caller's report is
// running), a new one starts its report. False when the user cancelled.
bool beginPages(reports::PagePrinter* pp, bool given);

// Ends the pages: the last page's footer, the report when this print
// started it, and a preview window kept on screen.
void endPages(reports::PagePrinter* pp, bool given, std::unique_ptr<reports::PagePrinter>& owned);

// The "Brought Fwd......" line: the description says so, the amount holds
// its running total, every other cell is blank (cell gives a cell's text).
QString broughtForwardLine(const QList<spaceset*>& plan, const QString& prefix,
                           const std::function<QString(spaceset&)>& cell);

} // namespace textprint::detail
