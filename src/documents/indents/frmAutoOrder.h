#pragma once
// Items of the login store at or below their reorder level today, marked
// with Enter or a click; OK or F5 hands the marked ones back in list order.
#include "masters/clsMediMast.h"
#include "platform/ui/VqForm.h"

namespace ui { class FlexGrid; }

namespace indents {

class frmAutoOrder : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmAutoOrder(QWidget* parent = nullptr);

    masters::clsMediMast::List Coll;
    // True unless OK or F5 closed the window: Cancel, Esc and the close box
    // add nothing.
    bool isQuit = true;

    void LoadData();
    void LoadFg1();
    void SelectRow();
    void CollectData();
    void frmClose();
    ui::FlexGrid* grid() const { return fg1; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    ui::FlexGrid* fg1;
};

// The picker as the entry forms open it; the items to add, none when the
// window was not closed with OK or F5.
masters::clsMediMast::List pickAutoOrderItems(QWidget* parent);

} // namespace indents
