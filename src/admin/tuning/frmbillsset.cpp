/*
 * Builds the settings hub of the bill forms and a small form for two default bill series. The hub
 * lists shortcut keys in a grid, and its setting buttons lead to a registered callback, to the
 * tuning list with the keys in tunvars, or to one of two modal forms that live only for the call.
 * The series form ties its two boxes to settings by tag, has them filled in loadOnce, checks a
 * code when a box is left and writes on Save.
 */
#include "admin/tuning/frmbillsset.h"

#include "admin/tuning/frmtunsettings.h"
#include "admin/tuning/tagsettings.h"
#include "common/codelookup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Registry.h"
#include "startup/tuning.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the button, so it is never deleted by hand. The caption is read as UTF-8 and may
// hold an & for its Alt key; the name becomes the object name.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Display text only: nothing here binds a key, so a shortcut changed in a bill form must be
// changed here by hand too.
const char* const kShortcuts[][2] = {
    {"F2", "Ledger of Client Account"},
    {"F3", "List of Old Bills"},
    {"F4", "Save & Print"},
    {"F5", "Bill Series"},
    {"F6", "Delete Item in Bill"},
    {"F7", "Narration with Bill"},
    {"F8", "Comments With Bill"},
    {"F9", "Go to Items"},
    {"F11", "Save Bill"},
    {"F12", "Go to Other Information"},
    {"Ctrl + F7", "Adjust Sales Order"},
    {"Ctrl + F6", "Print Comments"},
    {"Ctrl + F9", "Add Other Items in Scheme"},
    {"Ctrl + F11", "Multiply or Dive Each Bill By Specified"},
    {"Ctrl + F12", "Show Group Wise Total Amount in Bill"},
    {"Ctrl + F3", "Adjust challan sale"},
    {"Alt + F8", "To Mark Bills"},
    {"Alt + F9", "To Unmark Bills"},
    {"Alt + 2", "In Date Field. Make date as Current date"},
    {"Alt + 3", "In Date Field. Increment Date by 1 day "},
    {"Alt + 4", "In Date Field. Decrement Date by 1 day "},
    {"Alt + 5", "In Date Field. First Day of the Month"},
    {"Alt + 6", "In Date Field. Last Day of the Month"},
    {"Alt + F12", "Change Billno and Save"},
    {"alt + f2", "Add new item"},
    {"ALT + F3", "Add supplier details"},
    {"ALT + F5", "Want to change sale type"},
};

// The form passed in must not carry WA_DeleteOnClose, as frmbillsset does: closing would then free
// it, and the delete after showModal would free it again.
void showModalForm(QDialog* form)
{
    ui::dialogs().showModal(form);
    delete form;
}

} // namespace

frmbillsset::frmbillsset(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmbillsset"));
    setWindowTitle(QStringLiteral("Settings"));
    // The opener makes the hub with new and shows it without waiting, so closing is what frees it;
    // no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    Command1 = button(this, "Command1", "Set Bill Series");
    Command2 = button(this, "Command2", "Tunning");
    Command4 = button(this, "Command4", "Set Bill Series  for tax invoice or retail invoice");
    cmdSettings = button(this, "cmdSettings", "&Settings");
    Command3 = button(this, "Command3", "&Back");
    Label1 = new QLabel(QStringLiteral("Short Cut Keys"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));

    // The 27 shortcuts give 28 rows: row 0 holds the headings and entry i goes to row i + 1, so
    // the grid follows the table when a pair is added.
    const int n = int(sizeof kShortcuts / sizeof kShortcuts[0]);
    MSHFlexGrid1->setCols(2);
    MSHFlexGrid1->setRows(n + 1);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(1);
    MSHFlexGrid1->setColWidth(0, 1500);
    MSHFlexGrid1->setColWidth(1, 6000);
    MSHFlexGrid1->setTextMatrix(0, 0, QStringLiteral("Key"));
    MSHFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Function"));
    for (int i = 0; i < n; ++i) {
        MSHFlexGrid1->setTextMatrix(i + 1, 0, QString::fromUtf8(kShortcuts[i][0]));
        MSHFlexGrid1->setTextMatrix(i + 1, 1, QString::fromUtf8(kShortcuts[i][1]));
    }

    auto* box = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command4, cmdSettings})
        buttons->addWidget(b);
    box->addLayout(buttons);
    box->addWidget(Label1);
    box->addWidget(MSHFlexGrid1, 1);
    auto* back = new QHBoxLayout;
    back->addStretch();
    back->addWidget(Command3);
    box->addLayout(back);
    resize(760, 560);

    connect(Command1, &QPushButton::clicked, this, &frmbillsset::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmbillsset::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmbillsset::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmbillsset::Command4_Click);
    connect(cmdSettings, &QPushButton::clicked, this, &frmbillsset::cmdSettings_Click);
}

void frmbillsset::Command1_Click()
{
    // The series master is reached by its registered name, so this code needs no header of it;
    // with no such callback the user gets a message.
    if (const auto fn = ui::callbackRegistry().find(QStringLiteral("common.showBillSeriesMaster")))
        (*fn)({});
    else
        ui::dialogs().msgBox(QStringLiteral("The bill series master is not available in this version"));
}

void frmbillsset::Command2_Click()
{
    // tunvars is not a constructor argument: the opener must set it before the user can click
    // here, and does so before show().
    first::showTuningList(tunvars, false);
}

void frmbillsset::Command3_Click()
{
    // WA_DeleteOnClose frees the hub by a deferred delete, so this slot still returns into a
    // living object.
    close();
}

void frmbillsset::Command4_Click()
{
    showModalForm(new frmdistune(this));
}

void frmbillsset::cmdSettings_Click()
{
    showModalForm(new frmtunsettings(this));
}

frmdistune::frmdistune(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmdistune"));
    setWindowTitle(QStringLiteral("Set series"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The tag is the tuning key the box stands for, so it has to be set before loadOnce fills the
    // tagged controls.
    ui::setTag(Text1, QStringLiteral("sydtaxinvoi"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    ui::setTag(Text2, QStringLiteral("sydretailin"));
    Command1 = button(this, "Command1", "&Save");
    Command2 = button(this, "Command2", "E&xit");
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Set bill series for tax invoice"), Text1);
    form->addRow(QStringLiteral("Set bill series for retail invoice"), Text2);
    box->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    box->addLayout(buttons);

    // t is copied into the lambda because the loop variable ends with each round. The bool is left
    // alone, so this check does not itself hold the user in the box; chooseSeries replaces the
    // text instead.
    for (QLineEdit* t : {Text1, Text2})
        onValidate(t, [this, t](bool&) { chooseSeries(t); });
    connect(Command1, &QPushButton::clicked, this, &frmdistune::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmdistune::loadOnce()
{
    tuning::showTaggedSettings(this);
}

// A code of the series table stays; otherwise the sale series are offered.
void frmdistune::chooseSeries(QLineEdit* box)
{
    // The order is table, field, query, order, columns, caption. All six are strings, so two of
    // them swapped would still compile.
    const common::PickListSource list{QStringLiteral("billseries"), QStringLiteral("code"),
                                      QStringLiteral("select * from billseries where tc='SA'"),
                                      QStringLiteral("code"), QStringLiteral("code"), QStringLiteral("Search form")};
    box->setText(common::lookupTextCode(box->text(), list));
}

void frmdistune::Command1_Click()
{
    prepare();
    // This form saves through saveTaggedBaseSettings where frmtunsettings calls
    // saveTaggedSettings; the two are not to be exchanged unseen.
    tuning::saveTaggedBaseSettings(this);
}
