/*
 * Builds the widgets of the consignee note window and lays them out; it connects no signals and
 * loads no data. The widgets are stored in members of the form, which the rest of the class uses
 * to connect, fill and enable them. The form owns them through Qt's parent relation, so none is
 * deleted by hand.
 */
#include "accounts/consigneenotes.h"

#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmnform {

namespace {

// Adds the button to the given row at its end, so the order of the calls is the order on screen.
QPushButton* cnButton(const QString& caption, const QString& name, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

} // namespace

// The note's head, its grid with the two floating editors, and the browsing
// and entry command rows.
void frmconsigne::buildControls()
{
    // Has to run before the constructor connects signals, because the members used there are null
    // until now.
    auto* head = new QGridLayout;
    // A field takes two grid columns, the caption in `col` and the widget in the next one. That is
    // why the second field of a row starts at column 2.
    auto addField = [&](int row, int col, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        head->addWidget(l, row, col);
        head->addWidget(w, row, col + 1);
    };
    txtvno = new QLineEdit(this);
    txtvno->setObjectName(QStringLiteral("txtvno"));
    txtconsigne = new QLineEdit(this);
    txtconsigne->setObjectName(QStringLiteral("txtconsigne"));
    txtconsac = new QLineEdit(this);
    txtconsac->setObjectName(QStringLiteral("txtconsac"));
    zuDate1 = new QDateEdit(this);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    addField(0, 0, QStringLiteral("Voucher No."), txtvno);
    addField(0, 2, QStringLiteral("Date"), zuDate1);
    addField(1, 0, QStringLiteral("Consigne Note No."), txtconsigne);
    addField(1, 2, QStringLiteral("Consigne A/c"), txtconsac);

    fg1 = new ui::FlexGrid(this);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    // Neither editor is put into the layout, so they can float over the grid. They must start
    // hidden: commitCell takes a visible editor as a sign that a cell is being edited and would
    // write its text to the grid.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    zuTextBox1 = new controls::zuTextBox(this);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setNumeric(true, 2);
    zuTextBox1->hide();

    // Frame1 holds the browsing commands and Frame2 those for entry. The window shows one of them
    // at a time, and starts with browsing.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QHBoxLayout(Frame1);
    cmdAdd = cnButton(QStringLiteral("&Add"), QStringLiteral("cmdAdd"), Frame1, f1);
    cmdBAck = cnButton(QStringLiteral("&Back"), QStringLiteral("cmdBAck"), Frame1, f1);
    cmdNext = cnButton(QStringLiteral("&Next"), QStringLiteral("cmdNext"), Frame1, f1);
    cmdEdit = cnButton(QStringLiteral("&Edit"), QStringLiteral("cmdEdit"), Frame1, f1);
    cmdList = cnButton(QStringLiteral("&List"), QStringLiteral("cmdList"), Frame1, f1);
    cmdExit = cnButton(QStringLiteral("E&xit"), QStringLiteral("cmdExit"), Frame1, f1);
    cmdDelete = cnButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), Frame1, f1);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    cmdOK = cnButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), Frame2, f2);
    cmdCancel = cnButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), Frame2, f2);
    Frame2->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(fg1, 1);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    resize(820, 480);
}

} // namespace cmnform
