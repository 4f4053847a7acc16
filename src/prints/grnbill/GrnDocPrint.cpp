/*
 * Builds the printed goods receipt as a report document, with positions and sizes in twips, 1440
 * to the inch. build runs the stages in a fixed order because each leaves values in members for
 * the next: readLayout the layout row, texts and line query, sectionsAndHeader the top of the
 * caption row, columnsAndCaptions the widths and right edge, detailLines the left positions of
 * quantity and amount, totalsAndCharges the height where closingBlock goes on. Item lines pass
 * through a work table into the report's data, while the money totals are read from the header
 * row.
 */
#include "prints/grnbill/GrnDocPrint.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Conversion.h"
#include "posting/billbase.h"
#include "startup/counters_layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace grnbill {

using reportdoc::Align;
using reportdoc::ReportObject;
using reportdoc::Section;

namespace {
const QColor kGrey(200, 200, 200);
const QColor kRule(2, 0, 0);
const QColor kRed(200, 0, 0);
constexpr int kPageNoWidth = 2000;

// One printable column. code is matched against billpos, and colty is the number getLengthColumn
// takes. right aligns the caption only; detailLines has its own list of right-aligned columns, so
// a change here needs the same change there. edgeOffset is added to the position of the column's
// vertical line to get the table's right edge.
struct ColumnDef {
    const char* code;
    int colty;
    bool right;
    int edgeOffset;
};
// In the order of the print fields of the builder.
const ColumnDef kColumns[] = {
    {"GROUP", 11, false, -15}, {"SNO", 4, true, -30},   {"ICODE", 1, false, -30},   {"UNIT", 6, false, -15},
    {"DISCOUNT %", 8, true, -15}, {"MRP", 16, true, -30}, {"TAX%", 17, true, -30},  {"BATCH", 14, false, -30},
    {"EXPIRY DATE", 15, false, -30}, {"RATE", 5, true, -15}, {"QTY", 3, true, -30}, {"AMOUNT", 10, true, 30},
    {"DESCRIPTION", 0, false, -50},
};

// Returns the position in kColumns, which callers cast to Col or use as an index into m_cols, so
// kColumns and Col must keep the same order. Case and outer spaces don't matter: " qty " gives 10,
// the value of Qty. An unknown code gives -1, and callers must test for it before indexing.
int columnOf(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (c == QLatin1String(kColumns[i].code))
            return i;
    return -1;
}

// The reverse lookup, from column number to billpos code: 3 gives "QTY". Number 0 belongs to the
// description, which takes whatever width the others leave, so it is never resolved here.
QString codeOfColumnNumber(int colty)
{
    for (const ColumnDef& d : kColumns)
        if (d.colty == colty && d.colty != 0)
            return QLatin1String(d.code);
    return {};
}
}  // namespace

QString GrnDocPrint::layoutCodeFor(const QString& tc)
{
    if (tc == QLatin1String("PU"))
        return QStringLiteral("DO");
    if (tc == QLatin1String("PR"))
        return QStringLiteral("PR");
    // build takes an empty code as a type that cannot be printed and stops with a message.
    return {};
}

// Looks the column up by layoutCode and its billpos code, so layoutCode must be set first. With
// manLen at 0 the table isn't read at all. A stored ln of 0.5 gives 720 twips; a column without a
// row keeps deflength.
double GrnDocPrint::getLengthColumn(int colty, double deflength) const
{
    if (manLen == 0)
        return deflength;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select ln from billpos where tc = ? and code = ? order by pos"), db::CursorType::Static,
        db::LockType::ReadOnly, {layoutCode, codeOfColumnNumber(colty)});
    if (rs.eof())
        return deflength;
    return common::toDouble(rs.value(0)) * 1440.0;
}

// Gives the fixed texts of the print one look, Arial 10. The object is returned by reference so
// that a caller can go on to adjust it, as the order numbers and the amount in words do with
// canGrow.
ReportObject& GrnDocPrint::text(Section& s, const QString& t, int left, int top, int width, int height, bool bold,
                                bool right)
{
    ReportObject& o = s.addText(t, left, top, width, height);
    o.font.name = QStringLiteral("Arial");
    o.font.size = 10;
    o.font.bold = bold;
    if (right)
        o.align = Align::Right;
    return o;
}

// Use a fresh object for each document: columnsAndCaptions appends to m_columnCodes and nothing
// empties it, so a second call would print each column twice. Both early returns hand back a
// titled but otherwise blank report, with a message for an unknown type and silently for a missing
// header row.
reportdoc::ReportDocument GrnDocPrint::build()
{
    m_doc = reportdoc::ReportDocument::blankReport();
    m_doc.title = QStringLiteral("Good Receipt Note");
    layoutCode = layoutCodeFor(m_tc);
    if (layoutCode.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Documents of type %1 have no print layout.").arg(m_tc));
        return m_doc;
    }
    m_header = readRow(QStringLiteral("select * from VQStore_SBillDoc where billno = ? and tc = ?"), {m_billno, m_tc});
    if (!m_header.exists())
        return m_doc;
    PrintTables tables;
    // Must come before the lines are fetched, since it sets m_lineQuery and m_lineBinds as well as
    // the four rich texts added to the rows below.
    readLayout();
    const QString lines = tables.create(QStringLiteral("xtgrnlines"), lineTableColumns());
    fillLineTable(lines, m_lineQuery, m_lineBinds);
    {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + lines +
                                                        QStringLiteral(" order by sno"));
        reportdoc::DataTable data = reportdoc::DataTable::fromRecordset(rs);
        // The rich texts of the print ride on every line, as one joined row would.
        data.names << QStringLiteral("head") << QStringLiteral("foot") << QStringLiteral("repfoot")
                   << QStringLiteral("billcomm");
        // The values must follow the order of the names just added. The fields "head", "foot",
        // "repfoot" and "billcomm" placed by later stages find their text through these names.
        for (QVariantList& row : data.rows)
            row << m_head << m_foot << m_repFoot << m_billComm;
        m_doc.setData(std::move(data));
    }
    sectionsAndHeader();
    columnsAndCaptions();
    detailLines();
    totalsAndCharges();
    closingBlock();
    return m_doc;
}

// Loads what the later stages take from the layout row, and prepares the line query. It needs
// layoutCode and m_header, which build fills beforehand.
void GrnDocPrint::readLayout()
{
    const QString layoutSql = QStringLiteral("select * from storepageset where code = ?");
    m_layout = readRow(layoutSql, {layoutCode});
    if (!m_layout.exists()) {
        // A document type whose layout was never set up prints with the default layout.
        first::createDefaultLayout(layoutCode, layoutCode == QLatin1String("DO") ? QStringLiteral("G R No.")
                                                                                 : QStringLiteral("Serial No."));
        // The row is read again because the first read came back empty; the stages after this one
        // use m_layout, not the table.
        m_layout = readRow(layoutSql, {layoutCode});
    }
    // Without a layout row the quantity decimals stay at their initial 0.
    if (m_layout.exists())
        m_qtyDecimals = roundEven(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0"))));
    manLen = m_layout.whole(QStringLiteral("MANLEN"));
    m_headHt = m_layout.twips(QStringLiteral("HeadHT"));
    m_footHt = m_layout.twips(QStringLiteral("FootHT"));
    m_repFootHt = m_layout.twips(QStringLiteral("repFootHT"));
    m_head = m_layout.text(QStringLiteral("cryhead"));
    m_foot = m_layout.text(QStringLiteral("cryfoot"));
    m_repFoot = m_layout.text(QStringLiteral("CRYREPFOOT"));
    // Moves the captions of the totals 500 twips left of their usual 6500 to make room for the
    // quantity sum printed on the same row.
    if (m_layout.number(QStringLiteral("showqtytot")) != 0)
        totalsCaptionLeft = 6000;
    m_billComm = m_header.text(QStringLiteral("billcomm"));
    // Has to happen here, before build copies m_repFoot into the data rows; a later replacement
    // would not reach the print.
    m_repFoot.replace(QStringLiteral("[XUSER]"), m_header.text(QStringLiteral("UserName")));
    m_partyName = common::getFieldWhere(QStringLiteral("code"), m_header.text(QStringLiteral("acode")),
                                        QStringLiteral("client"), QStringLiteral("Name"))
                      .trimmed()
                      .toUpper();
    // Type "S" keeps the lines in entry order; any other value gathers them by item group first.
    // The same order decides which order number comes first in the heading.
    const QString order = m_layout.text(QStringLiteral("reptype")) == QLatin1String("S")
                              ? QStringLiteral(" order by l.sno")
                              : QStringLiteral(" order by l.igrp, l.sno");
    // The outer join keeps a line whose item code is not in MediMast; its name is then null.
    m_lineQuery = QStringLiteral("select l.*, m.name from VQStore_SbillDoctr l left outer join MediMast m "
                                 "on l.icode = m.code where l.billno = ? and l.tc = ?") + order;
    m_lineBinds = {m_billno, m_tc};
}

// Sets up the sections and margins, then writes the heading block into the page header row by row,
// 290 twips apart. With a head text 1000 high the block starts at 1050, the gate entry row is at
// 1920, and the column captions start at 2210, or at 2500 when a row of order numbers is printed.
void GrnDocPrint::sectionsAndHeader()
{
    // Section numbers count from 1. After the two additions the page footer has three sections,
    // the first with no height; closingBlock writes the foot text into the third and adds a
    // fourth.
    m_doc.section(QStringLiteral("PF"), 1).height = 0;
    m_doc.addSection(QStringLiteral("PF"));
    m_doc.addSection(QStringLiteral("PF"));
    m_closing = QStringLiteral("RF");
    // The layout stores margins and the logo's place and size in inches, so 0.25 becomes 360
    // twips.
    m_doc.marginTop = roundEven(m_layout.number(QStringLiteral("tmargin")) * 1440.0);
    m_doc.marginLeft = roundEven(m_layout.number(QStringLiteral("lmargin")) * 1440.0);
    m_doc.marginBottom = roundEven(m_layout.number(QStringLiteral("bottommargin")) * 1440.0);
    m_doc.section(QStringLiteral("RH"), 1).height = 0;
    Section& ph = m_doc.section(QStringLiteral("PH"), 1);
    // The head text is left out when it is blank or has no height, but m_headHt still counts
    // below, so a height without text leaves blank space above the heading.
    if (!richIsBlank(m_head) && m_headHt > 0) {
        ReportObject& o = ph.addField(QStringLiteral("head"), 70, 50, 11000, m_headHt);
        o.font.name = QStringLiteral("Arial");
        o.format = richFieldFormat();
    }
    const QString pic = m_layout.text(QStringLiteral("picfile")).trimmed();
    if (!pic.isEmpty()) {
        // The picture name is taken relative to the program folder. A missing file is passed over
        // and the print goes on without a logo.
        const QString path = QDir(sys::programFolder()).filePath(pic);
        if (QFileInfo::exists(path))
            ph.addPicture(QImage(path), roundEven(m_layout.number(QStringLiteral("logoleft")) * 1440.0),
                          roundEven(m_layout.number(QStringLiteral("logotop")) * 1440.0),
                          roundEven(m_layout.number(QStringLiteral("logowd")) * 1440.0),
                          roundEven(m_layout.number(QStringLiteral("logoht")) * 1440.0));
    }
    // The head text starts at 50 and is m_headHt high, so this is the first free position under
    // it.
    m_headingTop = m_headHt + 50;
    m_runningTop = m_headingTop;
    // Order numbers of the lines, each once, in the order they first appear.
    QString orders;
    int separators = 0;
    if (m_tc == QLatin1String("PU")) {
        db::Recordset rs = gDbConnection->openRecordset(m_lineQuery, db::CursorType::Static, db::LockType::ReadOnly,
                                                        m_lineBinds);
        for (; !rs.eof(); rs.moveNext()) {
            const QString no = common::toText(rs.value(QStringLiteral("orderno"))).trimmed();
            if (no.isEmpty() || orders.contains(no, Qt::CaseInsensitive))
                continue;
            if (!orders.isEmpty()) {
                orders += QLatin1Char(',');
                ++separators;
            }
            orders += no;
        }
    }
    const auto date = [this](const char* f) {
        return common::formatDateOrBlank(m_header.value(QLatin1String(f)), QStringLiteral("dd/MMM/yyyy"));
    };
    int top = m_headingTop;
    text(ph, m_layout.text(QStringLiteral("INVOICEAS")), 70, top, 1500, 260, true);
    text(ph, m_billno, 1570, top, 1300, 260, true);
    text(ph, QStringLiteral("GRN Date"), 6070, top, 1500, 260, true);
    text(ph, date("StoreDate"), 8070, top, 1300, 260);
    top += 290;
    text(ph, QStringLiteral("Name"), 70, top, 1500, 260, true);
    text(ph, m_partyName, 1570, top, 4500, 260, true);
    top += 290;
    text(ph, QStringLiteral("Bill No"), 70, top, 1500, 260, true);
    text(ph, m_header.text(QStringLiteral("pbillno")), 1570, top, 1200, 260, true);
    text(ph, QStringLiteral("Bill Date"), 6070, top, 2000, 260, true);
    text(ph, date("bdate"), 8070, top, 1300, 260);
    top += 290;
    // Kept for detailLines, which shades the right half of this row and draws a rule under it.
    m_gateRowTop = top;
    text(ph, QStringLiteral("Gate Entry No"), 70, top, 1500, 260, true);
    text(ph, m_header.text(QStringLiteral("gateno")), 1570, top, 1200, 260, true);
    // The right captions reach to their values at 8070, as "Bill Date" does.
    text(ph, QStringLiteral("Gate Entry Date"), 6070, top, 2000, 260, true);
    text(ph, date("gentrydt"), 8070, top, 1300, 260);
    if (m_tc == QLatin1String("PU") && !orders.trimmed().isEmpty()) {
        top += 290;
        // separators counts the commas, so "114" prints under "PO No." and "114,115" under "PO
        // Nos.".
        text(ph, separators == 0 ? QStringLiteral("PO No.") : QStringLiteral("PO Nos."), 70, top, 1500, 260, true);
        text(ph, orders, 1570, top, 7500, 260, true).canGrow = true;
    }
    // Handed to columnsAndCaptions as the top of the caption row.
    m_runningTop = top + 290;
}

// Settles the width of each column, then writes the captions in billpos order and finds the right
// edge of the table. The description starts at 1500 and balances the rest: it takes the default
// width of a hidden column, and gains or loses the difference when a shown column is set narrower
// or wider than its default.
void GrnDocPrint::columnsAndCaptions()
{
    const QString lenFn = common::isSqlite(gDbType) || common::isPgsql(gDbType) ? QStringLiteral("length")
                                                                               : QStringLiteral("len");
    // The widest item code sizes the code column: the same on every engine,
    // whatever order the rows come in.
    const int codeLength = roundEven(common::toDouble(
        gDbConnection->scalar(QStringLiteral("select max(%1(rtrim(code))) from MediMast").arg(lenFn))));
    PrintField& desc = m_cols[Desc];
    desc = {1500, true, 0};
    const struct {
        Col col;
        const char* sw;
    } optional[] = {{Group, "pgroup"}, {Sno, "PSNO"},      {Icode, "picode"}, {Unit, "punit"},  {Disc, "pdis"},
                    {Mrp, "MRP"},      {Tax, "showtaxp"}, {Batch, "BatchNo"}, {Expiry, "ExpiryDt"}};
    // Paired by position with optional, so an entry added to one list needs its partner at the
    // same place in the other. The code column gets 140 twips a character: a longest code of 6
    // characters gives 840.
    const int defaults[] = {800, 400, codeLength * 140, 600, 650, 650, 650, 750, 850};
    for (int i = 0; i < int(std::size(optional)); ++i) {
        PrintField& f = m_cols[optional[i].col];
        const int def = defaults[i];
        const bool on = m_layout.number(QLatin1String(optional[i].sw)) == 1;
        f.visible = on;
        if (on) {
            const double w = getLengthColumn(kColumns[optional[i].col].colty, def);
            f.length = roundEven(w);
            // The item code gives the description 140, not its whole default width.
            desc.length = roundEven(desc.length + (optional[i].col == Icode ? 140 : def) - w);
        } else {
            // A hidden serial number, for example, widens the description by 400.
            desc.length += def;
            // Works because the loop reaches Icode before Unit. In the other order the assignment
            // to f.length would overwrite the added 600.
            if (optional[i].col == Unit)
                m_cols[Icode].length += 600;
        }
    }
    // These three have no switch in the layout. A rate column set by hand to 1 inch is 1440 wide,
    // 640 over its default, and the description gives up those 640.
    const std::pair<Col, int> always[] = {{Rate, 800}, {Qty, 800}, {Amount, 1200}};
    for (const auto& [col, def] : always) {
        const double w = getLengthColumn(kColumns[col].colty, def);
        m_cols[col] = {roundEven(w), true, 0};
        desc.length = roundEven(def - w + desc.length);
    }

    const int vline = m_layout.whole(QStringLiteral("vline"));
    const int T = m_runningTop;
    Section& ph = m_doc.section(QStringLiteral("PH"), 1);
    m_captionTop = T;
    // 0 marks the edge as not yet known. With vline at 1 each column that is drawn sets it again,
    // so the last one decides.
    m_rightEdge = vline == 0 ? 11200 : 0;
    int left = 60;
    {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select code from billpos where tc = ? order by pos"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
        for (; !rs.eof(); rs.moveNext())
            m_columnCodes << common::toText(rs.value(0));
    }
    // Columns read through textOr can be renamed in the layout row, with the word given here as
    // the fallback. SNo, Disc %, MRP and Amount are fixed.
    const auto caption = [this](Col c) -> QString {
        switch (c) {
        case Group: return m_layout.textOr(QStringLiteral("groupas"), QStringLiteral("Group")).trimmed();
        case Sno: return QStringLiteral("SNo");
        case Icode: return m_layout.textOr(QStringLiteral("showcodeas"), QStringLiteral("Item"));
        case Unit: return m_layout.textOr(QStringLiteral("showunitas"), QStringLiteral("Unit"));
        case Disc: return QStringLiteral("Disc %");
        case Mrp: return QStringLiteral("MRP");
        case Tax: return m_layout.textOr(QStringLiteral("taxpas"), QStringLiteral("Tax%")).trimmed();
        case Batch: return m_layout.textOr(QStringLiteral("batchas"), QStringLiteral("Batch")).trimmed();
        case Expiry: return m_layout.textOr(QStringLiteral("expiryas"), QStringLiteral("Expiry date")).trimmed();
        case Rate: return m_layout.textOr(QStringLiteral("showrateas"), QStringLiteral("Rate"));
        case Qty: return m_layout.textOr(QStringLiteral("showqtyas"), QStringLiteral("Qty"));
        case Amount: return QStringLiteral("Amount");
        case Desc: return m_layout.textOr(QStringLiteral("showdescas"), QStringLiteral("Description"));
        default: return {};
        }
    };
    for (const QString& code : m_columnCodes) {
        // Unknown codes and hidden columns are skipped here and in detailLines by the same test,
        // which keeps captions and values in step. Change both loops together.
        const int c = columnOf(code);
        if (c < 0 || !m_cols[c].visible)
            continue;
        text(ph, m_layout.exists() ? caption(Col(c)) : QString(), left, T + 20, m_cols[c].length, 260, false,
             kColumns[c].right);
        // Leaves 40 twips between columns. An amount column at 9000 with width 1200 puts its line
        // at 10240, and its edgeOffset of 30 puts the table's edge at 10270.
        left += m_cols[c].length + 40;
        if (vline == 1) {
            // The line starts in the page header and ends in the first report footer section, so
            // it runs down through the detail lines.
            ReportObject& line = ph.addSpanningLine(left, T + 20, left, reportdoc::Area::ReportFooter, 0, 0);
            line.endIndex = 1;
            m_rightEdge = left + kColumns[c].edgeOffset;
            if (c != Amount)
                left += 40;
        }
    }
    if (m_rightEdge == 0)
        m_rightEdge = 11200;   // no column line was drawn: the rules end where they would without lines
    if (m_layout.whole(QStringLiteral("shadeeff")) == 1)
        ph.addBox(20, T + 10, m_rightEdge - 20, 300).fill = kGrey;
    // The caption row is 300 high; detailLines draws the rule under it at this position.
    m_runningTop = T + 300;
    ph.addLine(20, m_headingTop, m_rightEdge, m_headingTop);
}

// Finishes the page header, which had to wait for m_rightEdge, then places one field per visible
// column in the detail section. It also records where quantity and amount stand, so it must run
// before totalsAndCharges.
void GrnDocPrint::detailLines()
{
    Section& ph = m_doc.section(QStringLiteral("PH"), 1);
    if (m_layout.whole(QStringLiteral("hidepageno")) == 0) {
        // Wide enough for "Page 10 of 12"; it ends at the table's right edge.
        ReportObject& o = ph.addSpecial(reportdoc::Special::PageNofM, m_rightEdge - kPageNoWidth, m_headingTop - 260,
                                        kPageNoWidth);
        o.name = QStringLiteral("PageHeaderValue");
        o.font.name = QStringLiteral("Arial");
        o.align = Align::Right;
    }
    ReportObject& total = ph.addSpecial(reportdoc::Special::TotalPages, m_rightEdge - kPageNoWidth, m_headingTop - 260,
                                        kPageNoWidth);
    total.name = QStringLiteral("PageTotalValue");
    total.suppress = true;
    // Parts the left and right halves of the heading block, from its top down to the caption row.
    ph.addLine(6050, m_headingTop, 6050, m_captionTop);
    ph.addLine(20, m_captionTop, m_rightEdge, m_captionTop);
    ph.addLine(20, m_runningTop, m_rightEdge, m_runningTop);
    if (m_layout.whole(QStringLiteral("shadeeff")) == 1)
        ph.addBox(6070, m_gateRowTop, m_rightEdge - 6070, 260).fill = kGrey;
    ph.addLine(6070, m_gateRowTop + 250, m_rightEdge, m_gateRowTop + 250);

    const int rateDecimals = roundEven(common::toDouble(common::getTuningValue(QStringLiteral("SYimrtdecim"), QString())));
    const int vline = m_layout.whole(QStringLiteral("vline"));
    Section& d = m_doc.section(QStringLiteral("D"), 1);
    // Starts 10 twips to the right of the first caption. Without column lines both loops advance
    // by width + 40, so each value keeps that distance from its caption.
    int left = 70;
    for (const QString& code : m_columnCodes) {
        const int c = columnOf(code);
        if (c < 0 || !m_cols[c].visible)
            continue;
        // The names assigned below must exist in the data set by build, since addField refers to a
        // column by name.
        QString field;
        switch (Col(c)) {
        case Sno: field = QStringLiteral("sno"); break;
        case Batch: field = QStringLiteral("batch"); break;
        case Expiry: field = QStringLiteral("expirydate"); break;
        case Mrp: field = QStringLiteral("mrp"); break;
        case Tax: field = QStringLiteral("tax"); break;
        case Group:
            // showgroupfmt picks between igrp and grpname, as showratefmt does between rate and
            // effrate further down.
            field = m_layout.number(QStringLiteral("showgroupfmt")) == 0 ? QStringLiteral("igrp") : QStringLiteral("grpname");
            break;
        case Icode: field = QStringLiteral("icode"); break;
        case Desc: field = QStringLiteral("descr"); break;
        case Qty: field = QStringLiteral("qty"); break;
        case Unit: field = QStringLiteral("unit"); break;
        case Rate:
            field = m_layout.number(QStringLiteral("showratefmt")) == 0 ? QStringLiteral("rate") : QStringLiteral("effrate");
            break;
        case Disc: field = QStringLiteral("disc"); break;
        case Amount: field = QStringLiteral("amt"); break;
        default: break;
        }
        ReportObject& o = d.addField(field, left, 40, m_cols[c].length, 260);
        o.font.name = QStringLiteral("Arial");
        // squeezedesc sets the description in size 7 so that more of it fits the same width.
        o.font.size = c == Desc && m_layout.whole(QStringLiteral("squeezedesc")) == 1 ? 7 : 10;
        if (c == Qty) {
            // The sum in the report footer starts 150 twips left of the column.
            m_cols[Qty].leftpos = left - 150;
            o.decimals = m_qtyDecimals;
        } else if (c == Rate) {
            o.decimals = rateDecimals;
        } else if (c == Desc) {
            o.canGrow = m_layout.whole(QStringLiteral("wrap")) != 0;
        } else if (c == Amount) {
            // The totals, charges and net amount are all placed at this position, which lines them
            // up under the column.
            m_amountLeft = left;
            // Line amounts read like the totals under them: two decimals, grouped.
            o.format = [](const QVariant& v) { return v.isNull() ? QString() : amountText(common::toDouble(v)); };
        }
        // Must name the same columns as those marked right in kColumns, or captions and values
        // would be aligned to different sides.
        if (c == Sno || c == Mrp || c == Tax || c == Disc || c == Amount || c == Qty || c == Rate)
            o.align = Align::Right;
        left += m_cols[c].length + (vline != 0 ? 80 : 40);
    }
}

// Writes the report footer from the top down, 280 twips a row. With two charges the total is at
// 20, the charges at 300 and 580, the net amount at 860 and the words at 1190. m_wordsTop and
// m_runningTop carry that last figure to closingBlock.
void GrnDocPrint::totalsAndCharges()
{
    if (m_layout.whole(QStringLiteral("showTotal")) == 1)
        m_doc.section(QStringLiteral("RF"), 1).printAtBottomOfPage = true;
    Section& cs = m_doc.section(m_closing, 1);
    cs.addLine(20, 0, m_rightEdge, 0);
    int top = 20;
    const double gtot = m_header.number(QStringLiteral("gtot"));
    const QString taxhead = m_header.text(QStringLiteral("taxhead")).trimmed();
    const QString form = m_header.text(QStringLiteral("Form")).trimmed();
    const QString taxName = common::getFieldWhere(QStringLiteral("code"), m_header.text(QStringLiteral("taxhead")),
                                                  QStringLiteral("stax"), QStringLiteral("name"));
    QString note;
    // The tax name is put in front only when a tax head is set and its rate is 0: form "C" then
    // prints as the tax name followed by " Against form C", otherwise as "Against form C".
    if (!form.isEmpty())
        note = !taxhead.isEmpty() && m_header.number(QStringLiteral("staxp")) == 0
                   ? taxName + QStringLiteral(" Against form ") + form
                   : QStringLiteral("Against form ") + form;
    if (!note.isEmpty())
        text(cs, note, 70, top, 7000, 260);
    const int amountWidth = m_cols[Amount].length;
    text(cs, QStringLiteral("Total"), totalsCaptionLeft, top, 1800, 260, true);
    // Unlike the amounts around it, this figure is summed by the report from the detail rows.
    if (m_layout.number(QStringLiteral("showqtytot")) != 0 && m_cols[Qty].visible) {
        ReportObject& q = m_doc.section(QStringLiteral("RF"), 1)
                              .addSummary(QStringLiteral("qty"), reportdoc::SummaryKind::Sum, -1, m_cols[Qty].leftpos,
                                          top, m_cols[Qty].length, 260);
        q.font.name = QStringLiteral("Arial");
        q.font.bold = true;
        q.decimals = m_qtyDecimals;
    }
    text(cs, amountText(gtot), m_amountLeft, top, amountWidth, 260, true, true);
    top += 280;
    // The row with anySign set prints for any value but 0, so a negative tax or cartage appears;
    // the others need a value above 0. A skipped charge takes no space, and the next one moves up.
    const struct {
        const char* field;
        QString caption;
        bool anySign;
        int width;
    } charges[] = {{"exduty", QStringLiteral("Excise"), false, 1800},
                   {"educess", QStringLiteral("Cess"), false, 1800},
                   {"staxamt", taxName, true, 1800},
                   {"packgood", QStringLiteral("Packing and forwarding"), false, 2500},
                   {"cartage", QStringLiteral("Cartage"), true, 1800},
                   {"mischarge", QStringLiteral("Misc. Charges"), false, 1800}};
    for (const auto& ch : charges) {
        const double v = m_header.number(QLatin1String(ch.field));
        if (ch.anySign ? v == 0 : v <= 0)
            continue;
        text(cs, ch.caption, totalsCaptionLeft, top, ch.width, 260, true);
        text(cs, amountText(v), m_amountLeft, top, amountWidth, 260, true, true);
        top += 280;
    }
    const double ramt = m_header.number(QStringLiteral("ramt"));
    cs.addLine(20, top, m_rightEdge, top).color = kRule;
    text(cs, QStringLiteral("Net Amount"), totalsCaptionLeft, top, 1800, 260, true);
    text(cs, amountText(ramt), m_amountLeft, top, amountWidth, 260, true, true);
    // The row of words starts 330 below the net amount, so the rule drawn at this height falls
    // between the two.
    m_wordsTop = top + 330;
    QString subUnit = QStringLiteral("Paise");
    bool indian = true;
    text(cs, QStringLiteral("Rupees ") + common::amountInWords(ramt, subUnit, indian, false) + QStringLiteral(" only"),
         70, m_wordsTop, 7300, 260, true)
        .canGrow = true;
    cs.addLine(20, m_wordsTop, m_rightEdge, m_wordsTop).color = kRed;
    if (m_layout.whole(QStringLiteral("shadeeff")) == 1)
        cs.addBox(20, m_wordsTop, m_rightEdge - 20, 280).fill = kGrey;
    m_runningTop = m_wordsTop;
}

// Adds the optional texts at the end of the report, then the page foot and the outer frame. top
// moves down only for blocks that are switched on, so each starts below the one before it.
void GrnDocPrint::closingBlock()
{
    Section& cs = m_doc.section(m_closing, 1);
    int top = m_runningTop + 280;
    if (m_layout.number(QStringLiteral("showprvbal")) == 1) {
        top += 280;
        // The bound is 23:59 on the bill's day, whatever time bdate holds. A bill date that cannot
        // be read falls back to 30 December 1899.
        const QDateTime bound(common::toDate(m_header.value(QStringLiteral("bdate")), QDateTime(QDate(1899, 12, 30), QTime()))
                                  .date(),
                              QTime(23, 59));
        const double balance = common::getLedgerBalance(m_header.text(QStringLiteral("acode")), bound, true);
        // A zero or negative balance prints nothing.
        if (balance > 0) {
            text(cs, QStringLiteral("Outstanding Balance: Rs. ") + amountText(balance), 40, top, 11000, 260);
            top += 280;
        }
    }
    if (m_layout.whole(QStringLiteral("narr")) == 1) {
        text(cs, m_header.text(QStringLiteral("billdesc")), 40, top, 11000, 260).canGrow = true;
        top += 280;
    }
    if (m_layout.whole(QStringLiteral("printbillcomm")) == 1 && !richIsBlank(m_billComm)) {
        ReportObject& o = cs.addField(QStringLiteral("billcomm"), 40, top, 11000, 200);
        o.font.name = QStringLiteral("Arial");
        o.format = richFieldFormat();
        o.canGrow = true;
        top += 280;   // the report foot goes below the comment, not over it
    }
    if (!richIsBlank(m_repFoot)) {
        // A foot text needs a height of at least 100 twips. Below that the user is told and the
        // document is still built without it.
        if (m_repFootHt >= 100) {
            ReportObject& o = cs.addField(QStringLiteral("repfoot"), 40, top, 11000, m_repFootHt);
            o.font.name = QStringLiteral("Arial");
            o.format = richFieldFormat();
        } else {
            ui::dialogs().msgBox(QStringLiteral("Please set the report Footer height to print report footer"));
        }
    }
    Section& pf3 = m_doc.section(QStringLiteral("PF"), 3);
    const bool borders = m_layout.whole(QStringLiteral("hideborder")) == 0;
    if (borders)
        pf3.addLine(20, 0, m_rightEdge, 0);
    if (m_footHt > 0) {
        ReportObject& o = pf3.addField(QStringLiteral("foot"), 0, 40, 11000, m_footHt);
        o.font.name = QStringLiteral("Arial");
        o.format = richFieldFormat();
    }
    // The fourth page footer section, with no height, is where the frame lines below end when they
    // run to the foot of the page.
    m_doc.addSection(QStringLiteral("PF")).height = 0;
    if (borders && m_footHt > 0)
        pf3.addLine(20, m_footHt, m_rightEdge, m_footHt);
    if (m_layout.whole(QStringLiteral("vline")) == 1) {
        Section& ph = m_doc.section(QStringLiteral("PH"), 1);
        const bool toFoot = m_layout.whole(QStringLiteral("showTotal")) == 1;
        for (int x : {20, m_rightEdge}) {
            // With showTotal at 1 the left and right frame lines run to the page footer. Otherwise
            // they stop in the report footer at the row of words, which is why m_wordsTop must be
            // set by now.
            ReportObject& l = toFoot ? ph.addSpanningLine(x, m_headingTop, x, reportdoc::Area::PageFooter, 0, 0)
                                     : ph.addSpanningLine(x, m_headingTop, x, reportdoc::Area::ReportFooter, 0, m_wordsTop);
            l.endIndex = toFoot ? 4 : 1;
            l.color = kRule;
        }
    }
}

}  // namespace grnbill
