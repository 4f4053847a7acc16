#pragma once
// Reading a date as a clerk types it into a date cell or box.
#include <QDate>
#include <QString>
#include <optional>

class QDateTimeEdit;

namespace ui {

// Day first, with or without separators: 31/12/2028, 31-Dec-2028, 31.12.28,
// 31 December 2028, 31122028, 311228. std::nullopt for a date that does not
// exist (31/02/2027) or text that is no date; never a nearby date instead.
std::optional<QDate> readTypedDate(const QString& text);

// Whether c may follow typed in a date being typed: digits and separators
// always, a letter only where it goes on spelling a month's name ("De" of
// "Dec"), so a code typed into a date box by mistake shows at once.
bool fitsTypedDate(const QString& typed, QChar c);

// The message shown when a typed date is refused.
QString invalidDateMessage();

// A date box that holds a date whatever is typed: once a typed text is
// refused it shows its own date again, selected, so the slip is refused once
// and what is typed next replaces the date. Other boxes keep the text typed
// for the clerk to mend.
void holdDateOnRefusal(QDateTimeEdit* box);
bool holdsDateOnRefusal(const QDateTimeEdit* box);

} // namespace ui
