// The generic master form's detail grid: its build, its fill from rsGrid and
// the editing of its cells with the floating editors (text, number, date and
// a drop-down list), each column with its own validate and leave callbacks.
#include "masters/dbformgrid.h"
#include "masters/dbformgrid_shared.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "platform/db/FieldType.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace masters {

using namespace dbform;

namespace {

const QColor kCursor(200, 0, 200);
const QColor kWhite(255, 255, 255);

QString gridKey(int col)
{
    return QString::number(col);
}

} // namespace

void dbformgrid::buildGrid()
{
    int top = 600;
    for (qsizetype i = 0; i < contcol.count(); ++i)
        if (const QWidget* c = contcol.item(i + 1).cont.data())
            top = qMax(top, twipsOf(c).bottom());
    top += 400;
    MSHFlexGrid1 = new ui::FlexGrid(this);
    ui::setTypedKeyReplaces(MSHFlexGrid1, true);   // a typed key starts a text cell afresh
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setDateFormat(QStringLiteral("dd/MMM/yyyy"));
    const int h = gridht ? qMax(1000, height() * 15 - top - 400) : 2000;
    placeTwips(MSHFlexGrid1, QRect(100, top, 9000, h));
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setEnabled(false);
    MSHFlexGrid1->show();
    gridcombo = new QComboBox(this);
    gridcombo->setObjectName(QStringLiteral("gridcombo"));
    gridcombo->hide();
    resetGridHeader();

    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 0 || gridEditor())
            return;
        mshflexgrideditcall(keyAscii);
        keyAscii = 0;
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        int k = 32;
        mshflexgrideditcall(k);
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::EnterCell, this, [this] {
        m_gridRow = MSHFlexGrid1->row();
        m_gridCol = MSHFlexGrid1->col();
        if (m_gridRow >= 1)
            MSHFlexGrid1->setCellBackColorAt(m_gridRow, m_gridCol, kCursor);
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::LeaveCell, this, [this] {
        const int r = MSHFlexGrid1->row();
        const int c = MSHFlexGrid1->col();
        if (r >= 1 && r < MSHFlexGrid1->rows() && c < MSHFlexGrid1->cols())
            MSHFlexGrid1->setCellBackColorAt(r, c, kWhite);
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this, [this](int, int col, QString& text, bool& cancel) {
        QWidget* ed = gridEditor();
        gridCellValidate(col, text, cancel, ed && ed->objectName() == QLatin1String("gridzutext"));
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::CellEdited, this, [this](int, int col) {
        gridCellLeft(col);
        gridMoveOn();
    });
    connect(gridcombo, qOverload<int>(&QComboBox::activated), this, [this](int) { storeCombo(); });
}

QStringList dbformgrid::gridColumns() const
{
    QStringList out;
    for (qsizetype j = 0; j < gridProps.count(); ++j) {
        if (rsGrid.isOpen() && j < rsGrid.fieldCount())
            out << rsGrid.fieldInfo(int(j)).name;
        else
            out << gridProps.item(gridKey(int(j))).colCaption.trimmed();
    }
    return out;
}

void dbformgrid::resetGridHeader()
{
    if (!MSHFlexGrid1)
        return;
    const int cols = int(qMax<qsizetype>(1, gridProps.count()));
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setCols(cols);
    MSHFlexGrid1->clear();
    for (int j = 0; j < gridProps.count(); ++j) {
        const gridcols& g = gridProps.item(gridKey(j));
        QString head = g.colCaption;
        if (head.trimmed().isEmpty() && rsGrid.isOpen() && j < rsGrid.fieldCount())
            head = rsGrid.fieldInfo(j).name;
        MSHFlexGrid1->setTextMatrix(0, j, head);
        int w;
        if (g.colSize >= 1) {
            w = g.colSize * 125;
        } else {
            const int size = rsGrid.isOpen() && j < rsGrid.fieldCount() ? rsGrid.fieldInfo(j).definedSize : 20;
            w = size > 50 ? 5000 : size >= 4 ? size * 100 : 500;
        }
        MSHFlexGrid1->setColWidth(j, w);
    }
    MSHFlexGrid1->setRowCol(1, 0);
}

void dbformgrid::refrgrid()
{
    if (!MSHFlexGrid1)
        return;
    resetGridHeader();
    if (!rsGrid.isOpen())
        return;
    if (rsGrid.recordCount() > 0)
        rsGrid.moveFirst();
    int i = 1;
    while (!rsGrid.eof()) {
        for (int j = 0; j < rsGrid.fieldCount() && j < MSHFlexGrid1->cols(); ++j) {
            if (MSHFlexGrid1->rows() < i + 1)
                MSHFlexGrid1->setRows(i + 1);
            const QVariant v = rsGrid.value(j);
            QString text;
            if (common::isDateType(int(rsGrid.fieldInfo(j).type))) {
                const QDateTime d = common::toDate(v, QDateTime());
                text = v.isNull() || !d.isValid() || d.date() < QDate(1900, 1, 2)
                           ? QString()
                           : d.toString(QStringLiteral("dd/MMM/yyyy"));
            } else {
                text = v.isNull() ? QStringLiteral(" ") : common::toText(v, QString());
            }
            MSHFlexGrid1->setTextMatrix(i, j, text);
        }
        rsGrid.moveNext();
        ++i;
    }
}

QWidget* dbformgrid::gridEditor() const
{
    if (!MSHFlexGrid1)
        return nullptr;
    if (QWidget* ed = MSHFlexGrid1->activeEditor())
        return ed;
    return gridcombo && gridcombo->isVisible() ? gridcombo : nullptr;
}

void dbformgrid::mshflexgrideditcall(int& keyAscii)
{
    if (!MSHFlexGrid1 || !MSHFlexGrid1->isEnabled())
        return;
    const int col = MSHFlexGrid1->col();
    if (MSHFlexGrid1->row() < 1 || !gridProps.contains(gridKey(col)))
        return;
    const gridcols& g = gridProps.item(gridKey(col));
    if (!g.colenable)
        return;
    QWidget* ed = nullptr;
    switch (g.typ) {
    case 0:
        ed = MSHFlexGrid1->editCell(ui::FlexGrid::EditorKind::Text, keyAscii);
        if (ed)
            ed->setObjectName(QStringLiteral("TxtEdit"));
        break;
    case 1: {
        ed = MSHFlexGrid1->editCell(ui::FlexGrid::EditorKind::Number, keyAscii);
        if (auto* le = qobject_cast<QLineEdit*>(ed)) {
            le->setObjectName(QStringLiteral("gridzutext"));
            // The number box starts from what was typed: a point or a sign
            // stays as typed, the start of a figure (left alone, the grid
            // keeps the cell's figure); a letter too, refused when the box
            // is left. A paste (Ctrl+V) is the editor's own: what was
            // pasted stands.
            const bool typed = keyAscii > 32 && keyAscii <= 0xFFFF;
            if (keyAscii != 22 && typed && !QChar(keyAscii).isDigit())
                le->setText(QString(QChar(keyAscii)));
            else if (keyAscii != 22)
                le->setText(common::plainNumber(common::toDouble(typed ? QString(QChar(keyAscii)) : MSHFlexGrid1->text())));
            le->setCursorPosition(int(le->text().size()));
        }
        break;
    }
    case 2:
        ed = MSHFlexGrid1->editCell(ui::FlexGrid::EditorKind::Date, 13);
        if (ed)
            ed->setObjectName(QStringLiteral("gridzudate"));
        break;
    case 3: {
        gridcombo->clear();
        if (!g.comboquery.trimmed().isEmpty() && mainConn()) {
            db::Recordset rs;
            common::openRecordset(rs, g.comboquery, db::CursorType::Static, db::LockType::ReadOnly);
            while (!rs.eof()) {
                gridcombo->addItem(common::toText(rs.value(0), QString()));
                rs.moveNext();
            }
        }
        const bool typed = keyAscii > 32 || keyAscii < 0;
        if (typed)
            gridcombo->setCurrentIndex(gridcombo->count() > 0 ? 0 : -1);
        else
            gridcombo->setCurrentIndex(gridcombo->findText(MSHFlexGrid1->text().trimmed()));
        const QRect r = MSHFlexGrid1->cellRect(MSHFlexGrid1->row(), col);
        const QPoint at = MSHFlexGrid1->mapTo(this, r.topLeft());
        gridcombo->setGeometry(at.x(), at.y(), r.width(), gridcombo->sizeHint().height());
        m_gridRow = MSHFlexGrid1->row();
        m_gridCol = col;
        gridcombo->show();
        gridcombo->raise();
        gridcombo->setFocus();
        ed = gridcombo;
        break;
    }
    default:
        return;
    }
    if (ed) {
        // The tag holds the column only when it has a validate callback, so
        // its leave callback runs only then.
        ui::setTag(ed, g.colValidate.trimmed().isEmpty() ? QString() : gridKey(col));
    }
}

void dbformgrid::gridCellValidate(int col, QString& text, bool& cancel, bool numberEditor)
{
    QWidget* ed = gridEditor();
    if (gridProps.contains(gridKey(col))) {
        const QString name = gridProps.item(gridKey(col)).colValidate.trimmed();
        if (!name.isEmpty() && ed) {
            const QString kept = ui::tag(ed);
            ui::setTag(ed, QStringLiteral("F5"));
            if (auto* le = qobject_cast<QLineEdit*>(ed))
                le->setText(text);
            const CallResult r = callByName(name, {objectArg(this), QVariant()});
            if (r.outcome == CallResult::Done) {
                cancel = !common::toBool(r.value);
            } else {
                // A check that is missing or breaks never lets the value through.
                cancel = true;
                ui::dialogs().msgBox(QStringLiteral("The value could not be checked (") + name + QStringLiteral(")") +
                                         (r.error.isEmpty() ? QString() : QStringLiteral(": ") + r.error),
                                     ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            }
            if (auto* le = qobject_cast<QLineEdit*>(ed))
                text = le->text();
            ui::setTag(ed, kept);
        }
    }
    // Every check of the number box gives the grid one more empty row.
    if (numberEditor)
        MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
}

void dbformgrid::gridCellLeft(int col)
{
    if (!gridProps.contains(gridKey(col)))
        return;
    const gridcols& g = gridProps.item(gridKey(col));
    if (g.colValidate.trimmed().isEmpty() || g.colValid.trimmed().isEmpty())
        return;
    callByName(g.colValid.trimmed(), {objectArg(this), QVariant()});
}

void dbformgrid::gridMoveOn()
{
    const int c = MSHFlexGrid1->col();
    const int r = MSHFlexGrid1->row();
    if (c < MSHFlexGrid1->cols() - 1)
        MSHFlexGrid1->setCol(c + 1);
    else if (r < MSHFlexGrid1->rows() - 1)
        MSHFlexGrid1->setRowCol(r + 1, 0);
    else
        MSHFlexGrid1->setCol(0);
    MSHFlexGrid1->view()->setFocus();
}

void dbformgrid::storeCombo()
{
    if (!gridcombo->isVisible())
        return;
    const int col = m_gridCol;
    MSHFlexGrid1->setTextMatrix(m_gridRow, col, gridcombo->currentText());
    gridcombo->hide();
    gridCellLeft(col);
    gridMoveOn();
}

void writeDetailRows(dbformgrid* form, const QString& table, const QString& keyColumn, const QString& code)
{
    common::checkIdentifier(table);
    common::checkIdentifier(keyColumn);
    db::Connection* conn = mainConn();
    if (!conn || !form->MSHFlexGrid1)
        throw vb::Error(3709, QStringLiteral("Connection not established properly."));
    const QStringList cols = form->gridColumns();
    for (const QString& c : cols)
        common::checkIdentifier(c);
    conn->execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyColumn +
                      QStringLiteral(" = ?"),
                  {code});
    ui::FlexGrid* g = form->MSHFlexGrid1;
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        common::UpdateColumns u;
        common::addUpdateColumn(u, keyColumn, code);
        for (int c = 0; c < cols.size() && c < g->cols(); ++c)
            common::addUpdateColumn(u, cols.at(c), g->textMatrix(r, c).trimmed());
        common::updateTable(table, QStringLiteral("I"), u, QString(), conn);
    }
}

} // namespace masters
