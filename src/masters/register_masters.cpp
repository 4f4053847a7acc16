/*
 * Provides the shared steps behind the generic master form and makes launchers and checks callable
 * by name. openMaster copies a MasterDefinition, its fields described through addField, into a new
 * dbformgrid, loads it and shows it. After registerMasters has run, a name leads through a small
 * wrapper to the typed function, with arguments and answers carried as QVariants. countWhere and
 * deleteCurrent do the counting and removing for the master checks.
 */
#include "masters/register_masters.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/utility.h"
#include "masters/account_group_master.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "masters/item_group_masters.h"
#include "masters/ledger_master.h"
#include "masters/register_store_masters.h"
#include "masters/sale_tax_masters.h"
#include "masters/simple_masters.h"
#include "platform/db/Connection.h"
#include "session/launchers.h"

namespace masters {

// Widens the short FieldEntry to the long positional argument list of addFieldSpec. The constants
// hold for every field described this way, so changing one reaches all masters that use addField.
void addField(FldCollection& fields, const FieldEntry& f)
{
    common::addFieldSpec(fields, f.caption, f.column, f.key, true, f.mtable, QString(), 0, f.lft, f.tip, 0,
                         f.validate, f.when, f.sameLine, f.combo, f.comboQuery, QStringLiteral("Arial"), true,
                         QString(), false, false, 0, false, 0, -1);
}

dbformgrid* openMaster(const MasterDefinition& def, bool newEntry, QWidget* returnControl)
{
    auto* f = new dbformgrid();
    f->fldcoll = def.fields;
    f->rsFields = def.columns;
    f->gridProps = GridCollection();
    f->hasGrid = false;
    f->deforder = def.deforder;
    f->Orders = def.Orders;
    f->TabName = def.TabName;
    f->WhereClause = QString();
    f->RSETTYPE = def.RSETTYPE;
    f->showmultientryscreen = def.showmultientryscreen;
    f->formCAPTION = def.formCAPTION;
    // The tag loads the form, so it comes after the definition.
    if (!def.Tag.isEmpty())
        f->setTag(def.Tag);
    else
        f->load();
    // NewEntry and newret are in place before the form is shown, while doNewEntry waits until the
    // form is loaded and shown. Outside new-entry mode returnControl is ignored.
    f->NewEntry = newEntry;
    if (newEntry)
        f->newret = returnControl;
    session::showScreen(f);
    if (newEntry)
        f->doNewEntry();
    return f;
}

int countWhere(const QString& table, const QString& column, const QString& value)
{
    // Table and column names cannot be bound as parameters, so they are checked before being
    // joined into the text. For table client and column grp the statement reads: select count(1)
    // from client where grp = ?
    common::checkIdentifier(table);
    common::checkIdentifier(column);
    db::Connection& conn = common::connectionOr(nullptr);
    const QVariant n = conn.scalar(QStringLiteral("select count(1) from ") + table + QStringLiteral(" where ") +
                                       column + QStringLiteral(" = ?"),
                                   {value});
    return n.toInt();
}

void deleteCurrent(dbformgrid* form, const QString& table, const QString& code)
{
    db::Recordset& rs = form->rs1;
    // In this mode table and code are not used; the current row of rs1 decides what goes, so the
    // caller must have it on the right row.
    if (form->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0) {
        rs.deleteRecord();
        // Steps off the deleted row. With rows A, B and C, deleting B moves on to C; deleting C
        // runs past the end, and moveLast goes back to B. The recordCount tests avoid a move to
        // the first or last row when none is left.
        if (!rs.eof()) {
            rs.moveNext();
            if (rs.eof() && rs.recordCount() > 0)
                rs.moveLast();
        } else {
            rs.movePrevious();
            if (rs.bof() && rs.recordCount() > 0)
                rs.moveFirst();
        }
        return;
    }
    // The code is joined in between quotes, so it is escaped first; a quote inside it would
    // otherwise end the literal.
    common::executeSql(QStringLiteral("delete from ") + table + QStringLiteral(" where code = '") +
                       common::sqlEscape(code) + QStringLiteral("'"));
    // The row was deleted by a separate statement, not through rs1, so the list must be read again
    // to lose it.
    rs.requery();
}

namespace {

// Launchers by name take {new-entry flag, return control}.
using Launcher = dbformgrid* (*)(bool, QWidget*);

void addLauncher(const QString& name, Launcher fn)
{
    registerCallback(name, [fn](const QVariantList& args) -> QVariant {
        // Both arguments may be left out: the flag then counts as false and the control as null.
        const bool newEntry = !args.isEmpty() && args.at(0).toBool();
        QWidget* ret = args.size() > 1 ? qobject_cast<QWidget*>(objectOf(args.at(1))) : nullptr;
        return objectArg(fn(newEntry, ret));
    });
}

// R must be a type QVariant can be built from, such as bool or QString, since the answer goes back
// wrapped in one.
template <class R>
void addCallback(const char* name, R (*fn)(const QVariantList&))
{
    registerCallback(QString::fromLatin1(name), [fn](const QVariantList& args) -> QVariant { return QVariant(fn(args)); });
}

// A function without a result cannot go through addCallback, as there is nothing to wrap; its
// callers get an empty variant.
void addVoid(const char* name, void (*fn)(const QVariantList&))
{
    registerCallback(QString::fromLatin1(name), [fn](const QVariantList& args) -> QVariant {
        fn(args);
        return {};
    });
}

} // namespace

void registerMasters()
{
    registerCommFunc();
    registerStoreMasterForms();

    addLauncher(QStringLiteral("first.showDepartmentMaster"), &first::showDepartmentMaster);
    addLauncher(QStringLiteral("first.showUnitMaster"), &first::showUnitMaster);
    addLauncher(QStringLiteral("first.showSaltMaster"), &first::showSaltMaster);
    // showUserMaster is called without arguments, so the lambda drops the flag and the control.
    // Having no capture, it still converts to a Launcher pointer.
    addLauncher(QStringLiteral("first.showUserMaster"), [](bool, QWidget*) { return first::showUserMaster(); });
    addLauncher(QStringLiteral("first.showApprovalTypeMaster"), &first::showApprovalTypeMaster);
    addLauncher(QStringLiteral("first.showCompanyMaster"), &first::showCompanyMaster);
    addLauncher(QStringLiteral("common.showClientMaster"), &common::showClientMaster);
    addLauncher(QStringLiteral("common.showPartyGroupMaster"), &common::showPartyGroupMaster);
    addLauncher(QStringLiteral("common.showBillSeriesMaster"),
                [](bool, QWidget*) { return common::showBillSeriesMaster(); });
    addLauncher(QStringLiteral("first.showItemGroupMaster"), &first::showItemGroupMaster);
    addLauncher(QStringLiteral("common.showItemGroupMaster"), &common::showItemGroupMaster);
    addLauncher(QStringLiteral("first.showSaleTaxMaster"), &first::showSaleTaxMaster);
    addLauncher(QStringLiteral("first.showSaleTaxFormMaster"), &first::showSaleTaxFormMaster);

    using namespace commfunc;
    // These strings are what callers look up. runGridMasterHookEx builds chkOKPGROUP from action
    // OK and tag PGROUP, so an entry renamed here is no longer found by its hook.
    addCallback("chkOKUSER", &masters::chkOKUSER);
    addCallback("chkopbaldcclient", &chkopbaldcclient);
    addCallback("chkEDITCLIENT", &chkEDITCLIENT);
    addVoid("chkwhencodeCLIENT", &chkwhencodeCLIENT);
    addCallback("chkOKPGROUP", &chkOKPGROUP);
    addCallback("chkDELPGROUP", &chkDELPGROUP);
    addCallback("chksubgrpPGROUP", &chksubgrpPGROUP);
    addCallback("chkTcTcmaster", &chkTcTcmaster);
    addCallback("chkOKBILLSERIES", &chkOKBILLSERIES);
    addCallback("chktypesaletax", &chktypesaletax);
    addCallback("chkfldform", &chkfldform);
    addCallback("chkmainigroup", &chkmainigroup);
    addCallback("chkwhensgrp", &chkwhensgrp);
    addCallback("chkigrpCode", &chkigrpCode);
    addCallback("chkDELIGROUP", &chkDELIGROUP);
}

} // namespace masters
