/*
 * Builds a dialog of check boxes and number boxes in code and ties each of them to a setting
 * through the key in its tag. The constructor creates and tags the controls, loadOnce fills them
 * from the settings, and OK writes them back. Loading and saving are handed only the form, so a
 * control takes part through its place in the form and its tag, not through a line of code of its
 * own.
 */
#include "admin/tuning/frmVqStoreSysTun.h"

#include "admin/tuning/tagsettings.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FormRuntime.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The key goes into the tag and is what links the box to its setting. The caption is display text
// only and can change without touching what is stored.
QCheckBox* check(QWidget* parent, const char* name, const char* caption, const char* key)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    ui::setTag(c, QString::fromLatin1(key));
    return c;
}

controls::zuTextBox* number(QWidget* parent, const char* name, const char* key)
{
    auto* z = new controls::zuTextBox(parent);
    z->setObjectName(QString::fromLatin1(name));
    z->setNumeric(true, 0);
    z->setAlignment(Qt::AlignRight);
    z->setMaximumWidth(80);
    ui::setTag(z, QString::fromLatin1(key));
    return z;
}

} // namespace

frmVqStoreSysTun::frmVqStoreSysTun(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmVqStoreSysTun"));
    setWindowTitle(QStringLiteral("Tunning"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Created without a parent; addTab hands the page to the tab widget, which then owns it along
    // with the controls on it. The inner page below works the same way.
    auto* outer = new QWidget;
    SSTab1->addTab(outer, QStringLiteral("TUNNING"));
    Check1 = check(outer, "Check1", "Show only those Items which are applicable to the Store", "syitmapstor");
    SSTab2 = new QTabWidget(outer);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    auto* inner = new QWidget;
    SSTab2->addTab(inner, QStringLiteral("Tunning"));
    // From here on the controls belong to the inner page, while Check1 sits above the inner tabs
    // on the outer one.
    Check2 = check(inner, "Check2", "Save only those  items having Quantity less than or equals to Pending Quantity",
                   "sympendind");
    Check3 = check(inner, "Check3", "Issue only indented items", "syisidnitm");
    Check4 = check(inner, "Check4", "Show group wise items", "sygrpwsitm");
    Check5 = check(inner, "Check5", "Allow Multiselection", "syalwmltsel");
    Check6 = check(inner, "Check6", "Purchase Order No Req. in Good Receipt Note", "sypoNumReq");
    Check7 = check(inner, "Check7", "Allow Only Non Zero Amount To Saved", "sysAmtReq");
    Check8 = check(inner, "Check8", "Round Off Rate In Issue To Indoor Patient", "SYSRRIIP");
    // The captions of these boxes are set further down, in the form layout. When a box is added or
    // moved, its key here and its label there must still belong together.
    zuTextBox1 = number(inner, "zuTextBox1", "SYimdecimal");
    zuTextBox2 = number(inner, "zuTextBox2", "SYimdecqty2");
    zuTextBox3 = number(inner, "zuTextBox3", "SYimdecqtyp");
    zuratedecimal = number(inner, "zuratedecimal", "Sysratedec");
    // The buttons are children of the form and not of a page, so they stay in view whichever tab
    // is open.
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* innerBox = new QVBoxLayout(inner);
    // The order of this list is the order on the screen. A new box must be added here too, or it
    // has no place in the layout.
    for (QCheckBox* c : {Check2, Check3, Check4, Check5, Check6, Check7, Check8})
        innerBox->addWidget(c);
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Decimal Places in Qty"), zuTextBox1);
    numbers->addRow(QStringLiteral("Decimal Places in Qty2"), zuTextBox2);
    numbers->addRow(QStringLiteral("Decimal Places in Qty / Pack "), zuTextBox3);
    numbers->addRow(QStringLiteral("Decimal Places in Rate"), zuratedecimal);
    innerBox->addLayout(numbers);
    auto* outerBox = new QVBoxLayout(outer);
    outerBox->addWidget(Check1);
    outerBox->addWidget(SSTab2);
    auto* box = new QVBoxLayout(this);
    box->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    box->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmVqStoreSysTun::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmVqStoreSysTun::Command2_Click);
}

// Relies on the constructor having created and tagged the controls, as the form is the only thing
// passed on.
void frmVqStoreSysTun::loadOnce()
{
    tuning::showTaggedSettings(this);
}

void frmVqStoreSysTun::Command1_Click()
{
    prepare();
    // A failed save is told and the form stays, with what was typed.
    if (tuning::saveTaggedSettings(this))
        accept();
}

// Closes without calling the save, so changes made in the boxes are dropped and the stored
// settings stay as they were.
void frmVqStoreSysTun::Command2_Click()
{
    reject();
}
