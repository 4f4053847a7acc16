/*
 * Describes the account group and bill series masters as data, opens them on the shared master
 * form and supplies the hooks and field checks that the form calls by name. The hooks take the
 * form from the argument list, read its field controls through controlText and answer one letter
 * that tells the form how to go on. A save of an account group can be written here through the
 * form's record set rs1, while a bill series is only checked and left to the form. Deleting a
 * group takes two passes, because the user's answer is kept on the form between them.
 */
#include "masters/account_group_master.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "masters/commfunc.h"
#include "masters/dbformgrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"

#include <QDateTimeEdit>

namespace masters {

// The Tag is part of the hook names ("chk" + action + tag), so PGROUP leads to chkOKPGROUP and
// chkDELPGROUP. Changing the tag means renaming and registering the hooks to match.
MasterDefinition partyGroupMasterDefinition()
{
    MasterDefinition d;
    addField(d.fields, {.caption = QStringLiteral("Code"), .column = QStringLiteral("CODE"), .key = true,
                        .tip = QStringLiteral("ENTER PARTY Group Here"), .validate = QStringLiteral("chkunique")});
    addField(d.fields, {.caption = QStringLiteral("Name"), .column = QStringLiteral("NAME")});
    // The check is named as text and found only when it runs, so the compiler does not notice a
    // misspelt name.
    addField(d.fields, {.caption = QStringLiteral("Sub Group"), .column = QStringLiteral("subgrp"),
                        .tip = QStringLiteral("ENTER SUB GROUP"), .validate = QStringLiteral("chksubgrpPGROUP")});
    common::addColumnCaption(d.columns, QStringLiteral("*"), QString());
    d.deforder = QStringLiteral("Name");
    d.Orders = QStringLiteral("CODE`NAME");
    d.TabName = QStringLiteral("PGROUP");
    d.formCAPTION = QStringLiteral("Group Master");
    d.Tag = QStringLiteral("PGROUP");
    return d;
}

// The series code carries neither a key mark nor a check of its own here; blank and duplicate
// codes are caught at save time by chkOKBILLSERIES.
MasterDefinition billSeriesMasterDefinition()
{
    MasterDefinition d;
    addField(d.fields, {.caption = QStringLiteral("Series"), .column = QStringLiteral("CODE")});
    addField(d.fields, {.caption = QStringLiteral("Descr"), .column = QStringLiteral("NAME")});
    // Any count other than zero gives the field its lookup. With no transaction codes on file
    // there is nothing to choose from, so TC becomes a plain text field.
    if (common::countRows(QStringLiteral("tcmaster")))
        addField(d.fields, {.caption = QStringLiteral("TC"), .column = QStringLiteral("tc"),
                            .validate = QStringLiteral("chkTcTcmaster"), .mtable = QStringLiteral("TCMaSTER")});
    else
        addField(d.fields, {.caption = QStringLiteral("TC"), .column = QStringLiteral("tc")});
    addField(d.fields, {.caption = QStringLiteral("Cash/Credit"), .column = QStringLiteral("cashcredit")});
    common::addColumnCaption(d.columns, QStringLiteral("*"), QString());
    d.deforder = QStringLiteral("Name");
    d.Orders = QStringLiteral("CODE");
    d.TabName = QStringLiteral("BILLSERIES");
    d.formCAPTION = QStringLiteral("Bill Series");
    d.Tag = QStringLiteral("BILLSERIES");
    return d;
}

} // namespace masters

namespace commfunc {

using masters::controlText;
using masters::setControlText;

namespace {

void okBox(const QString& text)
{
    ui::notice(text);
}

// The value of a field as the record set column takes it.
QVariant fieldValue(const masters::txprops& tp)
{
    // Numbers go to the record set as doubles, not as the text shown in the control.
    if (common::isNumericType(tp.datatype))
        return common::toDouble(controlText(tp.cont));
    // The date is taken from the editor itself because controlText would turn it into day-first
    // text and drop the time. A date field held in another kind of control falls through to its
    // text.
    if (common::isDateType(tp.datatype)) {
        if (auto* d = qobject_cast<const QDateTimeEdit*>(tp.cont.data()))
            return d->dateTime();
    }
    return controlText(tp.cont);
}

} // namespace

// Both checks run over all fields before anything is written, so a refusal leaves rs1 untouched.
// The first blank field in contcol order is the one reported.
QString chkOKPGROUP(const QVariantList& args)
{
    masters::dbformgrid* form = masters::masterFormOf(args);
    for (int i = 1; i <= form->contcol.count(); ++i) {
        masters::txprops& tp = form->contcol.item(i);
        const QString column = tp.csource.toUpper();
        const bool blank = controlText(tp.cont).trimmed().isEmpty();
        if (column == QLatin1String("SUBGRP") && blank) {
            okBox(QStringLiteral("Cannot leave sub group empty"));
            // controlText gives empty text for a null control, so a field without one also counts
            // as blank and must not be asked to take the focus.
            if (tp.cont)
                tp.cont->setFocus();
            return QStringLiteral("R");
        }
        if (column == QLatin1String("CODE") && blank) {
            okBox(QStringLiteral("Cannot leave CODE empty"));
            if (tp.cont)
                tp.cont->setFocus();
            return QStringLiteral("R");
        }
    }
    // A read-only list cannot take the row: the form writes it.
    if (form->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("C");
    // The new row has to be started before the values are set, or they would go to the row rs1
    // stands on.
    if (form->addnew)
        form->rs1.addNew();
    for (int i = 1; i <= form->contcol.count(); ++i) {
        const masters::txprops& tp = form->contcol.item(i);
        form->rs1.setValue(tp.csource, fieldValue(tp));
    }
    form->rs1.update();
    if (form->addnew && !form->rs1.eof())
        form->rs1.moveLast();
    // The row is already written at this point; answering C would have the form write it as well.
    return QStringLiteral("X");
}

// On the first pass shownCodeToDelete only notes the code and returns empty, so the hook ends with
// X and nothing is deleted. Once the user has confirmed that same code, the next pass goes on to
// the checks and the delete.
QString chkDELPGROUP(const QVariantList& args)
{
    masters::dbformgrid* form = masters::masterFormOf(args);
    const bool fixed = common::isYes(common::toText(form->rs1.value(QStringLiteral("fixed")), QString()));
    const QString code = masters::shownCodeToDelete(form);
    if (code.isEmpty())
        return QStringLiteral("X");
    // Ledgers point to their group through client.grp. This test comes before the fixed one, so a
    // fixed group that is in use gets the ledger message.
    if (masters::countWhere(QStringLiteral("client"), QStringLiteral("grp"), code) != 0) {
        okBox(QStringLiteral("Cannot Delete this Group, as this is referred in Ledgers "));
        return QStringLiteral("E");
    }
    if (fixed) {
        okBox(QStringLiteral("Cannot Delete this Group, as this is Fixed"));
        return QStringLiteral("E");
    }
    masters::deleteCurrent(form, QStringLiteral("pgroup"), code);
    return QStringLiteral("X");
}

bool chksubgrpPGROUP(const QVariantList& args)
{
    // Called for its check alone: it throws when the first argument is not a master form.
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    if (!masters::controlEnabled(c))
        return true;
    // The field is overwritten with the code the lookup returns, so this check corrects the entry
    // and never answers false. The fixed='Y' condition stands both in the list query and in the
    // last argument; change them together.
    setControlText(c, common::lookupTextCode(controlText(c),
                                             {QStringLiteral("PGROUP"), QStringLiteral("CODE"),
                                              QStringLiteral("select * from PGROUP where fixed='Y' "),
                                              QStringLiteral("CODE"), QStringLiteral("CODE`NAME"),
                                              QStringLiteral("Choose Group...")},
                                             QStringLiteral(" fixed='Y' ")));
    return true;
}

bool chkTcTcmaster(const QVariantList& args)
{
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    // A blank TC is accepted as it is, which keeps the field optional. A disabled control is left
    // alone too.
    if (controlText(c).trimmed().isEmpty() || !masters::controlEnabled(c))
        return true;
    setControlText(c, common::lookupTextCode(controlText(c), {QStringLiteral("TCMaSTER"), QStringLiteral("CODE"),
                                                              QStringLiteral("select * from tcmaster"),
                                                              QStringLiteral("CODE"), QStringLiteral("CODE`NAME"),
                                                              QStringLiteral("Choose Trasnaction Code...")}));
    return true;
}

QString chkOKBILLSERIES(const QVariantList& args)
{
    masters::dbformgrid* form = masters::masterFormOf(args);
    // If the form has no CODE control, the text reads as empty and the save is refused, without
    // moving the focus.
    QWidget* box = form->fieldControl(QStringLiteral("CODE"));
    const QString code = controlText(box).trimmed();
    const auto refuse = [box](const QString& text, const QString& title = {}) {
        ui::notice(text, ui::MsgIcon::Information, title);
        if (box)
            box->setFocus();
        return QStringLiteral("R");
    };
    if (code.isEmpty())
        return refuse(QStringLiteral("Cannot leave CODE empty"));
    if (code.contains(QLatin1Char('\'')))
        return refuse(singleQuoteMessage(), singleQuoteTitle());
    // Changing a series' code onto another series would update both rows.
    QString loaded;
    // Stays empty for a new entry or when rs1 has no current row, so the typed code then counts as
    // a different row and is looked up.
    if (!form->addnew && form->rs1.isOpen() && !form->rs1.eof() && !form->rs1.bof())
        loaded = common::toText(form->rs1.value(QStringLiteral("code")), QString()).trimmed();
    // With A1 loaded, typing a1 is still the same row, and the count is skipped because it could
    // find that very row. Typing B2 is counted, and refused when another series already holds B2.
    const bool sameRow = !form->addnew && loaded.compare(code, Qt::CaseInsensitive) == 0;
    if (!sameRow && masters::countWhere(form->TabName, QStringLiteral("code"), code) != 0)
        return refuse(QStringLiteral("This value ") + code + QStringLiteral(" already exists "));
    return QStringLiteral("C");
}

} // namespace commfunc

namespace common {

masters::dbformgrid* showPartyGroupMaster(bool newEntry, QWidget* returnControl)
{
    return masters::openMaster(masters::partyGroupMasterDefinition(), newEntry, returnControl);
}

// The definition is built at each opening, so the TC field follows what tcmaster holds at that
// moment.
masters::dbformgrid* showBillSeriesMaster()
{
    return masters::openMaster(masters::billSeriesMasterDefinition());
}

} // namespace common
