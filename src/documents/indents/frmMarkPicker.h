#pragma once
// The item pickers of the purchase order: a list whose rows are marked with
// "*" (click or Enter toggles, drawn blue and bold); OK or F5 returns the
// marked rows. Closed any other way (Cancel, Esc, the close box) it returns
// nothing chosen.
#include "documents/indents/pulls.h"
#include "platform/ui/VqForm.h"

namespace ui { class FlexGrid; }

namespace indents {

class frmMarkPicker : public ui::VqForm {
    Q_OBJECT
public:
    // objectName is the picker's name (frmPendingIndent, frmLowBalItem).
    // selectLast puts the Select column after the others instead of first.
    frmMarkPicker(const QString& name, const QString& caption, const QStringList& heads, QWidget* parent = nullptr,
                  bool selectLast = false);

    void addRow(const QStringList& cells);
    void CheckKey();   // toggles the current row
    void CmdOk_Click();
    // Rows marked at OK (indexes into the rows added); empty unless OK.
    QList<int> chosen() const { return m_chosen; }
    ui::FlexGrid* grid() const { return fg; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    ui::FlexGrid* fg;
    QList<int> m_chosen;
    int m_sel = 0;     // the Select column
    int m_first = 1;   // the first column of the row's own cells
};

// The pending-indent window over the lines given (with who indented them when
// withParty): modal, created anew each time; the marked lines in list order.
QList<PendingIndentLine> pickIndentLines(const QList<PendingIndentLine>& lines, bool withParty, QWidget* parent);

// The pickers as the order control opens them: modal, created anew each time.
QList<PendingIndentLine> pickPendingIndents(const QString& store, const QString& excludeOrder, QWidget* parent);
QStringList pickLowBalanceItems(const QString& store, const QDate& upTo, QWidget* parent);

} // namespace indents
