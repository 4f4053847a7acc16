/*
 * Fills two result windows from a recordset that the opener hands over by pointer. The pointer has
 * to be set before loadOnce runs, because bindGrid takes whatever it holds at that moment.
 * frmDatagrid prints by copying the grid's text into a recordset of its own, while frmcmdupdt
 * passes each edited cell through writeBack to rs1.
 */
#include "admin/console/frmDatagrid.h"

#include "admin/console/consolerun.h"

#include "controls/RecordGrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void bindGrid(ui::FlexGrid* grid, db::Recordset* rs)
{
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    // A null, closed or fieldless recordset leaves a grid of one heading cell, so the width loop
    // and the cursor test below need no case of their own.
    if (rs && rs->isOpen() && rs->fieldCount() > 0) {
        grid->setDataSource(*rs);
    } else {
        grid->setRows(1);
        grid->setCols(1);
    }
    for (int c = 0; c < grid->cols(); ++c)
        grid->setColWidth(c, 2000);
    if (grid->rows() > 1)
        grid->setRowCol(1, 0);
}

} // namespace

frmDatagrid::frmDatagrid(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmDatagrid"));
    setWindowTitle(QStringLiteral("Command Result"));
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setHostForm(this);
    Command1 = new QPushButton(QStringLiteral("Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(MSHFlexGrid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintFrame1);
    bottom->addStretch();
    bottom->addWidget(Command1);
    box->addLayout(bottom);
    resize(900, 560);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QDialog::reject);
}

void frmDatagrid::loadOnce()
{
    bindGrid(MSHFlexGrid1, tmprs);
}

// The print shows what the grid shows, one column per field.
void frmDatagrid::printreport(QVector<short>& args)
{
    if (!tmprs || !tmprs->isOpen())
        return;
    db::Recordset copy;
    for (int f = 0; f < tmprs->fieldCount(); ++f)
        copy.appendField(tmprs->fieldInfo(f).name, tmprs->fieldInfo(f).type, tmprs->fieldInfo(f).definedSize);
    copy.openInMemory();
    // Starts at 1, so a column whose cells are all empty still has a width.
    QVector<int> widest(tmprs->fieldCount(), 1);
    // Row 0 holds the headings and is passed over. With no fixed columns, grid column f is field
    // f.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        copy.addNew();
        for (int f = 0; f < tmprs->fieldCount(); ++f) {
            const QString text = MSHFlexGrid1->textMatrix(r, f);
            widest[f] = qMax(widest[f], int(text.size()));
            // An empty cell in a numeric field is stored as 0, since an empty string is no number;
            // other cells go in as their text.
            copy.setValue(f, text.isEmpty() && db::isNumericType(tmprs->fieldInfo(f).type) ? QVariant(0) : QVariant(text));
        }
        copy.update();
    }
    if (copy.recordCount() > 0)
        copy.moveFirst();
    reports::ColumnList cols;
    for (int f = 0; f < tmprs->fieldCount(); ++f) {
        const int size = tmprs->fieldInfo(f).definedSize;
        const QString name = tmprs->fieldInfo(f).name;
        // The defined size decides the width, or without one the longer of the widest text and the
        // name, up to 100. No size, widest text 12 and name "qty" give 12; a size of 255 gives
        // 100.
        common::addPrintColumn(cols, name, name, qMin(size > 0 ? size : qMax(widest[f], int(name.size())), 100));
    }
    reports::ReportDefinition def;
    def.CLOSERS = false;
    common::printReport(args.isEmpty() ? 0 : args[0], cols, copy, def);
}

frmcmdupdt::frmcmdupdt(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmcmdupdt"));
    setWindowTitle(QStringLiteral("Updating Data"));
    DataGrid1 = new ui::FlexGrid(this);
    ui::setTypedKeyReplaces(DataGrid1, true);   // a typed value replaces the field's
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(DataGrid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Command1);
    box->addLayout(bottom);
    resize(900, 560);
    // Asked for each cell when it is to be edited, so rs1 and colsdisable may be set after
    // construction. Heading rows, the listed columns and rows that cannot be updated get no
    // editor.
    DataGrid1->setEditorFor([this](int r, int c) -> std::optional<ui::FlexGrid::EditorKind> {
        if (r < DataGrid1->fixedRows() || colsdisable.contains(c) || !rs1 || !rs1->isUpdatable())
            return std::nullopt;
        return ui::FlexGrid::EditorKind::Text;
    });
    connect(DataGrid1, &ui::FlexGrid::CellEdited, this, &frmcmdupdt::writeBack);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void frmcmdupdt::loadOnce()
{
    bindGrid(DataGrid1, rs1);
}

// OK and reject both end here, so a value still in the editor is committed first. If the commit
// fails, the window stays open with the editor as it is.
void frmcmdupdt::done(int result)
{
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    ui::VqForm::done(result);
}

void frmcmdupdt::writeBack(int row, int col)
{
    if (rs1)
        controls::writeCellBack(*DataGrid1, *rs1, row, col, console::writeRefusal);
}
