/*
 * Defines the small code lists as data for the generic master form and opens them through
 * openMaster. Five of them share one shape, a key code and a name, and come from codeNameMaster
 * with their own table, caption and tag. The user list is built by hand because its password must
 * be kept off the screen, and it has its own save step, chkOKUSER. That step depends on the
 * definition: the list delivers a blank psw, so a blank password at saving means that none was
 * typed.
 */
#include "masters/simple_masters.h"

#include "common/dataaccess.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "masters/commfunc.h"
#include "masters/dbformgrid.h"
#include "platform/ui/Notices.h"
#include "common/passwords.h"

#include <QLineEdit>

namespace masters {

namespace {

// Code and name, the code checked by chkunique.
MasterDefinition codeNameMaster(const QString& table, const QString& caption, const QString& tag,
                                const QString& codeTip = QStringLiteral("Enter code"))
{
    // The five plain lists differ in the arguments alone, so a change here alters the department,
    // unit, salt, approval type and company forms together. The tables must have the columns code
    // and name.
    MasterDefinition d;
    addField(d.fields, {.caption = QStringLiteral("Code"), .column = QStringLiteral("code"), .key = true,
                        .tip = codeTip, .validate = QStringLiteral("chkunique")});
    addField(d.fields, {.caption = QStringLiteral("Name"), .column = QStringLiteral("name")});
    // The star reads whole rows, which suits these tables; the user list names its columns one by
    // one instead, to leave the stored hash out.
    common::addColumnCaption(d.columns, QStringLiteral("*"), QString());
    d.TabName = table;
    d.formCAPTION = caption;
    d.Tag = tag;
    d.Orders = QStringLiteral("code`name");
    d.deforder = QStringLiteral("code");
    return d;
}

void information(const QString& text)
{
    ui::notice(text, ui::NoticeKind::Information);
}

} // namespace

MasterDefinition departmentMasterDefinition()
{
    return codeNameMaster(QStringLiteral("department"), QStringLiteral("Department"), QStringLiteral("Department"));
}

MasterDefinition unitMasterDefinition()
{
    return codeNameMaster(QStringLiteral("UnitMast"), QStringLiteral("Unit Master"), QStringLiteral("UnitMast"));
}

MasterDefinition saltMasterDefinition()
{
    return codeNameMaster(QStringLiteral("SaltMast"), QStringLiteral("Salt Master"), QStringLiteral("SaltMast"));
}

MasterDefinition approvalTypeMasterDefinition()
{
    // This master carries no tag: the form loads when it is shown.
    return codeNameMaster(QStringLiteral("Store_Apptype"), QStringLiteral("Store Approvel Master"), QString());
}

MasterDefinition companyMasterDefinition()
{
    return codeNameMaster(QStringLiteral("CompanyMast"), QStringLiteral("Company Master"),
                          QStringLiteral("CompanyMast"));
}

// The columns listed for reading must cover the four fields, since there is no star here: a new
// field also needs its own addColumnCaption line.
MasterDefinition userMasterDefinition()
{
    MasterDefinition d;
    addField(d.fields, {.caption = QStringLiteral("Code"), .column = QStringLiteral("code"), .key = true,
                        .tip = QStringLiteral("ENTER Code Here"), .validate = QStringLiteral("chkunique")});
    addField(d.fields, {.caption = QStringLiteral("Name"), .column = QStringLiteral("name")});
    addField(d.fields, {.caption = QStringLiteral("Password"), .column = QStringLiteral("psw")});
    addField(d.fields, {.caption = QStringLiteral("Role"), .column = QStringLiteral("role")});
    // The stored hash never reaches the screen: the list reads the password
    // column as a blank text, so neither the field nor the record list shows it.
    common::addColumnCaption(d.columns, QStringLiteral("code"), QString());
    common::addColumnCaption(d.columns, QStringLiteral("name"), QString());
    // The alias keeps a column called psw in the result although its value is an empty text, so
    // the psw field still finds its name there.
    common::addColumnCaption(d.columns, QStringLiteral("'' as psw"), QStringLiteral("psw"));
    common::addColumnCaption(d.columns, QStringLiteral("role"), QString());
    d.TabName = QStringLiteral("STOREUSERrole");
    d.formCAPTION = QStringLiteral("USER Master");
    // The save hook chkOKUSER belongs to this tag, so the two have to change together.
    d.Tag = QStringLiteral("USER");
    d.Orders = QStringLiteral("CODE`NAME");
    d.deforder = QStringLiteral("Name");
    return d;
}

// Collects the fields into one column list, then inserts or updates depending on addnew, and
// rereads the form's records. The refusal for an empty code comes before anything is written.
QVariant chkOKUSER(const QVariantList& args)
{
    dbformgrid* form = masterFormOf(args);
    // The trimmed code is both tested and stored, so a code of blanks counts as empty and " U1 "
    // is saved as "U1".
    const QString code = form->fieldText(QStringLiteral("code")).trimmed();
    if (code.isEmpty()) {
        information(QStringLiteral("Cannot leave CODE empty"));
        if (QWidget* c = form->fieldControl(QStringLiteral("code")))
            c->setFocus();
        return QStringLiteral("R");
    }
    // The password is taken untrimmed, so blanks in it are hashed as part of it. On an edit where
    // it is empty, psw is left out of the column list and the update does not touch that column; a
    // new row gets an empty psw.
    const QString password = form->fieldText(QStringLiteral("psw"));

    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("code"), code);
    common::addUpdateColumn(cols, QStringLiteral("name"), form->fieldText(QStringLiteral("name")));
    common::addUpdateColumn(cols, QStringLiteral("role"), form->fieldText(QStringLiteral("role")));
    // A fresh salt for every password typed; an edit that leaves the field
    // blank keeps the stored hash.
    if (!password.isEmpty())
        common::addUpdateColumn(cols, QStringLiteral("psw"), common::hashPassword(password));
    else if (form->addnew)
        common::addUpdateColumn(cols, QStringLiteral("psw"), QString());

    if (form->addnew) {
        common::updateTable(form->TabName, QStringLiteral("I"), cols);
    } else {
        // The row is found by the code it had when read, not by the one now in the field. If U1 is
        // changed to U2, the update sets code to U2 where code = 'U1'; using the field's text
        // would look for U2 and miss the row. The value must be read before the requery below.
        const QString key = form->rs1.value(QStringLiteral("code")).toString();
        common::updateTable(form->TabName, QStringLiteral("U"), cols,
                            QStringLiteral("code = '") + common::sqlEscape(key) + QStringLiteral("'"));
    }
    // The row was written past the form's own recordset, which has to be read again to show it.
    form->rs1.requery();
    return QStringLiteral("X");
}

} // namespace masters

namespace first {

using masters::openMaster;

masters::dbformgrid* showDepartmentMaster(bool newEntry, QWidget* returnControl)
{
    return openMaster(masters::departmentMasterDefinition(), newEntry, returnControl);
}

masters::dbformgrid* showUnitMaster(bool newEntry, QWidget* returnControl)
{
    return openMaster(masters::unitMasterDefinition(), newEntry, returnControl);
}

masters::dbformgrid* showSaltMaster(bool newEntry, QWidget* returnControl)
{
    return openMaster(masters::saltMasterDefinition(), newEntry, returnControl);
}

// The echo mode is set after openMaster because the psw control comes from the opened form. The
// cast gives null if that control is not a line edit, and the masking is then skipped.
masters::dbformgrid* showUserMaster()
{
    masters::dbformgrid* f = openMaster(masters::userMasterDefinition());
    if (auto* box = qobject_cast<QLineEdit*>(f->fieldControl(QStringLiteral("psw"))))
        box->setEchoMode(QLineEdit::Password);
    return f;
}

masters::dbformgrid* showApprovalTypeMaster(bool newEntry, QWidget* returnControl)
{
    return openMaster(masters::approvalTypeMasterDefinition(), newEntry, returnControl);
}

masters::dbformgrid* showCompanyMaster(bool newEntry, QWidget* returnControl)
{
    return openMaster(masters::companyMasterDefinition(), newEntry, returnControl);
}

} // namespace first
