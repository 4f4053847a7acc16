/*
 * Edits the purchase rates of one vendor in a grid and saves them by replacing the vendor's whole
 * set in VendorItemRate. Leaving the vendor box resolves the code and empties the grid; Show loads
 * the rates and locks the box, so the rows and the code they are saved under stay together until
 * Save or Cancel. An edit passes through editGrid, takeEdit and afterEdit, which marks the row
 * with "Y" in the zero-width fifth column. Those marks and m_saved together decide whether
 * printing, which reads the table and not the grid, may go ahead.
 */
#include "masters/frmVendorItemRates.h"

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

void plain(const QString& text)
{
    ui::dialogs().msgBox(text);
}

// Serves both the grid and the printed report. The four columns stand in the order of grid columns
// 0 to 3. The outer join keeps a rate whose item is not in MediMast; its name and base price then
// come back null.
const QString kRates = QStringLiteral(
    "select VendorItemRate.icode, MediMast.name, MediMast.prate, VendorItemRate.rate from VendorItemRate "
    "left outer join MediMast on VendorItemRate.icode = MediMast.code where VendorItemRate.acode = ? "
    "order by VendorItemRate.icode");

} // namespace

frmVendorItemRates::frmVendorItemRates(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmVendorItemRates"));
    setWindowTitle(QStringLiteral("Vendor Wise Item Rates"));

    auto* header = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("Vendor Code"), header);
    txtVendorCode = new QLineEdit(header);
    txtVendorCode->setObjectName(QStringLiteral("txtVendorCode"));
    lblVitemname = new QLabel(header);
    lblVitemname->setObjectName(QStringLiteral("lblVitemname"));
    CmdShow = new QPushButton(QStringLiteral("Show"), header);
    CmdShow->setObjectName(QStringLiteral("CmdShow"));
    CMDOK = new QPushButton(QStringLiteral("&Save"), header);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    CMDCance = new QPushButton(QStringLiteral("&Cancel"), header);
    CMDCance->setObjectName(QStringLiteral("CMDCance"));
    auto* headRow = new QHBoxLayout(header);
    headRow->addWidget(Label1);
    headRow->addWidget(txtVendorCode);
    headRow->addWidget(lblVitemname, 1);
    headRow->addWidget(CmdShow);
    headRow->addWidget(CMDOK);
    headRow->addWidget(CMDCance);

    auto* title = new QLabel(QStringLiteral("Vendor Wise Item Rates Details"), this);
    title->setObjectName(QStringLiteral("Label6"));
    fg1 = new ui::FlexGrid(this);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setNumberDecimals(3);

    m_frame.build(this, header, title, fg1, QStringLiteral("Adjust Widths"),
                  {{"zuIcode", QStringLiteral("Item Code")},
                   {"zuIname", QStringLiteral("Item Name")},
                   {"zuBprice", QStringLiteral("Base Price")},
                   {"zuVprice", QStringLiteral("Vendor Price")}},
                  {QStringLiteral("F5: To Adjust Widths"), QStringLiteral("F6: To Delete Item in Grid ")});
    frameAdjustwidth = m_frame.frameAdjustwidth;
    PrintFrame1 = m_frame.PrintFrame1;
    zuIcode = m_frame.width(0);
    zuIname = m_frame.width(1);
    zuBprice = m_frame.width(2);
    zuVprice = m_frame.width(3);

    connect(CmdShow, &QPushButton::clicked, this, &frmVendorItemRates::CmdShow_Click);
    connect(CMDOK, &QPushButton::clicked, this, &frmVendorItemRates::CMDOK_Click);
    connect(CMDCance, &QPushButton::clicked, this, &frmVendorItemRates::CMDCance_Click);
    // Lets the user reach Cancel from the vendor box without its code being looked up first.
    runtime().setCausesValidation(CMDCance, false);
    onValidate(txtVendorCode, [this](bool& cancel) { validateVendor(cancel); });
    // Printable characters, Enter and paste open the editor. Other control codes, such as
    // Backspace (8) or Escape (27), are left to the grid. The key is passed by reference and set
    // to 0 once it has been used.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii >= 32 || keyAscii == 13 || keyAscii == 22 /* Ctrl+V */) {
            editGrid(keyAscii);
            keyAscii = 0;
        }
    });
    // A double click has no key of its own, so it opens the editor as a space would.
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { editGrid(32); });
    connect(fg1, &ui::FlexGrid::ValidateEdit, this,
            [this](int row, int col, QString& text, bool&) { takeEdit(row, col, text); });
    connect(fg1, &ui::FlexGrid::CellEdited, this, &frmVendorItemRates::afterEdit);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);

    CMDOK->setEnabled(false);
    // gridload makes the heading row fixed only when there is a second row, so the rows are set
    // first.
    fg1->setRows(2);
    gridload();
    PrintFrame1->setHostForm(this);
    // Postponed to the event loop, so the focus is set after the constructor has returned and not
    // while the form is still being built.
    QTimer::singleShot(0, this, [this] { setFocusTo(txtVendorCode); });
}

// Sets up columns, headings and widths but leaves the rows from 1 down alone, so CmdShow_Click can
// call it after filling them. It follows each clear() to put the headings back. Column 4 has width
// 0 and carries the change mark out of sight.
void frmVendorItemRates::gridload()
{
    fg1->setCols(5);
    fg1->setFixedCols(0);
    fg1->setFixedRows(fg1->rows() > 1 ? 1 : 0);
    const char* heads[] = {"Item Code", "Item Name", "Base Price", "Vendor Price", ""};
    const int widths[] = {1800, 4750, 1800, 1800, 0};
    for (int c = 0; c < 5; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, widths[c]);
    }
}

// Replaces what was typed with the code the lookup returns and shows the vendor's name. On an
// error the box is not left and the grid keeps its rows. Otherwise the grid is emptied, so that no
// rates of the previous vendor stand under the new code.
void frmVendorItemRates::validateVendor(bool& cancel)
{
    try {
        const QString code = common::lookupTextCode(
            txtVendorCode->text(), {QStringLiteral("client"), QStringLiteral("code"), QStringLiteral("select * from client"),
                                    QStringLiteral("name"), QStringLiteral("code`name"), QStringLiteral("Search form")});
        txtVendorCode->setText(code);
        db::Connection& conn = common::connectionOr(nullptr);
        db::Recordset rs = conn.openRecordset(QStringLiteral("select name from client where code = ?"),
                                              db::CursorType::Static, db::LockType::ReadOnly, {code});
        if (!rs.eof())
            lblVitemname->setText(common::toText(rs.value(0), QString()));
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
        cancel = true;
        return;
    }
    fg1->clear();
    fg1->setRows(2);
    gridload();
}

void frmVendorItemRates::CmdShow_Click()
{
    try {
        db::Recordset rs = common::connectionOr(nullptr).openRecordset(
            kRates, db::CursorType::Static, db::LockType::ReadOnly, {txtVendorCode->text()});
        const auto rows = rs.rows();
        // With no rates stored the grid is left as it is; after validateVendor that is one empty
        // row to type in.
        if (!rows.isEmpty()) {
            fg1->clear();
            // One row more than the rates, for the headings: three rates make four rows, with the
            // data in rows 1 to 3.
            fg1->setRows(int(rows.size()) + 1);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < 4; ++c)
                    fg1->setTextMatrix(r + 1, c, common::toText(rows.at(r).at(c), QString()).trimmed());
        }
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
        return;
    }
    // From here to Save or Cancel the vendor cannot be changed, because saveData deletes and
    // inserts under the code in this box.
    txtVendorCode->setEnabled(false);
    CmdShow->setEnabled(false);
    CMDOK->setEnabled(true);
    gridload();
    fg1->setRowCol(1, 0);
    fg1->setFocus();
}

// Only the item code and the vendor price can be typed. Name and base price are filled in by
// takeEdit, and row 0 holds the headings.
void frmVendorItemRates::editGrid(int keyAscii)
{
    if (fg1->row() < 1)
        return;
    if (fg1->col() == 0)
        fg1->editCell(ui::FlexGrid::EditorKind::Text, keyAscii);
    else if (fg1->col() == 3)
        fg1->editCell(ui::FlexGrid::EditorKind::Number, keyAscii);
}

// Runs before the edited text goes into the cell. The text is a reference, so the code found by
// the lookup replaces what was typed. The item's name and base price are then put beside it; a
// code without a row in MediMast leaves those two cells alone.
void frmVendorItemRates::takeEdit(int row, int col, QString& text)
{
    if (col != 0)
        return;
    try {
        text = common::lookupTextCode(text, {QStringLiteral("medimast"), QStringLiteral("code"),
                                             QStringLiteral("select * from medimast"), QStringLiteral("name"),
                                             QStringLiteral("code`name"), QStringLiteral("Search form")});
        db::Recordset rs = common::connectionOr(nullptr).openRecordset(
            QStringLiteral("select name, prate from MediMast where code = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {text});
        if (!rs.eof()) {
            fg1->setTextMatrix(row, 1, common::toText(rs.value(0), QString()));
            fg1->setTextMatrix(row, 2, common::toText(rs.value(1), QString()));
        }
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
}

// Marks the row as changed and moves on in typing order, from the item code to the price and from
// the price to the code in the next row. For a price in row 1 of a two-row grid, the grid grows to
// 3 rows, the cursor goes to row 2, and since that is the last row a fourth is added.
void frmVendorItemRates::afterEdit(int row, int col)
{
    fg1->setTextMatrix(row, 4, QStringLiteral("Y"));
    m_saved = false;
    if (col == 0) {
        fg1->setRowCol(row, 3);
    } else if (col == 3) {
        fg1->setRows(fg1->rows() + 1);
        fg1->setRowCol(row + 1, 0);
    }
    // An empty row stays below the cursor.
    if (fg1->row() == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    // The grid takes the focus back from the closing editor after this; the
    // cell moved to is made current again once it has.
    const int r = fg1->row();
    const int c = fg1->col();
    // The position was copied above because the cursor may move before the timer fires. The bounds
    // are tested because the grid may have shrunk by then, as Cancel cuts it back to two rows.
    QTimer::singleShot(0, this, [this, r, c] {
        if (r < fg1->rows() && c < fg1->cols())
            fg1->setRowCol(r, c);
    });
}

bool frmVendorItemRates::saveData()
{
    // A price still being typed is put into its cell first. The row count is read afterwards,
    // since afterEdit adds rows.
    if (fg1->activeEditor())
        fg1->commitEdit();
    const int n = fg1->rows();
    // Both checks run over the whole grid before the database is touched. Rows without an item
    // code are passed over, which covers the spare rows at the bottom and those emptied by
    // deleteRow. A rate of 0 counts as not filled in.
    for (int r = 1; r < n; ++r)
        if (!fg1->textMatrix(r, 0).trimmed().isEmpty() && common::toDouble(fg1->textMatrix(r, 3)) == 0) {
            plain(QStringLiteral("Vendor Rate must be filled"));
            return false;
        }
    for (int r = 1; r < n; ++r) {
        const QString code = fg1->textMatrix(r, 0).trimmed();
        if (code.isEmpty())
            continue;
        // Each row is compared only with those below it, so a pair such as rows 2 and 5 is looked
        // at once.
        for (int k = r + 1; k < n; ++k)
            if (fg1->textMatrix(k, 0).trimmed() == code) {
                plain(QStringLiteral("Vendor Code ") + code + QStringLiteral("record exist more than one times in Grid"));
                return false;
            }
    }
    db::Connection& conn = common::connectionOr(nullptr);
    const QString vendor = txtVendorCode->text();
    try {
        // The vendor's old rates stay unless every new one is written.
        db::Transaction tx(conn);
        // All the vendor's rates go and the grid's rows are inserted anew, so an item no longer in
        // the grid loses its rate without a delete of its own. A grid without any item code leaves
        // the vendor with no rates.
        conn.execute(QStringLiteral("delete from VendorItemRate where acode = ?"), {vendor});
        for (int r = 1; r < n; ++r) {
            if (fg1->textMatrix(r, 0).trimmed().isEmpty())
                continue;
            conn.execute(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values (?, ?, ?)"),
                         {vendor, fg1->textMatrix(r, 0), common::toDouble(fg1->textMatrix(r, 3))});
        }
        tx.commit();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Error while saving data\n") + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    return true;
}

void frmVendorItemRates::CMDOK_Click()
{
    if (!saveData())
        return;
    plain(QStringLiteral("Saved Sucessfully"));
    txtVendorCode->setEnabled(true);
    CmdShow->setEnabled(true);
    CMDOK->setEnabled(false);
    // The "Y" marks stay in the grid after saving; this flag tells printreport that they are
    // already written. The next edit clears it in afterEdit.
    m_saved = true;
}

// Drops the edits without asking and unlocks the vendor box. Nothing is written, so the stored
// rates stay as they were.
void frmVendorItemRates::CMDCance_Click()
{
    CMDOK->setEnabled(false);
    txtVendorCode->setEnabled(true);
    txtVendorCode->clear();
    CmdShow->setEnabled(true);
    lblVitemname->clear();
    fg1->clear();
    fg1->setRows(2);
    gridload();
}

void frmVendorItemRates::deleteRow()
{
    if (fg1->row() > 0 &&
        ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, QString(), 2) == ui::MsgResult::Yes) {
        // The row is not taken out but emptied and painted red. Having no item code, it is skipped
        // by saveData, and so its rate disappears from the table only with the next Save.
        for (int c = 0; c < fg1->cols(); ++c) {
            fg1->setTextMatrix(fg1->row(), c, QString());
            fg1->setCellBackColorAt(fg1->row(), c, QColor(255, 0, 0));
        }
    }
    fg1->setFocus();
}

// True tells the caller that the key has been dealt with; other keys return false. F5 and F6 are
// the keys named in the help texts given to m_frame.
bool frmVendorItemRates::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        m_frame.toggleWidths();
        return true;
    case Qt::Key_F6:
        deleteRow();
        return true;
    default:
        return false;
    }
}

void frmVendorItemRates::printreport(QVector<short>& args)
{
    // The report queries the table, so rows edited but not yet saved would be missing from it; one
    // such row is enough to stop the printing.
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->textMatrix(r, 4) == QLatin1String("Y") && !m_saved) {
            plain(QStringLiteral(" First Save current data"));
            return;
        }
    m_title = QStringLiteral("Rate list for ") + lblVitemname->text() + QStringLiteral(" (") +
              txtVendorCode->text().trimmed() + QLatin1Char(')');
    masters::ListReport rep;
    // QVector's value() returns 0 when the list is empty, where indexing would go out of bounds.
    rep.outputType = args.value(0);
    rep.title = m_title;
    rep.sql = kRates;
    rep.binds = {txtVendorCode->text()};
    // The second entry of each is a column name of kRates, so the two must be changed together.
    // The widths come from the same four boxes that the F5 frame shows.
    rep.columns = {{QStringLiteral("Item Code"), QStringLiteral("icode"), int(zuIcode->value())},
                   {QStringLiteral("Item Name"), QStringLiteral("name"), int(zuIname->value())},
                   {QStringLiteral("Base Price"), QStringLiteral("prate"), int(zuBprice->value())},
                   {QStringLiteral("Vendor Price"), QStringLiteral("rate"), int(zuVprice->value())}};
    masters::printListReport(rep);
}
