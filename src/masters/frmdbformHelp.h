#pragma once
// The master form's small help window: hlpstr in a read-only box, Esc or the
// button closes it.
#include "platform/ui/VqForm.h"

class QPlainTextEdit;
class QPushButton;

namespace masters {

class frmdbformHelp : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmdbformHelp(QWidget* parent = nullptr);
    QString hlpstr;
    QString shownText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* Text1;
    QPushButton* Command1;
};

} // namespace masters
