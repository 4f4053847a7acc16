/*
 * Plays one clerk's slip on a window and compares what the grid shows afterwards with what the
 * save stored. codeLeftByClick returns at once when the steps cannot be set up, and otherwise
 * collects its findings as text, so one run can report several. The grid is read before the save,
 * so the comparison does not depend on what saving does to the window. expectCodeLeftByClick
 * repeats the run for each line and text and turns the findings into test failures.
 */
#include "CodeBoxLeft.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vqtest {

namespace {

// A negative column stands for one the window does not have and gives 0. A blank cell or text that
// is no figure gives 0 as well, so callers cannot tell these apart.
double shownFigure(ui::FlexGrid* g, int row, int col)
{
    if (col < 0)
        return 0;
    return ui::typedFigure(g->textMatrix(row, col).trimmed()).value_or(0);
}

QString lineText(const QString& code, double qty, double rate)
{
    return QStringLiteral("%1 %2 x %3").arg(code).arg(qty).arg(rate);
}

} // namespace

QStringList codeLeftByClick(SequenceWindow& w, int line, const QString& text)
{
    QStringList faults;
    w.start();
    ui::FlexGrid* g = w.grid;
    if (!g)
        return {QStringLiteral("the window did not start")};
    const QList<int> rows = w.lineRows();
    if (line >= rows.size())
        return {QStringLiteral("no line %1").arg(line + 1)};
    const int row = rows.at(line);
    Keyboard::clickCell(g, row, w.codeCol);
    clerkPause();
    Keyboard::enter();
    QWidget* box = Keyboard::focused();
    if (!box || box == g->view())
        return {QStringLiteral("Enter on line %1's code opened no box").arg(line + 1)};
    Keyboard::type(text);
    // The answer is set up before the click, because the click itself brings the item list.
    w.listEnter = true;
    if (w.answerNextList)
        w.answerNextList(true);
    clerkPause();
    Keyboard::clickCell(g, row, w.qtyCol);
    // The clerk's next key goes to the grid.
    if (!g->view()->hasFocus() && !g->isAncestorOf(Keyboard::focused()))
        faults << QStringLiteral("the focus left the grid after the click: ") + Keyboard::focusPath();
    // Open, focused or not, a box holds what the grid does not show.
    for (QWidget* b : g->window()->findChildren<QWidget*>())
        if (b->isVisible() && ui::isCellEditor(b) && !ui::isCellEditor(b->parentWidget()))
            faults << QStringLiteral("a box stays open after the click: %1 \"%2\"")
                          .arg(b->objectName(), b->property("text").toString());

    QList<SequenceLine> shown;
    QStringList shownText;
    // The rows are asked for again, since the item chosen may have changed which rows hold lines.
    for (int r : w.lineRows()) {
        SequenceLine l;
        l.code = g->textMatrix(r, w.codeCol).trimmed();
        l.qty = shownFigure(g, r, w.qtyCol);
        l.rate = shownFigure(g, r, w.rateCol);
        // The text typed names no item: the list's item or the old one stands.
        if (l.code.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            faults << QStringLiteral("a line shows the text typed, \"%1\", as its item").arg(l.code);
        // Only lines the save should keep are expected: the window's own rule decides where it has
        // one, otherwise any quantity other than zero. A code with quantity 0 is then not missed
        // in the saved document.
        if (!l.code.isEmpty() && (w.saves ? w.saves(l) : std::fabs(l.qty) > 1e-9)) {
            shown << l;
            shownText << lineText(l.code, l.qty, l.rate);
        }
    }
    const std::optional<SequenceDocument> saved = w.save();
    if (!saved) {
        // Refused (a line without its quantity): nothing of it stored.
        if (w.storedNothing && !w.storedNothing())
            faults << QStringLiteral("a refused save stored the document: ") + scriptedMessages().join(QLatin1Char('|'));
        return faults;
    }
    QStringList savedText;
    for (const SequenceLine& l : saved->lines)
        savedText << lineText(l.code, l.qty, l.rate);
    bool same = shown.size() == saved->lines.size();
    for (int i = 0; same && i < shown.size(); ++i) {
        const SequenceLine& a = shown.at(i);
        const SequenceLine& b = saved->lines.at(i);
        // Lines are compared by position, so a changed order is a fault too. Rates may differ by
        // less than half a hundredth: 10.004 matches 10, 10.01 does not. Without a rate column the
        // shown rate is just 0, so it is not compared.
        same = a.code.compare(b.code, Qt::CaseInsensitive) == 0 && std::fabs(a.qty - b.qty) < 1e-6
               && (w.rateCol < 0 || std::fabs(a.rate - b.rate) < 0.005);
    }
    if (!same)
        faults << QStringLiteral("shown %1, saved %2").arg(shownText.join(QStringLiteral("; ")),
                                                            savedText.join(QStringLiteral("; ")));
    return faults;
}

void expectCodeLeftByClick(SequenceWindow& w, const QList<int>& lines)
{
    for (int line : lines)
        for (const QString& text : w.codeTexts) {
            SCOPED_TRACE(QStringLiteral("code \"%1\" over line %2, left by a click").arg(text).arg(line + 1).toStdString());
            const QStringList faults = codeLeftByClick(w, line, text);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
        }
}

} // namespace vqtest
