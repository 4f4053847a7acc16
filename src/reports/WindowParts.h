#pragma once
// Small pieces the report windows build their screens from: named controls,
// the date boxes, the print-width boxes, the store look-up and the grid's
// headings and cells.
#include "reports/ReportWindow.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace reports::parts {

// A control with its object name (the names the tests and saved layouts use).
template <class W, class... A>
W* named(QWidget* parent, const char* name, A&&... args)
{
    auto* w = new W(std::forward<A>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A colour kept as a number: red in the low byte, blue in the high one.
QColor colour(int number);

// A date box shown dd/MMM/yyyy with its calendar, on today.
QDateEdit* dateField(QWidget* parent, const char* name);

// dd/MMM/yyyy, the way the report windows show a day, and such a text read back.
QString dayText(const QDate& d);
QDate dayFromText(const QString& text);

// The one rule of a print-width box: a figure box of characters, nothing
// below zero, whole numbers unless decimals says otherwise; a text it
// refuses ("1e1", "0,500") is said so as it is left, never printed as 0
// and never remembered.
void makeWidthBox(controls::zuTextBox* box, int decimals = 0);
// A print-width box (makeWidthBox) on its caption's row of form.
controls::zuTextBox* widthField(QWidget* parent, QFormLayout* form, const char* name, const QString& caption,
                                const QString& value = QString(), int decimals = 0);
// The width typed: as a number, and rounded to whole characters; while a
// typed text stands refused, the width the box held before it.
double widthNumber(const controls::zuTextBox* box);
int widthColumns(const controls::zuTextBox* box);

// The store code picked for what was typed (blank when none), and a code's name.
QString lookupStore(const QString& typed, const QString& caption, const QString& codeColumn = QStringLiteral("code"));
QString storeName(const QString& code);

// An empty grid of the captions and widths: one heading row and one blank row.
void setHeadings(ui::FlexGrid* grid, const QStringList& captions, const QVector<int>& widths);

// The grid cleared for rows lines under one heading row, drawing held off
// until the caller sets it on again.
void startGrid(ui::FlexGrid* grid, int cols, int rows);

// Row i of rows into grid row i + 1; empty cells stay untouched.
template <class Row>
void putCells(ui::FlexGrid* grid, const QVector<Row>& rows, int cols);

void setEnabled(std::initializer_list<QWidget*> widgets, bool on);

// Shows a hidden panel or hides a shown one; true when it is shown now.
bool togglePanel(QWidget* panel);

} // namespace reports::parts

#include "platform/ui/FlexGrid.h"

template <class Row>
void reports::parts::putCells(ui::FlexGrid* grid, const QVector<Row>& rows, int cols)
{
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < cols; ++c)
            if (!rows[i].cells[c].isEmpty())
                grid->setTextMatrix(i + 1, c, rows[i].cells[c]);
}

class QKeyEvent;

namespace reports::parts {

// The hidden panel of print widths that F5 shows.
struct WidthPanel {
    QGroupBox* box = nullptr;
    QFormLayout* form = nullptr;
};
WidthPanel widthPanel(QWidget* window, const char* name, const QString& caption);

// The panel's width boxes, one a row: where the box goes, its name, its caption.
struct WidthBox {
    controls::zuTextBox** box;
    const char* name;
    const char* caption;
};
void addWidthFields(const WidthPanel& panel, std::initializer_list<WidthBox> boxes);

} // namespace reports::parts

namespace reports::parts {

// A grid column of a caption and a width (twips; 0 hides it), shown as given.
ReportColumn gridColumn(const QString& caption, int width);

// The rows of a report window's parameter strip, for a row the strip has no
// call of its own for (a name shown under its code, a group of options).
QFormLayout* stripRows(ReportWindow* window);

// The strip's "Store" code box with the store's name on the row under it.
// Leaving the box picks the store from the list (its caption listCaption)
// and names it; with holdWhenBlank the focus stays while no store is picked.
struct StoreBox {
    QLineEdit* code = nullptr;
    QLabel* name = nullptr;
};
StoreBox addStoreBox(ReportWindow* window, const char* codeName, const char* nameName, const QString& listCaption,
                     const QString& nameCaption = QString(), bool holdWhenBlank = false,
                     const QString& codeColumn = QStringLiteral("code"));

// While the window's grid is hidden the spare height goes below its last
// row instead of into the strip, so the commands stay under the fields.
void holdSpareHeight(QVBoxLayout* layout);

// Esc closes the window, F5 shows or hides its width panel: true when the
// key was one of them.
bool closeOrPanelKey(QWidget* window, QKeyEvent* event, QWidget* panel);

} // namespace reports::parts
