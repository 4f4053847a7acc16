#include "masters/item_group_masters.h"

#include "common/codelookup.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/Notices.h"

namespace masters {

namespace {

void commonFields(FldCollection& c)
{
    addField(c, {.caption = QStringLiteral("Code"), .column = QStringLiteral("CODE"), .key = true,
                 .tip = QStringLiteral("ENTER PARTY CODE"), .validate = QStringLiteral("chkunique")});
    addField(c, {.caption = QStringLiteral("Name"), .column = QStringLiteral("NAME")});
    addField(c, {.caption = QStringLiteral("Is Main"), .column = QStringLiteral("ismain"),
                 .validate = QStringLiteral("chkmainigroup")});
    addField(c, {.caption = QStringLiteral("Main Grp"), .column = QStringLiteral("sgrp"),
                 .when = QStringLiteral("chkwhensgrp")});
}

void commonSettings(MasterDefinition& d)
{
    common::addColumnCaption(d.columns, QStringLiteral("*"), QString());
    d.deforder = QStringLiteral("Name");
    d.RSETTYPE = QStringLiteral("S");
    d.Orders = QStringLiteral("CODE`NAME");
    d.TabName = QStringLiteral("igroup");
    d.formCAPTION = QStringLiteral("Item Group Master");
    d.Tag = QStringLiteral("IGROUP");
}

bool igroupHasColumn(const QString& column)
{
    if (!gDbConnection || !gDbConnection->isOpen())
        return false;
    for (const auto& col : gDbConnection->columns(QStringLiteral("igroup")))
        if (col.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

MasterDefinition itemGroupMasterDefinition()
{
    MasterDefinition d;
    commonFields(d.fields);
    addField(d.fields, {.caption = QStringLiteral("Grp Type"), .column = QStringLiteral("typegrp"), .combo = true,
                        .comboQuery = QStringLiteral("select code from IGroupType")});
    addField(d.fields, {.caption = QStringLiteral("Tax %"), .column = QStringLiteral("TaxP")});
    commonSettings(d);
    return d;
}

MasterDefinition quickItemGroupMasterDefinition()
{
    MasterDefinition d;
    commonFields(d.fields);
    // The schema does not create exdutperc; without it the field stays out.
    if (common::isYes(common::getTuningValue(QStringLiteral("syisexigbas"), QStringLiteral("N"))) &&
        igroupHasColumn(QStringLiteral("exdutperc")))
        addField(d.fields, {.caption = QStringLiteral("Excise Duty(%)"), .column = QStringLiteral("exdutperc")});
    commonSettings(d);
    return d;
}

} // namespace masters

namespace commfunc {

using masters::controlEnabled;
using masters::controlText;
using masters::setControlText;

namespace {

bool groupLookup(QWidget* c, const QString& caption)
{
    setControlText(c, common::lookupTextCode(controlText(c), {QStringLiteral("igroup"), QStringLiteral("CODE"),
                                                              QStringLiteral("select * from igroup "),
                                                              QStringLiteral("CODE"), QStringLiteral("CODE`NAME"),
                                                              caption}));
    return true;
}

} // namespace

bool chkmainigroup(const QVariantList& args)
{
    masters::dbformgrid* form = masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    if (!controlEnabled(c) || controlText(c).trimmed().isEmpty())
        return true;
    const QString up = controlText(c).toUpper();
    setControlText(c, up);
    if (up != QLatin1String("Y") && up != QLatin1String("N")) {
        ui::notice(QStringLiteral("Please enter Y/N"));
        return false;
    }
    QWidget* mainGroup = form->fieldControl(QStringLiteral("sgrp"));
    if (!mainGroup)
        return true;
    if (up == QLatin1String("Y")) {
        setControlText(mainGroup, form->firstText());
        mainGroup->setEnabled(false);
    } else {
        mainGroup->setEnabled(true);
    }
    return true;
}

bool chkwhensgrp(const QVariantList& args)
{
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    if (!controlEnabled(c))
        return true;
    return groupLookup(c, QStringLiteral("Choose Item Group..."));
}

bool chkigrpCode(const QVariantList& args)
{
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    if (!controlEnabled(c) || controlText(c).trimmed().isEmpty())
        return true;
    return groupLookup(c, QStringLiteral("Choose Item Group ..."));
}

QString chkDELIGROUP(const QVariantList& args)
{
    masters::dbformgrid* form = masters::masterFormOf(args);
    const QString code = masters::shownCodeToDelete(form);
    if (code.isEmpty())
        return QStringLiteral("X");
    if (masters::countWhere(QStringLiteral("Item"), QStringLiteral("grp"), code) != 0) {
        ui::notice(QStringLiteral("Cannot Delete this Item Group, as this is referred in Transactions "));
        return QStringLiteral("E");
    }
    masters::deleteCurrent(form, QStringLiteral("igroup"), code);
    return QStringLiteral("X");
}

} // namespace commfunc

namespace first {

masters::dbformgrid* showItemGroupMaster(bool newEntry, QWidget* returnControl)
{
    return masters::openMaster(masters::itemGroupMasterDefinition(), newEntry, returnControl);
}

} // namespace first

namespace common {

masters::dbformgrid* showItemGroupMaster(bool newEntry, QWidget* returnControl)
{
    return masters::openMaster(masters::quickItemGroupMasterDefinition(), newEntry, returnControl);
}

} // namespace common
