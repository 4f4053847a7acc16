#pragma once
// The job-work document window: issues to and receipts from job workers on
// the store document form, with a ledger account as the party. Leaving an
// entry that is not saved asks first.
#include "documents/storedocs/frmStoreDoc.h"

class QCloseEvent;

namespace jobwork {

class frmFactRI : public storedocs::frmStoreDoc {
    Q_OBJECT
public:
    explicit frmFactRI(QWidget* parent = nullptr);

    // The question asked before an unsaved entry is closed.
    static QString leaveQuestion();

protected:
    storedocs::DocKind kindOf(const QString& code) const override;
    void partyValidate() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_inLookup = false;
};

} // namespace jobwork
