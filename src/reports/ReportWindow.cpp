/*
 * Gives report forms their common parts: a strip of parameters, a row of commands, a result grid
 * and a print frame. A form adds the parts it needs, and reportLayout then stacks those that
 * exist. Parts are made at first request and shared afterwards. The grid must be added before its
 * columns are set, and the columns set before it is filled, because the fill takes formats and
 * total flags from m_columns. The first show calls firstShown once, and closing ends any reading
 * and deletes the window.
 */
#include "reports/ReportWindow.h"

#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/formservices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/Format.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>


namespace reports {

namespace {


using ui::named;

// No flag at all means the grid's general alignment. Right is tested before centre, and flags that
// hold neither, such as a purely vertical one, give left.
int flexAlignment(Qt::Alignment a)
{
    if (!a)
        return ui::FlexGrid::flexAlignGeneral;
    if (a & Qt::AlignRight)
        return ui::FlexGrid::flexAlignRightCenter;
    if (a & Qt::AlignHCenter)
        return ui::FlexGrid::flexAlignCenterCenter;
    return ui::FlexGrid::flexAlignLeftCenter;
}

QDateEdit* newDateEdit(QWidget* parent, const char* name, QDate initial)
{
    auto* d = named(new QDateEdit(parent), name);
    // Dates show and read with English month names, whatever the desk's locale.
    d->setLocale(QLocale::c());
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    // A missing or invalid start date becomes today.
    d->setDate(initial.isValid() ? initial : QDate::currentDate());
    return d;
}

}  // namespace

ReportColumn reportColumn(const QString& caption, int width, Qt::Alignment align, const QString& format, bool total)
{
    return ReportColumn(caption, width, align, format, total);
}

ReportWindow::ReportWindow(QWidget* parent) : ui::VqForm(parent)
{
    // The window deletes itself when it closes, so it must be created with new and not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

ReportWindow::~ReportWindow() = default;

// Made at first request, so a form without parameters has no strip and reportLayout leaves it out.
QWidget* ReportWindow::paramStrip()
{
    if (!m_strip) {
        m_strip = named(new QWidget(this), "paramStrip");
        m_stripForm = new QFormLayout(m_strip);
        m_stripForm->setContentsMargins(0, 0, 0, 0);
        m_stripForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    }
    return m_strip;
}

// The caption is a separate label and would stay behind if only the field were hidden. The form
// layout finds a label only for a widget that is the field of its row, so the caption of a range
// row, whose field is a layout, is not changed.
void ReportWindow::setParamVisible(QWidget* field, bool visible)
{
    field->setVisible(visible);
    if (m_stripForm)
        if (QWidget* caption = m_stripForm->labelForField(field))
            caption->setVisible(visible);
}

QFormLayout* ReportWindow::stripForm()
{
    // Called for its effect: it creates m_stripForm along with the strip.
    paramStrip();
    return m_stripForm;
}

QDateEdit* ReportWindow::addDate(const char* objectName, const QString& caption, QDate initial)
{
    QDateEdit* d = newDateEdit(paramStrip(), objectName, initial);
    stripForm()->addRow(caption, d);
    return d;
}

void ReportWindow::addRangeRow(const QString& caption, QWidget* from, QWidget* to)
{
    auto* row = new QHBoxLayout;
    row->addWidget(from);
    // The strip exists by now, since addDateRange and addCodeRange make their fields on
    // paramStrip() before they come here.
    row->addWidget(new QLabel(QStringLiteral("To"), m_strip));
    row->addWidget(to);
    stripForm()->addRow(caption, row);
}

ReportWindow::DateRange ReportWindow::addDateRange(const char* fromName, const char* toName, const QString& caption,
                                                   QDate from, QDate to)
{
    // Braces evaluate from left to right, so the from field is made before the to field, and the
    // tab key visits them in that order.
    DateRange r{newDateEdit(paramStrip(), fromName, from), newDateEdit(paramStrip(), toName, to)};
    addRangeRow(caption, r.from, r.to);
    return r;
}

QLineEdit* ReportWindow::addCode(const char* objectName, const QString& caption, const common::PickListSource& lookup)
{
    auto* box = named(new QLineEdit(paramStrip()), objectName);
    // The lookup is copied into the handler, which runs long after this call returns. A blank box
    // is left alone, so a code can be left out, and the handler does not change the flag it is
    // given.
    if (!lookup.table.isEmpty())
        onValidate(box, [box, lookup](bool&) {
            if (!box->text().trimmed().isEmpty())
                box->setText(common::lookupTextCode(box->text(), lookup));
        });
    // A null caption, as addCodeRange passes, means the caller places the box itself. An empty
    // caption that is not null still gets a row.
    if (!caption.isNull())
        stripForm()->addRow(caption, box);
    return box;
}

ReportWindow::CodeRange ReportWindow::addCodeRange(const char* fromName, const char* toName, const QString& caption,
                                                   const common::PickListSource& lookup)
{
    CodeRange r{addCode(fromName, QString(), lookup), addCode(toName, QString(), lookup)};
    addRangeRow(caption, r.from, r.to);
    return r;
}

QComboBox* ReportWindow::addChoice(const char* objectName, const QString& caption, const QStringList& items,
                                   int current)
{
    auto* c = named(new QComboBox(paramStrip()), objectName);
    c->addItems(items);
    c->setCurrentIndex(current);
    stripForm()->addRow(caption, c);
    return c;
}

QCheckBox* ReportWindow::addCheck(const char* objectName, const QString& caption, bool checked)
{
    auto* c = named(new QCheckBox(caption, paramStrip()), objectName);
    c->setChecked(checked);
    // The box carries its own caption, so it takes the whole row and has no label.
    stripForm()->addRow(c);
    return c;
}

// The row has no parent until reportLayout or commandBar takes it over.
QHBoxLayout* ReportWindow::commandRow()
{
    if (!m_commands)
        m_commands = new QHBoxLayout;
    return m_commands;
}

QPushButton* ReportWindow::addCommand(const char* objectName, const QString& caption)
{
    auto* b = named(new QPushButton(caption, this), objectName);
    commandRow()->addWidget(b);
    return b;
}

QPushButton* ReportWindow::addShow(const char* objectName, const QString& caption)
{
    QPushButton* b = addCommand(objectName, caption);
    connect(b, &QPushButton::clicked, this, [this] { showReport(); });
    return b;
}

QPushButton* ReportWindow::addReset(const char* objectName, const QString& caption)
{
    QPushButton* b = addCommand(objectName, caption);
    connect(b, &QPushButton::clicked, this, [this] { resetReport(); });
    return b;
}

QPushButton* ReportWindow::addExit(const char* objectName, const QString& caption)
{
    QPushButton* b = addCommand(objectName, caption);
    // Without this a wrong entry in a field could hold the focus and keep the user from leaving
    // the window.
    runtime().setCausesValidation(b, false);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

// There is one grid per window: a second call returns the first one and ignores the new name.
ui::FlexGrid* ReportWindow::addGrid(const char* objectName)
{
    if (!m_grid) {
        m_grid = named(new ui::FlexGrid(this), objectName);
        m_grid->setFixedCols(0);
    }
    return m_grid;
}

// Needs addGrid first, as m_grid is used without a test. The old contents go, and the grid is left
// with its captions and one blank row.
void ReportWindow::setColumns(const ReportColumns& columns)
{
    m_columns = columns;
    m_hasTotalsRow = false;
    ui::FlexGrid& g = *m_grid;
    if (g.rows() > 1)
        g.clear();
    g.setCols(int(columns.size()));
    // The second row is there before the first becomes fixed, because the grid needs a row below
    // its captions.
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    for (int c = 0; c < columns.size(); ++c) {
        g.setTextMatrix(0, c, columns[c].caption);
        g.setColWidth(c, columns[c].width);
        g.setColAlignment(c, flexAlignment(columns[c].align));
        g.setCellFontBoldAt(0, c, true);
    }
}

// A null value shows as an empty cell, whatever format the column has; it is not formatted as
// zero.
QString ReportWindow::cellText(const ReportColumn& column, const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (column.format.isEmpty())
        return common::toText(value);
    return vb::format(value, column.format);
}

// Row 0 holds the captions, so data row i goes to grid row i + 1. Three rows with totals make five
// grid rows, with the totals on row 4. No rows with totals make two, with the totals on row 1.
void ReportWindow::fillGrid(const QVector<ReportRow>& rows, bool totals)
{
    ui::FlexGrid& g = *m_grid;
    const int cols = int(m_columns.size());
    g.setRedraw(false);
    // Without rows one blank row stays under the captions, as the grid needs.
    const int count = 1 + int(rows.size()) + (totals ? 1 : 0);
    g.setRows(std::max(2, count));
    // Only an empty run without totals comes here. Its single row may still show the last run, so
    // it is blanked.
    if (count < 2)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(1, c, QString());
    QVector<double> sums(cols, 0.0);
    // Every cell is written: a shorter run leaves nothing of the last one.
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < cols; ++c) {
            const QVariant value = rows[i].value(c);
            g.setTextMatrix(i + 1, c, cellText(m_columns[c], value));
            // This row may have held the bold totals of a shorter run before.
            g.setCellFontBoldAt(i + 1, c, false);
            // The sum takes the value itself and not the text of the cell. Three values of 0.334
            // shown with two decimals read 0.33 each, while their total reads 1.00.
            if (m_columns[c].total)
                sums[c] += common::toDouble(value);
        }
    }
    m_hasTotalsRow = totals;
    if (totals) {
        const int r = g.rows() - 1;
        for (int c = 0; c < cols; ++c) {
            // A first column that is totalled shows its sum, and the word "Total" is then not
            // shown at all.
            g.setTextMatrix(r, c, m_columns[c].total ? cellText(m_columns[c], sums[c])
                                  : c == 0          ? QStringLiteral("Total")
                                                    : QString());
            g.setCellFontBoldAt(r, c, true);
        }
    }
    g.setRedraw(true);
}

// Copies the grid as it is shown, with captions, totals row and any blank row included. Without a
// grid the result is empty.
QVector<QVector<QString>> ReportWindow::gridText() const
{
    QVector<QVector<QString>> out;
    if (!m_grid)
        return out;
    out.resize(m_grid->rows());
    for (int r = 0; r < m_grid->rows(); ++r) {
        out[r].resize(m_grid->cols());
        for (int c = 0; c < m_grid->cols(); ++c)
            out[r][c] = m_grid->textMatrix(r, c);
    }
    return out;
}

void ReportWindow::searchGrid()
{
    if (m_grid)
        common::showGridSearch(m_grid, this, false);
}

controls::PrintFrame* ReportWindow::addPrintFrame(const char* objectName)
{
    // Later calls return the same frame, so its close request is connected only once.
    if (!m_printFrame) {
        m_printFrame = named(new controls::PrintFrame(this), objectName);
        m_printFrame->setHostForm(this);
        connect(m_printFrame, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    }
    return m_printFrame;
}

QHBoxLayout* ReportWindow::footRow()
{
    if (!m_foot)
        m_foot = new QHBoxLayout;
    return m_foot;
}

// Call it once the parts are added. A later call returns the same layout, so a strip, grid or
// print frame made after the first call is not placed by it.
QVBoxLayout* ReportWindow::reportLayout()
{
    if (m_layout)
        return m_layout;
    m_layout = new QVBoxLayout(this);
    if (m_strip)
        m_layout->addWidget(m_strip);
    // The stretch pushes the buttons to the left; one added after this stands at the right end.
    commandRow()->addStretch(1);
    // When commandBar() has been asked for, the row already belongs to that widget, and the form
    // places the bar itself.
    if (!m_commandBar)
        m_layout->addLayout(commandRow());
    if (m_grid)
        m_layout->addWidget(m_grid, 1);
    // The foot row is added even when empty, so what a form puts in it later still appears between
    // grid and print frame.
    m_layout->addLayout(footRow());
    if (m_printFrame)
        m_layout->addWidget(m_printFrame);
    return m_layout;
}

void ReportWindow::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    if (!m_loaded) {
        // Set before the call, so that a show event arriving while firstShown runs does not start
        // it again.
        m_loaded = true;
        firstShown();
    }
}

void ReportWindow::closeEvent(QCloseEvent* event)
{
    // Reading is stopped before m_fetch is let go, and the tags are saved while the window's
    // widgets still exist.
    m_reader.stop();
    m_fetch.reset();
    common::saveFormTags(this);
    ui::VqForm::closeEvent(event);
}

// True means the key is used up. The first taker wins: plain F3 for the grid search, then the
// width panel, then the reading keys, then the base form. F3 with a modifier skips the search and
// goes on down the list.
bool ReportWindow::formKeyDown(QKeyEvent* event)
{
    if (m_f3Search && m_grid && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        searchGrid();
        return true;
    }
    if (widthPanelKey(event))
        return true;
    if (m_readingKeys && common::readingWindowKey(this, event, m_grid))
        return true;
    return ui::VqForm::formKeyDown(event);
}

// Wraps the command row in a widget, so a form can place or hide it as one piece. Ask for it
// before reportLayout: a row that already sits in another layout cannot be set on a widget.
QWidget* ReportWindow::commandBar()
{
    if (!m_commandBar) {
        m_commandBar = named(new QWidget(this), "commandBar");
        auto* row = commandRow();
        row->setContentsMargins(0, 0, 0, 0);
        m_commandBar->setLayout(row);
    }
    return m_commandBar;
}

// A grid with no caption row.

void ReportWindow::setColumnsWithoutCaptions(const ReportColumns& columns)
{
    m_columns = columns;
    m_hasTotalsRow = false;
    ui::FlexGrid& g = *m_grid;
    g.clear();
    // The fixed row goes first, as the grid could not shrink to one row and then to none while it
    // had one.
    g.setFixedRows(0);
    g.setFixedCols(0);
    // The columns are set on a row of their own, then no row is left.
    g.setRows(1);
    g.setCols(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        g.setColWidth(c, columns[c].width);
        g.setColAlignment(c, flexAlignment(columns[c].align));
    }
    g.setRows(0);
}

// Data row i is grid row i here, and an empty result leaves no row at all. The total flags of the
// columns are not used.
void ReportWindow::fillGridWithoutCaptions(const QVector<ReportRow>& rows)
{
    ui::FlexGrid& g = *m_grid;
    const int cols = int(m_columns.size());
    g.setRedraw(false);
    g.setRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(i, c, cellText(m_columns[c], rows[i].value(c)));
    g.setRedraw(true);
}

}  // namespace reports
