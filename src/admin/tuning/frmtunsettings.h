#pragma once
// The switches and defaults of the bill-entry forms on eight tabs, each
// control bound to its tuning key by its tag; the account, tax and
// consultant boxes check their codes against their masters.
#include "platform/ui/VqForm.h"

#include <QHash>

class QLineEdit;
class QPushButton;
class QTabWidget;

class frmtunsettings : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmtunsettings(QWidget* parent = nullptr);

    void Command1_Click();

    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void loadOnce() override;

private:
    struct Lookup;
    void checkCode(QLineEdit* box, const Lookup& lookup);
};
