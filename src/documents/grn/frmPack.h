#pragma once
// Packing Information: a line's quantity given as packs times quantity per
// pack, with the type of pack. The caller presets the fields, shows the
// dialog and reads the total and the packing values back.
#include "platform/ui/VqForm.h"

#include <optional>

class QLineEdit;

namespace grn {

class frmPack : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmPack(QWidget* parent = nullptr);

    // The total rounded to a whole number (halves to even) after OK; 0 after
    // Cancel. Wide enough for any stock quantity.
    qint64 QTY = 0;
    bool accepted() const { return m_ok; }

    void CalQty();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtTP;
    QLineEdit* txtNP;
    QLineEdit* txtQP;
    QLineEdit* txtTotQty;

private:
    bool m_ok = false;
};

struct Packing {
    QString type;
    double packs = 0;
    double perPack = 0;
    qint64 qty = 0;
};

// Shows the dialog preset with the line's packing; the new packing after OK,
// nothing after Cancel, so the caller keeps its quantity.
std::optional<Packing> askPacking(const Packing& current, double totalQty, QWidget* parent);

} // namespace grn
