/*
 * Offers the login store's items whose balance has fallen to their reorder level and returns the
 * ones the user marks. The constructor lays out the grid and runs the query, so the window opens
 * already filled. Marks live in a hidden grid column, and nothing is gathered into Coll until OK
 * or F5 calls frmClose. pickAutoOrderItems wraps all this in one modal call and returns an empty
 * list for any other way out.
 */
#include "documents/indents/frmAutoOrder.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace indents {

namespace {

// The order must match the heading and width arrays in LoadFg1, and kCols, being last, gives their
// size. cMark is the zero-width column whose star says that a row is selected; the colour merely
// shows it.
enum { cCode, cName, cRate, cBalance, cReorder, cMax, cGroup, cMark, kCols };

const QColor kMarked(255, 0, 255);

// Fifteen significant digits keep large figures out of exponent form, so 1234567 stays as it is,
// and they hide binary noise such as 0.1 + 0.2. The rate is parsed back from this text in
// CollectData.
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

frmAutoOrder::frmAutoOrder(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAutoOrder"));
    setWindowTitle(QStringLiteral("Select Items"));
    auto* lay = new QVBoxLayout(this);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    lay->addWidget(fg1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Press Enter to select current item"), this));
    row->addWidget(new QLabel(QStringLiteral("F5 : Insert selected Items"), this));
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    resize(760, 420);
    connect(ok, &QPushButton::clicked, this, &frmAutoOrder::frmClose);
    connect(cancel, &QPushButton::clicked, this, [this] {
        isQuit = true;
        reject();
    });
    connect(fg1, &ui::FlexGrid::Click, this, &frmAutoOrder::SelectRow);
    // The key is passed by reference, and setting it to 0 marks Enter as used up.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            SelectRow();
        }
    });
    isQuit = false;
    // The columns must exist before LoadData writes into them.
    LoadFg1();
    LoadData();
}

// Runs before and after the data is loaded. It adds rows only when there are fewer than two, so
// the second run renews headings and widths without losing items.
void frmAutoOrder::LoadFg1()
{
    static const char* const heads[kCols] = {"Code", "Name", "Rate", "Current Balance", "Reorder Level", "Max Level",
                                             "Group", ""};
    static const int widths[kCols] = {1500, 3000, 1400, 1440, 900, 900, 900, 0};
    fg1->setWordWrap(true);
    fg1->setCols(kCols);
    if (fg1->rows() < 2)
        fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setRowHeight(0, 600);
    for (int c = 0; c < kCols; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, widths[c]);
    }
}

// Balances are built by summing signed stock movements of the login store up to 23:59 today, so
// later-dated entries do not count. With a reorder level of 20, a balance of 12 or 20 is listed
// and 25 is not. An item without any movement in the store cannot appear, because the query starts
// from the movements. The binds are positional: store three times, the date, then the store again.
void frmAutoOrder::LoadData()
{
    db::Connection& c = *gDbConnection;
    // An item without a reorder row in the store has no level to fall to:
    // the comparison with a missing level keeps it out.
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select StoreBillTr.icode, max(m.name) as iname, max(m.Rate) as irate, sum(StoreBillTr.qty * ")
            + vqCOMMON::getStockSignSql()
            + QStringLiteral(") as bqty, (select max(r.qty) from StoreReorder r where r.icode = StoreBillTr.icode and r.gcode = ?) "
                             "as reord, (select max(r.mqty) from StoreReorder r where r.icode = StoreBillTr.icode and "
                             "r.gcode = ?) as maxreord, max(m.IGrp) as igrp from StoreBillTr left outer join "
                             "MediMast m on m.code = StoreBillTr.icode where StoreBillTr.gcode = ? and StoreBillTr.storedate <= ? group by StoreBillTr.icode "
                             "having sum(StoreBillTr.qty * ")
            + vqCOMMON::getStockSignSql()
            + QStringLiteral(") <= (select max(r.qty) from StoreReorder r where r.icode = StoreBillTr.icode and r.gcode = ?) "
                             "order by StoreBillTr.icode"),
        db::CursorType::Static, db::LockType::ReadOnly,
        {gStoreGroup, gStoreGroup, gStoreGroup, c.toBindValue(QDateTime(QDate::currentDate(), QTime(23, 59))),
         gStoreGroup});
    // Row 0 is the heading. When nothing is found, the grid keeps the blank row 1 that LoadFg1
    // gave it.
    int row = 1;
    for (; !rs.eof(); rs.moveNext()) {
        fg1->setRows(row + 1);
        fg1->setTextMatrix(row, cCode, common::toText(rs.value(QStringLiteral("icode"))).trimmed());
        fg1->setTextMatrix(row, cName, common::toText(rs.value(QStringLiteral("iname"))).trimmed());
        fg1->setTextMatrix(row, cRate, number(common::toDouble(rs.value(QStringLiteral("irate")))));
        fg1->setTextMatrix(row, cBalance, number(common::toDouble(rs.value(QStringLiteral("bqty")))));
        fg1->setTextMatrix(row, cReorder, number(common::toDouble(rs.value(QStringLiteral("reord")))));
        fg1->setTextMatrix(row, cMax, number(common::toDouble(rs.value(QStringLiteral("maxreord")))));
        fg1->setTextMatrix(row, cGroup, common::toText(rs.value(QStringLiteral("igrp"))).trimmed());
        ++row;
    }
    if (row > 1)
        LoadFg1();
}

// Toggles the mark on the current row and steps down, so pressing Enter repeatedly marks
// consecutive items. Selecting a marked row again clears it. The last row stays current, and the
// heading is ignored.
void frmAutoOrder::SelectRow()
{
    const int r = fg1->row();
    if (r < 1)
        return;
    const bool mark = fg1->textMatrix(r, cMark).trimmed() != QLatin1String("*");
    fg1->setTextMatrix(r, cMark, mark ? QStringLiteral("*") : QString());
    for (int c = 0; c < kCols; ++c)
        fg1->setCellForeColorAt(r, c, mark ? kMarked : QColor(Qt::black));
    if (r < fg1->rows() - 1)
        fg1->setRow(r + 1);
    fg1->setCol(0);
}

// Rebuilds the list from the marks, from top to bottom. Clearing it first keeps a second call from
// adding items twice.
void frmAutoOrder::CollectData()
{
    Coll.clear();
    for (int r = 1; r < fg1->rows(); ++r) {
        // The blank row of an empty list can be marked as well, so a row without a code is
        // skipped.
        if (fg1->textMatrix(r, cMark).trimmed() != QLatin1String("*") || fg1->textMatrix(r, cCode).trimmed().isEmpty())
            continue;
        // Just these four fields are filled from the grid. A caller that needs more of the item
        // has to load it by its code.
        masters::clsMediMast m;
        m.code = fg1->textMatrix(r, cCode);
        m.Name = fg1->textMatrix(r, cName);
        m.Rate = common::toDouble(fg1->textMatrix(r, cRate));
        m.igrp = fg1->textMatrix(r, cGroup);
        Coll.append(m);
    }
}

// The marks are collected before accept ends the modal loop, because the caller reads Coll
// straight afterwards.
void frmAutoOrder::frmClose()
{
    CollectData();
    isQuit = false;
    accept();
}

// F5 acts as OK and Esc as Cancel. Returning true reports the key as handled, and other keys go on
// to the base form.
bool frmAutoOrder::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        frmClose();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        isQuit = true;
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

// An empty result can mean that the window was cancelled or that OK was pressed with nothing
// marked; callers cannot tell the two apart.
masters::clsMediMast::List pickAutoOrderItems(QWidget* parent)
{
    frmAutoOrder picker(parent);
    // The close box leaves isQuit as loading set it; only OK or F5 adds.
    const int result = ui::dialogs().showModal(&picker);
    if (result != QDialog::Accepted || picker.isQuit)
        return {};
    return picker.Coll;
}

} // namespace indents
