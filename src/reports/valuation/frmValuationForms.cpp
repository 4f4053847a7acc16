/*
 * Values the stock on a chosen day at a chosen rate basis. The selection window, sinformval, opens
 * either the valuation window or the opening stock window, depending on nform. sinvalue runs the
 * valuation on a separate connection and keeps the result in m_val, which the grid, the totals,
 * the rate editor and the printed report all share. Grid row r shows m_val.rows[r - 1], and code
 * that changes either side has to keep that match.
 */
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"
#include "reports/LongReport.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "controls/formservices.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OwnCheck.h"
#include "reports/valuation/frmopstk.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace valrep;
using namespace reports::parts;

namespace {

// Object name and starting width of each print column. The kLabels array in the sinvalue
// constructor pairs with this by position, and buildValuationReport finds the boxes by these
// names, so the three must change together.
const std::pair<const char*, const char*> kWidthBoxes[] = {
    {"zucode", "10"}, {"zuName", "25"}, {"zuRate", "10"}, {"zuBalance", "12"}, {"zuAmt", "14"}, {"zuRst", "7"}};

QLineEdit* readOnlyBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

sinvalue::sinvalue(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("sinvalue"));
    setWindowTitle(QStringLiteral("Stock  Valuation"));
    auto* Label2 = new QLabel(QStringLiteral("Stock  Valuation"), this);
    tdate = new QLabel(this);
    tdate->setObjectName(QStringLiteral("tdate"));
    Check1 = new QCheckBox(QStringLiteral("Show Items  with  0 balance"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = new QPushButton(QStringLiteral("Change  Date"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* head = new QHBoxLayout;
    head->addWidget(Label2);
    head->addWidget(tdate);
    head->addStretch(1);
    head->addWidget(Check1);
    head->addWidget(Command1);
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    // A child of the grid, so the colPos and rowPos values used in openRateEditor serve directly
    // as its position.
    zutxtedit = new controls::zuTextBox(MSHFlexGrid1);
    zutxtedit->setObjectName(QStringLiteral("zutxtedit"));
    zutxtedit->setNumeric(true, 4, false);   // a rate: never below zero
    zutxtedit->hide();
    tvalue = readOnlyBox(this, "tvalue");
    lbltotQty = readOnlyBox(this, "lbltotQty");
    SearchFrame = new QGroupBox(QStringLiteral("Search"), this);
    SearchFrame->setObjectName(QStringLiteral("SearchFrame"));
    txtsearchcode = new QLineEdit(SearchFrame);
    txtsearchcode->setObjectName(QStringLiteral("txtsearchcode"));
    cmdSearch = new QPushButton(QStringLiteral("Search"), SearchFrame);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    auto* sl = new QHBoxLayout(SearchFrame);
    sl->addWidget(new QLabel(QStringLiteral("Item Code"), SearchFrame));
    sl->addWidget(txtsearchcode);
    sl->addWidget(cmdSearch);
    SearchFrame->hide();
    AdjustWidthFrame = new QGroupBox(QStringLiteral("AdjustWidth"), this);
    AdjustWidthFrame->setObjectName(QStringLiteral("AdjustWidthFrame"));
    auto* wl = new QFormLayout(AdjustWidthFrame);
    static const char* kLabels[] = {"Code", "Name", "Rate", "Balance", "Amount", "Rate Status"};
    int i = 0;
    for (const auto& [name, value] : kWidthBoxes)
        widthField(AdjustWidthFrame, wl, name, QString::fromLatin1(kLabels[i++]), QString::fromLatin1(value));
    AdjustWidthFrame->hide();
    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Total Value"), this));
    foot->addWidget(tvalue);
    foot->addWidget(new QLabel(QStringLiteral("Total Qty"), this));
    foot->addWidget(lbltotQty);
    auto* lblSearch = new QPushButton(QStringLiteral("Want To Search, Click Here"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setFlat(true);
    foot->addWidget(lblSearch);
    foot->addWidget(new QLabel(QStringLiteral("F5: Adjust Widths"), this));
    foot->addStretch(1);
    foot->addWidget(PrintFrame1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addWidget(SearchFrame);
    layout->addWidget(AdjustWidthFrame);
    layout->addLayout(foot);
    resize(1000, 640);

    common::loadFormTags(this, QStringLiteral("zu"));
    connect(Check1, &QCheckBox::clicked, this, &sinvalue::refreshform);
    connect(Command1, &QPushButton::clicked, this, &sinvalue::Command1_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &sinvalue::cmdSearch_Click);
    connect(lblSearch, &QPushButton::clicked, this, [this] {
        SearchFrame->show();
        txtsearchcode->setFocus();
    });
    // Rates can be typed over only on the ASK RATE basis and in the rate column. A digit replaces
    // the old rate, any other key keeps it: on a cell holding 12.50, pressing 7 opens the box with
    // 7, pressing a letter opens it with 12.50. Zeroing k, which is passed by reference, marks the
    // key as used.
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k > 0 && m_val.params.basis.trimmed().toUpper() == QLatin1String("ASK RATE")
            && MSHFlexGrid1->col() == vRate) {
            openRateEditor();
            zutxtedit->setText(QChar(k).isDigit() ? QString(QChar(k)) : zutxtedit->text());
            k = 0;
        }
    });
    connect(zutxtedit, &QLineEdit::editingFinished, this, [this] {
        if (zutxtedit->isVisible() && !ui::ownCheckMessage(zutxtedit).isEmpty())
            return;   // refused: its own check says why, the box keeps the text
        commitRateEdit();
        MSHFlexGrid1->setFocus();
    });
}

void sinvalue::open(const StockValueRequest& r)
{
    sdate = dayText(r.asOf);
    STOCKVALDATE = r.asOf;
    scode = r.basis;
    grp = r.group;
    RETVALONLY = r.valueOnly;
    start();
}

// The date comes from STOCKVALDATE, not from the text in sdate, so a caller that sets the members
// itself instead of using open must fill STOCKVALDATE first.
void sinvalue::start()
{
    m_asOf = STOCKVALDATE;
    tdate->setText(dayText(m_asOf));
    tdate->show();
    refreshform();
}

void sinvalue::refreshform()
{
    ValuationParams p;
    p.asOf = m_asOf;
    p.basis = scode;
    p.grp = grp;
    p.showZero = Check1->isChecked();
    p.qtyDecimals = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0"))));
    p.rateDecimals = int(common::toDouble(common::getTuningValue(QStringLiteral("SYimrtdecim"), QStringLiteral("2"))));
    Valuation v;
    // The work writes into v by reference, which relies on runReportAside returning only once the
    // work has ended. m_val is replaced only after that; when the run reports false, it becomes an
    // empty valuation that keeps the parameters.
    if (reports::runReportAside(QStringLiteral("Stock valuation"),
                                [&v, p](db::Connection& link) { v = runValuation(p, &link); })) {
        m_val = std::move(v);
    } else {
        m_val = Valuation{};
        m_val.params = p;
    }
    // The reload may put another item on the edited line, so an open rate box must not survive it.
    zutxtedit->hide();
    fillGrid();
}

void sinvalue::fillGrid()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    startGrid(g, kValCols, int(m_val.rows.size()));
    for (int c = 0; c < kValCols; ++c) {
        g->setTextMatrix(0, c, valuationCaption(c));
        g->setCellFontBoldAt(0, c, true);
        g->setColWidth(c, valuationWidth(c));
    }
    for (int i = 0; i < m_val.rows.size(); ++i) {
        for (int c = 0; c < kValCols; ++c)
            g->setTextMatrix(i + 1, c, m_val.rows[i].cells[c]);
        // Stripes are drawn only for lists under 500 lines, and only on the first 400 of them.
        // With 450 lines, grid rows 1, 3 and so on up to 399 turn grey and the rest stay plain.
        if (i % 2 == 0 && m_val.rows.size() < 500 && i < 400)
            for (int c = 0; c < kValCols; ++c)
                g->setCellBackColorAt(i + 1, c, QColor(240, 240, 240));
    }
    g->setRedraw(true);
    tvalue->setText(m_val.totalValueText);
    lbltotQty->setText(m_val.totalQtyText);
}

void sinvalue::Command1_Click()
{
    const std::optional<QDate> d = askRangeDate(this);
    if (!d)
        return;
    // Only m_asOf moves; STOCKVALDATE keeps the date the window was opened with, so calling start
    // again goes back to that one.
    m_asOf = *d;
    tdate->setText(dayText(m_asOf));
    tdate->show();
    refreshform();
}

void sinvalue::cmdSearch_Click()
{
    const QString code = txtsearchcode->text().trimmed().toUpper();
    // The whole code must match, ignoring case and outer spaces: " ab1 " finds AB1, but "ab" does
    // not. The first match wins, and a blank entry matches nothing, so it ends at the message.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (MSHFlexGrid1->textMatrix(r, vCode).trimmed().toUpper() == code && !code.isEmpty()) {
            MSHFlexGrid1->setRowCol(r, vQty);
            MSHFlexGrid1->setTopRow(r);
            MSHFlexGrid1->setFocus();
            return;
        }
    ui::dialogs().msgBox(
        QStringLiteral("Sorry! The Searched Item Code Does not exist. Please Check the Item Code and Retry."),
        ui::MsgButtons::OK, ui::MsgIcon::Information);
}

void sinvalue::openRateEditor()
{
    const int r = MSHFlexGrid1->row();
    if (r < 1 || r > m_val.rows.size())
        return;
    // Remembers the line the box was opened on, so the commit reaches it even if the grid's
    // current row has moved. Grid row 5 is stored as 4, because the heading takes row 0.
    m_editRow = r - 1;
    zutxtedit->setText(MSHFlexGrid1->textMatrix(r, vRate));
    zutxtedit->setGeometry(MSHFlexGrid1->colPos(vRate), MSHFlexGrid1->rowPos(r), 100, 24);
    zutxtedit->show();
    zutxtedit->setFocus();
}

bool sinvalue::commitRateEdit()
{
    // Hiding the box further down can take the focus from it and raise editingFinished again; that
    // second call finds the box hidden and stops here, so a rate is committed once.
    if (!zutxtedit->isVisible() || m_editRow < 0)
        return false;
    // A rate refused stays in its box to be corrected; the line keeps its rate.
    if (const QString why = ui::ownCheckMessage(zutxtedit); !why.isEmpty()) {
        ui::dialogs().msgBox(why);
        zutxtedit->setFocus(Qt::OtherFocusReason);
        zutxtedit->selectAll();
        return false;
    }
    zutxtedit->hide();
    bool ok = false;
    try {
        ok = commitAskRate(m_val, m_editRow, zutxtedit->value());
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    // The new rate changes the line's value and the total value but no quantity, so just these
    // three texts are refreshed from m_val. After a refusal or an error the grid keeps its old
    // figures.
    if (ok) {
        const int r = m_editRow + 1;
        MSHFlexGrid1->setTextMatrix(r, vRate, m_val.rows[m_editRow].cells[vRate]);
        MSHFlexGrid1->setTextMatrix(r, vValue, m_val.rows[m_editRow].cells[vValue]);
        tvalue->setText(m_val.totalValueText);
    }
    m_editRow = -1;
    return ok;
}

int sinvalue::width(const char* name) const
{
    return widthColumns(findChild<controls::zuTextBox*>(QString::fromLatin1(name)));
}

void sinvalue::printreport(QVector<short>& args)
{
    buildValuationReport(args.isEmpty() ? 3 : args[0]);
}

void sinvalue::buildValuationReport(int calltype)
{
    ValuationPrintWidths w;
    w.code = width("zucode");
    w.name = width("zuName");
    w.rate = width("zuRate");
    w.balance = width("zuBalance");
    w.amount = width("zuAmt");
    w.rst = width("zuRst");
    const bool unit = common::toDouble(common::getTuningValue(QStringLiteral("syisbunit"))) > 2;
    // Works on a copy, so the date can be set without touching the loaded result. Rates entered in
    // the grid are already in m_val and therefore print too.
    Valuation v = m_val;
    v.params.asOf = m_asOf;
    try {
        printValuation(calltype, v, w, unit);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

bool sinvalue::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc first drops an open rate edit and only the next press closes the window. The box is
        // hidden before anything else, so an editingFinished raised by the lost focus commits
        // nothing.
        if (zutxtedit->isVisible()) {
            zutxtedit->hide();
            m_editRow = -1;
            return true;
        }
        close();
        return true;
    case Qt::Key_F5:
        togglePanel(AdjustWidthFrame);
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}

sinformval::sinformval(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("sinformval"));
    setWindowTitle(QStringLiteral("Stock Valuation"));
    Label1 = named<QLabel>(this, "Label1");
    sdate = addDate("sdate", QStringLiteral("Date Upto ::"), QDate::currentDate());
    txtGrp = addCode("txtGrp", QStringLiteral("Group         ::"),
                     {QStringLiteral("igroup"), QStringLiteral("code"), QStringLiteral("select * from igroup"),
                      QStringLiteral("code"), QStringLiteral("code`name"), QStringLiteral("Search form")});
    Combo1 = addChoice("Combo1", QStringLiteral("Select       ::"), QStringList());
    Command1 = addShow("Command1", QStringLiteral("Preview"));
    Command2 = addExit("Command2", QStringLiteral("Exit"));
    reportLayout()->insertWidget(0, Label1);
    holdSpareHeight(reportLayout());
    common::loadFormTags(this);
    start();
}

// The constructor already calls this once; after changing nform, call it again to correct the
// heading. Clearing the list first keeps a repeated call from doubling the rate bases, and the
// choice returns to the first one.
void sinformval::start()
{
    Label1->setText(nform == 1 ? QStringLiteral(" Stock Valuation") : QStringLiteral("Opening Stock Valuation"));
    Combo1->clear();
    Combo1->addItems(rateBases());
    Combo1->setCurrentIndex(0);
}

// Returns the new window only when nform is 1. For 2 it opens the opening stock window, which gets
// the date and basis but not the group, and returns null; other values open nothing. In both cases
// the inputs are set before the load starts, and the window is shown after it.
sinvalue* sinformval::Command1_Click()
{
    if (nform == 2) {
        auto* o = new frmopstk(parentWidget());
        o->sdate = dayText(sdate->date());
        o->scode = Combo1->currentText();
        o->start();
        o->show();
        return nullptr;
    }
    if (nform != 1)
        return nullptr;
    auto* v = new sinvalue(parentWidget());
    v->open({sdate->date(), Combo1->currentText(), txtGrp->text(), false});
    v->show();
    return v;
}

bool sinformval::formKeyDown(QKeyEvent* event)
{
    // Calls VqForm directly, so any key handling that ReportWindow adds does not run for this
    // window.
    return closeOrPanelKey(this, event, nullptr) || ui::VqForm::formKeyDown(event);
}
