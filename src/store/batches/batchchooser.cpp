/*
 * Runs the batch form for callers. Each entry point that needs it builds the form on the stack and
 * sets item, document and store before the load reads them. One shows the form and returns its
 * record, the other searches the loaded list without showing it, and a tuning value decides which
 * stock the form reads.
 */
#include "store/batches/batchchooser.h"

#include "common/settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"
#include "store/batches/frmBatchDet.h"

namespace vqCOMMON {

BatchDetail chooseBatch(const QString& itemCode, const QString& tc, const QString& billNo, const QString& storeCode,
                        bool substitutes, QWidget* parent)
{
    frmBatchDet form(parent);
    form.alterneM = substitutes;
    form.Icode = itemCode;
    form.tc = tc;
    form.billno = billNo;
    form.gcode = storeCode;
    form.formLoad();
    ui::dialogs().showModal(&form);
    // Cancelled (or closed without an answer): no batch chosen.
    if (!form.batch || form.batch->ITEMCODE.trimmed().isEmpty())
        ui::noteListLeftWithoutChoice();
    // Cancel leaves a record too, so this covers both answers; it is copied out before the form is
    // destroyed.
    if (form.batch)
        return *form.batch;
    // Closed without an answer: the Cancel record.
    BatchDetail cancel;
    cancel.Expiry = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    return cancel;
}

std::optional<BatchDetail> findBatch(const QString& itemCode, const QString& batchNo, const QString& tc,
                                     const QString& billNo, const QString& storeCode)
{
    frmBatchDet form;
    form.Icode = itemCode.trimmed();
    form.tc = tc;
    form.billno = billNo;
    form.gcode = storeCode;
    return form.listedBatch(batchNo);
}

bool useTalvoBatchStock()
{
    return common::isYes(common::getTuningValue(QStringLiteral("syopdECStr"), QString()));
}

} // namespace vqCOMMON
