#pragma once
// Batch-wise entry of one purchased item: one grid row per batch (up to
// three code fields, up to three quantities); OK hands back one entry per
// row that has a batch number. With automatic batch numbers, Add numbers a
// new row from the batch counter.
#include "platform/ui/VqForm.h"

#include <QDateTime>
#include <QList>

class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }

namespace billing {

// One batch of an item, offered to or entered by the user.
struct clsbatchwise {
    QString Icode;
    QString codefld1;
    QString codefld2;
    QString codefld3;
    double bal = 0;
    double bal2 = 0;
    double bal3 = 0;
    int Sno = 0;
    QString purcbillno;
    QDateTime ExpiryDt;
    QDateTime manufactdt;
    bool sel = false;
};

class frmpubatch : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmpubatch(QWidget* parent = nullptr);

    QString Icode;
    QList<clsbatchwise> Coll;
    bool quit = false;

    // Caption, headings and widths from the settings; call after Icode is set.
    void load();
    // Commits the open cell editor and moves to the next cell: right over
    // the shown columns, then to a new row after the last one.
    void gridfocus();
    // Floats the column's editor over the current cell with the typed key.
    void EditGrid(int keyAscii);
    // The same with automatic batch numbers: the first quantity is drawn.
    void editgrid1(int keyAscii);
    void cmdAdd_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    bool autoBatch() const { return m_autoBatch; }
    int lastVisibleCol() const { return m_lastCol; }

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QLineEdit* txtedit = nullptr;     // the code columns
    QLineEdit* zutxtedit = nullptr;   // the quantities
    QPushButton* Cmdadd = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdcancel = nullptr;

private:
    // An editor still open when OK is chosen: its text into its cell.
    void takeOpenEditor();
    bool m_autoBatch = false;
    int m_lastCol = 3;
};

} // namespace billing
