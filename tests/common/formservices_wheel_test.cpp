// Page scrolling of flex grids by the mouse wheel through a form's MouseWheel.
#include "common/wheel.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class frmPick : public QWidget {
    Q_OBJECT
public:
    frmPick()
    {
        setObjectName("frmPick");
        auto* lay = new QVBoxLayout(this);
        txtFind = new QLineEdit(this);
        txtFind->setObjectName("txtFind");
        fg = new ui::FlexGrid(this);
        fg->setObjectName("fg");
        fg->setRows(101);
        fg->setCols(2);
        for (int r = 1; r < 101; ++r)
            fg->setTextMatrix(r, 1, QString::number(r));
        lay->addWidget(txtFind);
        lay->addWidget(fg);
        resize(300, 40 + 12 * 20);
    }
    Q_INVOKABLE void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos)
    {
        ++calls;
        common::wheelScrollGrids(this, MouseKeys, Rotation, Xpos, Ypos);
    }
    QLineEdit* txtFind;
    ui::FlexGrid* fg;
    int calls = 0;
};

// A wheel event over the body of the grid, as the window system delivers it.
void turnWheel(ui::FlexGrid* g, int delta, QWidget* target = nullptr)
{
    QWidget* vp = target ? target : g->view()->viewport();
    const QPoint local(10, 10);
    QWheelEvent e(local, vp->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &e);
}

} // namespace

TEST(WheelScrolling, FormMouseWheelScrollsTheGridUnderThePointerByPages)
{
    frmPick f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.fg->flushLayout();
    f.txtFind->setFocus();   // the focus is elsewhere: the grid under the pointer still scrolls
    auto sink = common::attachFormEvents(&f);

    ASSERT_EQ(f.fg->topRow(), 1);
    // One page: the rows that fit below the top row, whatever the size of the turn.
    int page = 0;
    while (f.fg->rowIsVisible(1 + page + 1))
        ++page;
    ASSERT_GT(page, 3);
    turnWheel(f.fg, -120);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.fg->topRow(), 1 + page);
    turnWheel(f.fg, -240);
    EXPECT_EQ(f.fg->topRow(), 1 + 2 * page);
    // Towards the top: never above row 1.
    turnWheel(f.fg, 120);
    turnWheel(f.fg, 120);
    turnWheel(f.fg, 120);
    EXPECT_EQ(f.fg->topRow(), 1);

    // Near the end the top row goes no further than the grid lets it.
    f.fg->setTopRow(95);
    const int bottomTop = f.fg->topRow();
    turnWheel(f.fg, -120);
    EXPECT_EQ(f.fg->topRow(), bottomTop);

    // A wheel over the text box is the text box's; the sink gone, the form is not called.
    turnWheel(f.fg, 120, f.txtFind);
    EXPECT_EQ(f.calls, 6);
    sink.reset();
    turnWheel(f.fg, -120);
    EXPECT_EQ(f.calls, 6);
}

TEST(WheelScrolling, GridShorterThanAPageDoesNotScroll)
{
    frmPick f;
    f.fg->setRows(4);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    common::scrollGridByWheel(*f.fg, 0, -120, 0, 0);
    EXPECT_EQ(f.fg->topRow(), 1);
    EXPECT_TRUE(common::isPointInWindow(f.fg, f.fg->mapToGlobal(QPoint(0, 0)).x(), f.fg->mapToGlobal(QPoint(0, 0)).y()));
    EXPECT_TRUE(common::isPointInWindow(f.fg, f.fg->mapToGlobal(QPoint(f.fg->width(), f.fg->height())).x(),
                                        f.fg->mapToGlobal(QPoint(f.fg->width(), f.fg->height())).y()));
    EXPECT_FALSE(common::isPointInWindow(f.fg, f.fg->mapToGlobal(QPoint(-1, 0)).x(), f.fg->mapToGlobal(QPoint(0, 0)).y()));
}

#include "formservices_wheel_test.moc"
