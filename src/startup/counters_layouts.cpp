#include "startup/counters_layouts.h"

#include "startup/first.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/updatebuilder.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace first {

namespace {

// The values of column `column` of every row, upper-cased and right-trimmed
// (as the text columns compare).
QSet<QString> presentKeys(const QString& table, const QString& column)
{
    QSet<QString> keys;
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select ") + column + QStringLiteral(" from ") + table,
                          db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (; !rs.eof(); rs.moveNext()) {
        QString k = common::toText(rs.value(0), QString()).toUpper();
        while (k.endsWith(QLatin1Char(' ')))
            k.chop(1);
        keys.insert(k);
    }
    return keys;
}

struct DefaultLayout {
    const char* code;
    const char* caption;
    bool indent;
};

const DefaultLayout kLayouts[] = {
    {"IR", "Indent No.", true},    {"ID", "Indent No.", true},  {"O", "P.O No.", false},
    {"01", "G R No.", false},      {"DI", "Issue No.", false},  {"DR", "Recieve No.", false},
    {"FI", "Job No.", false},      {"JR", "Job No.", false},    {"PR", "Serial No.", false},
    {"SI", "Issue No.", false},
};

void insertLayout(const QString& code, const QString& caption, bool indent)
{
    db::Connection& c = *gDbConnection;
    if (c.scalar(QStringLiteral("select count(*) from storepageset where code = ?"), {code}).toInt() > 0)
        return;
    // The layout row and its printed columns go in together.
    db::Transaction tx(c);
    common::UpdateColumns cols;
    auto add = [&cols](const char* name, const QVariant& v) { common::addUpdateColumn(cols, QLatin1String(name), v); };
    add("code", code);
    add("tlines", QStringLiteral("72"));
    add("plength", QStringLiteral("72"));
    add("picode", QStringLiteral("1"));
    add("pdesc", QStringLiteral("1"));
    add("pgroup", QStringLiteral("0"));
    add("pdis", QStringLiteral("0"));
    add("psno", QStringLiteral("1"));
    add("punit", QStringLiteral("0"));
    add("pcompress", QStringLiteral("0"));
    add("vline", QStringLiteral("1"));
    add("reptype", QStringLiteral("S"));
    add("items", QStringLiteral("35"));
    if (!indent) {
        add("batchno", QStringLiteral("1"));
        add("expirydt", QStringLiteral("1"));
    }
    add("lmargin", QStringLiteral("0.2"));
    add("tmargin", QStringLiteral("0.2"));
    add("paddr", QStringLiteral("0"));
    add("invoiceAs", caption);
    add("showtotal", QStringLiteral("1"));
    for (int i = 1; i <= 8; ++i)
        common::addUpdateColumn(cols, QStringLiteral("head%1").arg(i), QString(""));
    for (int i = 1; i <= 8; ++i)
        common::addUpdateColumn(cols, QStringLiteral("foot%1").arg(i), QString(""));
    add("showcodeas", QStringLiteral("Item"));
    add("showdescas", QStringLiteral("Description"));
    add("showrateas", QStringLiteral("Rate"));
    add("narr", QStringLiteral("1"));
    add("prntgatepass", QStringLiteral("N"));
    add("isWinPrint", QStringLiteral("1"));
    common::updateTable(QStringLiteral("storepageset"), QStringLiteral("I"), cols);

    c.execute(QStringLiteral("delete from billpos where tc = ?"), {code});
    const QStringList columns =
        indent ? QStringList{QStringLiteral("SNO"), QStringLiteral("ICODE"), QStringLiteral("DESCRIPTION"),
                             QStringLiteral("RATE"), QStringLiteral("QTY"), QStringLiteral("AMOUNT")}
               : QStringList{QStringLiteral("SNO"), QStringLiteral("ICODE"), QStringLiteral("DESCRIPTION"),
                             QStringLiteral("BATCH"), QStringLiteral("EXPIRY DATE"), QStringLiteral("RATE"),
                             QStringLiteral("QTY"), QStringLiteral("AMOUNT")};
    for (int pos = 0; pos < columns.size(); ++pos)
        c.execute(QStringLiteral("insert into billpos (tc, code, pos) values (?, ?, ?)"), {code, columns[pos], pos});
    tx.commit();
}

} // namespace

void seedCounters()
{
    // Names compare in capitals: "stb" counts as present.
    const QSet<QString> present = presentKeys(QStringLiteral("COUNTER"), QStringLiteral("Name"));
    const std::pair<QString, QString> rows[] = {{QStringLiteral("STB"), QStringLiteral("IS000001")},
                                                {QStringLiteral("TAG"), QStringLiteral("TG00000001")}};
    db::Connection& c = *gDbConnection;
    db::Transaction tx(c);
    for (const auto& [name, value] : rows)
        if (!present.contains(name))
            c.execute(QStringLiteral("insert into COUNTER (Name, Value) values (?, ?)"), {name, value});
    tx.commit();
}

void seedItemGroupTypes()
{
    const QSet<QString> present = presentKeys(QStringLiteral("igroupType"), QStringLiteral("code"));
    db::Connection& c = *gDbConnection;
    db::Transaction tx(c);
    for (const QString& code : {QStringLiteral("MEDICINE"), QStringLiteral("CONSUMABLE"), QStringLiteral("ASSETS")}) {
        if (present.contains(code))
            continue;
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("code"), code);
        common::updateTable(QStringLiteral("igroupType"), QStringLiteral("I"), cols);
    }
    tx.commit();
}

void registerDefaultLayouts()
{
    // One read of the codes there; each missing layout goes in on its own.
    const QSet<QString> present = presentKeys(QStringLiteral("storepageset"), QStringLiteral("code"));
    for (const DefaultLayout& l : kLayouts)
        if (!present.contains(QLatin1String(l.code)))
            insertLayout(QLatin1String(l.code), QLatin1String(l.caption), l.indent);
}

void createDefaultLayout(const QString& code, const QString& caption)
{
    insertLayout(code, caption, false);
}

void createDefaultIndentLayout(const QString& code, const QString& caption)
{
    insertLayout(code, caption, true);
}

} // namespace first
