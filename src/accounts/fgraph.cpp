/*
 * Draws rows of an open recordset as a chart and prints a picture of the window. The opener fills
 * in Rs, the two column names, ccount and vcharttype before the window is first shown, because the
 * first showing calls refreshform. Leaving the type box calls it again, each time reading Rs from
 * its first row, so Rs has to stay open while the window is in use. refreshform first copies
 * labels and values into members, then builds a new chart from those alone and swaps it into the
 * view.
 */
#include "accounts/fgraph.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/ui/Dialogs.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace cmnform {

// The numbers have gaps (9 is followed by 14, then 16), so a type is carried by its value and not
// by its place in the list. The texts are compared exactly, including case, when the type box
// loses focus.
const QList<ChartTypeEntry>& chartTypes()
{
    static const QList<ChartTypeEntry> types{
        {"VtchChartType3dBar", 0},          {"VtchChartType2dBar", 1},          {"VtchChartType3dLine", 2},
        {"VtchChartType2dLine", 3},         {"VtchChartType3dArea", 4},         {"VtchChartType2dArea", 5},
        {"VtchChartType3dStep", 6},         {"VtchChartType2dStep", 7},         {"VtchChartType3dCombination", 8},
        {"VtchChartType2dCombination", 9},  {"VtchChartType2dPie", 14},         {"VtchChartType2dXY", 16}};
    return types;
}

fgraph::fgraph(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("fgraph"));
    setWindowTitle(QStringLiteral("Balance Chart"));
    // Its opener or the session's frame owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    addField(new QLabel(QStringLiteral("Balance Chart ")), QString());
    Combobox = addField(new QComboBox, QStringLiteral("Graph Type ::"));
    Combobox->setObjectName(QStringLiteral("Combobox"));
    Combobox->setEditable(true);
    Combobox->installEventFilter(this);
    prnt = addCommand("prnt", QStringLiteral("&Print"));
    exit = addCommand("exit", QStringLiteral("&Exit"));
    MSChart1 = new QChartView(this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setFocusPolicy(Qt::NoFocus);
    // Room for a month's bars with their labels when the window first opens.
    MSChart1->setMinimumSize(560, 360);
    // The chart between the type and the commands.
    reportLayout()->insertWidget(1, MSChart1, 1);
    connect(prnt, &QPushButton::clicked, this, [this] { prnt_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] {
        showMaximized();
        close();
    });
}

bool fgraph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Combobox) {
        // The list is filled at the first focus only. Adding items to an empty combo box selects
        // the first one and overwrites the edit text, so what stood there is kept aside and put
        // back with no item selected.
        if (event->type() == QEvent::FocusIn && Combobox->count() == 0) {
            const QString typed = Combobox->currentText();
            for (const ChartTypeEntry& t : chartTypes())
                Combobox->addItem(QString::fromLatin1(t.text));
            Combobox->setCurrentIndex(-1);
            Combobox->setEditText(typed);
        } else if (event->type() == QEvent::FocusOut) {
            const QString text = Combobox->currentText().trimmed();
            // A text that matches no entry leaves m_chosen as it was; the chart is redrawn in
            // either case.
            for (const ChartTypeEntry& t : chartTypes())
                if (text == QLatin1String(t.text)) {
                    m_chosen = t.value;
                    m_chosenSet = true;
                }
            refreshform();
        }
    }
    return reports::ReportWindow::eventFilter(watched, event);
}

void fgraph::refreshform()
{
    m_labels.clear();
    m_values.clear();
    // An empty type box means the opener's vcharttype; any text in it means the type last matched.
    // With vcharttype 3 and nothing typed, a line chart is drawn.
    m_drawnType = Combobox->currentText().trimmed().isEmpty() ? vcharttype : m_chosen;
    if (Rs.isOpen() && Rs.recordCount() > 0) {
        Rs.moveFirst();
        const bool dateLabels = common::isDateType(int(Rs.fieldInfo(varxaxis).type));
        // Never past the last row, whatever count the opener gave.
        for (int i = 0; i < ccount && !Rs.eof(); ++i) {
            const QVariant x = Rs.value(varxaxis);
            m_labels << (dateLabels ? QLocale::c().toString(common::toDate(x, common::zeroDate()),
                                                            QStringLiteral("dd/MMM/yyyy"))
                                    : common::toText(x));
            const QVariant y = Rs.value(varyaxis);
            // A null stays a missing value here rather than 0, because the series below treat the
            // two differently.
            m_values << (y.isNull() ? std::optional<double>() : std::optional<double>(common::toDouble(y)));
            Rs.moveNext();
        }
    }

    auto* chart = new QChart;
    chart->legend()->hide();
    const int t = m_drawnType;
    // The 3D types share the flat drawing of their 2D partners, and the combinations 8 and 9 are
    // in both lists, so they get bars with a line over them.
    const bool bars = t == 0 || t == 1 || t == 8 || t == 9;
    const bool lines = t == 2 || t == 3 || t == 6 || t == 7 || t == 8 || t == 9;
    if (t == 14) {
        auto* pie = new QPieSeries;
        for (int i = 0; i < m_values.size(); ++i)
            if (m_values[i])
                pie->append(m_labels[i], *m_values[i]);
        chart->addSeries(pie);
    } else {
        auto* axisX = new QBarCategoryAxis;
        axisX->append(m_labels);
        auto* axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        // Both bounds start at 0, so the zero line is on the axis whatever the values: 40 and 120
        // give 0 to 120, -30 and 120 give -30 to 120. With no values, or only zeros, the range
        // becomes 0 to 1 so that it is not empty.
        double lo = 0;
        double hi = 0;
        for (const auto& v : m_values)
            if (v) {
                lo = qMin(lo, *v);
                hi = qMax(hi, *v);
            }
        axisY->setRange(lo, hi == lo ? lo + 1 : hi);
        // A series has to be in the chart before it can be attached to the chart's axes, hence the
        // order.
        auto attach = [&](QAbstractSeries* s) {
            chart->addSeries(s);
            s->attachAxis(axisX);
            s->attachAxis(axisY);
        };
        if (bars) {
            auto* set = new QBarSet(QString());
            // Bars are placed by position, so a missing value is entered as 0; leaving it out
            // would shift later bars under the wrong labels.
            for (const auto& v : m_values)
                *set << (v ? *v : 0.0);
            auto* series = new QBarSeries;
            series->append(set);
            attach(series);
        }
        auto makeLine = [&](QLineSeries* s) {
            const bool step = t == 6 || t == 7;
            // x is the row's index, which is where the category axis centres that label. A missing
            // value is skipped, and the line runs straight from the point before it to the one
            // after.
            for (int i = 0; i < m_values.size(); ++i) {
                if (!m_values[i])
                    continue;
                // A step first carries the previous height across to the new x, then rises or
                // falls there: values 5 and 8 give the points (0,5), (1,5), (1,8).
                if (step && s->count() > 0)
                    s->append(i, s->at(s->count() - 1).y());
                s->append(i, *m_values[i]);
            }
            return s;
        };
        if (lines)
            attach(makeLine(new QLineSeries));
        if (t == 4 || t == 5)
            attach(new QAreaSeries(makeLine(new QLineSeries)));
        if (t == 16) {
            auto* s = new QScatterSeries;
            for (int i = 0; i < m_values.size(); ++i)
                if (m_values[i])
                    s->append(i, *m_values[i]);
            attach(s);
        }
    }
    // setChart hands the previous chart back to the caller's ownership, so it is deleted here,
    // once the view no longer uses it.
    QChart* old = MSChart1->chart();
    MSChart1->setChart(chart);
    delete old;
}

void fgraph::prnt_Click()
{
    showNormal();
    // The picture is grabbed from the window itself, so the buttons are hidden to keep them off
    // the page.
    prnt->hide();
    exit->hide();
    // Each attempt uses a fresh printer and painter. Yes tries again; any other answer brings the
    // buttons and the maximized window back.
    for (;;) {
        QPrinter printer;
        QPainter painter;
        if (painter.begin(&printer)) {
            const QPixmap image = grab();
            const QRect page = painter.viewport();
            painter.drawPixmap(page.topLeft(), image.scaled(page.size(), Qt::KeepAspectRatio));
            painter.end();
            close();
            return;
        }
        if (ui::dialogs().msgBox(QStringLiteral("Error in communicating with Printer. Do you want to retry"),
                                 ui::MsgButtons::YesNo, ui::MsgIcon::Question)
            != ui::MsgResult::Yes) {
            prnt->show();
            exit->show();
            showMaximized();
            return;
        }
    }
}

} // namespace cmnform
