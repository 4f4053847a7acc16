#pragma once
// The chart of one report column: the group totals that the grid viewer
// gathered, the largest groups as bars (or pie slices) and the rest summed
// into "Others". The column, the number of bars and the chart kind are
// chosen in the form; Refresh redraws.
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QChartView;

namespace reports {

// One point of a chart: a group's total of one column.
struct clsQynGraphData {
    QString grpname;
    QString columnname;
    double colval = 0;
};

class frmqynShowGraph : public QWidget {
public:
    explicit frmqynShowGraph(QWidget* parent = nullptr);

    std::vector<clsQynGraphData> coldata;
    QString repohd;                       // shown as the chart's caption
    QString REPOHD2;
    std::array<QString, 12> repohds;      // repohd3 .. repohd12 at [2] .. [11]; received, not shown
    std::array<QString, 12> repfoots;     // repfoot1 .. repfoot12; received, not shown
    QString pagefoot1;
    QString repohl;
    QString defcolumn;                    // caption of the column charted first; blank: the last

    // Fills the lists from the points and draws (call after setting the fields).
    void load();
    void refreshdata(bool fromformload = false);

    struct Bar {
        QString label;
        double value = 0;
    };
    const std::vector<Bar>& bars() const { return m_bars; }
    bool inThousands() const;

    QLabel* lblrepcaption = nullptr;
    QComboBox* cmbColumns = nullptr;
    QComboBox* cmbNoofItems = nullptr;
    QComboBox* cmbCharttype = nullptr;
    QLabel* lblthousand = nullptr;
    QChartView* ch1 = nullptr;

private:
    struct Row {
        QString grp, colname;
        double colval = 0;
    };
    std::vector<Row> m_table;   // the point table
    std::vector<Bar> m_bars;
};

}  // namespace reports
