/*
 * Lets an entry form add a missing account, item or group without leaving it. registerQuickAdd
 * ties callback names to handlers; a handler opens a modal dialog or a group master and hides the
 * search list it was given. In the ledger and item dialogs the code is checked on leaving its box
 * and again on Save, then one row is written, the code is put into the return control and the
 * dialog closes. Database errors raised as vb::Error are shown as messages, and a failed save
 * keeps the dialog open with the return control untouched.
 */
#include "masters/quickadd.h"

#include "platform/ui/FigureBox.h"

#include "common/dataaccess.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "masters/account_group_master.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "masters/dbformgrid_shared.h"
#include "masters/item_group_masters.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "controls/QynText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masters {

using namespace dbform;

namespace {

// Throws instead of returning null, so a missing connection lands in the same vb::Error handlers
// as a failed query.
db::Connection& conn()
{
    db::Connection* c = mainConn();
    if (!c)
        throw vb::Error(3709, QStringLiteral("Connection not established properly."));
    return *c;
}

void say(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::None);
}

// The label and the edit box belong to parent by Qt ownership, so nothing here deletes them. The
// dialogs step top by 28 for boxes 22 high, for example 34, 62 and 90, which leaves 6 between
// rows.
QLineEdit* box(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* l = new QLabel(caption, parent);
    l->setGeometry(16, top, 110, 22);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(130, top, 200, 22);
    return e;
}

// Laid out like box(), but the control is in numeric mode, so its owner can check the text with
// figureRefusal() and then read the figure with value().
controls::zuTextBox* figureBox(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* l = new QLabel(caption, parent);
    l->setGeometry(16, top, 110, 22);
    auto* e = new controls::zuTextBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(130, top, 200, 22);
    e->setNumeric(true, 2);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& tip, int left, int top)
{
    auto* b = new QPushButton(tip, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // Qt makes push buttons in a dialog auto-default, which lets Enter press them; here Enter has
    // to move the focus instead.
    b->setAutoDefault(false);
    b->setGeometry(left, top, 80, 28);
    return b;
}

// The lookup tells whether the value is absent, so its answer is turned round. It runs on conn(),
// the connection the insert uses too, and throws when there is none.
bool codeExists(const QString& table, const QString& code)
{
    QString v = code;
    return !common::isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), table, {}, &conn());
}

// The code box's leave checks: an existing code, then a blank one.
void checkCodeBox(const QString& table, QLineEdit* e, bool& cancel)
{
    try {
        if (codeExists(table, e->text())) {
            say(QStringLiteral("The Code Already Exists"));
            cancel = true;
        }
        // Does not depend on the test above, so a blank code that is also found in the table
        // brings up both messages.
        if (e->text().trimmed().isEmpty()) {
            say(QStringLiteral("Can't enter A Blank value"));
            cancel = true;
        }
        // The length is looked at once the code is known to be new and not blank, which spares a
        // query and a further message for a code already refused.
        if (!cancel) {
            const QString p = codeLengthProblem(table, e->text());
            if (!p.isEmpty()) {
                say(p);
                cancel = true;
            }
        }
    } catch (const vb::Error& err) {
        say(QStringLiteral("The code could not be checked: ") + err.description());
        // A check that could not be made counts as a refusal, so an unchecked code does not pass.
        cancel = true;
    }
}

// Enter moves on; Esc closes without saving.
bool quickKeys(ui::VqForm* f, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // reject() closes the dialog without going through Command1_Click, so no row is written
        // and the return control keeps its text.
        f->reject();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // 13 is the key code of Return; the keypad Enter is passed on as the same key.
        common::enterAsTab(f->runtime(), 13);
        return true;
    }
    return false;
}

// ret comes from a QPointer, which turns null when its widget is destroyed. A control that
// vanished while the dialog was open is therefore skipped, as is one that was not given.
void giveBack(QWidget* ret, const QString& code)
{
    if (ret)
        setControlText(ret, code);
}

} // namespace

// Takes the width from the database: the condition 1 = 2 fetches no rows but still describes the
// column. With a width of 6, a code of 6 characters passes and one of 7 is refused; blanks at the
// ends count, as nothing is trimmed. A width of zero or less sets no limit. The table name is
// joined into the statement as it stands, so callers pass fixed names.
QString codeLengthProblem(const QString& table, const QString& code)
{
    db::Recordset rs;
    rs.open(QStringLiteral("select code from ") + table + QStringLiteral(" where 1 = 2"), conn());
    const int size = rs.fieldInfo(0).definedSize;
    if (size > 0 && code.size() > size)
        return QStringLiteral("The Code can have at most ") + QString::number(size) + QStringLiteral(" characters");
    return {};
}

frmaddledger::frmaddledger(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmaddledger"));
    setWindowTitle(QStringLiteral("Add Ledger Account"));
    resize(360, 200);
    auto* head = new QLabel(QStringLiteral("Ledger Account"), this);
    head->setObjectName(QStringLiteral("Label4"));
    head->setGeometry(16, 4, 300, 22);
    Text1 = box(this, "Text1", QStringLiteral("Code"), 34);
    Text2 = box(this, "Text2", QStringLiteral("Name"), 62);
    auto* gl = new QLabel(QStringLiteral("Group"), this);
    gl->setGeometry(16, 90, 110, 22);
    Cbogrp = new QComboBox(this);
    Cbogrp->setObjectName(QStringLiteral("Cbogrp"));
    Cbogrp->setGeometry(130, 90, 200, 22);
    // Lies exactly over Cbogrp, so it must stay hidden and out of the tab order for the list to be
    // usable.
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(130, 90, 200, 22);
    Text3->hide();
    Text3->setFocusPolicy(Qt::NoFocus);
    Command1 = button(this, "Command1", QStringLiteral("Save"), 130, 130);
    Command2 = button(this, "Command2", QStringLiteral("Exit"), 220, 130);
    // Exit may take the focus without setting off the leave check of the code box; otherwise a
    // blank code would hold the user in the form.
    runtime().setCausesValidation(Command2, false);
    try {
        db::Recordset rs;
        rs.open(QStringLiteral("Select code from pgroup order by code"), conn());
        while (!rs.eof()) {
            // Trimmed, because a fixed-width column would bring its padding into the list and from
            // there into grp.
            Cbogrp->addItem(common::toText(rs.value(0), QString()).trimmed());
            rs.moveNext();
        }
    } catch (const vb::Error& e) {
        // The form still opens when the groups cannot be read. The list may then be empty, and
        // Command1_Click refuses to save without a group.
        say(e.description());
    }
    if (Cbogrp->count() > 0)
        Cbogrp->setCurrentIndex(0);
    onValidate(Text1, [this](bool& cancel) { checkCodeBox(QStringLiteral("client"), Text1, cancel); });
    connect(Command1, &QPushButton::clicked, this, &frmaddledger::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Tests in order for a blank code, its length, a duplicate and a missing group, then inserts. Each
// refusal returns before anything is written and leaves the dialog open for another try. The code
// is stored and handed back as typed, not trimmed.
void frmaddledger::Command1_Click()
{
    const QString code = Text1->text();
    if (code.trimmed().isEmpty()) {
        say(QStringLiteral("Please Enter a Valid Client Code"));
        return;
    }
    try {
        // The leave checks again: the save never cuts a code or writes a second one.
        const QString tooLong = codeLengthProblem(QStringLiteral("client"), code);
        if (!tooLong.isEmpty()) {
            say(tooLong);
            setFocusTo(Text1);
            return;
        }
        // Another user may have added the same code since the box was left, so the lookup is made
        // afresh.
        if (codeExists(QStringLiteral("client"), code)) {
            say(QStringLiteral("The Code Already Exists"));
            setFocusTo(Text1);
            return;
        }
        if (Cbogrp->currentText().trimmed().isEmpty()) {
            say(QStringLiteral("Please Enter the Correct Party Group"));
            return;
        }
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("code"), code);
        common::addUpdateColumn(cols, QStringLiteral("name"), Text2->text());
        common::addUpdateColumn(cols, QStringLiteral("grp"), Cbogrp->currentText());
        // The user is not asked for sgrp: it is copied from column subgrp of the chosen group's
        // row in pgroup, as that row stands at the time of saving.
        common::addUpdateColumn(cols, QStringLiteral("sgrp"),
                                common::getFieldWhere(QStringLiteral("code"), Cbogrp->currentText(),
                                                      QStringLiteral("pgroup"), QStringLiteral("subgrp")));
        common::updateTable(QStringLiteral("client"), QStringLiteral("I"), cols, QString(), &conn());
    } catch (const vb::Error& e) {
        say(QStringLiteral("The account was not added: ") + e.description());
        return;
    }
    say(QStringLiteral("The Client Has Been added"));
    // Comes after the insert, whose failure returns above, so the calling form does not receive a
    // code that was refused.
    giveBack(retcont, code);
    accept();
}

bool frmaddledger::formKeyDown(QKeyEvent* event)
{
    return quickKeys(this, event);
}

frmadditem::frmadditem(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmadditem"));
    setWindowTitle(QStringLiteral("Add Item"));
    resize(360, 240);
    auto* head = new QLabel(QStringLiteral("Add Items"), this);
    head->setObjectName(QStringLiteral("Label4"));
    head->setGeometry(16, 4, 300, 22);
    Text1 = box(this, "Text1", QStringLiteral("Code"), 34);
    Text2 = box(this, "Text2", QStringLiteral("Name"), 62);
    Text3 = box(this, "Text3", QStringLiteral("Group"), 90);
    txt = figureBox(this, "txt", QStringLiteral("Rate"), 118);
    txtprate = figureBox(this, "txtprate", QStringLiteral("Purchase Rate"), 146);
    Command1 = button(this, "Command1", QStringLiteral("Save"), 130, 190);
    Command2 = button(this, "Command2", QStringLiteral("Exit"), 220, 190);
    runtime().setCausesValidation(Command2, false);
    onValidate(Text1, [this](bool& cancel) { checkCodeBox(QStringLiteral("item"), Text1, cancel); });
    // The cancel flag is left unused: an unknown group is reported and cleared, but the focus may
    // move on. A blank group is accepted without a lookup.
    onValidate(Text3, [this](bool&) {
        const QString g = Text3->text();
        if (g.trimmed().isEmpty())
            return;
        try {
            QString v = g;
            if (common::isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("Igroup"), {},
                                      &conn())) {
                say(QStringLiteral("Please Enter Correct Item Group"));
                Text3->clear();
            }
        } catch (const vb::Error& e) {
            say(QStringLiteral("The group could not be checked: ") + e.description());
            Text3->clear();
        }
    });
    connect(Command1, &QPushButton::clicked, this, &frmadditem::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Follows the order of the ledger dialog's save, with the two rates tested ahead of the queries
// because that needs no database.
void frmadditem::Command1_Click()
{
    const QString code = Text1->text();
    if (code.trimmed().isEmpty()) {
        say(QStringLiteral("Please Enter a Valid Item Code"));
        return;
    }
    // A rate is the figure typed or refused, never read as another.
    for (controls::zuTextBox* rate : {txt, txtprate})
        if (const QString refused = ui::figureRefusal(rate->text(), rate->decimals(), false); !refused.isEmpty()) {
            say(refused);
            setFocusTo(rate);
            // With the whole text selected, the next keystroke replaces the refused figure.
            rate->selectAll();
            return;
        }
    try {
        const QString tooLong = codeLengthProblem(QStringLiteral("item"), code);
        if (!tooLong.isEmpty()) {
            say(tooLong);
            setFocusTo(Text1);
            return;
        }
        if (codeExists(QStringLiteral("item"), code)) {
            say(QStringLiteral("The Code Already Exists"));
            setFocusTo(Text1);
            return;
        }
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("code"), code);
        common::addUpdateColumn(cols, QStringLiteral("name"), Text2->text());
        common::addUpdateColumn(cols, QStringLiteral("grp"), Text3->text());
        common::addUpdateColumn(cols, QStringLiteral("Rate"), txt->value());
        common::addUpdateColumn(cols, QStringLiteral("pRate"), txtprate->value());
        common::updateTable(QStringLiteral("item"), QStringLiteral("I"), cols, QString(), &conn());
    } catch (const vb::Error& e) {
        say(QStringLiteral("The item was not added: ") + e.description());
        return;
    }
    say(QStringLiteral("The item Has Been added"));
    giveBack(retcont, code);
    accept();
}

bool frmadditem::formKeyDown(QKeyEvent* event)
{
    return quickKeys(this, event);
}

// Has no controls and no key handling of its own, and writes nothing into retcont.
frmnewadditem::frmnewadditem(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmnewadditem"));
    setWindowTitle(QStringLiteral("Form1"));
}

namespace {

// A list too short for i, or an object that is not a widget, gives null, so the handlers can treat
// left-out arguments with a plain null test.
QWidget* widgetArg(const QVariantList& a, int i)
{
    return i < a.size() ? qobject_cast<QWidget*>(objectOf(a.at(i))) : nullptr;
}

} // namespace

// The handlers read entry 0 as the search list and entry 2 as the return control; entry 1, the
// calling form, is not used.
void registerQuickAdd()
{
    registerCallback(QStringLiteral("addClient"), [](const QVariantList& a) -> QVariant {
        QWidget* list = widgetArg(a, 0);
        {
            // The dialog lives in the inner block, so it is destroyed before the list is hidden.
            // retcont must be set before showModal, because Save reads it while the dialog is up.
            frmaddledger d;
            d.retcont = widgetArg(a, 2);
            ui::dialogs().showModal(&d);
        }
        if (list)
            list->hide();
        return {};
    });
    registerCallback(QStringLiteral("addItem"), [](const QVariantList& a) -> QVariant {
        QWidget* list = widgetArg(a, 0);
        {
            frmadditem d;
            d.retcont = widgetArg(a, 2);
            ui::dialogs().showModal(&d);
        }
        if (list)
            list->hide();
        return {};
    });
    registerCallback(QStringLiteral("newaddItem"), [](const QVariantList& a) -> QVariant {
        QWidget* list = widgetArg(a, 0);
        {
            frmnewadditem d;
            // Kept as a raw variant rather than a widget; a missing third argument becomes an
            // empty one.
            d.retcont = a.size() > 2 ? a.at(2) : QVariant();
            ui::dialogs().showModal(&d);
        }
        if (list)
            list->hide();
        return {};
    });
    registerCallback(QStringLiteral("addGrpClient"), [](const QVariantList& a) -> QVariant {
        // The list is hidden before the master opens, the other way round from the dialogs above.
        // The flag true asks for new-entry mode, and the return control is passed along.
        if (QWidget* list = widgetArg(a, 0))
            list->hide();
        common::showPartyGroupMaster(true, widgetArg(a, 2));
        return {};
    });
    registerCallback(QStringLiteral("addGrpITEM"), [](const QVariantList& a) -> QVariant {
        if (QWidget* list = widgetArg(a, 0))
            list->hide();
        common::showItemGroupMaster(true, widgetArg(a, 2));
        return {};
    });
}

} // namespace masters
