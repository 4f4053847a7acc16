#pragma once
// The program's run-time error: a number, a source and a description, plus where in our code it was raised.
#include <QString>
#include <source_location>
#include <stdexcept>

namespace vb {

class Error : public std::runtime_error {
public:
    Error(long number, const QString& description, const QString& source = {},
          std::source_location where = std::source_location::current());

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    int line() const { return m_line; }
    const QString& function() const { return m_function; }
    const QString& file() const { return m_file; }
    // What lies behind the description, for the error log alone (a
    // server's own words under the program's).
    const QString& detail() const { return m_detail; }
    void setDetail(const QString& detail) { m_detail = detail; }

private:
    long m_number;
    QString m_description;
    QString m_source;
    int m_line;
    QString m_function;
    QString m_file;
    QString m_detail;
};

// Well-known run-time error numbers.
namespace err {
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long InvalidPatternString = 93;
constexpr long InvalidProcedureCall = 5;
constexpr long KeyAlreadyAssociated = 457;
constexpr long ItemNotFound = 3265;         // field or item not in the collection
constexpr long EofOrBof = 3021;             // no current record
constexpr long OperationNotAllowed = 3219;  // not allowed in this context
constexpr long ReadOnlyRecordset = 3251;    // current recordset does not support updating
constexpr long RowNotFound = -2147217864;   // row cannot be located for updating
constexpr long DbFailure = -2147467259;     // generic provider failure
} // namespace err

} // namespace vb
