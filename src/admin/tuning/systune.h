#pragma once
// The raw editor of the settings rows: a grid over the tuning rows its opener
// chose (code, caption and value, or caption and value), of which only the
// value can be changed; Find and Next search the rows; Export writes the
// store's tuning table to its settings file. The opener reloads the cache.
#include "platform/ui/VqForm.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db { class Recordset; }
namespace ui { class FlexGrid; }

class systune : public ui::VqForm {
    Q_OBJECT
public:
    explicit systune(QWidget* parent = nullptr);

    // The rows to show, owned by the opener.
    db::Recordset* rsx = nullptr;

    void fnd_Click();
    void nxt_Click();
    void ok_Click();
    void Command1_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    ui::FlexGrid* DataGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* fnd = nullptr;
    QPushButton* nxt = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* Command1 = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // The form's load: binds the grid to rsx.
    void loadOnce() override;

private:
    bool rowMatches(int row) const;
    void search(int fromRow);
    // The values changed, written when OK is pressed; false when a write failed.
    bool writeChanged();
    // A setting whose default is a figure takes a figure only.
    bool isFigureSetting(int row) const;
    void checkValue(int row, int col, QString& text, bool& cancel);
    int valueCol() const;
    QList<int> m_changed;
};
