/*
 * Puts two small questions to the user and holds the answers for the caller to read after the
 * window closes. The first takes a field, a comparison and a value, offering the fields the caller
 * put in rsdata; the second takes one search text. Neither runs a search: Ok accepts, any other
 * way out goes through reject(), and the outcome stays in the widgets, in quit and in the dialog
 * result.
 */
#include "controls/frmShortList.h"

#include "platform/ui/EnterKey.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace controls {

frmShortList::frmShortList(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmShortList"));
    setWindowTitle(QStringLiteral("ShortList"));
    Label1 = new QLabel(QStringLiteral("ShortList the values"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtfld = new QComboBox(this);
    txtfld->setObjectName(QStringLiteral("txtfld"));
    txtfld->setEditable(true);
    txoperator = new QComboBox(this);
    txoperator->setObjectName(QStringLiteral("txoperator"));
    txoperator->setEditable(true);
    txval = new QLineEdit(this);
    txval->setObjectName(QStringLiteral("txval"));
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Back"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // With auto-default on, QDialog would press one of these buttons when Enter is hit in a box,
    // closing the form before all three parts are filled.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] {
        quit = false;
        hide();
        setResult(QDialog::Accepted);
        ui::VqForm::done(QDialog::Accepted);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0, 1, 3);
    g->addWidget(txtfld, 1, 0);
    g->addWidget(txoperator, 1, 1);
    g->addWidget(txval, 1, 2);
    g->addWidget(Command1, 2, 1);
    g->addWidget(Command2, 2, 2);
    setTabOrder(txtfld, txoperator);
    setTabOrder(txoperator, txval);
    setTabOrder(txval, Command1);
    setTabOrder(Command1, Command2);
}

void frmShortList::loadOnce()
{
    // Reset before the user can act, so that only the Ok handler turns it false. rsdata must be
    // filled before this runs, as the field list is copied from it here.
    quit = true;
    txoperator->clear();
    txoperator->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">=")});
    // Adding items to an empty combo box selects the first of them; this and the cleared edit text
    // make both boxes start blank instead of on "=".
    txoperator->setCurrentIndex(-1);
    txoperator->setEditText(QString());
    txtfld->clear();
    txtfld->addItems(rsdata);
    txtfld->setCurrentIndex(-1);
    txtfld->setEditText(QString());
}

void frmShortList::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    txtfld->setFocus();
}

bool frmShortList::formKeyDown(QKeyEvent* e)
{
    // Enter on a button presses it; elsewhere it moves on as Tab.
    return ui::isEnterKey(e) && ui::clickFocusedButton(this);
}

// Esc, the close box and Back all end here, so quit is true for each of them.
void frmShortList::reject()
{
    quit = true;
    ui::VqForm::done(QDialog::Rejected);
}

// The box is editable, so this may be a text that is not among rsdata, or empty; the same holds
// for the operator. Nothing is checked on Ok.
QString frmShortList::fieldText() const
{
    return txtfld->currentText();
}

QString frmShortList::operatorText() const
{
    return txoperator->currentText();
}

QString frmShortList::valueText() const
{
    return txval->text();
}

// --- frmsrchstr ----------------------------------------------------------------

frmsrchstr::frmsrchstr(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmsrchstr"));
    setWindowTitle(QStringLiteral("Please enter value to search"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { ui::VqForm::done(QDialog::Accepted); });
    auto* g = new QGridLayout(this);
    g->addWidget(Text1, 0, 0);
    g->addWidget(Command1, 0, 1);
    setTabOrder(Text1, Command1);
    Text1->setFocus();
}

QString frmsrchstr::text() const
{
    return Text1->text();
}

bool frmsrchstr::formKeyDown(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == Command1) {
        Command1->click();
        return true;
    }
    return false;
}

// Clearing the box makes text() empty, which is also what Ok on an empty box gives; the dialog
// result tells the two apart.
void frmsrchstr::reject()
{
    // Left without Ok: no answer.
    Text1->clear();
    ui::VqForm::done(QDialog::Rejected);
}

} // namespace controls
