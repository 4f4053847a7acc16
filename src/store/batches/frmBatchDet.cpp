/*
 * Lists the batches of one item in one store and hands the picked row back as a record. The caller
 * sets the public fields, then formLoad fills the upper grid from the stock ledger or the outside
 * system and, when asked, the lower grid with items of the same salt. A second query fills gaps in
 * MRP and expiry before near expiries are coloured. The cell text is the working data: filling,
 * colouring and picking read it back by column number, and a row of height 0 stands for an empty
 * list.
 */
#include "store/batches/frmBatchDet.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/indexkeys.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "store/batches/batchchooser.h"
#include "posting/sqlwriter.h"
#include "posting/stockledger.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An expiry before this day counts as missing. The mark lies well above the zero date and
// 01/01/1900, so either of them, or a blank cell read back, falls below it.
const QDateTime kMissingBefore(QDate(1980, 1, 1), QTime(0, 0));

// A batch kept without an expiry stores the zero date (or 01/01/1900): it
// shows none.
QString dateCell(const QDateTime& d)
{
    if (!d.isValid() || d.date() <= QDate(1900, 1, 1))
        return QString();
    // The English locale keeps the month names the same on every desk, as in 05/Mar/2026, since
    // cellDate has to read this text back.
    return QLocale(QLocale::English).toString(d.date(), QStringLiteral("dd/MMM/yyyy"));
}

// Reads a date back out of a grid cell. The zero date is the fallback, so a blank expiry compares
// as earlier than kMissingBefore.
QDateTime cellDate(const QString& text)
{
    return common::toDate(text, common::zeroDate());
}

QString amountCell(double v)
{
    return common::formatAmount(v, 2);
}

// Receipts, opening stock and the factory's receipts of what it made carry
// a batch's expiry and MRP; a cancelled line carries nothing.
QString rateLine(const QString& table = QStringLiteral("StoreBillTr"))
{
    // The null test is needed because cancel <> 'Y' is not true for a null in SQL, and lines never
    // cancelled would drop out. The brackets keep the "or" from escaping the test on tc.
    return table + QStringLiteral(".tc in ('PU','OI','FR') and (") + table + QStringLiteral(".cancel is null or ") + table
           + QStringLiteral(".cancel <> 'Y')");
}

db::Connection& conn()
{
    return common::connectionOr(nullptr);
}

// The stock ledger's columns of a batch list after its batch: expiry and
// MRP of its receipts, balance, the item's MRP and the pack size.
QString balanceColumns(const QString& sign)
{
    // Callers read these five columns by position: LoadData has one column before them and finds
    // the balance at 2, loadFG2 has three and finds it at 4. With no receipt among the lines the
    // expiry comes out null, as its case has no else, while the MRP comes out 0. Lines of 100 with
    // sign 1 and 30 with sign -1 give a balance of 70.
    return QStringLiteral(", max(case when ") + rateLine() + QStringLiteral(" then StoreBillTr.expdt end)")
           + QStringLiteral(", sum(StoreBillTr.qty * ") + sign + QStringLiteral(")")
           + QStringLiteral(", max(case when ") + rateLine() + QStringLiteral(" then StoreBillTr.mrp else 0 end)")
           + QStringLiteral(", max(MediMast.mrp), max(StoreBillTr.QtyPerPack)");
}

QString positiveBalance(const QString& sign)
{
    // The test is on a sum, so it belongs in a having clause: it must be added after the group by
    // and before the order by.
    return QStringLiteral(" having sum(StoreBillTr.qty * ") + sign + QStringLiteral(") > 0");
}

} // namespace

// Takes the lines of the document being edited out of the sums, so what it has already issued
// counts as available. With 10 left in the store and 4 on this bill, the list shows 14. Call it
// while the statement is still in its where clause and the earlier values are already bound,
// because the placeholders are matched by order.
void frmBatchDet::leaveOutDocument(QString& sql, QVariantList& binds) const
{
    if (!billno.trimmed().isEmpty()) {
        sql += QStringLiteral(" and not (StoreBillTr.billno = ? and StoreBillTr.tc = ?)");
        binds << billno << tc;
    }
}

frmBatchDet::frmBatchDet(QWidget* parent)
    : ui::VqForm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmBatchDet"));
    setWindowTitle(QStringLiteral("Medicine Batch No"));
    setModal(true);
    resize(ui::FlexGrid::twipsToPixels(7875), ui::FlexGrid::twipsToPixels(7245));

    auto* top = new QHBoxLayout;
    auto* l1 = new QLabel(QStringLiteral("Item Code"), this);
    lblICode = new QLabel(this);
    lblICode->setObjectName(QStringLiteral("lblICode"));
    auto* l2 = new QLabel(QStringLiteral("Name"), this);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    top->addWidget(l1);
    top->addWidget(lblICode, 1);
    top->addWidget(l2);
    top->addWidget(lblName, 3);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1);
    fg1 = new ui::FlexGrid(Frame1);
    fg1->setObjectName(QStringLiteral("fg1"));
    Label2 = new QLabel(QStringLiteral("Generic Items"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    fg2 = new ui::FlexGrid(Frame1);
    fg2->setObjectName(QStringLiteral("fg2"));
    f1->addWidget(fg1, 1);
    f1->addWidget(Label2);
    f1->addWidget(fg2, 1);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), Frame2);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    chkZeroBal = new QCheckBox(QStringLiteral("Show Items having &zero and negative balance"), Frame2);
    chkZeroBal->setObjectName(QStringLiteral("chkZeroBal"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), Frame2);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), Frame2);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // No button may be the default one, or Enter in a grid would press it; formKeyDown decides
    // what Enter does.
    for (QPushButton* b : {cmdRefresh, cmdCancel, cmdOK}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    f2->addWidget(cmdRefresh);
    f2->addWidget(chkZeroBal, 1);
    f2->addWidget(cmdCancel);
    f2->addWidget(cmdOK);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Frame1, 1);
    main->addWidget(Frame2);

    // Pressing OK moves the focus to the button, so the grid last used has to be remembered here
    // for the OK handler to know which row is meant.
    onGotFocus(fg1, [this] { activeGrid = 1; });
    onGotFocus(fg2, [this] { activeGrid = 2; });
    connect(fg1, &ui::FlexGrid::Click, this, [this] { activeGrid = 1; });
    connect(fg2, &ui::FlexGrid::Click, this, [this] { activeGrid = 2; });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { FillBatchCls(); });
    connect(fg2, &ui::FlexGrid::DblClick, this, [this] { fillbatchFG2(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (activeGrid == 2)
            fillbatchFG2();
        else
            FillBatchCls();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelChoice(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { reloadBatches(); });
    // The clicked signal comes from the user only. The setChecked call in listedBatch does not
    // raise it, so the list is not loaded twice there.
    connect(chkZeroBal, &QCheckBox::clicked, this, [this] { reloadBatches(); });
}

QString frmBatchDet::store() const
{
    return gcode.trimmed().isEmpty() ? gStoreGroup : gcode;
}

// Expects Icode, tc, billno, gcode and alterneM to be set already. The labels are more than
// display: detailAt takes the item code and name of the chosen record from them.
void frmBatchDet::formLoad()
{
    activeGrid = 1;
    if (!Icode.trimmed().isEmpty()) {
        lblICode->setText(Icode.toUpper());
        lblName->setText(common::getFieldByCode(Icode, QStringLiteral("MediMast")).toUpper());
    }
    if (vqCOMMON::useTalvoBatchStock())
        loadTALVOdata();
    else
        LoadData();
    // Headings come after the load, since the load clears the grid.
    loadfg();
    if (alterneM) {
        loadFG2();
    } else {
        fg2->hide();
        Label2->hide();
        RESIZEgRID1();
    }
}

// Reads the batch grid again with the present state of the check box, from the same source as
// formLoad; the labels and the generic grid are left as they are.
void frmBatchDet::reloadBatches()
{
    if (vqCOMMON::useTalvoBatchStock())
        loadTALVOdata();
    else
        LoadData();
    loadfg();
}

void frmBatchDet::RESIZEgRID1()
{
    // The batch grid takes the room the generic grid leaves.
    fg1->setMinimumHeight(0);
    fg2->setMaximumHeight(0);
}

// Sets the headings and brings the expiry and MRP cells into their display form. Running it again
// over formatted cells changes nothing. The sixth column gets no heading; it carries the tax
// percent for detailAt.
void frmBatchDet::loadfg()
{
    fg1->setCols(6);
    static const char* heads[] = {"Batch No", "Expiry Date", "Balance", "MRP", "Qty/Pack"};
    static const int widths[] = {2000, 2000, 1400, 1400, 800};
    for (int c = 0; c < 5; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, widths[c]);
    }
    for (int r = 1; r < fg1->rows(); ++r) {
        // A height of 0 marks the placeholder row of an empty list, which must stay blank.
        if (fg1->rowHeight(r) == 0)
            continue;
        fg1->setTextMatrix(r, 1, dateCell(cellDate(fg1->textMatrix(r, 1))));
        fg1->setTextMatrix(r, 3, amountCell(common::toDouble(fg1->textMatrix(r, 3))));
    }
}

void frmBatchDet::LoadData()
{
    db::Connection& c = conn();
    // An item missing from MediMast, or one with no value there, reads as 0 and so is treated as
    // not batch-wise.
    itemBatchWise = common::toDouble(conn().scalar(QStringLiteral("select IsBatch from MediMast where code = ?"), {Icode})) > 0;
    const QString sign = vqCOMMON::getStockSignSql();
    // An item that is not batch-wise selects a blank in place of the batch and is grouped by item
    // alone, so its whole stock comes out as one row.
    QString sql = QStringLiteral("select ") + (itemBatchWise ? QStringLiteral("StoreBillTr.codefld1") : QStringLiteral("' '"))
                  + balanceColumns(sign)
                  + QStringLiteral(" from StoreBillTr left outer join MediMast on StoreBillTr.icode = MediMast.code")
                  + QStringLiteral(" where StoreBillTr.icode = ? and StoreBillTr.gcode = ?");
    // The order of the values follows the placeholders: item, store, then the document to leave
    // out.
    QVariantList binds{Icode, store()};
    leaveOutDocument(sql, binds);
    sql += itemBatchWise ? QStringLiteral(" group by StoreBillTr.codefld1, StoreBillTr.icode")
                         : QStringLiteral(" group by StoreBillTr.icode");
    if (!chkZeroBal->isChecked())
        sql += positiveBalance(sign);
    if (itemBatchWise)
        sql += QStringLiteral(" order by StoreBillTr.codefld1");
    db::Recordset rs = posting::query(c, sql, binds);
    fg1->clear();
    // An empty result keeps one hidden row under the heading. Every loop over the rows has to skip
    // it by its height or by its blank cells.
    if (rs.eof()) {
        fg1->setRows(2);
        fg1->setCols(6);
        fg1->setRowHeight(1, 0);
        return;
    }
    fg1->setRows(1 + rs.recordCount());
    fg1->setCols(6);
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        // Undoes the zero height that an earlier empty result may have left on row 1; otherwise a
        // reload would treat a real batch as the placeholder.
        fg1->setRowHeight(r, -1);
        // The MRP on the receipts goes before the item's own. With 0 on the receipts and 12.5 in
        // MediMast the cell shows 12.5 to two places.
        const double billMrp = common::toDouble(rs.value(3));
        fg1->setTextMatrix(r, 0, itemBatchWise ? common::toText(rs.value(0)) : QStringLiteral(" "));
        fg1->setTextMatrix(r, 1, itemBatchWise && !rs.value(1).isNull()
                                     ? dateCell(common::toDate(rs.value(1), common::zeroDate()))
                                     : QStringLiteral(" "));
        fg1->setTextMatrix(r, 2, common::toText(common::toDouble(rs.value(2))));
        fg1->setTextMatrix(r, 3, amountCell(billMrp > 0 ? billMrp : common::toDouble(rs.value(4))));
        fg1->setTextMatrix(r, 4, common::toText(common::toDouble(rs.value(5))));
        fg1->setTextMatrix(r, 5, QString());
    }
    // The filling must come before the colouring, so that an expiry found by the second query is
    // coloured as well.
    FillBlankMRPsforBatch();
    changeExpitemcolor(fg1, 1);
}

// Despite the name, a missing expiry is enough to be listed: a row with MRP 12.50 and no expiry is
// returned, and so is one with an expiry and MRP 0. Only a row having both is passed over. The
// store's own list and the outside system's both use it.
QStringList frmBatchDet::batchesWithoutMrp() const
{
    QStringList batches;
    for (int r = 1; r < fg1->rows(); ++r) {
        const QString b = fg1->textMatrix(r, 0);
        if (fg1->rowHeight(r) == 0 || b.trimmed().isEmpty())
            continue;
        if (common::toDouble(fg1->textMatrix(r, 3)) != 0 && cellDate(fg1->textMatrix(r, 1)) >= kMissingBefore)
            continue;
        batches << b;
    }
    return batches;
}

// Looks up the batches that lack an MRP or expiry, which happens when a batch has no receipt in
// this store itself. With nothing to look up it stops early, as an empty "in ()" list is not valid
// SQL everywhere.
void frmBatchDet::FillBlankMRPsforBatch()
{
    const QStringList batches = batchesWithoutMrp();
    if (batches.isEmpty())
        return;
    QVariantList binds{Icode};
    for (const QString& b : batches)
        binds << b;
    // Every store's receipts: the MRP and expiry belong to the batch itself.
    db::Recordset rs = posting::query(conn(),
                                      QStringLiteral("select codefld1, expdt, mrp, qtyperpack from StoreBillTr where icode = ? "
                                                     "and codefld1 in (")
                                          + posting::placeholders(int(batches.size())) + QStringLiteral(") and ") + rateLine()
                                          + QStringLiteral(" order by expdt, mrp"),
                                      binds);
    for (; !rs.eof(); rs.moveNext())
        fillratesinGrid(common::toText(rs.value(0)), common::toDouble(rs.value(2)),
                        common::toDate(rs.value(1), common::zeroDate()), common::toDouble(rs.value(3)));
}

// Applies one receipt to the rows of its batch, comparing without regard to case or outer blanks.
// The highest MRP wins and brings its own expiry along. From MRP 0, receipts of 10 (March), 12
// (June) and 11 (September) leave 12 with June, since 11 is not above 12.
void frmBatchDet::fillratesinGrid(const QString& sBatchno, double irate, const QDateTime& expdt, double)
{
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, 0).trimmed().toUpper() != sBatchno.trimmed().toUpper())
            continue;
        if (common::toDouble(fg1->textMatrix(r, 3)) < irate) {
            fg1->setTextMatrix(r, 3, amountCell(irate));
            fg1->setTextMatrix(r, 1, dateCell(expdt));
        }
        // A row whose MRP is already high enough still takes the expiry if it has none; the first
        // usable date stays unless a higher MRP replaces it.
        if (cellDate(fg1->textMatrix(r, 1)) < kMissingBefore)
            fg1->setTextMatrix(r, 1, dateCell(expdt));
    }
}

void frmBatchDet::changeExpitemcolor(ui::FlexGrid* fg, int colexp)
{
    // The server's date is used, so the colouring does not depend on the desk's clock.
    const QDate today = common::getServerDate().date();
    for (int r = 1; r < fg->rows(); ++r) {
        const QDateTime d = cellDate(fg->textMatrix(r, colexp));
        if (d <= kMissingBefore)
            continue;
        // Counts calendar months and ignores the day. In November 2025 an expiry in February 2026
        // gives 12 + (2 - 11) = 3 and is coloured, one in March gives 4 and is not. A batch
        // already expired gives 0 or less and is coloured too.
        const int months = (d.date().year() - today.year()) * 12 + (d.date().month() - today.month());
        if (months <= 3) {
            fg->setCellBackColorAt(r, colexp, QColor(0, 0, 255));
            fg->setCellForeColorAt(r, colexp, QColor(255, 255, 255));
        }
    }
}

void frmBatchDet::FillBatchCls()
{
    const int r = fg1->row();
    if (r <= 0 || r >= fg1->rows())
        return;
    const QString b = fg1->textMatrix(r, 0);
    // A batch-wise item cannot be taken without a batch number, whereas for other items the blank
    // is the normal content of the cell.
    if (itemBatchWise && b.trimmed().isEmpty())
        return;
    // The record must be in place before accept closes the form, because the caller reads it
    // afterwards.
    batch = detailAt(r);
    accept();
}

// Builds the record from the cell text of one row, so amounts carry the rounding shown in the
// grid. The caller must pass a real row, not the heading. The tax percent is filled only by
// loadTALVOdata; after LoadData the cell is empty.
BatchDetail frmBatchDet::detailAt(int r) const
{
    BatchDetail d;
    d.isItemBatchWise = itemBatchWise;
    d.BatchNo = fg1->textMatrix(r, 0);
    d.Expiry = cellDate(fg1->textMatrix(r, 1));
    d.QTY = common::toDouble(fg1->textMatrix(r, 2));
    d.MRP = common::toDouble(fg1->textMatrix(r, 3));
    d.ITEMCODE = lblICode->text();
    d.itemname = lblName->text();
    d.QtyPerPack = common::toDouble(fg1->textMatrix(r, 4));
    d.TaxP = common::toDouble(fg1->textMatrix(r, 5));
    return d;
}

// Finds a typed batch by loading the same list the user would see, without showing the form. The
// fields must be set as for formLoad. Returns the first match, or nothing for a blank number or a
// blank item.
std::optional<BatchDetail> frmBatchDet::listedBatch(const QString& batchNo)
{
    const QString wanted = batchNo.trimmed();
    if (wanted.isEmpty() || Icode.trimmed().isEmpty())
        return std::nullopt;
    // Must come before formLoad, which reads the box: a batch with no stock left has to be found
    // as well.
    chkZeroBal->setChecked(true);
    formLoad();
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->rowHeight(r) != 0 && fg1->textMatrix(r, 0).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return detailAt(r);
    return std::nullopt;
}

void frmBatchDet::fillbatchFG2()
{
    const int r = fg2->row();
    // Stops when the generic grid was never loaded with its seven columns, and when the row has no
    // item code, as with the placeholder row or an item without a salt.
    if (r <= 0 || r >= fg2->rows() || fg2->cols() < 7 || fg2->textMatrix(r, 0).trimmed().isEmpty())
        return;
    BatchDetail d;
    d.BatchNo = fg2->textMatrix(r, 2);
    d.Expiry = cellDate(fg2->textMatrix(r, 3));
    d.MRP = common::toDouble(fg2->textMatrix(r, 5));
    d.QTY = common::toDouble(fg2->textMatrix(r, 4));
    // The record names the substitute, not the item the form was opened for, so a caller has to
    // take the item from here. The batch-wise flag and the tax percent keep their defaults.
    d.ITEMCODE = fg2->textMatrix(r, 0);
    d.itemname = fg2->textMatrix(r, 1);
    d.QtyPerPack = common::toDouble(fg2->textMatrix(r, 6));
    batch = d;
    accept();
}

// Lists the other items that share this item's salt code, one row for each item and batch. It
// reads the stock ledger whichever source the upper grid uses.
void frmBatchDet::loadFG2()
{
    fg2->clear();
    fg2->setCols(7);
    const QString salt = common::toText(conn().scalar(QStringLiteral("select saltcode from MediMast where code = ?"), {Icode}));
    if (!salt.trimmed().isEmpty()) {
        const QString sign = vqCOMMON::getStockSignSql();
        // The condition on the ledger's gcode drops items that have no line in this store, even
        // though the join is an outer one.
        QString sql = QStringLiteral("select StoreBillTr.icode, max(MediMast.name), StoreBillTr.codefld1")
                      + balanceColumns(sign)
                      + QStringLiteral(" from MediMast left outer join StoreBillTr on MediMast.code = StoreBillTr.icode")
                      + QStringLiteral(" where MediMast.saltcode = ? and StoreBillTr.gcode = ? and StoreBillTr.icode <> ?");
        QVariantList binds{salt, store(), Icode};
        leaveOutDocument(sql, binds);
        sql += QStringLiteral(" group by StoreBillTr.icode, StoreBillTr.codefld1");
        if (!chkZeroBal->isChecked())
            sql += positiveBalance(sign);
        sql += QStringLiteral(" order by StoreBillTr.icode, StoreBillTr.codefld1");
        db::Recordset rs = posting::query(conn(), sql, binds);
        if (rs.eof()) {
            fg2->setRows(2);
            fg2->setRowHeight(1, 0);
            return;
        }
        fg2->setRows(1 + rs.recordCount());
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            // Item, name and batch come first here, so the receipts' MRP is column 5 and the
            // item's own is column 6.
            const double billMrp = common::toDouble(rs.value(5));
            fg2->setTextMatrix(r, 0, common::toText(rs.value(0)));
            fg2->setTextMatrix(r, 1, common::toText(rs.value(1)));
            fg2->setTextMatrix(r, 2, common::toText(rs.value(2)));
            fg2->setTextMatrix(r, 3, rs.value(3).isNull() ? QString()
                                                          : dateCell(common::toDate(rs.value(3), common::zeroDate())));
            fg2->setTextMatrix(r, 4, common::toText(common::toDouble(rs.value(4))));
            fg2->setTextMatrix(r, 5, amountCell(billMrp > 0 ? billMrp : common::toDouble(rs.value(6))));
            fg2->setTextMatrix(r, 6, common::toText(common::toDouble(rs.value(7))));
        }
    } else {
        // No salt: the headings over one empty row, from which nothing is chosen.
        fg2->setRows(2);
    }
    fg2head();
    FillBlankMRPsforBatchinGrid2();
    changeExpitemcolor(fg2, 3);
}

// The order of the headings is the order in which fillbatchFG2 and the filling methods address the
// cells; a moved column has to be moved in all of them.
void frmBatchDet::fg2head()
{
    static const char* heads[] = {"Item Code", "Item Name", "Batch", "EXP", "Balance", "MRP", "Qty/Pack"};
    static const int widths[] = {1200, 2000, 1400, 1400, 1300, 1400, 800};
    for (int c = 0; c < 7; ++c) {
        fg2->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg2->setColWidth(c, widths[c]);
    }
}

void frmBatchDet::FillBlankMRPsforBatchinGrid2()
{
    // The two lists grow together, so they are empty together. Repeated items or batches do no
    // harm in the "in" lists.
    QStringList items, batches;
    for (int r = 1; r < fg2->rows(); ++r) {
        const QString i = fg2->textMatrix(r, 0), b = fg2->textMatrix(r, 2);
        if (fg2->rowHeight(r) == 0 || i.trimmed().isEmpty() || b.trimmed().isEmpty())
            continue;
        if (common::toDouble(fg2->textMatrix(r, 5)) != 0 && cellDate(fg2->textMatrix(r, 3)) >= kMissingBefore)
            continue;
        items << i;
        batches << b;
    }
    if (items.isEmpty() || batches.isEmpty())
        return;
    // Batches are bound before items because their placeholders come first in the statement.
    QVariantList binds;
    for (const QString& b : batches)
        binds << b;
    for (const QString& i : items)
        binds << i;
    // The two lists are tested separately, so the result can hold pairs nobody asked for: with
    // A/B1 and C/B2 wanted, a receipt of A/B2 is returned too. fillratesinGrid2 sorts this out by
    // matching both the item and the batch.
    db::Recordset rs = posting::query(
        conn(),
        QStringLiteral("select icode, codefld1, expdt, mrp, qtyperpack from StoreBillTr where codefld1 in (")
            + posting::placeholders(int(batches.size())) + QStringLiteral(") and icode in (")
            + posting::placeholders(int(items.size())) + QStringLiteral(") and ") + rateLine()
            + QStringLiteral(" order by expdt, mrp"),
        binds);
    for (; !rs.eof(); rs.moveNext())
        fillratesinGrid2(common::toText(rs.value(0)), common::toText(rs.value(1)), common::toDouble(rs.value(3)),
                         common::toDate(rs.value(2), common::zeroDate()), common::toDouble(rs.value(4)));
}

// Works as fillratesinGrid does, but on the item and batch together, since two items may carry the
// same batch number.
void frmBatchDet::fillratesinGrid2(const QString& icode, const QString& sBatchno, double irate, const QDateTime& expdt,
                                   double)
{
    for (int r = 1; r < fg2->rows(); ++r) {
        if (fg2->textMatrix(r, 0).trimmed().toUpper() != icode.trimmed().toUpper()
            || fg2->textMatrix(r, 2).trimmed().toUpper() != sBatchno.trimmed().toUpper())
            continue;
        if (common::toDouble(fg2->textMatrix(r, 5)) < irate) {
            fg2->setTextMatrix(r, 5, amountCell(irate));
            fg2->setTextMatrix(r, 3, dateCell(expdt));
        }
        if (cellDate(fg2->textMatrix(r, 3)) < kMissingBefore)
            fg2->setTextMatrix(r, 3, dateCell(expdt));
    }
}

void frmBatchDet::cancelChoice()
{
    BatchDetail d;
    d.Expiry = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    batch = d;
    // The base class is named on purpose: a plain reject() would come back through the override
    // below and never end.
    QDialog::reject();
}

// QDialog sends Esc and the close box here, so they leave the same record as the Cancel button.
void frmBatchDet::reject()
{
    cancelChoice();
}

// Handles Enter on both the main keys and the keypad, and returns false for other keys so that
// they are handled as usual.
bool frmBatchDet::formKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* f = QApplication::focusWidget();
    // A focused button goes first; otherwise Enter on Cancel would choose a batch.
    if (auto* b = qobject_cast<QPushButton*>(f)) {
        b->click();
        return true;
    }
    // Enter in the generic grid takes its row; anywhere else the batch row.
    if (f && (f == fg2 || fg2->isAncestorOf(f)))
        fillbatchFG2();
    else
        FillBatchCls();
    return true;
}

// --- the outside accounting system's stock -----------------------------------

void frmBatchDet::loadTALVOdata()
{
    db::Connection& c = conn();
    // Table names cannot be bound as values, so they are joined into the text of the statements
    // below.
    const QString itemTable = common::erpTableName(10);
    const QString lineTable = common::erpTableName(8);
    const QString billTable = common::erpTableName(9);
    itemBatchWise = common::toDouble(c.scalar(QStringLiteral("select IsrequiredBatchno from ") + itemTable
                                                  + QStringLiteral(" where Code = ?"),
                                              {Icode}))
                    > 0;
    // This company name is used when the table holds no row.
    QString company = QStringLiteral("Default");
    {
        db::Recordset rs = c.openRecordset(QStringLiteral("select DefaultCompany from talvo_ledgerforvq"));
        if (!rs.eof())
            company = common::toText(rs.value(0));
    }
    const bool ready = common::isYes(common::getTuningValue(QStringLiteral("syopmltrg"), QStringLiteral("N")));
    QString sql;
    QVariantList binds;
    if (ready) {
        // Ready balances: no grouping, every balance listed, the balance under Qty/Pack too.
        sql = QStringLiteral("select b.batchno, b.expdate, b.Balance, b.MRP, b.Balance, MediMast.taxp, MediMast.rate "
                             "from ERP_Item_Balance_Batch b left outer join MediMast on b.icode = MediMast.code "
                             "where b.icode = ? and b.storecode = ? and b.companycode = ? order by b.batchno");
        // These balances are not summed from lines here, so the document, the date and the check
        // box play no part in this branch.
        binds = {Icode, store(), company};
    } else {
        const QString t = lineTable;
        const QString rateTc = t + QStringLiteral(".tc in ('GR','PU','OP')");
        // Both statements return the same seven positions (batch, expiry, balance, MRP, quantity,
        // tax, rate), which lets one loop below read either result.
        sql = QStringLiteral("select ") + (itemBatchWise ? t + QStringLiteral(".batchno") : QStringLiteral("' '"))
              + QStringLiteral(", max(case when ") + rateTc + QStringLiteral(" then ") + t + QStringLiteral(".expdate end)")
              + QStringLiteral(", sum(") + t + QStringLiteral(".qty * ") + t + QStringLiteral(".RI)")
              + QStringLiteral(", max(case when ") + rateTc + QStringLiteral(" then ") + t + QStringLiteral(".MRP else 0 end)")
              + QStringLiteral(", max(") + t + QStringLiteral(".qty), max(MediMast.taxp), max(MediMast.rate)")
              + QStringLiteral(" from ") + t + QStringLiteral(" left outer join MediMast on ") + t
              + QStringLiteral(".icode = MediMast.code left outer join ") + billTable + QStringLiteral(" on ") + t
              + QStringLiteral(".billcode = ") + billTable + QStringLiteral(".code where ") + t + QStringLiteral(".icode = ? and ")
              + t + QStringLiteral(".storecode = ? and ") + t + QStringLiteral(".companycode = ? and ") + billTable
              + QStringLiteral(".idate <= ?");
        // The server's present time is the upper limit, so bills dated later do not count towards
        // the balance.
        binds = {Icode, store(), company, common::getServerDate(&c)};
        if (!billno.trimmed().isEmpty()) {
            sql += QStringLiteral(" and not (") + billTable + QStringLiteral(".billno = ? and ") + t + QStringLiteral(".tc = ?)");
            binds << billno << tc;
        }
        sql += itemBatchWise ? QStringLiteral(" group by ") + t + QStringLiteral(".batchno, ") + t + QStringLiteral(".icode")
                             : QStringLiteral(" group by ") + t + QStringLiteral(".icode");
        if (!chkZeroBal->isChecked())
            sql += QStringLiteral(" having sum(") + t + QStringLiteral(".qty * ") + t + QStringLiteral(".RI) > 0");
        if (itemBatchWise)
            sql += QStringLiteral(" order by ") + t + QStringLiteral(".batchno");
    }
    db::Recordset rs = posting::query(c, sql, binds);
    fg1->clear();
    fg1->setCols(6);
    if (rs.eof()) {
        fg1->setRows(2);
        fg1->setRowHeight(1, 0);
        return;
    }
    fg1->setRows(1 + rs.recordCount());
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        fg1->setRowHeight(r, -1);
        const double mrp = common::toDouble(rs.value(3));
        // Ready balances show the batch they are kept under, even for an item not marked
        // batch-wise.
        const bool batchText = ready || itemBatchWise;
        fg1->setTextMatrix(r, 0, batchText ? common::toText(rs.value(0)) : QStringLiteral(" "));
        fg1->setTextMatrix(r, 1, batchText && !rs.value(1).isNull()
                                     ? dateCell(common::toDate(rs.value(1), common::zeroDate()))
                                     : QStringLiteral(" "));
        fg1->setTextMatrix(r, 2, common::toText(common::toDouble(rs.value(2))));
        // A ready balance keeps its MRP even at 0, which leaves the row for the filling step; a
        // summed one falls back on the item's rate.
        fg1->setTextMatrix(r, 3, amountCell(ready || mrp > 0 ? mrp : common::toDouble(rs.value(6))));
        fg1->setTextMatrix(r, 4, common::toText(common::toDouble(rs.value(4))));
        fg1->setTextMatrix(r, 5, common::toText(common::toDouble(rs.value(5))));
    }
    FillBlankMRPsforTALVOBatch();
    changeExpitemcolor(fg1, 1);
}

// Returns one row for each batch, with the earliest expiry and the highest MRP, over all stores
// and companies. Because of the grouping, fillratesinGrid sees a batch number once and the order
// of the rows does not matter.
void frmBatchDet::FillBlankMRPsforTALVOBatch()
{
    const QStringList batches = batchesWithoutMrp();
    if (batches.isEmpty())
        return;
    const QString t = common::erpTableName(8);
    QVariantList binds{Icode};
    for (const QString& b : batches)
        binds << b;
    db::Recordset rs = posting::query(
        conn(),
        QStringLiteral("select ") + t + QStringLiteral(".batchno, min(") + t + QStringLiteral(".expdate), max(") + t
            + QStringLiteral(".mrp), max(MediMast.rate), min(") + t + QStringLiteral(".qtyperpacking) from ") + t
            + QStringLiteral(" left outer join MediMast on ") + t + QStringLiteral(".icode = MediMast.code where ") + t
            + QStringLiteral(".icode = ? and ") + t + QStringLiteral(".batchno in (") + posting::placeholders(int(batches.size()))
            + QStringLiteral(") and ") + t + QStringLiteral(".tc in ('GR','PU','OP','RI') group by ") + t
            + QStringLiteral(".batchno order by ") + t + QStringLiteral(".batchno"),
        binds);
    for (; !rs.eof(); rs.moveNext()) {
        const double billMrp = common::toDouble(rs.value(2));
        // With no MRP on the lines the item's rate stands in: 0 on the lines and a rate of 8 raise
        // an empty cell to 8.
        fillratesinGrid(common::toText(rs.value(0)), billMrp > 0 ? billMrp : common::toDouble(rs.value(3)),
                        common::toDate(rs.value(1), common::zeroDate()), common::toDouble(rs.value(4)));
    }
}
