/*
 * Charts the group totals of one report column as bars or a pie. The caller fills the public
 * fields and calls load(), which copies the points into m_table, fills the three lists and draws
 * for the first time. refreshdata() then does the work for load() and the Refresh button alike: it
 * sorts the table, picks the largest groups, sums the rest, scales large figures and swaps in a
 * new chart. It reads m_table and not coldata, so changed points need another load().
 */
#include "reports/frmqynShowGraph.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"

#include "common/text.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace reports {

// Qt::Window gives the form a window of its own even when it has a parent.
frmqynShowGraph::frmqynShowGraph(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmqynShowGraph"));
    setWindowTitle(QStringLiteral("Reporting"));
    // Closing deletes the object, so it must be created with new, and a pointer kept elsewhere is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);
    lblrepcaption = new QLabel(this);
    lblrepcaption->setObjectName(QStringLiteral("lblrepcaption"));
    lblrepcaption->setAlignment(Qt::AlignCenter);
    QFont f = lblrepcaption->font();
    f.setBold(true);
    lblrepcaption->setFont(f);
    cmbColumns = new QComboBox(this);
    cmbColumns->setObjectName(QStringLiteral("cmbColumns"));
    cmbNoofItems = new QComboBox(this);
    cmbNoofItems->setObjectName(QStringLiteral("cmbNoofItems"));
    // The number of items can be typed as well as picked, which is why refreshdata() checks it.
    cmbNoofItems->setEditable(true);
    cmbCharttype = new QComboBox(this);
    cmbCharttype->setObjectName(QStringLiteral("cmbCharttype"));
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("cmdrefresh"));
    lblthousand = new QLabel(QStringLiteral("F i g u r e s      i n   T h o u s a n d s"), this);
    lblthousand->setObjectName(QStringLiteral("lblthousand"));
    lblthousand->hide();
    ch1 = new QChartView(this);
    ch1->setObjectName(QStringLiteral("ch1"));
    ch1->setRenderHint(QPainter::Antialiasing);

    auto* bar = new QHBoxLayout;
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    bar->addWidget(label("Label1", QStringLiteral("Reporting on")));
    bar->addWidget(cmbColumns, 2);
    bar->addWidget(label("Label2", QStringLiteral("Show Top")));
    bar->addWidget(cmbNoofItems);
    bar->addWidget(label("Label3", QStringLiteral("Type")));
    bar->addWidget(cmbCharttype);
    bar->addWidget(refresh);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblrepcaption);
    v->addLayout(bar);
    v->addWidget(lblthousand);
    v->addWidget(ch1, 1);
    connect(refresh, &QPushButton::clicked, this, [this] { refreshdata(false); });
}

void frmqynShowGraph::load()
{
    lblrepcaption->setText(repohd);
    cmbNoofItems->clear();
    cmbNoofItems->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15")});
    m_table.clear();
    cmbColumns->clear();
    // The braces make the lookup match whole captions: without them QTY would count as seen once
    // QTY NET was listed. The first spelling of a caption is the one offered.
    QString seen;
    for (const clsQynGraphData& p : coldata) {
        m_table.push_back({p.grpname, p.columnname, p.colval});
        const QString key = QLatin1Char('{') + p.columnname.trimmed().toUpper() + QLatin1Char('}');
        if (!seen.contains(key)) {
            seen += key;
            cmbColumns->addItem(p.columnname);
        }
    }
    // The last column is the default, and a defcolumn that matches no caption leaves it so.
    // Without points the index is -1 and no column is chosen.
    cmbColumns->setCurrentIndex(cmbColumns->count() - 1);
    if (!defcolumn.trimmed().isEmpty())
        for (int i = 0; i < cmbColumns->count(); ++i)
            if (cmbColumns->itemText(i).trimmed().toUpper() == defcolumn.trimmed().toUpper()) {
                cmbColumns->setCurrentIndex(i);
                break;
            }
    cmbNoofItems->setCurrentIndex(0);
    cmbCharttype->clear();
    cmbCharttype->addItems({QStringLiteral("2D Bar"), QStringLiteral("3D Bar"), QStringLiteral("Pie Chart")});
    cmbCharttype->setCurrentIndex(0);
    // Must come last, as drawing reads the selections made above in the three lists.
    refreshdata(true);
}

bool frmqynShowGraph::inThousands() const
{
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the window is not yet shown.
    return !lblthousand->isHidden();
}

// The argument is ignored: the first drawing and a refresh run the same steps.
void frmqynShowGraph::refreshdata(bool)
{
    // Column caption ascending, then the largest values first. Captions are
    // compared as the column list compares them (trimmed, any case), so the
    // rows of one column lie together even when spelled differently.
    std::stable_sort(m_table.begin(), m_table.end(), [](const Row& a, const Row& b) {
        const int c = QString::compare(a.colname.trimmed(), b.colname.trimmed(), Qt::CaseInsensitive);
        // The descending values matter below, where the first rows met for a column are taken as
        // its largest. Equal values keep their earlier order.
        return c != 0 ? c < 0 : a.colval > b.colval;
    });
    // The number of items is a figure typed or refused, never read as another.
    if (const QString refused = ui::figureRefusal(cmbNoofItems->currentText(), 0, false); !refused.isEmpty()) {
        ui::dialogs().msgBox(refused);
        cmbNoofItems->setFocus(Qt::OtherFocusReason);
        if (cmbNoofItems->lineEdit())
            cmbNoofItems->lineEdit()->selectAll();
        // A refused number leaves the previous chart and m_bars as they were.
        return;
    }
    const double typed = ui::typedFigure(cmbNoofItems->currentText()).value_or(0.0);
    // The clamp to the 16-bit range comes before the rounding, so a huge figure still fits. With a
    // limit of 0 or less no group gets its own bar.
    const long limit = std::lround(std::clamp(typed, -32768.0, 32767.0));
    const QString column = cmbColumns->currentText().trimmed().toUpper();
    long count = 0;
    double others = 0;
    m_bars.clear();
    for (const Row& r : m_table) {
        if (r.colname.trimmed().toUpper() != column)
            continue;
        // Counts rows of the chosen column only. With limit 5 and eight groups, the five largest
        // become bars and the other three are summed.
        ++count;
        if (count <= limit)
            m_bars.push_back({r.grp.trimmed(), r.colval});
        else
            others += r.colval;
    }
    // A rest that sums to zero or less adds no bar.
    if (others > 0)
        m_bars.push_back({QStringLiteral("Others"), others});
    // Tested after "Others" is added, so that sum alone can switch the scale. The bars are then
    // divided together to keep their proportions: 2,500,000 becomes 2500 and 40,000 becomes 40.
    // bars() returns the scaled values, and inThousands() tells whether that happened.
    const bool thousands = std::any_of(m_bars.begin(), m_bars.end(), [](const Bar& b) { return b.value >= 1000000; });
    if (thousands)
        for (Bar& b : m_bars)
            b.value /= 1000;
    lblthousand->setVisible(thousands);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    // The index follows the order in which load() adds the chart types: 0 and 1 are bars, 2 is the
    // pie.
    if (cmbCharttype->currentIndex() == 2) {
        auto* pie = new QPieSeries(chart);
        for (const Bar& b : m_bars)
            pie->append(b.label, b.value);
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
    } else {
        // Every bar is a set of its own in one category, labelled by its group.
        auto* series = new QBarSeries(chart);
        double top = 0;
        for (const Bar& b : m_bars) {
            auto* set = new QBarSet(b.label);
            *set << b.value;
            series->append(set);
            top = std::max(top, b.value);
        }
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis(chart);
        x->append(QStringLiteral(" "));   // one unnamed category: the legend names the bars
        // An axis must be added to the chart before the series is attached to it, and so must the
        // series itself.
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        auto* y = new QValueAxis(chart);
        // Leaves a tenth of free space above the tallest bar: 2500 gives an axis up to 2750. With
        // no positive value the axis runs from 0 to 1, as a range of no height could not be drawn.
        y->setRange(0, top > 0 ? top * 1.1 : 1);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        if (cmbCharttype->currentIndex() == 1)
            chart->setTheme(QChart::ChartThemeBlueIcy);   // the raised look stands in for depth
    }
    // The old chart is fetched before the swap because setChart() hands its ownership back to the
    // caller; without the delete, each refresh would leave one chart in memory. The view owns the
    // new one.
    QChart* old = ch1->chart();
    ch1->setChart(chart);
    delete old;
}

}  // namespace reports
