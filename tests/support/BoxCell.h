#pragma once
// A figure refused as a click on another line's cell takes the cursor away:
// one refusal, the box still over its own cell with the text selected, the
// grid's cursor back on that cell; the figure typed next and Enter land
// there, and the clicked cell keeps what it held.
#include "GridKeys.h"
#include "Keyboard.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

namespace vqtest {

// A message box on a real screen is modal: the release of the button that
// brought it goes to the box, so once it is answered no button is held and
// the press goes on to the cell clicked. This backend does the same over
// the scripted one for its lifetime: each message first releases the button
// the click pressed.
class ReleaseInMessages final : public ui::DialogBackend {
public:
    explicit ReleaseInMessages(QWidget* clickedOn) : m_on(clickedOn)
    {
        m_inner = ui::dialogs().setBackend(nullptr);
        ui::dialogs().setBackend(std::unique_ptr<ui::DialogBackend>(this));
    }
    ~ReleaseInMessages() override = default;
    // Puts the scripted backend back (and ends this one).
    static void end()
    {
        auto self = ui::dialogs().setBackend(nullptr);
        auto* me = static_cast<ReleaseInMessages*>(self.get());
        ui::dialogs().setBackend(std::move(me->m_inner));
    }
    ui::MsgResult message(const ui::MessageRequest& req) override
    {
        if (m_on && QGuiApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(m_on, Qt::LeftButton, Qt::NoModifier, m_at);
        return m_inner->message(req);
    }
    std::optional<QString> input(const QString& p, const QString& t, const QString& d) override
    {
        return m_inner->input(p, t, d);
    }
    int modal(QDialog* form) override { return m_inner->modal(form); }
    std::optional<QString> openFile(const ui::FileDialogRequest& r) override { return m_inner->openFile(r); }
    std::optional<QString> saveFile(const ui::FileDialogRequest& r) override { return m_inner->saveFile(r); }
    std::optional<QColor> color(const QColor& c) override { return m_inner->color(c); }
    std::optional<QFont> font(const QFont& f) override { return m_inner->font(f); }
    bool print(QPrinter* p) override { return m_inner->print(p); }
    void at(const QPoint& p) { m_at = p; }

private:
    QWidget* m_on;
    QPoint m_at;
    std::unique_ptr<ui::DialogBackend> m_inner;
};

// A click on the cell as a clerk's on a real screen: the press, and the
// release taken by any message box the press brings.
inline void clickCellAsOnScreen(ui::FlexGrid* g, int row, int col)
{
    QTableView* view = g->view();
    QWidget* port = view->viewport();
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    QApplication::processEvents();
    const QPoint at = view->visualRect(index).center();
    auto* backend = new ReleaseInMessages(port);
    backend->at(at);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ReleaseInMessages::end();
}

struct BoxClickAway {
    const char* name;
    int row, col;              // the box's cell
    const char* refused;       // typed there
    int clickRow, clickCol;    // the other line's cell clicked
    const char* retyped;       // typed next, then Enter
};

// The cursor onto the box's cell by keys, the text typed, the click; then
// the retyped figure. Returns false (with a failure) when the box was not
// where it belongs.
inline bool refusedThenRetyped(ui::FlexGrid* g, const BoxClickAway& c, ui::ScriptedDialogs& script)
{
    SCOPED_TRACE(c.name);
    cellByKeys(g, c.row, c.col);
    const QString clicked = g->textMatrix(c.clickRow, c.clickCol);
    script.clearRecords();
    clerkTypes(QString::fromLatin1(c.refused));
    clickCellAsOnScreen(g, c.clickRow, c.clickCol);
    EXPECT_EQ(script.messages().size(), 1) << linesText(script.messages());
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(c.row, c.col)) << "the cursor left the refused cell";
    QLineEdit* box = focusedLineEdit();
    if (!box) {
        ADD_FAILURE() << "no box open: " << focusPathText();
        return false;
    }
    EXPECT_EQ(box->text(), QString::fromLatin1(c.refused));
    EXPECT_EQ(box->selectedText(), box->text());
    // The box is drawn over its own cell.
    const QPoint at = g->mapFromGlobal(box->mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(g->cellRect(c.row, c.col).contains(at)) << "the box is not over its cell";
    script.clearRecords();
    clerkTypes(QString::fromLatin1(c.retyped));
    Keyboard::enter();
    EXPECT_EQ(script.messages(), QStringList{}) << linesText(script.messages());
    EXPECT_DOUBLE_EQ(g->textMatrix(c.row, c.col).remove(QLatin1Char(',')).toDouble(),
                     QString::fromLatin1(c.retyped).toDouble())
        << linesText(gridCells(g));
    EXPECT_EQ(g->textMatrix(c.clickRow, c.clickCol), clicked) << "the clicked cell took the figure";
    return true;
}

} // namespace vqtest
