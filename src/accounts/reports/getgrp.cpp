/*
 * Asks for one line of text in a modal prompt whose label also decides how the text is checked.
 * ask prepares the fields, runs the dialog and then reads quit and the text box; the OK and Cancel
 * handlers set quit before they close the dialog. Leaving the text box and pressing OK both lead
 * to the same group lookup.
 */
#include "accounts/reports/getgrp.h"

#include "common/codelookup.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmnform {

getgrp::getgrp(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("getgrp"));
    setWindowTitle(QStringLiteral("Show Trial for Group"));
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Group Name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Text1, 1);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    canc = new QPushButton(QStringLiteral("&Cancel"), this);
    canc->setObjectName(QStringLiteral("canc"));
    buttons->addWidget(ok);
    buttons->addWidget(canc);
    lay->addLayout(buttons);
    onValidate(Text1, [this](bool&) { validateText(); });
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(canc, &QPushButton::clicked, this, [this] { cancClick(); });
}

bool getgrp::ask(const QString& label, const QString& caption, const QString& text, QString& answer)
{
    // Cleared on each call, since a cancelled earlier prompt leaves it true in the same object.
    quit = false;
    Label1->setText(label);
    setWindowTitle(caption);
    Text1->setText(text);
    Text1->setFocus();
    ui::dialogs().showModal(this);
    // A cancelled prompt empties the caller's answer instead of leaving its old value. An empty
    // text confirmed with OK also gives an empty answer, so only the return value tells the two
    // apart.
    answer = quit ? QString() : Text1->text().trimmed();
    return !quit;
}

void getgrp::validateText()
{
    // The lookup belongs to the group prompt alone. A caller of ask that passes another label gets
    // the typed text back unchecked, so rewording this label switches the lookup off.
    if (Label1->text().compare(QStringLiteral("Group Name"), Qt::CaseInsensitive) != 0)
        return;
    common::LookupArgs a;
    a.type = QStringLiteral("S");
    a.value = Text1->text();
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("PGROUP");
    a.listQuery = QStringLiteral("select code,NAme from pgroup");
    a.order = QStringLiteral("NAME");
    a.caption = QStringLiteral("Search form");
    // The result of the lookup replaces what was typed, and ask later returns this text.
    Text1->setText(common::lookupCode(a));
}

void getgrp::okClick()
{
    // The text box is checked before the answer is taken (Enter leaves it too).
    if (Text1->hasFocus())
        validateText();
    quit = false;
    accept();
}

void getgrp::cancClick()
{
    quit = true;
    reject();
}

bool getgrp::formKeyDown(QKeyEvent* e)
{
    // Escape and Enter go through the button handlers, so quit is set the same way as by a click;
    // true marks the key as handled.
    if (e->key() == Qt::Key_Escape) {
        cancClick();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        okClick();
        return true;
    }
    return false;
}

} // namespace cmnform
