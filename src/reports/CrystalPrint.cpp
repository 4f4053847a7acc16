/*
 * Turns a column list and an optional recordset into a report document and shows it in a dialog.
 * The bands are added from top to bottom: page headings, captions, group, detail, group totals,
 * footer. The caption pass works out the left edge of each column, and the detail and total lines
 * reuse those edges so that figures stand under their captions. The public fields must be filled
 * before the build, since it reads them directly.
 */
#include "reports/CrystalPrint.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Rounding.h"
#include "reports/RptSupport.h"

#include <QVBoxLayout>
#include <cmath>

namespace reports {

using namespace reportdoc;

CrystalPrint::CrystalPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CrystalPrint"));
    setWindowTitle(QStringLiteral("Report"));
}

QString CrystalPrint::alignmentCode(int a)
{
    // The caller's 1 means right and 2 means centre, while the codes returned use "3" for right
    // and "2" for centre; other values fall back to left, "1".
    return a == 1 ? QStringLiteral("3") : a == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

namespace {
Align toAlign(const QString& code)
{
    return code == QLatin1String("3") ? Align::Right : code == QLatin1String("2") ? Align::Center : Align::Left;
}
}  // namespace

ReportDocument CrystalPrint::build()
{
    ReportDocument doc;
    doc.marginLeft = doc.marginRight = 567;
    // The paper is sized from the printable width, not the other way round: 10772 plus two margins
    // of 567 gives 11906. A caller that changes printerWidth therefore changes the page itself.
    doc.pageWidth = printerWidth + doc.marginLeft + doc.marginRight;
    doc.title = repohd[0];
    auto font = [&](int size, bool bold) {
        FontSpec f;
        f.name = FONTNM;
        f.size = size;
        f.bold = bold;
        return f;
    };
    // Page header: company lines, report headings, rule, captions, rule.
    auto headLine = [&](const QString& text, int size, long height) {
        // A height of 0 means that the line takes its height from the bold font it is printed in.
        Section& s = doc.addSection(Area::PageHeader, 0, height > 0 ? int(height) : ReportDocument::lineHeight(font(size, true)));
        s.suppress = text.trimmed().isEmpty();   // a blank heading takes no line
        ReportObject& o = s.addText(text, 0, 0, printerWidth, s.height);
        o.font = font(size, true);
        o.align = Align::Center;
    };
    headLine(svc::tuningValue(QStringLiteral("syhead1")), FONTSZ1 + 2, FONTSZ1HT);
    headLine(svc::tuningValue(QStringLiteral("syhead2")), FONTSZ1, 0);
    headLine(svc::tuningValue(QStringLiteral("syhead3")), FONTSZ1, 0);
    headLine(repohd[0], FONTSZ1, FONTSZ1HT);
    headLine(repohd[1], FONTSZ1, FONTSZ1HT);
    for (size_t i = 2; i < repohd.size(); ++i)
        headLine(repohd[i], FONTSZ1, 0);
    doc.addSection(Area::PageHeader, 0, 60).addLine(int(leftMargin), 0, printerWidth, 0);
    Section& caps = doc.addSection(Area::PageHeader, 0, 100 + ReportDocument::lineHeight(font(FONTSZ, true)));
    std::vector<int> lefts;
    double pos = leftMargin;
    auto alignOf = [&](const prnclass& c) {
        // A column that is summed is right-aligned whatever its own alignment says, so that its
        // figures line up with the total below.
        if (labelcoll.contains(c.varname))
            return Align::Right;
        return toAlign(alignmentCode(int(vb::round(common::toDouble(c.alignment), 0))));
    };
    // Columns are separated by a gap of one character width. With a left margin of 100 and a
    // factor of 105, a column of length 10 is 1050 wide and the next one starts at 100 + 1050 +
    // 105 = 1255.
    for (const ColumnPtr& c : Coll) {
        const int width = int(c->Length * MULTIPLYFACT);
        lefts.push_back(int(std::lround(pos)));
        ReportObject& o = caps.addText(c->caption, lefts.back(), 100, width);
        o.font = font(FONTSZ, true);
        o.canGrow = true;
        o.align = alignOf(*c);
        pos += width + MULTIPLYFACT;
    }
    doc.addSection(Area::PageHeader, 0, 60).addLine(int(leftMargin), 0, printerWidth, 0);

    // Group and detail.
    const bool grouped = !grpfld.trimmed().isEmpty();
    // The recordset is needed here as well as the field name, because the field's type decides
    // whether records are grouped by day. A name the recordset does not have gives a negative
    // index and no grouping by day.
    if (grouped && Rs) {
        Group g;
        g.field = grpfld.trimmed();
        const int i = Rs->fieldIndex(g.field);
        g.byDay = i >= 0 && (int(Rs->fieldInfo(i).type) == 16 || common::isDateType(int(Rs->fieldInfo(i).type)));
        doc.addGroup(g);
        Section& gh = doc.addSection(Area::GroupHeader, 0, 100 + ReportDocument::lineHeight(font(FONTSZ, true)));
        ReportObject& o = gh.addField(g.field, 0, 100, printerWidth);
        o.font = font(FONTSZ, true);
        o.font.underline = true;
        o.canGrow = true;
    }
    Section& det = doc.addSection(Area::Detail, 0, int(DETAILHT));
    Section* totals = nullptr;
    for (size_t k = 0; k < Coll.size(); ++k) {
        const prnclass& c = *Coll[k];
        const int width = int(c.Length * MULTIPLYFACT);
        // The serial number comes from the record count, not from a field of the recordset. It is
        // handled before the width check, so it never stops the band.
        if (common::isSnoField(c.varname)) {
            ReportObject& o = det.addSpecial(Special::RecordNumber, lefts[k], 0, width);
            o.font = font(FONTSZ, false);
            o.align = Align::Right;
            continue;
        }
        // The first column that would cross the printable width ends the loop, so later columns
        // get no detail field or total either. At a width of 10772, a column starting at 10000 and
        // 1050 wide would end at 11050 and stops it.
        if (lefts[k] + width > printerWidth) {
            ui::dialogs().msgBox(QStringLiteral("SORRY REPORT EXCEEDS PAGE WIDTH"));
            break;
        }
        ReportObject& o = det.addField(c.varname, lefts[k], 0, width);
        o.font = font(FONTSZ, false);
        o.align = alignOf(c);
        o.format = [](const QVariant& v) {
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                return svc::formatAmount(v, 2, false, true, 0, false);
            // The type is tested besides the conversion, so a text that merely reads like a date
            // is printed as it stands.
            if (auto d = svc::toDate(v); d && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime))
                return svc::formatDate(*d, QStringLiteral("dd/MMM/yyyy"));
            return common::toText(v);
        };
        if (grouped && labelcoll.contains(c.varname)) {
            // The two rules and the total line are made once, at the first summed column reached;
            // a grouped report without one gets no group footer.
            if (!totals) {
                doc.addSection(Area::GroupFooter, 0, 20).addLine(int(leftMargin), 0, printerWidth, 0);
                totals = &doc.addSection(Area::GroupFooter, 0, int(DETAILHT));
                ReportObject& t = totals->addText(QStringLiteral("GROUP TOTAL"), 500, 0, 2000);
                t.font = font(FONTSZ, true);
                doc.addSection(Area::GroupFooter, 0, 20).addLine(int(leftMargin), 0, printerWidth, 0);
            }
            ReportObject& s = totals->addSummary(c.varname, SummaryKind::Sum, 0, lefts[k], 0, width);
            s.font = font(FONTSZ, false);
            s.format = [](const QVariant& v) { return svc::formatAmount(v, 2, false, true, 0, false); };
        }
    }
    // Report footer: one line each.
    for (const QString& f : repfoot) {
        Section& s = doc.addSection(Area::ReportFooter, 0, ReportDocument::lineHeight(font(FONTSZ1, true)));
        s.suppress = f.trimmed().isEmpty();
        ReportObject& o = s.addText(f, 0, 0, printerWidth);
        o.font = font(FONTSZ1, true);
        o.align = Align::Center;
    }
    if (Rs)
        doc.bind(*Rs);
    return doc;
}

void CrystalPrint::load()
{
    // Call this once for a dialog, since a widget takes only one layout. The viewer is a child of
    // the dialog and is deleted with it.
    const ReportDocument doc = build();
    m_viewer = new ReportViewer(doc, this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_viewer);
    resize(1000, 750);
}

}  // namespace reports
