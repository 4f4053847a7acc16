#pragma once
// The short-cut keys of the bill forms, shown by F1. F1 here closes the help
// and opens a new bill form (a sale bill); Esc closes it.
#include "platform/ui/VqForm.h"

#include <QStringList>

namespace billing {

class frmbillhelp : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmbillhelp(QWidget* parent = nullptr);

    // The key lines, in the order shown.
    static QStringList keyLines();

    // The bill form F1 opened (null until then).
    QWidget* openedBill() const { return m_opened; }

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    QWidget* m_opened = nullptr;
};

} // namespace billing
