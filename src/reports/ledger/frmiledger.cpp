/*
 * Shows the movements of one item over a period with a running balance, and opens the document
 * behind a line. The first showing runs Form_Load, which completes the request and fills the grid.
 * Each load follows the same path: calldirect1 fetches the lines into m_result and the grid, then
 * calbal works out the balances from both. The range panel and the transaction-code filter change
 * m_request or m_tcCodes and go down that path again. The stockView flag selects the stock views'
 * columns, their default store and the way documents are opened.
 */
#include "reports/ledger/frmiledger.h"
#include "reports/LongReport.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/ui/Registry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"
#include "session/launchers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>

using namespace ledgerrep;

namespace {

QString dmy(const QDate& d)
{
    return vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

// Builds the widgets and connects them but loads no data. The caller can therefore hand over the
// request between construction and the first showing.
frmiledger::frmiledger(QWidget* parent, bool stockView)
    : reports::ReportWindow(parent)
    , m_stockView(stockView)
    , m_print(std::make_unique<db::Recordset>())
{
    setObjectName(stockView ? QStringLiteral("iledger") : QStringLiteral("frmiledger"));
    setWindowTitle(QStringLiteral("Item Ledger"));
    // F3 is the transaction-code filter here, not the grid search.
    setF3Search(false);
    Label2 = ui::named(new QLabel(this), "Label2");
    pna = ui::named(new QLabel(this), "pna");
    obal = ui::named(new QLabel(this), "obal");
    cbal = ui::named(new QLabel(this), "cbal");
    fdatl = ui::named(new QLabel(this), "fdatl");
    tdatl = ui::named(new QLabel(this), "tdatl");
    Label8 = ui::named(new QPushButton(QStringLiteral("Range"), this), "Label8");
    Label8->setFlat(true);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Account Code:"), this), 0, 0);
    head->addWidget(Label2, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 2);
    head->addWidget(pna, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Opening Balance:"), this), 1, 0);
    head->addWidget(obal, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Closing Balance:"), this), 1, 2);
    head->addWidget(cbal, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("From:"), this), 2, 0);
    head->addWidget(fdatl, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("To:"), this), 2, 2);
    head->addWidget(tdatl, 2, 3);
    head->addWidget(Label8, 2, 4);

    Frame1 = ui::named(new QGroupBox(this), "Frame1");
    frdal = ui::named(new QDateEdit(Frame1), "frdal");
    todal = ui::named(new QDateEdit(Frame1), "todal");
    for (QDateEdit* d : {frdal, todal})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rcal = ui::named(new QPushButton(QStringLiteral("&Recalculate"), Frame1), "rcal");
    auto* range = new QHBoxLayout(Frame1);
    range->addWidget(new QLabel(QStringLiteral("From:"), Frame1));
    range->addWidget(frdal);
    range->addWidget(new QLabel(QStringLiteral("To:"), Frame1));
    range->addWidget(todal);
    range->addWidget(rcal);
    Frame1->hide();

    Frame2 = addWidthPanel("Frame2", QStringLiteral("Adjust The Width Of Columns"),
                           {{&zuldate, "zuldate", "Date"},
                            {&zulbillno, "zulbillno", "Billno"},
                            {&zulname, "zulname", "Name"},
                            {&zulreceive, "zulreceive", "Receive"},
                            {&zulissue, "zulissue", "Issue"},
                            {&zulbalance, "zulbalance", "Balance"}},
                           QString());

    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Frame1);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addWidget(Frame2);
    layout->addWidget(PrintFrame1);
    resize(1000, 600);

    connect(Label8, &QPushButton::clicked, this, [this] { Frame1->setVisible(!Frame1->isVisible()); });
    connect(rcal, &QPushButton::clicked, this, &frmiledger::rcal_Click);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, &frmiledger::ShowDetail);
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13)
            ShowDetail();
    });
    // The width panel closes as soon as the focus goes to the grid or the range controls.
    for (QWidget* w : std::initializer_list<QWidget*>{MSHFlexGrid1, frdal, todal, rcal})
        onGotFocus(w, [this] { Frame2->hide(); });
}

frmiledger::~frmiledger() = default;

// The flag keeps a later showing from loading again, which would reset the widths and the range.
void frmiledger::firstShown()
{
    if (!m_loaded)
        Form_Load();
}

// The start comes from a setting, with the zero date as the fallback.
QDate frmiledger::finYearStart() const
{
    return common::toDate(common::getTuningValue(QStringLiteral("sylmfnyrst"), QString()), vb::zeroDateTime()).date();
}

void frmiledger::Form_Load()
{
    m_loaded = true;
    // The default widths go in first, so that loadFormTags, which is given the "zul" prefix of
    // these boxes, has the last word.
    zuldate->setText(QStringLiteral("11"));
    zulbillno->setText(QStringLiteral("10"));
    zulname->setText(QStringLiteral("25"));
    zulreceive->setText(QStringLiteral("10"));
    zulissue->setText(QStringLiteral("10"));
    zulbalance->setText(QStringLiteral("15"));
    common::loadFormTags(this, QStringLiteral("zul"));
    syimblfl2ca = common::getTuningValue(QStringLiteral("syimblfl2ca"), QString());
    syimblfl3ca = common::getTuningValue(QStringLiteral("syimblfl3ca"), QString());
    // These four captions belong to grid columns 10 to 13 in this order. A blank one hides its
    // column.
    m_captions = {common::getTuningValue(QStringLiteral("syiscodefl1"), QString()),
                  common::getTuningValue(QStringLiteral("syiscodefl2"), QString()), syimblfl2ca, syimblfl3ca};
    // A reference, so the values completed below land in m_request, where calldirect1 reads them.
    first::ItemLedgerRequest& r = m_request;
    Label2->setText(r.item);
    if (gDbConnection) {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select name from MediMast where code = ?"),
                                                        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {r.item});
        // An unknown code leaves the name that came with the request.
        if (!rs.eof())
            r.name = common::toText(rs.value(0));
    }
    pna->setText(r.name);
    // A request without an end date runs to a far future day, so that no line is cut off at the
    // end. The date is put into todal below, because calldirect1 takes the end date from that box.
    if (!r.to.isValid())
        r.to = QDate(2099, 1, 1);
    // The stock views pass no store: their ledger is the login store's.
    if (m_stockView && r.store.trimmed().isEmpty())
        r.store = gStoreGroup;
    // Checked after the stock views have received the login store, so they warn only if that is
    // blank as well. The message is a notice and loading continues.
    if (r.store.trimmed().isEmpty())
        ui::dialogs().msgBox(QStringLiteral("You are viewing entry for Blank Storecode "), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
    if (!r.from.isValid())
        r.from = finYearStart();
    // The box opens on the start of the financial year even if the request names another start.
    // The first load uses the request's date; this box counts once Recalculate is pressed.
    frdal->setDate(finYearStart());
    todal->setDate(r.to);
    // True when the setting rounds to more than 2; the default of 2 gives false.
    m_bunit3 = std::lround(common::toDouble(common::getTuningValue(QStringLiteral("syisbunit"), QStringLiteral("2")))) > 2;
    // The order matters: calbal reads the grid rows and the opening balance that calldirect1
    // leaves behind.
    mshflexgridLoad();
    calldirect1();
    calbal();
}

// Resets the grid to its captions and one blank row, and sets the widths. It is also called before
// each fill, so lines from an earlier period do not remain.
void frmiledger::mshflexgridLoad()
{
    const int cols = ledgerCols(m_stockView);
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setCols(cols);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    const QStringList heads = ledgerHeadings(m_stockView, m_captions);
    // The table has 18 entries, so ledgerCols must not return more than that. The zeros at 10 to
    // 14 are replaced in the loop below; a width of 0 hides a column.
    static const int widths[] = {1200, 1500, 1500, 2000, 3000, 0, 1500, 500, 3500, 1500, 0, 0, 0, 0, 0, 1200, 1800, 1800};
    const bool subParty = common::getTuningValue(QStringLiteral("Sylmsubparty"), QString()).trimmed().toUpper()
                          == QLatin1String("Y");
    for (int c = 0; c < cols; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, heads.value(c));
        int w = widths[c];
        if (c >= 10 && c <= 13)
            w = m_captions.value(c - 10).trimmed().isEmpty() ? 0 : 1000;
        if (c == 14)
            w = subParty ? 3000 : 0;
        MSHFlexGrid1->setColWidth(c, w);
        if (c <= 9)
            MSHFlexGrid1->setCellFontBoldAt(0, c, true);
    }
}

// Loads the lines for the current request and filter. The start date comes from m_request but the
// end date is read from todal each time, so a caller who wants another end date must set the box.
void frmiledger::calldirect1()
{
    if (!m_request.from.isValid())
        m_request.from = finYearStart();
    m_request.to = todal->date().isValid() ? todal->date() : common::getServerDate().date();
    const QDate from = m_request.from, to = m_request.to;
    // 1 January 1900 stands for no lower limit, so the label stays blank instead of showing that
    // date.
    fdatl->setText(from == QDate(1900, 1, 1) ? QString() : dmy(from));
    tdatl->setText(dmy(to));
    LedgerParams p;
    p.item = m_request.item;
    p.store = m_request.store;
    p.from = from;
    p.to = to;
    p.tcCodes = m_tcCodes;
    p.account = m_request.account;
    p.stockView = m_stockView;
    p.qty2 = m_request.qty2;
    p.bunit3 = m_bunit3;
    LedgerResult r;
    // A busy item's years of lines may take longer than the server is given
    // to answer.
    if (!reports::runReportAside(QStringLiteral("Item ledger"), [&r, p](db::Connection& link) { r = loadItemLedger(p, &link); }))
        return;
    obal->setText(r.obal);
    // Kept for calbal, which needs the opening balance as a number and as text.
    m_result = r;
    // A period without lines shows an empty ledger rather than the last one.
    mshflexgridLoad();
    if (r.cells.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No data found"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    MSHFlexGrid1->setRedraw(false);
    // One row for the captions and one blank row at the end: 3 lines make 5 rows, with the lines
    // in rows 1 to 3. calbal relies on that last row being blank and skips it.
    MSHFlexGrid1->setRows(int(r.cells.size()) + 2);
    for (int i = 0; i < r.cells.size(); ++i) {
        for (int c = 0; c < r.cells[i].size(); ++c) {
            MSHFlexGrid1->setTextMatrix(i + 1, c, r.cells[i][c]);
            MSHFlexGrid1->setCellBackColorAt(i + 1, c, r.colours[i]);
        }
    }
    MSHFlexGrid1->setRedraw(true);
}

// Takes the first four columns of each line, lets runBalances fill in the running balance and
// writes column 3 back. With no lines the closing balance is the opening balance.
void frmiledger::calbal()
{
    QVector<QVector<QString>> cells;
    for (int r = 1; r < MSHFlexGrid1->rows() - 1; ++r) {
        QVector<QString> row(4);
        for (int c = 0; c < 4; ++c)
            row[c] = MSHFlexGrid1->textMatrix(r, c);
        cells << row;
    }
    const QString last = runBalances(cells, m_result.openbal, m_bunit3);
    for (int r = 0; r < cells.size(); ++r)
        MSHFlexGrid1->setTextMatrix(r + 1, 3, cells[r][3]);
    cbal->setText(cells.isEmpty() ? m_result.obal : last);
}

// An unusable start date means from 1 January 1900 and an unusable end date means up to today.
// Equal dates pass the check and give the ledger of a single day.
void frmiledger::rcal_Click()
{
    const QDate from = frdal->date().isValid() ? frdal->date() : QDate(1900, 1, 1);
    const QDate to = todal->date().isValid() ? todal->date() : QDate::currentDate();
    m_request.from = from;
    m_request.to = to;
    fdatl->setText(dmy(from));
    tdatl->setText(dmy(to));
    if (to < from) {
        ui::dialogs().msgBox(QStringLiteral("Wrong Range"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    calldirect1();
    calbal();
}

// The codes stay in m_tcCodes, so a later Recalculate keeps the filter. An empty choice changes
// nothing, and therefore does not remove a filter already set. The names are used just for the
// window title.
void frmiledger::applyTcFilter(const QStringList& codes, const QString& names)
{
    if (codes.isEmpty())
        return;
    m_tcCodes = codes;
    mshflexgridLoad();
    calldirect1();
    calbal();
    setWindowTitle(QStringLiteral("ITEM LEDGER SHOWING ") + names);
}

void frmiledger::filterByTc()
{
    QWidget* dlg = session::createScreen(QStringLiteral("frmseltc"));   // every account's codes
    // "Select All" hands back no choice: the filter stays as it was.
    bool all = false;
    // The handler writes to a local variable by reference. That works because the dialog runs
    // modally and is finished before this method returns.
    if (auto* selectAll = dlg->findChild<QPushButton*>(QStringLiteral("Command1")))
        connect(selectAll, &QPushButton::clicked, dlg, [&all] { all = true; });
    if (session::showScreenModal(dlg) < 0)
        return;
    // The code list hands back its ticks: each box carries its code as its tag.
    QStringList codes, names;
    for (QCheckBox* box : dlg->findChildren<QCheckBox*>())
        if (box->isChecked() && !all) {
            codes << box->property("tag").toString().trimmed();
            names << box->text();
        }
    // Deleted only after its boxes have been read; the lists hold their own copies of the texts.
    delete dlg;
    applyTcFilter(codes, names.join(QLatin1Char(',')));
}

// Opens the document of the current line, taking the transaction code from column 7 and the bill
// number from column 9. The caption row is ignored. If opening raises an error, the user sees a
// short message and the details go to the log.
void frmiledger::ShowDetail()
{
    const int r = MSHFlexGrid1->row();
    if (r < 1 || r >= MSHFlexGrid1->rows())
        return;
    try {
        const QString tc = MSHFlexGrid1->textMatrix(r, 7);
        const QString billno = MSHFlexGrid1->textMatrix(r, 9);
        // Both views pass code and number, but the ordinary ledger also passes column 16 of the
        // line.
        if (m_stockView)
            first::openDocumentFromRegister(tc, billno, QString());
        else
            first::openDocumentFromItemLedger(tc, billno, MSHFlexGrid1->textMatrix(r, 16));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("There is nothing to Show"));
        common::logCaughtError(e, 1, QStringLiteral("Dblclick on flexgrid  in iledger"), false);
    }
}

// Esc and F3 end here with true, so the base window does not handle them a second time; other keys
// go on to it.
bool frmiledger::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F3:
        filterByTc();
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}

// Creates the stock view's ledger by its registered name, shows it and returns it. The result is
// null when no such form can be created, so callers must check it.
QWidget* showStockViewLedger(const first::ItemLedgerRequest& request, const QString& toLabel)
{
    QWidget* f = ui::createForm(QStringLiteral("iledger"));
    if (!f) {
        ui::dialogs().msgBox(QStringLiteral("The item ledger is not available in this version"));
        return nullptr;
    }
    // The form arrives as a plain widget, so the cast finds out whether it accepts a request. This
    // has to happen before show, because the first showing loads the data from that request.
    if (auto* taker = dynamic_cast<session::TakesRequest<first::ItemLedgerRequest>*>(f))
        taker->takeRequest(request);
    if (auto* label = f->findChild<QLabel*>(QStringLiteral("tdatl")))
        label->setText(toLabel);
    f->show();
    return f;
}
