/*
 * Fills the error's fields, splitting the source location into line, function and file; the
 * description also serves as the what() text of std::runtime_error.
 */
#include "platform/vb/VbError.h"

namespace vb {

Error::Error(long number, const QString& description, const QString& source, std::source_location where)
    : std::runtime_error(description.toStdString()),
      m_number(number),
      m_description(description),
      m_source(source),
      m_line(int(where.line())),
      m_function(QString::fromUtf8(where.function_name())),
      m_file(QString::fromUtf8(where.file_name()))
{
}

} // namespace vb
