/*
 * Builds the sales or purchase register as an in-memory recordset with the print columns and
 * headings that go with it. buildRegister reads bill heads, quantities and documents with the same
 * filter, joins them by bill number and gives each head code and tax category met a numbered
 * column. Because the number of those columns is known only after the last document, rows are
 * collected first and the recordset is built from them afterwards. The column grid, loaded and
 * saved per transaction code in SregGrid, decides which optional columns are printed.
 */
#include "reports/salereg/RegisterBook.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"

#include "platform/vb/Conversion.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace salereg {

namespace {

// The form in which bill numbers, head codes, tax categories and column names are compared here,
// so differences in case or padding do not keep matching entries apart.
QString keyOf(const QString& s)
{
    return s.trimmed().toUpper();
}

QString bookDay(const QDate& d)
{
    return vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
}

// Day zero of the Automation date type, used here in place of a missing date.
QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// A null or unreadable date becomes day zero, so the date columns of the register hold a valid
// date in every row.
QVariant dateOrZero(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d : zeroDate();
}

// Bill heads with these codes get no numbered column. They are compared with the result of keyOf,
// so an entry has to be in upper case.
const char* const kSkippedHeads[] = {"EXDUTYUT", "EXDUTYRT", "EDUCESSRT", "EDUCESSCOM"};

// A numbered column per code, in the order codes are first met in a run.
struct ColumnFamily {
    QString prefix;
    QStringList codes;
    QHash<QString, int> index;
    // Numbers start at 1: the first code met gets 1, the next new one 2, and a code met again gets
    // its old number. The code of column n is therefore codes[n - 1], and with the prefix dpt
    // column 2 is named dpt2.
    int columnOf(const QString& code)
    {
        auto it = index.find(code);
        if (it != index.end())
            return *it;
        codes << code;
        index.insert(code, int(codes.size()));
        return int(codes.size());
    }
    QString name(int n) const { return prefix + QString::number(n); }
};

// One document held back until the set of numbered columns is complete. The fixed values go by
// position; the others go by name, because a document fills only the columns of its own heads.
struct DocRow {
    QVariantList fixed;                 // in the order of kFixedFields
    QHash<QString, QVariant> extra;     // numbered columns, lower-case name
};

struct FixedField {
    const char* name;
    db::FieldType type;
    int size;
};

// The order is binding: buildRegister fills DocRow::fixed in the same order and writes it by
// index. A field added here needs its value at the same place there, or the values after it land
// in the wrong columns.
const FixedField kFixedFields[] = {
    {"date", db::FieldType::Date, 0},        {"billno", db::FieldType::VarChar, 10},
    {"pname", db::FieldType::VarChar, 60},   {"netamt", db::FieldType::Double, 0},
    {"bamt", db::FieldType::Double, 0},      {"EXDUTYUT", db::FieldType::VarChar, 20},
    {"EXDUTYRT", db::FieldType::VarChar, 20}, {"EXDUTY", db::FieldType::Double, 0},
    {"educess", db::FieldType::Double, 0},   {"STAX", db::FieldType::Double, 0},
    {"Taxhead", db::FieldType::VarChar, 20}, {"form", db::FieldType::VarChar, 20},
    {"ChallanNo", db::FieldType::VarChar, 20}, {"ChallanDate", db::FieldType::Date, 0},
    {"OrderNo", db::FieldType::VarChar, 20}, {"OrderDate", db::FieldType::Date, 0},
    {"GirNo", db::FieldType::VarChar, 20},   {"GirDate", db::FieldType::Date, 0},
    {"PvtMark", db::FieldType::VarChar, 20}, {"VehicleNo", db::FieldType::VarChar, 20},
    {"Wt", db::FieldType::VarChar, 20},      {"Transport", db::FieldType::VarChar, 20},
    {"acode", db::FieldType::VarChar, 10},   {"totqty", db::FieldType::Double, 0},
    {"pbillno", db::FieldType::VarChar, 20},
};

} // namespace

// The second part is the kind of the column, N for numeric and C for text.
const QVector<QPair<QString, QString>>& fixedColumns()
{
    static const QVector<QPair<QString, QString>> k = {
        {"Excise Duty", "N"}, {"Education Cess", "N"}, {"Sales Tax", "N"}, {"Sales Tax Category", "C"},
        {"Against FORM", "C"}, {"Challan No", "C"},     {"Challan Date", "C"}, {"Order No", "C"},
        {"Order Date", "C"},  {"Gir No", "C"},          {"Gir Date", "C"},    {"Pvt Mark", "C"},
        {"Vehicle No", "C"},  {"Weight", "C"},          {"Transport", "C"},
    };
    return k;
}

// Gives the first match, or -1 when the grid has no such column. The comparison goes through
// keyOf, so Against Form finds Against FORM.
int rowOfName(const ColumnGrid& grid, const QString& name)
{
    const QString k = keyOf(name);
    for (int i = 0; i < grid.size(); ++i)
        if (keyOf(grid[i].name) == k)
            return i;
    return -1;
}

// Builds the grid in three layers: the fixed columns, then the bill heads in use for this code in
// the order of pos, then the saved marks and lengths laid over both by name.
ColumnGrid loadColumnGrid(const QString& tc, db::Connection& c)
{
    const QString code = tc.trimmed();
    // A code without saved settings first gets its default rows, with a blank mark and a length of
    // 10. Blank means not printed, since buildRegister asks for an asterisk. One transaction keeps
    // a half-written set from passing for saved settings at the next load.
    if (common::toDouble(c.scalar(QStringLiteral("select count(*) from SregGrid where tc = ?"), {code})) == 0) {
        static const char* const kDefaults[] = {"Excise Duty", "Education Cess", "Sales Tax", "Sales Tax Category",
                                                "Against Form", "Challan No", "Challan Date", "Order No",
                                                "Order Date", "Gir No", "Gir Date", "Pvt Mark",
                                                "Vehicle No", "Weight", "Transport"};
        db::Transaction t(c);
        for (const char* name : kDefaults)
            c.execute(QStringLiteral("insert into SregGrid (tc, colname, printans, printsize) values (?, ?, ' ', 10)"),
                      {code, QString::fromLatin1(name)});
        t.commit();
    }
    ColumnGrid grid;
    for (const auto& [name, kind] : fixedColumns())
        grid.push_back({name, QString(), kind, QString(), QString()});
    db::Recordset heads = c.openRecordset(
        QStringLiteral("select billhduse.bcode, billhdma.type from billhduse inner join billhdma on billhdma.code = "
                       "billhduse.bcode where billhduse.tc = ? order by billhduse.pos"),
        db::CursorType::Static, db::LockType::ReadOnly, {code});
    // The B in the last field tells bill heads from fixed columns; buildRegister prints the two
    // kinds in separate steps.
    for (; !heads.eof(); heads.moveNext())
        grid.push_back({common::toText(heads.value(0)), QString(), common::toText(heads.value(1)), QString(),
                        QStringLiteral("B")});
    db::Recordset saved = c.openRecordset(QStringLiteral("select colname, printans, printsize from SregGrid where tc = ?"),
                                          db::CursorType::Static, db::LockType::ReadOnly, {code});
    for (; !saved.eof(); saved.moveNext()) {
        // A saved row whose column is no longer in the grid is passed over here. It stays in the
        // table until the settings are next saved.
        const int r = rowOfName(grid, common::toText(saved.value(0)));
        if (r < 0)
            continue;
        grid[r].mark = common::toText(saved.value(1));
        grid[r].length = vb::cstr(common::toDouble(saved.value(2)));
    }
    return grid;
}

// Replaces the whole set of the code. Delete and inserts share a transaction, so the old settings
// are not lost when an insert fails. If no column has a name, nothing is inserted and the next
// load writes the defaults.
void saveColumnSettings(const QString& tc, const ColumnGrid& grid, db::Connection& c)
{
    db::Transaction t(c);
    c.execute(QStringLiteral("delete from SregGrid where tc = ?"), {tc.trimmed()});
    for (const SregColumn& col : grid) {
        if (col.name.trimmed().isEmpty())
            continue;
        c.execute(QStringLiteral("insert into SregGrid (tc, colname, printans, printsize) values (?, ?, ?, ?)"),
                  {tc.trimmed(), col.name, col.mark, common::toDouble(col.length)});
    }
    t.commit();
}

// Only clears the settings; the defaults come back when loadColumnGrid next finds no rows for the
// code. A grid already in memory does not change until it is loaded again.
void loadDefaultSettings(const QString& tc, db::Connection& c)
{
    c.execute(QStringLiteral("delete from SregGrid where tc = ?"), {tc.trimmed()});
}

// The formula is kept under STAX followed by the transaction code, so SA looks up STAXSA.
QString GETFORMULA(const QString& tc, db::Connection& c)
{
    return common::toText(c.scalar(QStringLiteral("select formula from billhdma where code = ?"),
                                   {QStringLiteral("STAX") + tc.trimmed()}));
}

// Adds up the terms in braces, where XAMT is the bill amount and other names are heads. With a
// bill of 1000, DISC 50 and FRT 20, {XAMT}-{DISC}+{FRT} gives 970. A name not found counts as 0,
// and names have to match exactly, including case. A sign holds until the next one, and inside
// braces it is dropped. Other characters between terms are discarded at the next opening brace.
double evalformula(const QString& formula, const QVector<QPair<QString, double>>& heads, double billAmt)
{
    double total = 0;
    int sign = 1;
    bool inside = false;
    QString term;
    for (const QChar ch : formula) {
        if (ch == QLatin1Char('{')) {
            inside = true;
            term.clear();
        } else if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
            if (!inside)
                sign = ch == QLatin1Char('+') ? 1 : -1;
        } else if (ch == QLatin1Char('}')) {
            inside = false;
            double v = 0;
            if (term == QLatin1String("XAMT")) {
                v = billAmt;
            } else {
                for (const auto& h : heads)
                    if (h.first == term) {
                        v = h.second;
                        break;
                    }
            }
            total += sign * v;
            term.clear();
        } else {
            term += ch;
        }
    }
    return total;
}

// Works in four steps: filter and headings, one query each for heads, quantities and documents,
// the in-memory recordset, then the print columns. p.grid has to be loaded for the same
// transaction code, because its marks and lengths choose the optional columns.
RegisterBook buildRegister(const RegisterBookParams& p, db::Connection& c)
{
    RegisterBook book;
    const QString tc = p.tc.trimmed();
    const QString formula = GETFORMULA(tc, c);

    // The documents of every store, cancelled or not; the last day counts
    // whole.
    const QString dateCol = common::quoteName(QStringLiteral("StoreDate"));
    QString where = QStringLiteral("b.TC = ? and b.%1 >= %2 and b.%1 < %3")
                        .arg(dateCol, common::sqlDateTime(QDateTime(p.from, QTime(0, 0))),
                             common::sqlDateTime(QDateTime(p.to.addDays(1), QTime(0, 0))));
    // The values follow the question marks in where: the transaction code first, then each
    // condition adds its mark and its value together. The queries that embed docs have a question
    // mark of their own before it and so put the code in front once more.
    QVariantList binds{tc};
    QString head2, head3, head4;
    if (!p.account.trimmed().isEmpty()) {
        where += QStringLiteral(" and b.saleac = ?");
        binds << p.account.trimmed();
        // The name is looked up only for the heading; the filter uses the code. Transaction codes
        // other than SA and PU are filtered without a heading line.
        const QString name = common::getFieldByCode(p.account.trimmed(), QStringLiteral("CLIENT"), &c).trimmed();
        if (tc == QLatin1String("SA"))
            head2 = QStringLiteral(" For sale Account ") + name;
        else if (tc == QLatin1String("PU"))
            head2 = QStringLiteral(" For purchase Account ") + name;
    }
    // Adds the bounds of one range to both the filter and its heading. A blank bound leaves that
    // side open; with both blank the heading shows only the caption and nothing is filtered.
    // Column names are put into the text, so they have to come from the code and not from input.
    auto range = [&](bool all, const QString& from, const QString& to, const QString& column, const QString& caption,
                     QString& heading) {
        if (all)
            return;
        heading = caption;
        if (!from.trimmed().isEmpty()) {
            where += QStringLiteral(" and b.%1 >= ?").arg(column);
            binds << from.trimmed();
            heading += QStringLiteral(" from ") + from.trimmed();
        }
        if (!to.trimmed().isEmpty()) {
            where += QStringLiteral(" and b.%1 <= ?").arg(column);
            binds << to.trimmed();
            heading += QStringLiteral(" To ") + to.trimmed();
        }
    };
    range(p.allClients, p.fromClient, p.toClient, QStringLiteral("acode"), QStringLiteral(" For client "), head3);
    range(p.allTax, p.taxFrom, p.taxTo, QStringLiteral("taxhead"), QStringLiteral(" For Sale Tax Category "), head4);

    const QString docs = QStringLiteral("select b.billno from StoreBill b where ") + where;
    // Bill heads and quantities of all documents at once, keyed by number.
    QHash<QString, QVector<QPair<QString, QVariant>>> headValues;   // code, value
    // The three lists of a bill grow together, so the same index means the same head in each; the
    // loop over the documents relies on this to pair a value with its type.
    QHash<QString, QVector<QPair<QString, QString>>> headTypes;
    QHash<QString, QVector<QPair<QString, double>>> headAmounts;
    {
        db::Recordset h = c.openRecordset(
            QStringLiteral("select billno, hcode, %1, type, amtval from StoreBillHd where tc = ? and billno in (%2)")
                .arg(common::quoteName(QStringLiteral("value")), docs),
            db::CursorType::Static, db::LockType::ReadOnly, QVariantList{tc} + binds);
        for (; !h.eof(); h.moveNext()) {
            const QString bill = keyOf(common::toText(h.value(0)));
            headValues[bill].push_back({common::toText(h.value(1)), h.value(2)});
            headTypes[bill].push_back({common::toText(h.value(1)), common::toText(h.value(3))});
            headAmounts[bill].push_back({common::toText(h.value(1)), common::toDouble(h.value(4))});
        }
    }
    QHash<QString, double> quantities;
    {
        // The documents' signed quantities as first::getBillQuantity counts them.
        db::Recordset q = c.openRecordset(
            QStringLiteral("select billno, sum(case when upper(RI) in ('R','S') then qty when upper(RI) = 'I' then -qty "
                           "else 0 end) from StoreBillTr where tc = ? and billno in (%1) group by billno")
                .arg(docs),
            db::CursorType::Static, db::LockType::ReadOnly, QVariantList{tc} + binds);
        for (; !q.eof(); q.moveNext())
            quantities.insert(keyOf(common::toText(q.value(0))), common::toDouble(q.value(1)));
    }

    db::Recordset d = c.openRecordset(
        QStringLiteral("select b.%1, b.billno, b.ramt, b.amt, b.exduty, b.educess, b.staxamt, b.taxhead, b.form, "
                       "b.challanno, b.challandate, b.orderno, b.orderdate, b.girno, b.girdate, b.pvtmark, b.vehicleno, "
                       "b.wt, b.transport, b.acode, b.pbillno, b.gtot, cl.name from StoreBill b left join CLIENT cl on "
                       "cl.code = b.acode where %2 order by b.%1, b.billno")
            .arg(dateCol, where),
        db::CursorType::Static, db::LockType::ReadOnly, binds);

    // Numeric heads, text heads and tax categories are numbered separately, so dpt1, st1 and stax1
    // have nothing to do with one another.
    ColumnFamily numeric{QStringLiteral("dpt"), {}, {}}, text{QStringLiteral("st"), {}, {}},
        taxCat{QStringLiteral("stax"), {}, {}};
    const int decimals = posting::currencyDecimals();
    QVector<DocRow> rows;
    rows.reserve(d.recordCount());
    for (; !d.eof(); d.moveNext()) {
        auto t = [&](int i) { return common::toText(d.value(i)); };
        auto n = [&](int i) { return common::toDouble(d.value(i)); };
        const QString bill = keyOf(t(1));
        DocRow r;
        const QString acode = t(19);
        // The left join keeps documents whose party is not in CLIENT; they show the account code
        // in place of the name.
        const QString pname = d.value(22).isNull() ? acode : t(22);
        // Follows kFixedFields, not the select list: netamt takes ramt, bamt takes amt, and
        // EXDUTYUT and EXDUTYRT stay empty. The quantity loses its sign, so a document that issues
        // 12 and receives nothing shows 12 and not -12; one without quantity rows shows 0.
        r.fixed = {dateOrZero(d.value(0)), t(1), pname, n(2), n(3), QVariant(), QVariant(), n(4), n(5), n(6),
                   t(7), t(8), t(9), dateOrZero(d.value(10)), t(11), dateOrZero(d.value(12)), t(13),
                   dateOrZero(d.value(14)), t(15), t(16), t(17), t(18), acode, std::abs(quantities.value(bill)), t(20)};
        const QString category = keyOf(t(7));
        // A document belongs to exactly one tax category and so fills a single stax and staxamt
        // pair; its other pairs stay unset.
        const int cat = taxCat.columnOf(category);
        if (book.taxAmountUsed.size() < cat)
            book.taxAmountUsed.resize(cat);
        const double taxAmt = n(6);
        r.extra.insert(QStringLiteral("staxamt%1").arg(cat), taxAmt);
        // Compared in minor units of the currency, not as a raw double. The flag decides whether
        // the category also gets a tax amount column, and cat - 1 turns the column number into an
        // index.
        if (posting::toMinorUnits(taxAmt, decimals) > 0)
            book.taxAmountUsed[cat - 1] = true;
        // Without a formula the amount under the tax category is the document's amt. With one it
        // is worked out from the bill heads, with gtot standing for XAMT.
        const double taxable = formula.trimmed().isEmpty() ? n(3) : evalformula(formula, headAmounts.value(bill), n(21));
        r.extra.insert(QStringLiteral("stax%1").arg(cat), taxable);
        // value() returns a copy, an empty one for a bill without heads; the reference keeps that
        // copy alive through the loop.
        const auto& heads = headValues.value(bill);
        const auto& types = headTypes.value(bill);
        for (int i = 0; i < heads.size(); ++i) {
            const QString code = keyOf(heads[i].first);
            if (std::any_of(std::begin(kSkippedHeads), std::end(kSkippedHeads),
                            [&](const char* s) { return code == QLatin1String(s); }))
                continue;
            // The type stored with the bill's head decides the family, not the current definition
            // of the head. Anything but N counts as text.
            const bool isNumeric = keyOf(types[i].second) == QLatin1String("N");
            ColumnFamily& fam = isNumeric ? numeric : text;
            const QString column = fam.name(fam.columnOf(code));
            // A code that appears twice with the same kind in one document would overwrite its
            // first value. The error ends the whole build, so no register is returned with an
            // amount missing.
            if (r.extra.contains(column))
                throw vb::Error(1122, QStringLiteral("Error: Following code is duplicatd in updation ") + column.toUpper(),
                                QStringLiteral("SREG"));
            r.extra.insert(column, isNumeric ? QVariant(common::toDouble(heads[i].second))
                                             : QVariant(common::toText(heads[i].second)));
        }
        rows.push_back(std::move(r));
    }

    // The rows, with as many numbered columns as the run met.
    db::Recordset& rs = book.rows;
    // Fields are defined before openInMemory and in a set order: the fixed ones first, so that
    // their index matches kFixedFields, then the numbered ones.
    for (const FixedField& f : kFixedFields)
        rs.appendField(QString::fromLatin1(f.name), f.type, f.size);
    for (int i = 1; i <= numeric.codes.size(); ++i)
        rs.appendField(numeric.name(i), db::FieldType::Double);
    for (int i = 1; i <= text.codes.size(); ++i)
        rs.appendField(text.name(i), db::FieldType::VarChar, 50);
    for (int i = 1; i <= taxCat.codes.size(); ++i) {
        rs.appendField(QStringLiteral("stax%1").arg(i), db::FieldType::Double);
        rs.appendField(QStringLiteral("staxamt%1").arg(i), db::FieldType::Double);
    }
    rs.openInMemory();
    const int nFixed = int(std::size(kFixedFields));
    for (const DocRow& r : rows) {
        rs.addNew();
        for (int i = 0; i < nFixed; ++i)
            rs.setValue(i, r.fixed[i]);
        // Numbered columns are written by name, and those the document has no value for are left
        // as addNew made them.
        for (auto it = r.extra.begin(); it != r.extra.end(); ++it)
            rs.setValue(it.key(), it.value());
        rs.update();
    }
    QString group;
    // The sort has to begin with the group field, or rows of one group would be scattered and the
    // group would print more than once. Without a grouping the field stays empty and the rows run
    // by date.
    switch (p.grouping) {
    case RegisterBookParams::Client:
        group = QStringLiteral("acode");
        rs.setSort(QStringLiteral("acode, date, billno"));
        break;
    case RegisterBookParams::Date:
        group = QStringLiteral("date");
        rs.setSort(QStringLiteral("date, billno"));
        break;
    default:
        rs.setSort(QStringLiteral("date, billno"));
        break;
    }
    // Adding rows leaves the cursor at the end, while a report reads from the current row on. An
    // empty register has no first row to go to.
    if (rs.recordCount() > 0)
        rs.moveFirst();
    // The codes keep the order of their columns: index 0 belongs to dpt1, st1 or stax1.
    book.numericHeads = numeric.codes;
    book.textHeads = text.codes;
    book.taxCategories = taxCat.codes;

    reports::PrintColumnOptions o;
    // Copied into the options of the other columns, so that all of them carry the same group
    // field. tot differs from o only in asking for a total.
    o.grpfl = group;
    reports::PrintColumnOptions tot = o;
    tot.total = true;
    auto& cols = book.columns;
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("date"), p.wDate, o);
    // For PU the document's own number is headed S.No., and the next column shows pbillno as the
    // bill number.
    common::addPrintColumn(cols, tc == QLatin1String("PU") ? QStringLiteral("S.No.") : QStringLiteral("Bill No."),
                           QStringLiteral("billno"), p.wBillNo, o);
    if (tc == QLatin1String("PU"))
        common::addPrintColumn(cols, QStringLiteral("Bill No"), QStringLiteral("pbillno"), p.wPartyBill, o);
    common::addPrintColumn(cols, QStringLiteral("Party"), QStringLiteral("pname"), p.wParty, o);
    common::addPrintColumn(cols, p.basicCaption, QStringLiteral("bamt"), p.wBasic, tot);
    common::addPrintColumn(cols, p.netCaption, QStringLiteral("netamt"), p.wNet, tot);
    reports::PrintColumnOptions qty = tot;
    qty.showunit = true;
    // Decimals are shown unless the setting is N; a blank setting shows them.
    qty.showdecimal = p.decimals.trimmed().toUpper() != QLatin1String("N");
    common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("totqty"), p.wQty, qty);
    struct Optional {
        const char *caption, *field, *gridName;
        bool total;
    };
    // Caption, field and name in the grid are kept apart because they differ: S Tax Category
    // prints the field Taxhead and is marked in the grid as Sales Tax Category. The order here is
    // the print order, whatever the order of the grid.
    static const Optional kOptional[] = {
        {"Excise Duty", "EXDUTY", "Excise Duty", true},
        {"Education Cess", "educess", "Education Cess", true},
        {"Sales Tax", "STAX", "Sales Tax", true},
        {"S Tax Category", "Taxhead", "Sales Tax Category", false},
        {"Against Form", "form", "Against Form", false},
        {"Challan No", "ChallanNo", "Challan No", false},
        {"Challan Date", "ChallanDate", "Challan Date", false},
        {"Order No", "OrderNo", "Order No", false},
        {"Order Date", "OrderDate", "Order Date", false},
        {"Gir No", "GirNo", "Gir No", false},
        {"Gir Date", "GirDate", "Gir Date", false},
        {"Pvt Mark", "PvtMark", "Pvt Mark", false},
        {"Vehicle No", "VehicleNo", "Vehicle No", false},
        {"Weight", "Wt", "Weight", false},
        {"Transport", "Transport", "Transport", false},
    };
    for (const Optional& x : kOptional) {
        const int r = rowOfName(p.grid, QString::fromLatin1(x.gridName));
        // Only an asterisk selects a column. The length saved in the grid becomes its print width.
        if (r < 0 || p.grid[r].mark != QLatin1String("*"))
            continue;
        common::addPrintColumn(cols, QString::fromLatin1(x.caption), QString::fromLatin1(x.field),
                               common::toDouble(p.grid[r].length), x.total ? tot : o);
    }
    // Each category prints its taxable amount, followed by the tax itself if some document in the
    // run had any. Index i belongs to columns stax and staxamt i + 1.
    if (p.taxWise) {
        for (int i = 0; i < taxCat.codes.size(); ++i) {
            const QString code = taxCat.codes[i];
            common::addPrintColumn(cols, code, QStringLiteral("stax%1").arg(i + 1), p.wTaxCat, tot);
            if (book.taxAmountUsed.value(i))
                common::addPrintColumn(cols, code + QStringLiteral(" Tax "), QStringLiteral("staxamt%1").arg(i + 1),
                                       p.wTaxAmt, tot);
        }
    }
    // Prints the marked bill heads in the order of the grid. The kind in the grid picks the
    // family, and the index gives the field: a text code met second in the run reads st2. A marked
    // head that no document in the run carries has no field, so it is passed over.
    for (const SregColumn& g : p.grid) {
        if (g.billHead != QLatin1String("B") || g.mark != QLatin1String("*"))
            continue;
        const QString code = keyOf(g.name);
        const ColumnFamily& fam = g.kind != QLatin1String("N") ? text : numeric;
        const auto it = fam.index.find(code);
        if (it == fam.index.end())
            continue;
        common::addPrintColumn(cols, code, fam.name(*it), common::toDouble(g.length), tot);
    }

    reports::ReportDefinition& def = book.def;
    def.repohd[0] = p.cap + QStringLiteral(" from ") + bookDay(p.from) + QStringLiteral(" to ") + bookDay(p.to);
    def.repohd[1] = head2;
    def.repohd[2] = head3;
    def.repohd[3] = head4;
    // The two switches treat a blank setting differently: wrapping is on unless the setting is N,
    // while extra line space is off unless it is Y.
    def.WRAPREPORT = p.wrap.trimmed().toUpper() != QLatin1String("N");
    def.CLOSERS = true;
    def.showgt = true;
    def.extralinespace = p.extraSpace.trimmed().toUpper() == QLatin1String("Y");
    def.startPage = 1;
    def.sumOnly = p.summarized;
    def.chagePrinterOrientation = -1;
    def.chagePrinterPaperSize = -1;
    return book;
}

// The book is a local that owns the columns, rows and definition, so printReport has to be
// finished with them when it returns.
void printRegister(int mode, const RegisterBookParams& p, db::Connection& c)
{
    RegisterBook book = buildRegister(p, c);
    common::printReport(mode, book.columns, book.rows, book.def);
}

} // namespace salereg
