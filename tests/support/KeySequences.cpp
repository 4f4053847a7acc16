#include "KeySequences.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <memory>
#include <random>
#include <set>

namespace vqtest {

QStringList scriptedMessages()
{
    auto* scripted = dynamic_cast<ui::ScriptedDialogs*>(&ui::dialogs().backend());
    return scripted ? scripted->messages() : QStringList{};
}

QString stepText(const Step& s)
{
    switch (s.kind) {
    case StepKind::Figure: return QLatin1Char('"') + s.text + QLatin1Char('"');
    case StepKind::Enter: return QStringLiteral("Enter");
    case StepKind::Tab: return QStringLiteral("Tab");
    case StepKind::ShiftTab: return QStringLiteral("Shift+Tab");
    case StepKind::Esc: return QStringLiteral("Esc");
    case StepKind::Down: return QStringLiteral("Down");
    case StepKind::Home: return QStringLiteral("Home");
    case StepKind::Delete: return QStringLiteral("Delete");
    case StepKind::DeleteInBox: return QStringLiteral("Delete in the box");
    case StepKind::Click: return QStringLiteral("click %1:%2").arg(s.line + 1).arg(s.col);
    case StepKind::CodeOver: {
        const QString by = s.leave == LeaveBy::Tab     ? QStringLiteral(" by Tab")
                           : s.leave == LeaveBy::Click ? QStringLiteral(" by click %1").arg(s.col)
                                                       : QString();
        return QStringLiteral("code \"%1\" over %2%3, %4").arg(s.text).arg(s.line + 1).arg(by, s.listEnter ? "Enter" : "Esc");
    }
    case StepKind::SaveCodeOpen: return QStringLiteral("save with code \"%1\" open over %2").arg(s.text).arg(s.line + 1);
    }
    return {};
}

QString stepsText(const QList<Step>& steps)
{
    QStringList out;
    for (const Step& s : steps)
        out << stepText(s);
    return out.join(QStringLiteral(" ; "));
}

std::optional<double> meantFigure(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    const QStringList parts = t.split(QLatin1Char('.'));
    if (parts.size() > 2)
        return std::nullopt;
    const QString whole = parts.at(0);
    const QString fraction = parts.size() == 2 ? parts.at(1) : QString();
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression threes(QStringLiteral("^[1-9][0-9]{0,2}(,[0-9]{3})+$"));
    static const QRegularExpression lakhs(QStringLiteral("^[1-9][0-9]?(,[0-9]{2})*,[0-9]{3}$"));
    if (!digits.match(fraction).hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    if (!digits.match(whole).hasMatch() && !threes.match(whole).hasMatch() && !lakhs.match(whole).hasMatch())
        return std::nullopt;
    // Worked digit by digit: no conversion of the program's or Qt's reads it.
    double v = 0;
    for (const QChar c : whole)
        if (c != QLatin1Char(','))
            v = v * 10 + (c.unicode() - '0');
    double scale = 1;
    for (const QChar c : fraction) {
        scale /= 10;
        v += (c.unicode() - '0') * scale;
    }
    return negative ? -v : v;
}

std::optional<double> meantFigure(const QString& text, const SequenceRule& rule)
{
    const std::optional<double> v = meantFigure(text);
    if (!v || *v < rule.low - 1e-9 || *v > rule.high + 1e-9)
        return std::nullopt;
    if (rule.decimals >= 0) {
        const QString t = text.trimmed();
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        QString fraction = point < 0 ? QString() : t.mid(point + 1);
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (fraction.size() > rule.decimals)
            return std::nullopt;
    }
    return v;
}

QList<Step> parseSteps(const QString& text)
{
    static const QRegularExpression click(QStringLiteral("^click (\\d+):(\\d+)$"));
    static const QRegularExpression code(
        QStringLiteral("^code \"([^\"]*)\" over (\\d+)(?: by (Tab|click (\\d+)))?, (Enter|Esc)$"));
    static const QRegularExpression saveOpen(QStringLiteral("^save with code \"([^\"]*)\" open over (\\d+)$"));
    static const QMap<QString, StepKind> keys = {{"Enter", StepKind::Enter},   {"Tab", StepKind::Tab},
                                                 {"Shift+Tab", StepKind::ShiftTab}, {"Esc", StepKind::Esc},
                                                 {"Down", StepKind::Down},     {"Home", StepKind::Home},
                                                 {"Delete", StepKind::Delete},
                                                 {"Delete in the box", StepKind::DeleteInBox}};
    QList<Step> out;
    for (QString part : text.split(QStringLiteral(" ; "), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        Step s;
        if (part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"')) && part.size() >= 2) {
            s.kind = StepKind::Figure;
            s.text = part.mid(1, part.size() - 2);
        } else if (auto m = click.match(part); m.hasMatch()) {
            s.kind = StepKind::Click;
            s.line = m.captured(1).toInt() - 1;
            s.col = m.captured(2).toInt();
        } else if (auto c = code.match(part); c.hasMatch()) {
            s.kind = StepKind::CodeOver;
            s.text = c.captured(1);
            s.line = c.captured(2).toInt() - 1;
            if (c.captured(3) == QLatin1String("Tab")) {
                s.leave = LeaveBy::Tab;
            } else if (!c.captured(4).isEmpty()) {
                s.leave = LeaveBy::Click;
                s.col = c.captured(4).toInt();
            }
            s.listEnter = c.captured(5) == QLatin1String("Enter");
        } else if (auto o = saveOpen.match(part); o.hasMatch()) {
            s.kind = StepKind::SaveCodeOpen;
            s.text = o.captured(1);
            s.line = o.captured(2).toInt() - 1;
        } else if (keys.contains(part)) {
            s.kind = keys.value(part);
        } else {
            ADD_FAILURE() << "no step reads \"" << part.toStdString() << "\"";
            continue;
        }
        out << s;
    }
    return out;
}

QString shownCells(ui::FlexGrid* g, int first, int count)
{
    QStringList cells;
    for (int r = first; r < std::min(first + count, g->rows()); ++r)
        for (int c = 0; c < g->cols(); ++c)
            if (g->colWidth(c) > 0)
                cells << g->textMatrix(r, c);
    return cells.join(QLatin1Char('|'));
}

QList<Step> drawSteps(unsigned seed, const SequenceWindow& w, int lines, int count)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // Weights: figures most, then the keys that commit and the clicks.
    struct Weighted {
        StepKind kind;
        int weight;
    };
    static const Weighted table[] = {{StepKind::Figure, 30}, {StepKind::Enter, 14}, {StepKind::Tab, 6},
                                     {StepKind::ShiftTab, 4}, {StepKind::Esc, 5},   {StepKind::Down, 5},
                                     {StepKind::Home, 4},     {StepKind::Click, 16}, {StepKind::CodeOver, 8},
                                     {StepKind::Delete, 4},   {StepKind::DeleteInBox, 4}};
    int total = 0;
    for (const Weighted& t : table)
        total += t.weight;
    QList<int> figureCols;
    for (int c : w.clickCols)
        if (c == w.qtyCol || c == w.rateCol)
            figureCols << c;
    if (figureCols.isEmpty())
        figureCols = w.clickCols;
    QList<Step> out;
    // The clerk starts on a figure cell of a line.
    out << Step{StepKind::Click, {}, pick(lines), figureCols.at(pick(int(figureCols.size()))), false};
    while (out.size() < count) {
        int r = pick(total);
        StepKind kind = StepKind::Enter;
        for (const Weighted& t : table) {
            if (r < t.weight) {
                kind = t.kind;
                break;
            }
            r -= t.weight;
        }
        // A window whose codes open more than one list takes none typed over.
        if (kind == StepKind::CodeOver && !w.codeOver)
            kind = StepKind::Enter;
        Step s{kind, {}, -1, -1, false};
        switch (kind) {
        case StepKind::Figure: s.text = sequenceFigures().at(pick(int(sequenceFigures().size()))); break;
        case StepKind::Click:
            s.line = pick(lines);
            s.col = w.clickCols.at(pick(int(w.clickCols.size())));
            break;
        case StepKind::CodeOver:
            s.line = pick(lines);
            s.text = w.codeTexts.at(pick(int(w.codeTexts.size())));
            s.listEnter = pick(2) == 1;
            s.leave = LeaveBy(pick(3));
            if (s.leave == LeaveBy::Click)
                s.col = w.clickCols.contains(w.qtyCol) ? w.qtyCol : w.clickCols.at(pick(int(w.clickCols.size())));
            break;
        default: break;
        }
        out << s;
    }
    // Now and then the last step is the save pressed with a code box open.
    if (w.saveWithCodeOpen && pick(4) == 0)
        out.back() = Step{StepKind::SaveCodeOpen, w.codeTexts.at(pick(int(w.codeTexts.size()))), pick(lines), -1, false};
    return out;
}

namespace {

bool boxOpen(const SequenceWindow& w)
{
    QWidget* f = Keyboard::focused();
    if (!f || f == w.grid->view())
        return false;
    return ui::isCellEditor(f) || w.grid->isAncestorOf(f) || (w.isBox && w.isBox(f));
}

// The line (index into lineRows) that row belongs to; -1 above the first.
int lineOf(const QList<int>& rows, int row)
{
    int at = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i) <= row)
            at = i;
    return at;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

QString num(double v)
{
    return QString::number(v, 'f', 3);
}

QString lineText(const SequenceLine& l)
{
    QString t = QStringLiteral("%1 %2 x %3 = %4").arg(l.code, num(l.qty), num(l.rate), num(l.amount));
    for (auto it = l.figures.cbegin(); it != l.figures.cend(); ++it)
        t += QStringLiteral(" [%1: %2]").arg(it.key()).arg(num(it.value()));
    return t;
}

// A figure typed into a box over a figure cell, followed until the box
// closes: taken on that cell, or refused with a message and the cell as it
// was (or left as the cell showed it).
struct FigureWatch {
    int row = -1, col = -1;   // the cell the box was opened on
    QString before;           // its text then
    QString boxText;          // the box's text before the key that closed it
    qsizetype messages = 0;   // messages shown before the box opened
    QString code;             // the line's code then
    bool typed = false;       // a figure step typed into this box
};

void checkFigureCell(const SequenceWindow& w, const FigureWatch& f, StepKind closedBy, QStringList& faults)
{
    if (!w.checkFigureCells || !f.typed || f.row < 0 || (f.col != w.qtyCol && f.col != w.rateCol && !w.rules.contains(f.col)))
        return;
    // Esc gives the box up; a Delete, Home or arrow may be the box's own.
    if (closedBy != StepKind::Enter && closedBy != StepKind::Tab && closedBy != StepKind::ShiftTab
        && closedBy != StepKind::Click && closedBy != StepKind::CodeOver)
        return;
    // Another item put on the line brings its own figures.
    if (f.row >= w.grid->rows() || w.grid->textMatrix(f.row, w.codeCol) != f.code)
        return;
    const QString now = w.grid->textMatrix(f.row, f.col).trimmed();
    const std::optional<double> typed = meantFigure(f.boxText.trimmed());
    const std::optional<double> shown = meantFigure(now);
    if (typed && shown && std::fabs(*typed - *shown) < 0.005)
        return;
    // A box left blank: the cell blank or 0.
    if (f.boxText.trimmed() == f.before.trimmed() || (f.boxText.trimmed().isEmpty() && (!shown || *shown == 0)))
        return;
    const bool told = scriptedMessages().size() > f.messages;
    if (told && now == f.before.trimmed())
        return;
    faults << QStringLiteral("\"%1\" typed on %2:%3 left the cell showing \"%4\" (it showed \"%5\")%6")
                  .arg(f.boxText, QString::number(f.row), QString::number(f.col), now, f.before.trimmed(),
                       told ? QStringLiteral(" after a message") : QString());
}

// A code typed over a filled line and its list left with Esc: once no box
// is open, the line is shown as it was.
void checkLineKeptAfterEsc(const SequenceWindow& w, const Step& s, int row, const QString& before, QStringList& faults)
{
    if (s.listEnter || boxOpen(w) || !w.lineRows().contains(row))
        return;   // (a line gone is one the clerk saw go)
    const QString now = w.lineCells(row);
    if (now != before)
        faults << QStringLiteral("code \"%1\" over line %2, Esc in its list: the line %3 became %4")
                      .arg(s.text, QString::number(s.line + 1), before, now);
}

// The save pressed with a code box open over a filled line, its list left
// with Esc: the save stops there, nothing is stored, every line as it was.
void saveWithCodeOpen(SequenceWindow& w, const Step& s, QStringList& faults)
{
    ui::FlexGrid* g = w.grid;
    for (int i = 0; i < 2 && boxOpen(w); ++i)
        Keyboard::press(Qt::Key_Return);
    if (boxOpen(w))
        Keyboard::press(Qt::Key_Escape);
    const QList<int> rows = w.lineRows();
    if (s.line >= rows.size())
        return;
    QStringList before;
    for (int r : rows)
        before << w.lineCells(r);
    Keyboard::clickCellOnTop(g, rows.at(s.line), w.codeCol);
    Keyboard::press(Qt::Key_Return);
    if (qEnvironmentVariableIsSet("VQ_SEQ_TRACE"))
        std::cout << "  the code opened at " << g->row() << ":" << g->col() << " focus "
                  << Keyboard::focusPath().toStdString() << std::endl;
    if (!boxOpen(w)) {
        faults << QStringLiteral("Enter on line %1's code opened no box").arg(s.line + 1);
        return;
    }
    Keyboard::type(s.text);
    w.listEnter = false;
    if (w.answerNextList)
        w.answerNextList(false);
    const std::optional<SequenceDocument> saved = w.save();
    ++sequenceCounts().first;
    if (saved) {
        faults << QStringLiteral("saved with a code box open and its list left with Esc");
    } else {
        ++sequenceCounts().second;
        refusalTexts()[QStringLiteral("(the save with a code box open)")] += 1;
        if (w.storedNothing && !w.storedNothing())
            faults << QStringLiteral("a refused save stored rows");
    }
    QStringList after;
    for (int r : w.lineRows())
        after << w.lineCells(r);
    // Where the list's Esc empties the line's code, the line goes as the
    // clerk sees; the save after it keeps the lines shown.
    QStringList without = before;
    without.removeAt(s.line);
    if (after != before && after != without)
        faults << QStringLiteral("after Esc in the list of a code open at the save, the lines [%1] became [%2]")
                      .arg(before.join(QStringLiteral("; ")), after.join(QStringLiteral("; ")));
}

// The reader fault a test puts back: a box whose text is misread is given
// the misread value as the key or click that leaves it comes.
class Misreading : public QObject {
public:
    explicit Misreading(const QMap<QString, QString>& misread) : misread_(misread)
    {
        if (!misread_.isEmpty())
            qApp->installEventFilter(this);
    }
    ~Misreading() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!ed)
            return false;
        bool leaving = false;
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        } else if (e->type() == QEvent::MouseButtonPress) {
            leaving = obj != ed;
        }
        if (leaving && misread_.contains(ed->text()))
            ed->setText(misread_.value(ed->text()));
        return false;
    }

private:
    QMap<QString, QString> misread_;
};

// Each document's end drops the list answers still queued.
struct DropAnswersAtEnd {
    SequenceWindow& w;
    ~DropAnswersAtEnd()
    {
        if (w.dropListAnswers)
            w.dropListAnswers();
        // The item lists' answers queued with the scripted dialogs.
        if (auto* scripted = dynamic_cast<ui::ScriptedDialogs*>(&ui::dialogs().backend()))
            scripted->dropModal(QStringLiteral("lISTfORM"));
    }
};

} // namespace

QMap<QString, int>& refusalTexts()
{
    static QMap<QString, int> texts;
    return texts;
}

std::pair<int, int>& sequenceCounts()
{
    static std::pair<int, int> counts;
    return counts;
}

QStringList runSequence(SequenceWindow& w, const QList<Step>& steps)
{
    QStringList faults;
    const DropAnswersAtEnd dropAtEnd{w};
    const Misreading misreading(w.misread);
    ui::FlexGrid* g = w.grid;
    const QList<int> startRows = w.lineRows();
    QStringList startCells;
    for (int r : startRows)
        startCells << w.lineCells(r);
    // The first rows of the lines a key touched, and the row from which a
    // Delete may have moved every line.
    std::set<int> touched;
    int movedFrom = INT_MAX;
    auto touchAt = [&](int row) {
        const QList<int> now = w.lineRows();
        const int line = lineOf(now, row);
        touched.insert(line >= 0 ? now.at(line) : row);
    };
    // What the steps typed into the open box, worked out from the steps and
    // never from the box's text: a figure typed on a closed cell, or over a
    // text the box shows selected, replaces it; typed into an open box it
    // goes in at the cursor. The box, its cell and its closing tell one
    // opening from the next.
    struct Typed {
        QPointer<QLineEdit> box;
        std::pair<int, int> cell{-1, -1};
        QString text;
    } typed;
    // The line the open box was opened on.
    int boxRow = -1;
    // The figure typed into the open box, and the step that closes it.
    FigureWatch watch;
    StepKind stepNow = StepKind::Enter;
    auto follow = [&] {
        if (!boxOpen(w)) {
            if (boxRow >= 0)
                checkFigureCell(w, watch, stepNow, faults);
            boxRow = -1;
            watch = FigureWatch{};
            typed.box = nullptr;   // the next box on the cell is another opening
        } else if (boxRow < 0) {
            boxRow = g->row();
            touchAt(boxRow);
            watch = FigureWatch{};
            watch.row = g->row();
            watch.col = g->col();
            watch.before = g->textMatrix(watch.row, watch.col);
            watch.messages = scriptedMessages().size();
            watch.code = g->textMatrix(watch.row, w.codeCol);
        }
        if (QLineEdit* ed = boxOpen(w) ? focusedLineEdit() : nullptr)
            watch.boxText = ed->text();
    };
    // A key that took the focus out of the grid (past its last cell, onto a
    // button) is followed by a click back on the current cell: the keys
    // under test are the grid's, and Enter on a button would save.
    auto backToGrid = [&] {
        QWidget* f = Keyboard::focused();
        if (!boxOpen(w) && f != g->view())
            Keyboard::clickCell(g, g->row(), g->col());
        follow();
    };
    auto pressKey = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Keyboard::press(key, mods);
        follow();
        backToGrid();
    };
    follow();
    // The figures each rule column may hold: those it starts with, those an
    // item brings, 0, and each figure a box on it held as it was left.
    auto ruleCell = [&](int lineRow, int col) { return lineRow + w.ruleRow.value(col, 0); };
    QMap<int, QList<double>> meant = w.brought;
    for (auto it = w.rules.cbegin(); it != w.rules.cend(); ++it) {
        meant[it.key()] << 0;
        for (int r : startRows)
            if (const auto v = meantFigure(g->textMatrix(ruleCell(r, it.key()), it.key())))
                meant[it.key()] << *v;
    }
    auto boxAt = [&]() -> std::pair<int, int> {
        const auto at = g->boxCell();
        return at.first >= 0 ? at : std::pair(g->row(), g->col());
    };
    // A key typed into an open box goes where its cursor stands (a click
    // on the box may have put it anywhere), over its selection.
    auto typing = [&](const QString& text) {
        QLineEdit* ed = boxOpen(w) ? focusedLineEdit() : nullptr;
        if (!ed) {
            typed.text = text;
            return;
        }
        const bool same = typed.box == ed && typed.cell == boxAt();
        QString base = same ? typed.text : ed->text();   // else typed on after what the box opened with
        qsizetype at = std::min<qsizetype>(ed->cursorPosition(), base.size());
        if (ed->hasSelectedText()) {
            at = std::min<qsizetype>(ed->selectionStart(), base.size());
            base.remove(at, ed->selectedText().size());
        }
        typed.text = base.insert(at, text);
    };
    // Delete in an open box: its selection, or the key after its cursor.
    auto deleting = [&] {
        QLineEdit* ed = boxOpen(w) ? focusedLineEdit() : nullptr;
        if (!ed)
            return;
        const bool same = typed.box == ed && typed.cell == boxAt();
        QString base = same ? typed.text : ed->text();
        if (ed->hasSelectedText())
            base.remove(std::min<qsizetype>(ed->selectionStart(), base.size()), ed->selectedText().size());
        else
            base.remove(std::min<qsizetype>(ed->cursorPosition(), base.size()), 1);
        typed.text = base;
        typed.box = ed;
        typed.cell = boxAt();
    };
    auto typedInto = [&] {
        QLineEdit* ed = boxOpen(w) ? focusedLineEdit() : nullptr;
        if (ed) {
            typed.box = ed;
            typed.cell = boxAt();
        }
    };
    auto noteBox = [&] {
        QLineEdit* ed = boxOpen(w) ? focusedLineEdit() : nullptr;
        if (!ed || typed.box != ed || typed.cell != boxAt())
            return;
        const int col = typed.cell.second;
        if (w.rules.contains(col))
            if (const auto v = meantFigure(typed.text, w.rules.value(col)))
                meant[col] << *v;
    };
    // VQ_SEQ_TRACE=1 prints where each step starts: the cursor, the focus, the box.
    const bool trace = qEnvironmentVariableIsSet("VQ_SEQ_TRACE");
    for (const Step& s : steps) {
        noteBox();
        stepNow = s.kind;
        if (s.kind == StepKind::SaveCodeOpen) {
            // The save stops; the save after it is checked below.
            const QList<int> now = w.lineRows();
            if (s.line < now.size())
                touched.insert(now.at(s.line));
            saveWithCodeOpen(w, s, faults);
            break;
        }
        if (trace) {
            QLineEdit* ed = focusedLineEdit();
            std::cout << "  before " << stepText(s).toStdString() << ": at " << g->row() << ":" << g->col() << " focus "
                      << Keyboard::focusPath().toStdString() << " box " << (ed ? ed->text().toStdString() : "-")
                      << " boxRow " << boxRow << " messages " << scriptedMessages().join('|').toStdString() << std::endl;
        }
        switch (s.kind) {
        case StepKind::Figure:
            typing(s.text);
            for (const QChar ch : s.text) {
                Keyboard::type(QString(ch));
                follow();
                if (boxRow >= 0)
                    watch.typed = true;
            }
            typedInto();
            backToGrid();
            break;
        case StepKind::Enter: pressKey(Qt::Key_Return); break;
        case StepKind::Tab: pressKey(Qt::Key_Tab); break;
        case StepKind::ShiftTab: pressKey(Qt::Key_Backtab, Qt::ShiftModifier); break;
        case StepKind::Esc:
            // Esc with no box open leaves the window (or asks): not a grid's key.
            if (boxOpen(w))
                pressKey(Qt::Key_Escape);
            break;
        case StepKind::Down: pressKey(Qt::Key_Down); break;
        case StepKind::Home: pressKey(Qt::Key_Home); break;
        case StepKind::DeleteInBox: {
            // A box opened on a figure cell if none is, its first key deleted.
            if (!boxOpen(w) && !w.clickCols.contains(g->col()))
                break;
            if (!boxOpen(w))
                pressKey(Qt::Key_Return);
            if (!boxOpen(w))
                break;
            Keyboard::press(Qt::Key_Home);
            follow();
            if (!boxOpen(w))
                break;
            deleting();
            Keyboard::press(Qt::Key_Delete);
            follow();
            if (boxRow >= 0)
                watch.typed = true;
            break;
        }
        case StepKind::Delete: {
            // Delete may take the line away: every line from it on may move.
            const QList<int> now = w.lineRows();
            const int from = lineOf(now, g->row());
            movedFrom = std::min(movedFrom, from >= 0 ? now.at(from) : g->row());
            deleting();   // in an open box, the key its cursor stands before
            pressKey(Qt::Key_Delete);
            break;
        }
        case StepKind::Click: {
            const QList<int> rows = w.lineRows();
            if (s.line < rows.size()) {
                // A click on the open box's own cell is one on the box.
                const int clickRow = ruleCell(rows.at(s.line), s.col);
                if (clickRow == watch.row && s.col == watch.col)
                    watch.typed = false;
                Keyboard::clickCellOnTop(g, clickRow, s.col);
                follow();
            }
            break;
        }
        case StepKind::CodeOver: {
            const QList<int> rows = w.lineRows();
            if (s.line >= rows.size())
                break;
            touched.insert(rows.at(s.line));
            Keyboard::clickCellOnTop(g, rows.at(s.line), w.codeCol);
            follow();
            // A box that refused its text keeps the focus: the clerk gives
            // it up with Esc and clicks the code again.
            if (boxOpen(w) && boxAt() != std::pair(rows.at(s.line), w.codeCol)) {
                pressKey(Qt::Key_Escape);
                if (boxOpen(w))
                    break;
                Keyboard::clickCellOnTop(g, rows.at(s.line), w.codeCol);
                follow();
            }
            const QString lineBefore = w.lineCells(rows.at(s.line));
            clerkPause();
            Keyboard::type(s.text);
            follow();
            // A key on a filled code that starts nothing changes nothing;
            // the clerk then opens the box with Enter and types the code.
            if (!boxOpen(w) && !g->textMatrix(rows.at(s.line), w.codeCol).trimmed().isEmpty()) {
                if (w.lineCells(rows.at(s.line)) != lineBefore) {
                    faults << QStringLiteral("code \"%1\" typed on line %2 started nothing yet changed it: %3 -> %4")
                                  .arg(s.text, QString::number(s.line + 1), lineBefore, w.lineCells(rows.at(s.line)));
                    break;
                }
                Keyboard::press(Qt::Key_Return);
                follow();
                if (!boxOpen(w))
                    break;   // a code the window does not let be changed
                Keyboard::type(s.text);
                follow();
            }
            w.listEnter = s.listEnter;
            if (w.answerNextList)
                w.answerNextList(s.listEnter);
            if (s.leave == LeaveBy::Tab) {
                pressKey(Qt::Key_Tab);
            } else if (s.leave == LeaveBy::Click) {
                Keyboard::clickCellOnTop(g, ruleCell(rows.at(s.line), s.col), s.col);
                follow();
            } else {
                pressKey(Qt::Key_Return);
            }
            checkLineKeptAfterEsc(w, s, rows.at(s.line), lineBefore, faults);
            break;
        }
        }
    }
    // The last box is committed, or given up when it refuses.
    stepNow = StepKind::Enter;
    for (int i = 0; i < 2 && boxOpen(w); ++i) {
        noteBox();
        pressKey(Qt::Key_Return);
    }
    stepNow = StepKind::Esc;
    if (boxOpen(w))
        pressKey(Qt::Key_Escape);
    if (boxOpen(w))
        faults << QStringLiteral("a box stays open after Enter and Esc: ") + Keyboard::focusPath();

    // What the screen shows.
    SequenceDocument shown;
    const QList<int> rows = w.lineRows();
    for (int i = 0; i < rows.size(); ++i) {
        const int r = rows.at(i);
        SequenceLine l;
        l.code = g->textMatrix(r, w.codeCol).trimmed();
        auto figure = [&](int col, const char* what) -> double {
            if (col < 0)
                return 0;
            const QString t = g->textMatrix(r, col).trimmed();
            if (t.isEmpty())
                return 0;
            const std::optional<double> v = meantFigure(t);
            if (!v) {
                faults << QStringLiteral("line %1 shows \"%2\" as its %3").arg(i + 1).arg(t, QLatin1String(what));
                return 0;
            }
            return *v;
        };
        l.qty = figure(w.qtyCol, "quantity");
        l.rate = figure(w.rateCol, "rate");
        l.amount = figure(w.amountCol, "amount");
        // Each rule column by what the steps typed, read by the harness.
        for (auto it = w.rules.cbegin(); it != w.rules.cend(); ++it) {
            const int col = it.key();
            const QString t = g->textMatrix(ruleCell(r, col), col).trimmed();
            const std::optional<double> v = meantFigure(t);
            if (!v) {
                if (!t.isEmpty())
                    faults << QStringLiteral("line %1 shows \"%2\" in column %3, no figure").arg(i + 1).arg(t).arg(col);
                continue;
            }
            if (col != w.qtyCol && col != w.rateCol)
                l.figures[col] = *v;
            if (*v < it->low - 1e-9 || *v > it->high + 1e-9)
                faults << QStringLiteral("line %1 shows %2 in column %3, outside its range").arg(i + 1).arg(num(*v)).arg(col);
            else if (std::none_of(meant[col].cbegin(), meant[col].cend(), [&](double m) { return near(m, *v); }))
                faults << QStringLiteral("line %1 shows %2 in column %3, a figure no step meant there")
                              .arg(i + 1)
                              .arg(num(*v))
                              .arg(col);
        }
        if (w.amountOf && !l.code.isEmpty() && !near(w.amountOf(l), l.amount))
            faults << QStringLiteral("line %1 shows the amount %2 where its figures make %3")
                          .arg(i + 1)
                          .arg(num(l.amount), num(w.amountOf(l)));
        shown.lines << l;
    }
    if (w.shownTotals)
        shown.totals = w.shownTotals();

    // No line changed that no key touched: each such line is still shown
    // as it was (wherever it stands now: a line above may have gone).
    QStringList nowCells;
    for (int r : rows)
        nowCells << w.lineCells(r);
    for (int i = 0; i < startCells.size(); ++i) {
        if (touched.count(startRows.at(i)) || startRows.at(i) >= movedFrom)
            continue;
        const qsizetype at = nowCells.indexOf(startCells.at(i));
        if (at >= 0) {
            nowCells[at] = QString(QChar(0));   // taken
            continue;
        }
        const int now = lineOf(rows, startRows.at(i));
        faults << QStringLiteral("line %1, touched by no key, changed: %2 -> %3")
                      .arg(i + 1)
                      .arg(startCells.at(i), now >= 0 && now < rows.size() && rows.at(now) == startRows.at(i)
                                                 ? w.lineCells(rows.at(now))
                                                 : QStringLiteral("(gone)"));
    }

    if (qEnvironmentVariableIsSet("VQ_SEQ_TRACE"))
        std::cout << "  before the save:\n" << g->snapshot().toStdString() << "\n  heads " << shownCells(g, 0).toStdString()
                  << "\n  line " << shownCells(g, rows.value(0, 1)).toStdString() << std::endl;
    // The save keeps what was shown.
    const std::optional<SequenceDocument> saved = w.save();
    ++sequenceCounts().first;
    if (!saved) {
        ++sequenceCounts().second;
        if (w.storedNothing && !w.storedNothing())
            faults << QStringLiteral("a refused save stored rows");
        const QStringList shownNow = scriptedMessages();
        refusalTexts()[shownNow.isEmpty() ? QStringLiteral("(no message)") : shownNow.last()] += 1;
        return faults;
    }
    QList<SequenceLine> kept;
    for (const SequenceLine& l : shown.lines)
        if (!l.code.isEmpty() && (w.saves ? w.saves(l) : !near(l.qty, 0)))
            kept << l;
    for (const SequenceLine& l : saved->lines) {
        if (l.qty < 0 || l.rate < 0)
            faults << QStringLiteral("saved a figure below zero: ") + lineText(l);
        for (auto it = l.figures.cbegin(); it != l.figures.cend(); ++it)
            if (w.rules.contains(it.key())
                && (it.value() < w.rules.value(it.key()).low - 1e-9 || it.value() > w.rules.value(it.key()).high + 1e-9))
                faults << QStringLiteral("saved %1 in column %2, outside its range: ").arg(num(it.value())).arg(it.key())
                              + lineText(l);
    }
    QStringList shownText, savedText;
    for (const SequenceLine& l : kept)
        shownText << lineText(l);
    for (const SequenceLine& l : saved->lines)
        savedText << lineText(l);
    bool same = kept.size() == saved->lines.size();
    for (int i = 0; same && i < kept.size(); ++i) {
        const SequenceLine& a = kept.at(i);
        const SequenceLine& b = saved->lines.at(i);
        same = a.code.compare(b.code, Qt::CaseInsensitive) == 0 && near(a.qty, b.qty)
               && (w.rateCol < 0 || near(a.rate, b.rate)) && (w.amountCol < 0 || std::fabs(a.amount - b.amount) < 1e-6);
        for (auto it = b.figures.cbegin(); same && it != b.figures.cend(); ++it)
            same = !a.figures.contains(it.key()) || near(a.figures.value(it.key()), it.value());
    }
    if (!same)
        faults << QStringLiteral("saved lines [%1] where the grid showed [%2]")
                      .arg(savedText.join(QStringLiteral("; ")), shownText.join(QStringLiteral("; ")));
    for (auto it = shown.totals.cbegin(); it != shown.totals.cend(); ++it)
        if (saved->totals.contains(it.key()) && std::fabs(saved->totals.value(it.key()) - it.value()) > 1e-6)
            faults << QStringLiteral("saved %1 %2 where the screen showed %3")
                          .arg(it.key(), num(saved->totals.value(it.key())), num(it.value()));
    return faults;
}

QList<unsigned> runSeeds(SequenceWindow& w, unsigned firstSeed, int seeds, int lines,
                         const QList<unsigned>& keptElsewhere, int count)
{
    QList<unsigned> failed;
    // A long run: VQ_SEQ_SEEDS seeds from VQ_SEQ_FIRST, once per test.
    if (const int many = qEnvironmentVariableIntValue("VQ_SEQ_SEEDS"); many > 0) {
        static std::set<std::string> ran;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
        if (!ran.insert(name).second)
            return failed;
        const int first = qEnvironmentVariableIntValue("VQ_SEQ_FIRST");
        firstSeed = first > 0 ? unsigned(first) : 1u;
        seeds = many;
    }
    sequenceCounts() = {0, 0};
    refusalTexts().clear();
    for (unsigned seed = firstSeed; seed < firstSeed + unsigned(seeds); ++seed) {
        if (keptElsewhere.contains(seed))
            continue;
        w.start();
        if (::testing::Test::HasFatalFailure())
            return failed;
        const QList<Step> steps = drawSteps(seed, w, lines, count);
        const QStringList faults = runSequence(w, steps);
        if (!faults.isEmpty()) {
            failed << seed;
            ADD_FAILURE() << "seed " << seed << ": " << stepsText(steps).toStdString() << "\n  "
                          << faults.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    // How many saves the seeds reached and how many were refused: a window
    // whose every save is refused tests little.
    std::cout << "[ seeds    ] " << seeds << " run, " << sequenceCounts().first - sequenceCounts().second
              << " saved, " << sequenceCounts().second << " refused" << std::endl;
    for (auto it = refusalTexts().cbegin(); it != refusalTexts().cend(); ++it)
        std::cout << "[ refused  ] " << it.value() << " x " << QString(it.key()).replace(QLatin1Char('\r'), QLatin1Char(' ')).toStdString() << std::endl;
    return failed;
}

void expectKeptCase(SequenceWindow& w, const QString& steps)
{
    w.start();
    const QStringList faults = runSequence(w, parseSteps(steps));
    EXPECT_EQ(faults, QStringList{}) << steps.toStdString() << "\n" << faults.join("\n").toStdString();
}

void expectMisreadFlagged(SequenceWindow& w, const char* typed, const char* misread, int col)
{
    w.misread = {{QString::fromLatin1(typed), QString::fromLatin1(misread)}};
    w.start();
    const QStringList faults =
        runSequence(w, parseSteps(QStringLiteral("click 1:%1 ; \"%2\" ; Enter").arg(col).arg(QLatin1String(typed))));
    EXPECT_TRUE(faults.join('\n').contains("a figure no step meant there"))
        << typed << " read as " << misread << ": " << faults.join('\n').toStdString();
}

QList<SequenceLine> savedStockLines(db::Connection& c, const QString& tc, const QString& no, int discCol, int taxCol)
{
    QList<SequenceLine> lines;
    db::Recordset rs = c.openRecordset(
        "select icode, qty, rate, amt, Discp, TaxP from StoreBillTr where billno = ? and tc = ? order by sno",
        db::CursorType::Static, db::LockType::ReadOnly, {no, tc});
    for (; !rs.eof(); rs.moveNext()) {
        SequenceLine l{common::toText(rs.value(0)).trimmed(), common::toDouble(rs.value(1)), common::toDouble(rs.value(2)),
                       common::toDouble(rs.value(3)), {}};
        if (discCol >= 0)
            l.figures[discCol] = common::toDouble(rs.value(4));
        if (taxCol >= 0)
            l.figures[taxCol] = common::toDouble(rs.value(5));
        lines << l;
    }
    return lines;
}

QStringList runBoxFigures(const SequenceBox& b, const QString& start, QWidget* elsewhere, const QList<BoxLeave>& leaves)
{
    QStringList faults;
    const std::optional<double> was = meantFigure(start, b.rule);
    if (!was || !b.box)
        return {b.name + QStringLiteral(": no box, or its start \"") + start + QStringLiteral("\" means no figure")};
    auto backToStart = [&] {
        Keyboard::focusOn(b.box);
        Keyboard::retype(start);
        Keyboard::tab();
    };
    auto leave = [&](BoxLeave how) {
        switch (how) {
        case BoxLeave::Enter: Keyboard::enter(); break;
        case BoxLeave::Tab: Keyboard::tab(); break;
        case BoxLeave::Click:
            if (elsewhere)
                Keyboard::focusOn(elsewhere);   // as a click on it does
            break;
        }
    };
    static const char* const names[] = {"Enter", "Tab", "a click"};
    for (const BoxLeave how : leaves) {
        for (const QString& text : sequenceFigures()) {
            const QString where = QStringLiteral("%1: \"%2\" left by %3").arg(b.name, text, QLatin1String(names[int(how)]));
            backToStart();
            if (b.held && std::fabs(b.held() - *was) > 0.005) {
                faults << where + QStringLiteral(": the start %1 is held as %2").arg(start, num(b.held()));
                continue;
            }
            Keyboard::focusOn(b.box);
            const qsizetype told = scriptedMessages().size();
            Keyboard::retype(text);
            leave(how);
            const std::optional<double> meant = meantFigure(text, b.rule);
            const bool said = scriptedMessages().size() > told;
            const std::optional<double> shown = meantFigure(b.box->text());
            if (meant) {
                if (said)
                    faults << where + QStringLiteral(": refused (%1)").arg(scriptedMessages().last());
                if (!shown || std::fabs(*shown - *meant) > 0.005)
                    faults << where + QStringLiteral(": the box shows \"%1\"").arg(b.box->text());
                if (b.held && std::fabs(b.held() - *meant) > 0.005)
                    faults << where + QStringLiteral(": the window works with %1").arg(num(b.held()));
                continue;
            }
            // Refused: said so, the box showing what was typed (to mend) or
            // the figure it held, and that figure worked with.
            if (!said)
                faults << where + QStringLiteral(": taken unsaid, the box shows \"%1\"").arg(b.box->text());
            if (b.box->text().trimmed() != text && (!shown || std::fabs(*shown - *was) > 0.005))
                faults << where + QStringLiteral(": refused, the box shows \"%1\"").arg(b.box->text());
            if (b.held && std::fabs(b.held() - *was) > 0.005)
                faults << where + QStringLiteral(": refused, yet the window works with %1").arg(num(b.held()));
        }
    }
    backToStart();
    return faults;
}

} // namespace vqtest
