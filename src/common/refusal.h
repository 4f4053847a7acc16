#pragma once
// A refusal: a routine will not do the work asked of it (a rule of the
// store, a missing setting, a number taken). The text is the message for
// the user; the window that asked shows it once, after the saving
// transaction has rolled back, and puts the cursor on the field or line it
// names. Routines raise it; they never show a window themselves.
#include "platform/vb/VbError.h"

#include <QString>
#include <source_location>

namespace common {

inline constexpr long errRefused = 1123;

// Where a refusal is: the control it names, or the document line (0-based)
// and the item and batch of that line, and the cell of the line it is about
// ("qty", "batch", "expiry", ...). Blank where not known.
struct RefusalPlace {
    QString field;
    int line = -1;
    QString item;
    QString batch;
    // The cell of the line it is about, by the line's own names: "code",
    // "batch", "expiry", "qty", "rate", "discount", "tax", "amount"; blank
    // when it is about the line as a whole (the window's cursor goes to its
    // quantity).
    QString column;
    bool known() const { return !field.isEmpty() || line >= 0 || !item.isEmpty(); }
};

class Refusal : public vb::Error {
public:
    explicit Refusal(const QString& text, const QString& field = {}, int line = -1, const QString& column = {},
                     std::source_location where = std::source_location::current())
        : vb::Error(errRefused, text, QStringLiteral("refusal"), where)
    {
        m_place.field = field;
        m_place.line = line;
        m_place.column = column;
    }
    // The object name of the control the refusal is about; blank when none.
    const QString& field() const { return m_place.field; }
    // The grid line (0-based) it is about; -1 when none.
    int line() const { return m_place.line; }
    const RefusalPlace& place() const { return m_place; }
    // The line's cell at fault (RefusalPlace::column); blank when none.
    const QString& column() const { return m_place.column; }

    // A refusal that keeps the error number its callers know it by.
    Refusal(long number, const QString& text, const QString& source,
            std::source_location where = std::source_location::current())
        : vb::Error(number, text, source, where)
    {
    }

protected:
    // The document line, item and batch the refusal is about, and the cell
    // of the line at fault when it is one.
    void naming(int line, const QString& item, const QString& batch, const QString& column = QString())
    {
        m_place.line = line;
        m_place.item = item.trimmed();
        m_place.batch = batch.trimmed();
        m_place.column = column;
    }

private:
    RefusalPlace m_place;
};

// The place a failure names: a refusal's, else none.
RefusalPlace placeOf(const vb::Error& e);

// What a window says of a failed save: a refusal's own words; for any other
// error the description alone (the statement behind it goes to the error
// log, never in front of the clerk).
QString failureText(const vb::Error& e);

} // namespace common
