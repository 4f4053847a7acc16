#pragma once
// The SQL of a ledger line's figures and of a key's kept row against its
// lines, shared by the balances' triggers, the start's check and the mend.
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace db {
class Connection;
}

namespace posting::balancesql {

// The latest date of a key's lines.
inline constexpr const char* kLastDate = "lastdate";
// A kept row's key columns.
inline constexpr const char* kKeyColumns[] = {"gcode", "igrp", "icode", "batch"};

QString nz(const QString& e);
bool pg(db::Connection& c);
// A line's key column as its exact spelling (no case or blank folding), so
// every spelling keeps a row of its own; a missing text is blank.
QString exactKey(db::Connection& c, const char* column);

// The program's own table and none inheriting it (PostgreSQL's ONLY): a
// site's table that inherits the ledger or its balances is no part of them.
QString ownTable(db::Connection& c, const QString& table);

// A text column equal to one of the ASCII marks, as the ledger's text
// compares (case-blind). On PostgreSQL through the engine's own functions
// and operators on plain text only, so that no operator or function someone
// made over the program's text types is picked up.
QString markIn(db::Connection& c, const QString& column, std::initializer_list<const char*> marks);

// How a line's marks are asked and where its figures' columns are read:
// the ledger's own columns compared as its text compares, or a row whose
// marks were sorted into classes once (the start's check).
struct LineMarks {
    QString row = QStringLiteral("StoreBillTr.");
    std::function<QString()> cancelled = [] { return QStringLiteral("StoreBillTr.cancel = 'Y'"); };
    std::function<QString()> live = [] { return QStringLiteral("(StoreBillTr.cancel is null or StoreBillTr.cancel <> 'Y')"); };
    std::function<QString(const char*)> ri = [](const char* m) { return QStringLiteral("StoreBillTr.RI = '%1'").arg(QLatin1String(m)); };
    std::function<QString(std::initializer_list<const char*>)> tc = [](std::initializer_list<const char*> ms) {
        QStringList quoted;
        for (const char* m : ms)
            quoted << QStringLiteral("'%1'").arg(QLatin1String(m));
        return quoted.size() == 1 ? QStringLiteral("StoreBillTr.tc = ") + quoted.front()
                                  : QStringLiteral("StoreBillTr.tc in (%1)").arg(quoted.join(QLatin1Char(',')));
    };
};

// The ledger's own columns' marks as markIn asks them.
LineMarks ledgerMarks(db::Connection& c);

// The line's sign in the stock: a receipt adds, an issue takes, a cancelled
// line counts for nothing.
QString lineSign(const LineMarks& m = {});
// A line's eight kept figures over the marks given.
QStringList lineFigures(const LineMarks& m);

// The sums of a key's lines (s) by name: f0..f7, and beside each the
// magnitude that bounds a kept sum's drift, a0..a7.
QString figureName(int i);
QString absoluteName(int i);
bool signedFigure(int i);
// A kept row (b) differs from its key's fresh sums (s: n, f0..f7, a0..a7, d).
QString rowDiffers(db::Connection& c, const QString& b, const QString& s);

// A kept row's columns in the table's order: the key, nlines, the figures,
// the latest date.
QString keptRowColumns();

} // namespace posting::balancesql
