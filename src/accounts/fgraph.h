#pragma once
// fgraph: one column of a recordset drawn as a chart (Qt Charts), one point
// per row labelled by another column, in a chart type the user can change,
// and printed as a page image.
#include "platform/db/Recordset.h"
#include "reports/ReportWindow.h"

#include <QString>
#include <QStringList>
#include <optional>

class QChartView;

namespace cmnform {

// The chart types of the drop-down with the value each stands for.
struct ChartTypeEntry {
    const char* text;
    int value;
};
const QList<ChartTypeEntry>& chartTypes();

class fgraph : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit fgraph(QWidget* parent = nullptr);

    db::Recordset Rs;
    int vcharttype = 3;
    int ccount = 0;
    QString varxaxis;
    QString varyaxis;

    // Draws the chart from Rs.
    void refreshform();

    // What is drawn: the type and, per point, its label and value (a point
    // without value has none).
    int drawnType() const { return m_drawnType; }
    QStringList labels() const { return m_labels; }
    QList<std::optional<double>> values() const { return m_values; }

    QComboBox* Combobox = nullptr;
    QChartView* MSChart1 = nullptr;
    QPushButton* prnt = nullptr;
    QPushButton* exit = nullptr;

protected:
    void firstShown() override { refreshform(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prnt_Click();
    int m_chosen = 0;
    bool m_chosenSet = false;
    int m_drawnType = -1;
    QStringList m_labels;
    QList<std::optional<double>> m_values;
};

} // namespace cmnform
