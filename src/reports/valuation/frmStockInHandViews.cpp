/*
 * Shows the stock in hand of all items, of one item group or of one consignee, in a grid that can
 * be sorted, dated and refreshed. One class serves two layouts, and store() picks between them for
 * columns, row positions, settings and refresh rules. The opener sets the public members and calls
 * start(), which reads the settings and ends in revisegrid(). That method is the single path for
 * each later change too: it collects the parameters, reads the balances, resets the grid and fills
 * it. The sort order, the picked date and the group list are kept in the window, so a refresh
 * repeats the same view.
 */
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/WindowParts.h"

#include "admin/tuning/systune.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"
#include "reports/PrintReport.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"

#include <QCheckBox>
#include <QDialog>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <cmath>

using namespace valrep;

namespace {

controls::zuTextBox* widthBox(QWidget* parent, QFormLayout* l, const char* name, const char* label, const char* value)
{
    return reports::parts::widthField(parent, l, name, QString::fromLatin1(label), QString::fromLatin1(value));
}

} // namespace

// ---------------------------------------------------------------------------

sihandSTORE::sihandSTORE(QWidget* parent, ItemMaster master)
    : reports::ReportWindow(parent)
    , m_master(master)
{
    setObjectName(store() ? QStringLiteral("sihandSTORE") : QStringLiteral("sihand"));
    setWindowTitle(QStringLiteral("Stock In Hand"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    Check1 = new QCheckBox(QStringLiteral("Show Items  with  0 balance"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CHKREFRESHFORM = new QCheckBox(QStringLiteral("Automaticalliy Refresh this form"), this);
    CHKREFRESHFORM->setObjectName(QStringLiteral("CHKREFRESHFORM"));
    // The other form has no use for this box, since changeEvent() refreshes it on each activation
    // anyway.
    CHKREFRESHFORM->setVisible(store());
    tunein = new QPushButton(QStringLiteral("Tunning"), this);
    tunein->setObjectName(QStringLiteral("tunein"));
    range = new QPushButton(store() ? QStringLiteral("Range") : QStringLiteral(" Range"), this);
    range->setObjectName(QStringLiteral("range"));
    range->setFlat(true);
    tDate = new QLabel(this);
    tDate->setObjectName(QStringLiteral("tDate"));
    // The label stays hidden until range_Click() sets a date, and asOnDate() takes a hidden label
    // as "no date".
    tDate->hide();
    btotal = new QLabel(this);
    btotal->setObjectName(QStringLiteral("btotal"));
    Frame2 = new QGroupBox(QStringLiteral("Adjust the width of columns"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* wl = new QFormLayout(Frame2);
    zulcode = widthBox(Frame2, wl, "zulcode", "Code", "15");
    zulname = widthBox(Frame2, wl, "zulname", "Name", "25");
    zulbal = widthBox(Frame2, wl, "zulbal", "Balance", "15");
    zulgrp = widthBox(Frame2, wl, "zulgrp", "Grp", "10");
    tbarcode = widthBox(Frame2, wl, "tbarcode", "BarCode", "7");
    // The barcode width is offered only where a barcode column can appear. The form layout made
    // the caption, so it has to be looked up and hidden along with the box.
    const bool barcode = store() && common::isYes(common::getTuningValue(QStringLiteral("Sygmbar")));
    tbarcode->setVisible(barcode);
    if (auto* lbl = wl->labelForField(tbarcode))
        lbl->setVisible(barcode);
    Frame2->hide();
    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* head = new QHBoxLayout;
    head->addWidget(Label2, 1);
    head->addWidget(range);
    head->addWidget(tDate);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Check1);
    foot->addWidget(CHKREFRESHFORM);
    foot->addWidget(tunein);
    foot->addWidget(new QLabel(QStringLiteral("Press F5  To Adjust Width of Report Column"), this));
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral(" Total :"), this));
    foot->addWidget(btotal);
    foot->addWidget(PrintFrame1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addWidget(Frame2);
    layout->addLayout(foot);
    resize(1000, 620);

    // This comes after the width boxes have been created, so that they exist when the stored
    // values are loaded.
    common::loadFormTags(this, QStringLiteral("zul"));
    // The clicked signal comes from the user only. When start() ticks the box by setChecked(), no
    // signal is sent and the balances are not read an extra time.
    connect(Check1, &QCheckBox::clicked, this, &sihandSTORE::revisegrid);
    connect(range, &QPushButton::clicked, this, &sihandSTORE::range_Click);
    connect(tunein, &QPushButton::clicked, this, &sihandSTORE::tunein_Click);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, &sihandSTORE::grid_DblClick);
    // Enter on a row does what a double click does, so the ledger and the
    // sort by a heading are reached from the keyboard too.
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13) {
            // The key is cleared so that it counts as handled and the grid does nothing more with
            // it.
            k = 0;
            grid_DblClick();
        }
    });
}

sihand::sihand(QWidget* parent)
    : sihandSTORE(parent, ItemMaster::Billing)
{
}

// The group comes before the consignee when both are set, and a plain listing is the last choice.
void sihandSTORE::setHeading(const QString& date)
{
    if (isgrp)
        Label2->setText(QStringLiteral(" Stock In Hand As On ") + date + QStringLiteral(" For Item Group ") + grp);
    else if (consigne)
        Label2->setText(QStringLiteral(" Consigne Stock Of  ") + ANAME + QStringLiteral(" As On ") + date);
    else
        Label2->setText(QStringLiteral(" Stock In Hand As On ") + date);
}

// Needs acode, grp, isgrp, consigne, showzero and the other public members set beforehand. Calling
// it again reads the settings anew and forgets that a range was picked for printing.
void sihandSTORE::start()
{
    // From here on an activation of the window may refresh the grid, and firstShown() will not
    // start it a second time.
    m_started = true;
    m_baldec = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("3"))));
    m_qty2dec = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecqty2"), QStringLiteral("3"))));
    m_unitmode = int(common::toDouble(common::getTuningValue(QStringLiteral("syisbunit"), QStringLiteral("2"))));
    m_rangeset = false;
    // A failure to read the last voucher date does not stop the listing; today's date then stands
    // in the heading.
    try {
        m_lastvdate = common::lastVoucherDate();
    } catch (const vb::Error&) {
        m_lastvdate = reports::parts::dayText(QDate::currentDate());
    }
    setHeading(m_lastvdate);
    if (showzero)
        Check1->setChecked(true);
    // The group and its subgroups are worked out once here, and each refresh reuses them. If that
    // fails, the message is shown and the list stays empty.
    m_groups.clear();
    if (isgrp && !grp.trimmed().isEmpty()) {
        try {
            m_groups = groupWithSubgroups(grp);
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
    }
    revisegrid();
}

QDate sihandSTORE::asOnDate() const
{
    // isHidden() tells whether the label itself was hidden, so the test holds even while the
    // window is not yet on screen; isVisible() would be false then.
    if (!tDate->text().trimmed().isEmpty() && !tDate->isHidden())
        return reports::parts::dayFromText(tDate->text());
    // With no date picked, a day far ahead is used, so the balances are not cut off at today.
    return QDate(2099, 1, 1);
}

// Follows from the three rows that sinhandload() leaves: the store form puts its first item in row
// 2, above the closing empty row, while the other appends after row 2. A change to either method
// has to be matched here.
int sihandSTORE::firstItemRow() const
{
    return store() ? 2 : 3;
}

void sihandSTORE::revisegrid()
{
    ItemBalanceParams p;
    p.asOn = asOnDate();
    p.showZero = Check1->isChecked();
    p.account = acode;
    p.order = m_sort.order;
    p.orderDir = m_sort.orderDir;
    p.saleAccount = ISSALEAC;
    p.consignee = consigne;
    p.groups = m_groups;
    // After a failed read this stays empty, so the grid is still reset and shows headings and a
    // zero total, not the figures of an earlier request.
    QVector<ItemBalance> rows;
    try {
        rows = itemBalances(m_master, p);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    // The reset must come first, because refreshgrid() adds its rows to those already in the grid.
    sinhandload();
    refreshgrid(rows);
}

void sihandSTORE::sinhandload()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    g->clear();
    // The six-column form ends at the group, so cBarcode must not be used on its grid; the loop
    // below stops at cols() for the same reason.
    g->setCols(store() ? 7 : 6);
    g->setRows(3);
    g->setFixedRows(1);
    const char* heads[] = {"Code", "Name", "Balance", "", "", "Group", "Barcode"};
    // Width 0 hides a column: the two extra balances and the barcode start hidden and are opened
    // below when their settings say yes.
    const int widths[] = {store() ? 1800 : 1500, 6000, 1800, 0, 0, store() ? 1800 : 2000, 0};
    for (int c = 0; c < g->cols(); ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        g->setColWidth(c, widths[c]);
        g->setCellFontBoldAt(0, c, true);
    }
    // Setting number n belongs to grid column n + 1, so syimbalfl2 opens column 3 and syimbalfl3
    // column 4. sihandreport() relies on these widths for the non-store form.
    for (int n : {2, 3}) {
        if (common::isYes(common::getTuningValue(QStringLiteral("syimbalfl%1").arg(n)))) {
            g->setTextMatrix(0, n + 1, QStringLiteral("Balance (")
                                           + common::getTuningValue(QStringLiteral("syimblfl%1ca").arg(n)).trimmed()
                                           + QLatin1Char(')'));
            g->setColWidth(n + 1, store() || n == 2 ? 1800 : 2000);
        }
    }
    if (store() && common::isYes(common::getTuningValue(QStringLiteral("sygmbar"))))
        g->setColWidth(cBarcode, 1800);
    if (!store()) {
        g->setTextMatrix(0, cBarcode - 1, QStringLiteral("Group"));
        for (int c = cBal; c <= cBal3; ++c)
            g->setColAlignment(c, 7);
    }
}

void sihandSTORE::refreshgrid(const QVector<ItemBalance>& rows)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // The test turns a negative zero into a plain one before formatting.
    auto fmt = [](double v, int style, int dec) {
        return common::formatAmount(v == 0 ? 0.0 : v, style, false, true, 0, true, true, dec, false, false);
    };
    for (const ItemBalance& r : rows) {
        QStringList cells{r.code, r.name};
        if (store()) {
            cells << fmt(r.balance, showbalasint ? 1 : 2, 3);
            // When the second and third balance are null, the store form shows them as formatted
            // zeros.
            cells << (r.balance23Null ? fmt(0, 2, 3) : fmt(r.balance2, 2, 3));
            cells << (r.balance23Null ? fmt(0, 2, 3) : fmt(r.balance3, 2, 3));
            cells << r.grp << QString();
            // Inserted above the closing empty row.
            const int at = g->rows() - 1;
            // With 3 rows the first item takes row 2 and a new empty row 3 closes the grid; the
            // second item then takes row 3.
            g->setRows(g->rows() + 1);
            for (int c = 0; c < cells.size(); ++c) {
                g->setTextMatrix(at + 1, c, QString());
                g->setTextMatrix(at, c, cells[c]);
            }
        } else {
            cells << fmt(r.balance, 1, m_baldec) << fmt(r.balance2, 2, m_qty2dec) << fmt(r.balance3, 2, -1) << r.grp;
            const int at = g->rows();
            g->setRows(at + 1);
            for (int c = 0; c < cells.size(); ++c)
                g->setTextMatrix(at, c, cells[c]);
        }
    }
    // The total is taken from the cell texts, so it agrees with the rounded balances on screen.
    // Empty cells, such as the spacer rows, are passed over.
    double total = 0;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->textMatrix(r, cBal).isEmpty())
            total += common::toDouble(g->textMatrix(r, cBal));
    btotal->setText(vb::format(total, QStringLiteral("##,##,##0.00")));
}

void sihandSTORE::range_Click()
{
    // Esc in the dialog keeps the listing as it is.
    const std::optional<QDate> d = askRangeDate(this);
    if (!d)
        return;
    // Tells sihandreport() to print the picked date in place of the last voucher date.
    m_rangeset = true;
    // The label has to be filled and shown before revisegrid() runs, as asOnDate() looks at both.
    tDate->setText(reports::parts::dayText(*d));
    tDate->show();
    setHeading(tDate->text());
    revisegrid();
}

// The consignee settings: the "sycg" rows of systun in the settings grid;
// the cache is rebuilt when it closes, so the new values count at once.
void sihandSTORE::tunein_Click()
{
    // The button has an effect only in the consignee view.
    if (!consigne)
        return;
    std::unique_ptr<QWidget> f(ui::createForm(QStringLiteral("systune")));
    if (!f) {
        ui::dialogs().msgBox(QStringLiteral("The consignee settings are not available in this version"));
        return;
    }
    try {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select descr,value from systun where code like 'sycg%' "),
                              db::CursorType::Keyset, db::LockType::Optimistic);
        // The settings form works on this record set through a pointer, so the record set must
        // stay open as long as the form is in use.
        if (auto* tune = qobject_cast<systune*>(f.get()))
            tune->rsx = &rs;
        f->setWindowTitle(QStringLiteral("Tunning For Consigne Sale"));
        if (auto* heading = f->findChild<QLabel*>(QStringLiteral("Label1")))
            heading->setText(QStringLiteral("Tunning For Consigne Ledger"));
        if (auto* d = qobject_cast<QDialog*>(f.get()))
            ui::dialogs().showModal(d);
        // The form goes first, because it still points to the record set that is closed next.
        f.reset();
        rs.close();
        common::reloadTuning();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

bool sihandSTORE::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        if (reports::parts::togglePanel(Frame2))
            zulcode->setFocus();
        return true;
    case Qt::Key_F2:
        // F2 belongs to the store form; in the other it falls through to the base window like any
        // unhandled key.
        if (store()) {
            batchStock_Key();
            return true;
        }
        break;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}

void sihandSTORE::changeEvent(QEvent* event)
{
    reports::ReportWindow::changeEvent(event);
    // Coming back to the window, for example from a ledger opened out of it, reads the balances
    // again. The store form does so only when its box is ticked, and neither does before start()
    // has set the parameters.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_started
        && (!store() || CHKREFRESHFORM->isChecked()))
        revisegrid();
}

void sihandSTORE::firstShown()
{
    // Opened by name without members set: the plain listing.
    if (!m_started)
        start();
}
