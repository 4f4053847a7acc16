/*
 * Collects the batches of one item in an editable grid and turns the filled rows into clsbatchwise
 * entries in Coll. load() sets m_autoBatch and m_lastCol, on which the key handling, the cell
 * moves and Add depend, so it has to run before the window is used. Typed text sits in a floating
 * editor until takeOpenEditor() copies it to the current cell, either through gridfocus() or at
 * the start of cmdOK_Click(). quit tells the caller whether the entry was cancelled.
 */
#include "billing/frmpubatch.h"

#include "common/counters.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace billing {

namespace {

const QString kNoBatchNumber = QStringLiteral("sorry new batch no. cannot be generated, reset the counter.");

} // namespace

frmpubatch::frmpubatch(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmpubatch"));
    setWindowTitle(QStringLiteral("Batch Wise Entry"));
    auto* v = new QVBoxLayout(this);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    v->addWidget(MSHFlexGrid1);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    cmdOK = button("cmdOK", "&Ok");
    cmdcancel = button("cmdcancel", "&Cancel");
    Cmdadd = button("Cmdadd", "Add");
    v->addLayout(row);
    // The cell editors float over the grid; hidden until a cell is typed in.
    txtedit = new QLineEdit(this);
    txtedit->setObjectName(QStringLiteral("txtedit"));
    txtedit->hide();
    auto* quantity = new controls::zuTextBox(this);
    quantity->setNumeric(true, 3);
    zutxtedit = quantity;
    zutxtedit->setObjectName(QStringLiteral("zutxtedit"));
    zutxtedit->hide();
    QWidget::setTabOrder(txtedit, zutxtedit);
    QWidget::setTabOrder(zutxtedit, MSHFlexGrid1);
    QWidget::setTabOrder(MSHFlexGrid1, cmdOK);
    QWidget::setTabOrder(cmdOK, cmdcancel);
    QWidget::setTabOrder(cmdcancel, Cmdadd);
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        // Escape passes through untouched; other keys are set to 0 after handling, which marks
        // them as used up. m_autoBatch is read at each key press because load() sets it only after
        // the constructor has run.
        if (keyAscii == 27)
            return;
        if (m_autoBatch)
            editgrid1(keyAscii);
        else
            EditGrid(keyAscii);
        keyAscii = 0;
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        if (m_autoBatch)
            editgrid1(13);
        else
            EditGrid(13);
    });
    onGotFocus(MSHFlexGrid1, [this] { gridfocus(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::LeaveCell, this, [this] { gridfocus(); });
    connect(Cmdadd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmpubatch::load()
{
    QString name = Icode;
    // Without a connection or a name for the code, the caption shows the code itself.
    if (gDbConnection) {
        const QVariant n = gDbConnection->scalar(QStringLiteral("select name from item where code = ?"), {Icode});
        if (!n.isNull())
            name = common::toText(n);
    }
    setWindowTitle(QStringLiteral("Batch Wise Entry for ") + name);
    m_autoBatch = common::isYes(common::getTuningValue(QStringLiteral("syisautobat")));
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setCols(6);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    // This setting only picks the heading of the third column; whether its text also becomes
    // ExpiryDt is decided by syisexpdt in cmdOK_Click().
    const QString expiry = common::isYes(common::getTuningValue(QStringLiteral("syipurexpdt")))
                               ? QStringLiteral("Expiry Date")
                               : common::getTuningValue(QStringLiteral("syiscodefl3"));
    const QString heads[6] = {common::getTuningValue(QStringLiteral("syiscodefl1")),
                              common::getTuningValue(QStringLiteral("syiscodefl2")),
                              expiry,
                              QStringLiteral("QTY"),
                              common::getTuningValue(QStringLiteral("syimblfl2ca")),
                              common::getTuningValue(QStringLiteral("syimblfl3ca"))};
    for (int c = 0; c < 6; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, heads[c]);
        // A column without a heading gets width 0, which gridfocus() takes as hidden. Column 3 is
        // exempt and stays shown.
        MSHFlexGrid1->setColWidth(c, c == 3 || !heads[c].trimmed().isEmpty() ? 1500 : 0);
    }
    MSHFlexGrid1->setRowCol(1, 0);
    // With heading 5 filled the last column is 5 even when heading 4 is blank; with both blank it
    // is 3.
    m_lastCol = !heads[5].trimmed().isEmpty() ? 5 : !heads[4].trimmed().isEmpty() ? 4 : 3;
    Cmdadd->setVisible(m_autoBatch);
}

void frmpubatch::EditGrid(int keyAscii)
{
    const int c = MSHFlexGrid1->col();
    if (MSHFlexGrid1->row() < 1 || c < 0 || c > 5)
        return;
    common::editGridCell(*MSHFlexGrid1, c <= 2 ? txtedit : zutxtedit, keyAscii);
}

void frmpubatch::editgrid1(int keyAscii)
{
    // The first quantity of a numbered batch is its one unit.
    if (MSHFlexGrid1->col() == 3)
        return;
    EditGrid(keyAscii);
}

void frmpubatch::takeOpenEditor()
{
    QLineEdit* open = txtedit->isVisible() ? txtedit : zutxtedit->isVisible() ? zutxtedit : nullptr;
    if (!open)
        return;
    // The target is the grid's current cell, so this has to run before the position changes.
    MSHFlexGrid1->setTextMatrix(MSHFlexGrid1->row(), MSHFlexGrid1->col(), open->text());
    txtedit->hide();
    zutxtedit->hide();
}

void frmpubatch::gridfocus()
{
    // With no open editor there is nothing to store, and the position is left alone. This also
    // ends a nested call, since takeOpenEditor() hides both editors before the cell is changed
    // below.
    if (!txtedit->isVisible() && !zutxtedit->isVisible())
        return;
    takeOpenEditor();
    const int r = MSHFlexGrid1->row();
    int c = MSHFlexGrid1->col();
    // After the last shown column the entry goes on at column 0 of the next row; on the bottom row
    // one is added first, so that r + 1 exists.
    if (c >= m_lastCol) {
        if (r == MSHFlexGrid1->rows() - 1)
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
        MSHFlexGrid1->setRowCol(r + 1, 0);
    } else {
        // Skips columns of zero width but stops at m_lastCol: with last column 5 and column 4
        // hidden, column 3 leads to 5.
        do
            ++c;
        while (c < m_lastCol && MSHFlexGrid1->colWidth(c) == 0);
        MSHFlexGrid1->setCol(c);
    }
    if (!MSHFlexGrid1->isAncestorOf(QApplication::focusWidget()))
        setFocusTo(MSHFlexGrid1);
}

void frmpubatch::cmdAdd_Click()
{
    MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
    const int r = std::min(MSHFlexGrid1->row() + 1, MSHFlexGrid1->rows() - 1);
    MSHFlexGrid1->setRow(r);
    if (!m_autoBatch || !MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty())
        return;
    QString before;
    QString value = common::nextCounterValue(QStringLiteral("BCH"), before);
    for (;;) {
        QString probe = value;
        if (common::isValueAbsent(QStringLiteral("S"), probe, QStringLiteral("codefld1"), QStringLiteral("billtr")))
            break;
        const QString remembered = value;
        value = common::nextCounterValue(QStringLiteral("BCH"), before);
        // Each retry must give a greater number, or a counter that stands still would keep the
        // loop running. QString compares character by character, so numbers need equal width to
        // count as rising: 0010 passes after 0009, 10 after 9 does not.
        if (!(value > remembered)) {
            ui::dialogs().msgBox(kNoBatchNumber);
            return;
        }
    }
    bool repeated = value.isEmpty();
    // The lookup in billtr does not cover rows entered only in this grid, so the number is also
    // compared with the rows above. An empty number is treated as repeated too; the cell then
    // stays blank and cmdOK_Click() skips the row.
    for (int above = 1; above < r && !repeated; ++above)
        repeated = MSHFlexGrid1->textMatrix(above, 0) == value;
    if (repeated) {
        ui::dialogs().msgBox(kNoBatchNumber);
        value.clear();
    }
    MSHFlexGrid1->setTextMatrix(r, 0, value);
    MSHFlexGrid1->setTextMatrix(r, 3, QStringLiteral("1"));
}

void frmpubatch::cmdOK_Click()
{
    takeOpenEditor();
    quit = false;
    const bool keepExpiry = common::isYes(common::getTuningValue(QStringLiteral("syisexpdt")));
    int sno = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        // A row without a batch number uses up no serial: with only rows 1 and 3 filled, they get
        // Sno 1 and 2. Entries are appended to what Coll already holds.
        if (MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        clsbatchwise b;
        b.Icode = Icode;
        b.codefld1 = MSHFlexGrid1->textMatrix(r, 0);
        b.codefld2 = MSHFlexGrid1->textMatrix(r, 1);
        b.codefld3 = MSHFlexGrid1->textMatrix(r, 2);
        b.bal = common::toDouble(MSHFlexGrid1->textMatrix(r, 3));
        b.bal2 = common::toDouble(MSHFlexGrid1->textMatrix(r, 4));
        b.bal3 = common::toDouble(MSHFlexGrid1->textMatrix(r, 5));
        b.Sno = ++sno;
        if (keepExpiry)
            b.ExpiryDt = common::toDate(MSHFlexGrid1->textMatrix(r, 2), vb::zeroDateTime());
        Coll << b;
    }
    accept();
}

void frmpubatch::cmdCancel_Click()
{
    quit = true;
    reject();
}

} // namespace billing
