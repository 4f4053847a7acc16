#pragma once
// The label preview: the sheets of a print as they go on paper, one at a
// time, with next and previous, printing of the shown sheet or of all.
#include "labels/layout.h"
#include "platform/ui/VqForm.h"

#include <QImage>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;

namespace labels {

class newprn : public ui::VqForm {
    Q_OBJECT
public:
    explicit newprn(QWidget* parent = nullptr);

    // Lays out every sheet of the data from its current row on.
    void setSheets(const LabelLayout& layout, db::Recordset& data, int strow, int stcol, int perRecord);
    int sheetCount() const { return int(m_sheets.size()); }
    int shownSheet() const { return m_shown; }
    const QImage& sheetImage(int i) const { return m_sheets[i]; }

    QPushButton* Command1;   // print this sheet
    QPushButton* Command2;   // next sheet
    QPushButton* Command3;   // close
    QPushButton* Command4;   // previous sheet
    QPushButton* Command5;   // print all sheets

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void showSheet(int i);
    void print(int from, int to);
    QLabel* m_page;
    QScrollArea* m_scroll;
    QList<QImage> m_sheets;
    LabelLayout m_layout;
    int m_shown = 0;
};

// Opens a preview window over the data (not waited for).
void showLabelPreview(const LabelLayout& layout, db::Recordset& data, int strow, int stcol, int perRecord);

} // namespace labels
