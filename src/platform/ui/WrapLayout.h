#pragma once
// A row of widgets that goes on to a further line where the window is too
// narrow for it: a line of key hints stays whole on a small screen.
#include <QLayout>
#include <QList>

namespace ui {

class WrapLayout : public QLayout {
public:
    explicit WrapLayout(QWidget* parent = nullptr, int hSpacing = 12, int vSpacing = 2);
    ~WrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect (only measures when place is false); the height used.
    int arrange(const QRect& rect, bool place) const;
    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
};

// A row of buttons (a widget whose layout holds them) wider than width goes
// over two lines, more while still too wide, as many buttons on each and in
// their order, a caption or box among them on the line of the button before
// it; a row that fits stays as it is.
void fitButtonRow(QWidget* row, int width);

} // namespace ui
