#pragma once
// The label preview: the sheets of a print as they go on paper, one at a
// time, with next and previous, printing of the shown sheet or of all.
#include "labels/layout.h"
#include "platform/ui/VqForm.h"

#include <QImage>
#include <QList>
#include <memory>

class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace labels {

class newprn : public ui::VqForm {
    Q_OBJECT
public:
    explicit newprn(QWidget* parent = nullptr);
    ~newprn() override;

    // The printer the sheets go to: an installed one by name (blank: the
    // system's default), or the PDF file choice with its file (asked for
    // when blank). Set before the sheets are printed.
    QString printerName;
    QString pdfPath;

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
    QPushButton* Command6;   // printer set-up
    QFrame* Frame1;          // the buttons, kept off the paper

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void showSheet(int i);
    // Prints sheets from..to as one job; false when it did not complete.
    bool print(int from, int to);
    // The printer of printerName; null (and the clerk told) when there is none.
    QPrinter* printer();
    std::unique_ptr<QPrinter> m_printer;
    QLabel* m_page;
    QScrollArea* m_scroll;
    QList<QImage> m_sheets;
    LabelLayout m_layout;
    int m_shown = 0;
};

// Opens a preview window over the data (not waited for).
void showLabelPreview(const LabelLayout& layout, db::Recordset& data, int strow, int stcol, int perRecord,
                      const QString& printerName = {}, const QString& pdfPath = {});

} // namespace labels
