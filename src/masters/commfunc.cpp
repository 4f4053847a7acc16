/*
 * Holds the checks that a master form calls by name for its fields. The form comes at argument 0,
 * the control at 1 and, for a validation, a text parameter at 2; dbformgrid::fieldValidate() keeps
 * the user in the field when the answer is false. The public functions mostly choose a column, a
 * table or a word list and hand it to a few shared helpers, which read the control, ask the
 * database or the user, and may write the control back. The lookup checks return true in every
 * case, because they replace the text instead of refusing it.
 */
#include "masters/commfunc.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/indexkeys.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"

#include <QPointer>

using masters::controlEnabled;
using masters::controlOf;
using masters::controlText;
using masters::masterFormOf;
using masters::setControlText;

namespace commfunc {

QString singleQuoteMessage()
{
    return QStringLiteral(
        "This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May Cause Fatal Errors");
}

QString singleQuoteTitle()
{
    return QStringLiteral("Don't Use '  (Single Quote)");
}

namespace {

void info(const QString& text)
{
    ui::notice(text, ui::NoticeKind::Information);
}

void plain(const QString& text)
{
    ui::notice(text);
}

bool isAbsent(const QString& value, const QString& column, const QString& table)
{
    // The lookup gets its own copy, so the caller's text stays as typed whatever happens to v.
    QString v = value;
    return common::isValueAbsent(QStringLiteral("S"), v, column, table);
}

// Refuses a single quote and a blank text, each with its own message box.
bool refuseQuoteOrBlank(const QString& text)
{
    if (text.contains(QLatin1Char('\''))) {
        ui::notice(singleQuoteMessage(), ui::MsgIcon::Critical, singleQuoteTitle());
        return true;
    }
    if (text.trimmed().isEmpty()) {
        info(QStringLiteral("Cannot enter blank value here "));
        return true;
    }
    return false;
}

// Steps 5 and 6 of the uniqueness check: the value exists.
bool offerExisting(masters::dbformgrid* form, const QString& text, const QString& column)
{
    // On a form of type U the user is told about the duplicate and held in the field. Other forms
    // offer to drop the new entry and show the existing record instead.
    if (form->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0) {
        info(QStringLiteral("This value ") + text + QStringLiteral(" already exists "));
        return false;
    }
    if (ui::dialogs().msgBox(QStringLiteral("This value ") + text +
                                 QStringLiteral(" already exists. Do you want to view Details"),
                             ui::MsgButtons::YesNo) != ui::MsgResult::Yes)
        return false;
    // cancel_Click() ends the entry and may lead to the form being closed or destroyed. The
    // guarded pointer turns null in that case, so rs1 is touched only while the form is alive, not
    // closed and its recordset open.
    QPointer<masters::dbformgrid> f = form;
    f->cancel_Click();
    if (f && !f->isClosed() && f->rs1.isOpen()) {
        // Searched from the first row, so a row before the current one is found too.
        f->rs1.moveFirst();
        if (!f->rs1.eof() &&
            f->rs1.find(column + QStringLiteral("='") + common::sqlEscape(text.trimmed()) + QStringLiteral("'")))
            f->showRecord();
        else if (f->rs1.recordCount() > 0)
            f->rs1.moveFirst();
    }
    // Yes counts as accepted, even if the search found no row: the entry was cancelled, so there
    // is no typed value left to hold the user for.
    return true;
}

bool uniqueBy(const QVariantList& args, const QString& column)
{
    // The test runs while a record is being added. On an edit the record's own code is already in
    // the table and would be reported as its own duplicate.
    masters::dbformgrid* form = masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!form->addnew)
        return true;
    const QString text = controlText(c);
    if (refuseQuoteOrBlank(text))
        return false;
    // The search uses the trimmed text, so " A1 " meets an existing A1. The table is the form's
    // own TabName, which lets one callback serve many masters.
    if (isAbsent(text.trimmed(), column, form->TabName))
        return true;
    return offerExisting(form, text, column);
}

// The service-table name checks: Yes accepts the duplicate, No empties the field.
bool askDuplicate(const QVariantList& args, const QString& column, const QString& table, const QString& what,
                  const QString& where, bool skipBlank)
{
    masters::dbformgrid* form = masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!form->addnew)
        return true;
    const QString text = controlText(c);
    // With skipBlank an empty field passes without a query or a question. Without it a blank text
    // is looked up like any other value.
    if (skipBlank && text.trimmed().isEmpty())
        return true;
    if (isAbsent(text.trimmed(), column, table))
        return true;
    if (ui::dialogs().msgBox(what + text + QStringLiteral(" already exists In ") + where +
                                 QStringLiteral(" Table,Do You Continue"),
                             ui::MsgButtons::YesNo) == ui::MsgResult::Yes)
        return true;
    // The field is emptied before the refusal, so the user starts again from a blank box and not
    // from the duplicate name.
    setControlText(c, QString());
    return false;
}

bool fixedWords(const QVariantList& args, const QStringList& words, const QString& message, bool onlyEnabled)
{
    masterFormOf(args);
    QWidget* c = controlOf(args);
    // With onlyEnabled a disabled control passes at once and keeps its text as it is, without the
    // change to capitals below.
    if (onlyEnabled && !controlEnabled(c))
        return true;
    // The capitals are written back before the comparison, so "y" becomes "Y" on screen and
    // passes, and a refused word also stays in capitals. The text is not trimmed: "Y " matches no
    // word.
    const QString up = controlText(c).toUpper();
    setControlText(c, up);
    if (words.contains(up))
        return true;
    plain(message);
    return false;
}

bool lookupInto(const QVariantList& args, const common::PickListSource& s, bool needForm, bool skipBlank)
{
    if (needForm)
        masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!controlEnabled(c))
        return true;
    // With skipBlank an empty field stays empty and can be left without a lookup. Without it the
    // lookup is called for a blank text too.
    if (skipBlank && controlText(c).trimmed().isEmpty())
        return true;
    setControlText(c, common::lookupTextCode(controlText(c), s));
    return true;
}

QVariant fdLookup(const QVariantList& args, bool skipBlank)
{
    masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!controlEnabled(c))
        return true;
    if (skipBlank && controlText(c).trimmed().isEmpty())
        return true;
    // The parameter is what fieldValidate() split off the field's cvalidate text. It is cut at "|"
    // by piece number: 3 is the code column, 4 the table, 5 the list query. Pieces 2 and 8 are not
    // read, yet their bars must stay, or the later pieces shift.
    const QString p = masters::argText(args, 2);
    auto piece = [&p](int n) { return common::getToken(n, p, QStringLiteral("|")); };
    common::LookupArgs la;
    la.type = piece(1);
    la.value = controlText(c);
    la.codeColumn = piece(3);
    la.table = piece(4);
    la.listQuery = piece(5);
    la.order = piece(6);
    la.orders = piece(7);
    la.extraCondition = piece(9);
    la.caption = piece(10);
    la.addRoutine = piece(11);
    la.callingForm = args.value(0);
    la.returnControl = c;
    // The control receives whatever the lookup returns, and true follows in any case, so this
    // callback by itself never holds the user in the field.
    setControlText(c, common::lookupCode(la));
    return true;
}

} // namespace

bool chkunique(const QVariantList& args)
{
    return uniqueBy(args, QStringLiteral("CODE"));
}

bool chkuniqueName(const QVariantList& args)
{
    return uniqueBy(args, QStringLiteral("Name"));
}

bool chkshortcut(const QVariantList& args)
{
    // The search goes to the fixed table shiftmast, whatever TabName the form has, and an enabled
    // control, not addnew, decides whether it runs.
    masters::dbformgrid* form = masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!controlEnabled(c))
        return true;
    const QString text = controlText(c);
    if (text.trimmed().isEmpty()) {
        info(QStringLiteral("Cannot enter blank value here "));
        return false;
    }
    if (isAbsent(text, QStringLiteral("shortcut"), QStringLiteral("shiftmast")))
        return true;
    return offerExisting(form, text, QStringLiteral("Shortcut"));
}

bool chkuniqueService(const QVariantList& args)
{
    masters::dbformgrid* form = masterFormOf(args);
    QWidget* c = controlOf(args);
    if (!form->addnew)
        return true;
    const QString text = controlText(c);
    if (refuseQuoteOrBlank(text))
        return false;
    // One code must be free in several tables, asked in turn: service, Consmast and, when the
    // tuning value is on, a further table. The first hit names its table and ends the check.
    const QString code = text.trimmed();
    if (!isAbsent(code, QStringLiteral("CODE"), QStringLiteral("service"))) {
        info(QStringLiteral("This value ") + text + QStringLiteral(" already exists In Service Table"));
        return false;
    }
    if (!isAbsent(code, QStringLiteral("CODE"), QStringLiteral("Consmast"))) {
        info(QStringLiteral("This value ") + text + QStringLiteral(" already exists In Consultant Table"));
        return false;
    }
    if (!common::isYes(common::getTuningValue(QStringLiteral("syslinktalvo"), QString())))
        return true;
    const QString erp = common::erpTableName(15);
    // The table is tested first, because a search in a table that cannot be queried would fail.
    // Such a table counts as holding no duplicate, so the code is accepted.
    if (!chkTableexist(erp))
        return true;
    if (isAbsent(code, QStringLiteral("CODE"), erp))
        return true;
    info(QStringLiteral("This value ") + text + QStringLiteral(" already exists In  ") + erp.toUpper() +
         QStringLiteral(" Table"));
    return false;
}

bool chkuniqueServiceName(const QVariantList& args)
{
    return askDuplicate(args, QStringLiteral("Name"), QStringLiteral("service"),
                        QStringLiteral("This Service Name "), QStringLiteral("Service "), false);
}

bool chkuniqueSHORTName(const QVariantList& args)
{
    // A blank short name passes without a question, unlike a blank service name, which
    // chkuniqueServiceName() does look up.
    return askDuplicate(args, QStringLiteral("shortname"), QStringLiteral("service"),
                        QStringLiteral("This Short Name "), QStringLiteral("Service "), true);
}

bool chkuniquedeptName(const QVariantList& args)
{
    return askDuplicate(args, QStringLiteral("Name"), QStringLiteral("dmast"),
                        QStringLiteral("This Department Name "), QStringLiteral("Department"), false);
}

bool chkYesNo(const QVariantList& args)
{
    // Unlike the three word checks below, this one also tests and capitalises a disabled control.
    return fixedWords(args, {QStringLiteral("Y"), QStringLiteral("N")}, QStringLiteral("Please Enter Yes/No (Y/N)"),
                      false);
}

bool chkfontbold(const QVariantList& args)
{
    return fixedWords(args, {QStringLiteral("Y"), QStringLiteral("N")}, QStringLiteral("FontBOld (Y)YES/(N)NO"), true);
}

bool chklabtype(const QVariantList& args)
{
    return fixedWords(args, {QStringLiteral("LABEL"), QStringLiteral("LINE")},
                      QStringLiteral("Enter Label Type (LABEL)/(LINE)"), true);
}

bool chkcaptype(const QVariantList& args)
{
    return fixedWords(args, {QStringLiteral("CAPTION"), QStringLiteral("VALUE")},
                      QStringLiteral("Enter  Cap Type (CAPTION)/(VALUE)"), true);
}

bool chGrpArea(const QVariantList&)
{
    return true;
}

bool chkAreaCode(const QVariantList& args)
{
    return lookupInto(args,
                      {QStringLiteral("AREA"), QStringLiteral("CODE"), QStringLiteral("select * from area"),
                       QStringLiteral("CODE"), QStringLiteral("CODE`NAME"), QStringLiteral("Search form")},
                      true, true);
}

bool chkCLIENTCATEGORY(const QVariantList& args)
{
    return lookupInto(args,
                      {QStringLiteral("CATEGORY"), QStringLiteral("CODE"), QStringLiteral("select * from CATEGORY "),
                       QStringLiteral("CODE"), QStringLiteral("CODE`NAME"), QStringLiteral("Choose Item...")},
                      false, true);
}

bool chkGrpCLIENT(const QVariantList& args)
{
    // skipBlank is false here, so leaving the field empty still runs the lookup. The area,
    // category, client and salesman checks let a blank through.
    return lookupInto(args,
                      {QStringLiteral("PGROUP"), QStringLiteral("code"), QStringLiteral("select * from pgroup"),
                       QStringLiteral("Name"), QStringLiteral("Code`Name"), QStringLiteral("Search form")},
                      false, false);
}

bool chkClientCode(const QVariantList& args)
{
    return lookupInto(args,
                      {QStringLiteral("CLIENT"), QStringLiteral("CODE"), QStringLiteral("select * from client "),
                       QStringLiteral("CODE"), QStringLiteral("CODE`NAME"), QStringLiteral("Choose Party ...")},
                      true, true);
}

bool chkSmanClientMaster(const QVariantList& args)
{
    // The query offers just those rows of client whose sgrp is DEBTOR; chkClientCode() offers the
    // whole table.
    return lookupInto(args,
                      {QStringLiteral("client"), QStringLiteral("code"),
                       QStringLiteral("select code,name from client where sgrp='DEBTOR'"), QStringLiteral("name"),
                       QStringLiteral("code`name"), QStringLiteral("Select SalesMan for this ledger")},
                      false, true);
}

QVariant chkfd(const QVariantList& args)
{
    return fdLookup(args, false);
}

QVariant chkfdempty(const QVariantList& args)
{
    return fdLookup(args, true);
}

bool chkTableexist(const QString& tablename, db::Connection* conn)
{
    try {
        // The name goes into the SQL text as it stands, so anything that is not a plain identifier
        // is answered with false before a query is built.
        if (!common::isIdentifier(tablename))
            return false;
        db::Recordset rs;
        // The condition 1 = 2 matches no row, so the statement proves that the table can be
        // queried without counting its contents.
        common::openRecordset(rs, QStringLiteral("select count(1) from ") + tablename + QStringLiteral("  where 1 = 2 "),
                              db::CursorType::Static, db::LockType::ReadOnly, conn ? conn : gDbConnection.get(), false,
                              true);
        return true;
    } catch (...) {
        // Every failure ends here, a lost connection or a missing right as well as a missing
        // table. False therefore means that the query did not run, not that the table is surely
        // absent.
        return false;
    }
}

} // namespace commfunc
