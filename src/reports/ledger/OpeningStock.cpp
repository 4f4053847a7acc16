#include "reports/ledger/OpeningStock.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Rounding.h"
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/stockwriter.h"

#include <cmath>

namespace ledgerrep {

namespace {

void tell(const QString& text, ui::MsgIcon icon = ui::MsgIcon::None)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, icon);
}

// Zero and negative quantities count as none: such a row skips the row checks and is not written
// either, so both steps must use this same test.
bool hasQty(const OpeningRow& r)
{
    return common::toDouble(r.qty) > 0;
}

// The item's master row: found, and whether it is kept by batch.
bool itemInMaster(db::Connection& c, const QString& code, bool* batch)
{
    db::Recordset rs = c.openRecordset(QStringLiteral("select isbatch from MediMast where code = ?"),
                                       db::CursorType::ForwardOnly, db::LockType::ReadOnly, {code.trimmed()});
    // batch is left untouched when the item is missing, so callers set it to false beforehand.
    if (rs.eof())
        return false;
    *batch = std::lround(common::toDouble(rs.value(0))) == 1;
    return true;
}

} // namespace

QString openingAccessError(const QString& ftype)
{
    // The mode is compared exactly, so a lower case "i" or "u" is turned away too.
    if (ftype != QLatin1String("I") && ftype != QLatin1String("U"))
        return QStringLiteral("Opening Balance opens for entry (I) or modification (U) only.");
    if (gStoreGroup.trimmed().isEmpty())
        return QStringLiteral("Please first choose Store Group while Login...");
    const bool allowed = ftype == QLatin1String("I") || common::isManagerUser(false)
                         || common::isYes(common::getTuningValue(QStringLiteral("syalwopblmd"), QStringLiteral("Y")));
    return allowed ? QString() : QStringLiteral("Don't Have Access Permission, Consult Adminstrator");
}

OpeningSave saveOpeningStock(const QString& ftype, const QString& itemCode, const QVector<OpeningRow>& rows,
                             db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    const bool modify = ftype == QLatin1String("U");
    // Access is checked at saving too, whatever was checked when the form opened.
    const QString access = openingAccessError(ftype);
    if (!access.isEmpty()) {
        tell(access, ui::MsgIcon::Information);
        return OpeningSave::Refused;
    }
    bool batchItem = false;
    // Mode U takes the item from itemCode and ignores the code in the rows, so one look-up in the
    // master serves them all.
    if (modify) {
        if (itemCode.trimmed().isEmpty()) {
            tell(QStringLiteral("Item field cannot be left blank"), ui::MsgIcon::Information);
            return OpeningSave::Refused;
        }
        if (!itemInMaster(c, itemCode, &batchItem)) {
            tell(QStringLiteral("Item ") + itemCode.trimmed() + QStringLiteral(" is not in the item master"),
                 ui::MsgIcon::Exclamation);
            return OpeningSave::Refused;
        }
        int withQty = 0;
        for (const OpeningRow& r : rows)
            withQty += hasQty(r) ? 1 : 0;
        // A replacement needs at least one quantity, so an opening cannot be emptied by saving
        // blank rows.
        if (withQty == 0) {
            tell(QStringLiteral("Please specify atleast one qty"));
            return OpeningSave::Refused;
        }
        // The position in the message counts all rows from 1, also those without a quantity, so it
        // matches the row's place in the list passed in.
        for (int i = 0; i < rows.size(); ++i)
            if (batchItem && hasQty(rows[i]) && rows[i].batch.trimmed().isEmpty()) {
                tell(QStringLiteral("No Batch specified at position ") + QString::number(i + 1));
                return OpeningSave::Refused;
            }
        // Without batches there is nothing to tell two opening lines of the item apart.
        if (!batchItem && withQty > 1) {
            tell(QStringLiteral("Please enter only one qty as opening qty"));
            return OpeningSave::Refused;
        }
    } else {
        // Each row names its own item here, so each is looked up by itself. The first bad row ends
        // the save, and since writing comes later, the good rows before it are not saved either.
        for (int i = 0; i < rows.size(); ++i) {
            const OpeningRow& r = rows[i];
            if (!hasQty(r))
                continue;
            if (r.code.trimmed().isEmpty()) {
                tell(QStringLiteral("Without Item code entry cannot saved, at row no ") + QString::number(i + 1),
                     ui::MsgIcon::Exclamation);
                return OpeningSave::Refused;
            }
            bool batch = false;
            if (!itemInMaster(c, r.code, &batch)) {
                tell(QStringLiteral("Item ") + r.code.trimmed() + QStringLiteral(" at row no ") + QString::number(i + 1)
                         + QStringLiteral(" is not in the item master"),
                     ui::MsgIcon::Exclamation);
                return OpeningSave::Refused;
            }
            if (batch && r.batch.trimmed().isEmpty()) {
                tell(QStringLiteral("No Batch specified at position ") + QString::number(i + 1));
                return OpeningSave::Refused;
            }
        }
    }

    const int decimals = int(std::lround(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    ItemLines lines;
    for (const OpeningRow& r : rows) {
        // The same rows the checks passed over are passed over here.
        if (!hasQty(r) || (!modify && r.code.trimmed().isEmpty()))
            continue;
        itemtr t;
        // Code OI is what loadOpeningStock selects by, and ri R makes the line a receipt.
        t.tc = QStringLiteral("OI");
        t.ri = QStringLiteral("R");
        t.idate = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        t.Icode = modify ? itemCode.trimmed() : r.code.trimmed();
        t.codefld1 = r.batch;
        // An item kept without batches has no expiry, whatever the date box
        // left in the row: a date would list it in the expiry reports.
        bool batchWise = false;
        itemInMaster(c, t.Icode, &batchWise);
        t.ExpiryDt = batchWise ? common::toDate(r.expiry, vb::zeroDateTime()) : vb::zeroDateTime();
        // The quantity is brought to the set decimals before the value is worked out, so amt fits
        // the quantity that is written. A quantity of 3 at a rate of 1.333 is 3.999, held as 4.
        t.QTY = common::toDouble(common::formatAmount(common::toDouble(r.qty), 2, false, true, 0, false, true, decimals, true));
        t.MRP = common::toDouble(r.mrp);
        t.TaxP = common::toDouble(r.tax);
        t.Rate = common::toDouble(r.rate);
        // The opening's value, as a receipt's row holds it.
        t.amt = vb::roundHalfUp(t.QTY * t.Rate, 2);
        lines << t;
    }
    if (lines.isEmpty()) {
        tell(QStringLiteral("Nothing to save: no row has a quantity."), ui::MsgIcon::Information);
        return OpeningSave::Nothing;
    }
    try {
        // The transaction lives inside the try block, so a throw ends it before either handler
        // opens its message box, and no transaction stays open while the user reads.
        db::Transaction tx(c);
        // The item's opening rows in the login store are replaced (new
        // entries are added beside the others); the writer holds an opening
        // cut below what was issued since like any other change.
        posting::StockDocument d;
        d.tc = QStringLiteral("OI");
        d.lines = lines;
        if (modify) {
            d.itemCode = itemCode.trimmed();
            d.store = gStoreGroup;
        } else {
            d.change = posting::StockChange::Add;
        }
        posting::writeStockDocument(c, d);
        tx.commit();
    } catch (const posting::StockRefused& e) {
        // A stock or quantity rule refused it: told here, rolled back.
        tell(e.description(), ui::MsgIcon::Information);
        return OpeningSave::Refused;
    } catch (const vb::Error& e) {
        // Told once the transaction is rolled back.
        tell(common::failureText(e), ui::MsgIcon::Critical);
        return OpeningSave::Refused;
    }
    return OpeningSave::Saved;
}

QVector<OpeningRow> loadOpeningStock(const QString& itemCode, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    QVector<OpeningRow> out;
    // The store is trimmed for the comparison, as is the item code.
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select codefld1, expdt, mrp, taxp, rate, qty from StoreBillTr "
                       "where icode = ? and tc = 'OI' and gcode = ? order by expdt desc"),
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemCode.trimmed(), gStoreGroup.trimmed()});
    for (; !rs.eof(); rs.moveNext()) {
        OpeningRow r;
        r.batch = common::toText(rs.value(0));
        const QDateTime exp = common::toDate(rs.value(1), vb::zeroDateTime());
        // The zero date, which saving puts in for an item without batches, lies before 1900 and
        // comes back as a blank cell instead of a false expiry.
        r.expiry = exp.date() < QDate(1900, 1, 1) ? QString() : vb::format(exp, QStringLiteral("dd/MMM/yyyy"));
        r.mrp = common::formatAmount(common::toDouble(rs.value(2)));
        r.tax = common::formatAmount(common::toDouble(rs.value(3)));
        r.rate = common::formatAmount(common::toDouble(rs.value(4)));
        // Up to 15 significant digits, so the stored quantity returns unrounded, unlike the
        // amounts above it. The row's code stays empty, since mode U does not use it.
        r.qty = QString::number(common::toDouble(rs.value(5)), 'g', 15);
        out << r;
    }
    return out;
}

} // namespace ledgerrep
