/*
 * Runs the functions a print template can call by name. A table shared by the whole program maps
 * upper-case names to functions; a call looks the name up there and passes on the calling object,
 * through which functions reach that print's variables, and the arguments. Arguments and results
 * are texts, so numeric functions parse their input and write the result back in short form. An
 * unknown name, a missing variable collection or an integer out of range raises an error, whereas
 * a failing query is logged and yields an empty text.
 */
#include "reports/DYNFUNC.h"

#include "common/readonlyquery.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/RptSupport.h"
#include "reports/WordWrap.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace reports {

const QString kFunctionLookupError = QStringLiteral("Object doesn't support this property or method");

namespace {

QHash<QString, TemplateFunction>& registry();

double num(const QString& s)
{
    return common::toDouble(s);
}

// The comparison of r_iif / r_iifn; nullopt for an unknown operator.
template <class T>
std::optional<bool> compare(const T& a, const QString& op, const T& b)
{
    // Text operands compare character by character, so "10" < "9" holds for r_iif, while r_iifn
    // compares 10 with 9 and finds it false. An operator not listed here, such as "<>", makes both
    // functions return an empty text, not their else value.
    if (op == QLatin1String("=")) return a == b;
    if (op == QLatin1String("<")) return a < b;
    if (op == QLatin1String("<=")) return a <= b;
    if (op == QLatin1String(">")) return a > b;
    if (op == QLatin1String(">=")) return a >= b;
    return std::nullopt;
}

// A query of a template may only read: one SELECT statement, no second
// statement after a ";" and no SELECT ... INTO.
bool isSingleSelect(const QString& sql)
{
    QString s = sql.trimmed();
    // Closing semicolons are dropped first, so that a statement merely ended by one or more of
    // them still counts as single.
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    if (!s.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        return false;
    // The character after the keyword must not continue the word: "selection" is refused, while
    // "select*" passes.
    if (s.size() > 6 && (s.at(6).isLetterOrNumber() || s.at(6) == QLatin1Char('_')))
        return false;
    QString outside;   // the statement with its string literals blanked out
    QChar quote;
    // Literals are blanked so that their contents do not count in the tests below: in "select
    // 'a;b' from t" the semicolon is text and the statement passes. A doubled quote closes the
    // literal and opens it again at once, which leaves the state right for the rest.
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            outside += QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            outside += QLatin1Char(' ');
        } else {
            outside += c;
        }
    }
    if (outside.contains(QLatin1Char(';')) || outside.contains(QLatin1String("--")) || outside.contains(QLatin1String("/*")))
        return false;
    // The word boundaries let a column name such as "pointinto" through and catch INTO only as a
    // word of its own.
    static const QRegularExpression into(QStringLiteral("\\binto\\b"), QRegularExpression::CaseInsensitiveOption);
    return !outside.contains(into);
}

void addBuiltins(QHash<QString, TemplateFunction>& r)
{
    // Names are stored in upper case to match the lookups, which convert the name they are given
    // in the same way.
    auto add = [&](const char* name, TemplateFunction fn) { r.insert(QString::fromLatin1(name).toUpper(), std::move(fn)); };
    add("r_ntoa", [](DYNFUNC&, const TemplateArgs& a) {
        QString t = a[0];
        // Grouping commas are removed before the amount is parsed: "1,250.00" becomes "1250.00".
        t.remove(QLatin1Char(','));
        int scale = 0;
        return svc::amountInWords(num(t), QStringLiteral("Paise"), scale, 0);
    });
    add("r_padl", [](DYNFUNC&, const TemplateArgs& a) { return common::padL(a[0], templateInt(a[1])); });
    add("r_padr", [](DYNFUNC&, const TemplateArgs& a) { return common::padR(a[0], templateInt(a[1])); });
    add("r_padc", [](DYNFUNC&, const TemplateArgs& a) { return common::padC(a[0], templateInt(a[1])); });
    add("r_trim", [](DYNFUNC&, const TemplateArgs& a) { return a[0].trimmed(); });
    add("r_ucase", [](DYNFUNC&, const TemplateArgs& a) { return a[0].toUpper(); });
    add("r_concat", [](DYNFUNC&, const TemplateArgs& a) { return a[0] + a[1] + a[2] + a[3] + a[4]; });
    add("r_mycdbl", [](DYNFUNC&, const TemplateArgs& a) { return numberText(num(a[0])); });
    add("r_iif", [](DYNFUNC&, const TemplateArgs& a) {
        const auto r = compare(a[0], a[1], a[2]);
        return r ? (*r ? a[3] : a[4]) : QString();
    });
    add("r_iifn", [](DYNFUNC&, const TemplateArgs& a) {
        const auto r = compare(num(a[0]), a[1], num(a[2]));
        return r ? (*r ? a[3] : a[4]) : QString();
    });
    add("r_date", [](DYNFUNC&, const TemplateArgs&) { return svc::formatDate(svc::now(), QStringLiteral("dd/MMM/yyyy")); });
    add("r_time", [](DYNFUNC&, const TemplateArgs&) { return svc::formatDate(svc::now(), QStringLiteral("dd/MMM/yyyy H:mm")); });
    add("r_user", [](DYNFUNC&, const TemplateArgs&) { return gUserName; });
    add("r_add", [](DYNFUNC&, const TemplateArgs& a) {
        return numberText(num(a[0]) + num(a[1]) + num(a[2]) + num(a[3]) + num(a[4]));
    });
    add("r_mul", [](DYNFUNC&, const TemplateArgs& a) { return numberText(num(a[0]) * num(a[1])); });
    add("r_sub", [](DYNFUNC&, const TemplateArgs& a) { return numberText(num(a[0]) - num(a[1])); });
    add("r_div", [](DYNFUNC&, const TemplateArgs& a) {
        // A zero divisor gives back the dividend instead of failing, so 50 divided by 0 prints 50.
        // An empty or non-numeric divisor that parses to zero does the same.
        const double d = num(a[1]);
        return numberText(d == 0 ? num(a[0]) : num(a[0]) / d);
    });
    add("r_myformat", [](DYNFUNC&, const TemplateArgs& a) {
        // A blank second argument means two decimals. The fourth is the width, and the third acts
        // as a switch that is on for whatever text is not blank.
        const QString kind = a[1].trimmed().isEmpty() ? QStringLiteral("2") : a[1];
        return svc::formatAmount(num(a[0]), templateInt(kind), false, true, templateInt(a[3]),
                                 !a[2].trimmed().isEmpty(), -1, false, false);
    });
    add("r_mydateformat", [](DYNFUNC&, const TemplateArgs& a) {
        // Serials below 3 count as no date and give eleven spaces, the length of dd/MMM/yyyy, so
        // that a column in that format keeps its width. A value that gets past this test but does
        // not convert is returned unchanged.
        if (svc::dateSerial(a[0]) < 3)
            return common::spaces(11);
        const auto dt = svc::toDate(a[0]);
        return dt ? svc::formatDate(*dt, a[1]) : a[0];
    });
    add("r_strbreak", [](DYNFUNC&, const TemplateArgs& a) {
        return common::getWrappedLine(a[0], templateInt(a[1]), templateInt(a[2]), true);
    });
    add("r_addvar", [](DYNFUNC& f, const TemplateArgs& a) {
        if (!f.varcoll)
            throw vb::Error(91, QStringLiteral("Object variable not set"));
        // The value comes first and the name second, the reverse of addvarcoll. The name is not
        // added to varcollkeys, so r_showvars does not list a variable set only here. The empty
        // result keeps the call from printing anything.
        f.varcoll->set(a[1], a[0]);
        return QString();
    });
    add("r_getval", [](DYNFUNC& f, const TemplateArgs& a) {
        if (!f.varcoll)
            throw vb::Error(91, QStringLiteral("Object variable not set"));
        return f.varcoll->value(a[0]);
    });
    add("r_gettunval", [](DYNFUNC&, const TemplateArgs& a) { return svc::tuningValue(a[0]).trimmed(); });
    add("r_database", [](DYNFUNC&, const TemplateArgs&) {
        return gDbConnection ? gDbConnection->params().database.trimmed() : QString();
    });
    add("r_strtok", [](DYNFUNC&, const TemplateArgs& a) { return common::getToken(templateInt(a[1]), a[0], a[2]); });
    add("r_print", [](DYNFUNC&, const TemplateArgs& a) { return a[0]; });
    add("r_len", [](DYNFUNC&, const TemplateArgs& a) { return numberText(double(a[0].trimmed().size())); });
    add("r_query", [](DYNFUNC&, const TemplateArgs& a) {
        QString sql = a[0].trimmed();
        // Double quotes become single ones before the check, so the text that is checked is the
        // text that runs.
        sql.replace(QLatin1Char('"'), QLatin1Char('\''));
        try {
            // Errors thrown inside this block end in the handler below: they are logged with the
            // query, and the template gets an empty text, so the print goes on.
            if (!isSingleSelect(sql))
                throw vb::Error(1122, QStringLiteral("Only a single select statement is allowed in a print template"));
            if (!gDbConnection)
                throw vb::Error(vb::err::DbFailure, QStringLiteral("No database connection"));
            // A layout's stored text: on a read-only connection of its own,
            // so that nothing it does outlives it on the desk's.
            db::Recordset rs;
            common::runReadOnly(sql, *gDbConnection, rs, {}, QStringLiteral("r_query"));
            QString out;
            // Only the first column of the first row is used; a query without rows gives an empty
            // text.
            if (!rs.eof() && rs.fieldCount() > 0)
                out = common::toText(rs.value(0));
            rs.close();
            return out;
        } catch (const std::exception& e) {
            const QString what = dynamic_cast<const vb::Error*>(&e) ? static_cast<const vb::Error&>(e).description()
                                                                     : QString::fromLocal8Bit(e.what());
            svc::writeErrorLog(1, QStringLiteral("Query is ") + sql, what);
            return QString();
        }
    });
    // Rounds down, not towards zero: 2.7 gives 2, but -2.5 gives -3.
    add("r_int", [](DYNFUNC&, const TemplateArgs& a) { return numberText(std::floor(num(a[0]))); });
    add("r_showvars", [](DYNFUNC& f, const TemplateArgs&) {
        QString report;
        // The key list supplies the order in which the variables were added. A name no longer in
        // the collection gets its own message and is skipped, so the remaining ones are still
        // reported.
        for (const QString& name : f.varcollkeys) {
            if (!f.varcoll || !f.varcoll->contains(name)) {
                ui::dialogs().msgBox(QStringLiteral("Item cannot be found in the collection: ") + name);
                continue;
            }
            report += QStringLiteral(" Key [") + name + QStringLiteral("] Value [") + f.varcoll->value(name)
                      + QStringLiteral("] \r\n");
        }
        ui::dialogs().msgBox(report, ui::MsgButtons::OK);
        QFile file(sys::besideProgram(QStringLiteral("key.txt")));
        // Each call replaces the previous contents of the file. If it cannot be opened, the user
        // sees the reason and the template carries on.
        if (sys::openPrivate(file, QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(report.toUtf8() + "\r\n");
        else
            ui::dialogs().msgBox(file.errorString());
        return QString();
    });
}

QHash<QString, TemplateFunction>& registry()
{
    // The table is built on first use, so a registration made during program start finds the
    // built-in functions already there, whatever the order in which source files are initialised.
    static QHash<QString, TemplateFunction> r = [] {
        QHash<QString, TemplateFunction> h;
        addBuiltins(h);
        return h;
    }();
    return r;
}

}  // namespace

void registerTemplateFunction(const QString& name, TemplateFunction fn)
{
    // A name already present is replaced, built-in ones included, and the change applies to every
    // DYNFUNC object because they share the table.
    registry().insert(name.toUpper(), std::move(fn));
}

bool hasTemplateFunction(const QString& name)
{
    return registry().contains(name.toUpper());
}

DYNFUNC::DYNFUNC() : varcoll(std::make_shared<VarCollection>()) {}

QString DYNFUNC::call(const QString& name, const TemplateArgs& args)
{
    auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd())
        throw vb::Error(438, kFunctionLookupError);
    return it.value()(*this, args);
}

QString DYNFUNC::getval(const QString& Str1) const
{
    // Text without a "^" is returned as it is. Otherwise the result is only the value of the first
    // marked variable: "Total ^AMT^ only" gives the value of AMT and drops the words around it.
    // The closing "^" may be missing, in which case the name runs to the end of the text.
    const qsizetype first = Str1.indexOf(QLatin1Char('^'));
    if (first < 0)
        return Str1;
    const qsizetype second = Str1.indexOf(QLatin1Char('^'), first + 1);
    const QString name = (second < 0 ? Str1.mid(first + 1) : Str1.mid(first + 1, second - first - 1)).trimmed();
    if (!varcoll)
        throw vb::Error(91, QStringLiteral("Object variable not set"));
    return varcoll->value(name);
}

void DYNFUNC::addvarcoll(const QString& ColCode, const QString& colval)
{
    if (!varcoll)
        throw vb::Error(91, QStringLiteral("Object variable not set"));
    // The old entry is removed first, so the name holds just the new value. The key list is
    // extended as well, since r_showvars walks that list and not the collection.
    varcoll->remove(ColCode);
    varcoll->set(ColCode, colval);
    varcollkeys << ColCode;
}

int templateInt(const QString& arg)
{
    // Rounding happens before the range test, so 32767.4 is accepted as 32767 and 32768 overflows.
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(common::toDouble(arg));
    if (v < -32768 || v > 32767)
        throw vb::Error(vb::err::Overflow, QStringLiteral("Overflow"));
    return int(v);
}

QString numberText(double v)
{
    // Negative zero compares equal to 0 as well, so it prints as "0" and not "-0".
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. From 1e15
    // upwards the result switches to exponent form.
    return QString::number(v, 'g', 15);
}

}  // namespace reports
