/*
 * Turns a finished stock movement report into a printed one. printStockMovement first has
 * fillPrintTable copy the detail rows into an in-memory table laid out by kFields, then describes
 * the printed columns by field name, builds the heading lines and passes all of it to the report
 * writer. Field names are the link between the two halves, so a name in kFields and its use in a
 * column must change together. The stock figures are not read from the database again; the one
 * query here fetches the extra header and footer lines.
 */
#include "reports/stock/StockMovementPrint.h"

#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Format.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"

#include <iterator>

namespace stockrep {

namespace {

// One field of the print table and the cell of a SummRow that feeds it. A col below 0 marks a
// field whose cell position is known only at run time. The size is given for the text fields and
// is 0 for dates and numbers.
struct Field {
    const char* name;
    db::FieldType type;
    int size;
    int col;
};

// The position in this list is also the field's ordinal in the table, because fillPrintTable
// appends in this order and later sets values by index. The columns in printStockMovement use the
// same names with other upper and lower case, so the odd spellings such as OPenBalnce have to stay
// or be changed in both places.
const Field kFields[] = {
    {"Itemgroup", db::FieldType::VarChar, 20, colGroup},
    {"code", db::FieldType::VarChar, 10, colCode},
    {"name", db::FieldType::VarChar, 200, colName},
    {"codefld1", db::FieldType::VarChar, 20, colBatch},
    {"expdate", db::FieldType::Date, 0, colExpiry},
    {"OPenBalance", db::FieldType::Double, 0, colOpening},
    {"OPenBalnce", db::FieldType::Double, 0, colOpening2},
    {"opbalval", db::FieldType::Double, 0, colOpeningValue},
    {"Received", db::FieldType::Double, 0, colReceived},
    {"ReceivedQty", db::FieldType::Double, 0, colReceived2},
    {"RecVAl", db::FieldType::Double, 0, colReceivedValue},
    {"Issued", db::FieldType::Double, 0, colIssued},
    {"Issuedqty", db::FieldType::Double, 0, colIssued2},
    {"IssVal", db::FieldType::Double, 0, colIssuedValue},
    {"ClosingBalance", db::FieldType::Double, 0, colClosing},
    {"ClosingBalnce", db::FieldType::Double, 0, colClosing2},
    {"ClosVal", db::FieldType::Double, 0, colClosingValue},
    {"Rate", db::FieldType::VarChar, 20, colPRate},
    {"effRate", db::FieldType::Double, 0, -1},
    {"MRP", db::FieldType::VarChar, 20, colMRP},
    {"Star", db::FieldType::Char, 1, colStar},
    {"taxp", db::FieldType::Double, 0, colTaxP},
    {"lastPrate", db::FieldType::Double, 0, colLastPRate},
};

// The date is set to midnight because the formatter is given a date with a time; 5 March 2024
// comes out as 05/Mar/2024.
QString fmtDate(const QDate& d)
{
    return vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
}

// The lines kept by F7 for this report, blank ones left out; printed as
// they were typed.
void loadHeadFoot(const QString& code, reports::ReportDefinition& def)
{
    // With no connection, a blank code or no such table the definition stays as it was, and the
    // report prints without extra lines.
    if (!gDbConnection || code.trimmed().isEmpty() || !gDbConnection->tableExists(QStringLiteral("cstheadfoot")))
        return;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from cstheadfoot where code = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {code});
    if (rs.eof())
        return;
    QStringList heads, foots;
    // Reads head1 to head12 and foot1 to foot12. Blank entries close up: if only head1 and head3
    // hold text, the header gets two lines. The trim serves the test alone, so leading spaces of a
    // kept line survive.
    for (int i = 1; i <= 12; ++i) {
        const QString h = common::toText(rs.value(QStringLiteral("head%1").arg(i)));
        const QString f = common::toText(rs.value(QStringLiteral("foot%1").arg(i)));
        if (!h.trimmed().isEmpty())
            heads << reports::literal(h);
        if (!f.trimmed().isEmpty())
            foots << reports::literal(f);
    }
    // An empty list is not assigned, so whatever the definition already holds stays in force.
    if (!heads.isEmpty())
        def.AdditionalHeader = heads;
    if (!foots.isEmpty())
        def.Additionalfooter = foots;
}

} // namespace

// The fields are appended before the table is opened, and each Double or Date cell is converted
// from the matrix text on the way in. The caller gets the table positioned on its first row.
void fillPrintTable(const SummReport& r, db::Recordset& rs)
{
    for (const Field& f : kFields)
        rs.appendField(QString::fromLatin1(f.name), f.type, f.size);
    rs.openInMemory();
    for (const SummRow& row : r.rows) {
        // Only rows of kind D, in either case and with blanks around it ignored, are copied.
        // Totals are asked of the report writer through the column options, so a total row copied
        // here would be counted a second time.
        if (row.cells[colRowKind].trimmed().toUpper() != QLatin1String("D"))
            continue;
        rs.addNew();
        for (int i = 0; i < int(std::size(kFields)); ++i) {
            const Field& f = kFields[i];
            // effRate has col -1 and takes its cell from r.effectiveRateCol; for another field,
            // such as code, the fixed column is used.
            const QString cell = row.cells[f.col < 0 ? r.effectiveRateCol : f.col];
            if (f.type == db::FieldType::Double)
                rs.setValue(i, common::toDouble(cell));
            else if (f.type == db::FieldType::Date)
                rs.setValue(i, common::toDate(cell, QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
            else
                rs.setValue(i, cell);
        }
        rs.update();
    }
    // Rewinds for the reader; an empty table has no first row to move to.
    if (rs.recordCount() > 0)
        rs.moveFirst();
}

void printStockMovement(int outputType, const SummReport& r, const SummPrintOptions& o)
{
    const SummParams& p = r.params;
    const SummPrintWidths& w = o.widths;
    const bool group = p.mode == SummMode::GroupWise;
    const bool batch = p.mode == SummMode::BatchWise;
    const bool valued = p.valuation != Valuation::None;
    const bool q2 = p.displayQty2;

    db::Recordset rs;
    fillPrintTable(r, rs);

    reports::ColumnList cols;
    reports::PrintColumnOptions total;
    total.total = true;
    // Starts from the shared total options or from plain ones and sets the decimals of the first
    // quantity; q2Opt does the same for the second quantity, which is always totalled.
    auto q1Opt = [&](bool withTotal) {
        reports::PrintColumnOptions o1 = withTotal ? total : reports::PrintColumnOptions{};
        o1.DECIMALPLACES = r.qtyDecimals;
        return o1;
    };
    auto q2Opt = [&] {
        reports::PrintColumnOptions o2 = total;
        o2.DECIMALPLACES = r.qty2Decimals;
        return o2;
    };
    auto add = [&](const char* caption, const char* field, int width, reports::PrintColumnOptions opt = {}) {
        common::addPrintColumn(cols, QString::fromLatin1(caption), QString::fromLatin1(field), width, opt);
    };
    // Each quantity has two columns with the same caption, and one of the pair gets width 0, which
    // leaves it out. With an opening width of 12 and displayQty2 set, open1 is 0 and open2 is 12;
    // without it they swap.
    const int open1 = q2 ? 0 : w.opening, open2 = q2 ? w.opening : 0;
    const int rec1 = q2 ? 0 : w.received, rec2 = q2 ? w.received : 0;
    const int iss1 = q2 ? 0 : w.issued, iss2 = q2 ? w.issued : 0;
    const int cl1 = q2 ? 0 : w.closing, cl2 = q2 ? w.closing : 0;

    if (group) {
        add("SNo", "(SNo)", 4);
        add("Code", "ItemGroup", w.group);
        add("Name", "name", w.name);
        add("Opening Balance", "OpenBalance", open1, q1Opt(true));
        add("Opening Balance", "OpenBalnce", open2, q2Opt());
        add("Received", "Received", rec1, q1Opt(true));
        add("Received", "ReceivedQty", rec2, q2Opt());
        add("Issued", "Issued", iss1, q1Opt(true));
        add("Issued", "IssuedQty", iss2, q2Opt());
        add("Closing Balance", "ClosingBalance", cl1, q1Opt(true));
        add("Closing Balance", "ClosingBalnce", cl2, q2Opt());
        add("Last Purchase Rate", "lastPrate", w.lastRate);
    } else {
        const QString grp = o.noSubGrouping ? QString() : QStringLiteral("ItemGroup");
        // Takes the options by value, so stamping the grouping field on them does not alter the
        // shared total options. With noSubGrouping the field name is empty.
        auto g = [&](reports::PrintColumnOptions opt) {
            opt.grpfl = grp;
            return opt;
        };
        add("SNo", "(SNo)", 4, g({}));
        add("", "star", 1, g({}));
        // In batch mode with sub grouping the code and name are not columns, since the group
        // caption set further down carries them.
        if (!batch || o.noSubGrouping) {
            add("Code", "code", w.code, g({}));
            add("Name", "name", w.name, g({}));
        }
        if (batch && o.noSubGrouping)
            add("Group", "itemgroup", w.name, g({}));
        // Outside batch mode the width is forced to 0, whatever the options say; the expiry column
        // follows the same rule, and the valuation columns do so when no valuation is chosen.
        add("Batch No", "codefld1", batch ? w.batch : 0, g({}));
        add("Opening Balance", "OpenBalance", open1, g(q1Opt(true)));
        add("Opening Balance", "OpenBalnce", open2, g(q2Opt()));
        add("Opening Balance Valuation", "OPBalVal", valued ? w.openingValue : 0, g(q1Opt(true)));
        add("Received", "Received", rec1, g(q1Opt(true)));
        add("Received", "ReceivedQty", rec2, g(q2Opt()));
        add("Received Valuation", "RecVal", valued ? w.receivedValue : 0, g(q1Opt(true)));
        add("Issued", "Issued", iss1, g(q1Opt(true)));
        add("Issued", "IssuedQty", iss2, g(q2Opt()));
        add("Issued Valuation", "IssVal", valued ? w.issuedValue : 0, g(q1Opt(true)));
        add("Closing Balance", "ClosingBalance", cl1, g(q1Opt(true)));
        add("Closing Balance", "ClosingBalnce", cl2, g(q2Opt()));
        add("Closing Valuation", "ClosVal", valued ? w.closingValue : 0, g(q1Opt(true)));
        add("Expiry Date", "expdate", batch ? w.expiry : 0, g({}));
        add("MRP", "mrp", w.mrp, g({}));
        add("Purchase Rate", "rate", w.rate, g({}));
        add("Effective Rate", "effrate", valued ? w.effectiveRate : 0, g({}));
        add("Tax(%)", "taxp", w.taxp, g({}));
        add("Last Purchase Rate", "lastPrate", w.lastRate, g({}));
    }

    reports::ReportDefinition def;
    const QString groupText = p.group.trimmed();
    // The trimmed group only decides which wording is used. Text that comes from data goes through
    // literal so that it prints as typed, while the fixed captions are used directly.
    if (group)
        def.repohd[0] = groupText.isEmpty() ? QStringLiteral("Group Summary")
                                            : QStringLiteral("Group Summary Of Group:") + reports::literal(p.group);
    else
        def.repohd[0] = groupText.isEmpty() ? QStringLiteral("Item Summary")
                                            : QStringLiteral("Item Summary of Group:") + reports::literal(p.group);
    def.repohd[1] = QStringLiteral("From Date ") + fmtDate(p.from) + QStringLiteral(" To Date :") + fmtDate(p.to);
    def.repohd[2] = p.selectedItems ? QStringLiteral("Selected Items") : QStringLiteral("All Items");
    if (!p.store.trimmed().isEmpty())
        def.repohd[3] = QStringLiteral("Store : ") + reports::literal(o.storeName);
    if (!groupText.isEmpty())
        def.repohd[4] = QStringLiteral("Group : ") + reports::literal(o.groupName);
    if (group)
        def.repohd[5] = QStringLiteral("Group Wise Item Detials");
    else if (batch)
        def.repohd[5] = QStringLiteral("Batch wise Item Details");
    if (!group && p.affectedOnly)
        def.repohd[6] = QStringLiteral("Items affected in the above date range");
    // The caption is looked up by the number of the enum value, so the captions and Valuation must
    // keep the same order.
    if (valued)
        def.repohd[7] = QStringLiteral("Valuation on : ") + valuationCaptions().value(int(p.valuation));
    if (p.forDepartment)
        def.repohd[8] = QStringLiteral(" For Department ") + reports::literal(o.departmentName.trimmed())
                        + QStringLiteral("(") + reports::literal(p.department.trimmed()) + QStringLiteral(")");
    if (batch)
        def.repfoot[0] = QStringLiteral("MRP/Purchase Rate have been picked  from Item Master marked with * ");
    if (batch) {
        // Batch rows are grouped by item code, and the caption template names the name and code
        // fields of the print table.
        def.group = QStringLiteral("code");
        def.SUBGRPCAP = QStringLiteral("{[.name]|r_trim} ({[.code]|r_trim} )");
    }
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = false;
    def.showgt = true;
    loadHeadFoot(o.headFootCode, def);
    common::printReport(outputType, cols, rs, def);
}

} // namespace stockrep
