/*
 * Creates the controls that report windows share and reads their values back. Controls are made as
 * children of the widget passed in, so Qt deletes them along with it. Print widths go from a
 * hidden panel into boxes whose pointers the window keeps, and are later read as numbers or whole
 * characters. A store box ties its code to a look-up that runs on validation, and grids are sized
 * here for the caller to fill.
 */
#include "reports/WindowParts.h"
#include "reports/ReportWindow.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/vb/Format.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLocale>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace reports::parts {

// For example 65535 is 0x00ffff: red 255, green 255, blue 0, which is yellow.
QColor colour(int number)
{
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

QDateEdit* dateField(QWidget* parent, const char* name)
{
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

QString dayText(const QDate& d)
{
    return vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
}

QDate dayFromText(const QString& text)
{
    // The second try reads English month names through the C locale. Text that neither accepts
    // gives an invalid date, which the caller has to check for.
    QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MMM/yyyy"));
    if (!d.isValid())
        d = QLocale::c().toDate(text.trimmed(), QStringLiteral("dd/MMM/yyyy"));
    return d;
}

void makeWidthBox(controls::zuTextBox* box, int decimals)
{
    box->setNumeric(true, decimals, false);
    // Laid out in a crowded frame the box keeps a height a figure can be read in.
    box->setMinimumHeight(box->sizeHint().height());
    // Room for four digits in the box's own font, plus 12 pixels.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
}

controls::zuTextBox* widthField(QWidget* parent, QFormLayout* form, const char* name, const QString& caption,
                                const QString& value, int decimals)
{
    auto* b = named<controls::zuTextBox>(parent, name);
    // The numeric rule is set before the text, so the starting value goes into a box that already
    // applies it.
    makeWidthBox(b, decimals);
    b->setText(value);
    form->addRow(caption, b);
    return b;
}

double widthNumber(const controls::zuTextBox* box)
{
    // A box that was never built counts as 0.
    return box ? box->keptValue() : 0;
}

int widthColumns(const controls::zuTextBox* box)
{
    // Halves round away from zero: 10.5 becomes 11 and 10.4 becomes 10.
    return int(std::lround(widthNumber(box)));
}

QString lookupStore(const QString& typed, const QString& caption, const QString& codeColumn)
{
    common::PickListSource list{QStringLiteral("VqStore"), codeColumn, QStringLiteral("select * from VqStore"),
                                codeColumn, QStringLiteral("Code`Name"), caption};
    return common::lookupTextCode(typed, list).trimmed();
}

QString storeName(const QString& code)
{
    // A blank code is answered without a look-up.
    return code.trimmed().isEmpty() ? QString() : common::getFieldByCode(code.trimmed(), QStringLiteral("VqStore"));
}

// The widths are read by caption index, so there must be at least as many widths as captions.
void setHeadings(ui::FlexGrid* grid, const QStringList& captions, const QVector<int>& widths)
{
    grid->clear();
    grid->setCols(int(captions.size()));
    grid->setRows(2);
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    for (int c = 0; c < captions.size(); ++c) {
        grid->setTextMatrix(0, c, captions[c]);
        grid->setColWidth(c, widths[c]);
    }
}

void startGrid(ui::FlexGrid* grid, int cols, int rows)
{
    grid->setRedraw(false);
    grid->clear();
    grid->setCols(cols);
    // rows leaves out the heading: 10 lines make 11 grid rows, which fits putCells writing line i
    // to row i + 1.
    grid->setRows(rows + 1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
}

void setEnabled(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

bool togglePanel(QWidget* panel)
{
    panel->setVisible(!panel->isVisible());
    // Qt also calls a panel hidden while its window is hidden, so the answer is only meaningful
    // once the window is on screen.
    return panel->isVisible();
}

WidthPanel widthPanel(QWidget* window, const char* name, const QString& caption)
{
    WidthPanel p;
    p.box = named<QGroupBox>(window, name, caption);
    // Constructing the layout on the box installs it there and gives the box ownership.
    p.form = new QFormLayout(p.box);
    p.box->hide();
    return p;
}

void addWidthFields(const WidthPanel& panel, std::initializer_list<WidthBox> boxes)
{
    // Each entry holds the address of the window's own pointer, and the new box is stored through
    // it.
    for (const WidthBox& b : boxes)
        *b.box = widthField(panel.box, panel.form, b.name, QString::fromLatin1(b.caption));
}

ReportColumn gridColumn(const QString& caption, int width)
{
    ReportColumn c;
    c.caption = caption;
    c.width = width;
    return c;
}

QFormLayout* stripRows(ReportWindow* window)
{
    // Gives null when the strip's layout is no form layout; addStoreBox uses the result unchecked
    // and so relies on one.
    return qobject_cast<QFormLayout*>(window->paramStrip()->layout());
}

StoreBox addStoreBox(ReportWindow* window, const char* codeName, const char* nameName, const QString& listCaption,
                     const QString& nameCaption, bool holdWhenBlank, const QString& codeColumn)
{
    StoreBox b;
    b.code = window->addCode(codeName, QStringLiteral("Store"));
    b.name = named<QLabel>(window->paramStrip(), nameName);
    stripRows(window)->addRow(nameCaption, b.name);
    // The handler runs after this function has returned, so it captures the pointers by value. The
    // picked code replaces what was typed, and a blank one clears the name too. Without
    // holdWhenBlank, cancel is left as it came.
    window->onValidate(b.code, [b, listCaption, holdWhenBlank, codeColumn](bool& cancel) {
        const QString code = lookupStore(b.code->text(), listCaption, codeColumn);
        b.code->setText(code);
        b.name->setText(storeName(code));
        if (holdWhenBlank)
            cancel = code.isEmpty();
    });
    return b;
}

void holdSpareHeight(QVBoxLayout* layout)
{
    // Stretch 0: a shown grid (stretch 1) still takes all of it.
    layout->addStretch(0);
}

bool closeOrPanelKey(QWidget* window, QKeyEvent* event, QWidget* panel)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        window->close();
        return true;
    case Qt::Key_F5:
        // With no panel F5 counts as unhandled, so the caller can pass the key on.
        if (!panel)
            return false;
        togglePanel(panel);
        return true;
    default:
        return false;
    }
}

} // namespace reports::parts
