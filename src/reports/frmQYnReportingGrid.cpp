/*
 * Shows a report's rows in a grid window with headings above and footer text below.
 * printReportGrid() copies the definition into a new window and calls load(), which binds the
 * recordset and lets reloadgridcolumns() build the visible cells. The grid holds both forms of the
 * data: group columns 0 to 3, a zero-width column 4, the report's own columns from 5, and after
 * them the raw recordset fields, hidden but read when the cells are formatted. The recordset is
 * borrowed and is used only during load().
 */
#include "reports/frmQYnReportingGrid.h"

#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/DYNFUNC.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"
#include "reports/frmQYnReportingGridParts.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace reports {

namespace {

// Written in VB order, blue, green, red: red is F9, green BB and blue 77. It has to pass through
// fromVbColor() before Qt can use it.
const long kCurrentColour = 0x77BBF9;   // light orange

int px(int twips)
{
    return ui::FlexGrid::twipsToPixels(twips);
}

}  // namespace

frmQYnReportingGrid::frmQYnReportingGrid(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmQYnReportingGrid"));
    setWindowTitle(QStringLiteral("QYN Report Viewer"));
    // The window frees itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::FlexGrid::fromVbColor(0xFFC0C0));
    setPalette(pal);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    setFont(bold);
    resize(px(12120), px(8670));

    // names and tops are read with one index: entry i of each describes the same label, and
    // captions keeps that order for loadhdr().
    const char* names[] = {"lblmaincap", "lblcap2", "lblcap3", "lblcap4", "lblcap5"};
    const int tops[] = {0, 360, 615, 870, 1125};
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(names[i]));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(px(240), px(tops[i]), px(11295), px(i == 0 ? 375 : 255));
        if (i > 0)
            l->setFont(small);
        captions[size_t(i)] = l;
    }
    cmdGraph = new QPushButton(QStringLiteral("Graphical View"), this);
    cmdGraph->setObjectName(QStringLiteral("cmdGraph"));
    cmdGraph->setGeometry(px(120), px(840), px(1935), px(375));
    cmdGraph->hide();
    Command1 = new QPushButton(QStringLiteral("E&xit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(10800), 0, px(855), px(375));
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setGeometry(px(120), px(1440), px(11535), px(5175));
    framebottom = new QFrame(this);
    framebottom->setObjectName(QStringLiteral("framebottom"));
    framebottom->setGeometry(px(120), px(6720), px(11295), px(1335));
    txtfoot = new QPlainTextEdit(framebottom);
    txtfoot->setObjectName(QStringLiteral("txtfoot"));
    txtfoot->setReadOnly(true);
    txtfoot->setGeometry(0, 0, px(11295), px(1095));
    auto* f3 = new QLabel(QStringLiteral("F3: Find"), framebottom);
    f3->setObjectName(QStringLiteral("Label1"));
    f3->setGeometry(0, px(1095), px(2000), px(240));

    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdGraph, &QPushButton::clicked, this, [this] { showGraph(); });
    // The highlight is painted straight into the cell, so each EnterCell needs the matching
    // LeaveCell to take it off again.
    connect(fg1, &ui::FlexGrid::EnterCell, this, [this] { fg1->setCellBackColor(ui::FlexGrid::fromVbColor(kCurrentColour)); });
    connect(fg1, &ui::FlexGrid::LeaveCell, this, [this] { lossfocuscolor(); });
    // keyCode is a reference, and setting it to 0 tells the grid that the key has been dealt with.
    connect(fg1, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (handleKey(keyCode))
            keyCode = 0;
    });
}

// Call once, after the public members are set. LoadFg1() must shape the grid before the recordset
// is bound, and reloadgridcolumns() needs both the bound rows and Rs, which is cleared at the end.
void frmQYnReportingGrid::load()
{
    // Footer lines set beforehand are kept; otherwise they are put together from repfoot followed
    // by the additional lines.
    if (!collRepFooterCollection) {
        QStringList lines(repfoot.begin(), repfoot.end());
        if (Additionalfooter)
            lines += *Additionalfooter;
        collRepFooterCollection = lines;
    }
    LoadFg1();
    loadfooter();
    loadhdr();
    SUBGRPFL = group;
    if (Rs)
        fg1->setDataSource(*Rs);
    reloadgridcolumns();
    // Puts the cursor on the first data row, keeping the column inside the grid and never left of
    // 5, the first report column: a current column of 0 becomes 5. With only the heading row there
    // is nothing to select.
    if (fg1->rows() > 1)
        fg1->setRowCol(1, std::max(5, std::min(fg1->col(), fg1->cols() - 1)));
    Rs = nullptr;   // nothing reads it after the build
    fg1->flushLayout();
}

// Sets up the grid before any data. With 3 report columns there are 9 columns, 8 of them fixed: 0
// to 4 for grouping and colour, 5 to 7 for the report, and 8, the first that is not fixed, where
// the lookups expect the recordset's fields to begin.
void frmQYnReportingGrid::LoadFg1()
{
    const int n = int(Coll.size());
    fg1->setRows(1);
    fg1->setFixedRows(1);
    fg1->setCols(n + 6);
    fg1->setFixedCols(n + 5);
    firstsourcecol = n + 5;
    for (int c = 0; c <= 3; ++c)
        fg1->setColAlignment(c, ui::FlexGrid::flexAlignLeftCenter);
    fg1->setColWidth(4, 0);
    fg1->setColWidth(0, 0);
    fg1->setColWidth(2, 0);
}

// Blank lines are left out. The patient total is the grid's row count less the heading row, so it
// is right only once the data is bound.
void frmQYnReportingGrid::loadfooter()
{
    QString text;
    if (collRepFooterCollection)
        for (const QString& line : *collRepFooterCollection)
            if (!line.trimmed().isEmpty())
                text += line + QStringLiteral("\r\n");
    if (svc::isYes(svc::tuningValue(QStringLiteral("syreprundat"), QStringLiteral("N")))) {
        text += QStringLiteral("Run Date : ") + svc::formatDate(svc::serverNow(), QStringLiteral("dd/MMM/yyyy H:mm")) +
                QStringLiteral("\r\n") + QStringLiteral("Total Patient : ") + QString::number(fg1->rows() - 1);
    }
    txtfoot->setPlainText(text);
}

// Closes up the gaps: with only repohd[0] and repohd[2] filled, they appear in the first two
// labels. At most five of the ten are shown, and value() gives an empty string for labels left
// over.
void frmQYnReportingGrid::loadhdr()
{
    QStringList taken;
    for (int i = 0; i < 10; ++i)
        if (!repohd[size_t(i)].trimmed().isEmpty())
            taken << repohd[size_t(i)];
    for (int i = 0; i < 5; ++i)
        captions[size_t(i)]->setText(taken.value(i));
}

// Looks through the raw fields only, by the names in row 0, so a report column whose caption
// happens to match is not found. Returns -1 if there is no such field.
int frmQYnReportingGrid::GETCOLNOFROMGRID(const QString& varname) const
{
    const QString want = gridview::keyOf(varname);
    for (int c = firstsourcecol; c < fg1->cols(); ++c)
        if (gridview::keyOf(fg1->textMatrix(0, c)) == want)
            return c;
    return -1;
}

// Reads the type from the recordset, not the grid, so it must run before load() clears Rs. No
// recordset or no such field gives 0.
int frmQYnReportingGrid::GETDBTYPEFORGRID(const QString& varname) const
{
    const QString want = gridview::keyOf(varname);
    if (Rs)
        for (int i = 0; i < Rs->fieldCount(); ++i)
            if (gridview::keyOf(Rs->fieldInfo(i).name) == want)
                return int(Rs->fieldInfo(i).type);
    return 0;
}

QString frmQYnReportingGrid::cellText(const prnclass& c, double value) const
{
    // A type without decimals is shown with 0 places whatever DECIMALPLACES says. A decimal type
    // uses its own count, so 3 stays 3, and any negative count is passed on as -1.
    const int decimals = !common::isDecimalType(c.GRIDDBTYPE) ? 0 : c.DECIMALPLACES >= 0 ? c.DECIMALPLACES : -1;
    return svc::formatAmount(value, 2, c.showdrcr, c.showzero, 0, false, decimals);
}

// Works in two passes: the first settles each column's source, type, width and alignment, the
// second fills the rows from them.
void frmQYnReportingGrid::reloadgridcolumns()
{
    // Called again although load() has done it, because the data is bound by now; the earlier call
    // saw only the heading row and counted 0 patients.
    loadfooter();
    const int n = int(Coll.size());
    fg1->setFixedCols(0);
    for (int k = 1; k <= n; ++k) {
        prnclass& c = *Coll[size_t(k - 1)];
        // Each column overwrites this, so after the loop the last column's grpfl decides the
        // grouping.
        colgroupfield = c.grpfl;
        // A length of 10 gives a width of 1200. The cap of 273 gives 32760, the last multiple of
        // 120 that fits a signed 16-bit number.
        fg1->setColWidth(4 + k, std::min(c.Length, 273) * 120);
        if (gridview::keyOf(c.varname) == QLatin1String("(SNO)")) {
            // gridcolno has three cases for the row loop: -2 writes the row number, -1 means no
            // such field and leaves the cell empty, and anything from 0 up is the grid column to
            // read.
            c.gridcolno = -2;
            c.GRIDDBTYPE = 0;
            fg1->setColAlignment(4 + k, ui::FlexGrid::flexAlignRightCenter);
        } else {
            c.gridcolno = GETCOLNOFROMGRID(c.varname);
            c.GRIDDBTYPE = GETDBTYPEFORGRID(c.varname);
            fg1->setColAlignment(4 + k, common::isNumericType(c.GRIDDBTYPE) ? ui::FlexGrid::flexAlignRightCenter
                                                                            : ui::FlexGrid::flexAlignLeftCenter);
        }
    }
    fg1->setRowHeight(0, 600);
    fg1->setWordWrap(true);
    // Leaves just the group columns 0 to 3 fixed, so they stay in place while the report columns
    // scroll.
    fg1->setFixedCols(4);
    for (int k = 1; k <= n; ++k)
        fg1->setTextMatrix(0, 4 + k, Coll[size_t(k - 1)]->caption.trimmed());
    // The raw fields are hidden, not removed: the row loop below still reads its values from them.
    for (int c = n + 5; c < fg1->cols(); ++c)
        fg1->setColWidth(c, 0);
    // Looked up once before the loop, as the column is the same for every row. If the field is
    // named but not found, the group cells are cleared.
    const int groupCol = colgroupfield.trimmed().isEmpty() ? -1 : GETCOLNOFROMGRID(colgroupfield);
    const int subCol = SUBGRPFL.trimmed().isEmpty() ? -1 : GETCOLNOFROMGRID(SUBGRPFL);

    for (int r = 1; r < fg1->rows(); ++r) {
        if (!colgroupfield.trimmed().isEmpty()) {
            const QString v = groupCol >= 0 ? fg1->textMatrix(r, groupCol) : QString();
            // The value is repeated on every row, because merging joins neighbouring cells that
            // hold the same text.
            fg1->setTextMatrix(r, 0, v);
            fg1->setTextMatrix(r, 1, v);
        }
        if (!SUBGRPFL.trimmed().isEmpty()) {
            const QString v = subCol >= 0 ? fg1->textMatrix(r, subCol) : QString();
            fg1->setTextMatrix(r, 2, v);
            fg1->setTextMatrix(r, 3, v);
        }
        for (int k = 1; k <= n; ++k) {
            const prnclass& c = *Coll[size_t(k - 1)];
            QString text;
            if (c.gridcolno == -2) {
                text = QString::number(r);
            } else if (c.gridcolno >= 0) {
                // A column whose variable names no field stays empty.
                const QString src = fg1->textMatrix(r, c.gridcolno);
                if (common::isNumericType(c.GRIDDBTYPE)) {
                    text = cellText(c, common::toDouble(src));
                } else if (common::isDateType(c.GRIDDBTYPE)) {
                    // Text that is no date, or a date with a serial below 367, leaves the cell
                    // blank.
                    const auto d = svc::toDate(src);
                    if (d && svc::dateSerial(src) >= 367)
                        text = svc::formatDate(*d, c.showtime ? QStringLiteral("dd/MMM/yy H:mm") : QStringLiteral("dd/MMM/yy"));
                } else {
                    text = src;
                }
            }
            fg1->setTextMatrix(r, 4 + k, text);
        }
    }
    // Without a group field all four columns are hidden, the subgroup's included, even when
    // SUBGRPFL is set.
    if (colgroupfield.trimmed().isEmpty())
        for (int c = 0; c <= 3; ++c)
            fg1->setColWidth(c, 0);
    if (SUBGRPFL.trimmed().isEmpty()) {
        fg1->setColWidth(2, 0);
        fg1->setColWidth(3, 0);
    }
    fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
    for (int c = 0; c <= 3; ++c)
        fg1->setMergeCol(c, true);
    CALCULATETOTALS();
}

// Returns null after a message when there are no chart points. The graph window is a child of this
// one, so it is destroyed along with it at the latest.
frmqynShowGraph* frmQYnReportingGrid::showGraph()
{
    if (m_chartpoints.empty()) {
        ui::dialogs().msgBox(QStringLiteral("No Graph can be generated, since there is no numeric data involved"));
        return nullptr;
    }
    auto* g = new frmqynShowGraph(this);
    g->coldata = m_chartpoints;
    g->repohd = repohd[0];
    g->REPOHD2 = repohd[1];
    g->pagefoot1 = pagefoot1;
    g->repfoots = repfoot;
    // The first two headings have members of their own, so the copy starts at 2 and keeps each
    // heading's index.
    for (size_t i = 2; i < repohd.size(); ++i)
        g->repohds[i] = repohd[i];
    g->load();
    g->show();
    return g;
}

// Takes the highlight off by copying the colour of column 4 in the same row. That column has no
// width, so it can hold the row's own colour; painting it otherwise would change what cells return
// to. It relies on row() and col() still naming the cell being left.
void frmQYnReportingGrid::lossfocuscolor()
{
    const int r = fg1->row();
    if (r < 0 || r >= fg1->rows())
        return;
    fg1->setCellBackColorAt(r, fg1->col(), fg1->cellBackColorAt(r, 4));
}

// Serves both the grid's KeyDown and the window's keyPressEvent(). Codes are the VB ones, 27 for
// Escape and 114 for F3, so a Qt key must go through keyCodeOf() first. True means the key is used
// up.
bool frmQYnReportingGrid::handleKey(int key)
{
    if (key == 27) {
        close();
        return true;
    }
    if (key == 114) {
        common::showGridSearch(fg1, this, false);
        return true;
    }
    return false;
}

void frmQYnReportingGrid::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(ui::FlexGrid::keyCodeOf(e)))
        QWidget::keyPressEvent(e);
}

void frmQYnReportingGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Below or at the design size in either direction the layout stays put. The footer moves first
    // because the grid's height is taken from its new top: at a height of 10000 twips the footer
    // starts near 7665 and the grid becomes about 5425 high.
    if (height() > px(8670) && width() > px(12120)) {
        framebottom->move(framebottom->x(), height() - framebottom->height() - px(1000));
        fg1->resize(width() - px(800), framebottom->y() - fg1->y() - px(800));
    }
}

}  // namespace reports

namespace common {

// Returns null when there are no rows, otherwise the shown window, which belongs to itself and
// goes when the user closes it.
reports::frmQYnReportingGrid* printReportGrid(reports::ColumnList& columns, db::Recordset& rs,
                                              reports::ReportDefinition& def)
{
    // Made before the first return, so its destructor runs in the empty case too, and otherwise
    // only after load() has read the rows.
    reports::WorkTableGuard dropAfter(def.DELTABNAME);
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry No data found"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return nullptr;
    }
    auto* v = new reports::frmQYnReportingGrid;
    v->Coll = columns;
    v->Rs = &rs;
    v->group = def.group;
    v->SUBGRPCAP = def.SUBGRPCAP;
    v->GRPCAP = def.GRPCAP;
    // Headings and footers are shown as labels: the writer's marks come out.
    for (size_t i = 0; i < def.repohd.size(); ++i)
        if (!def.repohd[i].trimmed().isEmpty())
            v->repohd[i] = reports::stripLiteralMarks(def.repohd[i]);
    for (size_t i = 0; i < def.repfoot.size(); ++i)
        if (!def.repfoot[i].trimmed().isEmpty())
            v->repfoot[i] = reports::stripLiteralMarks(def.repfoot[i]);
    v->Additionalfooter = def.Additionalfooter;
    if (v->Additionalfooter)
        for (QString& line : *v->Additionalfooter)
            line = reports::stripLiteralMarks(line);
    // Has to follow all the assignments above, as load() builds the headings, footer and columns
    // from them.
    v->load();
    v->showMaximized();
    return v;
}

}  // namespace common
