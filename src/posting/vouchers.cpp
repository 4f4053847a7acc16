/*
 * Writes and deletes vouchers in accounts while keeping each ledger's running balance in step with
 * its rows. saveVouchers first checks the lines against each other, the ledger master and the lock
 * dates; then, in one transaction, it takes the stored voucher out of the balances, deletes it,
 * inserts the new rows and applies the collected moves. deleteVoucher does the first half of that
 * alone. Both rely on reading the stored rows before deleting them, since those rows are the only
 * record of what to reverse. checkClientLock guards both paths when lock dates are switched on.
 */
#include "posting/vouchers.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "platform/db/Connection.h"
#include "common/refusal.h"
#include "platform/ui/Notices.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <cmath>

namespace common {

namespace {

const QString kSource = QStringLiteral("common");

// The parts of a ledger row that posting needs: the code as the master spells it, the name for
// narr2, and the two groups copied into each row.
struct Ledger {
    QString code;
    QString name;
    QString grp;
    QString sgrp;
};

// Ledger maps are keyed by this form, so " cash" and "CASH" are one account; look them up with
// key() and not with the raw code.
QString key(const QString& code)
{
    return code.trimmed().toUpper();
}

// The ledger rows of the given accounts, in one read.
QHash<QString, Ledger> readLedgers(db::Connection& c, const QString& table, const QStringList& codes)
{
    QHash<QString, Ledger> out;
    QVariantList binds;
    QSet<QString> seen;
    for (const QString& code : codes) {
        if (code.trimmed().isEmpty() || seen.contains(key(code)))
            continue;
        seen.insert(key(code));
        binds << code;
    }
    // Without this return an empty list would produce "in ()", which is not valid SQL on common
    // servers.
    if (binds.isEmpty())
        return out;
    // The table name goes into the statement as text, so the caller has to pass it through
    // checkIdentifier first.
    db::Recordset rs = posting::query(c, QStringLiteral("select code, name, grp, sgrp from ") + table
                                             + QStringLiteral(" where code in (") + posting::placeholders(int(binds.size()))
                                             + QStringLiteral(")"),
                                      binds);
    for (; !rs.eof(); rs.moveNext()) {
        Ledger l{toText(rs.value(0)), toText(rs.value(1)), toText(rs.value(2)), toText(rs.value(3))};
        // When the master holds codes that differ only in case or outer blanks, the first row read
        // wins.
        if (!out.contains(key(l.code)))
            out.insert(key(l.code), l);
    }
    return out;
}

// Throws a Refusal, which saveVouchers passes on with its text unchanged, unlike other errors,
// which it logs and rewords.
[[noreturn]] void refuse(const QString& text)
{
    throw common::Refusal(errVoucher, text, kSource);
}

QString amountText(double v)
{
    return toText(v);
}

QDateTime lockDateOf(db::Connection& c, const QString& account)
{
    const QVariant v = c.scalar(QStringLiteral("select max(lockdt) from CLIENTLOCK where acode = ?"), {account});
    // An account without a lock gets a day in 1800, so that callers can compare dates without a
    // special case for "no lock".
    const QDateTime d = v.isNull() ? QDateTime(QDate(1800, 1, 1), QTime(0, 0)) : toDate(v, QDateTime(QDate(1800, 1, 1), QTime(0, 0)));
    return QDateTime(d.date(), QTime(23, 59));
}

QString dateText(const QDateTime& d)
{
    return QLocale(QLocale::English).toString(d.date(), QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

// Reads the lock whether or not the setting "sylmclosing" is on; only the checks look at that
// setting.
QDateTime getClientLockDate(const QString& accountCode, db::Connection* conn)
{
    return lockDateOf(connectionOr(conn), accountCode);
}

bool checkClientLock(const QString& accountCode, const QString& billNo, const QString& tc, const QString& voucherCode,
                     const QDateTime& date, db::Connection* conn)
{
    if (!isYes(getTuningValue(QStringLiteral("sylmclosing"), QStringLiteral("N"))))
        return true;
    db::Connection& c = connectionOr(conn);
    const QDateTime lock = lockDateOf(c, accountCode);
    // The lock runs to 23:59, so with a lock on the 31st a voucher of the 31st at 00:00 is refused
    // and one of the next day at 00:00 passes.
    if (date <= lock) {
        ui::notice(QStringLiteral("Sorry this client is locked upto ") + dateText(lock));
        return false;
    }
    // The stored rows are tested too, each against its own account's lock, so that a voucher
    // cannot be moved out of a closed period by giving it a new date. A row stored on the 30th
    // under a lock up to the 31st stops the save even when the new date is the 5th of the next
    // month.
    db::Recordset rs = billNo.trimmed().isEmpty()
                           ? posting::query(c, QStringLiteral("select acode, vdate from accounts where vcode = ? and tc = ?"),
                                            {voucherCode, tc})
                           : posting::query(c, QStringLiteral("select acode, vdate from accounts where billno = ? and tc = ?"),
                                            {billNo, tc});
    for (; !rs.eof(); rs.moveNext()) {
        const QString account = toText(rs.value(0));
        const QDateTime own = lockDateOf(c, account);
        if (toDate(rs.value(1), zeroDate()) < own) {
            ui::notice(QStringLiteral("Sorry  client (") + account + QStringLiteral(")")
                                     + getFieldByCode(account, QStringLiteral("CLIENT"), &c, QStringLiteral("name"))
                                     + QStringLiteral(" is locked upto ") + dateText(own));
            return false;
        }
    }
    return true;
}

bool saveVouchers(VoucherLines& lines, const QStringList& extraColumns, const QString& billNo, const QString& tc,
                  const QString& ledgerTable, db::Connection* conn)
{
    // Declared outside the try so that the handler can name the voucher being worked on when the
    // failure came.
    QString lastCode;
    try {
        db::Connection& c = connectionOr(conn);
        checkIdentifier(ledgerTable);
        const bool defaultContra = isYes(getTuningValue(QStringLiteral("SYLMCACODE"), QStringLiteral("Y")));
        const bool memberColumns = getTuningValue(QStringLiteral("syprogtype")).toUpper() == QLatin1String("QYNOTA");
        const int decimals = posting::currencyDecimals();

        const QList<std::pair<QString, QString>> extras = posting::extraColumnValues(extraColumns);

        QStringList accounts;
        // The contra accounts are read along with the lines' own, because their names go into
        // narr2. An unknown contra code is not refused; it is written as its own name.
        for (const voucher& v : lines)
            accounts << v.acode << v.CACODE;
        const QHash<QString, Ledger> ledgers = readLedgers(c, ledgerTable, accounts);

        // Checks: nothing is written before all of them pass.
        QString refActive, refTc, refCode, narration, firstDebit, firstCredit;
        double debit = 0, credit = 0;
        // The first line sets the active status, tc and voucher code that the others must match,
        // compared without regard to case. An empty list skips this and balances at 0 = 0; with a
        // bill number it then just clears the stored voucher.
        if (!lines.isEmpty()) {
            const voucher& f = lines.first();
            refActive = f.active.toUpper();
            refTc = f.tc.trimmed().toUpper();
            refCode = f.vcode.trimmed().toUpper();
            vb::cdate(f.vdate);
        }
        for (voucher& v : lines) {
            lastCode = v.vcode;
            if (v.vcode.trimmed().toUpper() != refCode)
                refuse(QStringLiteral("Voucher code is not common across voucher so cannot save this entry Vcode ") + refCode
                       + QStringLiteral(" other ") + v.vcode);
            if (v.tc.trimmed().toUpper() != refTc)
                refuse(QStringLiteral("TC is not common across voucher so cannot save this entry voucher  ") + refTc
                       + QStringLiteral(" other ") + v.tc);
            // The first description that is not blank becomes the narration, which later fills the
            // lines that have none.
            if (narration.trimmed().isEmpty() && !v.desc.trimmed().isEmpty())
                narration = v.desc;
            const QString side = v.drcr.trimmed().toUpper();
            if (side != QLatin1String("D") && side != QLatin1String("C"))
                refuse(QStringLiteral("Cannot save voucher since DRCR is ") + v.drcr + QStringLiteral(" for ") + v.acode
                       + QStringLiteral(" for amt ") + amountText(v.amt));
            // Stored back into the line because the code further down compares drcr with an exact
            // "D".
            v.drcr = side;
            // A line with neither account nor amount passes this test and the next one and is
            // dropped at insert. A line that names an account needs a known one even at amount
            // zero.
            if (v.amt != 0 && v.acode.trimmed().isEmpty())
                refuse(QStringLiteral("Cannot save voucher Because Acode can not left blank."));
            if ((!v.acode.trimmed().isEmpty() || v.amt != 0) && !ledgers.contains(key(v.acode)))
                refuse(QStringLiteral("The ledger code ") + v.acode.trimmed().toUpper()
                       + QStringLiteral("  does not exist in ledgers"));
            if (side == QLatin1String("D")) {
                debit += v.amt;
                // The first account on each side is kept as the default contra for lines that name
                // none.
                if (firstDebit.isEmpty())
                    firstDebit = v.acode;
            } else {
                credit += v.amt;
                if (firstCredit.isEmpty())
                    firstCredit = v.acode;
            }
            if (v.active.toUpper() != refActive)
                refuse(QStringLiteral("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "));
        }
        // Amounts balance when they agree to the currency's decimals.
        if (posting::toMinorUnits(debit, decimals) != posting::toMinorUnits(credit, decimals)) {
            // The message lists every line with its amount and side, so that the user can see
            // which one throws the totals out.
            QString listing = QStringLiteral("Voucher not saved (Debit <> Credit) ") + QLatin1String("\n\n");
            for (const voucher& v : lines)
                listing += QStringLiteral("    ") + v.acode + QStringLiteral("   ") + amountText(v.amt) + v.drcr
                           + QLatin1Char('\n');
            listing += QLatin1Char('\n') + QStringLiteral("Debit Total = ") + amountText(debit)
                       + QStringLiteral("   Credit total ") + amountText(credit);
            refuse(listing);
        }
        for (voucher& v : lines)
            if (v.desc.trimmed().isEmpty())
                v.desc = narration;
        // Runs parallel to lines: dates.at(i) belongs to lines.at(i), so one date must be added
        // for each line, zero amounts included.
        QList<QDateTime> dates;
        for (const voucher& v : lines) {
            lastCode = v.vcode;
            const QDateTime d = vb::cdate(v.vdate);
            dates << d;
            // This has to run before the delete below, since checkClientLock also reads the
            // voucher's stored rows.
            if (!checkClientLock(v.acode, billNo, tc, refCode, d, &c))
                refuse(QStringLiteral("Cannot save this transaction as this violates the Lock date for client "));
        }
        // A blank voucher code is acceptable as long as a bill number can identify the stored
        // rows.
        if (billNo.trimmed().isEmpty() && refCode.isEmpty()) {
            ui::notice(QStringLiteral("Sorry the voucher code is blank. Cannot save voucher"), ui::NoticeKind::Information);
            return false;
        }

        // Made before the transaction so that its statements are freed after
        // a failed save has been rolled back.
        posting::RowInserter inserter(c, QStringLiteral("accounts"));
        db::Transaction tx(c);
        // Any failure below rolls the whole voucher back: its statements need
        // no savepoints of their own (a round trip each on a server).
        db::StatementFenceOff unfenced(c);
        // With a bill number the old rows are matched by billno and tc; without one by the voucher
        // code alone, and tc plays no part.
        const bool byDocument = !billNo.trimmed().isEmpty();
        const QString where = byDocument ? QStringLiteral("billno = ? and tc = ?") : QStringLiteral("vcode = ?");
        const QVariantList whereBinds = byDocument ? QVariantList{billNo, tc} : QVariantList{refCode};
        // Collects the reversal of the old rows and the effect of the new ones. An account debited
        // 100 before and 120 now gets -100 and +120, so its balance rises by 20.
        posting::BalanceMoves moves;
        {
            db::Recordset rs = posting::query(c, QStringLiteral("select acode, amt, drcr from accounts where ") + where,
                                              whereBinds);
            // The voucher's own accounts were read above: only others are read again.
            QStringList storedAccounts;
            // The first pass over the rows only gathers accounts that the new lines do not use,
            // such as one the user has just replaced; the second pass, after moveFirst, works out
            // the amounts.
            for (; !rs.eof(); rs.moveNext())
                if (!ledgers.contains(key(toText(rs.value(0)))))
                    storedAccounts << toText(rs.value(0));
            QHash<QString, Ledger> stored = readLedgers(c, ledgerTable, storedAccounts);
            for (auto it = ledgers.cbegin(); it != ledgers.cend(); ++it)
                stored.insert(it.key(), it.value());
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString account = toText(rs.value(0));
                // A stored row whose ledger is gone has no balance to correct. The user is told
                // and the save continues, and the row itself is still deleted below.
                if (!stored.contains(key(account))) {
                    ui::notice(QStringLiteral("Client code ") + account + QStringLiteral(" does not exist "), ui::NoticeKind::Information);
                    continue;
                }
                const double amt = toDouble(rs.value(1));
                // Signs are the reverse of posting: an old credit adds its amount back and an old
                // debit takes it off. The ledger's own spelling of the code is used, so the update
                // meets the master row.
                moves.add(stored.value(key(account)).code,
                          toText(rs.value(2)).trimmed().toUpper() == QLatin1String("C") ? amt : -amt);
            }
        }
        // Must follow the reading above: once the rows are gone, their amounts cannot be taken out
        // of the balances.
        c.execute(QStringLiteral("delete from accounts where ") + where, whereBinds);

        // The account code stands in for the name when the ledger is not in the map.
        const QString debitName = ledgers.contains(key(firstDebit)) ? ledgers.value(key(firstDebit)).name : firstDebit;
        const QString creditName = ledgers.contains(key(firstCredit)) ? ledgers.value(key(firstCredit)).name : firstCredit;
        QList<posting::Row> rows;
        for (int i = 0; i < lines.size(); ++i) {
            const voucher& v = lines.at(i);
            lastCode = v.vcode;
            // Skips the row but not the index, so that the dates stay matched to their lines.
            if (v.amt == 0)
                continue;
            const Ledger account = ledgers.value(key(v.acode));
            posting::Row r;
            r.add(QStringLiteral("vcode"), v.vcode);
            r.add(QStringLiteral("drcr"), v.drcr);
            r.add(QStringLiteral("acode"), v.acode);
            r.add(QStringLiteral("amt"), v.amt);
            r.add(QStringLiteral("vdate"), dates.at(i));
            r.add(QStringLiteral("narr"), v.desc);
            r.add(QStringLiteral("tc"), v.tc);
            r.add(QStringLiteral("active"), v.active);
            if (!v.STAXCATg.trimmed().isEmpty())
                r.add(QStringLiteral("staxcatg"), v.STAXCATg);
            r.add(QStringLiteral("VFIT"), v.VFIT);
            r.add(QStringLiteral("billno"), v.billno);
            r.add(QStringLiteral("chqno"), v.chqno);
            r.add(QStringLiteral("chqdt"), v.chqdt);
            r.add(QStringLiteral("bank"), v.bankname);
            r.add(QStringLiteral("RECTNO"), v.rectno);
            if (!v.vchrType.trimmed().isEmpty())
                r.add(QStringLiteral("vchrtype"), v.vchrType);
            if (!v.supplier.trimmed().isEmpty())
                r.add(QStringLiteral("supplcode"), v.supplier);
            if (!v.CACODE.trimmed().isEmpty()) {
                r.add(QStringLiteral("CACODE"), v.CACODE);
                r.add(QStringLiteral("narr2"), ledgers.contains(key(v.CACODE)) ? ledgers.value(key(v.CACODE)).name : v.CACODE);
            } else if (defaultContra) {
                // A line without a contra gets the first account of the other side. With CASH
                // debited against SALES and TAX, the CASH row shows SALES and both credit rows
                // show CASH.
                const bool isDebit = v.drcr == QLatin1String("D");
                r.add(QStringLiteral("CACODE"), isDebit ? firstCredit : firstDebit);
                r.add(QStringLiteral("narr2"), (isDebit ? creditName : debitName).trimmed());
            } else {
                r.add(QStringLiteral("CACODE"), QString());
                r.add(QStringLiteral("narr2"), QString());
            }
            for (const auto& [name, value] : extras)
                r.add(name, value);
            // The groups are copied from the ledger as they stand at saving; nothing here updates
            // them in rows already stored.
            r.add(QStringLiteral("grp"), account.grp);
            r.add(QStringLiteral("sgrp"), account.sgrp);
            r.addClipped(QStringLiteral("Username"), gUserName);
            r.add(QStringLiteral("REFNO"), v.refno);
            if (!v.ccentre.trimmed().isEmpty())
                r.add(QStringLiteral("ccentre"), v.ccentre);
            if (memberColumns) {
                r.add(QStringLiteral("MEMNO"), v.MEMNO);
                r.add(QStringLiteral("LVLMEM"), v.LVLMEM);
                r.add(QStringLiteral("ORBITNO"), v.orbitno);
                r.add(QStringLiteral("PCODE"), v.pcode);
            }
            // A debit raises the balance and a credit lowers it, the exact opposite of the
            // reversal above. Changing one sign without the other would make balances drift with
            // every save.
            moves.add(account.code, v.drcr == QLatin1String("D") ? v.amt : -v.amt);
            rows << r;
        }
        inserter.insertAll(rows);
        // Rows and balances change inside the same transaction, so a failure in either leaves both
        // as they were.
        moves.apply(c, ledgerTable, QStringLiteral("code"), QStringLiteral("balance"));
        tx.commit();
        return true;
    } catch (const common::Refusal&) {
        // This handler stays ahead of the one for vb::Error, so that a refusal keeps its own words
        // and is not logged or reworded as a posting failure.
        throw;
    } catch (const vb::Error& e) {
        // A lost link keeps its own words: the clerk must know to save again.
        if (db::Connection::linkLostError(e))
            throw;
        // The statement and the driver's words go to the error log only.
        logCaughtError(e, 1, QStringLiteral("Error in voucher ") + lastCode, false);
        // Replaces the caught error with one numbered errVoucher, so that callers see the same
        // number for a failure as for a refusal.
        throw vb::Error(errVoucher,
                        QStringLiteral("Error in voucher posting ") + lastCode + QStringLiteral(": ")
                            + common::failureText(e) + QStringLiteral(" View Error Log file for more details"),
                        kSource);
    }
}

bool deleteVoucher(const QString& voucherCode, const QString& tc, const QString& billNo, const QString& ledgerTable,
                   const QString& keyColumn, const QString& balanceColumn, db::Connection* conn)
{
    // These three names are joined into SQL text, where they cannot be bound as values, so they
    // are checked before any statement is built.
    checkIdentifier(ledgerTable);
    checkIdentifier(keyColumn);
    checkIdentifier(balanceColumn);
    db::Connection& c = connectionOr(conn);
    const bool byDocument = !billNo.trimmed().isEmpty();
    QString where;
    QVariantList binds;
    // A bill number takes precedence: when one is given, voucherCode has no part in choosing the
    // rows to delete.
    if (byDocument) {
        where = QStringLiteral("billno = ? and tc = ?");
        binds = {billNo, tc};
    } else if (tc.trimmed().isEmpty()) {
        where = QStringLiteral("vcode = ?");
        binds = {voucherCode};
    } else {
        where = QStringLiteral("vcode = ? and tc = ?");
        binds = {voucherCode, tc};
    }
    if (isYes(getTuningValue(QStringLiteral("sylmclosing"), QStringLiteral("N")))) {
        db::Recordset rs = byDocument ? posting::query(c, QStringLiteral("select acode, vdate from accounts where ") + where, binds)
                                      : posting::query(c, QStringLiteral("select acode, vdate from accounts where vcode = ?"),
                                                       {voucherCode});
        // Each stored row is tested at its own date, and one locked account keeps the whole
        // voucher in place.
        for (; !rs.eof(); rs.moveNext())
            if (!checkClientLock(toText(rs.value(0)), billNo, tc, voucherCode, toDate(rs.value(1), zeroDate()), &c)) {
                ui::notice(
                    QStringLiteral("Sorry this transaction cannot be completed as this will delete the locked client"));
                return false;
            }
    }
    // Stops a delete by an empty code, which would match every row stored with a blank vcode.
    if (!byDocument && voucherCode.trimmed().isEmpty()) {
        ui::notice(QStringLiteral("Cannot delete the blank voucher code "), ui::NoticeKind::Error);
        return false;
    }
    db::Transaction tx(c);
    posting::BalanceMoves moves;
    {
        // No rows found is not an error: nothing is moved and the function still returns true,
        // which suits callers that remove a voucher that may not exist.
        db::Recordset rs = posting::query(c, QStringLiteral("select acode, amt, drcr from accounts where ") + where, binds);
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = toDouble(rs.value(1));
            // The stored side is reversed, so a debit of 50 lowers its account's balance by 50.
            // Here the code goes in as the row holds it, without a look at the ledger master.
            moves.add(toText(rs.value(0)), toText(rs.value(2)).trimmed().toUpper() == QLatin1String("C") ? amt : -amt);
        }
    }
    moves.apply(c, ledgerTable, keyColumn, balanceColumn);
    c.execute(QStringLiteral("delete from accounts where ") + where, binds);
    tx.commit();
    return true;
}

// The argument is ignored: the series is "OP" whatever the caller passes.
QString newOpeningVoucherCode(const QString& /*tc*/)
{
    return newVoucherCode(QStringLiteral("OP"), noVoucherDate(), nullptr, true);
}

QString lastVoucherDate(db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    const QVariant v = c.scalar(QStringLiteral("select max(vdate) from accounts"));
    QDateTime d = v.isNull() ? QDateTime() : toDate(v, QDateTime());
    // A missing date, or one at or before the start of 1900, counts as no date, and the current
    // day is used.
    if (!d.isValid() || d <= QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
        d = QDateTime::currentDateTime();
    return dateText(d);
}

} // namespace common
