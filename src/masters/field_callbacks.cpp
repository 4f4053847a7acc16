/*
 * Checks and completes what is typed into fields of the generic master form; each function takes a
 * (form, control) argument list and answers true to accept. The exported functions are thin: they
 * pass table names, messages and flags to private helpers that test letters, refuse existing
 * codes, or run a code lookup and write its result back into the control. registerFieldCallbacks
 * must run before a master can reach them by name, and it fills two separate registries, one per
 * namespace. No state is kept here; whether a row is being added is read from the form's addnew
 * flag.
 */
#include "masters/field_callbacks.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/text.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "masters/dbformgrid_shared.h"
#include "platform/ui/Notices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"

#include <QLineEdit>

namespace {

using masters::controlEnabled;
using masters::controlOf;
using masters::controlText;
using masters::masterFormOf;
using masters::setControlText;

void say(const QString& text)
{
    ui::notice(text);
}

// True when the table does not hold the text in that column. The connection passed is null when
// the program's own is closed, and a copy is handed over so the caller's text stays as typed.
bool valueAbsent(const QString& text, const QString& column, const QString& table)
{
    QString v = text;
    return common::isValueAbsent(QStringLiteral("S"), v, column, table, {}, masters::dbform::mainConn());
}

// The one-letter checks: blank refused (or accepted), the text upper-cased,
// only the allowed values accepted; any other value emptied.
bool letters(QWidget* c, const QStringList& allowed, const QString& wrong, bool blankOk)
{
    const QString text = controlText(c);
    // Spaces alone count as blank here and stay in the control; without blankOk they go on to the
    // allowed values and are refused there.
    if (blankOk && text.trimmed().isEmpty())
        return true;
    if (text.isEmpty()) {
        say(QStringLiteral("Cannot enter blank value here "));
        return false;
    }
    // Written back before the test, so a typed y is shown as Y and passes, while an x becomes X,
    // is reported and then emptied.
    const QString up = text.toUpper();
    setControlText(c, up);
    if (allowed.contains(up))
        return true;
    say(wrong);
    setControlText(c, QString());
    return false;
}

// One lookup described by Latin-1 literals. The callers below fill it by position, so moving a
// field shifts their values; cols holds the column names separated by a backquote.
struct Pick {
    const char* table;
    const char* key;
    const char* query;
    const char* order;
    const char* cols;
    const char* caption;
    const char* addNew;
};

QString lookup(const QString& text, const Pick& p, const QVariant& form)
{
    common::LookupArgs a;
    a.type = QStringLiteral("S");
    a.value = text;
    a.codeColumn = QString::fromLatin1(p.key);
    a.table = QString::fromLatin1(p.table);
    a.listQuery = QString::fromLatin1(p.query);
    a.order = QString::fromLatin1(p.order);
    a.orders = QString::fromLatin1(p.cols);
    a.caption = QString::fromLatin1(p.caption);
    a.addRoutine = QString::fromLatin1(p.addNew);
    a.callingForm = form;
    return common::lookupCode(a);
}

// A lookup that writes the code it returns into the field and accepts.
bool lookupField(const QVariantList& args, const Pick& p, bool skipBlank, bool skipAll = false)
{
    QWidget* c = controlOf(args);
    const QString text = controlText(c);
    if (!controlEnabled(c))
        return true;
    // With skipBlank an empty field is accepted without a lookup; otherwise the blank text is
    // looked up like a code.
    if (skipBlank && text.trimmed().isEmpty())
        return true;
    // ALL passes as a word of its own, in either case and with spaces around it, instead of being
    // looked up as a code.
    if (skipAll && text.trimmed().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        return true;
    setControlText(c, lookup(text, p, args.value(0)));
    return true;
}

// A code that must be new while a row is added: blank and existing codes refused.
bool newCode(const QVariantList& args, const char* table, const QString& tail)
{
    masters::dbformgrid* f = masterFormOf(args);
    QWidget* c = controlOf(args);
    // An existing row already has its code in the table, so outside adding the check would find
    // the row itself and refuse it.
    if (!f->addnew)
        return true;
    const QString text = controlText(c);
    if (text.isEmpty()) {
        say(QStringLiteral("Cannot enter blank value here "));
        common::safeSetFocus(c);
        return false;
    }
    if (valueAbsent(text, QStringLiteral("CODE"), QString::fromLatin1(table)))
        return true;
    say(QStringLiteral("This value ") + text + tail);
    setControlText(c, QString());
    common::safeSetFocus(c);
    return false;
}

// The hospital lookups: the typed code as stored, else one chosen from the list.
bool hospitalLookup(const QVariantList& args, const char* table, bool skipBlank)
{
    masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!controlEnabled(c) || (skipBlank && controlText(c).trimmed().isEmpty()))
        return true;
    const QString t = QString::fromLatin1(table);
    setControlText(c, common::lookupTextCode(controlText(c), {t, QStringLiteral("CODE"), QStringLiteral("select * from ") + t,
                                                              QStringLiteral("CODE"), QStringLiteral("CODE`NAME"),
                                                              QStringLiteral("Search form")}));
    return true;
}

// The grid lookups work on the cell editor and write the code into the cell too.
bool gridLookup(const QVariantList& args, const char* table)
{
    masters::dbformgrid* f = masterFormOf(args);
    auto* ed = qobject_cast<QLineEdit*>(f->gridEditor());
    // Without a line edit over the cell, or with a blank or disabled one, nothing is looked up and
    // the cell is accepted as it stands.
    if (!ed || ed->text().trimmed().isEmpty() || !ed->isEnabled())
        return true;
    const QString t = QString::fromLatin1(table);
    const QString code = common::lookupTextCode(ed->text(), {t, QStringLiteral("CODE"), QStringLiteral("select * from ") + t,
                                                             QStringLiteral("CODE"), QStringLiteral("CODE`NAME"),
                                                             QStringLiteral("Search form")});
    // The editor and the cell hold separate texts, so setting one alone would leave them with
    // different codes.
    ed->setText(code);
    f->MSHFlexGrid1->setText(code);
    return true;
}

} // namespace

namespace commfunc {

bool chkamtp(const QVariantList& args)
{
    masterFormOf(args);
    return letters(controlOf(args), {QStringLiteral("Y"), QStringLiteral("N")},
                   QStringLiteral("Can only enter Y or N here "), false);
}

bool chkamt(const QVariantList& args)
{
    return chkamtp(args);
}

// Unlike chkamtp, this check takes a blank as an answer.
bool chkdorc(const QVariantList& args)
{
    masterFormOf(args);
    return letters(controlOf(args), {QStringLiteral("D"), QStringLiteral("C")},
                   QStringLiteral("Can only enter C or D here "), true);
}

bool chkvalforbillty(const QVariantList& args)
{
    masters::dbformgrid* f = masterFormOf(args);
    if (!f->addnew)
        return true;
    return letters(controlOf(args), {QStringLiteral("C"), QStringLiteral("N")},
                   QStringLiteral("Can only enter (C)haracter  or  (N)umeric "), false);
}

bool REMchkCodesforbill(const QVariantList& args)
{
    masters::dbformgrid* f = masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!f->addnew)
        return false;
    const QString text = controlText(c);
    if (text.isEmpty()) {
        say(QStringLiteral("Cannot enter blank value here "));
        common::safeSetFocus(c);
        return false;
    }
    if (!valueAbsent(text, QStringLiteral("CODE"), QStringLiteral("billhdma"))) {
        say(QStringLiteral("This value ") + text + QStringLiteral(" already exists "));
        setControlText(c, QString());
        common::safeSetFocus(c);
        return false;
    }
    return true;   // a new code stands
}

// The one lookup here that names a routine for adding an entry, addGrpClient; a blank passes
// without a list.
bool chkCCode(const QVariantList& args)
{
    masterFormOf(args);
    return lookupField(args,
                       {"CLIENT", "CODE", "select * from client ", "CODE", "CODE`NAME", "Choose Party Group...",
                        "addGrpClient"},
                       true);
}

bool chkstaxcatgvalidate(const QVariantList& args)
{
    return lookupField(args, {"stax", "code", "select code,name from stax", "name", "code`name", "Search form", ""},
                       true, true);
}

// A blank is not skipped, so leaving the field empty runs the lookup too, with a list ordered by
// name.
bool CHKCODEPARTYSTAX(const QVariantList& args)
{
    return lookupField(args,
                       {"client", "code", "select code,name from client ", "name", "code`name",
                        "Select ledger ACCOUNT", ""},
                       false);
}

bool CHKSTAXHEADPARTYSTAX(const QVariantList& args)
{
    return lookupField(args,
                       {"stax", "code", "select code,name from stax ", "name", "code`name", "Select Sales Tax Head", ""},
                       false);
}

bool CHKCNOTEPARTYSTAX(const QVariantList& args)
{
    return CHKCODEPARTYSTAX(args);
}

bool chkAcodelinksale(const QVariantList& args)
{
    masterFormOf(args);
    return lookupField(args, {"Client", "CODE", "select * from Client", "CODE", "CODE`NAME", "Search form", ""},
                       false);
}

bool chkTaxCatlinksale(const QVariantList& args)
{
    masterFormOf(args);
    return lookupField(args, {"STAX", "CODE", "select * from STAX", "CODE", "CODE`NAME", "Search form", ""}, false);
}

// Of the three linksale lookups this one lets a blank pass; the other two look it up.
bool chkformlinksale(const QVariantList& args)
{
    masterFormOf(args);
    return lookupField(args,
                       {"SALEMASTER", "CODE", "select * from SALEMASTER", "CODE", "CODE`NAME", "Search form", ""},
                       true);
}

} // namespace commfunc

namespace GlobalFunc {

bool chkRtypeGrid(const QVariantList& args)
{
    return gridLookup(args, "RTYPE");
}

bool chkServiceGrid(const QVariantList& args)
{
    return gridLookup(args, "SERVICE");
}

bool chkRtypeRoomMast(const QVariantList& args)
{
    return hospitalLookup(args, "RTYPE", false);
}

bool chkGrpMediMast(const QVariantList& args)
{
    return hospitalLookup(args, "DMAST", false);
}

bool chkDcodeDept(const QVariantList& args)
{
    return hospitalLookup(args, "DMAST", false);
}

bool chkTypeDept(const QVariantList& args)
{
    return hospitalLookup(args, "DTYPE", false);
}

// A blank is accepted here, while chkDcodeDept sends it to the lookup over the same DMAST table.
bool chkPDCODE(const QVariantList& args)
{
    return hospitalLookup(args, "DMAST", true);
}

bool chkSexPatient(const QVariantList& args)
{
    return hospitalLookup(args, "SXMAS", true);
}

bool chkCODERTYPE(const QVariantList& args)
{
    return newCode(args, "RTYPE", QStringLiteral(" already exists "));
}

// Codes are compared with the Service table, as in chkCodeMediMast, so a code already taken there
// is refused by both.
bool chkCodeCONSMAST(const QVariantList& args)
{
    return newCode(args, "Service", QStringLiteral("already exists "));
}

bool chkCodeMediMast(const QVariantList& args)
{
    return newCode(args, "Service", QStringLiteral("already exists "));
}

bool chkCodeDept(const QVariantList& args)
{
    return newCode(args, "DMAST", QStringLiteral("already exists "));
}

bool chkCodePanel(const QVariantList& args)
{
    return newCode(args, "PANEL", QStringLiteral(" already exists "));
}

bool chkCodePatient(const QVariantList& args)
{
    return newCode(args, "PATIENT", QStringLiteral("already exists "));
}

// A Y or N field that governs the text box after it: Y copies the first box into that box and
// locks it, N unlocks it and moves the focus there. A blank is refused like any other text.
bool chkIsMainDept(const QVariantList& args)
{
    masters::dbformgrid* f = masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!controlEnabled(c))
        return true;
    const QString up = controlText(c).toUpper();
    setControlText(c, up);
    if (up != QLatin1String("Y") && up != QLatin1String("N")) {
        say(QStringLiteral("Enter 'Y' or 'N'"));
        common::safeSetFocus(c);
        return false;
    }
    // The control's tag is its key in contcol; without an entry there its position is unknown and
    // the Y or N is accepted alone.
    const QString key = ui::tag(c);
    if (!f->contcol.contains(key))
        return true;
    const int sno = f->contcol.item(key).Sno;
    QLineEdit* first = nullptr;
    QLineEdit* dependent = nullptr;
    // The boxes share the object name Text0 and are told apart by their Index property. The
    // dependent box follows this control: with Sno 3 it is the one with Index 4, while Index 1 is
    // the source of the copy.
    for (QLineEdit* e : f->findChildren<QLineEdit*>(QStringLiteral("Text0"))) {
        const int index = e->property("Index").toInt();
        if (index == 1)
            first = e;
        if (index == sno + 1)
            dependent = e;
    }
    if (!dependent)
        return true;
    if (up == QLatin1String("Y")) {
        // Without a box of Index 1 the dependent box is emptied.
        dependent->setText(first ? first->text() : QString());
        dependent->setEnabled(false);
    } else {
        dependent->setEnabled(true);
        common::safeSetFocus(dependent);
    }
    return true;
}

// Refuses nothing: a blank becomes 0 silently and an unreadable rate becomes 0 after a message.
// Text in a disabled editor is left alone unless it is blank.
bool chkRateGrid(const QVariantList& args)
{
    masters::dbformgrid* f = masterFormOf(args);
    auto* ed = qobject_cast<QLineEdit*>(f->gridEditor());
    if (!ed)
        return true;
    if (ed->text().trimmed().isEmpty()) {
        ed->setText(QStringLiteral("0"));
        return true;
    }
    // Read as the rate is saved: a rate shown with its group separators is a number.
    if (ed->isEnabled() && !common::isFigureText(ed->text())) {
        say(QStringLiteral("Please enter a valid numeric value in Rate"));
        ed->setText(QStringLiteral("0"));
    }
    return true;
}

} // namespace GlobalFunc

namespace masters {

namespace {

// Wraps the function in a lambda that turns its bool into the QVariant a registered callback
// returns. The pointer is captured by value, so the registration depends on no local.
void add(const char* name, bool (*fn)(const QVariantList&))
{
    registerCallback(QString::fromLatin1(name), [fn](const QVariantList& a) -> QVariant { return QVariant(fn(a)); });
}

void addGlobal(const char* name, bool (*fn)(const QVariantList&))
{
    globalFnRegistry().add(QString::fromLatin1(name), [fn](const QVariantList& a) -> QVariant { return QVariant(fn(a)); });
}

} // namespace

// The strings are the names the functions are found by at run time, so renaming a function must
// leave its string alone. A new callback needs a line here, with add or addGlobal according to the
// registry it belongs in.
void registerFieldCallbacks()
{
    using namespace commfunc;
    add("chkamtp", &chkamtp);
    add("chkamt", &chkamt);
    add("chkdorc", &chkdorc);
    add("chkvalforbillty", &chkvalforbillty);
    add("REMchkCodesforbill", &REMchkCodesforbill);
    add("chkCCode", &chkCCode);
    add("chkstaxcatgvalidate", &chkstaxcatgvalidate);
    add("CHKCODEPARTYSTAX", &CHKCODEPARTYSTAX);
    add("CHKSTAXHEADPARTYSTAX", &CHKSTAXHEADPARTYSTAX);
    add("CHKCNOTEPARTYSTAX", &CHKCNOTEPARTYSTAX);
    add("chkAcodelinksale", &chkAcodelinksale);
    add("chkTaxCatlinksale", &chkTaxCatlinksale);
    add("chkformlinksale", &chkformlinksale);

    using namespace GlobalFunc;
    addGlobal("chkRtypeGrid", &chkRtypeGrid);
    addGlobal("chkRtypeRoomMast", &chkRtypeRoomMast);
    addGlobal("chkCODERTYPE", &chkCODERTYPE);
    addGlobal("chkCodeCONSMAST", &chkCodeCONSMAST);
    addGlobal("chkCodeMediMast", &chkCodeMediMast);
    addGlobal("chkGrpMediMast", &chkGrpMediMast);
    addGlobal("chkCodeDept", &chkCodeDept);
    addGlobal("chkDcodeDept", &chkDcodeDept);
    addGlobal("chkTypeDept", &chkTypeDept);
    addGlobal("chkIsMainDept", &chkIsMainDept);
    addGlobal("chkPDCODE", &chkPDCODE);
    addGlobal("chkServiceGrid", &chkServiceGrid);
    addGlobal("chkCodePanel", &chkCodePanel);
    addGlobal("chkCodePatient", &chkCodePatient);
    addGlobal("chkSexPatient", &chkSexPatient);
    addGlobal("chkRateGrid", &chkRateGrid);
}

} // namespace masters
