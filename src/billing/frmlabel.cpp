#include "billing/frmlabel.h"

#include "controls/formservices.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/sys/ProgramFolder.h"
#include "billing/orderlabels.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace billing {

namespace {
constexpr int kQtyCol = 1;
} // namespace

frmlabel::frmlabel(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmlabel"));
    setWindowTitle(QStringLiteral("Labels"));
    fg1 = new ui::FlexGrid(this);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    zu = new controls::zuTextBox(this);
    zu->setObjectName(QStringLiteral("zu"));
    zu->setNumeric(true, 0);
    zu->hide();
    Label1 = new QLabel(QStringLiteral("Please make Sure that label name 'SORDER' in databse"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmdok = new QPushButton(QStringLiteral("&Ok && Print"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    Command1 = new QPushButton(QStringLiteral("&Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fg1, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    resize(420, 420);

    connect(cmdok, &QPushButton::clicked, this, &frmlabel::cmdok_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    runtime().setCausesValidation(Command1, false);
    onGotFocus(fg1, [this] { gridfocus(); });
    onLostFocus(zu, [this] { QTimer::singleShot(0, this, [this] { setFocusTo(fg1); }); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        EditGrid(key);
        key = 0;
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
}

void frmlabel::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        gridload();
        setFocusTo(fg1);
    }
}

void frmlabel::gridload()
{
    fg1->clear();
    fg1->setCols(2);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setTextMatrix(0, 0, QStringLiteral("Icode"));
    fg1->setTextMatrix(0, kQtyCol, QStringLiteral("Quantity"));
    fg1->setColWidth(0, 2500);
    fg1->setColWidth(kQtyCol, 1500);
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select code, barqty from lblcoirfoam"));
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg1->setTextMatrix(r, 0, common::toText(rs.value(0)));
        fg1->setTextMatrix(r, kQtyCol, QString::number(common::toDouble(rs.value(1)), 'g', 15));
        fg1->setRows(fg1->rows() + 1);
    }
    fg1->setRowCol(1, kQtyCol);
}

void frmlabel::EditGrid(int keyAscii)
{
    if (fg1->col() != kQtyCol || fg1->row() < 1)
        return;
    common::editGridCell(*fg1, zu, keyAscii);
}

void frmlabel::gridfocus()
{
    if (!zu->isVisible())
        return;
    const int r = fg1->row();
    fg1->setTextMatrix(r, fg1->col(), zu->text());
    zu->hide();
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    if (fg1->col() == kQtyCol)
        fg1->setRow(r + 1);
}

void frmlabel::saveData()
{
    // Row by row as listed: two lines of one item keep their own numbers.
    QList<qint64> quantities;
    for (int r = 1; r < fg1->rows(); ++r)
        if (!fg1->textMatrix(r, 0).isEmpty())
            quantities << qint64(std::nearbyint(common::toDouble(fg1->textMatrix(r, kQtyCol))));
    setLabelQuantities(quantities);
}

void frmlabel::cmdok_Click()
{
    if (zu->isVisible())
        gridfocus();
    saveData();
    m_job.clear();
    for (int r = 1; r < fg1->rows(); ++r)
        if (!fg1->textMatrix(r, 0).trimmed().isEmpty())
            m_job << fg1->textMatrix(r, 0) + QLatin1Char('`') + fg1->textMatrix(r, kQtyCol);
    // The labels go to a file the label printer takes; the clerk names it,
    // and a new name is offered for every export.
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Save the labels as");
    req.filter = QStringLiteral("Label files (*.txt)");
    req.initialDir = sys::programFolder();
    req.fileName = newLabelFileName(ORDERNO);
    const std::optional<QString> path = ui::dialogs().saveFile(req);
    if (!path || path->trimmed().isEmpty())
        return;
    QString why;
    if (!writeLabelFile(*path, why)) {
        ui::dialogs().msgBox(QStringLiteral("The label file could not be written: ") + why, ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    m_file = *path;
    ui::dialogs().msgBox(QStringLiteral("The labels are written to ") + QDir::toNativeSeparators(*path));
    // The label print form prints the same rows on a label layout.
    if (const auto print = ui::callbackRegistry().find(QStringLiteral("labels.printOrderLabels")))
        (*print)({ORDERNO});
    hide();
    accept();
}

bool frmlabel::formKeyDown(QKeyEvent* event)
{
    // Esc puts away a number being typed, else leaves as Exit does: the
    // numbers changed here are not stored.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        if (zu->isVisible()) {
            zu->hide();
            setFocusTo(fg1);
        } else {
            close();
        }
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QApplication::focusWidget() == zu) {
            common::enterAsTab(runtime(), 13);
            return true;
        }
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace billing
