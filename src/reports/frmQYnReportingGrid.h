#pragma once
// The grid report viewer: a list report on screen, one row a record and one
// column a report column, with subgroup, group and grand-total rows, up to
// five headings, the footer box, a chart of the group totals ("Graphical
// View") and F3 to find in the grid. Everything is built once at load; the
// window is read-only afterwards.
//
// Grid columns: 0 group key (hidden), 1 group caption, 2 subgroup key
// (hidden), 3 subgroup caption, 4 total marker (hidden, "Y" on total rows),
// then one display column per report column, then the recordset's fields as
// text (hidden source columns).
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"
#include "reports/frmqynShowGraph.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;
namespace ui { class FlexGrid; }

namespace reports {

class frmQYnReportingGrid : public QWidget {
public:
    explicit frmQYnReportingGrid(QWidget* parent = nullptr);

    // Set by the driver before load(); the recordset is read only during load.
    db::Recordset* Rs = nullptr;
    ColumnList Coll;
    QString group;
    QString GRPCAP;
    QString SUBGRPCAP;
    std::array<QString, 12> repohd;    // repohd, REPOHD2, repohd3 .. repohd12
    std::array<QString, 12> repfoot;   // repfoot1 .. repfoot12
    std::optional<QStringList> Additionalfooter;
    QString pagefoot1;

    QString SUBGRPFL;
    std::optional<QStringList> collRepFooterCollection;

    void load();
    // Opens the chart of the group totals; nullptr (after the message) when there are none.
    frmqynShowGraph* showGraph();
    const std::vector<clsQynGraphData>& chartpoints() const { return m_chartpoints; }

    ui::FlexGrid* fg1 = nullptr;
    std::array<QLabel*, 5> captions{};   // lblmaincap, lblcap2 .. lblcap5
    QPushButton* cmdGraph = nullptr;
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* txtfoot = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LoadFg1();
    void loadfooter();
    void loadhdr();
    void reloadgridcolumns();
    void CALCULATETOTALS();
    int GETCOLNOFROMGRID(const QString& varname) const;
    int GETDBTYPEFORGRID(const QString& varname) const;
    QString myevalfunc(const QString& templ, const QString& key, int rownum) const;
    QString cellText(const prnclass& c, double value) const;
    bool handleKey(int key);
    void lossfocuscolor();

    int firstsourcecol = 0;
    QString colgroupfield;
    std::vector<clsQynGraphData> m_chartpoints;
    QFrame* framebottom = nullptr;
};

}  // namespace reports

namespace common {
// Output type 100: the report in a new grid viewer ("Sorry No data found"
// for an empty recordset).
reports::frmQYnReportingGrid* printReportGrid(reports::ColumnList& columns, db::Recordset& rs,
                                              reports::ReportDefinition& def);
}  // namespace common
