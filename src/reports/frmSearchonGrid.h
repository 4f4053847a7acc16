#pragma once
// Find in a grid: pick a column by its caption, type a value; Find starts at
// the first data row, Find Next after the current row and wraps round.
// Letters compare case-blind; numbers also match by value. It works on a
// flex grid (captions in row 0, data from row 1) or a table widget
// (captions in the header, data from row 0). Opened by name, the grid and
// its owner arrive as the properties "fg" and "parentForm"; the dialog
// closes with the owner.
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QTableWidget;
namespace ui { class FlexGrid; }

namespace reports {

class frmSearchonGrid : public QDialog {
public:
    frmSearchonGrid(QTableWidget* grid, QWidget* parentForm);
    frmSearchonGrid(ui::FlexGrid* grid, QWidget* parentForm);
    QTableWidget* fg = nullptr;
    QPointer<ui::FlexGrid> flexGrid;
    QComboBox* cmbcolumns = nullptr;
    QLineEdit* txtfind = nullptr;
    // Moves the grid to the next match; false (after the message) when none.
    bool searchforValue(bool fromstart);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void build();
    void loadColumns();
    void setOwner(QWidget* parentForm);
    QList<int> m_columns;
};

}  // namespace reports
