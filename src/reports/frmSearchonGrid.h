#pragma once
// Find in a grid: pick a column by its caption, type a value; Find starts at
// the first data row, Find Next after the current row and wraps round.
// Letters compare case-blind; numbers also match by value.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace reports {

class frmSearchonGrid : public QDialog {
public:
    frmSearchonGrid(QTableWidget* grid, QWidget* parentForm);
    QTableWidget* fg = nullptr;
    QComboBox* cmbcolumns = nullptr;
    QLineEdit* txtfind = nullptr;
    // Moves the grid to the next match; false (after the message) when none.
    bool searchforValue(bool fromstart);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QList<int> m_columns;
};

}  // namespace reports
