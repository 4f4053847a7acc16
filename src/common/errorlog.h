#pragma once
// The error log (Error.txt beside the program) and the pending error: the
// last error caught and not yet reported, as a handler holds it between its
// catch and its report.
#include "platform/vb/VbError.h"

#include <QIODevice>
#include <QString>
#include <optional>

class QFile;
class QObject;

namespace common {

// The pending error state.
void setPendingError(const vb::Error& e);
std::optional<vb::Error> pendingError();
void clearPendingError();

// Appends one line for the pending error to gErrorLogFile:
// date time " : " user " " level ":" source " | " number " | " description
// " |test " line " | " text (the description with the detail behind it,
// when it has one, in brackets). Unless forced it writes only while the settings
// are loaded and "syenablelog" (default "Y") is yes. Clears the pending error
// once written (or when the write failed). `control` is not read.
void writeErrorLog(QObject* control, int level, const QString& text, bool force);

// Makes e the pending error and writes it (the usual catch-site call).
void logCaughtError(const vb::Error& e, int level, const QString& text, bool force);

// Opens a log file of this program (error log, query log, time log) for
// appending: a new file is made readable and writable by its owner only,
// and an existing one is put to that mode, since the logs hold statements
// with their data. False when it cannot be opened.
bool openPrivateLog(QFile& file, QIODevice::OpenMode extra = {});

// The line writeErrorLog writes for an error (without the line break).
QString errorLogLine(const std::optional<vb::Error>& e, int level, const QString& text);

} // namespace common
