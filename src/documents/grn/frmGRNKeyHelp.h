#pragma once
// F1 in the goods receipt windows: the keys of the window, one per line.
// Esc or F1 closes it.
#include "platform/ui/VqForm.h"

#include <QStringList>

namespace grn {

class frmGRNKeyHelp : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmGRNKeyHelp(bool purchaseReturn, QWidget* parent = nullptr);
    // A window with keys of its own shows its own list.
    explicit frmGRNKeyHelp(const QStringList& keys, QWidget* parent = nullptr);

    // The key lines of the goods receipt entry, in order.
    static QStringList keyLines(bool purchaseReturn);

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

} // namespace grn
