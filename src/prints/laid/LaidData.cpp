/*
 * Loads from the database what a laid-out print is made of: the layout settings, the document
 * header, the column widths and the detail lines. layoutCodeFor turns a print kind and document
 * type into the key that readLayout looks up, and settleWidths derives the widths from that row.
 * Headers and layouts come back with found unset when there is no row, rather than as an error. An
 * indent's header has to be read before its lines, because readIndentLines takes the table, date
 * and stores from it. Detail lines pass through a session temporary table and leave as a
 * DataTable. All queries share gDbConnection.
 */
#include "prints/laid/LaidData.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/stockledger.h"

#include <cmath>

namespace laidprints {

namespace {

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. Flags, decimal counts and twip
// measures all go through here, so changing the rounding shifts widths as well as settings.
int wholeNumber(double v)
{
    return int(std::nearbyint(v));   // halves to the even number
}

// Reads the columns of one row by name; a column the table lacks reads as Null.
struct RowReader {
    // A reference, not a copy: the reader sees whichever row the recordset stands on and must not
    // outlive it.
    const db::Recordset& rs;
    QVariant raw(const QString& name) const { return rs.hasField(name) ? rs.value(name) : QVariant(); }
    double num(const QString& name) const { return common::toDouble(raw(name)); }
    int whole(const QString& name) const { return wholeNumber(num(name)); }
    // Measures are stored in inches and used in twips, 1440 to the inch, so a stored 0.75 becomes
    // 1080.
    int twips(const QString& name) const { return wholeNumber(num(name) * 1440); }
    // The default replaces only a Null or an absent column. A caption stored as empty text is not
    // Null, so it does not bring the default back.
    QString text(const QString& name, const QString& def = QString()) const
    {
        const QVariant v = raw(name);
        return v.isNull() ? def : common::toText(v);
    }
    QDateTime date(const QString& name) const { return common::toDate(raw(name), common::zeroDate()); }
};

// The switches readLayout copies into columnFlags. A column in kColumns that names a flag missing
// from this list would read as 0 and stay hidden.
const char* const kFlagColumns[] = {"pgroup", "PSNO", "picode", "punit", "pdis", "MRP", "showtaxp", "BatchNo",
                                    "ExpiryDt", "showbalance", "showlastIdate"};

}  // namespace

// The same document type can lead to different layouts by print kind: SA gives CR as a bill but 01
// as job work, and CS gives W9 or CH. An empty result means the kind has no layout for that type.
QString layoutCodeFor(PrintKind kind, const QString& tc)
{
    switch (kind) {
    case PrintKind::Bill:
        if (tc == QLatin1String("SA")) return QStringLiteral("CR");
        if (tc == QLatin1String("PU")) return QStringLiteral("01");
        if (tc == QLatin1String("SR")) return QStringLiteral("W5");
        if (tc == QLatin1String("PR")) return QStringLiteral("PR");
        if (tc == QLatin1String("CS")) return QStringLiteral("W9");
        return {};
    case PrintKind::IssueReceipt:
        if (tc == QLatin1String("FI")) return QStringLiteral("JI");
        if (tc == QLatin1String("IP")) return QStringLiteral("IIP");
        if (tc == QLatin1String("JR") || tc == QLatin1String("DI") || tc == QLatin1String("DR")) return tc;
        return {};
    case PrintKind::Indent:
        if (tc == QLatin1String("II") || tc == QLatin1String("IR")) return QStringLiteral("IR");
        if (tc == QLatin1String("RD") || tc == QLatin1String("ID")) return QStringLiteral("ID");
        return {};
    case PrintKind::JobWork: {
        if (tc == QLatin1String("CS")) return QStringLiteral("CH");
        if (tc == QLatin1String("SA")) return QStringLiteral("01");
        // Apart from CS and SA above, these job-work types use their own code as the layout code;
        // a type not listed gets an empty one.
        static const QStringList own = {"PU", "PE", "SO", "SR", "PR", "RR", "IP", "SI", "FI", "JR", "DI", "DR", "RS",
                                        "FR", "IA"};
        return own.contains(tc) ? tc : QString();
    }
    }
    return {};
}

int LayoutRow::flag(const QString& name) const
{
    // Keys are held in upper case, so callers may pass a name in any case. An unknown name reads
    // as 0, the same as a switch that is off.
    const auto it = columnFlags.find(name.toUpper());
    return it == columnFlags.end() ? 0 : it->second;
}

LayoutRow readLayout(const QString& code, PrintKind kind)
{
    LayoutRow l;
    l.code = code;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from storepageset where code = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {code});
    // Without a row the caller gets a LayoutRow with only the code set; found tells this apart
    // from a layout whose settings are all zero.
    if (rs.eof())
        return l;
    const RowReader r{rs};
    l.found = true;
    l.printbillcomm = r.whole("printbillcomm");
    l.tmargin = r.twips("tmargin");
    l.lmargin = r.twips("lmargin");
    l.invoiceAs = r.text("INVOICEAS");
    l.showTotal = r.whole("showTotal");
    l.cryhead = r.text("cryhead");
    l.cryfoot = r.text("cryfoot");
    l.cryrepfoot = r.text("CRYREPFOOT");
    l.headHT = r.twips("HeadHT");
    l.footHT = r.twips("FootHT");
    l.repFootHT = r.twips("repFootHT");
    l.narr = r.whole("narr");
    l.manlen = r.whole("MANLEN");
    l.vline = r.whole("vline");
    l.shadeeff = r.whole("shadeeff");
    l.showprvbal = r.num("showprvbal");
    l.showqtytot = r.num("showqtytot");
    l.bottommargin = r.twips("bottommargin");
    l.wrap = r.whole("wrap");
    // The column captions fall back to these English words when the layout leaves them Null.
    l.showcodeas = r.text("showcodeas", QStringLiteral("Item"));
    l.showdescas = r.text("showdescas", QStringLiteral("Description"));
    l.showrateas = r.text("showrateas", QStringLiteral("Rate"));
    l.showqtyas = r.text("showqtyas", QStringLiteral("Qty"));
    l.groupas = r.text("groupas", QStringLiteral("Group")).trimmed();
    l.batchas = r.text("batchas", QStringLiteral("Batch")).trimmed();
    l.taxpas = r.text("taxpas", QStringLiteral("Tax%")).trimmed();
    l.expiryas = r.text("expiryas", QStringLiteral("Expiry date")).trimmed();
    l.showunitas = r.text("showunitas", QStringLiteral("Unit"));
    l.hideborder = r.whole("hideborder");
    l.lrpas = r.text("lrpas", QStringLiteral("G R No"));
    l.tpas = r.text("tpas", QStringLiteral("Transport"));
    l.wtas = r.text("wtas", QStringLiteral("Weight"));
    l.squeezedesc = r.whole("squeezedesc");
    l.logoLeft = r.twips("logoleft");
    l.logoTop = r.twips("logotop");
    l.logoHt = r.twips("logoht");
    l.logoWd = r.twips("logowd");
    l.picfile = r.text("picfile");
    l.hidepageno = r.whole("hidepageno");
    l.reptype = r.text("reptype");
    l.showtransdet = r.whole("showtransdet");
    l.transtp = r.whole("transtp");
    l.showgroupfmt = r.whole("showgroupfmt");
    l.showratefmt = r.whole("showratefmt");
    l.lastindentdate = r.text("lastindentdate").trimmed();
    for (const char* name : kFlagColumns)
        l.columnFlags[QString::fromLatin1(name).toUpper()] = r.whole(QString::fromLatin1(name));
    // The layout table names the MRP switch showmrp.
    if (!rs.hasField(QStringLiteral("MRP")))
        l.columnFlags[QStringLiteral("MRP")] = r.whole(QStringLiteral("showmrp"));
    // Read through the map, so these two must come after the loop that fills it.
    l.showbalance = l.flag(QStringLiteral("showbalance"));
    l.showlastIdate = l.flag(QStringLiteral("showlastIdate"));

    // The issue and receipt print shows quantity decimals only where decimal
    // quantities are switched on.
    const bool decimalsOn = kind != PrintKind::IssueReceipt ||
                            common::getTuningValue(QStringLiteral("sydecimal"), QStringLiteral("0")) == QLatin1String("1");
    // With decimals off, qtyDecimals keeps its initial value and the tuning setting is not looked
    // at. Rate decimals are read for every kind.
    if (decimalsOn)
        l.qtyDecimals = wholeNumber(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0"))));
    l.rateDecimals = wholeNumber(common::toDouble(common::getTuningValue(QStringLiteral("SYimrtdecim"), QString())));
    return l;
}

// Bill number and type together identify the document, since the query filters on both. Without a
// match the header returns with found unset and its other fields untouched.
DocHeader readStoreBill(const QString& billNo, const QString& tc)
{
    DocHeader h;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from StoreBill where billno = ? and tc = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    if (rs.eof())
        return h;
    const RowReader r{rs};
    h.found = true;
    h.billcomm = r.text("billcomm");
    h.bdate = r.date("bdate");
    h.acode = r.text("acode");
    h.gentrydt = r.date("gentrydt");
    h.storeDate = r.date("StoreDate");
    h.gateno = r.text("gateno");
    h.pbillno = r.text("pbillno");
    h.pvtmark = r.text("PVTMARK");
    h.wt = r.text("wt");
    h.transport = r.text("TRANSPORT");
    h.girno = r.text("GIRNO");
    h.billdesc = r.text("billdesc");
    h.userName = r.text("UserName");
    h.taxhead = r.text("taxhead");
    h.form = r.text("Form");
    h.issueNo = r.text("IssueNo");
    h.name = r.text("Name");
    h.gtot = r.num("gtot");
    h.amt = r.num("amt");
    h.staxp = r.num("staxp");
    h.exduty = r.num("exduty");
    h.educess = r.num("educess");
    h.staxamt = r.num("staxamt");
    h.packgood = r.num("packgood");
    h.cartage = r.num("cartage");
    h.mischarge = r.num("mischarge");
    h.ramt = r.num("ramt");
    return h;
}

// The first table with a match wins, so a document present in both prints from INDENTM. The header
// remembers the choice in pending, and readIndentLines relies on it to read lines from the
// matching table.
DocHeader readIndent(const QString& billNo, const QString& tc)
{
    DocHeader h;
    // A posted indent first; one still awaiting approval prints from the
    // pending tables.
    for (const char* table : {"INDENTM", "INDENTM_DOCUMENT"}) {
        // The table name is joined into the text because a name cannot be a bound parameter; it
        // comes from the fixed list above, while the number and type are bound.
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select * from ") + QLatin1String(table) + QStringLiteral(" where billno = ? and tc = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
        if (rs.eof())
            continue;
        const RowReader r{rs};
        h.found = true;
        h.pending = QLatin1String(table) != QLatin1String("INDENTM");
        h.patno = r.text("patno");
        h.bdate = r.date("bdate");
        h.indTo = r.text("IndTo");
        h.gcode = r.text("gcode");
        h.indBy = r.text("IndBy");
        h.billdesc = r.text("indentdesc");
        h.userName = r.text("userid");
        h.ramt = r.num("ramt");
        // Indents supply one total, which fills both amount fields.
        h.amt = h.ramt;
        return h;
    }
    return h;
}

// ---------------------------------------------------------------- columns

namespace {
// One entry a column: its code, the layout switch that shows it (null for a column without a
// switch), the selector number used by codeOfSelector, and the default width and allowance in
// twips. Codes must be in upper case, because columnOfCode compares against upper-cased text.
// Icode must stay ahead of Unit, as settleWidths adds to the item-code width when it reaches Unit.
const ColumnSpec kColumns[] = {
    {Col::Group, "GROUP", "pgroup", 11, 800, 800, -15},
    {Col::Sno, "SNO", "PSNO", 4, 400, 400, -30},
    {Col::Icode, "ICODE", "picode", 1, 0, 140, -30},
    {Col::Unit, "UNIT", "punit", 6, 600, 600, -15},
    {Col::Disc, "DISCOUNT %", "pdis", 8, 650, 650, -15},
    {Col::Mrp, "MRP", "MRP", 16, 650, 650, -30},
    {Col::Tax, "TAX%", "showtaxp", 17, 650, 650, -30},
    {Col::Balance, "BALANCE", "showbalance", 18, 650, 650, -30},
    {Col::LastIndent, "LAST INDENT DAT", "showlastIdate", 19, 950, 950, -30},
    {Col::Batch, "BATCH", "BatchNo", 14, 750, 750, -30},
    {Col::Expiry, "EXPIRY DATE", "ExpiryDt", 15, 850, 850, -30},
    {Col::Rate, "RATE", nullptr, 5, 800, 800, -15},
    {Col::Qty, "QTY", nullptr, 3, 800, 800, -30},
    {Col::Amount, "AMOUNT", nullptr, 10, 1200, 1200, 30},
    {Col::Desc, "DESCRIPTION", nullptr, 2, 0, 0, -50},
};

// Translates the selector numbers of kColumns into the codes under which billpos keeps widths. A
// new column needs a case here as well, or columnWidth would search with an empty code.
QString codeOfSelector(int colty)
{
    switch (colty) {
    case 1: return QStringLiteral("ICODE");
    case 2: return QStringLiteral("DESCRIPTION");
    case 3: return QStringLiteral("QTY");
    case 4: return QStringLiteral("SNO");
    case 5: return QStringLiteral("RATE");
    case 6: return QStringLiteral("UNIT");
    case 8: return QStringLiteral("DISCOUNT %");
    case 10: return QStringLiteral("AMOUNT");
    case 11: return QStringLiteral("GROUP");
    case 14: return QStringLiteral("BATCH");
    case 15: return QStringLiteral("EXPIRY DATE");
    case 16: return QStringLiteral("MRP");
    case 17: return QStringLiteral("TAX%");
    case 18: return QStringLiteral("Balance");
    case 19: return QStringLiteral("LAST INDENT DAT");
    default: return {};
    }
}

// These two columns are filled by readIndentLines alone, so other kinds of print neither accept
// their codes nor reserve width for them.
bool indentOnly(Col c)
{
    return c == Col::Balance || c == Col::LastIndent;
}
}  // namespace

// The reference points into the static table and stays valid for the life of the program. A value
// with no entry falls back to the first one, Group.
const ColumnSpec& columnSpec(Col c)
{
    for (const ColumnSpec& s : kColumns)
        if (s.col == c)
            return s;
    return kColumns[0];
}

// Blanks and case do not matter, so " qty " finds Qty. An unknown code gives no column, and so
// does BALANCE on a bill, although the same code is accepted on an indent.
std::optional<Col> columnOfCode(const QString& code, PrintKind kind)
{
    const QString c = code.trimmed().toUpper();
    for (const ColumnSpec& s : kColumns)
        if (c == QLatin1String(s.code) && (kind == PrintKind::Indent || !indentOnly(s.col)))
            return s.col;
    return std::nullopt;
}

double columnWidth(const LayoutRow& layout, int colty, double defWidth)
{
    // manlen is the switch for hand-set widths: at zero, billpos is not consulted at all.
    if (layout.manlen == 0)
        return defWidth;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select ln from billpos where tc = ? and code = ? order by pos"), db::CursorType::Static,
        db::LockType::ReadOnly, {layout.code, codeOfSelector(colty)});
    if (rs.eof())
        return defWidth;
    // With several rows for one code the one with the lowest pos counts. The stored length is in
    // inches, so 0.5 gives 720 twips.
    return common::toDouble(rs.value(0)) * 1440;
}

// Gives the codes in print order, trimmed and in upper case. They are not checked against
// kColumns, so a caller must expect columnOfCode to return nothing for some.
QStringList columnList(const QString& layoutCode)
{
    QStringList out;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select code from billpos where tc = ? order by pos"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    for (; !rs.eof(); rs.moveNext())
        out << common::toText(rs.value(0)).trimmed().toUpper();
    return out;
}

// The description takes the room the other columns leave. Each column brings its allowance, and a
// visible one then takes its width, so a column at its default width is neutral, except the item
// code. On a bill with default widths, all switches on and six-character item codes, the item code
// takes 840 twips and the description gets 1500 + 140 - 840 = 800; hiding Group raises that to
// 1600.
std::array<ColumnField, int(Col::Count)> settleWidths(const LayoutRow& layout, PrintKind kind)
{
    std::array<ColumnField, int(Col::Count)> f{};
    // The item-code column is 140 twips a character of an item code.
    const QString firstCode = common::toText(gDbConnection->scalar(QStringLiteral("select min(code) from MediMast")));
    // The lowest code in the item table sets the length for the whole column; six characters give
    // a default of 840 twips.
    const int codeLength = int(firstCode.trimmed().size());
    double desc = kind == PrintKind::Indent ? 500 : 1500;
    for (const ColumnSpec& s : kColumns) {
        // The description is settled last from what remains. Indent-only columns on other prints
        // keep the zeroed entry and add no allowance, unlike a column that is merely switched off.
        if (s.col == Col::Desc || (indentOnly(s.col) && kind != PrintKind::Indent))
            continue;
        ColumnField& c = f[int(s.col)];
        const double def = s.col == Col::Icode ? 140.0 * codeLength : s.defWidth;
        // Only a flag of exactly 1 shows a column. Rate, quantity and amount have no flag and are
        // always visible.
        if (!s.flag || layout.flag(QLatin1String(s.flag)) == 1) {
            const double w = columnWidth(layout, s.colty, def);
            c.length = wholeNumber(w);
            c.visible = true;
            // A narrower column passes its saving on: a rate column set to 720 twips against its
            // allowance of 800 widens the description by 80.
            desc = desc + s.allowance - w;
        } else {
            c.visible = false;
            // A hidden item-code column leaves the description its one
            // character of allowance, as every hidden column leaves its own.
            desc += s.allowance;
        }
        // The item-code width has been assigned by now because Icode comes earlier in kColumns. In
        // the reverse order that assignment would overwrite these 600 twips.
        if (s.col == Col::Unit && !c.visible)
            f[int(Col::Icode)].length += 600;
    }
    f[int(Col::Desc)].length = wholeNumber(desc);
    f[int(Col::Desc)].visible = true;
    return f;
}

// ---------------------------------------------------------------- lines

namespace {

struct LineColumn {
    const char* name;
    const char* type;
};
// This list drives the create statement, the insert statement and the order of the bound values,
// so a column is added here once. insert compares the type names "float" and "integer" literally
// to choose the type of a null; a number column under another type name would get a text null.
const LineColumn kLineColumns[] = {
    {"billno", "varchar(20)"},  {"igrp", "varchar(10)"},        {"icode", "varchar(20)"},    {"qty", "float"},
    {"qty2", "float"},          {"desc", "varchar(4000)"},   {"mrp", "float"},         {"expirydate", "varchar(20)"},
    {"tax", "float"},           {"batch", "varchar(10)"},       {"rate", "float"},        {"disc", "float"},
    {"addp", "float"},          {"amt", "float"},            {"sno", "integer"},       {"TC", "varchar(2)"},
    {"unit", "varchar(8)"},        {"FLD1", "varchar(20)"},     {"FLD2", "varchar(20)"},  {"FLD3", "varchar(20)"},
    {"size", "varchar(30)"},    {"GrpName", "varchar(100)"}, {"effrate", "float"},     {"unitmrp", "float"},
    {"REMARKS", "varchar(255)"}, {"balance", "float"},       {"LastIndentDate", "varchar(20)"},
};
constexpr int kLineColumnCount = int(sizeof(kLineColumns) / sizeof(kLineColumns[0]));

// Quoting is needed because desc is a reserved word in SQL, and it keeps mixed-case names such as
// GrpName as written where unquoted names are folded.
QString quoted(const char* name)
{
    return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
}

// The line table of one print: a temporary table of this session only,
// made afresh for the print and dropped when it goes out of scope, also
// when the print fails half-way.
class SessionLineTable {
public:
    // The table name is fixed, so only one instance may live on a connection at a time: a second
    // one would drop the lines of the first. Dropping before creating also clears a table left
    // over in the session, on which the create would fail.
    SessionLineTable()
    {
        drop();
        QStringList cols;
        for (const LineColumn& c : kLineColumns)
            cols << quoted(c.name) + QLatin1Char(' ') + QLatin1String(c.type) + QStringLiteral(" null");
        gDbConnection->execute(QStringLiteral("create temporary table tmpstorbilltr (") + cols.join(QStringLiteral(", ")) +
                               QLatin1Char(')'));
        QStringList names, marks;
        for (const LineColumn& c : kLineColumns) {
            names << quoted(c.name);
            marks << QStringLiteral("?");
        }
        m_insert = QStringLiteral("insert into tmpstorbilltr (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    ~SessionLineTable()
    {
        // Destructors do not let exceptions out by default; one escaping here would end the
        // program, even while another error is already being handled.
        try {
            drop();
        } catch (...) {
            // A lost connection takes its temporary tables with it.
        }
    }
    // A copy would drop the shared table while the other object still used it.
    SessionLineTable(const SessionLineTable&) = delete;
    SessionLineTable& operator=(const SessionLineTable&) = delete;

    // Keys must be in lower case: the column TC is filled from "tc" and GrpName from "grpname". A
    // key matching no column is ignored without an error, so a misspelt one shows up only as a
    // null column.
    void insert(const std::map<QString, QVariant>& values)
    {
        QVariantList binds;
        for (const LineColumn& c : kLineColumns) {
            const auto it = values.find(QString::fromLatin1(c.name).toLower());
            if (it != values.end() && !it->second.isNull()) {
                binds << it->second;
                continue;
            }
            const bool number = QLatin1String(c.type) == QLatin1String("float");
            const bool whole = QLatin1String(c.type) == QLatin1String("integer");
            // A missing value is bound as a null that carries the column's type, so that the
            // driver sees a number or text parameter rather than an untyped one.
            binds << QVariant(number ? QMetaType::fromType<double>()
                                     : whole ? QMetaType::fromType<int>() : QMetaType::fromType<QString>());
        }
        gDbConnection->execute(m_insert, binds);
    }

    // Rows come back by sno, which the readers number in the order they insert; that is what
    // carries their sort order through to the print.
    reportdoc::DataTable read()
    {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from tmpstorbilltr order by sno"));
        return reportdoc::DataTable::fromRecordset(rs);
    }

private:
    static void drop()
    {
        // Naming the temporary schema keeps the drop away from a permanent table that happens to
        // have the same name.
        const QString schema = gDbType == QLatin1String("PGSQL") ? QStringLiteral("pg_temp.") : QStringLiteral("temp.");
        gDbConnection->execute(QStringLiteral("drop table if exists ") + schema + QStringLiteral("tmpstorbilltr"));
    }

    QString m_insert;
};

// No expiry prints blank rather than the month of the zero date.
QString expiryText(const QVariant& v)
{
    const QDateTime d = common::toDate(v, common::zeroDate());
    // 1 January 1900 and anything earlier counts as no date.
    if (!d.isValid() || d.date() <= QDate(1900, 1, 1))
        return QString();
    // The fixed English locale keeps month names the same on every machine; 15 March 2025 prints
    // as Mar/2025, without the day.
    return QLocale(QLocale::English).toString(d.date(), QStringLiteral("MMM/yyyy"));
}

}  // namespace

// Lines run in document order with bySno, otherwise by group and then by document order within the
// group. The outer joins keep a line whose item or group is no longer in its master table; it then
// has no name to show.
reportdoc::DataTable readStoreLines(const QString& billNo, const QString& tc, bool bySno)
{
    SessionLineTable table;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select storebilltr.*, medimast.name as itemname, igroup.name as groupname from storebilltr "
                       "left outer join medimast on storebilltr.icode = medimast.code "
                       "left outer join igroup on storebilltr.igrp = igroup.code "
                       "where storebilltr.billno = ? and storebilltr.tc = ? order by ") +
            (bySno ? QStringLiteral("storebilltr.sno") : QStringLiteral("storebilltr.igrp, storebilltr.sno")),
        db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    int serial = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const RowReader r{rs};
        const double rate = r.num("rate");
        const double discp = r.num("discp");
        // The description is the item's name from medimast. effrate is left unrounded: a rate of
        // 200 with 10 percent discount gives 180.
        std::map<QString, QVariant> v{
            {"billno", r.text("billno")}, {"igrp", r.text("igrp")}, {"icode", r.text("icode")},
            {"qty", r.num("qty")}, {"qty2", r.num("qty2")}, {"desc", r.text("itemname")},
            {"rate", rate}, {"addp", r.num("addp")}, {"amt", r.num("amt")}, {"unit", r.text("unit")},
            {"mrp", r.num("mrp")}, {"expirydate", expiryText(r.raw("expdt"))}, {"tax", r.num("taxp")},
            {"batch", r.text("codefld1")}, {"sno", ++serial}, {"tc", r.text("tc")},
            {"grpname", r.text("groupname")},
            // The discount and the rate after it, for the layouts that print them.
            {"disc", discp}, {"effrate", rate * (1 - discp / 100.0)},
        };
        table.insert(v);
    }
    // The result is built before the local table object is destroyed, so the rows are read while
    // the temporary table still exists.
    return table.read();
}

// Expects the header readIndent returned for the same document: pending selects the line table,
// and bdate, gcode and indTo feed the two lookups made for each line.
reportdoc::DataTable readIndentLines(const QString& billNo, const QString& tc, const DocHeader& header)
{
    SessionLineTable table;
    const QString lines = header.pending ? QStringLiteral("INDENTTR_DOCUMENT") : QStringLiteral("INDENTTR");
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select ") + lines + QStringLiteral(".*, medimast.name as itemname from ") + lines +
            QStringLiteral(" left outer join medimast on ") + lines + QStringLiteral(".icode = medimast.code where ") +
            lines + QStringLiteral(".billno = ? and ") + lines + QStringLiteral(".tc = ? order by ") + lines +
            QStringLiteral(".sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    // The sum has no date limit, so printing an old indent again shows the stock at the time of
    // printing, not at the time of the indent.
    const QString balanceSql = QStringLiteral("select sum(StoreBillTr.qty * ") + vqCOMMON::getStockSignSql() +
                               QStringLiteral(") from StoreBillTr where StoreBillTr.icode = ? and StoreBillTr.gcode = ?");
    // Only posted indents of the same store and type count, even when the document printed is
    // itself pending.
    const QString lastSql = QStringLiteral(
        "select max(INDENTM.bdate) from INDENTM inner join INDENTTR on INDENTM.billno = INDENTTR.billno "
        "and INDENTM.tc = INDENTTR.tc where INDENTM.bdate < ? and INDENTTR.icode = ? and INDENTM.gcode = ? "
        "and INDENTM.tc = ?");
    // Midnight of the indent's own day with a strict comparison leaves out the indent itself and
    // any other of that day: for one entered on 5 March at 14:30, the latest date that can show is
    // 4 March.
    const QVariant dayStart = gDbConnection->toBindValue(QDateTime(header.bdate.date(), QTime(0, 0)));
    // The balance is the raising store's stock: the receiving twin of an
    // indent to a store holds the supplying store in gcode and the raising
    // store in IndTo.
    const QString stockStore = tc == QLatin1String("IR") ? header.indTo : header.gcode;
    int serial = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const RowReader r{rs};
        const QString item = r.text("icode");
        const QString lineTc = r.text("tc");
        std::map<QString, QVariant> v{
            {"billno", r.text("billno")}, {"icode", item}, {"qty", r.num("qty")}, {"desc", r.text("itemname")},
            {"rate", r.num("rate")}, {"amt", r.num("amt")}, {"sno", ++serial}, {"tc", lineTc},
            {"balance", common::toDouble(gDbConnection->scalar(balanceSql, {item, stockStore}))},
        };
        // The values must follow the order of the question marks in lastSql: date, item, store,
        // type. The store here is gcode for every type, whereas the balance uses stockStore.
        const QVariant last = gDbConnection->scalar(lastSql, {dayStart, item, header.gcode, lineTc});
        // For an item with no earlier indent the key is left out, and insert then stores a null
        // instead of a formatted zero date.
        if (!last.isNull() && !common::toText(last).trimmed().isEmpty())
            v["lastindentdate"] = common::toDate(last, common::zeroDate()).toString(QStringLiteral("dd/MM/yy"));
        table.insert(v);
    }
    return table.read();
}

}  // namespace laidprints
