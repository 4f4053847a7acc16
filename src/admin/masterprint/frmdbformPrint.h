#pragma once
// "QYN Master Report Designer": a one-off list report over the rows of a
// master screen. The user picks the fields, their order and print widths,
// and optionally one group field, one order field and a From/To range; every
// print builds the statement and the columns again from what the form shows.
// Nothing is stored.
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"

#include <QVariantList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }

class frmdbformPrint : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmdbformPrint(QWidget* parent = nullptr);

    // Set by the opener before the form is shown (also readable as the
    // properties of the same names, which the opener by name sets).
    bool FROMMASTERFORM = false;
    QString masterQry;
    QVariantList mastercoll;   // maps with csource, caption, lenc, datatype
    QString masterwherecl;
    QString masterdeforder;
    QString mastercaption;

    bool checkavailability(const QString& fieldvalue) const;
    void printreport(QVector<short>& args) override;
    void printmyreport(int PTYPE);
    // The statement and its bound values the current choices give.
    QString buildStatement(QVariantList& binds) const;
    QString heading2() const;

    ui::FlexGrid* fgmain;
    ui::FlexGrid* fgmaintr;
    ui::FlexGrid* fggroup;
    ui::FlexGrid* fgorder;
    ui::FlexGrid* fgrange;
    QPushButton* selectall;
    QPushButton* removeall;
    QPushButton* upkey;
    QPushButton* downkey;
    QPushButton* groupclause;
    QPushButton* orderclause;
    QPushButton* rangeclause;
    QGroupBox* framegroup;
    QGroupBox* frameorder;
    QGroupBox* framerange;
    QLineEdit* txtgroupfdselected;
    QLineEdit* txtgroup;
    QLineEdit* txtorderselected;
    QLineEdit* txtorder;
    QLineEdit* txtrangeselected;
    QLineEdit* txtrange;
    QLineEdit* txtrangefrom;
    QLineEdit* txtrangeto;
    QPushButton* removegroup;
    QPushButton* removeorder;
    QPushButton* removerange;
    QPushButton* grouphide;
    QPushButton* orderhide;
    QPushButton* rangehide;
    QLabel* lblmastercaptionname;
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void loadOnce() override;

private:
    void formLoad();
    void designGrid(ui::FlexGrid* fg);
    void designTransactionGrid(ui::FlexGrid* fg);
    void selectField();
    void unselectField();
    void selectAll();
    void moveRow(int step);
    void chooseClause(ui::FlexGrid* fg, QLineEdit* hidden, QLineEdit* shown);
    void showFrame(QGroupBox* frame, bool toggle);
    // The source column of a clause, checked as a plain name of the master's fields.
    QString clauseField(const QLineEdit* hidden) const;
};
