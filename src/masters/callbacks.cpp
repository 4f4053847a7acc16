/*
 * Keeps the callbacks that descriptors name as text, runs them and turns the errors they raise
 * into a result the caller can inspect. registerCommFunc fills the registry and has to run before
 * callByName can find those names. A callback body unpacks its argument list with masterFormOf,
 * controlOf and argText, then reads and writes the field through controlText and setControlText
 * whatever widget it is. Delete hooks also go through shownCodeToDelete, which keeps its state on
 * the form between two calls.
 */
#include "masters/callbacks.h"

#include "common/text.h"
#include "masters/commfunc.h"
#include "masters/dbformgrid.h"
#include "masters/field_callbacks.h"
#include "masters/item_callbacks.h"
#include "masters/ledger_callbacks.h"
#include "masters/quickadd.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <exception>

namespace masters {

// The registry is created on the first call, so it is ready whenever it is first asked for, even
// during the start-up of other static objects.
ui::Registry<ui::Callback>& globalFnRegistry()
{
    static ui::Registry<ui::Callback> reg;
    return reg;
}

// Names go into the common registry. The same name in globalFnRegistry would win, since callByName
// looks there first.
void registerCallback(const QString& name, ui::Callback fn)
{
    ui::callbackRegistry().add(name, std::move(fn));
}

CallResult callByName(const QString& name, const QVariantList& args)
{
    CallResult r;
    std::optional<ui::Callback> fn = globalFnRegistry().find(name);
    if (!fn)
        fn = ui::callbackRegistry().find(name);
    // An entry that holds an empty function is treated like a missing name instead of being
    // called.
    if (!fn || !*fn)
        return r;   // NotFound
    try {
        r.value = (*fn)(args);
        r.outcome = CallResult::Done;
    } catch (const vb::Error& e) {
        // A wrong argument ends up here: when masterFormOf throws, the caller gets Failed with the
        // text "Type mismatch", and the exception goes no further.
        r.outcome = CallResult::Failed;
        r.error = e.description();
    } catch (const std::exception& e) {
        r.outcome = CallResult::Failed;
        r.error = QString::fromLocal8Bit(e.what());
    }
    return r;
}

// For example, "chkX{AB" gives the name chkX and the parameter AB, and a second brace would end
// the parameter. Both pointers are written without a test, so neither may be null.
void splitCallbackName(const QString& text, QString* name, QString* parameter)
{
    const QString t = text.trimmed();
    if (t.contains(QLatin1Char('{'))) {
        *name = common::getToken(1, t, QStringLiteral("{"));
        *parameter = common::getToken(2, t, QStringLiteral("{"));
    } else {
        *name = t;
        // Cleared so that the parameter of an earlier call does not linger in the caller's
        // variable.
        parameter->clear();
    }
}

// Stores the pointer as a plain QObject*, the type objectOf asks for when it unpacks the argument.
// The variant does not own the object.
QVariant objectArg(QObject* o)
{
    return QVariant::fromValue(o);
}

QObject* objectOf(const QVariant& v)
{
    if (v.canConvert<QObject*>())
        return v.value<QObject*>();
    return nullptr;
}

// An empty list, a value that is no object and an object of another class all end in the same
// error, so callers never have to test the result for null.
dbformgrid* masterFormOf(const QVariantList& args)
{
    auto* f = args.isEmpty() ? nullptr : qobject_cast<dbformgrid*>(objectOf(args.at(0)));
    if (!f)
        throw vb::Error(13, QStringLiteral("Type mismatch"));
    return f;
}

// A confirmation counts only for the very code it was given for, compared exactly. If A1 was
// confirmed but the form now shows B2, B2 is noted in deleteAsked and the result is empty, so B2
// is not deleted on the answer meant for A1.
QString shownCodeToDelete(dbformgrid* f)
{
    // Without a current row there is no code to read, and deleteAsked keeps its earlier value.
    if (!f->rs1.isOpen() || f->rs1.eof() || f->rs1.bof())
        return QString();
    const QString code = common::toText(f->rs1.value(QStringLiteral("code")), QString());
    if (!code.isEmpty() && f->deleteConfirmed == code)
        return code;
    f->deleteAsked = code;
    return QString();
}

// Needs at least two arguments, the second being a widget; an object that is not a widget is
// refused as well.
QWidget* controlOf(const QVariantList& args)
{
    auto* w = args.size() < 2 ? nullptr : qobject_cast<QWidget*>(objectOf(args.at(1)));
    if (!w)
        throw vb::Error(13, QStringLiteral("Type mismatch"));
    return w;
}

// The widget's class decides where the text comes from, and a null control reads as empty.
QString controlText(const QWidget* c)
{
    if (!c)
        return {};
    if (auto* e = qobject_cast<const QLineEdit*>(c))
        return e->text();
    if (auto* cb = qobject_cast<const QComboBox*>(c))
        return cb->currentText();
    if (auto* d = qobject_cast<const QDateTimeEdit*>(c))
        return d->dateTime().toString(QStringLiteral("dd/MM/yyyy"));
    // A check box reads as 1 or 0, the form that setControlText turns back into a tick. A button
    // that cannot be checked gives its caption.
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->isCheckable() ? QString::number(b->isChecked() ? 1 : 0) : b->text();
    if (auto* t = qobject_cast<const QTextEdit*>(c))
        return t->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    // Other widgets are asked for a property called text; one without it gives an empty string.
    return c->property("text").toString();
}

void setControlText(QWidget* c, const QString& text)
{
    if (!c)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        // Never cut silently: a text longer than the box keeps its full length.
        if (e->maxLength() > 0 && text.size() > e->maxLength())
            e->setMaxLength(int(text.size()));
        e->setText(text);
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
        // A combo box that is not editable changes only if the text is among its entries;
        // otherwise it keeps its current choice.
        cb->setCurrentText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
        t->setPlainText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) {
        // Any number above zero sets the tick, so 1 checks the box and 0 clears it.
        b->setChecked(common::toDouble(text) > 0);
    } else {
        c->setProperty("text", text);
    }
}

// A null control counts as disabled, so callers can use this as their only test. Qt also reports a
// widget as disabled while its parent is.
bool controlEnabled(const QWidget* c)
{
    return c && c->isEnabled();
}

QString argText(const QVariantList& args, int i)
{
    if (i < 0 || i >= args.size())
        return {};
    return common::toText(args.at(i), QString());
}

namespace {

// Fits a check to the callback signature by reducing its answer to true or false inside a
// QVariant.
template <class F>
ui::Callback wrapBool(F f)
{
    return [f](const QVariantList& a) -> QVariant { return QVariant(bool(f(a))); };
}

} // namespace

// Each text here must equal the name used in the descriptors, apart from case. A name that was
// never registered shows up only at run time, as NotFound.
void registerCommFunc()
{
    using namespace commfunc;
    registerCallback(QStringLiteral("chkunique"), wrapBool(&chkunique));
    registerCallback(QStringLiteral("chkuniqueName"), wrapBool(&chkuniqueName));
    registerCallback(QStringLiteral("chkshortcut"), wrapBool(&chkshortcut));
    registerCallback(QStringLiteral("chkuniqueService"), wrapBool(&chkuniqueService));
    registerCallback(QStringLiteral("chkuniqueServiceName"), wrapBool(&chkuniqueServiceName));
    registerCallback(QStringLiteral("chkuniqueSHORTName"), wrapBool(&chkuniqueSHORTName));
    registerCallback(QStringLiteral("chkuniquedeptName"), wrapBool(&chkuniquedeptName));
    registerCallback(QStringLiteral("chkYesNo"), wrapBool(&chkYesNo));
    registerCallback(QStringLiteral("chkfontbold"), wrapBool(&chkfontbold));
    registerCallback(QStringLiteral("chklabtype"), wrapBool(&chklabtype));
    registerCallback(QStringLiteral("chkcaptype"), wrapBool(&chkcaptype));
    registerCallback(QStringLiteral("chGrpArea"), wrapBool(&chGrpArea));
    registerCallback(QStringLiteral("chkAreaCode"), wrapBool(&chkAreaCode));
    registerCallback(QStringLiteral("chkCLIENTCATEGORY"), wrapBool(&chkCLIENTCATEGORY));
    registerCallback(QStringLiteral("chkGrpCLIENT"), wrapBool(&chkGrpCLIENT));
    registerCallback(QStringLiteral("chkClientCode"), wrapBool(&chkClientCode));
    registerCallback(QStringLiteral("chkSmanClientMaster"), wrapBool(&chkSmanClientMaster));
    // Registered without wrapBool, so the answer is passed on as it is and not reduced to a truth
    // value.
    registerCallback(QStringLiteral("chkfd"), [](const QVariantList& a) { return chkfd(a); });
    registerCallback(QStringLiteral("chkfdempty"), [](const QVariantList& a) { return chkfdempty(a); });
    // Here the first argument is read as text, not as the form.
    registerCallback(QStringLiteral("chkTableexist"), [](const QVariantList& a) {
        return QVariant(chkTableexist(argText(a, 0)));
    });


    // The saves of the ledger and item masters, the item field checks, the
    // quick-add functions, the bill-head checks and the hospital checks.
    registerCallback(QStringLiteral("chkOKCLIENT"), [](const QVariantList& a) { return QVariant(chkOKCLIENT(a)); });
    registerCallback(QStringLiteral("chkDELCLIENT"), [](const QVariantList& a) { return QVariant(chkDELCLIENT(a)); });
    // The arguments are text, number, text. QVariantList::value gives an empty variant for a
    // position that is absent, so a short list does not read out of bounds.
    registerCallback(QStringLiteral("createopbalvoucherclient"), [](const QVariantList& a) -> QVariant {
        createopbalvoucherclient(argText(a, 0), common::toDouble(a.value(1)), argText(a, 2));
        return {};
    });
    registerCallback(QStringLiteral("chkOKITEM"), [](const QVariantList& a) { return QVariant(chkOKITEM(a)); });
    registerCallback(QStringLiteral("chkDELITEM"), [](const QVariantList& a) { return QVariant(chkDELITEM(a)); });
    registerCallback(QStringLiteral("createItemhistory"), [](const QVariantList& a) -> QVariant {
        createItemhistory(argText(a, 0), common::toDouble(a.value(1)), common::toDouble(a.value(2)), argText(a, 3));
        return {};
    });
    registerCallback(QStringLiteral("createopbalitem"), [](const QVariantList& a) -> QVariant {
        createopbalitem(argText(a, 0), argText(a, 1), common::toDouble(a.value(2)));
        return {};
    });
    // There is no answer to hand on, so the value stays an empty variant while the outcome is
    // still Done.
    registerCallback(QStringLiteral("getbarcode"), [](const QVariantList& a) -> QVariant {
        getbarcode(a);
        return {};
    });
    registerCallback(QStringLiteral("chkbarcode"), wrapBool(&chkbarcode));
    registerCallback(QStringLiteral("chkpicPathItem"), wrapBool(&chkpicPathItem));
    registerCallback(QStringLiteral("chkGrpItem"), wrapBool(&chkGrpItem));
    registerCallback(QStringLiteral("chkGrpItemgar"), wrapBool(&chkGrpItemgar));
    registerCallback(QStringLiteral("chkLabourType"), wrapBool(&chkLabourType));
    registerCallback(QStringLiteral("chkIsection"), wrapBool(&chkIsection));
    registerCallback(QStringLiteral("chkclfcodeItem"), wrapBool(&chkclfcodeItem));
    // These two calls add further names, so the list above is not the whole library.
    registerQuickAdd();
    registerFieldCallbacks();
}

} // namespace masters
