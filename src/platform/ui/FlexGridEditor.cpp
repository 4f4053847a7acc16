// The grid's floating cell editors: opening one over the current cell,
// its keys, and committing through the form's check or cancelling.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/CellText.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/TypedDate.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Rounding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

bool editedValueGiven(const QString& s) { return !s.trimmed().isEmpty(); }

} // namespace

bool FlexGrid::openEditorFor(int keyAscii)
{
    if (!m_editorFor || m_row < fixedRows() || m_col < fixedCols())
        return false;
    const auto kind = m_editorFor(m_row, m_col);
    if (!kind)
        return false;
    editCell(*kind, keyAscii);
    return true;
}

std::pair<int, int> FlexGrid::nextShownCell(int row, int col, bool forward) const
{
    int r = row, c = col;
    for (;;) {
        c += forward ? 1 : -1;
        if (c >= cols()) {
            c = fixedCols();
            ++r;
        } else if (c < fixedCols()) {
            c = cols() - 1;
            --r;
        }
        if (r < fixedRows() || r >= rows())
            return {-1, -1};
        if (colWidth(c) > 0 && rowHeight(r) > 0)
            return {r, c};
    }
}

void FlexGrid::commitAndMove(int key)
{
    const int r = m_editRow, c = m_editCol;
    finishEditor(true);
    if (m_editor || m_row != r || m_col != c)
        return;   // refused, or the form moved the cursor itself
    std::pair<int, int> to{-1, -1};
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Over hidden rows and the rules between line blocks, as the arrows move.
        const int step = key == Qt::Key_Down ? 1 : -1;
        int n = r + step;
        while (n >= fixedRows() && n < rows() && rowHeight(n) < kRuleRowTwips)
            n += step;
        if (n >= fixedRows() && n < rows())
            to = {n, step > 0 ? lineEntryCol(n, c) : c};
        break;
    }
    default: {
        const bool forward = key != Qt::Key_Backtab;
        to = m_nextCell ? m_nextCell(r, c, forward) : nextShownCell(r, c, forward);
        break;
    }
    }
    if (to.first >= 0 && to.second >= 0 && to.first < rows() && to.second < cols())
        setRowCol(to.first, to.second);
}

// The open editor's events: Enter commits, Esc cancels, leaving commits.
bool FlexGrid::editorEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        const bool multi = m_editorKind == EditorKind::MultiLine;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && !(multi && (ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))) {
            commitAndMove(Qt::Key_Return);
            return true;
        }
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            commitAndMove(key == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier) ? Qt::Key_Tab : Qt::Key_Backtab);
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !multi) {
            commitAndMove(key);
            return true;
        }
        if (key == Qt::Key_Escape) {
            finishEditor(false);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Tab, Enter and Esc belong to the editor, never to a shortcut.
        auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Return
            || key == Qt::Key_Enter) {
            ke->accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        m_refusedOnLeave = false;
    } else if (event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason && !m_finishing) {
            const QPointer<QWidget> to = QApplication::focusWidget();
            finishEditor(true);
            if (m_editor)
                m_refusedOnLeave = true;
            // A list the check opened took the focus a click on the grid
            // gave: it comes back to the grid, for the clerk's next key.
            else if (to && isAncestorOf(to) && to->isVisible() && QApplication::focusWidget() != to)
                to->setFocus(Qt::OtherFocusReason);
        }
    }
    return false;
}

namespace {

// The first key's rule, the same as the forms' own editors floated over a
// cell: a text box types on after the cell's trimmed text; a figure box
// takes the key typed alone in place of the figure, read with the keys
// after it as one figure (a letter is refused by the box's check when it
// is left; on a grid whose figures drop a letter it is dropped and the box
// opens as on Enter). A control key (Enter, a space, Backspace) opens the box on the
// cell's text, selected: what the clerk types next replaces it, and Enter
// takes it back as it was.
void startTypedText(QLineEdit* le, const QString& cellText, int keyAscii, bool figure, bool keyReplaces)
{
    const bool typed = keyAscii > 32 || keyAscii < 0;
    const QString key = keyAscii > 0 ? QString(QChar(keyAscii)) : QString();
    if (!typed) {
        le->setText(cellText);
        le->setCursorPosition(le->text().size());
        le->selectAll();
        return;
    }
    le->setText(figure || keyReplaces ? key : cellText + key);
    le->setCursorPosition(le->text().size());
}

constexpr char kTypedKeyReplaces[] = "vqTypedKeyReplaces";

// Ctrl+V, the key that opened the editor: what is pasted takes the cell's
// place at once, as a key typed first does.
constexpr int kPasteKey = 22;
void pasteOver(QWidget* ed)
{
    if (auto* le = qobject_cast<QLineEdit*>(ed)) {
        le->selectAll();
        le->paste();
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(ed)) {
        te->selectAll();
        te->paste();
    }
}
constexpr char kCellText[] = "vqCellText";
constexpr char kShownText[] = "vqShownText";

} // namespace

void setTypedKeyReplaces(QWidget* grid, bool on)
{
    if (grid)
        grid->setProperty(kTypedKeyReplaces, on);
}

bool typedKeyReplaces(const QWidget* grid)
{
    return grid && grid->property(kTypedKeyReplaces).toBool();
}

// A date typed over the cell replaces its date; Enter opens it selected.
void startEditorText(QLineEdit* le, const QString& cellText, int keyAscii)
{
    const bool typed = keyAscii > 32 || keyAscii < 0;
    le->setText(typed ? (keyAscii > 0 ? QString(QChar(keyAscii)) : QString()) : cellText);
    le->setCursorPosition(le->text().size());
    if (!typed)
        le->selectAll();
}

namespace {

// The editor's text selected after a refusal, once the focus is back in it:
// the next key replaces what was refused instead of joining it.
void selectAfterRefusal(QWidget* ed)
{
    auto select = [ed] {
        if (auto* le = qobject_cast<QLineEdit*>(ed))
            le->selectAll();
        else if (auto* te = qobject_cast<QPlainTextEdit*>(ed))
            te->selectAll();
    };
    select();
    QPointer<QWidget> p = ed;
    QTimer::singleShot(0, ed, [p, select] {
        if (p && p->isVisible())
            select();
    });
}

} // namespace

QWidget* FlexGrid::editCell(EditorKind kind, int keyAscii)
{
    checkCell(m_row, m_col, "FlexGrid::editCell");
    m_editorSeen = true;
    if (m_editor)
        finishEditor(true);
    flushLayout();
    if (m_row >= fixedRows() && m_col >= fixedCols())
        view()->scrollTo(m_model->index(m_row, m_col));
    const QString cellText = textMatrix(m_row, m_col);
    const bool typed = keyAscii > 32 || keyAscii < 0;
    const QString typedText = typed && keyAscii > 0 ? QString(QChar(keyAscii)) : QString();
    QRect r = cellRect(m_row, m_col);
    QWidget* ed = nullptr;
    switch (kind) {
    case EditorKind::Text:
    case EditorKind::Number: {
        auto* le = new QLineEdit(this);
        le->setFrame(false);
        // A number cell takes what is typed and refuses it on leaving when it
        // is no figure: keys dropped as they come would turn "1e3" into 13.
        if (kind == EditorKind::Number)
            le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool dropped = kind == EditorKind::Number && m_figureDropsLetter && typed && !keyStartsFigure(keyAscii);
        startTypedText(le, cellText.trimmed(), dropped ? 13 : keyAscii, kind == EditorKind::Number,
                       typedKeyReplaces(this));
        ed = le;
        break;
    }
    case EditorKind::MultiLine: {
        auto* te = new QPlainTextEdit(this);
        te->setPlainText(typed ? (typedKeyReplaces(this) ? QString() : cellText.trimmed()) + typedText : cellText);
        te->moveCursor(QTextCursor::End);
        r.setHeight(qMax(r.height() * 3, twipsToPixels(kDefaultRowHeight) * 4));
        ed = te;
        break;
    }
    case EditorKind::Date: {
        // Typed text, read when the editor is left: a typed key replaces the
        // cell's date, separators are the clerk's to type.
        auto* le = new QLineEdit(this);
        le->setFrame(false);
        le->setMaxLength(20);
        // A digit starts a typed date; any other key opens the box on the
        // cell's date, the key not used.
        const bool digit = keyAscii > 0 && QChar(keyAscii).isDigit();
        startEditorText(le, cellText.trimmed(), typed && !digit ? 13 : keyAscii);
        r.setWidth(qMax(r.width(), le->fontMetrics().horizontalAdvance(QStringLiteral("00/Mmm/00000")) + 8));
        ed = le;
        break;
    }
    }
    // Opened on the cell's text: committed as it was shown, the cell stays
    // as it was to the blank.
    if (auto* le = qobject_cast<QLineEdit*>(ed); le && le->text() == cellText.trimmed()) {
        ed->setProperty(kCellText, cellText);
        ed->setProperty(kShownText, le->text());
    }
    ed->setObjectName(QStringLiteral("flexGridEditor"));
    ui::markCellEditor(ed, [this] { return commitEdit(); });
    ed->setGeometry(r);
    m_editor = ed;
    m_editorKind = kind;
    m_editRow = m_row;
    m_editCol = m_col;
    ui::setTag(ed, QString::number(m_col));
    ed->installEventFilter(this);
    ed->show();
    ed->raise();
    ed->setFocus(Qt::OtherFocusReason);
    if (keyAscii == kPasteKey)
        pasteOver(ed);
    return ed;
}

bool FlexGrid::commitEdit()
{
    if (!m_editor)
        return true;
    // Refused a moment ago as the focus left: the check's message is on screen already.
    if (m_refusedOnLeave)
        return false;
    finishEditor(true);
    return m_editor == nullptr;
}

void FlexGrid::cancelEdit()
{
    if (m_editor)
        finishEditor(false);
}

void FlexGrid::finishEditor(bool commit)
{
    if (!m_editor || m_finishing)
        return;
    m_finishing = true;
    QWidget* ed = m_editor;
    const bool hadFocus = ed->hasFocus() || ed->isAncestorOf(QApplication::focusWidget());
    if (commit && m_editRow < rows() && m_editCol < cols()) {
        QString value;
        if (auto* le = qobject_cast<QLineEdit*>(ed))
            value = le->text();
        else if (auto* te = qobject_cast<QPlainTextEdit*>(ed))
            value = te->toPlainText();
        // A figure box left with a lone point or sign writes no figure: the
        // cell keeps its own, as when the box is left as it was shown.
        const bool noFigure = m_editorKind == EditorKind::Number && holdsNoFigure(value);
        const bool asShown =
            noFigure || (ed->property(kShownText).isValid() && value == ed->property(kShownText).toString());
        if (noFigure)
            value = textMatrix(m_editRow, m_editCol);
        else if (asShown)
            value = ed->property(kCellText).toString();
        if (!asShown && m_editorKind == EditorKind::Date && editedValueGiven(value)) {
            const auto d = readTypedDate(value);
            if (!d) {
                // Never a nearby date in place of what was typed.
                ui::dialogs().msgBox(invalidDateMessage());
                m_finishing = false;
                if (ed->isVisible())
                    QTimer::singleShot(0, ed, [ed] { ed->setFocus(Qt::OtherFocusReason); });
                selectAfterRefusal(ed);
                return;
            }
            value = QLocale(QLocale::English).toString(*d, m_dateFormat);
        }
        // A figure is taken whole as typed or refused: never one with a key
        // dropped or decimals cut, nor one outside the cell's range.
        // Refused, the cell keeps its figure.
        FigureRange range;
        range.decimals = m_numberDecimals;
        if (m_editorKind == EditorKind::Number && m_rangeFor)
            if (const std::optional<FigureRange> own = m_rangeFor(m_editRow, m_editCol)) {
                range.low = own->low;
                range.high = own->high;
                if (own->decimals >= 0)
                    range.decimals = own->decimals;
            }
        if (const QString refused = m_editorKind == EditorKind::Number && !asShown
                                        ? figureRefusal(value, range)
                                        : QString();
            !refused.isEmpty()) {
            ui::dialogs().msgBox(refused);
            m_finishing = false;
            if (ed->isVisible())
                QTimer::singleShot(0, ed, [ed] { ed->setFocus(Qt::OtherFocusReason); });
            selectAfterRefusal(ed);
            return;
        }
        if (!asShown && m_editorKind == EditorKind::Number && editedValueGiven(value) && m_numberDecimals >= 0)
            value = vb::fixedText(typedFigure(value).value_or(0.0), std::max(m_numberDecimals, range.decimals));
        else if (!asShown && m_editorKind == EditorKind::Number && editedValueGiven(value))
            value = value.trimmed();   // a pasted line break is no part of the figure
        bool cancel = false;
        emit ValidateEdit(m_editRow, m_editCol, value, cancel);
        if (cancel) {
            m_finishing = false;
            QTimer::singleShot(0, ed, [ed] { ed->setFocus(Qt::OtherFocusReason); });
            selectAfterRefusal(ed);
            return;
        }
        setTextMatrix(m_editRow, m_editCol, value);
        emit CellEdited(m_editRow, m_editCol);
    }
    m_editor = nullptr;
    m_refusedOnLeave = false;
    ed->removeEventFilter(this);
    ed->hide();
    ed->deleteLater();
    if (hadFocus)
        view()->setFocus(Qt::OtherFocusReason);
    m_finishing = false;
}

} // namespace ui
