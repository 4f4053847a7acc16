/*
 * Reads the recorded timings from qynQueryAnalyse into two grids, statements (type 0) in fg1 and
 * settings reads (type 1) in fg2. loadOnce fills both once, and from then on the grids are the
 * source: the detail box and the printed report take their text from the cells and do not query
 * again. The table is emptied when the print frame asks to close, whereas Escape closes the viewer
 * and leaves the rows.
 */
#include "admin/console/frmQryAnalyse.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/querylog.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marks statements whose shown time is above 2.
const QColor kSlow(255, 0, 0);

// A date as the day number since 30/12/1899 with the time as its fraction.
QString dayNumber(const QVariant& v)
{
    // A missing date stays blank instead of turning into day 0.
    if (!v.isValid() || v.isNull())
        return QString();
    const QDateTime d = v.toDateTime();
    // A value that does not convert to a date is shown as its own text, so nothing recorded is
    // lost from view.
    if (!d.isValid())
        return vb::textOf(v);
    // Noon on 1 January 1900 is two and a half days after the zero date and gives "2.500000". Six
    // decimals keep single seconds apart, one second being about 0.000012 of a day.
    const double days = double(vb::zeroDateTime().secsTo(d)) / 86400.0;
    return QString::number(days, 'f', 6);
}

} // namespace

frmQryAnalyse::frmQryAnalyse(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmQryAnalyse"));
    setWindowTitle(QStringLiteral("Analyse Query"));
    // The viewer is made with new and nobody keeps its pointer, so closing it has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg2 = new ui::FlexGrid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    frameDetailedQuery = new QGroupBox(QStringLiteral("Query"), this);
    frameDetailedQuery->setObjectName(QStringLiteral("frameDetailedQuery"));
    txtQry = new QPlainTextEdit(frameDetailedQuery);
    txtQry->setObjectName(QStringLiteral("txtQry"));
    txtQry->setReadOnly(true);
    cmdHide = new QPushButton(QStringLiteral("Hide"), frameDetailedQuery);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    auto* q = new QVBoxLayout(frameDetailedQuery);
    q->addWidget(txtQry);
    q->addWidget(cmdHide, 0, Qt::AlignRight);
    // Hidden until a cell is double-clicked; the Hide button puts it away again.
    frameDetailedQuery->setVisible(false);
    Frame1 = new QGroupBox(QStringLiteral("Set width"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtdesc = new controls::zuTextBox(Frame1);
    txtdesc->setObjectName(QStringLiteral("txtdesc"));
    txtdesc->setNumeric(true, 0);
    txttime = new controls::zuTextBox(Frame1);
    txttime->setObjectName(QStringLiteral("txttime"));
    txttime->setNumeric(true, 0);
    Command1 = new QPushButton(QStringLiteral("Ok"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* w = new QFormLayout(Frame1);
    w->addRow(QStringLiteral("Description"), txtdesc);
    w->addRow(QStringLiteral("Time"), txttime);
    w->addRow(QString(), Command1);
    // F5 brings this frame up. Its two boxes are read when a report is printed, so its Ok button
    // has nothing to store and only hides the frame.
    Frame1->setVisible(false);
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setHostForm(this);

    auto* box = new QVBoxLayout(this);
    box->addWidget(fg1, 3);
    box->addWidget(frameDetailedQuery, 1);
    box->addWidget(new QLabel(QStringLiteral("Tunning Variable Used"), this));
    box->addWidget(fg2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintFrame1);
    bottom->addWidget(Frame1);
    bottom->addStretch();
    box->addLayout(bottom);
    resize(1000, 640);

    connect(fg1, &ui::FlexGrid::DblClick, this, [this] {
        // Takes the current cell of whichever column was clicked, so a long statement cut off by
        // the column width can be read whole.
        txtQry->setPlainText(fg1->textMatrix(fg1->row(), fg1->col()));
        frameDetailedQuery->setVisible(true);
    });
    connect(cmdHide, &QPushButton::clicked, frameDetailedQuery, &QWidget::hide);
    connect(Command1, &QPushButton::clicked, Frame1, &QWidget::hide);
    // Closed through the print frame, the recording is done with: its rows go.
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, [this] {
        // A failed delete is swallowed so that the viewer closes all the same; the rows then
        // remain in the table.
        try {
            common::executeSql(QStringLiteral("delete from qynQueryAnalyse"));
        } catch (const vb::Error&) {
        }
        close();
    });
}

// F5 counts only without modifiers, while Escape closes whatever modifiers are held. True tells
// the caller that the key has been used.
bool frmQryAnalyse::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        Frame1->setVisible(!Frame1->isVisible());
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// Fills one grid with the rows of one command type, newest first by qryid. Both types share the
// column layout, but only type 0 has its time formatted, its date turned into a day number and its
// slow rows coloured.
void frmQryAnalyse::fillGrid(ui::FlexGrid* grid, int cmdType)
{
    db::Connection& conn = common::connectionOr(nullptr);
    // Read as they are, without being recorded themselves.
    db::Recordset rs = conn.openRecordset(QStringLiteral("select qry,qrytime,qynQueryEndTime,qynQueryTimer from "
                                                         "qynQueryAnalyse  where qyncmdtype=%1 order by qryid desc")
                                              .arg(cmdType));
    grid->setCols(5);
    // One row more than the records, for the headings in row 0. Column 0 is a narrow fixed margin,
    // so the four fields start at column 1.
    grid->setRows(rs.recordCount() + 1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        grid->setTextMatrix(r, 1, vb::textOf(rs.value(0)));
        const double secs = common::toDouble(rs.value(1));
        grid->setTextMatrix(r, 2, cmdType == 0 ? common::formatAmount(secs, 2) : vb::textOf(rs.value(1)));
        grid->setTextMatrix(r, 3, cmdType == 0 ? dayNumber(rs.value(2)) : vb::textOf(rs.value(2)));
        grid->setTextMatrix(r, 4, vb::textOf(rs.value(3)));
        // Compares the time as formatted in the cell, not the raw value, so the colour agrees with
        // the figure on screen. A shown 2.00 stays plain, 2.01 turns red.
        if (cmdType == 0 && common::amountFromText(grid->textMatrix(r, 2)) > 2) {
            grid->setCellForeColorAt(r, 0, kSlow);
            grid->setCellForeColorAt(r, 1, kSlow);
        }
    }
    const QStringList heads = cmdType == 0 ? QStringList{"Query", "Time(ms)", "Start Time", "Timer"}
                                           : QStringList{"Tunning Variable", "", "End Time", "Timer"};
    for (int c = 0; c < heads.size(); ++c)
        grid->setTextMatrix(0, c + 1, heads[c]);
    // Below 12000 the columns stop shrinking. At 12000 they get 200, 7900 and three times 1200,
    // together 11700; the sum is about 300 under the width used, whatever that width is.
    const int width = qMax(grid->gridWidth(), 12000);
    grid->setColWidth(0, 200);
    grid->setColWidth(1, width * 7 / 10 - 500);
    for (int c = 2; c <= 4; ++c)
        grid->setColWidth(c, width / 10);
}

void frmQryAnalyse::loadOnce()
{
    // Starting widths of the printed Description and Time columns, changeable in the F5 frame.
    txtdesc->setText(QStringLiteral("100"));
    txttime->setText(QStringLiteral("20"));
    // If reading the statements fails, the settings grid is not read either; the message is shown
    // and the viewer still opens.
    try {
        fillGrid(fg1, 0);
        fillGrid(fg2, 1);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

void frmQryAnalyse::printreport(QVector<short>& args)
{
    printDetail(args.isEmpty() ? 0 : args[0]);
}

// Both lists as one report: every statement before every settings read.
void frmQryAnalyse::printDetail(int ars)
{
    db::Recordset rs;
    rs.appendField(QStringLiteral("sno"), db::FieldType::Integer);
    rs.appendField(QStringLiteral("Desc"), db::FieldType::LongVarChar, 8000);
    // Time is text because the settings list puts a recorded value in that column as it stands,
    // which need not be a number.
    rs.appendField(QStringLiteral("Time"), db::FieldType::VarChar, 40);
    rs.appendField(QStringLiteral("typofComm"), db::FieldType::VarChar, 20);
    rs.appendField(QStringLiteral("EndTime"), db::FieldType::VarChar, 30);
    rs.appendField(QStringLiteral("Timer"), db::FieldType::Double);
    rs.openInMemory();
    const auto add = [&rs](ui::FlexGrid* g, int offset, const QString& kind) {
        for (int r = 1; r < g->rows(); ++r) {
            rs.addNew();
            // The offset keeps the two lists' numbers apart: row 3 of fg1 is 3, row 3 of fg2 is
            // 1503.
            rs.setValue(QStringLiteral("sno"), r + offset);
            rs.setValue(QStringLiteral("Desc"), g->textMatrix(r, 1));
            rs.setValue(QStringLiteral("Time"), g->textMatrix(r, 2));
            rs.setValue(QStringLiteral("typofComm"), kind);
            rs.setValue(QStringLiteral("EndTime"), g->textMatrix(r, 3));
            rs.setValue(QStringLiteral("Timer"), common::toDouble(g->textMatrix(r, 4)));
            rs.update();
        }
    };
    add(fg1, 0, QStringLiteral("Query"));
    add(fg2, 1500, QStringLiteral("Tunning"));
    // "Query" sorts before "Tunning", which puts the statements first; within each kind sno keeps
    // the order of the grid.
    rs.setSort(QStringLiteral("typofComm,sno"));
    if (rs.recordCount() > 0)
        rs.moveFirst();
    reports::ColumnList cols;
    reports::PrintColumnOptions grouped;
    grouped.grpfl = QStringLiteral("typofcomm");
    common::addPrintColumn(cols, QStringLiteral("SNo"), QStringLiteral("(SNO)"), 5, grouped);
    // The widths come from the F5 frame at this moment, so a change there counts from the next
    // print on.
    common::addPrintColumn(cols, QStringLiteral("Description"), QStringLiteral("desc"), txtdesc->value(), grouped);
    common::addPrintColumn(cols, QStringLiteral("Time"), QStringLiteral("time"), txttime->value(), grouped);
    common::addPrintColumn(cols, QStringLiteral("End Time"), QStringLiteral("endtime"), 5, grouped);
    common::addPrintColumn(cols, QStringLiteral("Timer"), QStringLiteral("Timer"), 6, grouped);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Working Detail");
    def.CLOSERS = false;
    common::printReport(ars, cols, rs, def);
}

namespace console {

void showQueryAnalysisForm()
{
    auto* viewer = new frmQryAnalyse;
    viewer->prepare();
    viewer->show();
}

} // namespace console
