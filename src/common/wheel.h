#pragma once
// Mouse-wheel scrolling of grids by pages. A wheel turn over a grid (a flex
// grid or a table view) of a form that offers MouseWheel reaches that
// operation (by name), which scrolls the grid under the pointer one visible
// page per wheel event.
//
// A form opts in with
//     Q_INVOKABLE void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos)
//     { common::wheelScrollGrids(this, MouseKeys, Rotation, Xpos, Ypos); }
// and keeps the sink of attachFormEvents(this) for its life. A form without
// MouseWheel is left alone (its grids scroll as Qt scrolls them).
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QTableView;

namespace ui { class FlexGrid; }

namespace common {

// Scrolls the grid one page: up for a positive rotation, down otherwise;
// only the sign of the rotation counts. The other values are not used.
void scrollGridByWheel(ui::FlexGrid& grid, int mouseKeys, int rotation, int x, int y);
// The same for a table view: the row that was last in view becomes the top
// row (or the first row of the page above), rows counted from 0.
void scrollGridByWheel(QTableView& grid, int mouseKeys, int rotation, int x, int y);
// True when the screen point lies in the widget's rectangle, edges included.
bool isPointInWindow(const QWidget* window, int x, int y);
// What a form's MouseWheel does: scrolls every grid of the form under the point.
void wheelScrollGrids(QWidget* form, int mouseKeys, int rotation, int x, int y);

// The wheel sink of one form: while it lives (from loadEvent on), wheel
// events over the form's controls go to the form's MouseWheel.
class clsHandleFormEvents : public QObject {
    Q_OBJECT
public:
    clsHandleFormEvents();
    ~clsHandleFormEvents() override;

    QWidget* frm() const { return m_frm; }
    void setFrm(QWidget* form) { m_frm = form; }
    // Starts handling the form's wheel events.
    void loadEvent();
    // Stops it (also done when the sink or the form goes).
    void unloadEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_frm;
    bool m_hooked = false;
};

// Creates the sink for the form and starts it at once.
std::unique_ptr<clsHandleFormEvents> attachFormEvents(QWidget* form);

} // namespace common
