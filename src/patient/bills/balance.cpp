/*
 * Turns payment kinds into lists of type codes and uses the same lists to work out a patient's
 * balance. typeList is the one source: getPaymentTypeList gives its text for use in SQL, and
 * paymentTypeCodes splits it into single codes. writePatientBalance sorts the patient's payments
 * into four sums by those codes, joins them with the bill amounts and stores the result. A code
 * added to typeList therefore changes both the queries built from it and the stored balances.
 */
#include "patient/bills/balance.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"


namespace vqCOMMON {

namespace {

// quotesMayGo limits the caller's wish for a list without quotes: where it is false, the quotes
// stay even if withoutQuotes is set.
struct TypeList {
    const char* list;
    bool quotesMayGo;
};

// The list of a kind and type number; null list: the kind has none.
TypeList typeList(long kind, long type)
{
    // Type numbers run through the kinds without overlap, so 15 means something under kind 1 only.
    // An unlisted type gives the whole list for kinds 1 to 3, but an empty text for kind 0. That
    // empty text is not null, so it does not count as an unknown kind.
    switch (kind) {
    case 0:
        switch (type) {
        case 0: return {"'PA','FI','AD','FS','BD','PV','AO'", false};
        case 1: return {"'FS','FI'", false};
        case 2: return {"'PA','AD','BD'", false};
        case 3: return {"'BD'", true};
        case 4: return {"'PA','AD'", false};
        case 5: return {"'PV'", true};
        case 11: return {"'AO'", true};
        default: return {"", false};
        }
    case 1:
        switch (type) {
        case 15: return {"'RF'", true};
        case 16: return {"'RX'", true};
        case 19: return {"'RR'", true};
        default: return {"'RF','RX','RR' ", true};
        }
    case 2:
        switch (type) {
        case 6: return {"'CA'", true};
        case 7: return {"'PD'", true};
        case 8: return {"'CT'", true};
        case 9: return {"'BK','BO'", false};
        case 10: return {"'CR'", true};
        case 13: return {"'BO'", true};
        case 17: return {"'CX'", true};
        case 18: return {"'CN'", false};
        default: return {"'CR','BK','CA','PD','CT','BO','CX','CN'", false};
        }
    case 3:
        switch (type) {
        case 12: return {"'DK'", true};
        case 14: return {"'CB'", true};
        case 20: return {"'DR'", true};
        default: return {"'DB','DK','CB','DR','DT'", false};
        }
    case 5:
        return {"'PA','FI','AD','FS','BD','PV','AO','CR','BK','CA','PD','CT','BO','CX','CN','RF','RX','DB','DK','CB',"
                "'DR','DT','RR'",
                false};
    default:
        return {nullptr, false};
    }
}

} // namespace

QString getPaymentTypeList(long kind, bool inParentheses, long typeNumber, bool withoutQuotes)
{
    const TypeList t = typeList(kind, typeNumber);
    QString list;
    if (!t.list) {
        ui::dialogs().msgBox(QStringLiteral("You Have Selected A Wrong payment Type, Plz Contact Vendor"),
                             ui::MsgButtons::OK);
        // The message does not stop the caller, who still gets a well-formed list to put into a
        // query.
        list = QStringLiteral("'xx'");
    } else {
        list = QString::fromLatin1(t.list);
        if (withoutQuotes && t.quotesMayGo)
            list.remove(QLatin1Char('\''));
    }
    return inParentheses ? QStringLiteral(" (") + list + QStringLiteral(") ") : list;
}

QStringList paymentTypeCodes(long kind)
{
    // Type 0 gives the whole list for kinds 0 to 3: kind 0 has a case for it, and the others reach
    // their default.
    const TypeList t = typeList(kind, 0);
    QStringList out;
    if (!t.list)
        return out;
    // Quotes go before the trim, so the last part of "'RF','RX','RR' " becomes "RR" without its
    // blank. Callers can then compare whole codes.
    for (QString code : QString::fromLatin1(t.list).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        code = code.remove(QLatin1Char('\'')).trimmed().toUpper();
        if (!code.isEmpty())
            out << code;
    }
    return out;
}

void updatePatientBalance(const QString& patientNo, db::Connection* conn)
{
    writePatientBalance(patientNo, conn);
}

// Recomputes the figures from payment and bills each time instead of adjusting the stored row, so
// repeating the call on unchanged data stores the same values.
void writePatientBalance(const QString& patientNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // A receipt counts in the first kind that lists its type as a whole code;
    // a type no kind lists (a blank one included) is not counted.
    double sums[4] = {0, 0, 0, 0};
    // The index is the kind number, and sums uses the same one: 0 paid, 1 refund, 2 credit, 3
    // debit. The code lists are prepared once, before the loop over the payments.
    QStringList kinds[4];
    for (int k = 0; k < 4; ++k)
        kinds[k] = paymentTypeCodes(k);
    {
        // The block closes the recordset's lifetime before the further queries and the write use
        // the same connection.
        db::Recordset rs = c.openRecordset(QStringLiteral("select ptype, amt from payment where patno = ?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {patientNo});
        for (; !rs.eof(); rs.moveNext()) {
            const QString type = common::toText(rs.value(QStringLiteral("ptype"))).trimmed().toUpper();
            for (int k = 0; k < 4; ++k)
                if (kinds[k].contains(type)) {
                    // The type was trimmed and put in upper case to match the lists, so " pa"
                    // counts as PA. Leaving the loop after the first match keeps an amount from
                    // being added twice if a code were ever put in two kinds.
                    sums[k] += common::toDouble(rs.value(QStringLiteral("amt")));
                    break;
                }
        }
    }
    const double billAmount =
        common::toDouble(c.scalar(QStringLiteral("select amt from bills where patno = ?"), {patientNo}));
    const double deduction = common::toDouble(
        c.scalar(QStringLiteral("select sum(amt) from bills where linktopatno = ? and entrytype = 1"), {patientNo}));
    const double paid = sums[0], refund = sums[1], credit = sums[2], debit = sums[3];
    // What the patient owes is positive. With a bill of 1000, linked bills of 200, refunds of 50,
    // no debit notes, 700 paid and 100 credited, the balance is 1000 + 200 + 50 + 0 - 700 - 100 =
    // 450.
    const double balance = billAmount + deduction + refund + debit - paid - credit;
    // The patient number comes last so that one list fits both statements: it fills the where
    // clause of the update and the last column of the insert.
    const QVariantList values{paid, refund, credit, debit, deduction, balance, patientNo};
    const long updated = c.execute(QStringLiteral("update vq_patno_balance set paid = ?, refund = ?, creditnote = ?, "
                                                  "debitnote = ?, deduction = ?, balance = ? where patno = ?"),
                                   values);
    // A count of 0 means there is no row to update. A negative count does not tell, so the table
    // is asked, and the insert follows if it holds no row for the patient.
    if (updated == 0
        || (updated < 0
            && c.scalar(QStringLiteral("select count(*) from vq_patno_balance where patno = ?"), {patientNo})
                       .toLongLong()
                == 0))
        c.execute(QStringLiteral("insert into vq_patno_balance (paid, refund, creditnote, debitnote, deduction, "
                                 "balance, patno) values (?, ?, ?, ?, ?, ?, ?)"),
                  values);
}

} // namespace vqCOMMON
