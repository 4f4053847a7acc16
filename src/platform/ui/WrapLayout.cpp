#include "platform/ui/WrapLayout.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ui {

WrapLayout::WrapLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
}

WrapLayout::~WrapLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int WrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations WrapLayout::expandingDirections() const
{
    return {};
}

bool WrapLayout::hasHeightForWidth() const
{
    return true;
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const
{
    // As narrow as its widest item: the rest goes on to further lines.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const
{
    // Everything on one line, when there is room for it.
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_hSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool place) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x(), y = area.y(), lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + m_vSpacing;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_hSpacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}

namespace {

// The widgets of a layout and of the layouts inside it, in their order.
void collectWidgets(const QLayout* layout, QList<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out << w;
        else if (const QLayout* inner = item->layout())
            collectWidgets(inner, out);
    }
}

int buttonCount(const QList<QWidget*>& widgets)
{
    return int(std::count_if(widgets.begin(), widgets.end(),
                             [](QWidget* w) { return qobject_cast<QPushButton*>(w) != nullptr; }));
}

// The row's buttons over the given number of lines, in their order (the
// Tab order stays theirs), as many on each line; another control (a caption
// and its box) stays on the line of the button before it.
void layRowOver(QWidget* row, const QList<QWidget*>& widgets, int lines)
{
    const QLayout* old = row->layout();
    const QMargins margins = old->contentsMargins();
    const int spacing = old->spacing();
    delete old;
    auto* rows = new QVBoxLayout(row);
    rows->setContentsMargins(margins);
    rows->setSpacing(spacing);
    const int perLine = (buttonCount(widgets) + lines - 1) / lines;
    QHBoxLayout* line = nullptr;
    int buttons = 0;
    for (QWidget* w : widgets) {
        const bool button = qobject_cast<QPushButton*>(w) != nullptr;
        if (!line || (button && buttons > 0 && buttons % perLine == 0)) {
            line = new QHBoxLayout;
            line->setSpacing(spacing);
            rows->addLayout(line);
        }
        if (button)
            ++buttons;
        line->addWidget(w);
    }
}

} // namespace

void fitButtonRow(QWidget* row, int width)
{
    if (!row || !row->layout() || row->layout()->minimumSize().width() <= width)
        return;
    QList<QWidget*> widgets;
    collectWidgets(row->layout(), widgets);
    // The fewest lines that fit; one button a line at the most.
    for (int lines = 2, most = buttonCount(widgets); lines <= most; ++lines) {
        layRowOver(row, widgets, lines);
        if (row->layout()->minimumSize().width() <= width)
            break;
    }
}

} // namespace ui
