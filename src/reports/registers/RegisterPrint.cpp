// The printed registers. The rows the screen grid shows are copied into a
// work recordset held in memory, so that prints of several users or windows
// never meet in a shared table.
#include "reports/registers/RegisterCore.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Format.h"
#include "reports/PrintReport.h"

#include <cmath>

namespace registers {

namespace {

// Midnight on 30 December 1899, the zero point of Visual Basic and OLE dates. It is the second
// argument asDate hands to common::toDate.
QDateTime regZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Turns a grid cell into a date value. A cell that is empty or only spaces gives a null QVariant
// instead of the 1899 zero date, so a missing expiry does not become a real date in the work
// recordset.
QVariant asDate(const QString& s)
{
    if (s.trimmed().isEmpty())
        return QVariant();
    return common::toDate(s, regZero());
}

// Reads a numeric tuning value kept as text, with "0" as the default, and rounds it to a whole
// number. nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and
// 3.5 gives 4.
int roundedSetting(const char* code)
{
    return int(std::nearbyint(common::toDouble(common::getTuningValue(QString::fromLatin1(code), QStringLiteral("0")))));
}

// Bounds-checked read of the screen grid. A row or column outside the grid yields a shared empty
// string, so the copy loops can ask for fixed column numbers even when a row is shorter. Otherwise
// the reference points into the grid itself and holds only while the grid is left unchanged.
const QString& cell(const QVector<QVector<QString>>& g, int r, int c)
{
    static const QString empty;
    if (r < 0 || r >= g.size() || c < 0 || c >= g[r].size())
        return empty;
    return g[r][c];
}

double widthAt(const QVector<double>& w, int row)
{
    return row >= 0 && row < w.size() ? w[row] : 0.0;
}

// One column of a work recordset. The size matters for text fields; the number and date entries
// below pass 0.
struct FieldDef {
    const char* name;
    db::FieldType type;
    int size;
};

// Builds an empty recordset that belongs to the caller alone. The whole field layout is appended
// first and the recordset opened after that, so a new column must go into the caller's list, not
// be added later.
db::Recordset workRecordset(std::initializer_list<FieldDef> fields)
{
    db::Recordset rs;
    for (const FieldDef& f : fields)
        rs.appendField(QString::fromLatin1(f.name), f.type, f.size);
    rs.openInMemory();
    return rs;
}

// Short names that keep the two field lists below readable as tables: text, number and date.
constexpr auto T = db::FieldType::VarChar;
constexpr auto N = db::FieldType::Double;
constexpr auto D = db::FieldType::Date;

}  // namespace

// Copies the wanted grid rows into a work recordset, builds headings and columns to match, and
// hands everything to common::printReport. The caller's StorePrint is not left untouched: a
// summary print clears its two group captions. The mode goes through unread.
void printStoreRegister(int mode, StorePrint& p)
{
    const View v = viewOf(p.view);
    std::array<QString, 12> head, foot;
    {
        // The stored heading and footing lines come from a row with the fixed key SR; p.tc plays
        // no part in choosing it. The inner block ends the life of this recordset before the
        // printing work begins.
        db::Recordset hf = gDbConnection->openRecordset(QStringLiteral(" select * from cstheadfoot where code =? "),
                                                        db::CursorType::Static, db::LockType::ReadOnly,
                                                        {QStringLiteral("SR")});
        // Without a stored row all twelve headings and footings stay empty. The field names count
        // from 1 and the arrays from 0, so head1 lands in head[0] and foot12 in foot[11].
        if (!hf.eof())
            for (int i = 0; i < 12; ++i) {
                head[i] = common::toText(hf.value(QStringLiteral("head%1").arg(i + 1)), QString());
                foot[i] = common::toText(hf.value(QStringLiteral("foot%1").arg(i + 1)), QString());
            }
    }
    // Wrapping is on unless the value is exactly a capital N; an empty value or a small n also
    // wraps.
    const bool wrap = p.wrap != QLatin1String("N");
    db::Recordset rs = workRecordset({{"expdt", D, 0},        {"bdate", D, 0},       {"BillNo", T, 20},
                                      {"partyname", T, 30},   {"qty", N, 0},         {"rate", N, 0},
                                      {"amount", N, 0},       {"ITEMCODE", T, 20},   {"partycode", T, 10},
                                      {"grp", T, 20},         {"unit", T, 15},       {"discp", N, 0},
                                      {"addp", N, 0},         {"codefld1", T, 15},   {"qty2", N, 0},
                                      {"pbillno", T, 20},     {"basicamt", N, 0},    {"ramt", N, 0},
                                      {"ISNO", N, 0},         {"igrp", T, 100},      {"idesc", T, 100},
                                      {"GRPFL", T, 50},       {"SecondGrp", T, 50},  {"DtlFldVal", T, 100},
                                      {"username", T, 50}});
    // Sum of the invoice amounts in grid column 24 over the copied detail rows, used for the
    // amount in words.
    double running = 0;
    // Grid row 0 is skipped, so copying starts at row 1; a grid with no further rows leaves the
    // recordset empty.
    for (int r = 1; r < p.grid.size(); ++r) {
        // Column 21 tells what a row is: H rows feed the summary print and D rows the detail
        // print. Any other mark is dropped in both. Spaces and case do not matter here.
        const QString kind = cell(p.grid, r, 21).trimmed().toUpper();
        auto n = [&](int c) { return common::toDouble(cell(p.grid, r, c)); };
        if (p.summary) {
            if (kind != QLatin1String("H"))
                continue;
            rs.addNew();
            // ISNO is the grid row number, not a running count, so skipped rows leave gaps. With
            // an H row at 1 and D rows at 2 and 3, a detail print stores 2 and 3.
            rs.setValue(QStringLiteral("ISNO"), double(r));
            rs.setValue(QStringLiteral("qty"), n(4));
            rs.setValue(QStringLiteral("qty2"), n(14));
            rs.setValue(QStringLiteral("amount"), n(6));
            // Both group texts are made from the same two cells, 22 and 23, and differ only in the
            // last flag. GRPFL is what the columns group on, DtlFldVal what the label column
            // prints.
            rs.setValue(QStringLiteral("GRPFL"), groupPrintValue(v, cell(p.grid, r, 22), cell(p.grid, r, 23), false));
            rs.setValue(QStringLiteral("DtlFldVal"), groupPrintValue(v, cell(p.grid, r, 22), cell(p.grid, r, 23), true));
            rs.update();
            continue;
        }
        if (kind != QLatin1String("D"))
            continue;
        rs.addNew();
        rs.setValue(QStringLiteral("ISNO"), double(r));
        rs.setValue(QStringLiteral("bdate"), asDate(cell(p.grid, r, 0)));
        rs.setValue(QStringLiteral("BillNo"), cell(p.grid, r, 1));
        rs.setValue(QStringLiteral("idesc"), cell(p.grid, r, 2));
        rs.setValue(QStringLiteral("partyname"), cell(p.grid, r, 3));
        rs.setValue(QStringLiteral("qty"), n(4));
        rs.setValue(QStringLiteral("rate"), n(5));
        rs.setValue(QStringLiteral("amount"), n(6));
        rs.setValue(QStringLiteral("ITEMCODE"), cell(p.grid, r, 7));
        rs.setValue(QStringLiteral("partycode"), cell(p.grid, r, 8));
        rs.setValue(QStringLiteral("grp"), cell(p.grid, r, 9));
        rs.setValue(QStringLiteral("unit"), cell(p.grid, r, 10));
        rs.setValue(QStringLiteral("discp"), n(11));
        rs.setValue(QStringLiteral("addp"), n(12));
        rs.setValue(QStringLiteral("codefld1"), cell(p.grid, r, 13));
        rs.setValue(QStringLiteral("qty2"), n(14));
        rs.setValue(QStringLiteral("expdt"), asDate(cell(p.grid, r, 15)));
        rs.setValue(QStringLiteral("pbillno"), cell(p.grid, r, 16));
        rs.setValue(QStringLiteral("basicamt"), n(17));
        // From here the field order no longer follows the grid. Columns 18, 19 and 23 are not
        // copied for a detail row, and 21 only served to pick the row.
        rs.setValue(QStringLiteral("igrp"), cell(p.grid, r, 20));
        rs.setValue(QStringLiteral("GRPFL"), cell(p.grid, r, 22));
        rs.setValue(QStringLiteral("ramt"), n(24));
        rs.setValue(QStringLiteral("username"), cell(p.grid, r, 25));
        rs.update();
        running += n(24);
    }

    QString name;
    const QString tc = p.tc;
    // A code not listed here leaves the name empty, and the title then starts with " Register From
    // ".
    if (tc == QLatin1String("SA")) name = QStringLiteral(" Sale ");
    else if (tc == QLatin1String("PU")) name = QStringLiteral("Purchase");
    else if (tc == QLatin1String("SR")) name = QStringLiteral("Sale Return");
    else if (tc == QLatin1String("PR")) name = QStringLiteral("Purchase Return");
    else if (tc == QLatin1String("CS")) name = QStringLiteral("Challan Sale");
    else if (tc == QLatin1String("CG")) name = QStringLiteral("Challan Received");

    reports::ReportDefinition def;
    // Set only for a detail print where YES was chosen. A summary print leaves it off, since its
    // recordset already holds nothing but the H rows.
    def.sumOnly = !p.summary && p.cmbSummary.trimmed().toUpper() == QLatin1String("YES");
    QString title = name + QStringLiteral(" Register From ") + vb::format(p.fromdate, QStringLiteral("dd/MMM/yyyy"))
                    + QStringLiteral(" To ") + vb::format(p.todate, QStringLiteral("dd/MMM/yyyy")) + QLatin1Char(' ')
                    + p.itemcap + QLatin1Char(' ') + p.partycap + QLatin1Char(' ') + p.markcap;
    const QString format = p.headerFormat.trimmed().toUpper();
    // The two named formats work in different ways. The letter format wraps the title in printer
    // keywords and must switch on setdynamicprin along with them. The report format blanks the
    // stored headings and footings, but not the title, which is placed in its own slot further
    // down.
    if (format == QLatin1String("LETTER FORMAT")) {
        title = QStringLiteral("`sb`") + title + QStringLiteral("`eb`");
        def.setdynamicprin = true;
    } else if (format == QLatin1String("REPORT FORMAT")) {
        head.fill(QString());
        foot.fill(QString());
    }
    const QString words = p.cmbAmtwords.trimmed().toUpper();
    // The amount in words is offered only for the bill and date views. It replaces the first
    // stored footing line, and it has to come after the format step above, because the report
    // format would otherwise blank it again.
    if ((words == QLatin1String("YES") || words == QLatin1String("Y")) && (v == View::Bill || v == View::Date)) {
        QString paise = QStringLiteral("Paise");
        bool indian = true;
        // Printer keywords act only where the footing is read as a template.
        const QString w = common::amountInWords(running, paise, indian, false);
        foot[0] = def.setdynamicprin ? QStringLiteral("Amount in Words `SB` ") + w + QStringLiteral(" `EB` ")
                                     : QStringLiteral("Amount in Words ") + w;
    }

    reports::ColumnList cols;
    // Decimal places for the two quantities are separate settings, so Quantity and the second
    // quantity can print with different precision.
    const int qd = roundedSetting("syimdecimal");
    const int q2d = roundedSetting("syimdecqty2");
    const QString qty2Cap = common::getTuningValue(QStringLiteral("syimblfl2ca"), QStringLiteral("Qty2"));
    const QVector<double>& w = p.printWidths;
    if (p.summary) {
        // Only the three views that combine two keys group their summary lines on grpfl. For the
        // others the name stays empty, and the columns carry no group field.
        const QString grpfl = v == View::BillGroup || v == View::PartyItem || v == View::ItemParty
                                  ? QStringLiteral("grpfl") : QString();
        QString caption;
        int length = 0;
        // Caption and width of the single label column, which prints DtlFldVal whatever the view.
        // View::Other sets neither, so its length stays 0 and the label column is left out below.
        switch (v) {
        case View::Date: caption = QStringLiteral("StoreDate"); length = 11; break;
        case View::Bill: caption = QStringLiteral("Billno"); length = 15; break;
        case View::Item: caption = QStringLiteral("Item"); length = 30; break;
        case View::BillGroup: caption = QStringLiteral("Billno-Item Group"); length = 25; break;
        case View::Group: caption = QStringLiteral("Group"); length = 20; break;
        case View::Party: case View::Department: caption = QStringLiteral("Client"); length = 30; break;
        case View::PartyItem: caption = QStringLiteral("Party-Item"); length = 40; break;
        case View::ItemParty: caption = QStringLiteral("Item Party"); length = 40; break;
        case View::Other: break;
        }
        reports::PrintColumnOptions o;
        o.grpfl = grpfl;
        if (length > 0)
            common::addPrintColumn(cols, caption, QStringLiteral("DtlFldVal"), length, o);
        // Switched on only after the label column was added, so that the label is not totalled
        // while the quantities and the amount are.
        o.total = true;
        reports::PrintColumnOptions oq = o;
        oq.DECIMALPLACES = qd;
        // Print widths are indexed one higher than the grid columns. Quantity is grid column 4 and
        // takes width 5, the second quantity is 14 and takes 15, Amount is 6 and takes 7. The
        // detail columns below keep the same shift.
        common::addPrintColumn(cols, QStringLiteral("Quantity"), QStringLiteral("qty"), widthAt(w, 5), oq);
        oq.DECIMALPLACES = q2d;
        common::addPrintColumn(cols, qty2Cap, QStringLiteral("qty2"), widthAt(w, 15), oq);
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("AMOUNT"), widthAt(w, 7), o);
        def.GRPCAP.clear();
        def.SUBGRPCAP.clear();
        // Clears the captions in the caller's own structure as well as in the definition, which is
        // why p is not const. Code that needs them after a summary print must keep its own copy.
        p.grpcap.clear();
        p.secondgrpcap.clear();
    } else {
        reports::PrintColumnOptions o;
        o.grpfl = QStringLiteral("grpfl");
        // Adds one detail column, starting from a fresh copy of the shared options, so a total or
        // decimal count set for one column does not carry over to the next. The row argument is
        // the width index, grid column plus one. A caller that names no decimals passes -1 on.
        auto add = [&](const QString& cap, const char* field, int row, bool total = false, int dec = -1,
                       bool zeros = true) {
            reports::PrintColumnOptions c = o;
            c.total = total;
            c.DECIMALPLACES = dec;
            c.showzero = zeros;
            common::addPrintColumn(cols, cap, QString::fromLatin1(field), widthAt(w, row), c);
        };
        add(QStringLiteral("StoreDate"), "bDate", 1);
        add(QStringLiteral("BillNo"), "billno", 2);
        add(QStringLiteral("Description"), "idesc", 3);
        add(QStringLiteral("Party"), "partyNAME", 4);
        add(QStringLiteral("Quantity"), "qty", 5, true, qd);
        add(qty2Cap, "qty2", 15, true, q2d);
        add(QStringLiteral("Rate"), "RATE", 6);
        add(QStringLiteral("Amount"), "AMOUNT", 7, true);
        add(QStringLiteral("Item Code"), "ITEMCODE", 8);
        add(QStringLiteral("Party Code"), "partyCODE", 9);
        add(QStringLiteral("Group"), "GRP", 10);
        add(QStringLiteral("Unit"), "unit", 11);
        add(QStringLiteral("Discount%"), "Discp", 12);
        add(QStringLiteral("Additional%"), "addp", 13);
        add(common::getTuningValue(QStringLiteral("syiscodefl1"), QStringLiteral("Batch")), "codefld1", 14);
        add(QStringLiteral("Expiry"), "expdt", 16);
        add(QStringLiteral("Purchase billno"), "pbillno", 17);
        // The basic and invoice amounts are totalled like Amount but have showzero turned off,
        // unlike the other columns.
        add(QStringLiteral("Basic Amt"), "basicamt", 18, true, -1, false);
        add(QStringLiteral("Invoice Amt"), "ramt", 25, true, -1, false);
        add(QStringLiteral("User Name"), "username", 26);
        // The combined views name the field the report breaks on: item within the party-item view,
        // party within the item-party view, and igrp, taken from grid column 20, for bill and
        // group. Other views leave it unset.
        if (v == View::PartyItem)
            def.group = QStringLiteral("itemcode");
        else if (v == View::ItemParty)
            def.group = QStringLiteral("partycode");
        else if (v == View::BillGroup)
            def.group = QStringLiteral("igrp");
        def.GRPCAP = p.grpcap;
        def.SUBGRPCAP = p.secondgrpcap;
    }
    // The first eleven heading lines come from the stored row. The twelfth slot belongs to the
    // title, so the stored head12 is not printed.
    for (int i = 0; i < 11; ++i)
        def.repohd[i] = head[i];
    def.repohd[11] = title;
    def.repfoot = foot;
    def.printpageno = false;
    def.WRAPREPORT = wrap;
    def.CLOSERS = true;
    def.showgt = true;
    // Copying leaves the recordset away from its first row, so it is rewound before printing. With
    // no rows there is nothing to move to, but the report is still sent.
    if (rs.recordCount() > 0)
        rs.moveFirst();
    common::printReport(mode, cols, rs, def);
}

// Prints the issue register in the same steps as the store register, with three differences. Rows
// are picked by a filled key cell instead of a row mark, the recordset is sorted here, and no
// stored headings or footings are read. The caller's structure is not changed.
void printIssueRegister(int mode, const IssuePrint& p)
{
    const bool wrap = p.wrap != QLatin1String("N");
    db::Recordset rs = workRecordset({{"bdate", D, 0},      {"expdt", D, 0},     {"BillNo", T, 20},
                                      {"partyname", T, 50}, {"qty", N, 0},       {"rate", N, 0},
                                      {"amount", N, 0},     {"ITEMNAME", T, 50}, {"ITEMCODE", T, 20},
                                      {"partycode", T, 10}, {"grp", T, 50},      {"unit", T, 15},
                                      {"discp", N, 0},      {"addp", N, 0},      {"codefld1", T, 20},
                                      {"qty2", N, 0},       {"pbillno", T, 20},  {"ramt", N, 0},
                                      {"area", T, 20},      {"idesc", T, 100},   {"username", T, 50},
                                      {"isno", N, 0}});
    const QVector<QVector<QString>>& g = p.grid;
    // Item text as code followed by the name in brackets: code A12 and name Bolt give "A12(Bolt)".
    // As the code comes first, rows sorted by item code also keep equal texts together, which
    // grouping on idesc relies on.
    auto idesc = [&](int r) {
        return cell(g, r, 7).trimmed() + QLatin1Char('(') + cell(g, r, 2).trimmed() + QLatin1Char(')');
    };
    // Decides how rows are read from the grid. Only the date, item and department views have a
    // summary layout. A summary of any other view becomes None: no rows are copied, and the detail
    // columns print with headings only.
    enum class Case { DateSum, ItemSum, DeptSum, Detail, None } kase = Case::Detail;
    if (p.summary) {
        if (p.view == IssueView::Date) kase = Case::DateSum;
        else if (p.view == IssueView::Item) kase = Case::ItemSum;
        else if (p.view == IssueView::Dept) kase = Case::DeptSum;
        else kase = Case::None;
    }
    // The cell that must be filled for a row to count: the item name for an item summary, the
    // department name for a department summary, and column 1 otherwise, which is the date in a
    // date summary and the bill number in a detail print.
    const int keyCol = kase == Case::ItemSum ? 2 : kase == Case::DeptSum ? 3 : 1;
    for (int r = 1; r < g.size() && kase != Case::None; ++r) {
        // Drops blank lines and the grid's own total line, whose column 1 reads TOTAL in any case.
        // Copying that line would count its figures a second time, since the report totals the
        // rows itself.
        if (cell(g, r, keyCol).trimmed().isEmpty() || cell(g, r, 1).trimmed().toUpper() == QLatin1String("TOTAL"))
            continue;
        auto n = [&](int c) { return common::amountFromText(cell(g, r, c)); };
        rs.addNew();
        rs.setValue(QStringLiteral("isno"), double(r));
        switch (kase) {
        case Case::DateSum:
            // A date summary has its date in column 1, while a detail row has it in column 0.
            // Quantity, rate and amount stay in columns 4, 5 and 6 in both layouts.
            rs.setValue(QStringLiteral("bdate"), asDate(cell(g, r, 1)));
            rs.setValue(QStringLiteral("qty"), n(4));
            rs.setValue(QStringLiteral("amount"), n(6));
            break;
        case Case::ItemSum:
            rs.setValue(QStringLiteral("ITEMNAME"), cell(g, r, 2));
            rs.setValue(QStringLiteral("qty"), n(4));
            rs.setValue(QStringLiteral("rate"), n(5));
            rs.setValue(QStringLiteral("amount"), n(6));
            rs.setValue(QStringLiteral("ITEMCODE"), cell(g, r, 7));
            rs.setValue(QStringLiteral("grp"), cell(g, r, 9));
            rs.setValue(QStringLiteral("idesc"), idesc(r));
            break;
        case Case::DeptSum:
            rs.setValue(QStringLiteral("partyname"), cell(g, r, 3));
            rs.setValue(QStringLiteral("qty"), n(4));
            rs.setValue(QStringLiteral("rate"), n(5));
            rs.setValue(QStringLiteral("amount"), n(6));
            rs.setValue(QStringLiteral("ITEMCODE"), cell(g, r, 7));
            rs.setValue(QStringLiteral("partycode"), cell(g, r, 8));
            break;
        default: {
            // The position of a name is its grid column, so this order has to match the grid. A
            // change here also affects the loop count and the column numbers tested below, which
            // decide between date, number and text.
            static const char* fields[] = {"bdate", "BillNo", "ITEMNAME", "partyname", "qty", "rate", "amount",
                                           "ITEMCODE", "partycode", "grp", "unit", "discp", "addp", "codefld1",
                                           "qty2", "expdt", "pbillno", "ramt", "area"};
            for (int c = 0; c < 19; ++c) {
                const QString f = QString::fromLatin1(fields[c]);
                const QString& t = cell(g, r, c);
                if (c == 0 || c == 15)
                    rs.setValue(f, asDate(t));
                else if (c == 4 || c == 5 || c == 6 || c == 11 || c == 12 || c == 14 || c == 17)
                    rs.setValue(f, n(c));
                else
                    rs.setValue(f, t);
            }
            rs.setValue(QStringLiteral("idesc"), idesc(r));
            // The user name is outside the table because it sits in column 20; column 19 is not
            // copied.
            rs.setValue(QStringLiteral("username"), cell(g, r, 20));
            break;
        }
        }
        rs.update();
    }

    // Column length rounded to a whole number, with halves going away from zero, so 12.5 gives 13.
    // A missing entry gives 0. Here the index equals the grid column, without the shift used by
    // the store register.
    auto len = [&](int row) { return row >= 0 && row < p.lengths.size() ? int(std::lround(p.lengths[row])) : 0; };
    // An optional column counts as chosen only if its mark is exactly an asterisk; a missing entry
    // means not chosen.
    auto marked = [&](int row) { return row >= 0 && row < p.marks.size() && p.marks[row] == QLatin1String("*"); };
    int dateLen = 12, billLen = len(1), itemLen = len(2), deptLen = len(3);
    QString grpfl, caption, order = QStringLiteral("bdate,billno,isno");
    // Group field for a detail print. The summary branch further down replaces it, so both places
    // need a look when a view is changed.
    switch (p.view) {
    case IssueView::Date: grpfl = QStringLiteral("bdate"); break;
    case IssueView::Item: grpfl = QStringLiteral("idesc"); break;
    case IssueView::Dept: case IssueView::DeptItem: grpfl = QStringLiteral("partycode"); break;
    case IssueView::ItemDept: grpfl = QStringLiteral("Itemcode"); break;
    case IssueView::None: break;
    }
    bool summaryPrint = false;
    // Each sort order begins with the key the view groups on, because rows of one group must stand
    // together. The final isno keeps grid order among equals: of two rows with the same keys, grid
    // row 4 prints before row 9. A view grouped by date, item or department passes length 0 for
    // that column, as the group already carries it.
    if (!p.summary || kase == Case::None) {
        switch (p.view) {
        case IssueView::Date: caption = QStringLiteral("Date Wise"); order = QStringLiteral("bdate,billno,isno"); dateLen = 0; break;
        case IssueView::Item: caption = QStringLiteral("Item Wise"); order = QStringLiteral("GRP,itemcode,bdate,isno"); itemLen = 0; break;
        case IssueView::Dept: caption = QStringLiteral("Dept Wise"); order = QStringLiteral("partycode,bdate,isno"); deptLen = 0; break;
        case IssueView::DeptItem: caption = QStringLiteral("Party + Item Wise"); order = QStringLiteral("partycode,itemcode,bdate,isno"); break;
        case IssueView::ItemDept: caption = QStringLiteral("Item + Party Wise"); order = QStringLiteral("itemcode,partycode,bdate,isno"); break;
        case IssueView::None: break;
        }
    } else {
        summaryPrint = true;
        // Summary lines are already one per key, so date and department summaries drop the
        // grouping. The item summary groups on grp instead, and its order therefore starts with
        // grp.
        switch (kase) {
        case Case::DateSum: caption = QStringLiteral("Date Wise"); order = QStringLiteral("bdate,isno"); grpfl.clear(); break;
        case Case::ItemSum: caption = QStringLiteral("Item Wise"); order = QStringLiteral("grp,itemcode,isno"); grpfl = QStringLiteral("grp"); break;
        default: caption = QStringLiteral("Department Wise"); order = QStringLiteral("partycode,isno"); grpfl.clear(); break;
        }
    }
    // Must run before the rewind near the end, so that the first row printed is the first in
    // sorted order and not the first one copied.
    rs.setSort(order);

    reports::ColumnList cols;
    reports::PrintColumnOptions o;
    o.grpfl = grpfl;
    // Three option sets share the group field: o for plain columns, tot for totalled ones, and q
    // for the quantity, which is totalled and also shows its unit.
    reports::PrintColumnOptions tot = o;
    tot.total = true;
    const int qd = roundedSetting("syimdecimal");
    reports::PrintColumnOptions q = tot;
    q.showunit = true;
    if (summaryPrint) {
        if (kase == Case::DateSum) {
            common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("bdate"), 11, o);
        } else if (kase == Case::ItemSum) {
            common::addPrintColumn(cols, QStringLiteral("Item Code"), QStringLiteral("itemcode"), len(7), o);
            common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("itemname"), len(2), o);
        } else {
            common::addPrintColumn(cols, QStringLiteral("Department Code"), QStringLiteral("partycode"), len(8), o);
            common::addPrintColumn(cols, QStringLiteral("Department Name"), QStringLiteral("partyname"), len(3), o);
        }
        // In a summary the decimals setting acts only as a switch: 0 hides decimals and any other
        // value shows them. The detail branch passes the actual number of places.
        q.showdecimal = qd != 0;
        common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), len(4), q);
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amount"), len(6), tot);
    } else {
        common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("bDate"), dateLen, o);
        common::addPrintColumn(cols, QStringLiteral("Bill No"), QStringLiteral("BillNo"), billLen, o);
        common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("Itemname"), itemLen, o);
        common::addPrintColumn(cols, QStringLiteral("Department Name"), QStringLiteral("PartyName"), deptLen, o);
        q.DECIMALPLACES = qd;
        common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), len(4), q);
        common::addPrintColumn(cols, QStringLiteral("Rate"), QStringLiteral("Rate"), len(5), o);
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("Amount"), len(6), tot);
        // The batch column is offered only in a detail print, which is why entry 13 is absent from
        // the table of optional columns below.
        if (marked(13))
            common::addPrintColumn(cols, QStringLiteral("Batch No"), QStringLiteral("codefld1"), len(13), o);
    }
    // Optional columns, each tied to the index of its mark and its length. For the user name that
    // index is 19, although its text was read from grid column 20.
    static const struct { int row; const char* cap; const char* field; } extra[] = {
        {9, "Group Name", "grp"},          {10, "Unit", "unit"},        {11, "Discount", "discp"},
        {12, "Add %", "addp"},             {14, "Quantity 2", "qty2"},  {15, "Expiry Date", "EXPDT"},
        {16, "Purchase Bill No", "pbillno"}, {17, "Invoice Amount", "ramt"}, {18, "Area", "Area"},
        {19, "User Name", "username"}};
    // Marked columns follow the fixed ones, in table order, for summary and detail prints alike.
    // They start from the plain options, so none of them is totalled, not even the invoice amount.
    for (const auto& e : extra) {
        if (!marked(e.row))
            continue;
        reports::PrintColumnOptions c = o;
        if (e.row == 14)
            c.showdecimal = qd != 0;
        common::addPrintColumn(cols, QString::fromLatin1(e.cap), QString::fromLatin1(e.field), len(e.row), c);
    }

    reports::ReportDefinition def;
    // Only the first two heading lines are filled: the title with its period and filters, then the
    // mark caption, preceded by "Summary Only" when a summary layout is printed.
    def.repohd[0] = caption + QStringLiteral(" Register From ") + vb::format(p.fromdate, QStringLiteral("dd/MMM/yyyy"))
                    + QStringLiteral(" To ") + vb::format(p.todate, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral("   ")
                    + p.itemcap + QStringLiteral("   ") + p.deptcap;
    def.repohd[1] = summaryPrint ? QStringLiteral("Summary Only") + p.markcap : p.markcap;
    def.printpageno = false;
    def.WRAPREPORT = wrap;
    def.CLOSERS = true;
    def.showgt = true;
    if (rs.recordCount() > 0)
        rs.moveFirst();
    common::printReport(mode, cols, rs, def);
}

}  // namespace registers
