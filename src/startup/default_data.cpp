/*
 * Fills a store database with the rows it needs before first use, and tells whether they are
 * there. seedDefaultData runs the seeders on the shared connection gDbConnection, each in its own
 * SeedTransaction, while defaultDataPresent only reads, on the connection it is given. Two rules
 * decide what is missing: five tables count as seeded once they hold a single row, while
 * transaction codes and print layouts are checked code by code. Both sides read the same constant
 * lists, so seeding and checking have to change together. The tables must exist first, which is
 * why bootstrapOnce calls buildSchema before this.
 */
#include "startup/default_data.h"

#include "startup/first.h"
#include "startup/seeding.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tcregister.h"
#include "common/text.h"
#include "common/updatebuilder.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace first {

namespace {

// Ten spaces, stored as the formula of several bill heads; this is a different value from the
// empty text the other heads get there.
const QString kTen = QString(10, QLatin1Char(' '));

// The tables that get their defaults only when they hold no row at all.
const char* const kWholeTableSeeds[] = {"billhdma", "pgroup", "MediMast", "CLIENT", "premas"};
// Code and name pairs. A code added here makes defaultDataPresent answer false on stores that lack
// it, so their next start goes through the building branch of bootstrapOnce and registers it.
const char* const kTransactionCodes[][2] = {{"SA", "SALE"}, {"PU", "PURCHASE"}, {"IO", "ITEM OPENING"}};
// A code added here is likewise inserted into existing stores at their next start. It takes the
// column set of the else branch in seedPrintLayouts unless it gets a case of its own.
const char* const kPrintLayouts[] = {"CR", "RP", "XJ", "CN", "DN"};

// Inserts rows into a table that holds none, all in one transaction that
// also makes the check: a failure leaves the table empty, so the next start
// seeds it again, and a program that finds the rows of another adds none.
void seedEmptyTable(const QString& table, const QString& columns, const QList<QVariantList>& rows)
{
    db::Connection& c = *gDbConnection;
    SeedTransaction tx(c);
    // Leaving here skips the commit, which loses nothing because nothing has been written yet.
    if (!tableIsEmpty(c, table))
        return;
    // One placeholder for each column, counted from the commas: "code, name, grp, opbal" has three
    // commas and gives four marks, and "code" alone gives one. Each row must therefore hold
    // exactly as many values as the list names columns.
    const int n = int(columns.count(QLatin1Char(','))) + 1;
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    // The table and column names are joined into the statement as they are, so they must come from
    // constants in the code; only the row values are bound. For premas the text is "insert into
    // premas (code) values (?)".
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns
                        + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const QVariantList& row : rows)
        c.execute(sql, row);
    tx.commit();
}

// Each row gives eleven values matched to the columns by position alone, so a value left out
// shifts the ones after it. DISC, for example, puts "N" in roundf and "{XAMT}" in formula, and the
// three empty texts fall to vcode, valid and whenfunc.
void seedBillHeads()
{
    // Empty texts, not nulls: only isReqd and defval stay null.
    const QString e = QStringLiteral("");
    // A single space, kept distinct from the empty text: it goes into valid for CARTON and CASES
    // and into roundf for PACK.
    const QString b = QStringLiteral(" ");
    auto row = [](std::initializer_list<QString> v) { QVariantList l; for (const QString& s : v) l << s; return l; };
    seedEmptyTable(QStringLiteral("billhdma"),
                   QStringLiteral("code, name, type, DrCr, amtp, amtdet, roundf, formula, vcode, valid, whenfunc"),
                   {
                       row({"BAGS", "BAGS", "C", "C", "N", "N", e, e, e, e, e}),
                       row({"CARTON", "Cartons", "C", "C", "N", "N", e, e, e, b, e}),
                       row({"CASES", "Cases", "C", "C", "N", "N", e, e, e, b, e}),
                       row({"CHALLANDAT", "CHALLAN DATE", "C", e, e, e, e, e, e, e, e}),
                       row({"CHALLANO", "CHALLAN NO", "C", e, e, e, e, e, e, e, e}),
                       row({"CSTDATE", "DATED", "C", "D", "N", "N", e, kTen, e, e, e}),
                       row({"CSTNO", "C.S.T. No.", "C", "D", "N", "N", e, kTen, e, e, e}),
                       row({"DISC", "Discount", "N", "D", "Y", "Y", "N", "{XAMT}", e, e, e}),
                       row({"DOCTHR", "Documents Through", "C", "C", "N", "N", e, kTen, e, e, e}),
                       row({"GRRRNO", "GR/RR NO", "C", "C", "N", "N", e, kTen, e, e, e}),
                       row({"ORDERDATE", "ORDER DATE", "C", e, e, e, e, e, e, e, e}),
                       row({"ORDERNO", "ORDER NO", "C", e, e, e, e, "ab1", e, e, e}),
                       row({"PACK", "Packing and Forwarding", "N", "C", "N", "Y", b, QStringLiteral("  "),
                            QStringLiteral("    "), e, e}),
                       row({"POST", "Postage Charges", "N", "C", "N", "Y", e, e, e, e, e}),
                       row({"EXDUTY", "Excise Duty", "N", "C", "Y", "Y", e, e, e, e, e}),
                       row({"EDUCESS", "Education Cess", "N", "C", "Y", "Y", e, e, e, e, e}),
                       row({"TOTAL", "TOTAL", "C", "D", e, e, e, e, e, e, e}),
                       row({"TRANS", "TRANSPORT", "C", "D", "N", "N", e, kTen, e, e, e}),
                       row({"RO", "ROUND OFF", "N", "D", "N", "Y", "N", e, "RO", e, e}),
                   });
}

// Names are stored exactly as written, trailing spaces included. The ledger accounts refer to
// these codes in grp and sgrp, so a code renamed here must be renamed there too.
void seedAccountGroups()
{
    const char* const groups[][2] = {
        {"CASH", "CASH ACCOUNT"},       {"LOAN", "LOAN ACCOUNT"},        {"ADVANCE", "ADVANCE ACCOUNT"},
        {"CREDITOR", "CREDITOR(s)"},    {"DEBTOR", "DEBTOR(s)"},         {"ASSET", "ASSETS"},
        {"BANK", "BANK"},               {"LIAB", "LIABILITIES"},         {"EXPND", "Expenses Direct"},
        {"EXPNI", "Expenses In Direct"}, {"SALE", "SALE"},               {"SALERETU", "Sale Return "},
        {"CAPITAL", "CAPITAL Account "}, {"PURC", "Purchase "},          {"PURCRETU", "Purchase Return "},
        {"OPSTK", "Opening Stock "},    {"OTHINC", "Other INcome"},      {"CLSTK", "Closing Stock "},
        {"CHALRECV", "Challan Received "}, {"CHALSALE", "CHallan Issueed "},
    };
    // The code is written twice, as code and as subgrp, so each default group is its own subgroup:
    // CASH becomes "CASH", "CASH ACCOUNT", "CASH", "Y".
    QList<QVariantList> rows;
    for (const auto& g : groups)
        rows << QVariantList{QString::fromLatin1(g[0]), QString::fromLatin1(g[1]), QString::fromLatin1(g[0]),
                             QStringLiteral("Y")};
    seedEmptyTable(QStringLiteral("pgroup"), QStringLiteral("code, name, subgrp, fixed"), rows);
}

// The group is one space, not an empty text, and the opening balance is bound as the number 0.
void seedItem()
{
    seedEmptyTable(QStringLiteral("MediMast"), QStringLiteral("code, name, grp, opbal"),
                   {{QStringLiteral("GENERAL"), QStringLiteral("GENERAL ITEM"), QStringLiteral(" "), 0}});
}

// CLIENT and pgroup are tested separately. On a store whose pgroup already held rows, these
// accounts can go in while the groups they name were not added.
void seedLedgerAccounts()
{
    const char* const accounts[][4] = {
        {"CASH", "CASH A/C", "CASH", "CASH"},
        {"BANK", "Bank A/C", "BANK", "BANK"},
        {"SALE", "SALE A/C", "SALE", "SALE"},
        {"PURC", "Purchase A/C", "PURC", "PURC"},
        {"SALERETU", "SALE Return A/C", "SALERETU", "SALERETU"},
        {"PURCRETU", "Purchase Return A/C", "PURCRETU", "PURCRETU"},
        {"CHALSALE", "Challan Issue A/C", "CHALSALE", "CHALSALE"},
        {"CHALRECV", "Challan Receive A/C", "CHALSALE", "CHALRECV"},
        {"DIFFOPBA", "Difference in opning balance A/C", "DEBTOR", "DEBTOR"},
        {"OPBAL", "Opening Balance ", "DEBTOR", "DEBTOR"},
        {"DIFIOBAL", "Opening Balance in Items", "DEBTOR", "DEBTOR"},
        {"OPSTK", "Opening Stock", "OPSTK", "OPSTK"},
        {"CST", "Central Sale Tax Payable", "LIAB", "LIAB"},
        {"LST", "Local Sale Tax Payable", "LIAB", "LIAB"},
        {"RO", "Round Off A/c", "EXPNI", "EXPNI"},
    };
    // The four texts are followed by a numeric 0 for opbal, which makes the five values the column
    // list asks for.
    QList<QVariantList> rows;
    for (const auto& a : accounts)
        rows << QVariantList{QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2]),
                             QString::fromLatin1(a[3]), 0};
    seedEmptyTable(QStringLiteral("CLIENT"), QStringLiteral("code, name, grp, sgrp, opbal"), rows);
}

void seedNamePrefixes()
{
    QList<QVariantList> rows;
    for (const char* p : {"Mr.", "Mrs.", "M/s", "Sh.", "Dr.", "Ms.", "Master", "Miss"})
        rows << QVariantList{QString::fromLatin1(p)};
    seedEmptyTable(QStringLiteral("premas"), QStringLiteral("code"), rows);
}

// Nothing here tests for codes already present: registerTcMaster is called for the whole list at
// each run, inside one transaction.
void seedTransactionCodes()
{
    SeedTransaction tx(*gDbConnection);
    for (const auto& t : kTransactionCodes)
        common::registerTcMaster(QLatin1String(t[0]), QLatin1String(t[1]));
    tx.commit();
}

// Works layout by layout, so a store that has some of the codes gets just the others, and a layout
// already there keeps its settings.
void seedPrintLayouts()
{
    db::Connection& c = *gDbConnection;
    const QString e = QStringLiteral("");
    SeedTransaction tx(c);
    // Read once, before the loop, and not updated as rows go in, so kPrintLayouts must not name a
    // code twice.
    const QSet<QString> present = presentKeys(c, QStringLiteral("storepageset"), QStringLiteral("code"));
    for (const char* layout : kPrintLayouts) {
        const QString code = QLatin1String(layout);
        if (present.contains(code))
            continue;
        // Made anew for each layout; otherwise the columns of one would be carried into the next.
        common::UpdateColumns cols;
        auto add = [&cols](const QString& name, const QString& v) { common::addUpdateColumn(cols, name, v); };
        add(QStringLiteral("code"), code);
        if (code == QLatin1String("CR")) {
            add(QStringLiteral("tlines"), QStringLiteral("70"));
            add(QStringLiteral("plength"), QStringLiteral("70"));
            add(QStringLiteral("picode"), QStringLiteral("0"));
            add(QStringLiteral("pdesc"), QStringLiteral("1"));
            // A column of storepageset here, not the account group table of the same name.
            add(QStringLiteral("pgroup"), QStringLiteral("0"));
            add(QStringLiteral("pdis"), QStringLiteral("1"));
            add(QStringLiteral("psno"), QStringLiteral("1"));
            add(QStringLiteral("punit"), QStringLiteral("0"));
            add(QStringLiteral("pcompress"), QStringLiteral("0"));
            add(QStringLiteral("vline"), QStringLiteral("1"));
            add(QStringLiteral("reptype"), QStringLiteral("S"));
            add(QStringLiteral("items"), QStringLiteral("35"));
            add(QStringLiteral("lmargin"), QStringLiteral("0"));
            add(QStringLiteral("tmargin"), QStringLiteral("0"));
            add(QStringLiteral("paddr"), QStringLiteral("1"));
            add(QStringLiteral("invoiceAs"), QStringLiteral("Invoice No :"));
            add(QStringLiteral("showtotal"), QStringLiteral("1"));
            add(QStringLiteral("CRYHEAD"), e);
            add(QStringLiteral("CRYFOOT"), e);
            add(QStringLiteral("CRYREPFOOT"), e);
            add(QStringLiteral("HeadHT"), QStringLiteral("0"));
            add(QStringLiteral("FootHT"), QStringLiteral("0"));
            add(QStringLiteral("repFootHT"), QStringLiteral("0"));
            add(QStringLiteral("decqty"), QStringLiteral("1"));
            add(QStringLiteral("narr"), QStringLiteral("0"));
        } else {
            // RP and XJ get border and circleamt "1"; CN and DN get "0". The rest of their columns
            // are alike.
            const bool framed = code == QLatin1String("RP") || code == QLatin1String("XJ");
            add(QStringLiteral("plength"), QStringLiteral("70"));
            add(QStringLiteral("tmargin"), QStringLiteral("0"));
            add(QStringLiteral("currptype"), QStringLiteral("W"));
            add(QStringLiteral("CRYHEAD"), e);
            add(QStringLiteral("CRYFOOT"), e);
            add(QStringLiteral("HeadHT"), QStringLiteral("0"));
            add(QStringLiteral("FootHT"), QStringLiteral("0"));
            // Fills head1 to head6, and the next loop foot1 to foot6, with empty texts.
            for (int i = 1; i <= 6; ++i)
                add(QStringLiteral("head%1").arg(i), e);
            for (int i = 1; i <= 6; ++i)
                add(QStringLiteral("foot%1").arg(i), e);
            add(QStringLiteral("border"), framed ? QStringLiteral("1") : QStringLiteral("0"));
            add(QStringLiteral("circleamt"), framed ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // Given the connection the transaction was opened on, so that the layouts are committed
        // together below.
        common::updateTable(QStringLiteral("storepageset"), QStringLiteral("I"), cols, QString(), &c);
    }
    tx.commit();
}

} // namespace

// Can be run again on a store that is partly filled: tables that hold rows are passed over and
// layouts already there are skipped.
void seedDefaultData()
{
    seedBillHeads();
    seedAccountGroups();
    seedItem();
    seedLedgerAccounts();
    seedNamePrefixes();
    seedTransactionCodes();
    seedPrintLayouts();
}

// Part of databaseComplete: a false answer sends the start to the branch that builds and seeds.
bool defaultDataPresent(db::Connection& conn)
{
    // Any row will do, even one the user entered, so a deleted default is neither noticed nor put
    // back. A table listed here without a seeder that fills it would keep the store incomplete at
    // each start.
    for (const char* table : kWholeTableSeeds)
        if (tableIsEmpty(conn, QLatin1String(table)))
            return false;
    QStringList codes;
    for (const auto& t : kTransactionCodes)
        codes << QLatin1String(t[0]);
    if (!keysPresent(conn, QStringLiteral("tcmaster"), QStringLiteral("code"), codes))
        return false;
    // Without this the transaction codes would be looked for in storepageset as well.
    codes.clear();
    for (const char* layout : kPrintLayouts)
        codes << QLatin1String(layout);
    return keysPresent(conn, QStringLiteral("storepageset"), QStringLiteral("code"), codes);
}

} // namespace first
