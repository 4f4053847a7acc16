#pragma once
// "User's Right Setting": a manager marks, for one user, the menu entries of
// the main window that user does not see (one StoreMenuItem row each).
#include "platform/ui/VqForm.h"

class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }

class frmUserRightSetting : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmUserRightSetting(QWidget* parent = nullptr);

    // Headings and widths of the grid; row 1 kept at height 0.
    void mshflexgridLoad();
    // One row per menu entry of the main window: caption, name, blank "Hide".
    void fillfg1();
    // Marks "Y" on the entries stored for the user in the box.
    void loadUserRows();
    // Replaces the user's rows by the marked entries, all or nothing.
    // False when nothing was saved.
    bool save();

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    QLineEdit* txtUserCode = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
    QString m_marksOf;   // the user whose stored marks the grid shows
};
