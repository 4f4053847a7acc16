#pragma once
// The bill behind a voucher entry of the detailed ledger, as text under the
// entry's particulars: the bill's lines as short lines, or laid out in
// fixed-width columns with their totals, heads and grand total; the item
// group names; the transport details.
#include <QString>
#include <QStringList>

#include <functional>

namespace cmnform {

// The ledger print settings that add bill details, with the defaults the
// ledger reads them with.
struct LedgerBillOptions {
    bool saleLines = false;   // "sylmprsale": short sale lines
    bool columned = false;    // "sylmpralldt": lines in columns, heads, grand total
    bool groupNames = false;  // "Slmitmgpnm"
    bool transport = false;   // "Slmtrnsprt"
    bool amounts = true;      // "Slmamtpitm": line amounts, totals and heads
    bool discAmount = true;   // "isitemsdisc"
    bool discPercent = true;  // "isitdiscPer": the discount column shows the percentage
    bool qty2 = false;        // "syIMBALFL2"
    QString qty2Caption;      // "syimblfl2ca"

    // Reads them from the settings cache; used collects the codes read.
    static LedgerBillOptions read(QStringList* used = nullptr);
};

// Lays out the bill details of the entries of one ledger build. Reads the
// decimal places of quantities, rates and second quantities when made.
class LedgerBillDetails {
public:
    // The item group names of a bill's lines, joined by commas.
    using GroupNames = std::function<QString(const QString& billno, const QString& tc)>;

    LedgerBillDetails(const LedgerBillOptions& options, GroupNames groupNames);

    // The text that goes after the particulars of one voucher entry, both in
    // the printed ledger and in the details print: billno and tc as the
    // ledger row holds them, counter the row's counter account. Ends in a
    // line break whatever the settings.
    QString entryText(const QString& billno, const QString& tc, const QString& counter);

    // "Courier New" once an entry's bill lines were laid out in columns;
    // blank before.
    QString particularsFont() const { return m_font; }

private:
    QString saleLines(const QString& billno, const QString& tc) const;
    QString columned(const QString& billno, const QString& tc);
    QString heads(double grandTotal) const;
    QString transportText(const QString& billno, const QString& tc) const;
    QString number(double value, int decimals, int width) const;

    LedgerBillOptions m_o;
    GroupNames m_groups;
    int m_qtyDecimals = 0;
    int m_rateDecimals = 0;
    int m_qty2Decimals = 0;
    QString m_font;
    bool m_printTableMade = false;
};

} // namespace cmnform
