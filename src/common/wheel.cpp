/*
 * Turns wheel events over a form's grids into page scrolling. An event filter on the whole
 * application picks out the wheel events that belong to one form and calls the form's MouseWheel
 * by name. The form is expected to pass them to wheelScrollGrids, which finds the visible grids
 * under the pointer and scrolls each by the routine for its kind. The filter holds the form
 * weakly, so once the form is destroyed it lets all events pass.
 */
#include "common/wheel.h"

#include "common/errorlog.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

namespace common {

namespace {

// Packs buttons and modifier keys into one bit set: left button with Ctrl gives 0x1 + 0x8 = 9.
int mouseKeysOf(const QWheelEvent* e)
{
    int keys = 0;
    if (e->buttons() & Qt::LeftButton)
        keys |= 0x1;
    if (e->buttons() & Qt::RightButton)
        keys |= 0x2;
    if (e->modifiers() & Qt::ShiftModifier)
        keys |= 0x4;
    if (e->modifiers() & Qt::ControlModifier)
        keys |= 0x8;
    if (e->buttons() & Qt::MiddleButton)
        keys |= 0x10;
    return keys;
}

// A table view of its own, not the inner view of a flex grid.
bool isPlainTable(const QWidget* w)
{
    if (!qobject_cast<const QTableView*>(w))
        return false;
    // findChildren also returns views nested in a flex grid; without this walk one wheel turn
    // would scroll such a grid twice.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const ui::FlexGrid*>(p))
            return false;
    return true;
}

bool hasMouseWheel(const QObject* form)
{
    // The lookup needs this exact signature, known to Qt's meta-object (Q_INVOKABLE or a slot); a
    // plain member function is not found.
    return form->metaObject()->indexOfMethod("MouseWheel(int,int,int,int)") >= 0;
}

} // namespace

void scrollGridByWheel(ui::FlexGrid& grid, int, int rotation, int, int)
{
    try {
        const int rowHeight0 = grid.rows() > 0 ? grid.rowHeight(0) : 0;
        if (rowHeight0 <= 0)
            return;
        // A first guess that takes every row to be as high as row 0: 200 pixels at 20 a row give
        // 10. The loop below then corrects it.
        int page = int(float(grid.gridHeight()) / float(rowHeight0));
        if (page > grid.rows())
            return;
        const int top = grid.topRow();
        // Down to the last row that shows; a grid where none shows scrolls nothing.
        while (page > 0 && !grid.rowIsVisible(top + page))
            --page;
        if (page <= 0)
            return;
        // With top row 5 and row 13 the last that shows, page is 8: down goes to 13, up to row 1,
        // since -3 is raised to 1.
        int newTop = rotation > 0 ? top - page : top + page;
        if (rotation > 0 && newTop < 1)
            newTop = 1;
        if (rotation <= 0 && newTop > grid.rows() - 1)
            newTop = grid.rows() - 1;
        grid.setTopRow(newTop);
    } catch (const std::exception&) {
        // A wheel turn never reports a failure.
    }
}

void scrollGridByWheel(QTableView& grid, int, int rotation, int, int)
{
    try {
        const QAbstractItemModel* model = grid.model();
        const int rows = model ? model->rowCount() : 0;
        if (rows == 0 || grid.rowHeight(0) <= 0)
            return;
        const int viewHeight = grid.viewport()->height();
        if (viewHeight / grid.rowHeight(0) > rows)
            return;   // everything is in view
        const int top = qMax(0, grid.rowAt(0));
        // rowAt gives -1 when the rows end above the lower edge; the last row then stands in.
        int last = grid.rowAt(viewHeight - 1);
        if (last < 0)
            last = rows - 1;
        const int page = last - top;
        if (page <= 0)
            return;
        // With rows 10 to 19 in view, page is 9: down puts row 19 on top, up puts row 1 there.
        const int newTop = rotation > 0 ? qMax(0, top - page) : qMin(rows - 1, top + page);
        QScrollBar* across = grid.horizontalScrollBar();
        // scrollTo may also move the view sideways to show the cell, so the horizontal position is
        // put back afterwards.
        const int acrossAt = across->value();
        grid.scrollTo(model->index(newTop, qMax(0, grid.columnAt(0))), QAbstractItemView::PositionAtTop);
        across->setValue(acrossAt);
    } catch (const std::exception&) {
        // A wheel turn never reports a failure.
    }
}

bool isPointInWindow(const QWidget* window, int x, int y)
{
    if (!window)
        return false;
    const QPoint tl = window->mapToGlobal(QPoint(0, 0));
    return x >= tl.x() && x <= tl.x() + window->width() && y >= tl.y() && y <= tl.y() + window->height();
}

void wheelScrollGrids(QWidget* form, int mouseKeys, int rotation, int x, int y)
{
    if (!form)
        return;
    // The visibility test keeps out grids on hidden pages, whose rectangles may lie under the same
    // point.
    for (ui::FlexGrid* g : form->findChildren<ui::FlexGrid*>())
        if (g->isVisible() && isPointInWindow(g, x, y))
            scrollGridByWheel(*g, mouseKeys, rotation, x, y);
    for (QTableView* t : form->findChildren<QTableView*>())
        if (isPlainTable(t) && t->isVisible() && isPointInWindow(t, x, y))
            scrollGridByWheel(*t, mouseKeys, rotation, x, y);
}

clsHandleFormEvents::clsHandleFormEvents() = default;

clsHandleFormEvents::~clsHandleFormEvents()
{
    unloadEvent();
}

// Needs setFrm first: without a form it does nothing and can be called again later. The filter
// sits on the application because wheel events go to the child under the pointer, not to the form.
void clsHandleFormEvents::loadEvent()
{
    if (m_hooked || !m_frm)
        return;
    qApp->installEventFilter(this);
    m_hooked = true;
}

void clsHandleFormEvents::unloadEvent()
{
    if (!m_hooked)
        return;
    // qApp is null once the application object is gone, and a sink may outlive it.
    if (qApp)
        qApp->removeEventFilter(this);
    m_hooked = false;
}

bool clsHandleFormEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !m_frm || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // The filter sees the events of all the program's widgets, so those of other forms and windows
    // are let through here.
    if (!m_frm->isAncestorOf(w) || w->window() != m_frm->window())
        return false;
    // Only the wheel over a grid is the form's; text boxes and lists keep theirs.
    bool overGrid = false;
    // The event usually lands on a grid's inner viewport, hence the walk up the parents.
    for (QWidget* p = w; p && p != m_frm; p = p->parentWidget())
        if (qobject_cast<ui::FlexGrid*>(p) || qobject_cast<QTableView*>(p)) {
            overGrid = true;
            break;
        }
    if (!overGrid || !hasMouseWheel(m_frm))
        return false;
    auto* we = static_cast<QWheelEvent*>(event);
    const QPoint global = we->globalPosition().toPoint();
    const int rotation = we->angleDelta().y();
    if (rotation == 0)
        return false;   // a sideways turn is no page up or down
    try {
        // The direct call finishes before the next line, so a failure in the form's code arrives
        // in the handlers below. None may leave this function, as Qt's event loop does not carry
        // exceptions.
        QMetaObject::invokeMethod(m_frm, "MouseWheel", Qt::DirectConnection, Q_ARG(int, mouseKeysOf(we)),
                                  Q_ARG(int, rotation), Q_ARG(int, global.x()), Q_ARG(int, global.y()));
    } catch (const vb::Error& e) {
        logCaughtError(e, 1, QString(), false);
    } catch (const std::exception&) {
    }
    // Taking the event, even after a failure, keeps the grid from also scrolling by itself.
    we->accept();
    return true;
}

// The caller must keep the result: destroying it removes the filter.
std::unique_ptr<clsHandleFormEvents> attachFormEvents(QWidget* form)
{
    auto sink = std::make_unique<clsHandleFormEvents>();
    sink->setFrm(form);
    sink->loadEvent();
    return sink;
}

} // namespace common
