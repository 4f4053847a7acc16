/*
 * Lays out an A5 bill as a report document: build() reads settings and bill, then runs readBill,
 * heading, columns, detail and totals in that order. The steps pass results on through members,
 * among them m_codes and m_cols for the columns, m_ruleRight for the right edge, m_amountLeft for
 * the money column and m_curTop as the running height. Positions are in twips, 1440 to the inch.
 * Line values travel in a data table to whose column names the placed fields refer. An unknown
 * bill gives a blank page, and missing column positions end the layout after the heading.
 */
#include "prints/grnbill/A5BillPrint.h"
#include "posting/billheads.h"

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
#include "platform/vb/Rounding.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

namespace grnbill {

using reportdoc::Align;
using reportdoc::ReportObject;
using reportdoc::Section;

namespace {
const QColor kGrey(200, 200, 200);
const QColor kRule(2, 0, 0);
const QColor kRed(200, 0, 0);
// Applied to the built-in widths in columns() and not to those read from billpos: the description
// starts at 2200 * 0.62 = 1364 twips.
constexpr double kScale = 0.62;   // five eighths, to two places

// code is the column's name in billpos, colty the number by which getLengthColumn is asked for a
// width, and right the alignment of the heading text. ruleOffset is taken off the position of the
// rule after the column to find where horizontal lines end.
struct ColumnDef {
    const char* code;
    int colty;
    bool right;
    int ruleOffset;
};
// The order must match the Col enumeration: columnOf returns an index into this table that also
// serves for m_cols and is cast to Col, and columns() uses a Col as index here.
const ColumnDef kColumns[] = {
    {"GROUP", 11, false, 15},        {"SNO", 4, true, 30},           {"ICODE", 1, false, 30},
    {"UNIT", 6, false, 15},          {"QTY2", 20, false, 0},         {"MANUFACT DATE", 12, false, 15},
    {"EXPIRY DATE", 15, false, 15},  {"BATCH", 14, false, 15},       {"TAX%", 17, false, 15},
    {"COMPANY", 13, false, 15},      {"DISCOUNT %", 8, true, 15},    {"RATE", 5, true, 15},
    {"QTY", 3, true, 30},            {"AMOUNT", 10, true, 0},        {"DESCRIPTION", 2, false, 50},
};

// Spaces around the stored code and its letter case do not matter. An unknown code gives -1, which
// columns() and detail() skip.
int columnOf(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (c == QLatin1String(kColumns[i].code))
            return i;
    return -1;
}

// A value that is no date and a date up to and including 1 January 2000 both print as blank; 15
// March 2024 prints as Mar/24.
QString monthYear(const QVariant& v)
{
    const QDateTime d = common::toDate(v, QDateTime());
    return d.isValid() && d.date() > QDate(2000, 1, 1) ? d.toString(QStringLiteral("MMM/yy")) : QString();
}
}  // namespace

QString A5BillPrint::copyNoteCodeFor(const QString& tc)
{
    static const std::pair<const char*, const char*> map[] = {{"SA", "CR"}, {"PU", "W2"}, {"SR", "W5"}, {"PR", "W6"}};
    for (const auto& [from, to] : map)
        if (tc == QLatin1String(from))
            return QLatin1String(to);
    return {};
}

// Layouts have codes of their own: PU takes its notes from W2 but its layout from W, SR from W5
// and 02. The result selects the layout row in pageset and the column rows in billpos.
QString A5BillPrint::layoutCodeFor(const QString& tc)
{
    static const std::pair<const char*, const char*> map[] = {{"SA", "CR"}, {"PU", "W"}, {"SR", "02"},
                                                              {"ST", "ST"}, {"PR", "PR"}, {"CS", "W9"}};
    for (const auto& [from, to] : map)
        if (tc == QLatin1String(from))
            return QLatin1String(to);
    return copyNoteCodeFor(tc);
}

// Blank notes are left out, so a place in the list need not be the number of the note: with note1
// and note3 filled the list has two entries.
QStringList A5BillPrint::copyNotes(const QString& tc)
{
    const RowValues row = readRow(QStringLiteral("select * from pageset where code = ?"), {copyNoteCodeFor(tc)});
    QStringList notes;
    for (int i = 1; i <= 5; ++i) {
        const QString n = row.text(QStringLiteral("note%1").arg(i)).trimmed();
        if (!n.isEmpty())
            notes << n;
    }
    return notes;
}

// Relies on layoutCode, set in build(), and on manLen, set in readBill(), so both must have run up
// to that point.
double A5BillPrint::getLengthColumn(int colty, double deflength) const
{
    // With MANLEN 0 the default stands. Otherwise billpos gives the width in inches, so an ln of
    // 0.75 becomes 1080 twips, and a column without a row there keeps the default.
    if (manLen == 0)
        return deflength;
    QString code;
    for (const ColumnDef& d : kColumns)
        if (d.colty == colty)
            code = QLatin1String(d.code);
    // If a code is listed more than once, the first by pos decides, because one row is read.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select ln from billpos where tc = ? and code = ? order by pos"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {layoutCode, code});
    return rs.eof() ? deflength : common::toDouble(rs.value(0)) * 1440.0;
}

// Places a fixed text, 260 twips high, in Arial 7. The object is returned by reference so that a
// caller can go on changing it.
ReportObject& A5BillPrint::text(const QString& area, int sec, int left, int top, int width, const QString& t, bool bold,
                                bool right, bool grow)
{
    ReportObject& o = m_doc.section(area, sec).addText(t, left, top, width, 260);
    o.font.name = QStringLiteral("Arial");
    o.font.size = 7;
    o.font.bold = bold;
    o.align = right ? Align::Right : Align::Left;
    o.canGrow = grow;
    return o;
}

// Binds a field by name to the data table that readBill fills, so the name has to be one of
// data.names. rich sets the rich text format, used for the head, the page foot, the report foot
// and the bill comment.
ReportObject& A5BillPrint::field(const QString& area, int sec, int left, int top, int width, int height,
                                 const QString& name, bool right, bool grow, bool rich, int decimals)
{
    ReportObject& o = m_doc.section(area, sec).addField(name, left, top, width, height);
    o.font.name = QStringLiteral("Arial");
    o.font.size = 7;
    o.align = right ? Align::Right : Align::Left;
    o.canGrow = grow;
    o.decimals = decimals;
    if (rich)
        o.format = richFieldFormat();
    return o;
}

// Call it once per object: the run appends to m_codes and may shift the caption positions, and
// nothing here sets them back.
reportdoc::ReportDocument A5BillPrint::build()
{
    m_doc = reportdoc::ReportDocument::blankReport();
    m_doc.setPaperA5();
    m_doc.title = QStringLiteral("Crystal A5 Bill");
    // Two rows of pageset are in play. This one, under the copy-note code, only decides whether
    // amounts carry the currency symbol; m_layout, under the layout code, drives the rest.
    const RowValues noteRow = readRow(QStringLiteral("select * from pageset where code = ?"), {copyNoteCodeFor(m_tc)});
    showCurrName = noteRow.number(QStringLiteral("ShowCurrNameInAmt")) > 0;
    layoutCode = layoutCodeFor(m_tc);
    m_layout = readRow(QStringLiteral("select * from pageset where code = ?"), {layoutCode});
    m_bill = readRow(QStringLiteral("select * from bill where billno = ? and tc = ?"), {m_billno, m_tc});
    // Leaves before any data is attached, so the result is an A5 page with a title and nothing on
    // it.
    if (!m_bill.exists())
        return m_doc;
    readBill();
    heading();
    if (!columns())
        return m_doc;
    detail();
    totals();
    return m_doc;
}

void A5BillPrint::readBill()
{
    manLen = m_layout.whole(QStringLiteral("MANLEN"));
    m_headHt = m_layout.twips(QStringLiteral("HeadHT"));
    m_footHt = m_layout.twips(QStringLiteral("FootHT"));
    m_repFootHt = m_layout.twips(QStringLiteral("repFootHT"));
    // Pulls the left captions and the Total caption 500 twips to the left, which makes room for
    // the quantity sum that totals() prints under the same switch.
    if (m_layout.number(QStringLiteral("showqtytot")) != 0) {
        m_headCaptionWidth -= 500;
        m_totalCaptionLeft -= 500;
    }
    if (m_layout.exists())
        m_qtyDecimals = roundEven(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0"))));
    const QString acode = m_bill.text(QStringLiteral("acode"));
    // Bills that keep no separate party name carry it in their name.
    m_party = m_bill.value(QStringLiteral("partyname")).isValid() ? m_bill.text(QStringLiteral("partyname"))
                                                                 : m_bill.text(QStringLiteral("name"));
    // For these two types the name comes from the client table by account code and replaces the
    // one stored on the bill.
    if (m_tc == QLatin1String("PU") || m_tc == QLatin1String("PR"))
        m_party = common::getFieldByCode(acode, QStringLiteral("client"));
    // Appended to the head text below, hence the leading blank. It therefore prints only where
    // heading() places the head field, which needs a filled cryhead and a head height.
    m_incomplete = m_bill.number(QStringLiteral("IsrunningBill")) == 1 ? QStringLiteral(" Incomplete Bill") : QString();
    // A bill without a usable date falls back to 30 December 1899, day zero of VB dates.
    QDateTime date = common::toDate(m_bill.value(QStringLiteral("Date")), QDateTime(QDate(1899, 12, 30), QTime()));
    // The time prints only if both switches allow it: sysReqTime, off by default, and syshdtime,
    // on by default. Then 14:25:40 is cut to 14:25; in other cases, and at midnight, the date
    // stands alone.
    if (!common::isYes(common::getTuningValue(QStringLiteral("sysReqTime"), QStringLiteral("N"))))
        date.setTime(QTime(0, 0));
    if (common::isYes(common::getTuningValue(QStringLiteral("syshdtime"), QStringLiteral("Y"))))
        date.setTime(QTime(date.time().hour(), date.time().minute()));
    else
        date.setTime(QTime(0, 0));
    m_billDate = date.toString(QStringLiteral("dd/MM/yyyy"));
    if (date.time() != QTime(0, 0))
        m_billDate += date.toString(QStringLiteral(" hh:mm"));
    m_doctor = m_bill.text(QStringLiteral("consname"));
    if (!m_bill.text(QStringLiteral("CCODE")).trimmed().isEmpty())
        m_doctor += QStringLiteral(" (") + m_bill.text(QStringLiteral("CCODE")).trimmed() + QStringLiteral(")");
    const QString type = common::getFieldWhere(QStringLiteral("code"), m_bill.text(QStringLiteral("taxhead")),
                                               QStringLiteral("stax"), QStringLiteral("type"))
                             .trimmed()
                             .toUpper();
    // Becomes the caption of the STAX line in totals().
    m_taxHeading = type == QLatin1String("C")   ? QStringLiteral("Central Sales Tax")
                   : type == QLatin1String("L") ? QStringLiteral("VAT")
                                                : QStringLiteral("Tax");
    // The client's address, found by account code. The patient's address is stored on the bill and
    // printed by heading() under a switch of its own.
    m_partyAddr = readRow(QStringLiteral("select * from client where code = ?"), {acode})
                      .text(QStringLiteral("addr1"))
                      .trimmed()
                      .toUpper();

    // The lines with what each column shows; the rich texts ride on every line.
    QString reptype = m_layout.text(QStringLiteral("reptype")).trimmed().toUpper();
    // An existing layout knows two orders: G sorts by group and item name, and anything else
    // counts as S and keeps the order of the bill.
    if (m_layout.exists() && reptype != QLatin1String("G"))
        reptype = QStringLiteral("S");
    const QString order = reptype == QLatin1String("S") ? QStringLiteral(" order by billtr.sno")
                                                        : QStringLiteral(" order by igroup.name, item.name, billtr.sno");
    // The outer joins keep a bill line whose item or group is missing from its master table; inner
    // joins would drop the line from the print.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select billtr.*, item.name as itemname, item.grp as itemgrp, item.itemMake as itemmake, "
                       "igroup.name as linegroup from billtr left outer join item on billtr.icode = item.code "
                       "left outer join igroup on billtr.igrp = igroup.code "
                       "where billtr.billno = ? and billtr.tc = ?") + order,
        db::CursorType::Static, db::LockType::ReadOnly, {m_billno, m_tc});
    // Asked once before the loop, since a database may not have this table. The company column is
    // then left blank instead of failing on each line.
    const bool makers = gDbConnection->tableExists(QStringLiteral("chemMakeMaster"));
    reportdoc::DataTable data;
    // The order matters: each row below gives its values by position, so a name added here needs
    // its value at the same place there. The batch column is filled from codefld1.
    data.names = QStringList{"batch", "dtmandate", "dtexpdate", "company", "billno", "igrp", "icode", "billtrqty",
                             "qty2", "descr", "rate", "discp", "taxp", "addp", "amt", "unit", "sno", "tc", "head",
                             "foot", "repfoot", "billcomm", "effrate", "grpname", "descgrp", "grossamt"};
    const QString head = m_layout.text(QStringLiteral("cryhead")) + m_incomplete;
    for (; !rs.eof(); rs.moveNext()) {
        const RowValues r(rs);
        const double qty = r.number(QStringLiteral("qty"));
        const double amt = r.number(QStringLiteral("amt"));
        const QString groupName = common::getFieldWhere(QStringLiteral("code"), r.text(QStringLiteral("itemgrp")),
                                                        QStringLiteral("igroup"), QStringLiteral("name"));
        const QString company = makers ? common::getFieldWhere(QStringLiteral("Code"), r.text(QStringLiteral("itemmake")),
                                                               QStringLiteral("chemMakeMaster"), QStringLiteral("Name"))
                                       : QString();
        // As text the quantity keeps its trailing zeros: with two decimals 2.5 shows as 2.50.
        // Without decimals the plain number goes in.
        const QVariant shownQty = m_qtyDecimals > 0 ? QVariant(vb::fixedText(qty, m_qtyDecimals)) : QVariant(qty);
        // The value after billcomm is effrate, the amount per unit: 90 for a quantity of 4 gives
        // 22.5. For a zero quantity the amount itself stands in, which avoids a division by zero.
        data.rows.push_back({r.text(QStringLiteral("codefld1")), monthYear(r.value(QStringLiteral("manfdate"))),
                             monthYear(r.value(QStringLiteral("expdt"))), company, r.text(QStringLiteral("billno")),
                             r.text(QStringLiteral("igrp")), r.text(QStringLiteral("icode")), shownQty,
                             r.number(QStringLiteral("qty2")), r.text(QStringLiteral("itemname")),
                             r.number(QStringLiteral("rate")), r.number(QStringLiteral("discp")),
                             r.number(QStringLiteral("taxp")), r.number(QStringLiteral("addp")), amt,
                             r.text(QStringLiteral("unit")), r.number(QStringLiteral("sno")), r.text(QStringLiteral("tc")),
                             head, m_layout.text(QStringLiteral("cryfoot")), m_layout.text(QStringLiteral("CRYREPFOOT")),
                             m_bill.text(QStringLiteral("billcomm")), qty == 0 ? amt : amt / qty, groupName,
                             groupName.trimmed() + QLatin1Char(' ') + r.text(QStringLiteral("itemname")),
                             r.number(QStringLiteral("grossamt"))});
    }
    m_doc.setData(std::move(data));
}

void A5BillPrint::heading()
{
    // The first page foot section is emptied and two more are added; totals() puts the foot text
    // into section 3 and then adds the one at which full-length rules end.
    m_doc.section(QStringLiteral("PF"), 1).height = 0;
    m_doc.addSection(QStringLiteral("PF"));
    m_doc.addSection(QStringLiteral("PF"));
    // Margins are stored in inches: 0.25 becomes 360 twips.
    m_doc.marginTop = roundEven(m_layout.number(QStringLiteral("tmargin")) * 1440.0);
    m_doc.marginLeft = roundEven(m_layout.number(QStringLiteral("lmargin")) * 1440.0);
    m_doc.marginBottom = roundEven(m_layout.number(QStringLiteral("bottommargin")) * 1440.0);
    m_doc.marginRight = 0;
    m_doc.section(QStringLiteral("RH"), 1).height = 0;
    if (!richIsBlank(m_layout.text(QStringLiteral("cryhead"))) && m_headHt > 0)
        field(QStringLiteral("PH"), 1, 70, 50, 7500, m_headHt, QStringLiteral("head"), false, false, true, 0);
    const QString pic = m_layout.text(QStringLiteral("picfile")).trimmed();
    // A relative file name is looked up in the program folder, while QDir::filePath returns an
    // absolute one as it is. A missing file just leaves the picture out.
    if (!pic.isEmpty() && QFileInfo::exists(QDir(sys::programFolder()).filePath(pic)))
        m_doc.section(QStringLiteral("PH"), 1)
            .addPicture(QImage(QDir(sys::programFolder()).filePath(pic)), m_layout.twips(QStringLiteral("logoleft")),
                        m_layout.twips(QStringLiteral("logotop")), m_layout.twips(QStringLiteral("logowd")),
                        m_layout.twips(QStringLiteral("logoht")));
    // The head height is kept free even if the head text is blank: with 1440 twips the party line
    // starts at 1490.
    m_partyTop = 50 + m_headHt;
    const QString ph = QStringLiteral("PH");
    text(ph, 1, 70, m_partyTop, 1200, QStringLiteral("Name"), true, false);
    text(ph, 1, 1270, m_partyTop, 4800, m_party, true, false);
    if (m_layout.whole(QStringLiteral("showinvoice")) == 1) {
        text(ph, 1, 6070, m_partyTop, 1400, m_layout.text(QStringLiteral("INVOICEAS")), true, false);
        text(ph, 1, 7470, m_partyTop, 1200, m_billno, true, false);
    }
    text(ph, 1, 8670, m_partyTop, 500, QStringLiteral("Date"), true, false);
    text(ph, 1, 9170, m_partyTop, 2000, m_billDate, true, false);
    int rowTop = m_partyTop;
    // Moves down 280 twips before printing, so rowTop is the top of the last printed row, at first
    // the party line, and optional rows close up without gaps. A null caption prints the value
    // alone, as for the second address line.
    const auto row = [&](const QString& caption, const QString& value, int width = 4800) {
        rowTop += 280;
        if (!caption.isNull())
            text(ph, 1, 70, rowTop, 1200, caption, true, false);
        text(ph, 1, 1270, rowTop, width, value, true, false);
    };
    if (m_tc == QLatin1String("ST"))
        row(QStringLiteral("Against Bill"), m_bill.text(QStringLiteral("agnsbill")), 4900);
    if (!m_bill.text(QStringLiteral("ROOMNO")).trimmed().isEmpty()) {
        const QString cap = common::getTuningValue(QStringLiteral("syisRoomCap"), QString());
        row(cap.trimmed().isEmpty() ? QStringLiteral("Room No") : cap, m_bill.text(QStringLiteral("ROOMNO")));
    }
    const QString mobile = m_bill.text(QStringLiteral("mobile")).trimmed();
    if (common::isYes(common::getTuningValue(QStringLiteral("syssmnib"), QStringLiteral("N"))) && !mobile.isEmpty())
        row(QStringLiteral("Mobile No."), mobile);
    const QString addr1 = m_bill.text(QStringLiteral("pataddress1")).trimmed();
    if (common::isYes(common::getTuningValue(QStringLiteral("sysspaib"), QStringLiteral("N"))) && !addr1.isEmpty()) {
        row(QStringLiteral("Address"), addr1);
        const QString addr2 = m_bill.text(QStringLiteral("pataddress2")).trimmed();
        if (!addr2.isEmpty())
            row(QString(), addr2);
    }
    if (!m_doctor.trimmed().isEmpty())
        row(QStringLiteral("Doctor"), m_doctor);
    if (!m_bill.text(QStringLiteral("PATTYPE")).trimmed().isEmpty())
        row(QStringLiteral("Patient Type"), m_bill.text(QStringLiteral("PATTYPE")));
    // One row below the last one printed. The column headings start here unless the client's
    // address comes in between.
    m_curTop = rowTop + 280;
    if (m_layout.whole(QStringLiteral("paddr")) == 1 && !m_partyAddr.isEmpty()) {
        text(ph, 1, 70, m_curTop, 1200, QStringLiteral("Address"), true, false);
        text(ph, 1, 1270, m_curTop, 4800, m_partyAddr, true, false);
        m_curTop += 280;
    }
}

// Settles visibility, width and order of the columns, then draws headings and frame. Returns
// false, after a message to the user, when billpos has no rows for the layout.
bool A5BillPrint::columns()
{
    // SQL Server names this function len; SQLite and PostgreSQL name it length.
    const QString lenFn = common::isSqlite(gDbType) || common::isPgsql(gDbType) ? QStringLiteral("length")
                                                                               : QStringLiteral("len");
    // scalar takes a single value from a query without an order, so the code of one item sets the
    // default width: 6 characters give 6 * 140 * 0.62, about 521 twips.
    const int codeLength = roundEven(common::toDouble(gDbConnection->scalar(QStringLiteral("select %1(code) from item").arg(lenFn))));
    PrintField& desc = m_cols[Desc];
    desc = {roundEven(2200 * kScale), true, 0};
    // Running width of the description, which takes what the other columns leave. Each step adds
    // that column's share and, if it is printed, subtracts its real width.
    double D = desc.length;
    // Column, switch, default, share of the description when printed / not printed.
    const struct {
        Col col;
        const char* sw;
        double def, sharePrinted, shareNot;
    } steps[] = {
        {Group, "pgroup", 400 * kScale, 0, 0},
        {Sno, "PSNO", 400 * kScale, 400 * kScale, 400 * kScale},
        {Icode, "picode", codeLength * 140 * kScale, 2000 * kScale, 2000 * kScale + 300},
        {Unit, "punit", 600 * kScale, 600 * kScale, 600 * kScale},
        {Qty2, "showqty2", 600 * kScale, 600 * kScale, 600 * kScale},
        {MfgDate, "manufacturingdate", 800 * kScale, 0, 0},
        {ExpDate, "ExpiryDt", 800 * kScale, 0, 0},
        {Batch, "BatchNo", 1100 * kScale, 0, 1100 * kScale},
        {Taxp, "showtaxp", 400 * kScale, 0, 400 * kScale},
        {Company, "printCompany", 1000 * kScale, 0, 0},
        {Discp, "pdis", 650 * kScale, 650 * kScale, 650 * kScale},
        {Rate, nullptr, 800 * kScale, 800 * kScale, 0},
        {Qty, nullptr, 500 * kScale, 1000 * kScale, 0},
        {Amount, nullptr, 1300 * kScale, 1300 * kScale, 0},
    };
    // Taken alone, SNO has a share of 248 and a default width of 248, so printing it at the
    // default leaves 1364 unchanged. A billpos width of 400 brings it down to 1212, and a
    // switched-off SNO raises it to 1612.
    for (const auto& s : steps) {
        PrintField& f = m_cols[s.col];
        // Rate, quantity and amount have no switch and are visible whatever the layout says; the
        // others need a value of exactly 1.
        f.visible = !s.sw || m_layout.number(QLatin1String(s.sw)) == 1;
        if (f.visible) {
            f.length = roundEven(getLengthColumn(kColumns[s.col].colty, s.def));
            D = roundEven(s.sharePrinted + D - f.length);
        } else {
            D = roundEven(s.shareNot + D);
        }
    }
    desc.length = int(D);

    // Kept aside because m_curTop moves on, while the frame drawn below still needs the top of the
    // heading row.
    m_headingTop = m_curTop;
    {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select code from billpos where tc = ? order by pos"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
        for (; !rs.eof(); rs.moveNext())
            m_codes << common::toText(rs.value(0));
    }
    if (m_codes.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Bills position are not set properly"));
        return false;
    }
    const int vline = m_layout.whole(QStringLiteral("vline"));
    m_curTop = m_headingTop + 20;
    // Without rules the right edge is fixed. Otherwise 0 marks it as not yet known, and the loop
    // derives it from the columns it places.
    m_ruleRight = vline == 0 ? 10700 : 0;
    int left = 60;
    // The wording comes from the layout with a built-in text as fallback; only SNo, Disc % and the
    // amount, with its currency symbol, are fixed.
    const auto caption = [this](Col c) -> QString {
        switch (c) {
        case Group: return m_layout.textOr(QStringLiteral("groupas"), QStringLiteral("Group")).trimmed();
        case Sno: return QStringLiteral("SNo");
        case Icode: return m_layout.textOr(QStringLiteral("showcodeas"), QStringLiteral("Item"));
        case Unit: return m_layout.textOr(QStringLiteral("showunitas"), QStringLiteral("Unit"));
        case MfgDate: return m_layout.textOr(QStringLiteral("manufDateAs"), QStringLiteral("Manufacturing Date")).trimmed();
        case ExpDate: return m_layout.textOr(QStringLiteral("expiryas"), QStringLiteral("Expiry date")).trimmed();
        case Batch: return m_layout.textOr(QStringLiteral("batchas"), QStringLiteral("Batch")).trimmed();
        case Taxp: return m_layout.textOr(QStringLiteral("taxpas"), QStringLiteral("Tax%")).trimmed();
        case Company: return m_layout.textOr(QStringLiteral("printcompanyas"), QStringLiteral("Manufacturer")).trimmed();
        case Discp: return QStringLiteral("Disc %");
        case Rate: return m_layout.textOr(QStringLiteral("showrateas"), QStringLiteral("Rate"));
        case Qty: return m_layout.textOr(QStringLiteral("showqtyas"), QStringLiteral("Qty"));
        case Amount: return QStringLiteral("Amount(") + common::currencySymbol() + QStringLiteral(".)");
        case Desc: return m_layout.textOr(QStringLiteral("showdescas"), QStringLiteral("Description"));
        default: return {};
        }
    };
    for (const QString& code : m_codes) {
        const int c = columnOf(code);
        // detail() must skip by the same rule, or the values would no longer stand under their
        // headings.
        if (c < 0 || c == Qty2 || !m_cols[c].visible)
            continue;
        // totals() places the quantity sum at this position. For quantity and rate it lies 150
        // twips to the left of the heading.
        m_cols[c].leftpos = c == Qty || c == Rate ? left - 150 : left;
        text(QStringLiteral("PH"), 1, left, m_curTop, m_cols[c].length, m_layout.exists() ? caption(Col(c)) : QString(),
             true, kColumns[c].right);
        // With SNO 248 wide as first column the next position is 60 + 248 + 40 = 348. With vline 1
        // a rule is drawn there, the right edge is noted as 348 - 30 = 318 and the next column
        // starts at 388.
        left += m_cols[c].length + 40;
        if (vline == 1) {
            if (c == Amount) {
                m_ruleRight = left + 30;
            } else {
                // Runs from the heading to the top of the report footer, so its length follows
                // from the number of lines on the bill.
                m_doc.section(QStringLiteral("PH"), 1)
                    .addSpanningLine(left, m_curTop, left, reportdoc::Area::ReportFooter, 0, 0)
                    .endIndex = 1;
                m_ruleRight = left - kColumns[c].ruleOffset;
                left += 40;
            }
        }
    }
    if (m_ruleRight == 0)
        m_ruleRight = 10700;   // no rule was drawn: the right edge of a layout without rules
    Section& ph = m_doc.section(QStringLiteral("PH"), 1);
    const bool shade = m_layout.whole(QStringLiteral("shadeeff")) == 1;
    if (shade)
        ph.addBox(20, m_headingTop + 10, m_ruleRight - 20, 300).fill = kGrey;
    m_curTop += 280;
    ph.addLine(20, m_partyTop, m_ruleRight, m_partyTop);
    if (m_layout.whole(QStringLiteral("hidepageno")) == 0) {
        // Ends at the right edge of the frame, just above the party line.
        ReportObject& o = ph.addSpecial(reportdoc::Special::PageNofM, m_ruleRight - 1000, m_partyTop - 260, 1000);
        o.name = QStringLiteral("PageHeaderValue");
        o.font.name = QStringLiteral("Arial");
        o.font.size = 7;
        o.align = Align::Right;
    }
    // Added even when the page number is hidden, but suppressed, so it does not print.
    ReportObject& total = ph.addSpecial(reportdoc::Special::TotalPages, m_ruleRight - 1000, m_partyTop - 260, 1000);
    total.name = QStringLiteral("PageTotalValue");
    total.suppress = true;
    // Divides the party name on the left from the invoice number and date on the right.
    ph.addLine(6050, m_partyTop, 6050, m_headingTop);
    ph.addLine(20, m_headingTop, m_ruleRight, m_headingTop);
    ph.addLine(20, m_curTop, m_ruleRight, m_curTop);
    if (shade)
        ph.addBox(6070, m_partyTop, m_ruleRight - 6070, 260).fill = kGrey;
    ph.addLine(6070, m_partyTop + 250, m_ruleRight, m_partyTop + 250);
    m_curTop += 20;
    return true;
}

// Follows m_codes as columns() did, starting 10 twips further right. The gap after a column is 40
// twips without rules; with vline 1 it is 80, matching the two steps of 40 taken around a rule in
// the heading.
void A5BillPrint::detail()
{
    const int vline = m_layout.whole(QStringLiteral("vline"));
    int left = 70;
    for (const QString& code : m_codes) {
        const int c = columnOf(code);
        if (c < 0 || c == Qty2 || !m_cols[c].visible)
            continue;
        const int w = m_cols[c].length;
        const QString d = QStringLiteral("D");
        switch (Col(c)) {
        case Sno: {
            // Prints the running number of the record and not the stored sno, so the numbers have
            // no gaps even if the stored ones do.
            ReportObject& o = m_doc.section(d, 1).addSpecial(reportdoc::Special::RecordNumber, left, 40, w, 260);
            o.font.name = QStringLiteral("Arial");
            o.font.size = 7;
            o.font.bold = true;
            break;
        }
        case Group:
            // A value of 0 prints the group's code, any other its name.
            field(d, 1, left, 40, w, 260, m_layout.number(QStringLiteral("showgroupfmt")) == 0 ? "igrp" : "grpname",
                  false, false, false, 0);
            break;
        case Icode: field(d, 1, left, 40, w, 260, QStringLiteral("icode"), false, false, false, 0); break;
        case Desc:
            field(d, 1, left, 40, w, 260, m_layout.number(QStringLiteral("showgpno")) == 1 ? "descgrp" : "descr", false,
                  true, false, 0);
            break;
        case Qty: field(d, 1, left, 40, w, 260, QStringLiteral("billtrqty"), false, false, false, 0); break;
        case Batch: field(d, 1, left, 40, w, 260, QStringLiteral("batch"), false, false, false, 0); break;
        case Taxp: field(d, 1, left, 40, w, 260, QStringLiteral("taxp"), false, false, false, 0); break;
        case Company: field(d, 1, left, 40, w, 260, QStringLiteral("company"), false, false, false, 0); break;
        case Unit: field(d, 1, left, 40, w, 260, QStringLiteral("unit"), false, false, false, 0); break;
        case Rate:
            // rate is the figure stored on the line, while effrate was worked out in readBill from
            // amount and quantity.
            field(d, 1, left, 40, w, 260, m_layout.number(QStringLiteral("showratefmt")) == 0 ? "rate" : "effrate", true,
                  false, false, 2);
            break;
        case Discp: field(d, 1, left, 40, w, 260, QStringLiteral("discp"), true, false, false, 0); break;
        case Amount:
            // totals() reads the same switch for the bill total, so that the column and its total
            // are of the same kind.
            field(d, 1, left, 40, w, 260, m_layout.number(QStringLiteral("showamtbeforedis")) > 0 ? "grossamt" : "amt",
                  true, false, false, 2);
            // The figures in totals() start at this position, so detail() has to run first.
            m_amountLeft = left;
            break;
        case MfgDate: field(d, 1, left, 40, w, 260, QStringLiteral("dtmandate"), false, false, false, 0); break;
        case ExpDate: field(d, 1, left, 40, w, 260, QStringLiteral("dtexpdate"), false, false, false, 0); break;
        default: break;
        }
        left += w + (vline == 0 ? 40 : 80);
    }
    m_curTop = 0;
    // totals() tests the same switch and then draws the outer rules down to the page footer, so
    // that the frame reaches the totals at the bottom.
    if (m_layout.whole(QStringLiteral("showTotal")) == 1)
        m_doc.section(QStringLiteral("RF"), 1).printAtBottomOfPage = true;
}

namespace {
using posting::BillHead;

std::vector<BillHead> billHeads(const QString& billno, const QString& tc)
{
    return posting::printableBillHeads(billno, tc);
}
}  // namespace

// Works down the report footer: total, discount, bill heads, amount in words with the net total,
// then remarks and feet. Optional parts move m_curTop on only when they print, so nothing leaves a
// gap.
void A5BillPrint::totals()
{
    const QString ta = QStringLiteral("RF");
    Section& ts = m_doc.section(ta, 1);
    const int amountWidth = m_cols[Amount].length;
    const auto amount = [&](double v, bool currency) {
        QString t = amountText(v);
        if (currency && showCurrName)
            t = common::currencySymbol() + QStringLiteral(".  ") + t;
        // The lambda returns by value, so its result is a copy; changing it would not reach the
        // object in the document.
        return text(ta, 1, m_amountLeft, m_curTop, amountWidth, t, true, true);
    };
    const auto leftCaption = [&](const QString& t) { text(ta, 1, 70, m_curTop, m_headCaptionWidth, t, true, true); };
    const auto totalCaption = [&](const QString& t) { text(ta, 1, m_totalCaptionLeft, m_curTop, 1800, t, true, true); };

    ts.addLine(20, 0, m_ruleRight, 0);
    m_curTop = 20;
    const bool beforeDiscount = m_layout.number(QStringLiteral("showamtbeforedis")) > 0;
    const double billTotal = m_bill.number(beforeDiscount ? QStringLiteral("BILLGROSSAMT") : QStringLiteral("gtot"));
    const QString taxhead = m_bill.text(QStringLiteral("taxhead")).trimmed();
    const QString form = m_bill.text(QStringLiteral("Form")).trimmed();
    QString formCaption;
    // The tax name goes in front only when a tax code is set and its rate on the bill is zero.
    // Otherwise form C reads just "Against form C".
    if (!form.isEmpty())
        formCaption = !taxhead.isEmpty() && m_bill.number(QStringLiteral("staxp")) == 0
                          ? common::getFieldWhere(QStringLiteral("code"), m_bill.text(QStringLiteral("taxhead")),
                                                  QStringLiteral("stax"), QStringLiteral("name")) +
                                QStringLiteral(" Against form ") + form
                          : QStringLiteral("Against form ") + form;
    if (!formCaption.isEmpty())
        text(ta, 1, 70, m_curTop, 7000, formCaption, true, false);
    totalCaption(QStringLiteral("Total"));
    if (m_cols[Qty].visible && m_layout.number(QStringLiteral("showqtytot")) != 0) {
        // Added up by the report from the billtrqty values, not taken from the bill.
        ReportObject& q = m_doc.section(QStringLiteral("RF"), 1)
                              .addSummary(QStringLiteral("billtrqty"), reportdoc::SummaryKind::Sum, -1,
                                          m_cols[Qty].leftpos, m_curTop, m_cols[Qty].length, 260);
        q.font.name = QStringLiteral("Arial");
        q.font.size = 10;
        q.font.bold = true;
        q.decimals = m_qtyDecimals;
    }
    amount(billTotal, true);
    bool adjustments = false;
    const double discount = m_bill.number(QStringLiteral("BILLDISCOUNT"));
    // Shown only when the total above is the one before discount.
    if (beforeDiscount && discount != 0) {
        m_curTop += 260;
        leftCaption(QStringLiteral("Discount"));
        amount(discount, true);
        adjustments = true;
    }
    m_curTop += 280;

    // Follows the value while heads are applied and feeds the subtotal printed above the tax. STAX
    // and RO lines do not change it.
    double running = billTotal;
    for (const BillHead& h : billHeads(m_billno, m_tc)) {
        QString caption, sign;
        if (h.hcode.trimmed() == QLatin1String("STAX")) {
            // The subtotal prints only if earlier heads have changed the value: a total of 1000
            // and a D head of 50 give 950 above the tax line, while a tax that comes first gets no
            // subtotal.
            if (running != billTotal &&
                common::isYes(common::getTuningValue(QStringLiteral("syvatenable"), QStringLiteral("Y")))) {
                leftCaption(QStringLiteral("Total value before adding Tax"));
                amount(running, true);
                m_curTop += 260;
            }
            caption = m_taxHeading;
        } else if (h.hcode.trimmed().toUpper() == QLatin1String("RO")) {
            // An RO head takes its sign from the value itself, whereas the heads below take it
            // from cr, where D means a deduction.
            sign = h.amtval < 0 ? QStringLiteral(" (-) ") : QStringLiteral(" (+)");
        } else if (h.cr == QLatin1String("D")) {
            sign = QStringLiteral(" (-)");
            running -= h.amtval;
        } else {
            sign = QStringLiteral(" (+)");
            running += h.amtval;
        }
        if (caption.trimmed().isEmpty())
            caption = h.name;
        // A head named Freight without a percentage reads "Freight (+)"; a percentage goes between
        // name and sign. The tax line keeps its bare heading.
        if (h.hcode.trimmed().toUpper() != QLatin1String("STAX"))
            caption = h.amtp > 0 ? caption.trimmed() + QStringLiteral(" @(") + amountText(h.amtp) + QStringLiteral(" %)") + sign
                                 : caption.trimmed() + sign;
        ReportObject& c = ts.addText(caption, 70, m_curTop, m_headCaptionWidth, 260);
        c.font.name = QStringLiteral("Arial");
        c.font.size = 10;
        c.align = Align::Right;
        amount(h.amtval, false);
        adjustments = true;
        m_curTop += 280;
    }

    // Taken as stored on the bill and not from running, which leaves out the tax.
    const double net = m_bill.number(QStringLiteral("ramt"));
    QString subUnit = QStringLiteral("Paise");
    bool indian = true;
    QString words = common::currencyName() + QLatin1Char(' ') + common::amountInWords(net, subUnit, indian, false) +
                    QStringLiteral(" only");
    if (m_layout.number(QStringLiteral("optreqrcthnk")) > 0)
        words = QStringLiteral("Received with thanks a sum of ") + words;
    const bool shade = m_layout.whole(QStringLiteral("shadeeff")) == 1;
    m_curTop += 50;
    // The words and the net total share a row: the words have 7300 twips on the left and may grow
    // downwards, while the figure goes into the amount column at the same height.
    text(ta, 1, 70, m_curTop, 7300, words, true, false, true);
    // The outer rules stop here when they are not drawn down to the page footer.
    m_vlineBottom = m_curTop;
    // With neither discount nor heads the Total line is the only figure, so no Net Total is
    // printed and a rule in kRed closes the block.
    if (adjustments) {
        totalCaption(QStringLiteral("Net Total"));
        amount(net, true);
        ts.addLine(20, m_curTop, m_ruleRight, m_curTop);
        if (shade)
            ts.addBox(20, m_curTop, m_ruleRight - 20, 280);
    } else {
        ts.addLine(20, m_curTop, m_ruleRight, m_curTop).color = kRed;
        if (shade)
            ts.addBox(20, m_curTop, m_ruleRight - 20, 560).fill = kGrey;
    }
    m_curTop += 280;
    if (m_layout.whole(QStringLiteral("narr")) == 1) {
        text(ta, 1, 40, m_curTop, 11000, m_bill.text(QStringLiteral("billdesc")), true, false);
        m_curTop += 280;
    }
    if (m_layout.whole(QStringLiteral("printbillcomm")) == 1 && !richIsBlank(m_bill.text(QStringLiteral("billcomm")))) {
        field(ta, 1, 40, m_curTop, 11000, 200, QStringLiteral("billcomm"), false, true, true, 0);
        m_curTop += 280;   // the report foot goes below the comment, not over it
    }
    if (!richIsBlank(m_layout.text(QStringLiteral("CRYREPFOOT")))) {
        // A filled report foot with a height under 100 twips is not printed and the user is told
        // why. The page foot below is left out without a message when it has no height.
        if (m_repFootHt >= 100)
            field(ta, 1, 40, m_curTop, 11000, m_repFootHt, QStringLiteral("repfoot"), false, false, true, 0);
        else
            ui::dialogs().msgBox(QStringLiteral("Please set the report Footer height to print report footer"));
    }
    if (!richIsBlank(m_layout.text(QStringLiteral("cryfoot"))) && m_footHt > 0)
        field(QStringLiteral("PF"), 3, 40, 40, 11000, m_footHt, QStringLiteral("foot"), false, false, true, 0);
    // This fourth section has no height; it gives the full-length rules an end point below the
    // foot text.
    m_doc.addSection(QStringLiteral("PF")).height = 0;
    if (m_layout.whole(QStringLiteral("vline")) == 1) {
        const bool toFoot = m_layout.whole(QStringLiteral("showTotal")) == 1;
        // Left and right edge of the frame, from the party line downwards. They belong to the page
        // heading but are added here, because m_ruleRight and m_vlineBottom are known only now.
        for (int x : {20, m_ruleRight}) {
            ReportObject& l = toFoot ? m_doc.section(QStringLiteral("PH"), 1)
                                           .addSpanningLine(x, m_partyTop, x, reportdoc::Area::PageFooter, 0, 0)
                                     : m_doc.section(QStringLiteral("PH"), 1)
                                           .addSpanningLine(x, m_partyTop, x, reportdoc::Area::ReportFooter, 0,
                                                            m_vlineBottom);
            // Counts sections within the area where the rule ends: the fourth of the page footer,
            // added just above, or the first of the report footer.
            l.endIndex = toFoot ? 4 : 1;
            l.color = kRule;
        }
    }
}

}  // namespace grnbill
