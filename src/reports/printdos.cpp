/*
 * Builds a text report line by line and hands each line to a PagePrinter. showreport drives the
 * work: it prints the headings, picks a pitch from the column widths, builds the rule and
 * captions, then walks the recordset once. For a record inside the current groups, layoutRecord
 * fills m_buf and adds the amounts to labelcoll; when a group key changes, amountsLine reads those
 * sums, and they are cleared for the next group. m_rule and both captions must be built before
 * registerHeader is called, since the header of later pages is made from them.
 */
#include "reports/printdos.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "reports/PagePrinter.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"
#include "reports/WordWrap.h"

namespace reports {

namespace {

// Number of lines m_buf starts with for each record. They begin empty and are padded column by
// column, so a text that runs over several lines finds lower lines already reaching its left edge.
// put() in layoutRecord adds more when a text needs them.
constexpr int kBufferLines = 200;

// Case and outer blanks don't count, so " ab" and "AB" are the same group. innerKey relies on
// this: showreport stores it sometimes trimmed and in upper case, sometimes as read.
bool sameKey(const QString& a, const QString& b)
{
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

// Judged without the literal marks around data, which alone print nothing.
bool blank(const QString& s)
{
    return stripLiteralMarks(s).trimmed().isEmpty();
}

QString rtrim(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// The width matters to the callers: the total labels replace a fixed number of characters of the
// amounts line, and this count is part of that number.
QString countText(double n, int width)
{
    return svc::formatAmount(n, 1, false, true, width, false, -1, false, false);
}

}  // namespace

// Only stores the length; showreport sends it to the printer during set-up, so this must be called
// first. Without the call no page length is sent, whatever currpglen holds.
void printdos::setpagelen(int cpglen)
{
    setpglen = true;
    currpglen = cpglen;
}

QString printdos::fieldText(const QString& name) const
{
    return common::toText(Rs->value(name));
}

// The first column with a non-blank addhead names the field, and later ones are ignored. The value
// comes from the current record, so showreport calls this only while the recordset stands on a
// row.
QString printdos::addonValue() const
{
    for (const ColumnPtr& c : Coll)
        if (!blank(c->addhead))
            return fieldText(c->addhead.trimmed());
    return QString();
}

void printdos::print(PagePrinter& prc, const QString& text, bool calldyn)
{
    PrintLineOptions o;
    o.calldyn = calldyn;
    prc.printline(text, o);
}

// Hands over six header lines. With one caption line they are title, second heading, rule,
// caption, rule and an empty one; with two captions the second takes the fifth place and the
// closing rule moves to the sixth.
void printdos::registerHeader(PagePrinter& prc, const QString& addon)
{
    // Only the report's own heading lines are templates; the field value,
    // the captions and the rules are printed as they are.
    const bool twoCaptions = !blank(m_cap2);
    prc.setrepheader({repohd[0] + literal(addon), repohd[1], literal(m_rule), literal(m_cap1),
                      literal(twoCaptions ? m_cap2 : m_rule), twoCaptions ? literal(m_rule) : QString()});
}

// Adds one row to the page index: the outer group's value, cut to 100 characters, and the
// printer's current page number. It needs ntmptable to exist and at least one column, because the
// group field is taken from the last one.
void printdos::writePageRow(PagePrinter& prc)
{
    const QString outer = Coll.back()->grpfl;
    const QString descr = common::escapeQuotes(fieldText(outer)).left(100);
    svc::executeSql(QStringLiteral("insert into ") + ntmptable + QStringLiteral(" values ('") + descr
                    + QStringLiteral("',") + QString::number(prc.getpageno()) + QStringLiteral(" ) "));
}

void printdos::layoutRecord()
{
    bool aligned = true;
    auto put = [this](size_t k, const QString& text, int lengthBefore) {
        while (m_buf.size() <= k)
            m_buf.push_back(common::spaces(lengthBefore));
        m_buf[k] += text;
    };
    auto fillFrom = [this](size_t from, int w) {
        for (size_t k = from; k < m_buf.size(); ++k)
            m_buf[k] += QLatin1Char(' ') + common::spaces(w);
    };
    for (const ColumnPtr& c : Coll) {
        const int w = c->Length;
        const int before = int(m_buf[0].size());
        if (common::isSnoField(c->varname)) {
            numstr = svc::formatAmount(double(serialno), 1, false, true, w, false, -1, false, false);
            m_buf[0] += QLatin1Char(' ') + common::padR(numstr, w);
            if (aligned)
                fillFrom(1, w);
        } else {
            const db::FieldInfo& info = Rs->fieldInfo(c->varname);
            const QVariant value = Rs->value(c->varname);
            if (db::isDateType(info.type)) {
                const QString text = common::toText(value);
                QString cell = common::spaces(w);
                // A blank date, or one with a serial below 3, leaves the cell as w blanks, so the
                // columns to the right don't shift.
                if (!blank(text) && svc::dateSerial(value) >= 3) {
                    const auto dt = svc::toDate(value);
                    cell = common::padL(svc::formatDate(*dt, c->showtime ? QStringLiteral("dd/MMM/yy h:mm")
                                                                          : QStringLiteral("dd/MMM/yy")),
                                        w);
                }
                m_buf[0] += QLatin1Char(' ') + cell;
                if (aligned)
                    fillFrom(1, w);
            } else if (db::isNumericType(info.type)) {
                // The column's own DECIMALPLACES is passed only for decimal field types; other
                // numeric fields pass -1.
                numstr = svc::formatAmount(value, c->numberStyle(), c->showdrcr, c->showzero, w, c->showunit,
                                           db::isDecimalType(info.type) ? c->DECIMALPLACES : -1, false, false);
                // An empty amount (Null, or a zero not shown) still takes its width.
                m_buf[0] += QLatin1Char(' ') + common::padR(numstr, w);
                if (aligned)
                    fillFrom(1, w);
            } else {
                QString text = common::toText(value);
                // With a master table set, the stored value serves as a key and the looked-up text
                // is printed in its place.
                if (!blank(c->masttabname))
                    text = svc::getFieldWhere(c->mastfldname, text, c->masttabname, c->masteretcoll);
                // Printer codes take no room on paper but would count in the wrapping, so they are
                // all removed and bold is put back around each piece by cell(). The test for an
                // empty gPrnSB is needed because contains() is true for an empty string, which
                // would make every text bold.
                const bool bold = !gPrnSB.isEmpty() && text.contains(gPrnSB);
                for (const QString* code : {&gPrnSB, &gPrnEB, &gPrnEnlarge, &gPrnCompress, &gPrnNormal, &gPrnCancelEnlarge})
                    if (!code->isEmpty())
                        text.remove(*code);
                auto cell = [&](const QString& piece, int width) {
                    const QString body = common::padL(piece, width);
                    return QLatin1Char(' ') + (bold ? gPrnSB + body + gPrnEB : body);
                };
                const int lines = common::countLines(text);
                const QString first = common::getLine(text, 1);
                size_t k = 0;
                // Moves the shared k on by one for each piece placed, so the next text line
                // continues right below the last wrapped piece of this one.
                auto placeWrapped = [&](const QString& line, int width) {
                    if (line.size() > width) {
                        const int n = common::countWrappedLines(int(line.size()), width, line, true);
                        for (int i = 1; i <= n; ++i)
                            put(k++, cell(common::getWrappedLine(line, i, width, true), width), before);
                    } else {
                        put(k++, cell(line, width), before);
                    }
                };
                if (!blank(first)) {
                    placeWrapped(first, w);
                } else if (c->extendbeyondlimit != c->Length) {
                    // Keeps the first line empty and moves k to 1, so the following text starts on
                    // the second line. When both limits are equal nothing is placed, and the next
                    // non-blank text line moves up instead.
                    put(k++, QLatin1Char(' ') + common::spaces(w), before);
                }
                // Text lines from the second on wrap at extendbeyondlimit rather than at the
                // column's width, so they can run under the columns to the right. The lines below
                // the text are then padded with blanks.
                if (aligned) {
                    for (int i = 2; i <= lines; ++i) {
                        const QString line = common::getLine(text, i);
                        if (!blank(line))
                            placeWrapped(line, c->extendbeyondlimit);
                    }
                    fillFrom(k, w);
                }
                if (c->extendbeyondlimit > c->Length)
                    aligned = false;
            }
            // Three sums run side by side: SUBTOT1 for the inner group, subtot for the outer group
            // and gtot for the whole report. Each count rises by one per record whatever the
            // amount, so it gives the number of records.
            if (c->isTotalled()) {
                labelTot& t = labelcoll.item(c->varname);
                const double amount = common::toDouble(value);
                t.cntGtot += 1;
                t.cntSUBTOT += 1;
                t.cntsubtot1 += 1;
                t.SUBTOT1 += amount;
                t.subtot += amount;
                t.gtot += amount;
            }
        }
    }
}

// Lays the sums out at the same column positions as the records, with blanks for columns that
// aren't summed. Group lines take the columns whose subtotal is "Y", the grand total those where
// isTotalled() holds. Zero sums are requested as visible, even for columns that hide zeros in the
// records.
QString printdos::amountsLine(int which, int* labelStart) const
{
    QString line;
    int start = 0;
    for (size_t i = 0; i < Coll.size(); ++i) {
        const prnclass& c = *Coll[i];
        const bool counted = which == 2 ? c.isTotalled() : c.subtotal == QLatin1String("Y");
        if (!counted) {
            line += QLatin1Char(' ') + common::spaces(c.Length);
            continue;
        }
        if (i != 0 && start == 0)
            start = int(line.size());
        if (i != 0)
            line += QLatin1Char(' ');
        const labelTot& t = const_cast<LabelCollection&>(labelcoll).item(c.varname);
        const double sum = which == 0 ? t.SUBTOT1 : which == 1 ? t.subtot : t.gtot;
        line += svc::formatAmount(sum, c.numberStyle(), c.showdrcr, true, c.Length, c.showunit, c.DECIMALPLACES, false,
                                  false);
    }
    // Tells the caller how many characters lie before the first summed column after column one,
    // with a minimum of 14. With widths 5, 20 and 10 and only the third summed, that is 6 + 21 =
    // 27.
    if (labelStart)
        *labelStart = std::max(start, 14);
    return line;
}

void printdos::showreport(PagePrinter& prc)
{
    // Both tables are dropped explicitly near the end: DELTABNAME after the report's recordset has
    // had its chance to close, the page table after the index has been read from it. pageTable
    // holds nothing until printpageno creates the table.
    WorkTableGuard dropAfter(DELTABNAME);
    WorkTableGuard pageTable;

    // 1. Footer lines.
    if (!collRepFooterCollection) {
        // Built only when the caller hasn't supplied a list. The result stays in the member, so a
        // second run uses it again and ignores later changes to repfoot or Additionalfooter.
        QStringList f(repfoot.begin(), repfoot.end());
        if (Additionalfooter)
            f += *Additionalfooter;
        collRepFooterCollection = f;
    }

    // 2. Set-up.
    prc.PRINHEADER = !setdynamicprin;
    serialno = 0;
    // ESC C n sets the page length in lines, with n sent as one character whose code is the
    // number.
    if (setpglen)
        print(prc, QString(QChar(27)) + QLatin1Char('C') + QChar(currpglen));
    if (printpageno) {
        ntmptable = common::createTempPageTable();
        pageTable.reset(ntmptable);
    }
    print(prc, QStringLiteral(" "));

    // 3-4. Report headings; the field value appended to the title is data.
    const bool hasRows = Rs && !Rs->eof();
    QString addon = hasRows ? addonValue() : QString();
    const QString margin = common::spaces(gLeftMargin);
    print(prc, margin + repohd[0] + literal(addon), true);
    // Page one prints every non-blank heading, including the additional ones. The header
    // registered for later pages carries only the first two of repohd.
    QStringList heads(repohd.begin() + 1, repohd.end());
    if (AdditionalHeader)
        heads += *AdditionalHeader;
    for (const QString& h : heads)
        if (!blank(h))
            print(prc, margin + h, true);

    // 5. Width and pitch.
    int width = 0;
    // Each cell is printed with a blank before it, hence the extra 1. Columns of 10, 20 and 8 give
    // 41.
    for (const ColumnPtr& c : Coll)
        width += c->Length + 1;
    bool compressed = false;
    m_pitch.clear();
    // From 95 characters, margin included, the report is compressed; 79 to 94 use gPrnCPI96, and
    // anything narrower gets no code. A margin of 5 with a width of 74 makes 79 and so takes the
    // middle choice.
    if (gLeftMargin + width >= 95) {
        m_pitch = gPrnCompress;
        compressed = true;
    } else if (gLeftMargin + width >= 79) {
        m_pitch = gPrnCPI96;
    }
    if (!m_pitch.isEmpty())
        print(prc, m_pitch);
    m_rule = m_pitch + common::replicate(QStringLiteral("-"), width);
    print(prc, m_rule);

    // 6. Caption lines.
    m_cap1.clear();
    m_cap2.clear();
    for (const ColumnPtr& c : Coll) {
        const int w = c->Length;
        // One such column is enough to suppress the record lines of the whole report. The switch
        // is made during this walk, so it affects the captions from this column onwards.
        if (c->sumonly)
            sumonlymode = true;
        const QString right = common::padR(common::padL(c->caption.trimmed(), w).trimmed(), w);
        // The second caption line takes the characters after the first w, and at most w of them.
        // In a column of 8, a caption of 20 characters puts 8 here and leaves out the last 4.
        const QString rest = c->caption.mid(w).left(w);
        if (common::isSnoField(c->varname)) {
            m_cap1 += QLatin1Char(' ') + (sumonlymode ? common::spaces(w) : right);
            m_cap2 += QLatin1Char(' ') + common::spaces(w);
        } else if (db::isNumericType(Rs->fieldInfo(c->varname).type)) {
            const bool keep = !sumonlymode || c->gtotal.trimmed().toUpper() == QLatin1String("Y");
            m_cap1 += QLatin1Char(' ') + (keep ? right : common::spaces(w));
            m_cap2 += QLatin1Char(' ') + (c->caption.trimmed().size() > w ? common::padR(rest, w) : common::spaces(w));
        } else {
            m_cap1 += QLatin1Char(' ') + (sumonlymode ? common::spaces(w) : common::padL(c->caption, w));
            m_cap2 += QLatin1Char(' ')
                      + (c->caption.trimmed().size() > w && !sumonlymode ? common::padL(rest, w) : common::spaces(w));
        }
    }
    print(prc, m_pitch + m_cap1);
    if (!blank(m_cap2))
        print(prc, m_pitch + m_cap2);
    print(prc, m_rule);

    // 7. Page header of later pages.
    addon = hasRows ? addonValue() : QString();
    registerHeader(prc, addon);

    // 8. Group keys.
    const ColumnPtr last = Coll.empty() ? nullptr : Coll.back();
    // The outer group belongs to the last column: its grpfl names the field and its newpage
    // decides about page breaks. The inner group comes from the report's own group member.
    const QString outerField = last ? last->grpfl : QString();
    const bool hasGroup = !blank(group);
    QString outerKey = (!outerField.isEmpty() && hasRows) ? fieldText(outerField) : QString();
    QString innerKey;
    bool subPending = false;
    if (hasGroup && hasRows) {
        innerKey = fieldText(group).trimmed().toUpper();
        subPending = true;
    }
    bool outerPending = true;
    bool firstRecord = true;
    // Shared by both heading templates and renewed only at an outer heading, so the inner headings
    // of one outer group work with the same object.
    DYNFUNC headingFunctions;
    bool anySubtotal = false;
    for (const ColumnPtr& c : Coll)
        anySubtotal = anySubtotal || c->subtotal == QLatin1String("Y");

    // The label takes the place of the first s - 1 characters of the amounts. With s at 27, it is
    // laid out in 25, one blank follows, and the amounts continue from character 26, so the sums
    // stay under their columns. innerKey must still hold the finished group's key here.
    auto subTotalLine = [&](const QString& amounts, int s, double count) {
        return m_pitch + gPrnSB
               + common::padL(QStringLiteral("SubTotal(") + countText(count, 3) + QLatin1Char(')') + innerKey, s - 2)
               + QLatin1Char(' ') + gPrnEB + amounts.mid(s - 1);
    };
    // The label is 8 + 4 + 1 = 13 characters long and replaces the first 13 of the amounts.
    // grprows must be set before the call.
    auto totalLine = [&](const QString& amounts) {
        return m_pitch + gPrnSB + QStringLiteral("Total: (") + countText(double(grprows), 4) + QLatin1Char(')') + gPrnEB
               + amounts.mid(13);
    };
    auto firstCount = [&](double labelTot::*field) {
        for (const ColumnPtr& c : Coll)
            if (c->subtotal == QLatin1String("Y"))
                return labelcoll.item(c->varname).*field;
        return 0.0;
    };
    // Clears one level of sums. gtot and cntGtot aren't passed in here, so they run on to the
    // grand total.
    auto resetSums = [&](double labelTot::*sum, double labelTot::*count) {
        for (const ColumnPtr& c : Coll)
            if (c->subtotal == QLatin1String("Y")) {
                labelTot& t = labelcoll.item(c->varname);
                t.*sum = 0;
                t.*count = 0;
            }
    };

    m_buf.assign(kBufferLines, QString());
    // 9-13. Records.
    while (Rs && !Rs->eof()) {
        // A record that breaks a group isn't consumed: the code below prints the totals and sets
        // the new keys, and the next turn sees the same record as in group. For outer values A, A,
        // B the third record is visited twice. Without an outer field no group change is detected,
        // even if group is set.
        const bool inGroup = outerField.isEmpty()
                             || (sameKey(outerKey, fieldText(outerField))
                                 && (!hasGroup || sameKey(fieldText(group), innerKey)));
        if (inGroup) {
            // 10. Group headings.
            ++serialno;
            if (outerPending && !outerField.isEmpty()) {
                if (hasGroup) {
                    innerKey = fieldText(group).trimmed().toUpper();
                    subPending = true;
                }
                addon = addonValue();
                // The first group stays on the page already begun. For later ones the old group
                // lines are cleared and the new header registered before the form feed, so
                // Printhead works with the new group's title. The index row comes last, when the
                // new page has been started.
                if (!firstRecord && last->newpage) {
                    prc.EXTRALINE1.clear();
                    prc.EXTRALINE2.clear();
                    registerHeader(prc, addon);
                    print(prc, QString(QChar(12)));
                    prc.Printhead();
                    if (printpageno)
                        writePageRow(prc);
                }
                if (firstRecord && printpageno)
                    writePageRow(prc);
                QString heading = fieldText(outerField).trimmed();
                headingFunctions = DYNFUNC();
                if (!GRPCAP.isEmpty())
                    heading = common::evalPrintFunction(GRPCAP, Rs, headingFunctions, nullptr);
                prc.EXTRALINE1 = gPrnSB + heading + gPrnEB;
                print(prc, prc.EXTRALINE1);
                outerPending = false;
            }
            if (subPending) {
                subPending = false;
                if (hasGroup) {
                    QString heading = fieldText(group).trimmed();
                    if (!blank(SUBGRPCAP))
                        heading = common::evalPrintFunction(SUBGRPCAP, Rs, headingFunctions, nullptr);
                    prc.EXTRALINE2 = gPrnSB + heading + gPrnEB;
                    print(prc, prc.EXTRALINE2);
                }
            }
            // 11-12. The record's lines.
            layoutRecord();
            // With WRAPREPORT off only the first line of each record is printed. Blank lines are
            // skipped, which keeps the unused part of the buffer off the paper.
            if (!sumonlymode) {
                const size_t n = WRAPREPORT ? m_buf.size() : 1;
                for (size_t k = 0; k < n; ++k)
                    if (!blank(m_buf[k]))
                        print(prc, m_pitch + m_buf[k]);
                if (extralinespace)
                    print(prc, QString());
            }
            // layoutRecord appends to what it finds, so the buffer must be emptied before the next
            // record.
            m_buf.assign(kBufferLines, QString());
            Rs->moveNext();
            firstRecord = false;
            continue;
        }
        // 13. Group change.
        if (hasGroup) {
            subPending = true;
            if (anySubtotal)
                print(prc, m_rule);
            int s = 14;
            const QString amounts = amountsLine(0, &s);
            // The amounts and the count are read before resetSums clears them.
            const double count = firstCount(&labelTot::cntsubtot1);
            resetSums(&labelTot::SUBTOT1, &labelTot::cntsubtot1);
            if (!blank(amounts))
                print(prc, subTotalLine(amounts, s, count));
            print(prc, m_rule);
            innerKey = fieldText(group);
        }
        if (!outerField.isEmpty() && (!sameKey(fieldText(outerField), outerKey) || !hasGroup)) {
            outerPending = true;
            if (anySubtotal)
                print(prc, m_rule);
            const QString amounts = amountsLine(1, nullptr);
            grprows = long(firstCount(&labelTot::cntSUBTOT));
            resetSums(&labelTot::subtot, &labelTot::cntSUBTOT);
            if (!blank(amounts))
                print(prc, totalLine(amounts));
            outerKey = fieldText(outerField);
            print(prc, m_rule);
        }
    }

    // 14. End of data.
    print(prc, m_rule);
    // A group is closed in the loop only when the next record differs, so the last one is closed
    // here.
    if (hasGroup) {
        int s = 14;
        const QString amounts = amountsLine(0, &s);
        if (!blank(amounts))
            print(prc, subTotalLine(amounts, s, firstCount(&labelTot::cntsubtot1)));
        print(prc, m_rule);
    }
    if (!outerField.isEmpty()) {
        const QString amounts = amountsLine(1, nullptr);
        grprows = long(firstCount(&labelTot::cntSUBTOT));
        if (!blank(amounts))
            print(prc, totalLine(amounts));
    }

    // 15. Grand total.
    bool anyTotal = false;
    double reportCount = 0;
    for (const ColumnPtr& c : Coll) {
        if (!c->isTotalled())
            continue;
        anyTotal = true;
        const double n = labelcoll.item(c->varname).cntGtot;
        if (reportCount == 0 && n != 0)
            reportCount = n;
    }
    if (anyTotal && showgt) {
        print(prc, m_rule);
        const QString amounts = amountsLine(2, nullptr);
        // The label has 9 + 4 + 1 = 14 characters and replaces the first 14 of the amounts line.
        print(prc, m_pitch + gPrnSB + QStringLiteral("G.Total:(") + countText(reportCount, 4) + QLatin1Char(')') + gPrnEB
                       + amounts.mid(14));
    }
    print(prc, m_rule);
    if (compressed)
        print(prc, gPrnNormal);

    // 16. Footers and closing note.
    QString footPitch = m_pitch;
    // A body without a pitch code leaves the footers to choose their own, from the widest one plus
    // the margin and with limits of 94 and 79. The <DOSFONT> mark is taken out before measuring,
    // as it is before printing.
    if (footPitch.isEmpty()) {
        int widest = 0;
        for (QString f : *collRepFooterCollection)
            widest = std::max(widest, int(rtrim(f.remove(QStringLiteral("<DOSFONT>"))).size()));
        const int j = gLeftMargin + widest;
        if (j >= 94)
            footPitch = gPrnCompress;
        else if (j >= 79)
            footPitch = gPrnCPI96;
    }
    for (QString f : *collRepFooterCollection) {
        f = rtrim(f.remove(QStringLiteral("<DOSFONT>")));
        if (!blank(f))
            print(prc, footPitch + common::formatHeading(f), setdynamicprin);
    }
    QString note;
    if (!blank(reportID))
        note = QStringLiteral("Report ID ") + reportID + QStringLiteral("    ");
    // The run date needs the setting switched on, which defaults to N, and hideRundate off. The
    // time is the server's.
    if (svc::isYes(svc::tuningValue(QStringLiteral("syreprundat"), QStringLiteral("N"))) && !hideRundate)
        note += QStringLiteral("Run Date : ") + svc::formatDate(svc::serverNow(), QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!blank(note))
        print(prc, note);

    // 17. Clean-up and page index.
    if (CLOSERS && Rs && Rs->isOpen())
        Rs->close();
    dropAfter.drop();
    if (printpageno) {
        // The index starts on a page of its own, and its title is also set as the custom header.
        // Each row gives the group value 60 characters and the page number 6.
        print(prc, QString(QChar(12)));
        const QString title = gPrnSB + common::padC(QStringLiteral("Index"), 50) + gPrnEB;
        print(prc, title);
        print(prc, QString());
        prc.setcustheader({title});
        db::Recordset index;
        common::openRecordset(index, QStringLiteral("Select * from ") + ntmptable, db::CursorType::Static,
                              db::LockType::ReadOnly);
        while (!index.eof()) {
            const QString pg = svc::formatAmount(index.value(QStringLiteral("pgno")), 1, false, true, 0, false, -1, false,
                                                 false);
            print(prc, common::padL(common::toText(index.value(QStringLiteral("descr"))), 60) + QLatin1Char(' ')
                           + common::padR(pg, 6));
            index.moveNext();
        }
        index.close();
        pageTable.drop();
    }
}

}  // namespace reports
