#pragma once
// The one-date "Enter Range" dialog the valuation windows ask with.
#include <QDate>
#include <QDialog>
#include <optional>

class QDateEdit;

namespace valrep {

// "Enter Range": one date; Enter takes it, Esc cancels.
class RangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit RangeDialog(QWidget* parent = nullptr);
    QDateEdit* DTPicker1;
};

// Asks for a date through the dialog service; nullopt when cancelled.
std::optional<QDate> askRangeDate(QWidget* parent);

} // namespace valrep
