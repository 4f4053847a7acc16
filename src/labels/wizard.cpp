/*
 * Runs a two-page wizard in which the user picks column names of a data source and gets them back
 * as a list. Step 1 leaves the source in TabName; next() reads its columns into fg1 and turns to
 * step 2. There a move through fg1 makes previewField() show the values of the current column in
 * fg3, while a double click or Enter sends the name through pick() to the end of fg2. Finish
 * copies fg2 into mycoll and accepts the dialog, so mycoll stays empty when the wizard is left in
 * another way.
 */
#include "labels/wizard.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "labels/layout.h"
#include "labels/tagforms.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace labels {

namespace {
QTableWidget* fieldGrid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(1, 1, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // 1500 twips at 15 to the pixel make a column 100 pixels wide.
    g->setColumnWidth(0, 1500 / 15);
    return g;
}
} // namespace

labelsettingwizard1::labelsettingwizard1(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("labelsettingwizard1"));
    setWindowTitle(QStringLiteral("Label Setting Wizard"));
    auto* v = new QVBoxLayout(this);
    steps = new QStackedWidget(this);
    v->addWidget(steps);
    auto* one = new QWidget;
    auto* v1 = new QVBoxLayout(one);
    v1->addWidget(new QLabel(QStringLiteral("Step 1:  Choose Data Source"), one));
    auto* frame = new QGroupBox(QStringLiteral("Data Source"), one);
    auto* fl = new QVBoxLayout(frame);
    optItemTags = new QRadioButton(QStringLiteral("&Item Tags"), frame);
    optItemTags->setObjectName(QStringLiteral("optItemTags"));
    // Checked before toggled is connected further down, so this call does not reach that handler;
    // TabName starts from its initialiser in the class.
    optItemTags->setChecked(true);
    fl->addWidget(optItemTags);
    v1->addWidget(frame);
    auto* b1 = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Next"), one);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), one);
    Command2->setObjectName(QStringLiteral("Command2"));
    b1->addStretch();
    b1->addWidget(Command1);
    b1->addWidget(Command2);
    v1->addLayout(b1);
    steps->addWidget(one);
    auto* two = new QWidget;
    two->setObjectName(QStringLiteral("Labelsettingwizard2"));
    auto* v2 = new QVBoxLayout(two);
    v2->addWidget(new QLabel(QStringLiteral("Step 2:  Choose Fields"), two));
    auto* grids = new QHBoxLayout;
    fg1 = fieldGrid(two, "fg1");
    fg3 = fieldGrid(two, "fg3");
    // Stays hidden until a query of previewField() succeeds.
    fg3->hide();
    fg2 = fieldGrid(two, "fg2");
    grids->addWidget(fg1);
    grids->addWidget(fg3);
    grids->addWidget(fg2);
    v2->addLayout(grids);
    auto* b2 = new QHBoxLayout;
    cmdPrevious = new QPushButton(QStringLiteral("&Previous"), two);
    cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    cmdFinish = new QPushButton(QStringLiteral("&Finish"), two);
    cmdFinish->setObjectName(QStringLiteral("cmdFinish"));
    b2->addStretch();
    b2->addWidget(cmdPrevious);
    b2->addWidget(cmdFinish);
    v2->addLayout(b2);
    steps->addWidget(two);
    resize(620, 380);
    connect(optItemTags, &QRadioButton::toggled, this, [this] { TabName = QStringLiteral("ViewStoreItemTag"); });
    connect(Command1, &QPushButton::clicked, this, &labelsettingwizard1::next);
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (ui::dialogs().msgBox(QStringLiteral("Are You Sure You Want to exit the Wizard"), ui::MsgButtons::YesNo,
                                 ui::MsgIcon::None, {}, 2)
            == ui::MsgResult::Yes)
            reject();
    });
    connect(cmdPrevious, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdFinish, &QPushButton::clicked, this, [this] {
        // Blanked rows are taken too, so each field keeps its position: with A, B and C picked and
        // B blanked, mycoll receives A, an empty string and C.
        for (int r = 0; r < fg2->rowCount(); ++r)
            mycoll << (fg2->item(r, 0) ? fg2->item(r, 0)->text() : QString());
        accept();
    });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { pick(); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int r) { previewField(r); });
}

void labelsettingwizard1::next()
{
    fg1->clearContents();
    fg1->setRowCount(1);
    ensureTagView();
    try {
        db::Recordset rs;
        // The condition is never true, so the query brings the column names without reading any
        // rows.
        openLabelData(QStringLiteral("Select * from ") + TabName + QStringLiteral(" where 1=2"), rs);
        // One row more than there are columns: 12 columns give 13 rows, the last without an item.
        // pick() and previewField() both pass over such a row.
        fg1->setRowCount(rs.fieldCount() + 1);
        for (int i = 0; i < rs.fieldCount(); ++i)
            fg1->setItem(i, 0, new QTableWidgetItem(rs.fieldInfo(i).name));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // Reached only when the columns could be read; after an error step 1 stays in front. Entering
    // step 2 starts with an empty selection.
    fg2->clearContents();
    fg2->setRowCount(0);
    steps->setCurrentIndex(1);
    // Enter picks a field only while fg1 has the focus, and a change of its current cell is what
    // starts the preview.
    fg1->setFocus();
    fg1->setCurrentCell(0, 0);
}

// Adds the current name as a new last row of fg2. A field picked twice takes two rows.
void labelsettingwizard1::pick()
{
    const QTableWidgetItem* it = fg1->item(fg1->currentRow(), 0);
    if (!it || it->text().trimmed().isEmpty())
        return;
    const int r = fg2->rowCount();
    fg2->setRowCount(r + 1);
    fg2->setItem(r, 0, new QTableWidgetItem(it->text()));
}

void labelsettingwizard1::previewField(int row)
{
    // A row of -1, which the table reports when no cell is current, has no item and ends here. The
    // name goes into the SQL text as it is, so one that is not a plain identifier gets no preview,
    // though pick() still accepts it.
    const QTableWidgetItem* it = fg1->item(row, 0);
    if (!it || it->text().trimmed().isEmpty() || !common::isIdentifier(it->text().trimmed()))
        return;
    try {
        db::Recordset rs;
        openLabelData(QStringLiteral("select ") + it->text().trimmed() + QStringLiteral(" from ") + TabName, rs);
        // Cleared only once the query has opened, so a failing column leaves the values shown
        // before. The rows must exist before setItem fills them.
        fg3->clearContents();
        fg3->setRowCount(rs.recordCount());
        for (int r = 0; !rs.eof(); rs.moveNext(), ++r)
            fg3->setItem(r, 0, new QTableWidgetItem(common::toText(rs.value(0))));
        fg3->show();
    } catch (const vb::Error&) {
        // The preview keeps what it showed.
    }
}

bool labelsettingwizard1::formKeyDown(QKeyEvent* e)
{
    // Esc leaves at once, without the question that Cancel asks.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && QApplication::focusWidget() == fg1) {
        pick();
        return true;
    }
    // F6 empties the selected row instead of removing it, which keeps the positions of the fields
    // after it.
    if (e->key() == Qt::Key_F6 && QApplication::focusWidget() == fg2 && fg2->currentRow() >= 0) {
        fg2->setItem(fg2->currentRow(), 0, new QTableWidgetItem(QString()));
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace labels
