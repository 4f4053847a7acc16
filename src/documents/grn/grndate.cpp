/*
 * Moves a posted goods receipt to another day and provides the window that asks for it. The window
 * works in two steps: Show reads the receipt into labels and locks the number box, then Change
 * Date passes those labels, the new date and the reason to changeGrnDate. That function updates
 * the header and pending tables, the stock and the change log in one transaction, so they move
 * together or not at all. The old date travels through a label as text, so writing and reading it
 * must use the same format and locale.
 */
#include "documents/grn/grndate.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/saverun.h"
#include "posting/sqlwriter.h"
#include "posting/stockwriter.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace grn {

// Without conn it works on the global connection. Blank reasons and dates outside the period end
// the call before any lock is taken or row written.
bool changeGrnDate(const QString& billNo, const QDate& oldDate, const QDateTime& newDate, const QString& reason,
                   db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    if (reason.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please fill the Reason"));
        return false;
    }
    // Neither the closed period nor a date outside it may be touched.
    const QDateTime newDay(newDate.date(), QTime(0, 0));
    if (!common::checkDateInPeriod(newDay) || !common::checkDateInPeriod(QDateTime(oldDate, QTime(0, 0))))
        return false;
    try {
        posting::runSave(c, [&] {
        db::Transaction tx(c);
        // The stock locks of what the receipt holds first, then its rows
        // (posting/saverun.h).
        posting::lockSaveStocks(c, QString(), {}, {posting::HeldDocument{billNo, QStringLiteral("PU")}});
        // StoreBill is the posted header, the other two the pending header and lines. The posted
        // line table is not in this list: the posted stock is moved by the stock writer below. The
        // 'PU' condition keeps other documents with the same number untouched.
        for (const char* table : {"StoreBill", "VQStore_SBillDoc", "VQStore_SbillDoctr"})
            c.execute(QStringLiteral("update %1 set StoreDate = ? where billno = ? and tc = 'PU'").arg(QLatin1String(table)),
                      {c.toBindValue(newDay), billNo});
        // The receipt's stock moves with it: the stock rule holds on every
        // day from the earlier date (an issue it fed stays covered).
        posting::StockDocument moved;
        moved.billNo = billNo;
        moved.tc = QStringLiteral("PU");
        moved.change = posting::StockChange::Redate;
        moved.newDate = newDay;
        posting::writeStockDocument(c, moved);
        // The log row keeps newDate as it was passed, time included, while the document tables get
        // midnight of that day.
        posting::Row r;
        r.add(QStringLiteral("billno"), billNo);
        r.addClipped(QStringLiteral("username"), gUserName);
        r.add(QStringLiteral("lastmod"), c.toBindValue(common::getServerDate(&c)));
        r.add(QStringLiteral("reason"), reason);
        r.add(QStringLiteral("olddate"), c.toBindValue(QDateTime(oldDate, QTime(0, 0))));
        r.add(QStringLiteral("newdate"), c.toBindValue(newDate));
        posting::RowInserter(c, QStringLiteral("VQSTORE_CHANGEDATEGRN")).insert(r);
        // The log row is written before the commit, so a date never changes without its reason on
        // record.
        tx.commit();
        });
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("change GRN date"), false);
        ui::dialogs().msgBox(e.description());
        return false;
    }
    ui::dialogs().msgBox(QStringLiteral("Successfully Changed Date"));
    return true;
}

frmGRNDate::frmGRNDate(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGRNDate"));
    setWindowTitle(QStringLiteral("Change GRN Date"));
    auto* lay = new QFormLayout(this);
    auto* top = new QHBoxLayout;
    txtGrNo = new QLineEdit(this);
    txtGrNo->setObjectName(QStringLiteral("txtGrNo"));
    cmdShow = new QPushButton(QStringLiteral("Show"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    top->addWidget(txtGrNo);
    top->addWidget(cmdShow);
    top->addWidget(cmdCancel);
    lay->addRow(QStringLiteral("GR No."), top);
    lblGrno = new QLabel(this);
    lblGrno->setObjectName(QStringLiteral("lblGrno"));
    lblVendor = new QLabel(this);
    lblVendor->setObjectName(QStringLiteral("lblVendor"));
    lblOldDate = new QLabel(this);
    lblOldDate->setObjectName(QStringLiteral("lblOldDate"));
    zunewdate = new QDateEdit(QDate::currentDate(), this);
    zunewdate->setObjectName(QStringLiteral("zunewdate"));
    zunewdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    txtreason = new QLineEdit(this);
    txtreason->setObjectName(QStringLiteral("txtreason"));
    cmdChangeDate = new QPushButton(QStringLiteral("Change Date"), this);
    cmdChangeDate->setObjectName(QStringLiteral("cmdChangeDate"));
    // Stays off until cmdShow_Click has found a receipt, since the change takes its number and old
    // date from the labels.
    cmdChangeDate->setEnabled(false);
    lay->addRow(QStringLiteral("GR No"), lblGrno);
    lay->addRow(QStringLiteral("Vendor"), lblVendor);
    lay->addRow(QStringLiteral("Date"), lblOldDate);
    lay->addRow(QStringLiteral("New Date"), zunewdate);
    lay->addRow(QStringLiteral("Reason"), txtreason);
    lay->addRow(cmdChangeDate);
    // In a Qt dialog an auto-default button is pressed by Enter in a text box; switching it off
    // keeps Enter from starting a button's action.
    for (QPushButton* b : {cmdShow, cmdCancel, cmdChangeDate})
        b->setAutoDefault(false);
    onValidate(txtGrNo, [this](bool&) { txtGrNo_Validate(); });
    connect(cmdShow, &QPushButton::clicked, this, &frmGRNDate::cmdShow_Click);
    connect(cmdChangeDate, &QPushButton::clicked, this, &frmGRNDate::cmdChangeDate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGRNDate::cmdCancel_Click);
}

// A number no goods receipt has opens the list of them; the choice (or
// nothing, after Esc) takes the box's place.
void frmGRNDate::txtGrNo_Validate()
{
    common::LookupArgs a;
    a.type = QStringLiteral("S");
    a.value = txtGrNo->text();
    a.codeColumn = QStringLiteral("Billno");
    a.table = QStringLiteral("StoreBill");
    a.extraCondition = QStringLiteral("tc = 'PU'");
    a.listQuery = QStringLiteral("select StoreBill.billno, StoreBill.storeDate, StoreBill.Acode, CLIENT.Name from "
                                 "StoreBill left outer join CLIENT on StoreBill.acode = CLIENT.code where "
                                 "StoreBill.tc = 'PU'");
    a.order = QStringLiteral("Billno");
    a.orders = QStringLiteral("Billno`Client.Name`StoreDate");
    a.caption = QStringLiteral("Choose GRN No");
    txtGrNo->setText(common::lookupCode(a));
}

void frmGRNDate::cmdShow_Click()
{
    const QString no = txtGrNo->text().trimmed();
    if (no.isEmpty())
        return;
    // StoreBill holds posted receipts, so a number that is still pending finds no row here and the
    // window stays as it was.
    db::Recordset rs = posting::query(*gDbConnection,
                                      QStringLiteral("select billno, acode, StoreDate from StoreBill where tc = 'PU' and billno = ?"),
                                      {no});
    if (rs.eof())
        return;
    lblGrno->setText(common::toText(rs.value(QStringLiteral("billno"))).trimmed());
    lblVendor->setText(common::getFieldByCode(common::toText(rs.value(QStringLiteral("acode"))).trimmed(),
                                              QStringLiteral("CLIENT")));
    // The English locale is fixed because cmdChangeDate_Click parses this text back with the same
    // pattern: 5 March 2024 becomes 05/Mar/2024. Month names of another language would not parse
    // there.
    lblOldDate->setText(QLocale(QLocale::English).toString(rs.value(QStringLiteral("StoreDate")).toDateTime().date(),
                                                           QStringLiteral("dd/MMM/yyyy")));
    // The number box stays locked while a receipt is shown; cmdCancel_Click opens it again for
    // another one.
    cmdShow->setEnabled(false);
    txtGrNo->setEnabled(false);
    cmdChangeDate->setEnabled(true);
}

void frmGRNDate::cmdChangeDate_Click()
{
    const QDate old = QLocale(QLocale::English).toDate(lblOldDate->text(), QStringLiteral("dd/MMM/yyyy"));
    // After a failure the button stays on, so the entry can be corrected and tried again. After a
    // success it goes off, because the label still shows the previous date; Cancel and Show read
    // the new one.
    if (changeGrnDate(lblGrno->text(), old, zunewdate->dateTime(), txtreason->text()))
        cmdChangeDate->setEnabled(false);
}

// Returns the window to its first step without closing it. The typed number, the new date and the
// reason stay in their boxes.
void frmGRNDate::cmdCancel_Click()
{
    txtGrNo->setEnabled(true);
    cmdShow->setEnabled(true);
    cmdChangeDate->setEnabled(false);
    lblGrno->clear();
    lblVendor->clear();
    lblOldDate->clear();
}

} // namespace grn
