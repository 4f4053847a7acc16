/*
 * Saves and deletes items and checks the fields of the item master. The two savers, chkOKITEM and
 * saveStoreItem, take either a grid of marked rows or the master form. For the form they refuse a
 * blank code, read the fields, settle the barcode, write the row and then bring the opening
 * balance line into step. askBeforeItemSave belongs before a save: it asks for a new barcode
 * series if the old one has run out and leaves the typed start on the form, where barcodeToWrite
 * picks it up once. Statements run here go through the one connection returned by conn.
 */
#include "masters/item_callbacks.h"

#include "common/codelookup.h"
#include "common/counters.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "masters/dbformgrid_shared.h"
#include "masters/frmMultiupdate.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/billlines.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"

#include <QFile>

namespace {

// Throws when there is no connection, so callers can use the reference without testing it.
db::Connection& conn()
{
    db::Connection* c = masters::dbform::mainConn();
    if (!c)
        throw vb::Error(3709, QStringLiteral("Connection not established properly."));
    return *c;
}

void say(const QString& text)
{
    ui::notice(text);
}

// The condition is joined into the statement as text, not bound, so a quote inside the code has to
// be escaped.
QString codeWhere(const QString& code)
{
    return QStringLiteral("code = '") + common::sqlEscape(code) + QStringLiteral("'");
}

bool barcodeFree(const QString& table, const QString& candidate)
{
    // The check works on a copy, so the caller's candidate stays as it was.
    QString v = candidate;
    return common::isValueAbsent(QStringLiteral("S"), v, QStringLiteral("barcode"), table, {}, &conn());
}

// "sygmbar" counts only when present in the settings and "Y" in any case.
bool askBarcode()
{
    if (!common::isTuningKey(QStringLiteral("sygmbar")))
        return false;
    const common::syprop* row = gSettings.find(QStringLiteral("sygmbar"));
    return row && row->varval.trimmed().toUpper() == QLatin1String("Y");
}

// Refuses a blank code on the master form: the message, the focus on the field, "R".
bool blankCode(masters::dbformgrid* f)
{
    // contcol counts its items from 1, hence item(i + 1) for an index that starts at 0.
    for (qsizetype i = 0; i < f->contcol.count(); ++i) {
        const masters::txprops& tp = f->contcol.item(i + 1);
        if (tp.csource.trimmed().toUpper() == QLatin1String("CODE") &&
            masters::controlText(tp.cont).trimmed().isEmpty()) {
            say(QStringLiteral("Cannot leave CODE empty"));
            common::safeSetFocus(tp.cont);
            return true;
        }
    }
    return false;
}

// What a save takes from the fields of the master form.
struct FormValues {
    QList<QPair<QString, QVariant>> values;
    // Padded to the field's length, for use in conditions and in the history and opening lines.
    QString code;
    QString barcode;
    bool hasBarcode = false;
    QMap<QString, double> numbers;   // upper-cased column -> value
};

// Gathers the fields in one pass: every field goes into values, numbers are also kept by column
// name, and code and barcode are kept apart in padded form. Date fields get no length check.
FormValues readForm(masters::dbformgrid* f)
{
    FormValues out;
    for (qsizetype i = 0; i < f->contcol.count(); ++i) {
        const masters::txprops& tp = f->contcol.item(i + 1);
        const QString col = tp.csource.trimmed().toUpper();
        const QVariant v = f->fieldValue(tp.csource);
        if (f->isNumberField(tp.csource)) {
            out.numbers.insert(col, common::toDouble(v));
        } else if (!f->isDateField(tp.csource)) {
            const QString text = v.toString();
            // A length of 0 means no limit. With a limit of 6, a text of 6 characters passes and
            // one of 7 throws, which stops the save before the row is written.
            if (tp.lenc > 0 && text.size() > tp.lenc)
                throw vb::Error(1122, tp.caption.trimmed() + QStringLiteral(" is longer than ") +
                                          QString::number(tp.lenc) + QStringLiteral(" characters"));
            if (col == QLatin1String("CODE"))
                out.code = common::padL(text, tp.lenc);
            else if (col == QLatin1String("BARCODE")) {
                out.barcode = common::padL(text, tp.lenc);
                out.hasBarcode = true;
            }
        }
        out.values.append({tp.csource, v});
    }
    return out;
}

// Writes the master form's row: by statement, or through rs1 in mode "U".
void writeFormRow(masters::dbformgrid* f, FormValues& fv, const QString& newBarcode)
{
    const bool updatable = f->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0;
    // An empty newBarcode leaves the values alone. Otherwise it takes the place of the form's
    // barcode value, or is added when the form has no such field.
    if (!newBarcode.isEmpty()) {
        bool replaced = false;
        for (auto& [name, v] : fv.values)
            if (name.trimmed().compare(QLatin1String("BARCODE"), Qt::CaseInsensitive) == 0) {
                v = newBarcode;
                replaced = true;
            }
        if (!replaced)
            fv.values.append({QStringLiteral("BARCODE"), newBarcode});
    }
    // In this mode the record set does the writing: addNew opens a fresh record, while an edit
    // lands on the record rs1 stands on, so rs1 must not be moved before this point.
    if (updatable) {
        if (f->addnew)
            f->rs1.addNew();
        for (const auto& [name, v] : fv.values)
            f->rs1.setValue(name, v);
        f->rs1.update();
        return;
    }
    common::UpdateColumns cols;
    for (const auto& [name, v] : fv.values)
        common::addUpdateColumn(cols, name, v);
    // An insert needs no condition; an update finds its row by the padded code, so the code must
    // be that of the stored item.
    if (f->addnew)
        common::updateTable(f->TabName, QStringLiteral("I"), cols, QString(), &conn());
    else
        common::updateTable(f->TabName, QStringLiteral("U"), cols, codeWhere(fv.code), &conn());
}

// One marked row of the Grid View as column values, with the code added.
common::UpdateColumns gridRow(ui::FlexGrid* g, int r, QMap<QString, double>* numbers)
{
    common::UpdateColumns cols;
    // The last column holds the mark and column 0 the code, so the data lies between them: with 6
    // columns, 1 to 4 are data and 5 is the mark.
    const int flag = g->cols() - 1;
    for (int c = 1; c < flag; ++c) {
        // Row 0 supplies the database column names, so a heading must be spelled like its column.
        const QString name = g->textMatrix(0, c).trimmed();
        common::addUpdateColumn(cols, name, g->textMatrix(r, c));
        numbers->insert(name.toUpper(), common::toDouble(g->textMatrix(r, c)));
    }
    common::addUpdateColumn(cols, QStringLiteral("code"), g->textMatrix(r, 0));
    return cols;
}

// The mark must be exactly "Y", and a marked row with a blank code is passed over because no item
// could be found by it.
bool markedRow(ui::FlexGrid* g, int r)
{
    return g->textMatrix(r, g->cols() - 1) == QLatin1String("Y") && !g->textMatrix(r, 0).trimmed().isEmpty();
}

// The new barcode a save writes: the start the clerk typed before the
// save when the series had run out, else the next free one of the series;
// none when the setting draws none or the form holds one.
const char* const kAskedBarcode = "vqAskedBarcode";
QString barcodeToWrite(masters::dbformgrid* f, const FormValues& fv, const QString& table);

} // namespace

namespace commfunc {

const QString kBarcodeSeriesFull = QStringLiteral(
    "Sorry no new BArcode number can be generated in the current series, Please provide me a new series");

// Draws from the BAR counter until a number is found that the table does not hold. A next number
// that is not greater than the one compared with means the series has ended, and a refusal is
// thrown. With 105 taken, 106 is tried next; should the counter fall back to 100, the search
// stops. againstPrevious chooses between the last number tried and the first one drawn as the
// measure.
QString drawBarcode(const QString& table, bool againstPrevious)
{
    QString stored;
    QString candidate = common::nextCounterValue(QStringLiteral("BAR"), stored);
    const QString firstDrawn = candidate;
    QString previous = candidate;
    for (;;) {
        if (barcodeFree(table, candidate))
            return candidate;
        const QString next = common::nextCounterValue(QStringLiteral("BAR"), stored);
        const QString against = againstPrevious ? previous : firstDrawn;
        // This compares strings, character by character, so it follows number order only while the
        // values have equal length: "99" counts as greater than "100".
        if (next > against) {
            candidate = next;
            previous = next;
            continue;
        }
        // Asked before the save's transaction (askBarcodeSeries); a series
        // another desk has used up since is refused here.
        throw common::Refusal(kBarcodeSeriesFull);
    }
}

// Returns true when a save can go ahead. typedBarcode is left untouched if the series still has a
// free number and is filled only when the clerk gave a new start; false means the clerk cancelled.
bool askBarcodeSeries(const QString& table, QString& typedBarcode)
{
    {
        // A trial draw, rolled back: nothing is taken.
        db::Transaction probe(conn());
        try {
            drawBarcode(table, false);
            return true;
        } catch (const common::Refusal&) {
        }
    }
    // The typed start replaces the series unless another desk has moved it meanwhile.
    const QString stored =
        common::toText(conn().scalar(QStringLiteral("select cvalue from ccounter where code = 'BAR'"))).trimmed();
    say(kBarcodeSeriesFull);
    const std::optional<QString> typed = ui::dialogs().inputBoxEx(QStringLiteral("Please enter new barcode number "));
    if (!typed) {
        say(QStringLiteral("No new barcode number was given"));
        return false;
    }
    // Passing the value read above is what lets a change made by another desk in the meantime be
    // noticed.
    common::setCounterValue(QStringLiteral("BAR"), *typed, stored, false);
    typedBarcode = *typed;
    return true;
}

// Adds one history row with the new and the old rate and today's date. The group is looked up at
// the moment of the call: the form save calls this after writing the item, the grid save before.
void createItemhistory(const QString& Icode, double irate, double prvrate, const QString& typ)
{
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("icode"), Icode);
    common::addUpdateColumn(cols, QStringLiteral("rate"), irate);
    common::addUpdateColumn(cols, QStringLiteral("hdate"), QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy")));
    common::addUpdateColumn(cols, QStringLiteral("igrp"),
                            common::toText(conn().scalar(QStringLiteral("select grp from item where code = ?"), {Icode}),
                                           QString()));
    common::addUpdateColumn(cols, QStringLiteral("oldrate"), prvrate);
    common::addUpdateColumn(cols, QStringLiteral("type"), typ);
    common::updateTable(QStringLiteral("itemhistory"), QStringLiteral("I"), cols, QString(), &conn());
}

// Writes the opening quantity as a stock line under bill number OPBAL and type IO, without a rate.
// It does not remove an earlier line itself; the savers delete the item's IO lines first when the
// item already exists.
void createopbalitem(const QString& Icode, const QString& acode, double curropbal)
{
    itemtr line;
    line.billno = QStringLiteral("OPBAL");
    line.tc = QStringLiteral("IO");
    line.ri = QStringLiteral("R");
    // The fixed date of 1 January 1900 places the opening ahead of movements with later dates.
    line.idate = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    line.Icode = Icode;
    line.acode = acode;
    line.desc = QStringLiteral("Opening Balance");
    line.QTY = curropbal;
    ItemLines lines{line};
    QString tc = QStringLiteral("IO");
    common::saveBillLines(lines, {}, tc, QStringLiteral("Y"), &conn());
}

// The first argument decides the route: a Grid View saves each marked row, anything else is
// treated as the master form. "X" means the save went through, "R" that a blank code was refused.
QString chkOKITEM(const QVariantList& args)
{
    QObject* o = args.isEmpty() ? nullptr : masters::objectOf(args.at(0));
    const bool history = common::isYes(common::getTuningValue(QStringLiteral("syimhist"), QStringLiteral("N")));
    const QString account = common::getTuningValue(QStringLiteral("syimopbalac"), QString());
    if (auto* g = qobject_cast<masters::frmMultiupdate*>(o)) {
        ui::FlexGrid* grid = g->MSHFlexGrid1;
        // Starts at 1 because row 0 holds the headings.
        for (int r = 1; r < grid->rows(); ++r) {
            if (!markedRow(grid, r))
                continue;
            const QString code = grid->textMatrix(r, 0);
            QMap<QString, double> numbers;
            common::UpdateColumns cols = gridRow(grid, r, &numbers);
            // A grid without a rate column records no rate change.
            if (history && numbers.contains(QStringLiteral("RATE"))) {
                const double newRate = numbers.value(QStringLiteral("RATE"));
                // The stored rate has to be read before updateTable below, or old and new would be
                // the same and no change would be seen.
                const double stored = common::toDouble(common::getFieldWhere(QStringLiteral("code"), code,
                                                                             QStringLiteral("item"),
                                                                             QStringLiteral("rate")));
                // Adding 1.0 to both sides is needed because qFuzzyCompare does not work when a
                // value is 0. Rates 0 and 0 become 1 and 1, equal, so no history is written.
                if (!qFuzzyCompare(1.0 + stored, 1.0 + newRate))
                    createItemhistory(code, newRate, stored, QString());
            }
            common::updateTable(g->TabName, QStringLiteral("U"), cols, codeWhere(code), &conn());
            // The old opening lines go first, so that the item ends up with one opening line and
            // not a second beside it.
            common::deleteBillLines(QString(), QStringLiteral("IO"), code, &conn());
            createopbalitem(code, account, numbers.value(QStringLiteral("OPBAL"), 0));
        }
        return QStringLiteral("X");
    }
    masters::dbformgrid* f = masters::masterFormOf(args);
    if (blankCode(f))
        return QStringLiteral("R");
    const bool adding = f->addnew;
    FormValues fv = readForm(f);
    double oldRate = 0;
    // Read before writeFormRow replaces it; a new item keeps 0 as its old rate.
    if (!adding)
        oldRate = common::toDouble(conn().scalar(QStringLiteral("select rate from item where code = ?"), {fv.code}));
    const double newRate = fv.numbers.value(QStringLiteral("RATE"), -1);
    const double opbal = fv.numbers.value(QStringLiteral("OPBAL"), 0);
    // The barcode is settled before the row is written, since it is part of that row.
    const QString drawn = barcodeToWrite(f, fv, QStringLiteral("item"));
    writeFormRow(f, fv, drawn);
    // "N" marks a new item, "I" a raised rate and "D" a lowered one: 12 to 15 gives "I", 12 to 10
    // gives "D". An unchanged rate leaves the type empty, and the test below then writes no
    // history.
    QString type;
    if (adding)
        type = QStringLiteral("N");
    else if (oldRate < newRate)
        type = QStringLiteral("I");
    else if (oldRate > newRate)
        type = QStringLiteral("D");
    // A new item saved at rate 0 gets no history row either, as its old rate counts as 0.
    if (history && !qFuzzyCompare(1.0 + oldRate, 1.0 + newRate))
        createItemhistory(fv.code, newRate, oldRate, type);
    if (!adding)
        common::deleteBillLines(QString(), QStringLiteral("IO"), fv.code, &conn());
    // A zero opening writes no line, so setting an existing balance to 0 simply leaves it removed.
    if (opbal != 0)
        createopbalitem(fv.code, account, opbal);
    // An insert made by statement is unknown to rs1 until it is read again; in mode "U" the row
    // was added through rs1 itself.
    if (adding && f->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
        f->rs1.requery();
    return QStringLiteral("X");
}

// Deletes the item shown on the form. With no code to delete it returns "X" and changes nothing;
// "E" means the item is still used in transactions and was kept.
QString chkDELITEM(const QVariantList& args)
{
    masters::dbformgrid* f = masters::masterFormOf(args);
    const QString code = masters::shownCodeToDelete(f);
    if (code.isEmpty())
        return QStringLiteral("X");
    // Lines in billtr point at the item by code, so a single one is enough to block the delete.
    if (conn().scalar(QStringLiteral("select count(*) from billtr where icode = ?"), {code}).toInt() != 0) {
        say(QStringLiteral("Cannot Delete this Item, as this is referred in Transactions "));
        return QStringLiteral("E");
    }
    if (f->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0) {
        conn().execute(QStringLiteral("delete from item where code = ?"), {code});
        f->rs1.requery();
        return QStringLiteral("X");
    }
    f->rs1.deleteRecord();
    // After the delete the cursor must leave the removed record. It moves to the next one, or to
    // the new last one if there is none: deleting the third of 3 records ends on the second. The
    // recordCount tests keep it from seeking a record in an empty set.
    if (!f->rs1.eof()) {
        f->rs1.moveNext();
        if (f->rs1.eof() && f->rs1.recordCount() > 0)
            f->rs1.moveLast();
    } else if (f->rs1.recordCount() > 0) {
        f->rs1.movePrevious();
        if (f->rs1.bof())
            f->rs1.moveFirst();
    }
    return QStringLiteral("X");
}

// Fills the barcode field with a free number. A disabled field, or one that already has text, is
// left alone and no number is drawn.
void getbarcode(const QVariantList& args)
{
    QWidget* c = masters::controlOf(args);
    if (!masters::controlEnabled(c) || !masters::controlText(c).trimmed().isEmpty())
        return;
    QString stored;
    const QString firstDrawn = common::nextCounterValue(QStringLiteral("BAR"), stored);
    // A counter that yields nothing gives the field this fixed starting number at once, without
    // the check for a free value.
    if (firstDrawn.trimmed().isEmpty()) {
        masters::setControlText(c, QStringLiteral("100000"));
        return;
    }
    QString candidate = firstDrawn;
    QString previous = firstDrawn;
    for (;;) {
        if (barcodeFree(QStringLiteral("item"), candidate))
            break;
        const QString next = common::nextCounterValue(QStringLiteral("BAR"), stored);
        // Measured against the last number tried, so the numbers must keep rising; drawBarcode as
        // used by the savers measures against the first.
        if (next > previous) {
            candidate = previous = next;
            continue;
        }
        say(QStringLiteral("Sorry no new BArcode number can be generated in the current series, Please provide me a "
                           "new series"));
        const std::optional<QString> typed = ui::dialogs().inputBoxEx(QStringLiteral("Please enter new barcode number "));
        if (!typed)
            return;   // the field stays blank
        common::setCounterValue(QStringLiteral("BAR"), *typed, previous, false);
        // The typed start is not accepted blindly: the loop goes round again and tests it like a
        // drawn number.
        candidate = previous = *typed;
    }
    masters::setControlText(c, candidate);
}

// Returns false to reject the entry. Only a new item is tested, because an existing one would find
// its own barcode in the table and be refused.
bool chkbarcode(const QVariantList& args)
{
    masters::dbformgrid* f = masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    const QString text = masters::controlText(c);
    if (!masters::controlEnabled(c) || text.trimmed().isEmpty() || !f->addnew)
        return true;
    if (!barcodeFree(QStringLiteral("item"), text)) {
        say(QStringLiteral("Barcode number already exist. Pls. give new number"));
        return false;
    }
    return true;
}

// Offers a file chooser when the path names no existing file. It returns true in every case, so
// cancelling the chooser keeps the typed path.
bool chkpicPathItem(const QVariantList& args)
{
    QWidget* c = masters::controlOf(args);
    const QString text = masters::controlText(c).trimmed();
    if (masters::controlEnabled(c) && !text.isEmpty() && !QFile::exists(text)) {
        ui::FileDialogRequest req;
        req.title = QStringLiteral("Open");
        if (const std::optional<QString> file = ui::dialogs().openFile(req))
            masters::setControlText(c, *file);
    }
    return true;
}

namespace {

// Shared body of the code checks below. needText lets a blank field pass without a lookup,
// needEnabled does the same for a disabled one; otherwise the code that comes back from the lookup
// replaces the text. The result is true on each path, so a check built on this stops an entry only
// by an exception.
bool itemLookup(const QVariantList& args, bool needText, bool needEnabled, const common::PickListSource& s)
{
    QWidget* c = masters::controlOf(args);
    if (needText && masters::controlText(c).trimmed().isEmpty())
        return true;
    if (needEnabled && !masters::controlEnabled(c))
        return true;
    masters::setControlText(c, common::lookupTextCode(masters::controlText(c), s));
    return true;
}

common::PickListSource source(const char* table, const char* key, const char* order, const char* cols,
                              const char* caption)
{
    // The table name is joined straight into the select, so it must stay a fixed name from the
    // code and not something typed.
    const QString t = QString::fromLatin1(table);
    return {t, QString::fromLatin1(key), QStringLiteral("select * from ") + t, QString::fromLatin1(order),
            QString::fromLatin1(cols), QString::fromLatin1(caption)};
}

} // namespace

bool chkGrpItem(const QVariantList& args)
{
    return itemLookup(args, true, false, source("IGROUP", "code", "Name", "Code`Name", "Search form"));
}

// Unlike chkGrpItem, a blank field goes to the lookup as well, so the group is not skipped by
// leaving it empty.
bool chkGrpItemgar(const QVariantList& args)
{
    return itemLookup(args, false, false, source("IGROUP", "code", "Name", "Code`Name", "Search form"));
}

bool chkLabourType(const QVariantList& args)
{
    return itemLookup(args, true, false, source("lbrtyp", "code", "Name", "Code`Name", "Search form"));
}

// A blank section goes to the lookup too, but a disabled field is left as it is.
bool chkIsection(const QVariantList& args)
{
    return itemLookup(args, false, true, source("sectmast", "code", "code", "Code`Name", "Search form"));
}

// Does the lookup only for a field that is both filled and enabled.
bool chkclfcodeItem(const QVariantList& args)
{
    return itemLookup(args, true, true,
                      source("classificationMast", "CODE", "CODE", "CODE`NAME", "Choose Item Category..."));
}

} // namespace commfunc

namespace first {

// Unlike createopbalitem, the line carries rate and amount, and earlier opening rows need no
// separate delete by the caller.
void writeItemOpeningLine(const QString& itemCode, const QString& account, double openingQty, double purchaseRate,
                          double openingAmount)
{
    itemtr line;
    line.acode = account;
    line.amt = openingAmount;
    line.billno = QStringLiteral("OPBAL");
    line.desc = QStringLiteral("Opening Balance");
    line.disc = 0;
    line.Discp = 0;
    line.Icode = itemCode;
    line.idate = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    line.QTY = openingQty;
    line.Rate = purchaseRate;
    line.ri = QStringLiteral("R");
    line.tc = QStringLiteral("IO");
    ItemLines lines{line};
    QString tc = QStringLiteral("IO");
    // The item's opening rows are replaced (no quantity: taken out) by the
    // stock writer, which reads what they held before it writes: an opening
    // cut below what was issued since is refused, and the master tells the
    // refusal once it has rolled back.
    if (openingQty == 0)
        vqCOMMON::deleteItemVoucher(QString(), tc, itemCode, &conn());
    else
        vqCOMMON::postItemVoucher(lines, tc, &conn());
}

// Works like chkOKITEM but keeps no rate history, values the opening at the purchase rate and
// leaves the replacing of opening rows to writeItemOpeningLine.
QString saveStoreItem(QObject* form)
{
    const QString account = common::getTuningValue(QStringLiteral("syimopbalac"), QString());
    if (auto* g = qobject_cast<masters::frmMultiupdate*>(form)) {
        ui::FlexGrid* grid = g->MSHFlexGrid1;
        double qty = 0, rate = 0;
        for (int r = 1; r < grid->rows(); ++r) {
            if (!markedRow(grid, r))
                continue;
            const QString code = grid->textMatrix(r, 0);
            QMap<QString, double> numbers;
            common::UpdateColumns cols = gridRow(grid, r, &numbers);
            qty = numbers.value(QStringLiteral("OPBAL"), qty);
            rate = numbers.value(QStringLiteral("PRATE"), rate);
            common::updateTable(g->TabName, QStringLiteral("U"), cols, codeWhere(code), &conn());
            // Comes after the item row is written. The amount is quantity times rate, so 10 at 2.5
            // is posted as 25.
            writeItemOpeningLine(code, account, qty, rate, qty * rate);
        }
        return QStringLiteral("X");
    }
    masters::dbformgrid* f = masters::masterFormOf({masters::objectArg(form)});
    if (blankCode(f))
        return QStringLiteral("R");
    const bool adding = f->addnew;
    FormValues fv = readForm(f);
    const double qty = fv.numbers.value(QStringLiteral("OPBAL"), 0);
    const double rate = fv.numbers.value(QStringLiteral("PRATE"), 0);
    const QString drawn = barcodeToWrite(f, fv, QStringLiteral("MediMast"));
    writeFormRow(f, fv, drawn);
    // A new item without quantity has no opening to replace. An existing item goes through even
    // with 0, since that is what takes its old opening out.
    if (!adding || qty != 0)
        writeItemOpeningLine(fv.code, account, qty, rate, qty * rate);
    if (adding && f->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
        f->rs1.requery();
    return QStringLiteral("X");
}

// Returns false to stop the save. The table must be the one the save will use ("item" for
// chkOKITEM, "MediMast" for saveStoreItem), or the trial draw tests the numbers against the wrong
// rows.
bool askBeforeItemSave(QObject* form, const QString& table)
{
    masters::dbformgrid* f = masters::masterFormOf({masters::objectArg(form)});
    // Without a master form there is no barcode to ask for, so the save may go on.
    if (!f)
        return true;
    if (blankCode(f))
        return false;
    // Clears a start left by an earlier save that did not finish, so it cannot end up on another
    // item.
    f->setProperty(kAskedBarcode, QVariant());
    // readForm also checks the lengths here, so a text that is too long throws before the clerk is
    // asked for a series.
    if (!askBarcode() || !readForm(f).barcode.trimmed().isEmpty())
        return true;
    QString typed;
    if (!commfunc::askBarcodeSeries(table, typed))
        return false;
    // Left empty when the series still has numbers; barcodeToWrite then draws one itself.
    if (!typed.isEmpty())
        f->setProperty(kAskedBarcode, typed);
    return true;
}

} // namespace first

namespace {

// An empty result tells writeFormRow to leave the barcode alone.
QString barcodeToWrite(masters::dbformgrid* f, const FormValues& fv, const QString& table)
{
    if (!askBarcode() || !fv.barcode.trimmed().isEmpty())
        return QString();
    const QString asked = f->property(kAskedBarcode).toString();
    if (!asked.isEmpty()) {
        // Taken off the form as it is used, so the next save draws its own number instead of
        // repeating this one.
        f->setProperty(kAskedBarcode, QVariant());
        return asked;
    }
    return commfunc::drawBarcode(table, false);
}

} // namespace
