/*
 * Lists what a patient was sold and lets the user pick lines to take back. Form_Load sets up the
 * grid and has Report fill it from returnableLines, so Patcode must be set before it runs. A
 * double click or Enter toggles a star on the current row, and the stars in the grid are the only
 * record of the choice. OK copies the starred lines into the list collstorebilltr points to. Grid
 * row r stands for m_lines[r - 1] throughout, so rows must not be reordered.
 */
#include "documents/cashsale/frmIssuedItems.h"

#include "common/text.h"
#include "platform/ui/FlexGrid.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashsale {

namespace {

// Formats with six decimals, then drops trailing zeros and a bare point: 2.500000 gives "2.5" and
// 10.000000 gives "10", whose own zero stays because the loop ends once the point is gone. A tiny
// negative would end as "-0" and is shown as "0".
QString plainNumber(double x)
{
    QString s = QString::number(x, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

frmIssuedItems::frmIssuedItems(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmIssuedItems"));
    setWindowTitle(QStringLiteral("Issued Item Details"));
    auto* v = new QVBoxLayout(this);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    v->addWidget(fg1, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &frmIssuedItems::cmdOK_Click);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmIssuedItems::toggleMark);
    resize(900, 420);
}

void frmIssuedItems::colname()
{
    fg1->setCols(cCount);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setWordWrap(true);
    struct Head {
        const char* caption;
        int width;
        bool left;
    };
    // The position of an entry is its column number, so the order here must match the column
    // constants used by Report.
    const Head heads[cCount] = {{"sale Bill No", 1500, true}, {"Code", 1000, true}, {"Batch", 1200, true},
                                {"Expiry", 1200, false},      {"Qty", 800, false},  {"Balance", 800, false},
                                {"Rate", 1000, false},        {"Disc(%)", 800, false}, {"Amt", 1000, false},
                                {"Tax(%)", 800, false},       {"", 400, false}};
    for (int c = 0; c < cCount; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c].caption));
        fg1->setColWidth(c, heads[c].width);
        if (heads[c].left)
            fg1->setColAlignment(c, ui::FlexGrid::flexAlignLeftCenter);
    }
    fg1->setRowHeight(0, 750);
}

void frmIssuedItems::Form_Load()
{
    fg1->clear();
    colname();
    Report();
    setFocusTo(fg1);
}

void frmIssuedItems::Report()
{
    m_lines = returnableLines(Patcode);
    // One row for the headings and one blank row after the lines: three lines give five rows, and
    // no lines still leave row 1 for the cursor.
    fg1->setRows(m_lines.size() + 2);
    int r = 1;
    for (const SaleLine& l : m_lines) {
        fg1->setTextMatrix(r, cBillNo, l.saleBillNo);
        fg1->setTextMatrix(r, cCode, l.item);
        fg1->setTextMatrix(r, cBatch, l.batch);
        fg1->setTextMatrix(r, cExpiry, l.expiry.isValid() ? l.expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString());
        fg1->setTextMatrix(r, cQty, plainNumber(l.qty));
        fg1->setTextMatrix(r, cBalance, plainNumber(l.balQty));
        fg1->setTextMatrix(r, cRate, plainNumber(l.rate));
        fg1->setTextMatrix(r, cDisc, plainNumber(l.discp));
        fg1->setTextMatrix(r, cAmt, plainNumber(l.amt));
        fg1->setTextMatrix(r, cTax, plainNumber(l.taxp));
        ++r;
    }
    if (fg1->rows() > 1)
        fg1->setRowCol(1, cCode);
}

void frmIssuedItems::toggleMark()
{
    const int r = fg1->row();
    // The heading row and the blank last row carry no sale line and cannot be marked.
    if (r < 1 || r >= fg1->rows() || fg1->textMatrix(r, cCode).trimmed().isEmpty())
        return;
    const bool marked = fg1->textMatrix(r, cMark) == QLatin1String("*");
    fg1->setTextMatrix(r, cMark, marked ? QString() : QStringLiteral("*"));
}

void frmIssuedItems::cmdOK_Click()
{
    // Without a target list the dialog still closes as accepted. Lines are appended, so entries
    // already in the list stay.
    if (collstorebilltr) {
        for (int r = 1; r < fg1->rows() && r - 1 < m_lines.size(); ++r) {
            if (fg1->textMatrix(r, cMark) != QLatin1String("*"))
                continue;
            SaleLine l = m_lines.at(r - 1);
            // With 10 sold and 4 returned earlier, the copy goes over with qty 6; its other fields
            // stay as loaded, and m_lines is not changed.
            l.qty = l.balQty;   // what is still returnable
            collstorebilltr->append(l);
        }
    }
    accept();
}

bool frmIssuedItems::formKeyDown(QKeyEvent* event)
{
    const int k = event->key();
    // Focus may sit on a child widget of the grid, so both cases count. Elsewhere Enter goes to
    // the base form.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && (focusWidget() == fg1 || fg1->isAncestorOf(focusWidget()))) {
        toggleMark();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace cashsale
