#include "admin/tuning/systune.h"

#include "admin/settingsxml/settingsxml.h"
#include "controls/RecordGrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

systune::systune(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("systune"));
    setWindowTitle(QStringLiteral("System Tuning..."));
    Label1 = named(new QLabel(QStringLiteral("System Tunning"), this), "Label1");
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label1->setFont(big);
    DataGrid1 = named(new ui::FlexGrid(this), "DataGrid1");
    ui::setTypedKeyReplaces(DataGrid1, true);   // a typed value replaces the setting's
    DataGrid1->setToolTip(QStringLiteral("System Tuning"));
    Text1 = named(new QLineEdit(this), "Text1");
    fnd = named(new QPushButton(QStringLiteral("&Find"), this), "fnd");
    nxt = named(new QPushButton(QStringLiteral("&Next"), this), "nxt");
    ok = named(new QPushButton(QStringLiteral("&OK"), this), "ok");
    Command1 = named(new QPushButton(QStringLiteral("Export"), this), "Command1");
    Label2 = named(new QLabel(QStringLiteral(
                       "This option gives you the setting for system tunning variables. Do use this option there are "
                       "two buttons placed in the right bottom. Key in the value which you intend to set the tunning "
                       "for and the press Find/Next button to locate for that value. Once found you can set the "
                       "tunning values to the required. "),
                              this),
                   "Label2");
    Label2->setWordWrap(true);
    Label3 = named(new QLabel(QStringLiteral("CAUTION. ONLY SET THE TUNNING VARIABLE WITH CONSULTATION WITH YOUR VENDOR."),
                              this),
                   "Label3");
    Label3->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(DataGrid1, 1);
    box->addWidget(Label2);
    box->addWidget(Label3);
    auto* row = new QHBoxLayout;
    row->addWidget(Text1, 1);
    row->addWidget(fnd);
    row->addWidget(nxt);
    row->addWidget(Command1);
    row->addWidget(ok);
    box->addLayout(row);
    resize(900, 600);

    DataGrid1->setEditorFor([this](int r, int c) -> std::optional<ui::FlexGrid::EditorKind> {
        if (r >= DataGrid1->fixedRows() && c == valueCol())
            return ui::FlexGrid::EditorKind::Text;
        return std::nullopt;
    });
    // Down the value column: the next row's value is the next to change.
    DataGrid1->setNextCell([this](int r, int c, bool forward) {
        const int next = forward ? r + 1 : r - 1;
        if (next < DataGrid1->fixedRows() || next >= DataGrid1->rows())
            return std::pair<int, int>(r, c);
        return std::pair<int, int>(next, c);
    });
    connect(DataGrid1, &ui::FlexGrid::CellEdited, this, &systune::writeBack);
    connect(fnd, &QPushButton::clicked, this, &systune::fnd_Click);
    connect(nxt, &QPushButton::clicked, this, &systune::nxt_Click);
    connect(ok, &QPushButton::clicked, this, &systune::ok_Click);
    connect(Command1, &QPushButton::clicked, this, &systune::Command1_Click);
    setTabOrder(Text1, fnd);
    setTabOrder(fnd, nxt);
    setTabOrder(nxt, DataGrid1);
}

void systune::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    setFocusTo(Text1);
}

void systune::loadOnce()
{
    DataGrid1->setFixedCols(0);
    DataGrid1->setFixedRows(1);
    if (rsx && rsx->isOpen()) {
        DataGrid1->setDataSource(*rsx);
    } else {
        DataGrid1->setRows(1);
        DataGrid1->setCols(2);
    }
    if (DataGrid1->cols() == 3) {
        DataGrid1->setColWidth(0, 1200);
        DataGrid1->setColWidth(1, 4000);
        DataGrid1->setColWidth(2, 3000);
    } else {
        DataGrid1->setColWidth(0, 4000);
        DataGrid1->setColWidth(1, 3000);
    }
    if (DataGrid1->rows() > 1)
        DataGrid1->setRowCol(1, valueCol());
}

int systune::valueCol() const
{
    return DataGrid1->cols() == 3 ? 2 : 1;
}

// The value goes into its row of the table as soon as the cell is committed.
void systune::writeBack(int row, int col)
{
    if (rsx)
        controls::writeCellBack(*DataGrid1, *rsx, row, col);
}

bool systune::rowMatches(int row) const
{
    const QString wanted = Text1->text().toUpper();
    const int tested = DataGrid1->cols() == 3 ? 3 : 2;
    for (int c = 0; c < tested; ++c) {
        const QString cell = DataGrid1->textMatrix(row, c);
        if (!cell.isEmpty() && cell.toUpper().contains(wanted))
            return true;
    }
    return false;
}

void systune::search(int fromRow)
{
    for (int r = fromRow; r < DataGrid1->rows(); ++r)
        if (rowMatches(r)) {
            DataGrid1->setRowCol(r, valueCol());
            DataGrid1->setTopRow(r);
            // The value found is the one to type.
            setFocusTo(DataGrid1->view());
            return;
        }
    ui::dialogs().msgBox(QStringLiteral("Value not found"));
}

void systune::fnd_Click()
{
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    search(DataGrid1->fixedRows());
}

void systune::nxt_Click()
{
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    search(qMax(DataGrid1->row(), DataGrid1->fixedRows() - 1) + 1);
}

void systune::ok_Click()
{
    accept();
}

void systune::done(int result)
{
    // A value still being typed is committed before the window goes.
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    ui::VqForm::done(result);
}

void systune::Command1_Click()
{
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    settingsxml::exportSettings(QStringLiteral("storeSystun"));
}
