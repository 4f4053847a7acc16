#pragma once
// Tags of a goods receipt: the list of its tagged lines (Show Tag), the tags
// of one line with their printing, the tag label setting and the printer
// choice of tag prints.
#include "platform/ui/VqForm.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace labels {

// The lines of one posted receipt whose items need tags.
class frmGenrateTag : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmGenrateTag(QWidget* parent = nullptr);

    QLineEdit* txtBillNo;
    QPushButton* cmdShow;
    QTableWidget* fg1;

    enum Col { Code = 0, Description = 1, BatchNo = 2, QTY = 3, GenerateTag = 4, Show = 5 };

    void Report();
    void tagShow();
    // Creates the tags of the listed line row (its Code, Batch No and QTY,
    // the receipt of the GRN Number box), without a receipt movement; no
    // control of the list calls it. Tells the outcome; true when saved.
    bool GenrateTag(int& row);

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void gridcolumn();
    void cmdShow_Click();
    void openDetails(int row, int col);
};

// The tags of one item and batch of a receipt; Print Tags prints them.
class frmTagDetail : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmTagDetail(QWidget* parent = nullptr);

    QString billno;
    QString Icode;
    QString batch;

    QTableWidget* fg2;
    QPushButton* cmdPrintTag;
    QPushButton* cmdSettings;

    void Report();

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* e) override;

private:
    void cmdPrintTag_Click();
    bool m_loaded = false;
};

// "Print Tags": a label layout (looked up in labelmast when the box is left)
// and a first tag. No path of the program opens it and its Print does
// nothing: the tags print from the tag details.
class frmPrintTag : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmPrintTag(QWidget* parent = nullptr);
    QLineEdit* txtlabel;
    QLineEdit* txttagfrom;
    QPushButton* Command1;

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

// The tag label layout setting (sytaglblco).
class frmLabelSttings : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmLabelSttings(QWidget* parent = nullptr);
    QLineEdit* txtlabel;
    QPushButton* cmdSave;

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void cmdSave_Click();
};

struct clsPrinter {
    QString DriverName;
    QString printerName;
    QString Port;
};

// One of the printers a label can go to.
class frmSelectPrinter : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmSelectPrinter(QWidget* parent = nullptr);
    QComboBox* cboPrinter;
    QPushButton* cmdOK;
    std::optional<clsPrinter> clsprn;   // set by OK
};

} // namespace labels

namespace labels {
// The view of the tags with their item names, made when the database lacks it.
void ensureTagView();
} // namespace labels

namespace first {

// Prints the tags with the label layout labelCode on the printer of
// tagPrint.txt (asked for once and written there), and marks them printed
// only when the whole print went through. Returns 0.
int printItemTags(bool forPreview, const QString& labelCode, const QStringList& tagCodes);

} // namespace first
