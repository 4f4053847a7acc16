/*
 * Builds a modal list whose rows are marked with a star, and uses it to pick pending indent lines.
 * Rows go in through addRow, CheckKey flips the mark of the current row, and CmdOk_Click turns the
 * stars into zero-based indexes before accepting. pickIndentLines keeps its own sorted copy of the
 * lines in step with the grid, so that an index from chosen() finds its line again.
 */
#include "documents/indents/frmMarkPicker.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace indents {

// Six heads make seven columns either way. With selectLast the cells fill columns 0 to 5 and the
// mark sits in 6; without it the mark sits in 0 and the cells fill 1 to 6.
frmMarkPicker::frmMarkPicker(const QString& name, const QString& caption, const QStringList& heads, QWidget* parent,
                             bool selectLast)
    : ui::VqForm(parent)
    , m_sel(selectLast ? int(heads.size()) : 0)
    , m_first(selectLast ? 0 : 1)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    fg = new ui::FlexGrid(this);
    fg->setObjectName(QStringLiteral("fg"));
    fg->setCols(heads.size() + 1);
    // Ends with one heading row and one blank row; addRow fills that blank row before it adds any.
    fg->setRows(1);
    fg->setFixedRows(0);
    fg->setRows(2);
    fg->setFixedRows(1);
    fg->setFixedCols(0);
    fg->setTextMatrix(0, m_sel, QStringLiteral("Select"));
    for (int c = 0; c < heads.size(); ++c)
        fg->setTextMatrix(0, c + m_first, heads.at(c));
    lay->addWidget(fg, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CmdOk"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    resize(700, 450);
    connect(ok, &QPushButton::clicked, this, &frmMarkPicker::CmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fg, &ui::FlexGrid::Click, this, &frmMarkPicker::CheckKey);
    connect(fg, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            CheckKey();
        }
    });
}

// The last row counts as free while its first own cell is empty. The first call therefore fills
// row 1, and the second grows the grid and fills row 2. Each row needs a non-empty first cell:
// otherwise the next call overwrites it and later indexes no longer match the caller's list.
void frmMarkPicker::addRow(const QStringList& cells)
{
    int row = fg->rows() - 1;
    if (!fg->textMatrix(row, m_first).isEmpty()) {
        fg->setRows(fg->rows() + 1);
        row = fg->rows() - 1;
    }
    for (int c = 0; c < cells.size() && c + m_first < fg->cols() && c + m_first != m_sel; ++c)
        fg->setTextMatrix(row, c + m_first, cells.at(c));
}

void frmMarkPicker::CheckKey()
{
    const int row = fg->row();
    // The heading and the blank row of an empty list cannot be marked.
    if (row < 1 || fg->textMatrix(row, m_first).isEmpty())
        return;
    const bool mark = fg->textMatrix(row, m_sel) != QLatin1String("*");
    fg->setTextMatrix(row, m_sel, mark ? QStringLiteral("*") : QString());
    for (int c = 0; c < fg->cols(); ++c) {
        fg->setCellForeColorAt(row, c, mark ? QColor(Qt::blue) : QColor(Qt::black));
        if (mark)
            fg->setCellFontBoldAt(row, c, true);
    }
    // Marking steps down, so repeated Enter marks successive rows. Unmarking stays put, and so
    // does marking the last row, where a second Enter takes the mark off again.
    if (mark && row < fg->rows() - 1)
        fg->setRow(row + 1);
}

void frmMarkPicker::CmdOk_Click()
{
    m_chosen.clear();
    // Row 0 is the heading, so stars in rows 1 and 3 give indexes 0 and 2, in ascending order.
    for (int r = 1; r < fg->rows(); ++r)
        if (fg->textMatrix(r, m_sel) == QLatin1String("*"))
            m_chosen << r - 1;
    accept();
}

bool frmMarkPicker::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        CmdOk_Click();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

QList<PendingIndentLine> pickIndentLines(const QList<PendingIndentLine>& lines, bool withParty, QWidget* parent)
{
    QStringList heads{QStringLiteral("Item Code"), QStringLiteral("Item Name"), QStringLiteral("Indent No"),
                      QStringLiteral("Indented Qty"), QStringLiteral("Issued Qty"), QStringLiteral("Pending Qty")};
    if (withParty)
        heads << QStringLiteral("Indented By");
    frmMarkPicker picker(QStringLiteral("frmPendingIndent"), QStringLiteral("Pending Indent Items"), heads, parent);
    // Widths in twips, after the mark column.
    const int widths[] = {1400, 2500, 1200, 1200, 1200, 1400, 1500};
    // Column 0 holds the mark, hence c + 1. The seventh width is used only when withParty adds its
    // head.
    for (int c = 0; c < heads.size(); ++c)
        picker.grid()->setColWidth(c + 1, widths[c]);
    const auto plain = [](double v) { return QString::number(v, 'g', 15); };
    // The list by indent number (as it opens) or by item code; listing it
    // again drops every mark.
    QList<PendingIndentLine> shown = lines;
    const auto fill = [&](bool byItem) {
        // Sorts shown itself, not a copy, because the marked indexes are looked up in it after OK.
        // Indent numbers compare as text, so "10" comes before "9"; item codes ignore case. The
        // other field breaks ties, and lines equal in both keep their previous order.
        std::stable_sort(shown.begin(), shown.end(), [byItem](const PendingIndentLine& a, const PendingIndentLine& b) {
            const int first = byItem ? a.icode.compare(b.icode, Qt::CaseInsensitive) : a.indent.compare(b.indent);
            if (first != 0)
                return first < 0;
            return byItem ? a.indent < b.indent : a.icode.compare(b.icode, Qt::CaseInsensitive) < 0;
        });
        ui::FlexGrid* g = picker.grid();
        // Cutting back to the heading drops the old rows with their marks, then one blank row is
        // added for addRow to start on.
        g->setRows(1);
        g->setRows(2);
        for (const PendingIndentLine& l : std::as_const(shown)) {
            QStringList cells{l.icode, l.name, l.indent, plain(l.indented), plain(l.issued), plain(l.pending)};
            if (withParty)
                cells << l.party;
            picker.addRow(cells);
        }
        // As the list opens: above the first line, Down reaches it.
        g->setRow(0);
    };
    auto* OrderByIndent = new QRadioButton(QStringLiteral("Order by &Indent"), &picker);
    OrderByIndent->setObjectName(QStringLiteral("OrderByIndent"));
    OrderByIndent->setChecked(true);
    auto* optOrderByItem = new QRadioButton(QStringLiteral("Order by I&tem"), &picker);
    optOrderByItem->setObjectName(QStringLiteral("optOrderByItem"));
    auto* options = new QHBoxLayout;
    options->addWidget(OrderByIndent);
    options->addWidget(optOrderByItem);
    options->addStretch();
    static_cast<QBoxLayout*>(picker.layout())->insertLayout(0, options);
    // One switch toggles both buttons, one off and one on; only the one going on refills the list.
    // The captured locals outlive these calls because the window is modal, while b is copied since
    // it ends with each pass of the loop.
    for (QRadioButton* b : {OrderByIndent, optOrderByItem})
        QObject::connect(b, &QRadioButton::toggled, &picker, [&, b](bool on) {
            if (!on)
                return;
            fill(b == optOrderByItem);
            picker.grid()->setFocus();
        });
    // The first button was checked before the handlers were connected, so the opening list is
    // filled here.
    fill(false);
    QList<PendingIndentLine> out;
    if (ui::dialogs().showModal(&picker) != QDialog::Accepted)
        return out;
    for (int i : picker.chosen())
        if (i >= 0 && i < shown.size())
            out << shown.at(i);
    return out;
}

QList<PendingIndentLine> pickPendingIndents(const QString& store, const QString& excludeOrder, QWidget* parent)
{
    return pickIndentLines(pendingIndentsForOrder(store, excludeOrder), true, parent);
}

} // namespace indents
