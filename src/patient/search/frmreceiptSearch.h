#pragma once
// "Search Receipt No": payment documents of the kind the caller fixes
// (receipt, refund, credit note, debit note for a bounced cheque) found by
// registration number, name, age, sex, cheque and receipt number, payment
// date and visit kind; the chosen document's number comes back in selrectno.
#include "patient/search/SearchDialogBase.h"

namespace vqCOMMON {

class frmreceiptSearch : public SearchDialogBase {
    Q_OBJECT
public:
    explicit frmreceiptSearch(QWidget* parent = nullptr);

    QString rectno;      // not used
    QString typ;         // "I": IPD, other text: OPD, blank: the clerk chooses
    QString selrectno;   // the chosen document's number
    bool NotincludeinVqrequestcancel = false;
    qint32 paytype = 0;  // 0 receipt, 1 refund, 2 credit note, 3 debit note
    bool ishidecancelreceipt = false;

protected:
    void showEvent(QShowEvent* event) override;
    void buildQuery(QString& sql, QVariantList& binds) const override;
    void updtgrid() override;
    int keyColumn() const override { return 0; }
    void setResult(const QString& value) override { selrectno = value; }
    bool blankRowFirst() const override { return false; }
    bool clearBeforeSearch() const override { return true; }
};

} // namespace vqCOMMON
