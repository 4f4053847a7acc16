/*
 * Expands print templates into finished text, taking values from a row of fields, a recordset of
 * bill heads and a library of template functions. The evaluator walks the template once, character
 * by character, copying what stands outside braces. Inside a block, fields, quoted names and data
 * fill argument slots 0 to 4; a function call takes the slots and puts its answer in slot 0, so
 * calls chain from left to right. The closing brace writes slot 0 to the result. A standard
 * exception on the way discards the whole text.
 */
#include "reports/TemplateEval.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/DYNFUNC.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

namespace common {

namespace {

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

QString amountText(const QVariant& v)
{
    return reports::svc::formatAmount(v, 2, false, true, 0, false, -1, false, false);
}

// Only the row's code is trimmed and upper-cased here, so fieldWord must arrive that way already.
// The search moves the caller's recordset and leaves it on the row found, or at the end. A missing
// recordset throws error 91, while an empty one or an unknown code gives empty text.
QString billHeadValue(const QString& fieldWord, db::Recordset* billHeads, bool percent)
{
    if (!billHeads)
        throw vb::Error(91, QStringLiteral("Object variable not set"));
    if (billHeads->recordCount() == 0)
        return QString();
    billHeads->moveFirst();
    while (!billHeads->eof()) {
        if (toText(billHeads->value(QStringLiteral("hcode"))).trimmed().toUpper() == fieldWord)
            break;
        billHeads->moveNext();
    }
    if (billHeads->eof())
        return QString();
    if (percent)
        return reports::numberText(toDouble(billHeads->value(QStringLiteral("amtp"))));
    const QVariant value = billHeads->value(QStringLiteral("Value"));
    if (value.isNull())
        return QString();
    // Amount formatting needs both Value and amtval to be non-zero; otherwise the text of Value
    // goes out as it is stored.
    if (toDouble(value) != 0 && toDouble(billHeads->value(QStringLiteral("amtval"))) != 0)
        return amountText(value);
    return toText(value);
}

bool isOracle(const QString& kind)
{
    return kind.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
}

}  // namespace

// The reference splits at the dot: "Bill.ramt" gives table BILL and field RAMT, and ".billno"
// leaves the table blank, so a column of that name matches whatever its table.
QString getPrintFieldValue(const QString& fieldRef, db::Recordset* fieldRows, db::Recordset* billHeads)
{
    const QString t = getToken(1, fieldRef, QStringLiteral(".")).trimmed().toUpper();
    const QString f = getToken(2, fieldRef, QStringLiteral(".")).trimmed().toUpper();
    if (t == QLatin1String("BILLHD"))
        return billHeadValue(f, billHeads, false);
    if (t == QLatin1String("BILLHDP"))
        return billHeadValue(f, billHeads, true);
    if (!fieldRows)
        throw vb::Error(91, QStringLiteral("Object variable not set"));
    // On Oracle a column is expected under its table's name as well: "Bill.ramt" is looked up as
    // BILL_RAMT. Tables with VIEW in their name keep the plain field name.
    QString wanted = f;
    if (!t.isEmpty() && isOracle(gDbType) && !t.contains(QLatin1String("VIEW")))
        wanted = t + QLatin1Char('_') + f;
    for (int i = 0; i < fieldRows->fieldCount(); ++i) {
        const db::FieldInfo& info = fieldRows->fieldInfo(i);
        if (info.name.trimmed().toUpper() != wanted)
            continue;
        // The table decides between joined columns of the same name, but only when both sides name
        // one. Among the columns that pass, the first in column order is taken.
        const QString base = info.baseTable.trimmed().toUpper();
        if (!(t.isEmpty() || base.isEmpty() || base == t))
            continue;
        const QVariant v = fieldRows->value(i);
        if (db::isNumericType(info.type))
            return amountText(v);
        if (db::isDateType(info.type)) {
            if (v.isNull())
                return QString();
            // The time is printed too, so a plain day ends in "0:00". A value that can't be read
            // as a date falls back to its own text.
            const auto dt = reports::svc::toDate(v);
            return dt ? reports::svc::formatDate(*dt, QStringLiteral("dd/MMM/yyyy H:mm")) : toText(v);
        }
        return toText(v);
    }
    return QString();
}

// Traced on "Total {[Bill.ramt]}": "Total " is copied, "[" starts collecting the name, "]" puts
// the field's text in slot 0, and "}" appends it to the result.
QString evalPrintFunction(const QString& expression, db::Recordset* fieldRows, reports::DYNFUNC& library,
                          db::Recordset* billHeads, const reports::EvalOptions& options)
{
    const QChar open(reports::kLiteralOpen);
    const QChar close(reports::kLiteralClose);
    QString result;
    bool inBlock = false, inQuote = false, inField = false, inKeyword = false;
    QString nameText, quoteText, rawText, prefix;
    reports::TemplateArgs args;
    int cur = 0;
    // The previous character, kept for recognising a brace escaped by "~".
    QChar p;
    const qsizetype n = expression.size();
    try {
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = expression.at(i);
            // Data a host put into the text: copied as it is, never read as template text.
            if (c == open) {
                // This test comes before all others, so braces or quotes within the data can't
                // open anything. Inside a block the data replaces the current slot. Without a
                // closing mark it runs to the end of the template.
                qsizetype end = expression.indexOf(close, i + 1);
                if (end < 0)
                    end = n;
                const QString data = expression.mid(i + 1, end - i - 1);
                if (inBlock)
                    args[size_t(cur)] = data;
                else
                    result += options.markValues ? reports::literal(data) : data;
                i = end;
                p = close;
                continue;
            }
            if (c == QLatin1Char('`')) {
                // The second back quote ends the keyword and adds its printer code; the first only
                // starts collecting the name.
                if (inKeyword) {
                    result += getPrinterCode(nameText);
                    inKeyword = false;
                    nameText.clear();
                } else {
                    inKeyword = true;
                }
            } else if (c == QLatin1Char('[') && inBlock && !inQuote) {
                // Text before a field becomes a prefix when it contains "&&", as in
                // "{AB&&[Bill.billno]}". It is held until the closing brace.
                if (!isBlank(rawText) && rawText.contains(QLatin1String("&&")))
                    prefix = rawText;
                inField = true;
                nameText.clear();
            } else if (c == QLatin1Char(']') && inBlock && !inQuote) {
                args[size_t(cur)] = getPrintFieldValue(nameText, fieldRows, billHeads);
                inField = false;
                nameText.clear();
            } else if (c == QLatin1Char('{') && p != QLatin1Char('~') && !inQuote) {
                inBlock = true;
                rawText.clear();
                prefix.clear();
            } else if (c == QLatin1Char('|') && inBlock && !inQuote) {
                qsizetype j = i + 1;
                static const QString stops = QStringLiteral("|} '@#$%");
                while (j < n && !stops.contains(expression.at(j)))
                    ++j;
                // A name has to be followed by one of the stop characters, at the latest the
                // closing brace; running off the end empties the whole result.
                if (j >= n)
                    throw vb::Error(5, QStringLiteral("Function name not ended"));
                const QString name = expression.mid(i + 1, j - i - 1);
                rawText += c;
                try {
                    args[0] = library.call(name, args);
                } catch (const vb::Error& e) {
                    // Only a name the library doesn't know is reported and passed over, with slot
                    // 0 not assigned. A 438 raised within a known function is rethrown like other
                    // errors.
                    if (e.number() != 438 || reports::hasTemplateFunction(name))
                        throw;
                    ui::dialogs().msgBox(QStringLiteral("Function not found ") + e.description() + QLatin1Char(' ') + name,
                                         ui::MsgButtons::OK, ui::MsgIcon::Critical);
                }
                // The arguments are used up by the call. Slot 0 keeps the answer as first argument
                // of the next function, and filling starts there again.
                for (size_t k = 1; k < 5; ++k)
                    args[k].clear();
                cur = 0;
                // Steps back by one so that the loop's increment lands on the stop character,
                // which still has its own meaning.
                i = j - 1;
                p = QLatin1Char('|');
                continue;
            } else if (c == QLatin1Char('\'') && inBlock) {
                // Between quotes the signs for fields, functions and slots are plain characters.
                // The closing quote passes the collected text to getval, and the answer fills the
                // current slot.
                if (!inQuote) {
                    inQuote = true;
                } else {
                    inQuote = false;
                    args[size_t(cur)] = library.getval(quoteText);
                    quoteText.clear();
                }
            } else if ((c == QLatin1Char('@') || c == QLatin1Char('#') || c == QLatin1Char('$') || c == QLatin1Char('%'))
                       && inBlock && !inQuote) {
                // Chooses the slot the next value goes to: "{[Bill.ramt]@[Bill.billno]|" fills
                // slot 0 and then slot 1 before the call.
                cur = c == QLatin1Char('@') ? 1 : c == QLatin1Char('#') ? 2 : c == QLatin1Char('$') ? 3 : 4;
            } else if (c == QLatin1Char('}') && p != QLatin1Char('~') && !inQuote) {
                if (inBlock) {
                    const QString& a1 = args[0];
                    if (!a1.isEmpty()) {
                        QString value = a1;
                        if (!isBlank(prefix)) {
                            QString pre = prefix;
                            pre.remove(QLatin1String("&&"));
                            // The prefix takes its room from the end of the value, so the length
                            // stays the same: "AB&&" before "12345" and two blanks gives
                            // "AB12345". A blank value drops the prefix, and a value shorter than
                            // the prefix is an error.
                            if (isBlank(a1))
                                pre.clear();
                            if (a1.size() < pre.size())
                                throw vb::Error(5, QStringLiteral("Invalid procedure call or argument"));
                            value = pre + a1.left(a1.size() - pre.size());
                        }
                        result += options.markValues ? reports::literal(value) : value;
                    }
                    prefix.clear();
                    for (size_t k = 0; k < 4; ++k)
                        args[k].clear();
                    inBlock = false;
                }
            }
            // Collection of the character.
            if (inBlock && c != QLatin1Char('{'))
                rawText += c;
            if (inQuote && c != QLatin1Char('{') && c != QLatin1Char('\''))
                quoteText += c;
            // "~{" and "~}" print the brace itself; outside a block the "~" is left out.
            if (p == QLatin1Char('~') && (c == QLatin1Char('{') || c == QLatin1Char('}')))
                result += c;
            // Runs after the state changes above, so the delimiters themselves must be kept out of
            // names and result here.
            if (c != QLatin1Char('`') && c != QLatin1Char('{') && c != QLatin1Char('}') && c != QLatin1Char('[')
                && c != QLatin1Char(']')) {
                if (inField || inKeyword)
                    nameText += c;
                else if (!inBlock && c != QLatin1Char('~'))
                    result += c;
            }
            p = c;
        }
    } catch (const std::exception&) {
        // One failing block empties the whole text, including what was already built.
        return QString();
    }
    // A block left open is put back as gathered text: "Total {abc" comes out unchanged.
    if (inBlock)
        result += QLatin1Char('{') + rawText;
    return options.markValues ? result : reports::stripLiteralMarks(result);
}

}  // namespace common
