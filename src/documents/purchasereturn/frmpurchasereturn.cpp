#include "documents/purchasereturn/frmpurchasereturn.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "common/utility.h"
#include "documents/purchasereturn/purchasereturn.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "posting/lookups.h"
#include "posting/storerates.h"
#include "session/launchers.h"

#include <QApplication>
#include <QDateEdit>
#include <QShowEvent>

#include <memory>
#include <QLineEdit>

namespace purchasereturn {

frmpurchasereturn::frmpurchasereturn(QWidget* parent) : billing::Bills(parent)
{
    setObjectName(QStringLiteral("frmpurchasereturn"));
    setWindowTitle(QStringLiteral("Purchase Return"));
    ftype = QStringLiteral("PURCRETU");
    tc = QStringLiteral("PR");
    // Items of the store's master that are in use.
    itemTable = QStringLiteral("MediMast");
    itemGroupColumn = QStringLiteral("Igrp");
    itemCondition = QStringLiteral("(NotInUse is null or NotInUse = 0)");
    itemListCaption = QStringLiteral("Choose MediMast  ");
}

void frmpurchasereturn::showEvent(QShowEvent* e)
{
    if (!m_opened) {
        m_opened = true;
        if (billno.trimmed().isEmpty())
            billno = bno->text();
        open();
    }
    billing::Bills::showEvent(e);
    // The window takes the keyboard now, so the opener's Tab that leaves
    // the number box (and loads the return) reaches it.
    activateWindow();
    QApplication::setActiveWindow(window());
}

QString frmpurchasereturn::savedCondition() const
{
    return QStringLiteral(" and gcode = '") + common::sqlEscape(gStoreGroup.trimmed()) + QLatin1Char('\'');
}

void frmpurchasereturn::loadnewform(const QString& tcbill, const QString& selbillno)
{
    if (tcbill.trimmed().toUpper() == QLatin1String("PR"))
        first::openPurchaseReturnForm(selbillno, false);
}

void frmpurchasereturn::numberNewBill()
{
    const QString next = nextReturnNumber();
    bno->setText(next);
    // The number stands as drawn from the store series until typed over.
    bno->setProperty("seriesNumber", next);
    bno->setProperty("series", QString());
    bno->setEnabled(false);
    setFocusTo(zuDate1);
}

// Goods go back at what they were bought for, not at their MRP: the
// store's last purchase rate of the item until its batch is named, then
// that batch's own.
double frmpurchasereturn::newItemRate(const QString& code)
{
    return first::getBatchPurchaseRate(code.trimmed(), QString(), gStoreGroup);
}

double frmpurchasereturn::batchRate(const QString& item, const QString& batch)
{
    if (item.isEmpty() || batch.isEmpty())
        return -1;
    return first::getBatchPurchaseRate(item, batch, gStoreGroup);
}

void frmpurchasereturn::addTypeColumns(const QString& t)
{
    // A return always names its item and shows the item's name; the rest
    // is the bill type's own set-up.
    const QString none;
    if (syisrqsno)
        addColumn(QStringLiteral("sno"), QStringLiteral("sno"), 5, none, none, QStringLiteral("C"), false, none, 1);
    addColumn(QStringLiteral("Item no"), QStringLiteral("icode"), 15, QStringLiteral("chkItemValid"),
              QStringLiteral("chkItemWhen"), QStringLiteral("C"), true, none, -1);
    addColumn(QStringLiteral("Description"), QStringLiteral("desc"), 40, none, QStringLiteral("chkDescWhen"),
              QStringLiteral("C"), false, none, -1);
    // The store keeps its stock by batch: a return names the batch it gives
    // back, and shows the expiry the batch came in with.
    const QString batchCaption = setting(QStringLiteral("syiscodefl1"), QString()).trimmed();
    addColumn(batchCaption.isEmpty() ? QStringLiteral("Batch No") : batchCaption, QStringLiteral("codefld1"), 10,
              QStringLiteral("chkcodefld1valid"), QStringLiteral("chkcodefld1when"), QStringLiteral("C"), true, none,
              -1);
    showExpiryColumn(false);
    billing::Bills::addTypeColumns(t);
    if (flag(QStringLiteral("syisCHEMtax")))
        addColumn(QStringLiteral("Taxp"), QStringLiteral("taxp"), 10, none, none, QStringLiteral("C"), true, none, -1,
                  false);
}

bool frmpurchasereturn::discountSwitch(const QString& key)
{
    return setting(key, QString()).toUpper() == QLatin1String("Y");
}

QList<billing::Bills::PendOrder> frmpurchasereturn::orderLines(const QString& orderNo)
{
    return receivedOrderLines(orderNo);
}

void frmpurchasereturn::openPendingOrders()
{
    auto dlg = std::make_unique<billing::FRMPENDINGORDER>(this);
    dlg->acode = cno->text();
    dlg->source = [](const QString& acode) { return receivedPartyOrders(acode); };
    dlg->load();
    ui::dialogs().showModal(dlg.get());
    const QList<PendOrder> chosen = dlg->pendord;
    dlg.reset();
    updateorder(chosen);
}

billing::SaveResult frmpurchasereturn::writeDocument(billing::BillDoc& doc)
{
    if (!first::checkStoreGroupChosen(true))
        return billing::SaveResult::Refused;
    if (!isNewBill() && !first::checkSameStoreGroup(m_loadedStore, true))
        return billing::SaveResult::Refused;
    return savePurchaseReturn(doc);
}

bool frmpurchasereturn::readDocument(billing::BillDoc& doc)
{
    if (!readPurchaseReturn(bno->text(), doc))
        return false;
    m_loadedStore = common::toText(gDbConnection->scalar(
                                       QStringLiteral("select gcode from StoreBill where billno = ? and tc = ?"),
                                       {bno->text(), tc.trimmed()}))
                        .trimmed();
    return true;
}

bool frmpurchasereturn::deleteDocument()
{
    if (!common::isManagerUser(true))
        return false;
    if (!first::checkStoreGroupChosen(true) || !first::checkSameStoreGroup(m_loadedStore, true))
        return false;
    return deletePurchaseReturn(bno->text().trimmed());
}

bool frmpurchasereturn::renumberDocument(const QString& newNo)
{
    QString message;
    if (renumberPurchaseReturn(bno->text(), newNo, message))
        return true;
    ui::dialogs().msgBox(message);
    return false;
}

} // namespace purchasereturn
