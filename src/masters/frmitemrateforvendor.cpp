/*
 * Lets the clerk enter an item code, checks it against the item table and lists the vendors
 * holding a rate for it, ordered by vendor code. Leaving the code field runs validateItem, which
 * settles the code and empties the grid; Command1_Click then fills the grid for that code.
 * printreport runs the same query again with the code in the field, so a printout does not depend
 * on what the grid shows. RateListFrame supplies the print frame and the boxes that hold the
 * printed column widths.
 */
#include "masters/frmitemrateforvendor.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/secrets.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "masters/ListReport.h"
#include "masters/RateListFrame.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A rate whose vendor has no account is not listed.
const QString kVendors = QStringLiteral(
    "select client.code, client.name, client.addr1, client.phone1, VendorItemRate.rate from VendorItemRate "
    "inner join client on client.code = VendorItemRate.acode where VendorItemRate.icode = ? order by client.code");

} // namespace

frmitemrateforvendor::frmitemrateforvendor(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmitemrateforvendor"));
    setWindowTitle(QStringLiteral("Search for Item for Vendor Rates"));

    auto* header = new QGroupBox(this);
    txtitem = new QLineEdit(header);
    txtitem->setObjectName(QStringLiteral("txtitem"));
    lblIname = new QLabel(header);
    lblIname->setObjectName(QStringLiteral("lblIname"));
    Command1 = new QPushButton(QStringLiteral("Show Detail"), header);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* headRow = new QHBoxLayout(header);
    headRow->addWidget(new QLabel(QStringLiteral("Item Code"), header));
    headRow->addWidget(txtitem);
    headRow->addWidget(lblIname, 1);
    headRow->addWidget(Command1);

    auto* heading = new QLabel(QStringLiteral("Search for Item Vendor Rates"), this);
    heading->setObjectName(QStringLiteral("lblheading"));
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));

    // The order of this list fixes the index given to m_frame.width below. Name comes first and
    // code second, the reverse of the grid columns, so a reordered entry needs its index changed
    // too.
    m_frame.build(this, header, heading, MSHFlexGrid1, QStringLiteral("Adjust width"),
                  {{"zuname", QStringLiteral("Vendor Name")},
                   {"zucode", QStringLiteral("Vendor Code")},
                   {"zuaddress", QStringLiteral("Vendor Address")},
                   {"zuphone", QStringLiteral("Vendor Phone")},
                   {"zurate", QStringLiteral("Vendor Rate")}},
                  {QStringLiteral("F5: To Adjust Widths")});
    frameAdjustwidth = m_frame.frameAdjustwidth;
    PrintFrame1 = m_frame.PrintFrame1;
    zuname = m_frame.width(0);
    zucode = m_frame.width(1);
    zuaddress = m_frame.width(2);
    zuphone = m_frame.width(3);
    zurate = m_frame.width(4);

    connect(Command1, &QPushButton::clicked, this, &frmitemrateforvendor::Command1_Click);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    // A cancel set by validateItem is how a failed lookup refuses the entry.
    onValidate(txtitem, [this](bool& cancel) { validateItem(cancel); });

    // Two rows, heading and one blank line, must exist before gridload, which fixes the heading
    // row only when there is more than one row.
    MSHFlexGrid1->setRows(2);
    gridload();
    PrintFrame1->setHostForm(this);
    // The zero timer puts off the focus until the event loop runs, after the constructor has
    // finished.
    QTimer::singleShot(0, this, [this] { setFocusTo(txtitem); });
}

// Sets the columns, headings and widths without touching the data rows, so it can run again after
// each clear or fill.
void frmitemrateforvendor::gridload()
{
    MSHFlexGrid1->setCols(5);
    MSHFlexGrid1->setFixedCols(0);
    // The heading is fixed only if a row remains below it: 2 rows give 1 fixed row, 1 row gives 0.
    MSHFlexGrid1->setFixedRows(MSHFlexGrid1->rows() > 1 ? 1 : 0);
    const char* heads[] = {"Vendor Code", "Vendor Name", "Vendor Address", "Vendor Phone", "Vendor Rate"};
    const int widths[] = {1400, 3000, 3200, 1600, 2000};
    for (int c = 0; c < 5; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        MSHFlexGrid1->setColWidth(c, widths[c]);
    }
}

void frmitemrateforvendor::validateItem(bool& cancel)
{
    try {
        const QString code = common::lookupTextCode(
            txtitem->text(), {QStringLiteral("medimast"), QStringLiteral("code"), QStringLiteral("select * from medimast"),
                              QStringLiteral("name"), QStringLiteral("code`name"), QStringLiteral("Search form")});
        // The code the lookup returns replaces what was typed, so the later query and the printout
        // use the settled code.
        txtitem->setText(code);
        db::Recordset rs = common::connectionOr(nullptr).openRecordset(
            QStringLiteral("select name from MediMast where code = ?"), db::CursorType::Static, db::LockType::ReadOnly,
            {code});
        if (!rs.eof())
            lblIname->setText(common::toText(rs.value(0), QString()));
    } catch (const vb::Error& e) {
        // The message passes through scrubSecrets because a database error text may carry
        // connection details.
        ui::dialogs().msgBox(common::scrubSecrets(e.description()));
        cancel = true;
        return;
    }
    // Vendors listed for the former item must not stand under the new code; gridload then writes
    // the headings back.
    MSHFlexGrid1->clear();
    gridload();
}

void frmitemrateforvendor::Command1_Click()
{
    try {
        db::Recordset rs = common::connectionOr(nullptr).openRecordset(
            kVendors, db::CursorType::Static, db::LockType::ReadOnly, {txtitem->text()});
        // All rows are fetched first because their count sizes the grid: 3 vendors make 4 rows,
        // with row 0 for the headings.
        const auto rows = rs.rows();
        if (!rows.isEmpty()) {
            MSHFlexGrid1->clear();
            MSHFlexGrid1->setRows(int(rows.size()) + 1);
            // Cells are filled by position, so the select list of kVendors must keep the order of
            // the headings in gridload: code, name, address, phone, rate.
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < 5; ++c)
                    MSHFlexGrid1->setTextMatrix(r + 1, c, common::toText(rows.at(r).at(c), QString()).trimmed());
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::scrubSecrets(e.description()));
    }
    // Runs after a failure or an empty result as well, so the headings are in place in every case.
    gridload();
}

bool frmitemrateforvendor::formKeyDown(QKeyEvent* event)
{
    // Returning true marks the key as handled; other keys return false.
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        m_frame.toggleWidths();
        return true;
    }
    return false;
}

void frmitemrateforvendor::printreport(QVector<short>& args)
{
    // Item name Soap with code A1 gives "Vendor Rate for Item Soap (A1)".
    m_title = QStringLiteral("Vendor Rate for Item ") + lblIname->text() + QStringLiteral(" (") + txtitem->text().trimmed() +
              QLatin1Char(')');
    masters::ListReport rep;
    // An empty args list yields 0 here instead of failing, since value() returns a default for a
    // missing index.
    rep.outputType = args.value(0);
    rep.title = m_title;
    rep.sql = kVendors;
    rep.binds = {txtitem->text()};
    // Report columns are tied to the query by field name, so their order may differ from the
    // select list, but the names must match it.
    rep.columns = {{QStringLiteral("Vendor Code"), QStringLiteral("code"), int(zucode->value())},
                   {QStringLiteral("Vendor Name"), QStringLiteral("name"), int(zuname->value())},
                   {QStringLiteral("Vendor Address"), QStringLiteral("addr1"), int(zuaddress->value())},
                   {QStringLiteral("Vendor Phone"), QStringLiteral("phone1"), int(zuphone->value())},
                   {QStringLiteral("Vendor Rate"), QStringLiteral("rate"), int(zurate->value())}};
    masters::printListReport(rep);
}
