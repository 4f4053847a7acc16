#pragma once
// A small RTF reader and writer for what the rich-text boxes produce:
// paragraphs with alignment, bold, italic, underline, font name and size,
// text colour. Qt reads no RTF itself.
#include <QString>

class QTextDocument;

namespace rtf {

// Escapes text for an RTF body: backslash and braces are escaped, a line
// break becomes \line, characters above 127 become \'hh (Windows-1252) or
// \uN? when the code page has none.
QString escape(const QString& text);

// The document as RTF (ANSI, code page 1252, one font table and colour table).
QString write(const QTextDocument& doc);
// Plain text as a one-font RTF document.
QString fromPlainText(const QString& text);

// Reads RTF into doc (replacing its content). Unknown control words and
// destinations are skipped. Text that is not RTF (no "{\rtf" start) is read as
// plain text. Returns false when the braces do not balance; what was read
// stays in doc.
bool read(const QString& rtfText, QTextDocument& doc);
// The plain text of an RTF text.
QString toPlainText(const QString& rtfText);

}  // namespace rtf
