/*
 * Reads consignee notes from the accounts table and turns an edited note back into voucher lines,
 * without any user interface. A stored note is a set of rows sharing one vcode: the debit rows
 * give the head and the credit rows give the lines. readConsigneeNote and consigneeNoteVoucher are
 * opposites, but saving the lines is left to the caller.
 */
#include "accounts/consigneenotedata.h"

#include "common/dataaccess.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

namespace cmnform {

namespace {

// First vcode a statement returns; blank when none.
QString firstCode(const QString& sql, const QVariantList& binds = {})
{
    db::Recordset rs;
    common::openRecordset(rs, sql, binds);
    return rs.eof() ? QString() : rs.value(QStringLiteral("vcode")).toString().trimmed();
}

} // namespace

QString consigneeAccountName(const QString& code)
{
    return common::getFieldByCode(code, QStringLiteral("client"), nullptr, QStringLiteral("Name"));
}

QString firstConsigneeNote()
{
    return firstCode(QStringLiteral("SELECT vcode FROM accounts WHERE TC='CE' ORDER BY vcode"));
}

QString neighbourConsigneeNote(const QString& code, bool next)
{
    // The sort runs away from the given code, so the first row is the nearest neighbour. With A1,
    // A2 and A3 stored, the note before A3 is A2; an ascending sort would give A1.
    return firstCode(next ? QStringLiteral("SELECT vcode FROM accounts WHERE vcode>? AND TC='CE' ORDER BY vcode")
                          : QStringLiteral("SELECT vcode FROM accounts WHERE vcode<? AND TC='CE' ORDER BY vcode desc"),
                     {code});
}

ConsigneeNote readConsigneeNote(const QString& code)
{
    ConsigneeNote note;
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from accounts where tc='CE' and vcode=? and drcr='D'"), {code});
    // The last debit line holds the head.
    for (; !rs.eof(); rs.moveNext()) {
        note.billno = rs.value(QStringLiteral("billno")).toString().trimmed();
        note.consignee = rs.value(QStringLiteral("acode")).toString().trimmed();
        // A debit line without a usable date falls back to today, so an invalid note.date is left
        // to mean that no debit line was found.
        note.date = common::toDate(rs.value(QStringLiteral("vdate")), QDateTime::currentDateTime()).date();
    }
    db::Recordset cr;
    common::openRecordset(cr, QStringLiteral("select * from accounts where tc='CE' and vcode=? and drcr='C'"), {code});
    for (; !cr.eof(); cr.moveNext())
        note.credits.append({cr.value(QStringLiteral("acode")).toString().trimmed(),
                             cr.value(QStringLiteral("amt")).toDouble(), cr.value(QStringLiteral("narr")).toString()});
    return note;
}

VoucherLines consigneeNoteVoucher(const QString& code, const QString& vdate, const ConsigneeNote& note)
{
    // The fields that tie the lines together as one voucher are set in one place, so credit and
    // debit lines cannot differ in them.
    auto base = [&] {
        voucher v;
        v.tc = QStringLiteral("CE");
        v.vdate = vdate;
        v.vcode = code;
        v.billno = note.billno;
        return v;
    };
    VoucherLines lines;
    // Sums just the lines that are kept, so debit and credits balance. Credits of 100 and 50.5
    // plus 20 without an account give a debit of 150.5. A note without usable credits still yields
    // its debit line, with amount 0.
    double total = 0;
    for (const ConsigneeNoteLine& l : note.credits) {
        if (l.acode.trimmed().isEmpty())
            continue;
        voucher v = base();
        v.acode = l.acode;
        v.desc = l.narr;
        v.amt = l.amt;
        v.drcr = QStringLiteral("C");
        total += v.amt;
        lines << v;
    }
    voucher d = base();
    d.acode = note.consignee;
    d.desc = consigneeAccountName(d.acode);
    d.drcr = QStringLiteral("D");
    d.amt = total;
    lines << d;
    return lines;
}

} // namespace cmnform
