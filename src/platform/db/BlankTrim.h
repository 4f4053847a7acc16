#pragma once
// PostgreSQL's case-blind text type (citext) sees trailing blanks; the
// program's text is blind to them. Stored text and the values it is compared
// with therefore lose their trailing blanks on the way in.
#include <QString>

namespace db::detail {

// The statement with the trailing blanks removed from the quoted texts that
// are compared (either side of =, <>, !=, <, <=, >, >=), listed in IN (...) or
// written by VALUES (...). Other texts (a separator in a select list, a
// function body between dollar quotes, a comment) stay as they are.
QString trimComparedLiterals(const QString& sql);

// Text without its trailing blanks (U+0020 only).
QString trimTrailingBlanks(const QString& text);

} // namespace db::detail
