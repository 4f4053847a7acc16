/*
 * Lists each item's opening quantity, rate and value, takes a typed opening rate when scode is
 * "Ask Rate", and prints the list. The opener sets scode and calls start; after that the check
 * box, a picked date or a sort changes the state and calls refresh, which builds the parameters
 * afresh and refills the grid. The tdate label doubles as state: while it is hidden, no date has
 * been picked. The total after a typed rate and the printed rows are taken from the grid's text,
 * not from a new load.
 */
#include "reports/valuation/frmopstk.h"
#include "reports/WindowParts.h"

#include "common/amounts.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "reports/PrintReport.h"
#include "reports/ledger/frmiledger.h"
#include "reports/valuation/rangedate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace valrep;


frmopstk::frmopstk(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmopstk"));
    setWindowTitle(QStringLiteral("Opening Stock Valuation"));
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    Check1 = new QCheckBox(QStringLiteral("Show Items  with  0 balance"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    range = new QPushButton(QStringLiteral("Range"), this);
    range->setObjectName(QStringLiteral("range"));
    range->setFlat(true);
    tdate = new QLabel(this);
    tdate->setObjectName(QStringLiteral("tdate"));
    // The explicit hide marks "no date picked". The tests elsewhere use isHidden and not
    // isVisible, because a child of a window not yet on screen is not visible even when it has not
    // been hidden itself.
    tdate->hide();
    tvalue = new QLineEdit(this);
    tvalue->setObjectName(QStringLiteral("tvalue"));
    tvalue->setReadOnly(true);
    prncomm = new QPushButton(QStringLiteral("&Print"), this);
    prevcomm = new QPushButton(QStringLiteral("Pre&view"), this);
    exitcomm = new QPushButton(QStringLiteral("E&xit"), this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Opening Stock  Valuation"), this), 1);
    head->addWidget(range);
    head->addWidget(tdate);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Check1);
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total Value"), this));
    foot->addWidget(tvalue);
    foot->addWidget(prevcomm);
    foot->addWidget(prncomm);
    foot->addWidget(exitcomm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addLayout(foot);
    resize(900, 600);
    connect(Check1, &QCheckBox::clicked, this, [this] {
        m_order = QStringLiteral("NAME");
        m_orderDir = QStringLiteral("ASC");
        refresh();
    });
    connect(range, &QPushButton::clicked, this, &frmopstk::range_Click);
    connect(prncomm, &QPushButton::clicked, this, [this] { printOpeningStock(false); });
    connect(prevcomm, &QPushButton::clicked, this, [this] { printOpeningStock(true); });
    connect(exitcomm, &QPushButton::clicked, this, &QWidget::close);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, &frmopstk::grid_DblClick);
    // Asked for, the opening rate is typed into the grid's own number editor;
    // the row changes only when the rate and its voucher are stored.
    // A list with one typed column: a letter elsewhere still finds a row.
    MSHFlexGrid1->setEditsCells(false);
    // Offers the editor only in the rate column of a row that has an item code. The bounds leave
    // out the heading, the sort row 1 and the blank last row that fill adds.
    MSHFlexGrid1->setEditorFor([this](int row, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (scode == QLatin1String("Ask Rate") && col == oRate && row >= 2
            && !MSHFlexGrid1->textMatrix(row, oCode).trimmed().isEmpty())
            return ui::FlexGrid::EditorKind::Number;
        return std::nullopt;
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Enter on a row does what a double click does (the ledger, or the
        // sort by a heading); the rate asked for keeps Enter for its editor.
        if (k == 13 && !(scode == QLatin1String("Ask Rate") && MSHFlexGrid1->col() == oRate)) {
            // k is a reference, and zero marks the key as used, as in a VB KeyPress handler.
            k = 0;
            grid_DblClick();
        }
    });
    // takeRate stores the rate before the cell accepts it; its false becomes cancel, so a rate
    // that was not stored is refused.
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this,
            [this](int row, int, QString& text, bool& cancel) { cancel = !takeRate(row, text); });
}

void frmopstk::start()
{
    // Read before refresh, which passes the flag to the load; printing uses it later. A setting of
    // 3 gives true, and the default of 2 gives false.
    m_threeDecimals = common::toDouble(common::getTuningValue(QStringLiteral("syisbunit"), QStringLiteral("2"))) > 2;
    m_order = QStringLiteral("NAME");
    m_orderDir = QStringLiteral("ASC");
    refresh();
}

void frmopstk::refresh()
{
    OpStockParams p;
    p.basis = scode;
    // With no date picked the list is loaded as on a fixed day far ahead, whereas grid_DblClick
    // opens the ledger up to today.
    p.asOn = tdate->isHidden() ? QDate(2099, 1, 1) : reports::parts::dayFromText(tdate->text());
    p.showZero = Check1->isChecked();
    p.order = m_order;
    p.orderDir = m_orderDir;
    p.threeDecimals = m_threeDecimals;
    OpStock s;
    // If the load fails, s stays empty and fill still runs after the message, so rows loaded under
    // earlier settings do not remain on view.
    try {
        s = openingStock(p);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    fill(s);
}

void frmopstk::fill(const OpStock& s)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // An open editor belongs to a row that is about to go, so it is dropped before the grid is
    // cleared.
    g->cancelEdit();
    g->clear();
    g->setCols(kOpCols);
    // Three rows more than the items: headings in row 0, the sort row 1, and a blank row at the
    // end. With 4 items the grid has 7 rows and the items fill rows 2 to 5, which is why the copy
    // below writes to r + 2.
    g->setRows(int(s.rows.size()) + 3);
    g->setFixedRows(1);
    const char* heads[] = {"Code", "Name", "Opening Balance", "Opening Rate", "Value"};
    const int widths[] = {1000, 4000, 2000, 2000, 2000};
    for (int c = 0; c < kOpCols; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        g->setCellFontBoldAt(0, c, true);
        g->setColWidth(c, widths[c]);
    }
    for (int r = 0; r < s.rows.size(); ++r)
        for (int c = 0; c < kOpCols; ++c)
            g->setTextMatrix(r + 2, c, s.rows[r].cells[c]);
    tvalue->setText(s.totalText);
}

void frmopstk::range_Click()
{
    // Esc in the dialog leaves the listing as it is.
    const std::optional<QDate> d = askRangeDate(this);
    if (!d)
        return;
    // The label's text is the only place the date is kept. refresh and grid_DblClick both parse it
    // back, the latter as dd/MMM/yyyy, so a change of format here must be followed in both. It
    // must also be shown before refresh, or the date is ignored.
    tdate->setText(reports::parts::dayText(*d));
    tdate->show();
    m_order = QStringLiteral("NAME");
    m_orderDir = QStringLiteral("ASC");
    refresh();
}

void frmopstk::grid_DblClick()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (g->row() == 1) {
        static const char* keys[] = {"CODE", "NAME", "OPBAL"};
        // The rate and value columns have no sort key of their own and keep the current one.
        const QString key = g->col() >= 0 && g->col() < 3 ? QString::fromLatin1(keys[g->col()]) : m_order;
        // A new key starts ascending and the same key again turns the direction. After start,
        // m_lastOrder matches no key, so double clicks on Name give ASC, DESC, ASC; one on Code
        // then gives CODE ASC.
        if (key != m_lastOrder) {
            m_order = key;
            m_orderDir = QStringLiteral("ASC");
            m_lastOrder = key;
        } else {
            m_order = key;
            m_orderDir = m_orderDir == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
        }
        refresh();
        return;
    }
    first::ItemLedgerRequest r;
    r.item = g->textMatrix(g->row(), oCode);
    r.name = g->textMatrix(g->row(), oName);
    // The C locale reads English month names whatever the system's language.
    r.to = tdate->isHidden() ? QDate::currentDate() : QLocale::c().toDate(tdate->text(), QStringLiteral("dd/MMM/yyyy"));
    // The to-date label shows the picked date, blank when none was picked.
    showStockViewLedger(r, tdate->isHidden() ? QString() : tdate->text());
}

bool frmopstk::commitRateEdit()
{
    return MSHFlexGrid1->activeEditor() && MSHFlexGrid1->commitEdit();
}

bool frmopstk::takeRate(int r, QString& text)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const double rate = common::toDouble(text);
    const QString code = g->textMatrix(r, oCode).trimmed();
    // Negative zero equals 0, so the test replaces it with plain 0.0 and no minus sign can come
    // from it.
    auto fmt = [](double v) { return common::formatAmount(v == 0 ? 0.0 : v, 2, false, true, 0, false, true, 2, false, true); };
    const QString rateText = fmt(rate);
    // Valued at the rate typed, rounded once (the rate shows two decimals).
    const double value = common::toDouble(g->textMatrix(r, oQty)) * rate;
    // Stored first, so a refusal leaves the row and the total untouched. The unrounded rate and
    // value are passed: 100 at 2.346 is worth 234.60, where the rate as shown, 2.35, would have
    // given 235.00.
    if (!commitOpeningRate(code, rate, value))
        return false;
    text = rateText;
    g->setTextMatrix(r, oValue, fmt(value));
    // Adds up the values as displayed, including the one just written, so the total agrees with
    // the column on screen.
    double total = 0;
    for (int i = 1; i < g->rows(); ++i)
        total += common::toDouble(g->textMatrix(i, oValue));
    tvalue->setText(fmt(total));
    return true;
}

bool frmopstk::printOpeningStock(bool preview)
{
    // Rows are read from the grid, so rates typed since the load are included. The loop starts at
    // 1 and runs to the end, so the sort row and the last row are passed on as well.
    QVector<OpStockRow> rows;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        OpStockRow row;
        for (int c = 0; c < kOpCols; ++c)
            row.cells[c] = MSHFlexGrid1->textMatrix(r, c);
        rows << row;
    }
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    return valrep::printOpeningStock(preview ? reports::TextPreview : reports::TextPrint, rows, m_threeDecimals);
}

bool frmopstk::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // With an editor open, Esc only drops the typing; it takes another Esc to close the
        // window.
        if (MSHFlexGrid1->activeEditor()) {
            MSHFlexGrid1->cancelEdit();
            return true;
        }
        close();
        return true;
    }
    return reports::ReportWindow::formKeyDown(event);
}
