// The grid viewer's totals: the subgroup, group and grand-total rows and
// the template texts evaluated on a row.
#include "reports/frmQYnReportingGrid.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/DYNFUNC.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"
#include "reports/frmQYnReportingGridParts.h"

namespace reports {

// Evaluates one template on row rownum in two steps: the bracketed names are replaced by cell
// texts, then the finished text goes to the print function evaluator. CALCULATETOTALS passes the
// group or subgroup key as the fallback caption.
QString frmQYnReportingGrid::myevalfunc(const QString& templ, const QString& key, int rownum) const
{
    // Field names in brackets take the row's value. Inside a block the value
    // goes in as data, never as template text; outside one it stands
    // between single quotes as written.
    QString work = templ;
    QString name;
    bool collecting = false;
    int depth = 0;
    // The scan reads templ while the replacements go into work, so a value longer or shorter than
    // its name cannot shift the scan.
    for (const QChar ch : templ) {
        if (ch == QLatin1Char('{'))
            ++depth;
        else if (ch == QLatin1Char('}') && depth > 0)
            --depth;
        if (ch == QLatin1Char('[')) {
            collecting = true;
            name.clear();
        } else if (ch == QLatin1Char(']') && collecting) {
            collecting = false;
            QString plain = name;
            // Dots are dropped for the column lookup alone: [a.b] looks up ab, while the
            // replacement below still searches for [a.b] as written. A name without a column
            // becomes empty text.
            plain.remove(QLatin1Char('.'));
            const int col = GETCOLNOFROMGRID(plain);
            QString value;
            if (col >= 0) {
                const QString cell = fg1->textMatrix(rownum, col).trimmed();
                value = depth > 0 ? literal(cell) : QLatin1Char('\'') + literal(cell) + QLatin1Char('\'');
            }
            work.replace(QLatin1Char('[') + name + QLatin1Char(']'), value);
            name.clear();
        } else if (collecting) {
            name += ch;
        }
    }
    DYNFUNC library;
    const QString result = stripLiteralMarks(common::evalPrintFunction(work, nullptr, library, nullptr));
    // A template that yields nothing but blanks falls back to the key, so the caption is not lost.
    return result.trimmed().isEmpty() ? key : result;
}

// Works in three passes, and the order matters: subgroup totals go in first, the group pass then
// walks over them, and the grand total comes last. The first two passes close a total whenever the
// key changes from one row to the next, so rows of one group must lie together; a key that returns
// later gets a second total.
void frmQYnReportingGrid::CALCULATETOTALS()
{
    m_chartpoints.clear();
    const int n = int(Coll.size());
    std::vector<double> acc(size_t(fg1->cols()) + 1, 0.0);
    std::vector<double> grand(size_t(fg1->cols()) + 1, 0.0);
    // A blank column 4 marks a data row. Inserted totals carry "Y" there, which keeps the later
    // passes from adding them a second time.
    auto counts = [&](int r) { return fg1->textMatrix(r, 4).trimmed().isEmpty(); };
    // The gridcolno test also guards the sums, because that number is used as an index into acc
    // and grand.
    auto summed = [&](const prnclass& c) { return gridview::keyOf(c.subtotal) == QLatin1String("Y") && c.gridcolno >= 0; };
    auto addRow = [&](std::vector<double>& into, int r) {
        for (const ColumnPtr& c : Coll)
            if (summed(*c))
                into[size_t(c->gridcolno)] += common::toDouble(fg1->textMatrix(r, c->gridcolno));
    };
    auto totalCell = [&](const prnclass& c, double v) {
        // Non-decimal types show no decimals; decimal types use their own DECIMALPLACES, or pass
        // -1 when that is negative.
        const int decimals = !common::isDecimalType(c.GRIDDBTYPE) ? 0 : c.DECIMALPLACES >= 0 ? c.DECIMALPLACES : -1;
        return svc::formatAmount(v, 2, c.showdrcr, c.showzero, 0, c.showunit, decimals);
    };
    auto colour = [&](int r, long bgr) {
        for (int c = 1; c < fg1->cols(); ++c)
            fg1->setCellBackColorAt(r, c, ui::FlexGrid::fromVbColor(bgr));
    };
    auto insertRow = [&](int r, const QStringList& lead) {
        // After the last group r is one past the final row, so -1 is passed to append; the new row
        // still ends up at r, where the callers write their totals.
        fg1->addItem(lead.join(QLatin1Char('\t')), r <= fg1->rows() - 1 ? r : -1);
    };

    if (!SUBGRPFL.trimmed().isEmpty()) {
        int r = 1;
        while (r <= fg1->rows() - 1) {
            // The keys are saved before r moves on, since the total row repeats them. That lets
            // the group pass see a subgroup total as part of its group.
            const QString k0 = fg1->textMatrix(r, 0), k1 = fg1->textMatrix(r, 1), k2 = fg1->textMatrix(r, 2);
            QString k3 = fg1->textMatrix(r, 3);
            std::fill(acc.begin(), acc.end(), 0.0);
            // The caption is evaluated once, on the first row of the run, and then written to the
            // rest of it.
            if (!SUBGRPCAP.trimmed().isEmpty())
                k3 = myevalfunc(SUBGRPCAP, k2, r);
            // Both keys are compared, so the same subgroup under another group starts a new total.
            // The first row matches itself, so r moves on at least once per round. With data in
            // rows 1 to 3, r stops at 4, the total is inserted there and the next run starts at 5.
            while (r <= fg1->rows() - 1 && gridview::keyOf(fg1->textMatrix(r, 0)) == gridview::keyOf(k0) &&
                   gridview::keyOf(fg1->textMatrix(r, 2)) == gridview::keyOf(k2)) {
                if (!SUBGRPCAP.trimmed().isEmpty())
                    fg1->setTextMatrix(r, 3, k3);
                if (counts(r))
                    addRow(acc, r);
                ++r;
            }
            insertRow(r, {k0, k1, k2, QStringLiteral("Total"), QStringLiteral("Y")});
            for (int k = 1; k <= n; ++k) {
                const prnclass& c = *Coll[size_t(k - 1)];
                if (summed(c)) {
                    // Report column k is shown in grid column 4 + k, after the five leading
                    // columns 0 to 4, while its sum is kept under gridcolno.
                    fg1->setTextMatrix(r, 4 + k, totalCell(c, acc[size_t(c.gridcolno)]));
                    acc[size_t(c.gridcolno)] = 0;
                }
            }
            colour(r, gridview::kTotalColour);
            ++r;
        }
    }
    if (!colgroupfield.trimmed().isEmpty()) {
        cmdGraph->setVisible(true);
        int r = 1;
        while (r <= fg1->rows() - 1) {
            const QString k0 = fg1->textMatrix(r, 0);
            QString k1 = fg1->textMatrix(r, 1);
            std::fill(acc.begin(), acc.end(), 0.0);
            if (!GRPCAP.trimmed().isEmpty())
                k1 = myevalfunc(GRPCAP, k0, r);
            // Subgroup totals share the group's key, so they get the caption and are stepped over,
            // but counts() leaves their amounts out.
            while (r <= fg1->rows() - 1 && gridview::keyOf(fg1->textMatrix(r, 0)) == gridview::keyOf(k0)) {
                if (!GRPCAP.trimmed().isEmpty())
                    fg1->setTextMatrix(r, 1, k1);
                if (counts(r))
                    addRow(acc, r);
                ++r;
            }
            insertRow(r, {k0, QStringLiteral("Total"), QString(), QString(), QStringLiteral("Y")});
            for (int k = 1; k <= n; ++k) {
                const prnclass& c = *Coll[size_t(k - 1)];
                if (summed(c)) {
                    fg1->setTextMatrix(r, 4 + k, totalCell(c, acc[size_t(c.gridcolno)]));
                    // The chart gets the unformatted sum, with the evaluated group caption and the
                    // column heading from row 0. Points exist only when colgroupfield is set.
                    m_chartpoints.push_back({k1, fg1->textMatrix(0, 4 + k).trimmed(), acc[size_t(c.gridcolno)]});
                    acc[size_t(c.gridcolno)] = 0;
                }
            }
            colour(r, gridview::kTotalColour);
            ++r;
        }
    }
    // Sums the data rows directly instead of the group totals, so the grand total also works for a
    // report without groups. It runs before the last row is added.
    for (int r = 1; r <= fg1->rows() - 1; ++r)
        if (counts(r))
            addRow(grand, r);
    fg1->setRows(fg1->rows() + 1);
    const int last = fg1->rows() - 1;
    fg1->setTextMatrix(last, 1, QStringLiteral("Grand Total"));
    for (int k = 1; k <= n; ++k) {
        const prnclass& c = *Coll[size_t(k - 1)];
        if (summed(c))
            fg1->setTextMatrix(last, 4 + k, totalCell(c, grand[size_t(c.gridcolno)]));
    }
    colour(last, gridview::kGrandColour);
}

}  // namespace reports
