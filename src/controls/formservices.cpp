#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include <QProgressDialog>

#include "common/dataaccess.h"
#include "common/utility.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/CellText.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/Registry.h"
#include "platform/ui/TypedDate.h"
#include "platform/vb/VbError.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QDateTimeEdit>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace common {

namespace {

enum class EditorKind { D, P, C, T, A };

EditorKind editorKind(const QWidget* editor)
{
    if (qobject_cast<const QDateTimeEdit*>(editor))
        return EditorKind::P;
    if (qobject_cast<const QComboBox*>(editor))
        return EditorKind::C;
    if (editor->metaObject() == &QLineEdit::staticMetaObject
        || QLatin1String(editor->metaObject()->className()) == QLatin1String("QynText"))
        return EditorKind::T;
    return EditorKind::A;
}

void setTextOfEditor(QWidget* w, const QString& text, bool caretAtEnd)
{
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(text);
        if (caretAtEnd)
            le->setCursorPosition(text.size());
        return;
    }
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->isEditable())
            cb->setCurrentText(text);
        else
            cb->setCurrentIndex(cb->findText(text));
        return;
    }
    if (!w->setProperty("text", text) && w->metaObject()->indexOfProperty("text") < 0)
        throw vb::Error(438, QStringLiteral("Object doesn't support this property or method"));
    if (auto* inner = w->findChild<QLineEdit*>(); inner && caretAtEnd)
        inner->setCursorPosition(inner->text().size());
}

// A figure box: a number box (its validator, or the outside number control)
// floated over a figure cell. Its commit follows the figure rule of every
// grid (ui::holdsNoFigure).
QLineEdit* figureBoxOf(QWidget* editor)
{
    auto* le = qobject_cast<QLineEdit*>(editor);
    if (!le || editorKind(editor) != EditorKind::A)
        return nullptr;
    return le->validator() || qobject_cast<controls::zuTextBox*>(editor) ? le : nullptr;
}

// The key leaving a form's editor while the form takes its value.
int g_leaveKey = 0;
constexpr char kFigureKept[] = "vqFigureKept";

int px(int twips) { return int(std::lround(twips / double(ui::FlexGrid::kTwipsPerPixel))); }

// The keys of a form's own editor floated over a grid cell: Enter, Tab,
// Shift+Tab, Up and Down hand the focus back to the grid, which commits the
// value through the form's checks (the editor's Validate, the grid's GotFocus)
// and moves on; Esc puts the editor away without writing the cell. A date
// editor reads what is typed as a whole (31/12/2028, 31-Dec-2028, 31122028)
// instead of section by section.
class GridEditorKeys : public QObject {
public:
    GridEditorKeys(QWidget* editor, ui::FlexGrid* grid) : QObject(editor), m_editor(editor), m_grid(grid)
    {
        editor->installEventFilter(this);
        if (auto* de = qobject_cast<QDateTimeEdit*>(editor))
            if (QLineEdit* inner = de->findChild<QLineEdit*>())
                inner->installEventFilter(this);
        ui::markCellEditor(editor, [this] { return commit(); });
    }
    void setGrid(ui::FlexGrid* grid) { m_grid = grid; }
    // Starts typing a date with the key that opened the editor.
    void startTyped(QChar c)
    {
        m_typing = true;
        m_typed = c;
        showTyped();
    }
    void stopTyping() { m_typing = false; m_typed.clear(); }
    // A date editor over a blank cell shows no date: left so, the cell stays blank.
    void startBlank()
    {
        m_typing = true;
        m_typed.clear();
        showTyped();
    }
    void setCell(int row, int col, const QString& cellText)
    {
        m_row = row;
        m_col = col;
        m_cellText = cellText;
        m_blank = false;
    }

    bool commit()
    {
        if (!m_editor || m_editor->isHidden())
            return true;
        keepFigureIfNoneTyped();
        if (!takeTypedDate())
            return false;
        const bool taken = handBack();
        // The form wrote the editor's date into the cell: a date left blank blanks it.
        if (taken && m_blank && m_grid && m_row < m_grid->rows() && m_col < m_grid->cols())
            m_grid->setTextMatrix(m_row, m_col, QString());
        m_blank = false;
        if (!taken)
            selectRefused();
        return taken;
    }

private:
    // A figure box left with a lone point or sign in it writes no figure: it
    // takes the cell's text back, so the form writes the cell as it was.
    void keepFigureIfNoneTyped()
    {
        if (QLineEdit* box = figureBoxOf(m_editor); box && ui::holdsNoFigure(box->text())) {
            setTextOfEditor(box, m_cellText, true);
            box->setProperty(kFigureKept, true);
        }
    }

    // Refused, the editor's text is selected once the focus is back in it:
    // the next key replaces what was refused instead of joining it.
    void selectRefused()
    {
        QPointer<QWidget> ed = m_editor;
        auto select = [ed] {
            if (!ed || ed->isHidden())
                return;
            auto* le = qobject_cast<QLineEdit*>(ed.data());
            if (!le)
                le = ed->findChild<QLineEdit*>();
            if (le)
                le->selectAll();
        };
        select();
        QTimer::singleShot(0, ed, select);
    }

    bool handBack()
    {
        // The editor's own check (a fraction in a whole-number box) before the
        // form takes the value: refused, the editor keeps what was typed.
        if (const QString own = ui::ownCheckMessage(m_editor); !own.isEmpty()) {
            ui::dialogs().msgBox(own, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            QPointer<QWidget> ed = m_editor;
            QTimer::singleShot(0, ed, [ed] {
                if (ed && ed->isVisible())
                    ed->setFocus(Qt::OtherFocusReason);
            });
            return false;
        }
        // A form that takes the value back on Enter does it here.
        if (auto* le = qobject_cast<QLineEdit*>(m_editor.data())) {
            emit le->returnPressed();
            if (!m_editor || m_editor->isHidden()) {
                QWidget* f = QApplication::focusWidget();
                if (m_grid && m_grid->isVisible() && !(f && (f == m_grid || m_grid->isAncestorOf(f))))
                    m_grid->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        if (m_grid)
            m_grid->setFocus(Qt::OtherFocusReason);
        // Refused by the form's check: the focus stays in the editor.
        return m_editor->isHidden() || !m_editor->hasFocus();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_editor || m_editor->isHidden())
            return false;
        auto* de = qobject_cast<QDateTimeEdit*>(m_editor);
        // Left by a click elsewhere: the form takes the box's text as the
        // focus moves, so the figure rule runs first.
        if (event->type() == QEvent::FocusOut && !de) {
            auto* fe = static_cast<QFocusEvent*>(event);
            if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
                keepFigureIfNoneTyped();
            return false;
        }
        if (event->type() == QEvent::FocusOut && de && m_typing) {
            auto* fe = static_cast<QFocusEvent*>(event);
            if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason
                && !m_editor->isAncestorOf(QApplication::focusWidget()))
                takeTypedDate();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int before = g_leaveKey;
            g_leaveKey = ke->key();
            commit();
            g_leaveKey = before;
            return true;
        }
        case Qt::Key_Escape:
            stopTyping();
            m_editor->hide();
            if (m_grid)
                m_grid->setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Delete, or Backspace over the whole date, blanks it.
            if (de && m_typing) {
                if (ke->key() == Qt::Key_Delete)
                    m_typed.clear();
                else
                    m_typed.chop(1);
                showTyped();
                return true;
            }
            if (de) {
                startBlank();
                return true;
            }
            return false;
        default:
            if (de && !ke->text().isEmpty() && ke->text().at(0).isPrint()) {
                if (!m_typing)
                    m_typed.clear();
                m_typing = true;
                m_typed += ke->text();
                showTyped();
                return true;
            }
            return false;
        }
    }

private:
    void showTyped()
    {
        if (auto* de = qobject_cast<QDateTimeEdit*>(m_editor))
            if (QLineEdit* inner = de->findChild<QLineEdit*>()) {
                const QSignalBlocker block(inner);
                inner->setText(m_typed);
                inner->setCursorPosition(int(m_typed.size()));
            }
    }
    // Reads the typed text into the date editor; false (with the message)
    // when it is no date, keeping the editor open.
    bool takeTypedDate()
    {
        auto* de = qobject_cast<QDateTimeEdit*>(m_editor);
        if (!de || !m_typing)
            return true;
        if (m_typed.trimmed().isEmpty()) {
            stopTyping();
            m_blank = true;
            return true;
        }
        const auto d = ui::readTypedDate(m_typed);
        if (!d) {
            ui::dialogs().msgBox(ui::invalidDateMessage());
            QPointer<QWidget> ed = m_editor;
            QTimer::singleShot(0, ed, [ed] {
                if (ed && ed->isVisible())
                    ed->setFocus(Qt::OtherFocusReason);
            });
            showTyped();
            return false;
        }
        stopTyping();
        de->setDate(*d);
        return true;
    }

    QPointer<QWidget> m_editor;
    QPointer<ui::FlexGrid> m_grid;
    bool m_typing = false;
    QString m_typed;
    int m_row = -1;
    int m_col = -1;
    QString m_cellText;
    bool m_blank = false;
};

GridEditorKeys* gridKeysOf(QWidget* editor, ui::FlexGrid* grid)
{
    for (QObject* c : editor->children())
        if (auto* k = dynamic_cast<GridEditorKeys*>(c)) {
            k->setGrid(grid);
            return k;
        }
    return new GridEditorKeys(editor, grid);
}

} // namespace

QString leaveEntryQuestion()
{
    return QStringLiteral("This entry is not saved. Do you want to close without saving it?");
}

bool mayLeaveEntry(bool entryOpen, const QString& question)
{
    return !entryOpen
           || ui::dialogs().msgBox(question.isEmpty() ? leaveEntryQuestion() : question, ui::MsgButtons::YesNo,
                                   ui::MsgIcon::Question, QString(), 2)
                  == ui::MsgResult::Yes;
}

QString shownEntry(const QWidget* root)
{
    QStringList out;
    for (const QWidget* w : root->findChildren<const QWidget*>()) {
        // A floating editor put away, a control the window hid itself.
        if (w->isHidden())
            continue;
        if (const auto* g = qobject_cast<const ui::FlexGrid*>(w)) {
            for (int r = 0; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    out << g->textMatrix(r, c);
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            out << e->text();
        } else if (const auto* d = qobject_cast<const QAbstractSpinBox*>(w)) {
            out << d->text();
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            out << c->currentText();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            out << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
            out << t->toPlainText();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            out << p->toPlainText();
        } else {
            continue;
        }
        out.last().prepend(w->objectName() + QLatin1Char('='));
    }
    return out.join(QLatin1Char('\n'));
}

bool waitWithCancel(const QString& objectName, const QString& title, const QString& text,
                    const std::function<bool()>& done)
{
    QProgressDialog progress(text, QStringLiteral("&Cancel"), 0, 0);
    progress.setObjectName(objectName);
    progress.setWindowTitle(title);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, &QDialog::reject);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
        if (done())
            progress.accept();
    });
    poll.start();
    const int answer = ui::dialogs().showModal(&progress);
    poll.stop();
    return answer == QDialog::Accepted;
}

void editGridCell(ui::FlexGrid& grid, QWidget* editor, int keyAscii)
{
    if (!editor)
        throw vb::Error(91, QStringLiteral("Object variable or With block variable not set"));
    const EditorKind kind = editorKind(editor);
    // The box belongs to the cell it opens on: a click elsewhere that its
    // check refuses leaves the cursor with it.
    grid.holdCellFor(editor);
    const QString cell = grid.text();
    // A printable key starts the figure box with that key alone, a letter
    // too: the box's check refuses what is no figure when it is left.
    const bool control = keyAscii >= 0 && keyAscii <= 32;
    GridEditorKeys* keys = gridKeysOf(editor, &grid);
    editor->setProperty(kFigureKept, false);
    keys->stopTyping();
    keys->setCell(grid.row(), grid.col(), cell);
    // The box's own check knows the cell's figure: left holding no figure,
    // the box takes it back; left holding it as shown, nothing is refused.
    if (auto* z = qobject_cast<controls::zuTextBox*>(editor))
        z->setEntryFigure(cell.trimmed());
    if (kind == EditorKind::D || kind == EditorKind::P) {
        auto* de = static_cast<QDateTimeEdit*>(editor);
        de->setDateTime(cell.trimmed().isEmpty() ? getServerDate() : toDate(cell, zeroDate()));
    } else if (control) {
        setTextOfEditor(editor, kind == EditorKind::T ? cell.trimmed() : cell, kind == EditorKind::T);
        // The cell's text selected, as in every grid: typing replaces it.
        if (kind != EditorKind::C) {
            auto* le = qobject_cast<QLineEdit*>(editor);
            if (!le)
                le = editor->findChild<QLineEdit*>();
            if (le)
                le->selectAll();
        }
    } else {
        const QString typed = keyAscii > 0 ? QString(QChar(keyAscii)) : QString();
        switch (kind) {
        // The figure box starts with the typed character alone, the caret after it.
        case EditorKind::A: setTextOfEditor(editor, typed, true); break;
        // A plain text box (a code, a batch) types on after the cell's text.
        case EditorKind::T: setTextOfEditor(editor, cell.trimmed() + typed, true); break;
        default: setTextOfEditor(editor, cell, false); break;
        }
    }

    // Place it over the cell, in the editor's parent's coordinates.
    const QRect r = grid.cellRect(grid.row(), grid.col());
    QPoint topLeft = grid.mapTo(grid.window(), r.topLeft());
    if (QWidget* p = editor->parentWidget())
        topLeft = p->mapFrom(grid.window(), topLeft);
    const int w = r.width(), h = r.height();
    switch (kind) {
    case EditorKind::D: editor->setGeometry(topLeft.x(), topLeft.y(), w + px(30), h); break;
    case EditorKind::P: editor->setGeometry(topLeft.x(), topLeft.y(), w, h + px(30)); break;
    case EditorKind::C: editor->move(topLeft); editor->resize(w, editor->height()); break;
    default: editor->setGeometry(topLeft.x(), topLeft.y(), w + px(42), h + px(92)); break;
    }
    editor->setVisible(true);
    editor->raise();
    ui::setTag(editor, QString::number(grid.col()));
    safeSetFocus(editor);
    // Ctrl+V that opened the box: what is pasted takes the cell's place.
    if (keyAscii == 22 && kind != EditorKind::D && kind != EditorKind::P) {
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (!le)
            le = editor->findChild<QLineEdit*>();
        if (le) {
            le->selectAll();
            le->paste();
        }
    }
    // A digit starts a typed date; any other key opens the box on the cell's
    // date, the key not used.
    if ((kind == EditorKind::D || kind == EditorKind::P) && !control && keyAscii > 0 && QChar(keyAscii).isDigit())
        keys->startTyped(QChar(keyAscii));
    else if ((kind == EditorKind::D || kind == EditorKind::P) && cell.trimmed().isEmpty())
        keys->startBlank();
}

int gridEditorLeaveKey()
{
    return g_leaveKey;
}

bool keyOnFilledCode(const ui::FlexGrid& grid, int codeCol, int keyAscii)
{
    return grid.col() == codeCol && (keyAscii >= 32 || keyAscii < 0 || keyAscii == 8)
           && !grid.textMatrix(grid.row(), codeCol).trimmed().isEmpty();
}

bool figureKeptOnCell(const QWidget* editor)
{
    return editor && editor->property(kFigureKept).toBool();
}

void shadeGridRows(ui::FlexGrid& grid, bool allRows)
{
    grid.setRedraw(false);
    int last = grid.rows() - 1;
    if (!allRows && last > 400)
        last = 400;
    const QColor grey(240, 240, 240);
    for (int r = grid.fixedRows(); r <= last; r += 2)
        for (int c = 0; c < grid.cols(); ++c)
            grid.setCellBackColorAt(r, c, grey);
    grid.setRedraw(true);
}

void resizeForm(QWidget* form)
{
    if (!form)
        return;
    const double wr = ui::FlexGrid::pixelsToTwips(form->width()) / double(kDesignWidth);
    const double hr = ui::FlexGrid::pixelsToTwips(form->height()) / double(kDesignHeight);
    if (wr < 1 || hr < 1)
        return;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Controls a layout places are left to it; parts of composite controls move with them.
        if (w->isWindow() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QWidget* p = w->parentWidget();
        if (!p || p->layout())
            continue;
        const QRect g = w->geometry();
        w->setGeometry(int(std::lround(g.x() * wr)), int(std::lround(g.y() * hr)), int(std::lround(g.width() * wr)),
                       int(std::lround(g.height() * hr)));
    }
}

QString fixRtfUnderline(const QString& rtf)
{
    if (!rtf.contains(QLatin1String("\\ulnone"), Qt::CaseInsensitive))
        return rtf;
    QString s = rtf;
    s.replace(QLatin1String("\\ulnone"), QLatin1String("\\uuulnone"), Qt::CaseInsensitive);
    s.replace(QLatin1String("\\ul"), QLatin1String("{\\ul"), Qt::CaseInsensitive);
    s.replace(QLatin1String("\\uuulnone"), QLatin1String("\\ulnone}"), Qt::CaseInsensitive);
    return s;
}

void showGridSearch(ui::FlexGrid* grid, QWidget* parentForm, bool modal)
{
    QWidget* f = ui::createForm(QStringLiteral("frmSearchonGrid"), parentForm);
    if (!f)
        return;
    f->setProperty("fg", QVariant::fromValue<QObject*>(grid));
    f->setProperty("parentForm", QVariant::fromValue<QObject*>(parentForm));
    auto* dlg = qobject_cast<QDialog*>(f);
    if (modal && dlg)
        ui::dialogs().showModal(dlg);
    else
        f->show();
}

QString showRichTextEditor(const QString& text, const QString& caption, bool showDetails, const QStringList& details,
                           const QString& testCode, const QStringList& detailCaptions)
{
    QWidget* f = ui::createForm(QStringLiteral("frmRichtxt"), nullptr);
    if (!f)
        return text;
    f->setProperty("txtrtf", text);
    for (int i = 0; i < 12; ++i) {
        f->setProperty(QStringLiteral("det%1").arg(i + 1).toLatin1(), details.value(i));
        f->setProperty(QStringLiteral("detcap%1").arg(i + 1).toLatin1(), detailCaptions.value(i));
    }
    f->setProperty("TESTCODE", testCode);
    f->setProperty("showDetails", showDetails);
    f->setWindowTitle(caption);
    QString result = text;
    if (auto* dlg = qobject_cast<QDialog*>(f)) {
        ui::dialogs().showModal(dlg);
        result = fixRtfUnderline(f->property("txtrtf").toString());
    }
    f->deleteLater();
    return result;
}

void showRegister(const QString& tc, const QString& caption)
{
    // The reports' routine builds the window and hands it the kind and caption.
    if (const auto open = ui::callbackRegistry().find(QStringLiteral("reports.openRegisterBook")))
        (*open)({tc, caption});
    else if (QWidget* f = ui::createForm(QStringLiteral("SREG"), nullptr))
        f->show();   // without the reports: the window by name
}

namespace {

QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

// The row of the refused line: the one the line number gives when it holds
// the refusal's item, else the first row holding its item and batch.
int rowOfPlace(const LineGrid& g, const RefusalPlace& place)
{
    auto holds = [&](int r) {
        if (r < g.grid->fixedRows() || r >= g.grid->rows())
            return false;
        if (place.item.isEmpty())
            return true;
        if (key(g.grid->textMatrix(r, g.codeCol)) != key(place.item))
            return false;
        return place.batch.isEmpty() || g.batchCol < 0 || key(g.grid->textMatrix(r, g.batchCol)) == key(place.batch);
    };
    if (place.line >= 0) {
        const int r = g.rowOfLine ? g.rowOfLine(place.line) : g.grid->fixedRows() + place.line;
        if (holds(r))
            return r;
    }
    if (!place.item.isEmpty())
        for (int r = g.grid->fixedRows(); r < g.grid->rows(); ++r)
            if (holds(r))
                return r;
    return -1;
}

} // namespace

std::function<int(int line)> LineGrid::rowsWithCode(ui::FlexGrid* grid, int codeCol)
{
    return [grid, codeCol](int line) {
        int seen = -1;
        for (int r = 1; r < grid->rows(); ++r)
            if (!grid->textMatrix(r, codeCol).trimmed().isEmpty() && ++seen == line)
                return r;
        return -1;
    };
}

bool showFailure(QWidget* window, const QString& text, const RefusalPlace& place, const LineGrid& lines,
                 ui::MsgIcon icon)
{
    if (!text.isEmpty())
        ui::dialogs().msgBox(text, ui::MsgButtons::OK, icon);
    if (!window || !place.known())
        return false;
    // The cursor goes to the place on whatever page the clerk stood.
    if (!place.field.isEmpty()) {
        if (auto* w = ui::findControl<QWidget>(window, place.field); w && w->isEnabled()) {
            ui::showPagesOf(w);
            if (w->isVisible()) {
                w->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    if (!lines.grid || lines.codeCol < 0)
        return false;
    int row = rowOfPlace(lines, place);
    if (row < 0)
        return false;
    int col = lines.focusCol >= 0 ? lines.focusCol : lines.codeCol;
    if (!place.column.isEmpty() && lines.cellOf) {
        const auto [r, c] = lines.cellOf(row, place.column);
        if (r >= lines.grid->fixedRows() && r < lines.grid->rows() && c >= 0 && c < lines.grid->cols()) {
            row = r;
            col = c;
        }
    }
    placeGridCursor(lines.grid, row, col);
    return true;
}

void placeGridCursor(ui::FlexGrid* grid, int row, int col)
{
    // The page first: a window that puts the cursor on its first line when
    // its items page comes forward must not move it off the named cell.
    ui::showPagesOf(grid);
    grid->setRowCol(row, col);
    if (grid->isVisible() && grid->isEnabled())
        grid->setFocus(Qt::OtherFocusReason);
}

void tellFailure(QWidget* window, const vb::Error& e, const QString& before, const LineGrid& lines, ui::MsgIcon icon)
{
    showFailure(window, before + failureText(e), placeOf(e), lines, icon);
}

} // namespace common

