/*
 * Searches one column of a grid for a text or an equal number and moves the grid to the hit. The
 * grid is a table widget or a flex grid, and the local helpers in searchforValue hide the
 * difference from the search loops. Construction builds the controls, follows the owner form and
 * lists the columns; a grid set later as a property refills that list. The buttons and the
 * function keys both end in searchforValue, which turns the chosen list entry into a grid column
 * through m_columns.
 */
#include "reports/frmSearchonGrid.h"

#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

frmSearchonGrid::frmSearchonGrid(QTableWidget* grid, QWidget* parentForm) : QDialog(parentForm), fg(grid)
{
    // build() must come first, because loadColumns() fills the combo box that it creates.
    build();
    setOwner(parentForm);
    loadColumns();
}

frmSearchonGrid::frmSearchonGrid(ui::FlexGrid* grid, QWidget* parentForm) : QDialog(parentForm), flexGrid(grid)
{
    build();
    setOwner(parentForm);
    loadColumns();
}

void frmSearchonGrid::build()
{
    setObjectName(QStringLiteral("frmSearchonGrid"));
    setWindowTitle(QStringLiteral("Search Data"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* frame = new QGroupBox(QStringLiteral("Search For"), this);
    frame->setObjectName(QStringLiteral("framesearch"));
    cmbcolumns = new QComboBox(frame);
    cmbcolumns->setObjectName(QStringLiteral("cmbcolumns"));
    txtfind = new QLineEdit(frame);
    txtfind->setObjectName(QStringLiteral("txtfind"));
    auto* find = new QPushButton(QStringLiteral("Fi&nd(F4)"), frame);
    find->setObjectName(QStringLiteral("cmdFind"));
    auto* next = new QPushButton(QStringLiteral("Find Next(F3)"), frame);
    next->setObjectName(QStringLiteral("cmdFindNext"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel(Esc)"), frame);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(cmbcolumns);
    fl->addWidget(txtfind);
    auto* bl = new QHBoxLayout;
    bl->addWidget(find);
    bl->addWidget(next);
    bl->addWidget(cancel);
    fl->addLayout(bl);
    (new QVBoxLayout(this))->addWidget(frame);
    // True starts at the first data row, false continues from the grid's current row.
    connect(find, &QPushButton::clicked, this, [this] { searchforValue(true); });
    connect(next, &QPushButton::clicked, this, [this] { searchforValue(false); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// Takes over the owner's colours and closes when the owner is destroyed. Without an owner nothing
// is connected and the dialog stays until it is closed by hand.
void frmSearchonGrid::setOwner(QWidget* parentForm)
{
    if (!parentForm)
        return;
    setPalette(parentForm->palette());
    connect(parentForm, &QObject::destroyed, this, &QDialog::close);
}

// Visible columns with a caption are offered, in grid order.
void frmSearchonGrid::loadColumns()
{
    // m_columns runs parallel to the combo box: entry i stands for grid column m_columns[i]. With
    // columns 0 and 2 hidden and 1 and 3 visible, entries 0 and 1 map to columns 1 and 3. Both
    // lists must be cleared and filled together.
    m_columns.clear();
    cmbcolumns->clear();
    if (fg)
        for (int c = 0; c < fg->columnCount(); ++c) {
            const QTableWidgetItem* h = fg->horizontalHeaderItem(c);
            const QString cap = h ? h->text().trimmed() : QString();
            if (!fg->isColumnHidden(c) && fg->columnWidth(c) > 0 && !cap.isEmpty()) {
                m_columns << c;
                cmbcolumns->addItem(cap);
            }
        }
    if (flexGrid)
        for (int c = 0; c < flexGrid->cols(); ++c) {
            // A flex grid without rows has no caption row to read, so it offers no columns.
            const QString cap = flexGrid->rows() > 0 ? flexGrid->textMatrix(0, c).trimmed() : QString();
            if (flexGrid->colWidth(c) > 0 && !cap.isEmpty()) {
                m_columns << c;
                cmbcolumns->addItem(cap);
            }
        }
    // No column is preselected; searchforValue asks for one until the user has chosen.
    cmbcolumns->setCurrentIndex(-1);
}

bool frmSearchonGrid::event(QEvent* e)
{
    // Opened by name: the grid and its owner arrive as properties.
    if (e->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        const QVariant v = property(name.constData());
        if (name == "fg") {
            QObject* o = v.value<QObject*>();
            // A failed cast gives null, so setting a new grid also clears the pointer to one of
            // the other kind. The column list is rebuilt afterwards, as the old column numbers no
            // longer apply.
            fg = qobject_cast<QTableWidget*>(o);
            flexGrid = qobject_cast<ui::FlexGrid*>(o);
            loadColumns();
        } else if (name == "parentForm") {
            setOwner(qobject_cast<QWidget*>(v.value<QObject*>()));
        }
    }
    return QDialog::event(e);
}

bool frmSearchonGrid::searchforValue(bool fromstart)
{
    // flexGrid is a QPointer and turns null when its grid is destroyed; a search after that closes
    // the dialog.
    if (!fg && !flexGrid) {
        close();
        return false;
    }
    const int pos = cmbcolumns->currentIndex();
    if (pos < 0 || pos >= m_columns.size()) {
        ui::dialogs().msgBox(QStringLiteral("Please choose the column to search in."));
        return false;
    }
    const int col = m_columns[pos];
    const QString sought = txtfind->text();
    const double soughtNumber = common::toDouble(sought);
    // A flex grid keeps its captions in row 0; a table widget in its header.
    const int first = flexGrid ? 1 : 0;
    const int rows = flexGrid ? flexGrid->rows() : fg->rowCount();
    auto cellText = [&](int row) {
        if (flexGrid)
            return flexGrid->textMatrix(row, col);
        const QTableWidgetItem* it = fg->item(row, col);
        // A table cell that was never given an item reads as empty text.
        return it ? it->text() : QString();
    };
    auto matches = [&](int row) {
        const QString cell = cellText(row);
        // The text may stand anywhere in the cell. An empty search text is contained in any cell,
        // so the first row tried is a hit.
        if (cell.contains(sought, Qt::CaseInsensitive))
            return true;
        const double n = common::toDouble(cell);
        // Compares by value where the spelling differs: 1500.00 finds a cell with 1500. Zero is
        // left out on both sides, so it is found only as text.
        return n != 0 && soughtNumber != 0 && n == soughtNumber;
    };
    const int current = flexGrid ? flexGrid->row() : fg->currentRow();
    // std::max keeps the start on a data row: a table with no current row reports -1 and starts at
    // 0, and a flex grid standing on its caption row starts at 1. From row 4 of a longer grid,
    // Find Next starts at 5.
    const int start = fromstart ? first : (current >= rows - 1 ? std::max(first, current) : std::max(first, current + 1));
    auto found = [&](int r) {
        if (flexGrid) {
            flexGrid->setRowCol(r, col);
            // Scrolls the hit to the top; row 1 is left out as it is the first data row.
            if (r > 1)
                flexGrid->setTopRow(r);
            // Fixed columns do not scroll, so only a column to the right of them is brought to the
            // left edge.
            if (col > 0 && col >= flexGrid->fixedCols())
                flexGrid->setLeftCol(col);
            flexGrid->setCellBackColorAt(r, col, QColor(200, 200, 200));
            return true;
        }
        fg->setCurrentCell(r, col);
        fg->scrollToItem(fg->item(r, col), QAbstractItemView::PositionAtTop);
        if (QTableWidgetItem* it = fg->item(r, col))
            it->setBackground(QColor(200, 200, 200));
        return true;
    };
    for (int r = start; r < rows; ++r)
        if (matches(r))
            return found(r);
    // The wrap: covers the rows before the start that the first loop left out. After Find, start
    // equals first and this loop does nothing.
    for (int r = first; r < start && r < rows; ++r)
        if (matches(r))
            return found(r);
    ui::dialogs().msgBox(QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry"),
                         ui::MsgButtons::OK, ui::MsgIcon::Information);
    return false;
}

void frmSearchonGrid::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F3: searchforValue(false); return;
    case Qt::Key_F4: searchforValue(true); return;
    // Other keys, Enter among them, keep QDialog's own handling.
    default: QDialog::keyPressEvent(e);
    }
}

}  // namespace reports
