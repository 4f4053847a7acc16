#include "posting/balancesql.h"

#include "posting/stockbalance.h"
#include "platform/db/Connection.h"
#include "platform/db/OwnRows.h"
#include "platform/db/TextCompare.h"

namespace posting {

// The SQL the check, the mend and the triggers share.
namespace balancesql {

QString nz(const QString& e)
{
    return QStringLiteral("coalesce(%1, 0)").arg(e);
}

bool pg(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres;
}

// A line's key column as its exact spelling (no case or blank folding), so
// every spelling keeps a row of its own; a missing text is blank.
QString exactKey(db::Connection& c, const char* column)
{
    const QString col = QStringLiteral("StoreBillTr.") + QLatin1String(column);
    return pg(c) ? QStringLiteral("coalesce(%1::text, '')").arg(col)
                 : QStringLiteral("coalesce(%1, '') collate binary").arg(col);
}

QString ownTable(db::Connection& c, const QString& table)
{
    return pg(c) ? QStringLiteral("only ") + table : table;
}

namespace {

// PostgreSQL: both sides lowered as plain text in the server's locale, as
// the case-blind type compares (keyed: the older type's own key function,
// schema-qualified), the marks typed so that no overload is chosen.
QString pgMarkIn(bool keyed, const QString& column, std::initializer_list<const char*> marks)
{
    const QString fold = keyed ? QStringLiteral("public.vqtext_key(%1)") : QStringLiteral("lower(%1)");
    QStringList folded;
    for (const char* m : marks)
        folded << fold.arg(QStringLiteral("'%1'::text").arg(QLatin1String(m)));
    const QString lhs = fold.arg(column + QStringLiteral("::text"));
    return folded.size() == 1 ? lhs + QStringLiteral(" = ") + folded.front()
                              : lhs + QStringLiteral(" in (%1)").arg(folded.join(QStringLiteral(", ")));
}

} // namespace

QString markIn(db::Connection& c, const QString& column, std::initializer_list<const char*> marks)
{
    if (pg(c))
        return pgMarkIn(c.pgTextKeyed(), column, marks);
    QStringList quoted;
    for (const char* m : marks)
        quoted << QStringLiteral("'%1'").arg(QLatin1String(m));
    return quoted.size() == 1 ? column + QStringLiteral(" = ") + quoted.front()
                              : column + QStringLiteral(" in (%1)").arg(quoted.join(QLatin1Char(',')));
}

LineMarks ledgerMarks(db::Connection& c)
{
    LineMarks m;
    if (!pg(c))
        return m;
    const bool keyed = c.pgTextKeyed();
    const QString cancelled = pgMarkIn(keyed, QStringLiteral("StoreBillTr.cancel"), {"Y"});
    m.cancelled = [cancelled] { return cancelled; };
    m.live = [cancelled] { return QStringLiteral("(StoreBillTr.cancel is null or not (%1))").arg(cancelled); };
    m.ri = [keyed](const char* mark) { return pgMarkIn(keyed, QStringLiteral("StoreBillTr.RI"), {mark}); };
    m.tc = [keyed](std::initializer_list<const char*> ms) { return pgMarkIn(keyed, QStringLiteral("StoreBillTr.tc"), ms); };
    return m;
}

// The line's sign in the stock: a receipt adds, an issue takes, a cancelled
// line counts for nothing.
QString lineSign(const LineMarks& m)
{
    return QStringLiteral("(case when %1 then 0 when %2 then -1 when %3 or %4 then 1 else 0 end)")
        .arg(m.cancelled(), m.ri("I"), m.ri("R"), m.ri("S"));
}

QStringList lineFigures(const LineMarks& m)
{
    const auto iif = [](const QString& cond, const QString& value) {
        return QStringLiteral("case when %1 then %2 else 0 end").arg(cond, value);
    };
    const QString& r = m.row;
    const QString sign = lineSign(m);
    const QString live = m.live();
    const QString qty = nz(r + QStringLiteral("qty"));
    const QString tax = QStringLiteral("(100 + ") + nz(r + QStringLiteral("taxp")) + QStringLiteral(") / 100.0");
    const QString noRate = nz(r + QStringLiteral("rate")) + QStringLiteral(" = 0");
    const QString opening = m.tc({"OI"}) + QStringLiteral(" and ") + live;
    const QString ratedIn = m.ri("R") + QStringLiteral(" and ") + m.tc({"RS", "FR"}) + QStringLiteral(" and ") + live
                            + QStringLiteral(" and not (") + noRate + QStringLiteral(")");
    return {
        qty + QStringLiteral(" * ") + sign,
        iif(m.tc({"PU"}) + QStringLiteral(" and ") + live, nz(r + QStringLiteral("amt")) + QStringLiteral(" * ") + tax),
        iif(opening + QStringLiteral(" and not (") + noRate + QStringLiteral(")"),
            r + QStringLiteral("rate * ") + qty + QStringLiteral(" * ") + tax),
        iif(opening + QStringLiteral(" and ") + noRate, qty + QStringLiteral(" * ") + tax),
        iif(m.tc({"PU", "OI"}) + QStringLiteral(" and ") + live, qty),
        iif(ratedIn, r + QStringLiteral("rate * ") + qty),
        iif(ratedIn, qty),
        nz(r + QStringLiteral("amt")) + QStringLiteral(" * ") + sign,
    };
}

// The figures of the ledger's lines as SQL, each with the magnitude of its
// lines beside it: a kept sum drifts from a sum made afresh by the
// roundings of its additions, which that magnitude bounds.
QString figureName(int i)
{
    return QStringLiteral("f%1").arg(i);
}

QString absoluteName(int i)
{
    return QStringLiteral("a%1").arg(i);
}

// The figures lines of both signs make (the closing and the amount): their
// drift is bounded by the sum of the lines' absolute figures; the receipts'
// figures by the size of their sum.
bool signedFigure(int i)
{
    return i == 0 || i == BalanceSums::kFigures - 1;
}

namespace {

QString infinity(db::Connection& c)
{
    return pg(c) ? QStringLiteral("'Infinity'::float8") : QStringLiteral("9e999");
}

// Whether the kept figure holds the lines' sum (the rule of the SQLite
// aggregate, vqtext.h): the same value, or both finite and within the
// drift the key's own lines allow. A kept NULL holds nothing. Compared
// without a difference of the two, which could overflow.
QString sameFigure(db::Connection& c, const QString& kept, const QString& lines, const QString& absolute)
{
    const QString tol = QStringLiteral("(%1 + %2 * %3)")
                            .arg(QString::number(db::kKeyCheckAbsolute, 'g', 17), QString::number(db::kKeyCheckRelative, 'g', 17),
                                 absolute);
    return QStringLiteral("coalesce(%1 = %2 or (%3 < %4 and %1 >= %2 - %5 and %1 <= %2 + %5), %6)")
        .arg(kept, lines, absolute, infinity(c), tol, pg(c) ? QStringLiteral("false") : QStringLiteral("0"));
}

} // namespace

// A kept row (b) differs from its key's fresh sums (s: n, f0..f7, a0..a7,
// d): its count, a latest date earlier than the lines', or a figure.
QString rowDiffers(db::Connection& c, const QString& b, const QString& s)
{
    QStringList same;
    const QStringList figures = balanceFigureColumns();
    for (int i = 0; i < figures.size(); ++i)
        same << sameFigure(c, b + QLatin1Char('.') + figures[i], s + QLatin1Char('.') + figureName(i),
                           s + QLatin1Char('.') + absoluteName(i));
    return QStringLiteral("(%1.nlines <> %2.n or %1.%3 is null or %1.%3 < %2.d or not (%4))")
        .arg(b, s, QLatin1String(kLastDate), same.join(QStringLiteral(" and ")));
}

QString keptRowColumns()
{
    QStringList cols;
    for (const char* k : kKeyColumns)
        cols << QLatin1String(k);
    cols << QStringLiteral("nlines") << balanceFigureColumns() << QLatin1String(kLastDate);
    return cols.join(QStringLiteral(", "));
}

} // namespace balancesql

} // namespace posting
