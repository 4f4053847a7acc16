/*
 * Posts, replaces and deletes vouchers in the accounts tables of a financial year and keeps that
 * year's balance column in the ledger in step with them. Saving and deleting both work inside a
 * transaction and first call ensureYearTables, so that the tables and the column they use exist.
 * History is written from the stored rows before these are changed or removed. Balance changes are
 * gathered in BalanceMoves and applied to the ledger before the commit. The year number decides
 * the table names, so it is settled before the accounts rows are touched. A vb::Error caught while
 * saving or deleting goes on to the caller as errYearVoucher.
 */
#include "posting/yearvouchers.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "posting/finyears.h"
#include "posting/signs.h"
#include "posting/sqlwriter.h"

#include <QHash>
#include <QMap>
#include <optional>

namespace {

const QString kSource = QStringLiteral("vqCOMMON");
// Raised for failed checks and failed table set-up. saveVoucher and deleteVoucher catch it and
// raise errYearVoucher in its place, so a caller sees this number only when calling
// ensureYearTables directly.
constexpr long errCheck = 1024;

// A blank date counts as zeroDate instead of going to cdate, so lines that all lack a date still
// compare as equal in saveVoucher.
QDateTime lineDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return common::zeroDate();
    return vb::cdate(text);
}

// Opening vouchers are stored under this fixed date whatever date their lines carry; the year they
// belong to comes from openingYear.
QDateTime openingDate()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// Builds one entry for createOrAlterTable: the bare column name, a comma, then the column's
// definition. For tc this gives "tc,tc varchar(2) null". The entries put together by hand in
// ensureYearTables, for extra columns and the balance column, must keep the same shape.
QString col(const char* name, const char* definition)
{
    return QString::fromLatin1(name) + QLatin1Char(',') + QString::fromLatin1(name) + QLatin1Char(' ')
           + QString::fromLatin1(definition);
}

// Columns the voucher writer, the deletion and the history copy read and write.
QStringList accountsColumns()
{
    // historyColumns starts from this list, so a column added here also appears in newly made
    // history tables. To have its value copied there it needs an entry in the copied list of
    // saveVoucherHistory as well.
    return {col("vcode", "varchar(20) null"),     col("drcr", "varchar(1) null"),       col("acode", "varchar(20) null"),
            col("amt", "float null"),             col("vdate", "datetime null"),        col("narr", "varchar(4000) null"),
            col("tc", "varchar(2) null"),         col("active", "varchar(1) null"),     col("billno", "varchar(30) null"),
            col("chqno", "varchar(20) null"),     col("chqdt", "datetime null"),        col("bank", "varchar(50) null"),
            col("RECTNO", "varchar(20) null"),    col("tabno", "float null"),           col("CACODE", "varchar(20) null"),
            col("narr2", "varchar(4000) null"),   col("Username", "varchar(50) null"),  col("REFNO", "varchar(30) null"),
            col("ccentre", "varchar(20) null"),   col("patno", "varchar(30) null"),     col("LINKNO", "varchar(30) null"),
            col("ispat", "varchar(1) null"),      col("ismod", "varchar(1) null"),      col("sessionId", "varchar(50) null"),
            col("grp", "varchar(20) null"),       col("sgrp", "varchar(20) null"),      col("supplcode", "varchar(20) null"),
            col("VCHRREF", "varchar(20) null"),   col("vchrType", "varchar(20) null"),  col("PTYPE", "varchar(20) null"),
            col("VFIT", "varchar(1) null"),       col("valdt", "datetime null"),        col("vqadjustcode", "varchar(30) null")};
}

QStringList historyColumns()
{
    // The accounts layout plus time, reason and session of the change. A caller's extra columns
    // are not part of it, because ensureYearTables adds those to the accounts list alone.
    QStringList c = accountsColumns();
    c << col("histdate", "datetime null") << col("histreason", "varchar(1) null") << col("histsession", "varchar(50) null");
    return c;
}

// Creates the table when it is missing; an existing table is left alone.
void ensureTable(db::Connection& c, const QString& table, const QStringList& columns)
{
    if (table.isEmpty())
        throw vb::Error(errCheck, QStringLiteral("Wrong Financial Year Selected."), kSource);
    if (c.tableExists(table))
        return;
    common::createOrAlterTable(columns, table, &c);
    // Looks the table up again, so that a creation that left no table behind stops the work here
    // and not at the first insert.
    if (!c.tableExists(table))
        throw vb::Error(errCheck, QStringLiteral("The table ") + table + QStringLiteral(" could not be created"), kSource);
}

QString ledgerName(db::Connection& c, const QString& ledgerTable, const QString& code)
{
    // A null can mean that there is no row or that the row has a null name, and the count tells
    // the two apart: a code C9 without a ledger row gives C9 itself, while an existing row with a
    // null name goes through toText.
    const QVariant v = c.scalar(QStringLiteral("select name from ") + ledgerTable + QStringLiteral(" where code = ?"), {code});
    return v.isNull() && !c.scalar(QStringLiteral("select count(*) from ") + ledgerTable + QStringLiteral(" where code = ?"),
                                   {code}).toLongLong()
               ? code
               : common::toText(v);
}

} // namespace

namespace VQaccounts {

// Copies what the table holds at the moment of the call, so it must run before the caller deletes
// or zeroes the rows, as saveVoucher and deleteVoucher do.
void saveVoucherHistory(int mode, const QString& voucherCode, const QString& tc, const QString& billNo,
                        const QString& tableName, const QString& linkNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    common::checkIdentifier(tableName.trimmed());
    const QString reason = mode == 3 ? QStringLiteral("D") : mode == 2 ? QStringLiteral("E") : QString();
    // Read once before the loop, so that the rows copied by one call share the same histdate.
    const QDateTime now = common::getServerDate(&c);
    QString where;
    QVariantList binds;
    // The first key that is not blank decides and the others are ignored, which is why callers
    // with a link number can pass blank texts for the rest.
    if (!linkNo.trimmed().isEmpty()) {
        where = QStringLiteral("linkno = ?");
        binds = {linkNo};
    } else if (!billNo.trimmed().isEmpty()) {
        where = QStringLiteral("billno = ? and tc = ?");
        binds = {billNo, tc};
    } else {
        where = QStringLiteral("vcode = ? and tc = ?");
        binds = {voucherCode, tc};
    }
    db::Recordset rs = posting::query(c, QStringLiteral("select * from ") + tableName.trimmed() + QStringLiteral(" where ") + where,
                                      binds);
    if (rs.eof())
        return;
    // One column to copy: the name looked up in the source rows, the name written to history, and
    // the kind that picks the conversion.
    struct Copied {
        const char* read;
        const char* written;
        char kind;   // t text, n number, d date
    };
    static const Copied copied[] = {
        {"billno", "billno", 't'},   {"acode", "acode", 't'},         {"amt", "amt", 'n'},
        {"drcr", "drcr", 't'},       {"vcode", "vcode", 't'},         {"grp", "grp", 't'},
        {"sgrp", "sgrp", 't'},       {"tc", "tc", 't'},               {"narr", "narr", 't'},
        {"narr2", "narr2", 't'},     {"active", "active", 't'},       {"chqno", "chqno", 't'},
        {"bank", "bank", 't'},       {"CACODE", "Cacode", 't'},       {"rectno", "RECTNO", 't'},
        {"UserName", "username", 't'}, {"refno", "REFNO", 't'},       {"supplcode", "supplcode", 't'},
        {"VCHRREF", "VCHRREF", 't'}, {"vchrType", "VCHRTYPE", 't'},   {"patno", "patno", 't'},
        {"linkno", "LINKno", 't'},   {"PTYPE", "Ptype", 't'},         {"vdate", "vdate", 'd'},
        {"chqdt", "chqdt", 'd'},     {"ccentre", "ccentre", 't'},     {"VFIT", "vfit", 't'},
        {"valdt", "valdt", 'd'},     {"vqadjustcode", "vqadjustcode", 't'}, {"ispat", "ispat", 't'},
        {"ismod", "ismod", 't'},     {"SessionID", "sessionId", 't'},
    };
    posting::RowInserter inserter(c, vqCOMMON::getHistoryTableName(tableName));
    for (; !rs.eof(); rs.moveNext()) {
        posting::Row r;
        for (const Copied& k : copied) {
            // A source table may lack a column, since ensureYearTables leaves existing tables as
            // they are. The value is then an empty variant, and the conversion below decides what
            // is written, with zeroDate as the fallback for dates.
            const int at = rs.fieldIndex(QString::fromLatin1(k.read));
            const QVariant v = at < 0 ? QVariant() : rs.value(at);
            const QString name = QString::fromLatin1(k.written);
            if (k.kind == 'n')
                r.add(name, common::toDouble(v));
            else if (k.kind == 'd')
                r.add(name, common::toDate(v, common::zeroDate()));
            else
                r.add(name, common::toText(v));
        }
        r.add(QStringLiteral("histdate"), now);
        r.add(QStringLiteral("histreason"), reason);
        r.add(QStringLiteral("histsession"), gSessionId);
        inserter.insert(r);
    }
}

} // namespace VQaccounts

namespace vqCOMMON {

// Belongs inside the caller's transaction: on PostgreSQL the lock taken below lasts until that
// transaction ends, and without one it would be released at once.
void ensureYearTables(db::Connection& c, int year, const QString& ledgerTable, const QStringList& extraColumns)
{
    common::checkIdentifier(ledgerTable);
    const QString accounts = getAccountsTableName(year);
    const QString balance = getBalanceColumnName(year);
    if (accounts.isEmpty() || balance.isEmpty())
        throw vb::Error(errCheck, QStringLiteral("Wrong Financial Year Selected."), kSource);
    // Ignores letter case because a database may report a column name in another case than the one
    // it was created with; PostgreSQL folds unquoted names to lower case. It can run three times:
    // before the lock, after it, and after the column has been added.
    auto hasBalance = [&] {
        for (const db::ColumnInfo& ci : c.columns(ledgerTable))
            if (ci.name.compare(balance, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // For a year that is already set up the work ends here without the lock, so ordinary vouchers
    // do not queue behind one another.
    const bool complete = c.tableExists(accounts) && c.tableExists(getAccountsMastTableName(year))
                          && c.tableExists(getHistoryTableName(accounts)) && hasBalance();
    if (complete)
        return;
    // Two workstations making the year's first vouchers at once: the second
    // waits here until the first has committed, then finds the tables made.
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("select pg_advisory_xact_lock(22097, ?)"), {year});
    // From here on each step tests again for its own table or column, because another workstation
    // may have made it while this one waited for the lock.
    QStringList columns = accountsColumns();
    for (const QString& extra : extraColumns) {
        // The name becomes part of the statement text, where a bound parameter cannot stand, so it
        // is checked first.
        common::checkIdentifier(extra);
        columns << extra + QLatin1Char(',') + extra + QStringLiteral(" varchar(255) null");
    }
    ensureTable(c, accounts, columns);
    ensureTable(c, getAccountsMastTableName(year),
                {col("code", "varchar(30) not null primary key"), col("createSession", "varchar(50) null"),
                 col("lastmod", "datetime null")});
    ensureTable(c, getHistoryTableName(accounts), historyColumns());
    // Unlike the year's own three tables the ledger is not created here; without it there is
    // nothing to add the balance column to.
    if (!c.tableExists(ledgerTable))
        throw vb::Error(errCheck, QStringLiteral("The ledger table ") + ledgerTable + QStringLiteral(" is missing"), kSource);
    if (!hasBalance()) {
        common::createOrAlterTable({balance + QLatin1Char(',') + balance + QStringLiteral(" decimal(20,3) null")}, ledgerTable,
                                   &c);
        if (!hasBalance())
            throw vb::Error(errCheck, QStringLiteral("The balance column ") + balance + QStringLiteral(" could not be added to ")
                                          + ledgerTable,
                            kSource);
    }
}

QString describeVoucherLines(const VoucherLines& lines)
{
    QString out;
    for (const voucher& v : lines)
        out += QStringLiteral("\r\n") + v.acode + QLatin1Char(' ') + v.vdate + QLatin1Char(' ') + common::toText(v.amt)
               + QLatin1Char(' ') + v.drcr + QStringLiteral(" TC=") + v.tc;
    return out;
}

// The checks over the lines come before the transaction; tables, mode checks, old rows and new
// rows follow inside it. The caller's list is changed on the way: blank narrations are filled in,
// and they stay filled even if the save fails afterwards.
QString saveVoucher(int mode, const QString& linkNo, VoucherLines& lines, const QStringList& extraColumns,
                    const QString& ledgerTable, bool saveZeroLines, const QString& userName, bool isOpening,
                    int openingYear, bool keepExisting, db::Connection* conn)
{
    try {
        db::Connection& c = common::connectionOr(conn);
        common::checkIdentifier(ledgerTable);
        if (lines.isEmpty())
            throw vb::Error(errCheck, QStringLiteral("Voucher has no lines"), kSource);

        // An entry is a column name, optionally followed by a backtick and a value. The name ward,
        // a backtick and 3 give column ward with the value 3; ward alone gives the column with a
        // null text.
        QList<std::pair<QString, QString>> extras;
        QStringList extraNames;
        for (const QString& e : extraColumns) {
            const int at = e.indexOf(QLatin1Char('`'));
            const QString name = (at < 0 ? e : e.left(at)).trimmed();
            common::checkIdentifier(name);
            extras.append({name, at < 0 ? QString() : e.mid(at + 1).trimmed()});
            extraNames << name;
        }

        // 1. Checks over the lines; nothing is written before all pass.
        const voucher& first = lines.first();
        // The first line sets the status, date and tc that the others must match. Status and tc
        // are compared in upper case, tc also trimmed, and the dates as full QDateTime values, so
        // a differing time part counts as a different date.
        const QString refActive = first.active.toUpper();
        const QDateTime refDate = lineDate(first.vdate);
        const QString refTc = first.tc.trimmed().toUpper();
        QString narration, firstDebit, firstCredit;
        double debit = 0, credit = 0;
        for (const voucher& v : lines) {
            // The first filled narration is kept for step 6, where lines without one receive it.
            if (narration.trimmed().isEmpty() && !v.desc.trimmed().isEmpty())
                narration = v.desc;
            if (v.drcr.toUpper() == QLatin1String("D")) {
                debit += v.amt;
                // The first account on each side is remembered as the default contra account for
                // lines of the other side.
                if (firstDebit.isEmpty())
                    firstDebit = v.acode;
            } else {
                credit += v.amt;
                if (firstCredit.isEmpty())
                    firstCredit = v.acode;
            }
            if (lineDate(v.vdate) != refDate) {
                ui::notice(QStringLiteral("Date not common across Voucher ") + describeVoucherLines(lines));
                throw vb::Error(errCheck, QStringLiteral("Date not common across Voucher"), kSource);
            }
            if (v.tc.trimmed().toUpper() != refTc) {
                ui::notice(QStringLiteral("TC not common across Voucher ") + describeVoucherLines(lines));
                throw vb::Error(errCheck, QStringLiteral("TC not common across Voucher"), kSource);
            }
            // This refusal is not raised as an error: no transaction is open yet, and the caller
            // tells it from success by the empty return value.
            if (v.active.toUpper() != refActive) {
                ui::notice(QStringLiteral("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "));
                return QString();
            }
        }
        // 2. Amounts balance when they agree to the currency's decimals.
        const int decimals = posting::currencyDecimals();
        // Whole minor units are compared because sums of doubles drift: three debits of 0.10 add
        // up to slightly more than one credit of 0.30, yet at two decimals both come to 30.
        if (posting::toMinorUnits(debit, decimals) != posting::toMinorUnits(credit, decimals))
            throw vb::Error(errCheck, QStringLiteral("debit <> credit in voucher"), kSource);

        // 3. Year and tables.
        int year = getFinYearNo(refDate, &c);
        if (isOpening)
            year = openingYear;
        const QString table = getAccountsTableName(year);
        if (table.isEmpty())
            throw vb::Error(errCheck, QStringLiteral("Wrong Financial Year Selected."), kSource);
        const QString mastTable = getAccountsMastTableName(year);
        const QString balance = getBalanceColumnName(year);

        // The inserters outlive the transaction so that their statements are
        // freed after a failed save has been rolled back.
        std::optional<posting::RowInserter> inserter;
        db::Transaction tx(c);
        ensureYearTables(c, year, ledgerTable, extraNames);
        // Constructed only now, since the accounts table it writes to may have been created by the
        // call just above.
        inserter.emplace(c, table);

        // 4. Mode checks.
        const bool stored = c.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where linkno = ?"),
                                     {linkNo}).toLongLong() > 0;
        // The master row carries the link number as its code. In a master table created here code
        // is the primary key, so a second row for the same number makes the insert fail and the
        // whole save with it.
        auto insertMaster = [&] {
            c.execute(QStringLiteral("insert into ") + mastTable + QStringLiteral(" (code, createSession, lastmod) values (?, ?, ?)"),
                      {linkNo, gSessionId, common::getServerDate(&c)});
        };
        // Modes 2 and 3 insist on stored rows and do not touch the master row; mode 4 accepts both
        // cases and adds the master row if it is missing.
        if (mode == 1) {
            if (stored)
                throw vb::Error(errCheck, QStringLiteral("Link No not unique in Accounts table. Hence entry cannot be saved"),
                                kSource);
            insertMaster();
        } else if (mode == 2 || mode == 3) {
            if (!stored)
                throw vb::Error(errCheck, QStringLiteral("Link No doesnot exist in Accounts table. Hence entry cannot be saved"),
                                kSource);
        } else if (mode == 4) {
            if (!c.scalar(QStringLiteral("select count(*) from ") + mastTable + QStringLiteral(" where code = ?"), {linkNo})
                     .toLongLong())
                insertMaster();
        }

        // 5. Voucher code: a changed voucher keeps its own.
        QString vcode = linkNo;
        // With keepExisting the new lines join the stored ones and take the link number as their
        // code. Otherwise the code of a stored row wins, unless it is blank.
        if (!keepExisting) {
            const QString storedCode = common::toText(
                c.scalar(QStringLiteral("select vcode from ") + table + QStringLiteral(" where linkno = ?"), {linkNo}));
            if (!storedCode.trimmed().isEmpty())
                vcode = storedCode;
        }
        // 6. Narration fill.
        for (voucher& v : lines)
            if (v.desc.trimmed().isEmpty())
                v.desc = narration;

        // 8. Stored rows leave the ledger, go to history and are replaced.
        posting::BalanceMoves moves;
        // Also decides ismod further down: lines that replace stored ones are marked E and
        // first-time lines A, unless a line brings its own mark.
        bool replaced = false;
        if (!keepExisting) {
            db::Recordset rs = posting::query(c, QStringLiteral("select acode, amt, drcr from ") + table
                                                     + QStringLiteral(" where linkno = ?"),
                                              {linkNo});
            for (; !rs.eof(); rs.moveNext()) {
                // The old effect enters with the opposite sign and the new lines are added to the
                // same moves later. A row that counted 500 and is saved again as 700 enters as
                // -500 and 700, so the balance moves by 200.
                replaced = true;
                moves.add(common::toText(rs.value(0)),
                          -1.0 * common::drcrSign(rs.value(2)) * common::toDouble(rs.value(1)));
            }
            if (replaced) {
                // Reads the rows from the table itself, so it has to come before the delete.
                VQaccounts::saveVoucherHistory(2, QString(), QString(), QString(), table, linkNo, &c);
                c.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where linkno = ?"), {linkNo});
            }
        }

        // 9, 10. The lines, with their contra accounts.
        QString contraOfDebit = firstCredit, contraOfCredit = firstDebit;
        // Names are looked up here and again only when a line changes the contra account, not for
        // each line.
        QString nameOfDebit = ledgerName(c, ledgerTable, contraOfDebit);
        QString nameOfCredit = ledgerName(c, ledgerTable, contraOfCredit);
        const QString user = userName.trimmed().isEmpty() ? gUserName : userName;
        for (const voucher& v : lines) {
            // A skipped line stores no row, moves no balance and does not pass on its CACODE. Its
            // account may still have served as firstDebit or firstCredit, because the checks do
            // not look at the amount.
            if (!saveZeroLines && v.amt == 0)
                continue;
            const bool isDebit = v.drcr == QLatin1String("D");
            // By reference, so that a line's own CACODE stays in force for later lines on the same
            // side. With first credit account 2001 and three debits, of which the second brings
            // CACODE 3005, the debits are stored with 2001, 3005 and 3005.
            QString& contra = isDebit ? contraOfDebit : contraOfCredit;
            QString& contraName = isDebit ? nameOfDebit : nameOfCredit;
            QString cacode = contra;
            if (!v.CACODE.trimmed().isEmpty()) {
                cacode = v.CACODE;
                if (v.CACODE != contra) {
                    contra = v.CACODE;
                    contraName = ledgerName(c, ledgerTable, contra);
                }
            }
            // Name of the contra account with the bill number behind it: Cash and bill B17 give
            // "Cash( B17)".
            QString narr2 = contraName.trimmed();
            if (!v.billno.trimmed().isEmpty())
                narr2 += QStringLiteral("( ") + v.billno + QLatin1Char(')');

            posting::Row r;
            r.add(QStringLiteral("vcode"), vcode);
            r.add(QStringLiteral("drcr"), v.drcr);
            r.add(QStringLiteral("acode"), v.acode);
            r.add(QStringLiteral("amt"), v.amt);
            r.add(QStringLiteral("vdate"), isOpening ? openingDate() : lineDate(v.vdate));
            r.add(QStringLiteral("narr"), v.desc);
            r.add(QStringLiteral("tc"), v.tc);
            r.add(QStringLiteral("active"), v.active);
            r.add(QStringLiteral("billno"), v.billno);
            r.add(QStringLiteral("chqno"), v.chqno);
            r.add(QStringLiteral("chqdt"), v.chqdt.isValid() ? v.chqdt : common::zeroDate());
            r.add(QStringLiteral("bank"), v.bankname);
            r.add(QStringLiteral("RECTNO"), v.rectno);
            // Left out for zero or less, so the column stays null in a table created here.
            if (v.tabno > 0)
                r.add(QStringLiteral("tabno"), v.tabno);
            r.add(QStringLiteral("CACODE"), cacode);
            r.add(QStringLiteral("narr2"), narr2);
            // The same values go on each stored line. Their columns must already be there if the
            // accounts table existed before this call, because an existing table is not extended.
            for (const auto& [name, value] : extras)
                r.add(name, value);
            r.addClipped(QStringLiteral("Username"), user);
            r.add(QStringLiteral("REFNO"), v.refno);
            r.add(QStringLiteral("ccentre"), v.ccentre);
            r.add(QStringLiteral("patno"), v.patno);
            r.add(QStringLiteral("LINKNO"), linkNo);
            r.add(QStringLiteral("ispat"), v.ispat);
            r.add(QStringLiteral("ismod"), !v.ismod.trimmed().isEmpty() ? v.ismod
                                           : replaced                   ? QStringLiteral("E")
                                                                        : QStringLiteral("A"));
            r.add(QStringLiteral("sessionId"), gSessionId);
            // Uses the same sign rule as the reversal in step 8, so replacing a voucher with
            // unchanged lines leaves the balances as they were.
            moves.add(v.acode, common::drcrSign(v.drcr) * v.amt);
            inserter->insert(r);
        }
        // Accounts without a ledger row are passed over by the update.
        moves.apply(c, ledgerTable, QStringLiteral("code"), balance);
        // Created tables, history, deletions, new rows and balances become permanent together at
        // this point; an exception before it gives them all up.
        tx.commit();
        return linkNo;
    } catch (const vb::Error& e) {
        const QString text = QStringLiteral("Error in Voucher Posting ") + linkNo + QString::number(e.number())
                             + QStringLiteral("  ") + e.description() + QStringLiteral("  ") + e.source()
                             + QStringLiteral(" View Error Log file for more details");
        // Logged while the caught error is at hand; the one raised next has its own number and
        // holds the cause only as text.
        common::logCaughtError(e, 1, QStringLiteral("Error in Voucher Posting "), false);
        throw vb::Error(errYearVoucher, text, kSource);
    }
}

bool deleteTalvoVoucher(const QString& voucherCode, const QDateTime& voucherDate, bool isOpening, int openingYear,
                        db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const int year = isOpening ? openingYear : getFinYearNo(voucherDate, &c);
    if (voucherCode.trimmed().isEmpty())
        throw vb::Error(errYearVoucher, QStringLiteral("Cannot delete the blank voucher code "), kSource);
    // Each table is paired with the column that holds the voucher code: code or CODE in the two
    // master and two payment tables, vcode in the other six.
    const std::pair<QString, const char*> tables[] = {
        {getErpBillByBillDocTableName(year), "vcode"},     {getErpCostCenterDocRefTableName(year), "vcode"},
        {getErpAccountsDocTableName(year), "vcode"},       {getErpAccountsDocMastTableName(year), "code"},
        {getErpBankCashPaymentDocTableName(year), "CODE"}, {getErpBillByBillTableName(year), "vcode"},
        {getErpCostCenterRefTableName(year), "vcode"},     {getErpAccountsTableName(year), "vcode"},
        {getErpAccountsMastTableName(year), "code"},       {getErpBankCashPaymentTableName(year), "CODE"},
    };
    // All ten must be there before any is touched.
    for (const auto& [table, column] : tables)
        if (table.isEmpty() || !c.tableExists(table)) {
            const QString text = QStringLiteral("The linked accounting system's table ")
                                 + (table.isEmpty() ? QStringLiteral("of year %1").arg(year) : table)
                                 + QStringLiteral(" is missing. The voucher was not deleted.");
            ui::notice(text, ui::NoticeKind::Error);
            throw vb::Error(errYearVoucher, text, kSource);
        }
    db::Transaction tx(c);
    // A table without rows for this code is no failure, since a delete that matches nothing
    // succeeds.
    for (const auto& [table, column] : tables)
        c.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + QString::fromLatin1(column)
                      + QStringLiteral(" = ?"),
                  {voucherCode});
    // The second call clears the year of the date. It passes false for isOpening, so it goes no
    // deeper, and it opens its own Transaction while this one is still open, so that class has to
    // allow nesting on one connection.
    if (isOpening)
        deleteTalvoVoucher(voucherCode, voucherDate, false, openingYear, &c);
    tx.commit();
    return true;
}

bool deleteVoucher(const QString& linkNo, const QDateTime& voucherDate, bool forceDelete, bool isOpening, int openingYear,
                   bool reverseBalances, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    try {
        db::Transaction tx(c);
        // Done inside the transaction opened above, so a later failure in the accounts tables also
        // brings back the rows of the linked system.
        if (common::isYes(common::getTuningValue(QStringLiteral("syslinktalvo"))))
            deleteTalvoVoucher(linkNo, voucherDate, isOpening, openingYear, &c);
        const int year = isOpening ? openingYear : getFinYearNo(voucherDate, &c);
        if (linkNo.trimmed().isEmpty()) {
            ui::notice(QStringLiteral("Cannot delete the blank voucher code "), ui::NoticeKind::Error);
            return false;
        }
        // A deletion can need the history table and the balance column too. The ledger is fixed as
        // CLIENT here, while saveVoucher takes it as a parameter.
        ensureYearTables(c, year, QStringLiteral("CLIENT"));
        const QString table = getAccountsTableName(year);
        // Copied while the rows still hold their amounts; zeroing or deleting them below would
        // lose these.
        if (reverseBalances)
            VQaccounts::saveVoucherHistory(3, QString(), QString(), QString(), table, linkNo, &c);
        const QString balance = getBalanceColumnName(year);
        if (reverseBalances) {
            posting::BalanceMoves moves;
            db::Recordset rs = posting::query(c, QStringLiteral("select acode, amt, drcr from ") + table
                                                     + QStringLiteral(" where linkno = ?"),
                                              {linkNo});
            for (; !rs.eof(); rs.moveNext()) {
                const double amt = common::toDouble(rs.value(1));
                // Takes the posting back: a credit of 500 adds 500 to the account's balance and a
                // debit of 500 takes 500 off. A side other than C is treated as a debit.
                moves.add(common::toText(rs.value(0)), common::toText(rs.value(2)) == QLatin1String("C") ? amt : -amt);
            }
            moves.apply(c, QStringLiteral("CLIENT"), QStringLiteral("code"), balance);
        }
        // Zeroing needs the setting, an unforced call and reverseBalances together; otherwise the
        // rows are deleted.
        const bool zero = common::isYes(common::getTuningValue(QStringLiteral("syvqacmrdl"), QStringLiteral("N")))
                          && !forceDelete && reverseBalances;
        // The master row goes in both cases, so a zeroed voucher keeps its accounts rows but has
        // no master row.
        c.execute(QStringLiteral("delete from ") + getAccountsMastTableName(year) + QStringLiteral(" where code = ?"), {linkNo});
        if (zero)
            c.execute(QStringLiteral("update ") + table + QStringLiteral(" set amt = 0, ismod = 'E' where linkno = ?"), {linkNo});
        else
            c.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where linkno = ?"), {linkNo});
        // The year of the date follows in the same transaction with fixed flags: unforced and with
        // balances reversed, whatever the caller passed. The 1 for openingYear has no effect,
        // because isOpening is false.
        if (isOpening)
            deleteVoucher(linkNo, voucherDate, false, false, 1, true, &c);
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // An error that already has the callers' number, for instance from deleteTalvoVoucher or
        // the inner call, passes unchanged; others keep description and source and get a new
        // number.
        if (e.number() == errYearVoucher)
            throw;
        throw vb::Error(errYearVoucher, e.description(), e.source());
    }
}

} // namespace vqCOMMON
