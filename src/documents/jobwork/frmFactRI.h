#pragma once
// The job-work document window: issues to and receipts from job workers on
// the store document form, with a ledger account as the party.
#include "documents/storedocs/frmStoreDoc.h"

namespace jobwork {

class frmFactRI : public storedocs::frmStoreDoc {
    Q_OBJECT
public:
    explicit frmFactRI(QWidget* parent = nullptr);

protected:
    storedocs::DocKind kindOf(const QString& code) const override;
    void partyValidate() override;

private:
    bool m_inLookup = false;
};

} // namespace jobwork
