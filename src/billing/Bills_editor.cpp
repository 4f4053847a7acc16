// The floating cell editors of the bill grid: which editor a cell gets, the
// column's when and valid routines called by name around an edit, the
// commit that moves on to the next editable column, the grid's keys and the
// deletion of a line.
#include "billing/Bills.h"

#include "common/codelookup.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/CellText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "posting/stockguard.h"

#include <QEvent>
#include <cmath>
#include <optional>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace billing {

namespace {

QString fold(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// Twips of the grid's geometry to pixels of the form.
int px(int twips)
{
    return twips / 15;
}

} // namespace

void Bills::buildEditors()
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    txDesc = new QPlainTextEdit(this);
    txDesc->setObjectName(QStringLiteral("txDesc"));
    zuTextBox1 = new QLineEdit(this);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setAlignment(Qt::AlignRight);
    for (QWidget* e : std::initializer_list<QWidget*>{Text1, txDesc, zuTextBox1}) {
        e->hide();
        e->installEventFilter(this);
    }
    // The editors are the grid's: Enter, Tab and Esc are theirs, and a save,
    // print or close commits the open one first. F4 in the description picks
    // a description.
    auto commit = [this] { return commitOpenEditor(); };
    ui::markCellEditor(Text1, commit);
    ui::markCellEditor(zuTextBox1, commit);
    ui::markCellEditor(txDesc, commit, [](const QKeyEvent* k) {
        return k->key() == Qt::Key_F4 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    });
    // Keys typed on the grid reach its body view, not the grid's frame.
    MSHFlexGrid1->installEventFilter(this);
    MSHFlexGrid1->view()->installEventFilter(this);
    MSHFlexGrid1->view()->viewport()->installEventFilter(this);
    connect(MSHFlexGrid1, &ui::FlexGrid::LeaveCell, this, [this] { gridLeaveCell(); });

    // The floating frames carry their caption where the clerk sees it.
    FRMADDINFO = new QGroupBox(QStringLiteral("Last Rates for"), this);
    FRMADDINFO->setObjectName(QStringLiteral("FRMADDINFO"));
    FRMADDINFO->setWindowTitle(QStringLiteral("Last Rates for"));
    auto* info = new QVBoxLayout(FRMADDINFO);
    MSHFlexGrid2 = new ui::FlexGrid(FRMADDINFO);
    MSHFlexGrid2->setObjectName(QStringLiteral("MSHFlexGrid2"));
    info->addWidget(MSHFlexGrid2);
    FRMADDINFO->hide();

    framescheme = new QGroupBox(QStringLiteral("Scheme Details"), this);
    framescheme->setObjectName(QStringLiteral("framescheme"));
    framescheme->setWindowTitle(QStringLiteral("Scheme Details"));
    auto* scheme = new QVBoxLayout(framescheme);
    Command6 = new QPushButton(QStringLiteral("Select F&ree Items"), framescheme);
    Command6->setObjectName(QStringLiteral("Command6"));
    scheme->addWidget(Command6);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    framescheme->hide();

    LBLFQT = new QLabel(this);
    LBLFQT->setObjectName(QStringLiteral("LBLFQT"));
    LBLFQT->hide();
    lblgtot = new QLabel(this);
    lblgtot->setObjectName(QStringLiteral("lblgtot"));
    layout()->addWidget(lblgtot);
    registerRoutines();
}

void Bills::registerRoutines()
{
    auto always = [] { return true; };
    const std::pair<const char*, std::function<bool()>> routines[] = {
        {"chkItemValid", [this] { return chkItemValid(); }},
        {"chkItemWhen", always},
        {"chkdescWhen", always},
        {"chkdescValid", always},
        {"chkqtyValid", [this] { return chkqtyValid(); }},
        {"chkqtyWhen", always},
        {"chkqty2Valid", [this] { return chkqty2Valid(); }},
        {"chkqty2When", always},
        {"chkqty3Valid", always},
        {"chkqty3When", always},
        {"chkrateValid", [this] { return chkrateValid(); }},
        {"chkrateWhen", always},
        {"chkdiscpValid", [this] { return chkdiscpValid(); }},
        {"chkdiscpWhen", always},
        {"chkdiscValid", always},
        {"chkdiscWhen", always},
        {"chkaddpValid", always},
        {"chkaddpWhen", always},
        {"chktaxpValid", [this] { return chktaxpValid(); }},
        {"chkcodefld1when", [this] { return chkcodefld1when(); }},
        {"chkcodefld1valid", [this] { return chkcodefld1valid(); }},
        {"chkexpdt", [this] { return chkexpdt(); }},
        {"chkBARValid", [this] { return chkbarValid(); }},
        {"chkBARWHEN", always},
        {"chksaleacvalid", [this] { return chksaleacvalid(); }},
        {"chkvalidpurcbillno", [this] { return chkvalidpurcbillno(); }},
    };
    for (const auto& [name, fn] : routines)
        m_routines.insert(fold(QString::fromLatin1(name)), fn);
}

bool Bills::hasRoutine(const QString& name) const
{
    return m_routines.contains(fold(name));
}

bool Bills::callRoutine(const QString& name)
{
    if (name.trimmed().isEmpty())
        return true;
    const auto it = m_routines.constFind(fold(name));
    if (it != m_routines.constEnd())
        return it.value()();
    if (!m_missingRoutines.contains(fold(name))) {
        m_missingRoutines.insert(fold(name));
        const QString text = QStringLiteral("The bill grid names the check routine \"") + name.trimmed()
                             + QStringLiteral("\", which this bill form does not have; the cell is taken unchecked.");
        common::logCaughtError(vb::Error(438, text, objectName()), 1, QStringLiteral("bill grid check"), true);
        if (common::isManagerUser(false))
            ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    }
    return true;
}

QWidget* Bills::visibleEditor() const
{
    for (QWidget* e : std::initializer_list<QWidget*>{Text1, txDesc, zuTextBox1})
        if (e && !e->isHidden())
            return e;
    return nullptr;
}

void Bills::placeEditor(QWidget* edt)
{
    // Over the cell, in the coordinates of the editor's own parent.
    const QRect cell = MSHFlexGrid1->cellRect(MSHFlexGrid1->row(), MSHFlexGrid1->col());
    QPoint at = MSHFlexGrid1->mapTo(this, cell.topLeft());
    if (QWidget* p = edt->parentWidget(); p && p != this)
        at = p->mapFrom(this, at);
    const int left = at.x();
    const int top = at.y();
    const int width = std::max(20, px(MSHFlexGrid1->cellWidth() - 8));
    if (edt == txDesc)
        edt->setGeometry(left, top, width, std::max(edt->height(), 60));
    else
        edt->setGeometry(left, top, width, std::max(16, px(MSHFlexGrid1->cellHeight() - 8)));
    edt->raise();
}

void Bills::MSHFlexGridEdit(QWidget* edt, int KeyAscii, bool ENABLECOL, const QString& ntag)
{
    if (m_locked || !edt)
        return;
    // An editor still open elsewhere (a code editor left blank) is put away
    // unwritten: its text never lands on the cell this edit is for.
    for (QWidget* e : std::initializer_list<QWidget*>{Text1, zuTextBox1, txDesc})
        if (e != edt && !e->isHidden())
            e->hide();
    const int row = MSHFlexGrid1->row();
    const int col = MSHFlexGrid1->col();
    const int icodeCol = gridCol(QStringLiteral("icode"));
    const int barCol = gridCol(QStringLiteral("BARCODE"));
    if (gridCol(QStringLiteral("chlno")) >= 0 && !cellText(row, QStringLiteral("chlno")).trimmed().isEmpty()
        && col != gridCol(QStringLiteral("rate")) && col != gridCol(QStringLiteral("amt"))) {
        ui::dialogs().msgBox(QStringLiteral("sorry only rate or amount fields can be edited for sale against challan"));
        setFocusTo(MSHFlexGrid1);
        return;
    }
    if (col != 0 && icodeCol >= 0 && cellText(row, QStringLiteral("BARCODE")).trimmed().isEmpty()
        && cellText(row, QStringLiteral("icode")).trimmed().isEmpty() && col != barCol && col != icodeCol)
        return;
    if (col + 1 > m_columns.count())
        return;
    const common::GridBill& c = m_columns.item(col + 1);
    if (c.Length == 0 || (!c.colenable && !ENABLECOL))
        return;
    const QString cell = MSHFlexGrid1->textMatrix(row, col);
    auto setText = [&](const QString& t) {
        if (auto* le = qobject_cast<QLineEdit*>(edt))
            le->setText(t);
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(edt))
            pe->setPlainText(t);
    };
    const bool printable = KeyAscii < 0 || KeyAscii > 32;
    // The line editors open as every grid's do: a typed key replaces the
    // cell, Enter or moving in shows its text selected.
    if (edt == zuTextBox1) {
        // A digit, a point or a sign starts the figure, as on every grid.
        const bool figure = printable && ui::keyStartsFigure(KeyAscii);
        ui::startEditorText(zuTextBox1, cell, figure ? KeyAscii : 13);
    } else if (edt == Text1) {
        ui::startEditorText(Text1, cell, KeyAscii);
    } else if (printable) {
        setText(QString(QChar(KeyAscii)));
        txDesc->moveCursor(QTextCursor::End);
    } else {
        setText(cell);
    }
    placeEditor(edt);
    // The editor belongs to this cell until it is put away.
    MSHFlexGrid1->holdCellFor(edt);
    edt->setVisible(true);
    m_editTag = ntag.trimmed().isEmpty() ? QString::number(col) : ntag;
    ui::setTag(edt, m_editTag);
    // The column's when routine runs as the editor takes over the cell.
    if (edt == zuTextBox1 || edt == Text1) {
        if (edt == zuTextBox1)
            ui::setTag(edt, QStringLiteral("WHEN"));
        callRoutine(c.cwhen);
        ui::setTag(edt, m_editTag);
    }
    edt->setFocus(Qt::OtherFocusReason);
    if (edt == Text1 && !c.colenable)
        gridfocus();
}

void Bills::startEdit(int KeyAscii)
{
    const int col = MSHFlexGrid1->col();
    if (col + 1 > m_columns.count())
        return;
    const common::GridBill& c = m_columns.item(col + 1);
    QWidget* edt = c.typ != QLatin1String("C")             ? static_cast<QWidget*>(zuTextBox1)
                   : c.Fname.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0 ? static_cast<QWidget*>(txDesc)
                                                                                       : static_cast<QWidget*>(Text1);
    MSHFlexGridEdit(edt, KeyAscii);
}

bool Bills::leaveEditor()
{
    QWidget* edt = visibleEditor();
    if (!edt)
        return true;
    const int row = editRow();
    const int col = editCol();
    const QString valid = col + 1 <= m_columns.count() ? m_columns.item(col + 1).cvalid : QString();
    if (edt == zuTextBox1) {
        // Left holding no digit (a lone point or sign), the cell keeps its
        // figure, with no message.
        if (ui::holdsNoFigure(zuTextBox1->text()))
            zuTextBox1->setText(MSHFlexGrid1->textMatrix(row, col));
        // A number cell keeps the figure typed whole: "x", "5-" or "1e3"
        // would be read as another figure and saved so. A line's figure
        // outside the range the save holds (a quantity or a rate below
        // zero, a per cent past 100) is refused on its cell.
        const QString typed = zuTextBox1->text().trimmed();
        const bool asShown = typed == MSHFlexGrid1->textMatrix(row, col).trimmed();
        if (!typed.isEmpty() && !asShown) {
            const std::optional<double> v = ui::typedFigure(typed);
            const std::optional<ui::FigureRange> range =
                col + 1 <= m_columns.count() ? posting::lineFigureRange(m_columns.item(col + 1).Fname) : std::nullopt;
            const QString refused =
                !v ? QStringLiteral("Please enter a valid numeric value in ")
                         + (col + 1 <= m_columns.count() ? m_columns.item(col + 1).cap : QString())
                   : range ? ui::rangeRefusal(*v, *range)
                           : QString();
            if (!refused.isEmpty()) {
                ui::dialogs().msgBox(refused);
                // The cell keeps its figure; what was typed stays, selected, to be corrected.
                zuTextBox1->setFocus(Qt::OtherFocusReason);
                zuTextBox1->selectAll();
                return false;
            }
        }
        if (!callRoutine(valid)) {
            zuTextBox1->setFocus(Qt::OtherFocusReason);
            return false;
        }
        gridfocus();
        return true;
    }
    if (edt == Text1) {
        // A check refuses a text cell by answering false (the text stays to
        // be corrected) or by leaving the editor blank.
        if (!callRoutine(valid) || Text1->text().trimmed().isEmpty()) {
            // A check that put the editor away (a list left with Esc) leaves
            // the cursor on the grid.
            if (!Text1->isHidden())
                Text1->setFocus(Qt::OtherFocusReason);
            return false;
        }
        gridfocus();
        return true;
    }
    callRoutine(valid);
    gridfocus();
    return true;
}

void Bills::showFloatingFrame(QWidget* frame, const QString& caption, QRect twips)
{
    frame->setWindowTitle(caption);
    if (auto* box = qobject_cast<QGroupBox*>(frame))
        box->setTitle(caption);
    // Opaque over the fields it floats above.
    frame->setAutoFillBackground(true);
    frame->move(twips.left() / 15, twips.top() / 15);
    frame->resize(twips.width() / 15, twips.height() / 15);
    frame->setVisible(true);
    frame->raise();
}

bool Bills::commitOpenEditor()
{
    QWidget* edt = visibleEditor();
    if (!edt)
        return true;
    // An item code editor left blank holds nothing to keep: it is put away.
    if (edt == Text1 && Text1->text().trimmed().isEmpty()) {
        cancelEditor();
        return true;
    }
    return leaveEditor() && !visibleEditor();
}

int Bills::editRow() const
{
    const int row = MSHFlexGrid1->boxCell().first;
    return row >= 0 ? row : MSHFlexGrid1->row();
}

int Bills::editCol() const
{
    const auto [row, col] = MSHFlexGrid1->boxCell();
    return row >= 0 ? col : MSHFlexGrid1->col();
}

void Bills::gridLeaveCell()
{
    if (m_committing || m_leavingCell || !visibleEditor())
        return;
    m_leavingCell = true;
    commitOpenEditor();
    m_leavingCell = false;
}

void Bills::cancelEditor()
{
    for (QWidget* e : std::initializer_list<QWidget*>{Text1, zuTextBox1, txDesc})
        e->hide();
    MSHFlexGrid1->setFocus(Qt::OtherFocusReason);
}

void Bills::gridfocus()
{
    QWidget* edt = visibleEditor();
    if (!edt || m_committing)
        return;
    m_committing = true;
    const int row = editRow();
    const int col = editCol();
    QString text;
    if (edt == Text1)
        text = Text1->text();
    else if (edt == txDesc)
        text = txDesc->toPlainText();
    else
        text = zuTextBox1->text();
    MSHFlexGrid1->setTextMatrix(row, col, text);
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const common::GridBill& c = m_columns.item(i);
        if (c.typ == QLatin1String("N") && MSHFlexGrid1->textMatrix(row, c.ColIndex).trimmed().isEmpty())
            MSHFlexGrid1->setTextMatrix(row, c.ColIndex, QStringLiteral("0"));
    }
    if (gridCol(QStringLiteral("disc")) >= 0 && cellValue(row, QStringLiteral("disc")) == 0)
        setCellText(row, QStringLiteral("disc"),
                    common::toText(QVariant(cellValue(row, QStringLiteral("discp")) * cellValue(row, QStringLiteral("qty"))
                                            * cellValue(row, QStringLiteral("rate")) / 100)));
    setCellText(row, QStringLiteral("amt"), calamtrowwise(row, col));
    for (QWidget* e : std::initializer_list<QWidget*>{Text1, zuTextBox1, txDesc})
        e->hide();
    if (col == 0)
        for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
            MSHFlexGrid1->setCellBackColorAt(row, c, QColor(255, 255, 255));
    if (m_texts.value(QStringLiteral("syprogtype")) == QLatin1String("QYNOTA") && gridCol(QStringLiteral("addp")) >= 0)
        setCellText(row, QStringLiteral("addp"), common::toText(QVariant(std::fabs(cellValue(row, QStringLiteral("addp"))))));
    updateitem(row);
    grosstot();
    // Left by a click, the cursor goes where the click sent it.
    if (m_leavingCell) {
        m_committing = false;
        return;
    }
    // On to the next column that may be edited, else to the Add button.
    const int last = MSHFlexGrid1->cols() - 1;
    int next = col + 1;
    while (next <= last && !m_columns.item(next + 1).colenable)
        ++next;
    if (next > last) {
        addButton->setFocus(Qt::OtherFocusReason);
    } else {
        MSHFlexGrid1->setCol(next);
        MSHFlexGrid1->setFocus(Qt::OtherFocusReason);
    }
    m_committing = false;
}

void Bills::DELENTRY()
{
    const int row = MSHFlexGrid1->row();
    const QString icode = cellText(row, QStringLiteral("icode")).trimmed().toUpper();
    auto blankRow = [&](int r) {
        for (qsizetype i = 1; i <= m_columns.count(); ++i) {
            const common::GridBill& c = m_columns.item(i);
            MSHFlexGrid1->setTextMatrix(r, c.ColIndex, c.typ == QLatin1String("N") ? QStringLiteral("0") : QString());
            MSHFlexGrid1->setCellBackColorAt(r, c.ColIndex, QColor(255, 0, 0));
        }
        deleteitemtr(r);
    };
    blankRow(row);
    int current = row;
    if (syschcor && !icode.isEmpty()) {
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
            current = r;
            if (cellText(r, QStringLiteral("FREEWITH")).trimmed().toUpper() == icode)
                blankRow(r);
        }
    }
    grosstot();
    if (current < MSHFlexGrid1->rows() - 1) {
        MSHFlexGrid1->setRow(current + 1);
        MSHFlexGrid1->setCol(syisrqsno ? 1 : 0);
        setFocusTo(MSHFlexGrid1);
    } else {
        MSHFlexGrid1->setRow(current);
    }
}

void Bills::comboentry(const QString& estring)
{
    Q_UNUSED(estring);
}

QString Bills::descriptionFromList()
{
    common::LookupArgs a;
    a.value = QStringLiteral("~~~~");   // never a code, so the list always opens
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("descmast");
    a.listQuery = QStringLiteral("select code,name from descmast");
    a.order = QStringLiteral("Name");
    a.orders = QStringLiteral("Name`code");
    a.caption = QStringLiteral("Search form");
    a.tagName = QStringLiteral("frmbilldesc");
    QVariantList fields{QStringLiteral("name")};
    a.wantFields = true;
    a.fields = &fields;
    const QString code = common::lookupCode(a);
    if (code.isEmpty() || fields.size() < 2)
        return QString();
    return common::getToken(2, fields.last().toString(), QStringLiteral("`"));
}

bool Bills::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the open editor's own cell, or on the grid past its cells,
    // commits it as a click on another cell does (the grid's LeaveCell);
    // refused, the click is not taken and the editor stays.
    if (event->type() == QEvent::MouseButtonPress && watched == MSHFlexGrid1->view()->viewport() && visibleEditor()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex cell = MSHFlexGrid1->view()->indexAt(at);
        if (!cell.isValid() || std::pair(cell.row(), cell.column()) == MSHFlexGrid1->boxCell()) {
            gridLeaveCell();
            if (visibleEditor())
                return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (qsizetype i = 0; i < Label8.size(); ++i)
            if (watched == Label8.at(i)) {
                Label8_Click(int(i));
                return true;
            }
    }
    if (event->type() != QEvent::KeyPress)
        return ui::VqForm::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == sac) {
        sac_KeyDown(k->key());
        return false;
    }
    const bool plainKey = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (watched == bno && plainKey && (k->key() == Qt::Key_F3 || k->key() == Qt::Key_F5)) {
        bno_KeyDown(k->key());
        return true;
    }
    if ((watched == MSHFlexGrid1 || watched == MSHFlexGrid1->view()) && plainKey) {
        switch (k->key()) {
        case Qt::Key_F5:
            return true;
        case Qt::Key_F2:
            if (gridCol(QStringLiteral("desc")) >= 0 && MSHFlexGrid1->col() == gridCol(QStringLiteral("desc")))
                MSHFlexGridEdit(txDesc, 32, true);
            return true;
        case Qt::Key_F6:
            if (!m_locked
                && ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete the entry ")
                                            + cellText(MSHFlexGrid1->row(), QStringLiteral("desc")),
                                        ui::MsgButtons::YesNo)
                       == ui::MsgResult::Yes)
                DELENTRY();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            startEdit(13);
            return true;
        default:
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                startEdit(k->text().at(0).unicode());
                return true;
            }
        }
        return ui::VqForm::eventFilter(watched, event);
    }
    if (watched == txDesc && k->key() == Qt::Key_F4 && plainKey) {
        // F4 in the description picks a description; it does not save.
        const QString name = descriptionFromList();
        if (!name.isEmpty())
            txDesc->setPlainText(name);
        return true;
    }
    const bool editorWatched = watched == Text1 || watched == zuTextBox1 || watched == txDesc;
    if (editorWatched && plainKey && k->key() == Qt::Key_Escape) {
        cancelEditor();
        return true;
    }
    const bool leaves = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                        || ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Up
                             || k->key() == Qt::Key_Down)
                            && watched != txDesc);
    if (editorWatched && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && leaves) {
        leaveEditor();
        return true;
    }
    return ui::VqForm::eventFilter(watched, event);
}

} // namespace billing
