/*
 * Describes two master forms as data and supplies two of the checks their fields ask for by name.
 * Each definition function fills a MasterDefinition with fields, list columns, table, order and
 * tag, and the show functions hand it to openMaster. The two forms are linked through SALEMASTER:
 * the codes kept in the second are what chkfldform looks up for the Form1 to Form5 fields of the
 * first. A check gets its control from the argument list, may rewrite the text in it, and returns
 * true to accept.
 */
#include "masters/sale_tax_masters.h"

#include "common/codelookup.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "platform/ui/Dialogs.h"

namespace masters {

MasterDefinition saleTaxMasterDefinition()
{
    MasterDefinition d;
    FldCollection& c = d.fields;
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    addField(c, {.caption = s(" Sale Tax Type"), .column = s("CODE"), .key = true, .tip = s("ENTER SALE TAX CODE "),
                 .validate = s("chkunique")});
    addField(c, {.caption = s(" Name"), .column = s("NAME"), .tip = s("ENTER NAME")});
    addField(c, {.caption = s(" Tax"), .column = s("Tax"), .tip = s("ENTER TAX")});
    addField(c, {.caption = s(" Type"), .column = s("Type"), .tip = s("ENTER TYPE"), .validate = s("chktypesaletax")});
    // The number goes into both the caption and the column name, so i = 3 adds column Form3 under
    // " Form3 Type ". Raising the limit needs a matching column in STAX.
    for (int i = 1; i <= 5; ++i)
        addField(c, {.caption = QStringLiteral(" Form%1 Type ").arg(i), .column = QStringLiteral("Form%1").arg(i),
                     .tip = s("ENTER FORM TYPE"), .validate = s("chkfldform")});
    // Unlike the other rules of this form, chkfd carries its parameters inside its own text, among
    // them the CLIENT query and the title of the chooser.
    addField(c, {.caption = s(" STAX Ledger "), .column = s("SLCODE"),
                 .validate = s("chkfd{S||CODE|CLIENT|select * from CLIENT|NAME|CODE`NAME|||Choose Ledger Code..")});
    addField(c, {.caption = s(" Line to print"), .column = s("Lineprin")});
    addField(c, {.caption = s("Is VAT type"), .column = s("isvat"), .validate = s("chkyesno")});
    common::addColumnCaption(d.columns, s("*"), QString());
    d.deforder = s("Name");
    d.Orders = s("CODE`NAME");
    d.TabName = s("STAX");
    d.RSETTYPE = s("S");
    d.formCAPTION = s("Sale Tax");
    d.Tag = s("STAX");
    return d;
}

MasterDefinition saleTaxFormMasterDefinition()
{
    MasterDefinition d;
    addField(d.fields, {.caption = QStringLiteral(" Sale Tax Type"), .column = QStringLiteral("CODE"), .key = true,
                        .tip = QStringLiteral("ENTER SALE TAX CODE"), .validate = QStringLiteral("chkunique")});
    addField(d.fields,
             {.caption = QStringLiteral(" Name"), .column = QStringLiteral("NAME"), .tip = QStringLiteral("ENTER NAME")});
    common::addColumnCaption(d.columns, QStringLiteral("*"), QString());
    d.deforder = QStringLiteral("Name");
    d.Orders = QStringLiteral("CODE`NAME");
    d.TabName = QStringLiteral("SALEMASTER");
    d.formCAPTION = QStringLiteral("Sale Tax Form Master");
    d.Tag = QStringLiteral("SALEMASTER");
    return d;
}

} // namespace masters

namespace commfunc {

// The text is compared in upper case but not trimmed: "c" is accepted and stored as "C", while "
// c" or a blank brings up the message, empties the field and returns false.
bool chktypesaletax(const QVariantList& args)
{
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    const QString up = masters::controlText(c).toUpper();
    static const QStringList types = {QStringLiteral("C"), QStringLiteral("L"), QStringLiteral("T"),
                                      QStringLiteral("E"), QStringLiteral("F")};
    if (types.contains(up)) {
        masters::setControlText(c, up);
        return true;
    }
    ui::dialogs().msgBox(QStringLiteral("Please enter one of the following :-  C (for Central) or L (for Local)or "
                                        "T(for Tax Paid) or E(for Exports)or F(for Sale Transfer)"),
                         ui::MsgButtons::OK, ui::MsgIcon::None);
    masters::setControlText(c, QString());
    return false;
}

bool chkfldform(const QVariantList& args)
{
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    // A blank or disabled field is accepted before the lookup is reached, so no code is asked for
    // where the user left the field empty or cannot edit it.
    if (masters::controlText(c).trimmed().isEmpty() || !masters::controlEnabled(c))
        return true;
    // The field takes whatever lookupTextCode returns, and the check then accepts without a
    // further test.
    masters::setControlText(
        c, common::lookupTextCode(masters::controlText(c),
                                  {QStringLiteral("SALEMASTER"), QStringLiteral("CODE"),
                                   QStringLiteral("select * from salemaster "), QStringLiteral("CODE"),
                                   QStringLiteral("CODE`NAME"), QStringLiteral("Choose Sale Tax Form Type...")}));
    return true;
}

} // namespace commfunc

namespace first {

// The definition is built anew on each call, so changing one form's definition does not reach
// another form.
masters::dbformgrid* showSaleTaxMaster(bool newEntry, QWidget* returnControl)
{
    return masters::openMaster(masters::saleTaxMasterDefinition(), newEntry, returnControl);
}

masters::dbformgrid* showSaleTaxFormMaster(bool newEntry, QWidget* returnControl)
{
    return masters::openMaster(masters::saleTaxFormMasterDefinition(), newEntry, returnControl);
}

} // namespace first
