#pragma once
// The frame the two supplier-rate windows share around their grid: the
// "Adjust Widths" box with one width a printed column (10 until changed,
// hidden until F5 shows it) and the bar under it with the print frame and
// the keys, stacked under the window's header, heading and grid.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QGroupBox;
class QWidget;

namespace controls { class PrintFrame; class zuTextBox; }

namespace masters {

class RateListFrame {
public:
    // Lays out form: header, heading, grid (stretching), the width box of
    // each (object name, caption) under frameTitle, then the bar with hints.
    void build(QWidget* form, QWidget* header, QWidget* heading, QWidget* grid, const QString& frameTitle,
               const QList<QPair<const char*, QString>>& widths, const QStringList& hints);
    controls::zuTextBox* width(int i) const { return m_widths.at(i); }
    // F5: the width box shown or hidden.
    void toggleWidths();

    QGroupBox* frameAdjustwidth = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;

private:
    QList<controls::zuTextBox*> m_widths;
};

} // namespace masters
