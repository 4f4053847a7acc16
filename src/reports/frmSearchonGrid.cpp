#include "reports/frmSearchonGrid.h"

#include "common/text.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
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
    connect(find, &QPushButton::clicked, this, [this] { searchforValue(true); });
    connect(next, &QPushButton::clicked, this, [this] { searchforValue(false); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Visible columns with a caption are offered, in grid order.
    if (fg)
        for (int c = 0; c < fg->columnCount(); ++c) {
            const QTableWidgetItem* h = fg->horizontalHeaderItem(c);
            const QString cap = h ? h->text().trimmed() : QString();
            if (!fg->isColumnHidden(c) && fg->columnWidth(c) > 0 && !cap.isEmpty()) {
                m_columns << c;
                cmbcolumns->addItem(cap);
            }
        }
    cmbcolumns->setCurrentIndex(-1);
}

bool frmSearchonGrid::searchforValue(bool fromstart)
{
    if (!fg) {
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
    auto matches = [&](int row) {
        const QTableWidgetItem* it = fg->item(row, col);
        const QString cell = it ? it->text() : QString();
        if (cell.contains(sought, Qt::CaseInsensitive))
            return true;
        const double n = common::toDouble(cell);
        return n != 0 && soughtNumber != 0 && n == soughtNumber;
    };
    // Rows are data rows from 0 here (the header is not a row).
    const int rows = fg->rowCount();
    const int current = fg->currentRow();
    const int start = fromstart ? 0 : (current >= rows - 1 ? std::max(0, current) : current + 1);
    auto found = [&](int r) {
        fg->setCurrentCell(r, col);
        fg->scrollToItem(fg->item(r, col), QAbstractItemView::PositionAtTop);
        if (QTableWidgetItem* it = fg->item(r, col))
            it->setBackground(QColor(200, 200, 200));
        return true;
    };
    for (int r = start; r < rows; ++r)
        if (matches(r))
            return found(r);
    for (int r = 0; r < start && r < rows; ++r)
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
    default: QDialog::keyPressEvent(e);
    }
}

}  // namespace reports
