#pragma once
// drange ("Enter Range"): asks for the end date of a range. Enter keeps the
// picker's date in tda, Esc puts 01/01/2099 there; both hide the dialog.
// Openers read the picker's date.
#include "platform/ui/VqForm.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace cmnform {

class drange : public ui::VqForm {
    Q_OBJECT
public:
    explicit drange(QWidget* parent = nullptr);

    QDate tda;

    QDateEdit* DTPicker1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

// Shows the dialog modally through the dialog service and answers the date
// of its picker.
QDate askRangeEnd(QWidget* parent = nullptr);

} // namespace cmnform
