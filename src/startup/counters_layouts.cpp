#include "startup/counters_layouts.h"

#include "startup/first.h"
#include "startup/seeding.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/updatebuilder.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace first {

namespace {

struct DefaultLayout {
    const char* code;
    const char* caption;
    bool indent;
};

const DefaultLayout kLayouts[] = {
    {"IR", "Indent No.", true},    {"ID", "Indent No.", true},  {"O", "P.O No.", false},
    {"01", "G R No.", false},      {"DI", "Issue No.", false},  {"DR", "Recieve No.", false},
    {"FI", "Job No.", false},      {"JR", "Job No.", false},    {"PR", "Serial No.", false},
    {"SI", "Issue No.", false},    {"CS", "Bill No.", false},   {"UP", "P.O No.", false},
    // The rest of the Bill Setup menu's documents, so each prints on a new database.
    {"DO", "GRN No.", false},      {"RS", "Receipt No.", false}, {"IP", "Issue No.", false},
    {"RR", "Return No.", false},   {"II", "Indent No.", true},   {"IZ", "Draft No.", true},
    // The laid-out prints of the job-work and indoor patient issues.
    {"JI", "Job No.", false},      {"IIP", "Issue No.", false},
    // The production documents: receipt from factory, issue for assembling.
    {"FR", "Job No.", false},      {"IA", "Job No.", false},
};

void insertLayout(const QString& code, const QString& caption, bool indent)
{
    db::Connection& c = *gDbConnection;
    // The layout row and its printed columns go in together, and only when
    // the code is missing as the transaction sees it.
    SeedTransaction tx(c);
    if (c.scalar(QStringLiteral("select count(*) from storepageset where code = ?"), {code}).toInt() > 0)
        return;
    common::UpdateColumns cols;
    auto add = [&cols](const char* name, const QVariant& v) { common::addUpdateColumn(cols, QLatin1String(name), v); };
    add("code", code);
    add("tlines", QStringLiteral("72"));
    add("plength", QStringLiteral("72"));
    add("picode", QStringLiteral("1"));
    add("pdesc", QStringLiteral("1"));
    add("pgroup", QStringLiteral("0"));
    // A cash bill carries the line discount: the column prints on a bill
    // that has one, so its lines add up.
    const bool cashBill = code == QLatin1String("CS");
    add("pdis", cashBill ? QStringLiteral("1") : QStringLiteral("0"));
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
    // The discount's column comes out of the description's: the cash bill
    // prints 94 to the line, so the item's name still reads.
    if (cashBill)
        add("printstyle", QStringLiteral("2"));
    common::updateTable(QStringLiteral("storepageset"), QStringLiteral("I"), cols);

    c.execute(QStringLiteral("delete from billpos where tc = ?"), {code});
    QStringList columns =
        indent ? QStringList{QStringLiteral("SNO"), QStringLiteral("ICODE"), QStringLiteral("DESCRIPTION"),
                             QStringLiteral("RATE"), QStringLiteral("QTY"), QStringLiteral("AMOUNT")}
               : QStringList{QStringLiteral("SNO"), QStringLiteral("ICODE"), QStringLiteral("DESCRIPTION"),
                             QStringLiteral("BATCH"), QStringLiteral("EXPIRY DATE"), QStringLiteral("RATE"),
                             QStringLiteral("QTY"), QStringLiteral("AMOUNT")};
    if (cashBill)
        columns.insert(columns.indexOf(QStringLiteral("AMOUNT")), QStringLiteral("DISCOUNT %"));
    for (int pos = 0; pos < columns.size(); ++pos)
        c.execute(QStringLiteral("insert into billpos (tc, code, pos) values (?, ?, ?)"), {code, columns[pos], pos});
    tx.commit();
}

// Besides the store's own: the patient code of a new patient at the cash
// sale (eight characters, as the sale's header keeps it), the bill line's
// transaction number of a patient issue, and the admission number, for a
// store running without the hospital's systems.
const std::pair<const char*, const char*> kCounterRows[] = {
    {"STB", "IS000001"}, {"TAG", "TG00000001"}, {"PAT", "P0000000"}, {"TRI", "T000000000"}, {"IPD", "IP00000000"}};
const char* const kItemGroupTypes[] = {"MEDICINE", "CONSUMABLE", "ASSETS"};

} // namespace

void seedCounters()
{
    // Names compare in capitals: "stb" counts as present.
    db::Connection& c = *gDbConnection;
    SeedTransaction tx(c);
    const QSet<QString> present = presentKeys(c, QStringLiteral("COUNTER"), QStringLiteral("Name"));
    for (const auto& [name, value] : kCounterRows)
        if (!present.contains(QLatin1String(name)))
            c.execute(QStringLiteral("insert into COUNTER (Name, Value) values (?, ?)"),
                      {QLatin1String(name), QLatin1String(value)});
    tx.commit();
}

bool countersPresent(db::Connection& conn)
{
    QStringList names;
    for (const auto& row : kCounterRows)
        names << QLatin1String(row.first);
    return keysPresent(conn, QStringLiteral("COUNTER"), QStringLiteral("Name"), names);
}

void seedItemGroupTypes()
{
    db::Connection& c = *gDbConnection;
    SeedTransaction tx(c);
    const QSet<QString> present = presentKeys(c, QStringLiteral("igroupType"), QStringLiteral("code"));
    for (const char* code : kItemGroupTypes) {
        if (present.contains(QLatin1String(code)))
            continue;
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("code"), QString::fromLatin1(code));
        common::updateTable(QStringLiteral("igroupType"), QStringLiteral("I"), cols);
    }
    tx.commit();
}

bool itemGroupTypesPresent(db::Connection& conn)
{
    QStringList codes;
    for (const char* code : kItemGroupTypes)
        codes << QLatin1String(code);
    return keysPresent(conn, QStringLiteral("igroupType"), QStringLiteral("code"), codes);
}

void registerDefaultLayouts()
{
    // One read of the codes there; each missing layout goes in on its own,
    // looked up again inside its transaction. A complete table writes nothing.
    const QSet<QString> present = presentKeys(*gDbConnection, QStringLiteral("storepageset"), QStringLiteral("code"));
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
