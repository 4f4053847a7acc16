/*
 * Runs one approval window in two shapes, chosen for good by the kind given to the constructor.
 * Loading goes through Form_Load, which lays out the list and then fills it from the database. A
 * double click or Enter on a row passes through choose to the handler for that kind, which stores
 * the number in billno and reloads the approval control. The members tc, billno and cancel are the
 * state handed to that control, so they must be right before loadApprovedAuthorition runs.
 */
#include "documents/indents/frmDocumentApproval.h"

#include "approval/ucApprovalAuthorization.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "session/launchers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace indents {

// The kind decides which widgets exist: ucPurchaseOrder1 is created for orders and lblApprovalfor
// for indents, and the other one stays null. Code that touches either must therefore test m_kind
// first. The tc set here is also the filter of the list queries.
frmDocumentApproval::frmDocumentApproval(Kind kind, QWidget* parent)
    : ui::VqForm(parent)
    , m_kind(kind)
{
    const bool order = kind == Kind::Order;
    setObjectName(order ? QStringLiteral("frmPurchaseOrderApproved") : QStringLiteral("frmApproveIndenttoStore"));
    setWindowTitle(order ? QStringLiteral("Purchase Order Approval") : QStringLiteral("Approve Indent to Store"));
    tc = order ? QStringLiteral("PE") : QStringLiteral("II");
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    ucApprovalAuthorization1 = new approval::ucApprovalAuthorization(this);
    ucApprovalAuthorization1->setObjectName(QStringLiteral("ucApprovalAuthorization1"));
    if (order) {
        auto* lay = new QHBoxLayout(this);
        auto* right = new QVBoxLayout;
        ucPurchaseOrder1 = new ucPurchaseOrder(this);
        ucPurchaseOrder1->setObjectName(QStringLiteral("ucPurchaseOrder1"));
        right->addWidget(ucPurchaseOrder1, 3);
        right->addWidget(ucApprovalAuthorization1, 2);
        lay->addWidget(fg1, 1);
        lay->addLayout(right, 4);
    } else {
        auto* lay = new QVBoxLayout(this);
        auto* pick = new QHBoxLayout;
        lblApprovalfor = new QLabel(this);
        lblApprovalfor->setObjectName(QStringLiteral("lblApprovalfor"));
        pick->addWidget(new QLabel(QStringLiteral("Approval for"), this));
        pick->addWidget(lblApprovalfor);
        pick->addStretch();
        lay->addWidget(fg1, 3);
        lay->addLayout(pick);
        lay->addWidget(ucApprovalAuthorization1, 2);
    }
    resize(1000, 700);
    // Double click and Enter share choose, so both obey the same row checks. Enter is code 13, and
    // it is set to zero through the reference so that the key counts as used.
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { choose(fg1->row()); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            choose(fg1->row());
        }
    });
}

void frmDocumentApproval::loadOnce()
{
    Form_Load();
}

void frmDocumentApproval::resizeEvent(QResizeEvent* e)
{
    const int twipsHigh = height() * ui::FlexGrid::kTwipsPerPixel;
    const int twipsWide = width() * ui::FlexGrid::kTwipsPerPixel;
    // Both limits must be exceeded, so a window that is exactly 8670 twips high already sets the
    // flag, however wide it is. This class just records the result, which is readable as a
    // property.
    unloadform = !(twipsHigh > 8670 && twipsWide > 12120);
    ui::VqForm::resizeEvent(e);
}

void frmDocumentApproval::Form_Load()
{
    // The layout comes first because it clears the grid and would wipe rows already read. Indents
    // leave before the order control is touched, since that pointer is null for them. For orders
    // the approval control is first given an empty billno, unless one was set beforehand.
    loadUnApprovalgrid();
    loadDataUnApprovalgrid();
    if (m_kind == Kind::Indent)
        return;
    ucPurchaseOrder1->loadBlankGrid();
    loadApprovedAuthorition();
    ucPurchaseOrder1->disable();
}

void frmDocumentApproval::loadUnApprovalgrid()
{
    if (m_kind == Kind::Order) {
        fg1->clear();
        approval::layOutPendingList(fg1);
        const bool po = tc.trimmed().toUpper() == QLatin1String("PE");
        fg1->setTextMatrix(0, 0, QStringLiteral("Unapproved ") + (po ? QStringLiteral("Purchase Order") : QString()));
        fg1->setColWidth(0, 1000);
        fg1->setColWidth(1, 0);
        fg1->setRowHeight(0, 750);
        // The cursor on the numbers: left in the hidden column, Enter would
        // find no number there.
        fg1->setCol(0);
        return;
    }
    // The entries stand in the order of IndentCol, and the loop below and the cells of each data
    // row count the same seven columns. A width of 0 hides the quantity column.
    static const struct {
        const char* header;
        int width;
    } cols[] = {{"Unapproved Indent to Store", 1200}, {"Date", 1100},  {"For Store", 1100}, {"Total Quantity", 0},
                {"Amount", 1100},                     {"Indent By", 1100}, {"Show Details", 1100}};
    fg1->clear();
    fg1->setCols(7);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setWordWrap(true);
    for (int c = 0; c < 7; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].header));
        fg1->setColWidth(c, cols[c].width);
    }
    fg1->setRowHeight(0, 750);
}

void frmDocumentApproval::loadDataUnApprovalgrid()
{
    if (m_kind == Kind::Order) {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select billno from DocOrder where poStatus = 0 and tc = ? and gcode = ? order by billno"),
            db::CursorType::Static, db::LockType::ReadOnly, {tc, gStoreGroup.trimmed()});
        for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
            // Each row is written before the grid is stretched to row + 2, so the next row exists
            // when its turn comes and one blank row is left at the end. Three orders fill rows 1
            // to 3 and leave five rows, the header included.
            fg1->setTextMatrix(row, 0, common::toText(rs.value(QStringLiteral("billno"))).trimmed());
            fg1->setRows(row + 2);
            fg1->setColWidth(0, 3000);
        }
        return;
    }
    // The raising row of each pending indent of the login store.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select billno, bdate, IndTo, RAmt, IndBy from INDENTM_DOCUMENT where IndentStatus = 0 "
                       "and tc = ? and gcode = ? order by billno"),
        db::CursorType::Static, db::LockType::ReadOnly, {tc, gStoreGroup.trimmed()});
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        const QDateTime date = common::toDate(rs.value(QStringLiteral("bdate")), QDateTime());
        // The cells must match the column order of the layout, because they are written by index.
        // A date that cannot be read leaves its cell blank instead of showing a false day.
        const QString cells[] = {common::toText(rs.value(QStringLiteral("billno"))).trimmed(),
                                 date.isValid() ? vb::cstr(QVariant(date.date())) : QString(),
                                 common::toText(rs.value(QStringLiteral("IndTo"))).trimmed(),
                                 QStringLiteral("Tot Qty"),
                                 vb::numberText(common::toDouble(rs.value(QStringLiteral("RAmt")))),
                                 common::toText(rs.value(QStringLiteral("IndBy"))).trimmed(),
                                 QStringLiteral("Show")};
        for (int c = 0; c < 7; ++c)
            fg1->setTextMatrix(row, c, cells[c]);
        fg1->setRows(row + 2);
    }
}

void frmDocumentApproval::loadApprovedAuthorition()
{
    ucApprovalAuthorization1->setDocument(tc, billno, cancel);
}

void frmDocumentApproval::choose(int row)
{
    // Row 0 holds the headers, and the grid may report a row outside its range, so both ends are
    // checked before a cell is read.
    if (row < 1 || row >= fg1->rows())
        return;
    if (m_kind == Kind::Indent)
        chooseIndent(row);
    else
        chooseOrder(row);
}

void frmDocumentApproval::chooseOrder(int row)
{
    // The number is read from the current column, not from a fixed one, so the cursor must stand
    // on the number column. The blank last row gives an empty text and is ignored.
    const QString number = fg1->textMatrix(row, fg1->col()).trimmed();
    if (number.isEmpty())
        return;
    // The number is stored before the approval control is loaded, because loadApprovedAuthorition
    // reads the member and takes no argument. The control gets its document first, then its data,
    // then its enabled state.
    billno = number;
    ucPurchaseOrder1->fillData(number, 0);
    loadApprovedAuthorition();
    ucApprovalAuthorization1->AppRoleLoadData();
    ucApprovalAuthorization1->AppEnabled();
}

void frmDocumentApproval::chooseIndent(int row)
{
    // Here the number comes from its own column whatever cell was clicked, which leaves the
    // current column free to tell a request for details from a choice for approval.
    const QString number = fg1->textMatrix(row, ColBillNo).trimmed();
    if (number.isEmpty())
        return;
    billno = number;
    lblApprovalfor->setText(number);
    if (fg1->col() == ColShow) {
        // A look at the pending indent's lines; the approval stays as it was.
        first::openIndentForm(QStringLiteral("II"), false, number);
        return;
    }
    loadApprovedAuthorition();
    ucApprovalAuthorization1->AppRoleLoadData();
    ucApprovalAuthorization1->AppEnabled();
}

bool frmDocumentApproval::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace indents
