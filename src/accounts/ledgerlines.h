#pragma once
// The account ledger's lines as one load reads them, kept apart from the
// window so that a long period can be read on a link of its own while the
// window waits.
#include "platform/sys/LargePages.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <vector>

namespace db { class Connection; }

namespace cmnform {

namespace ledgertext {
extern const QDate kOpenFrom;
extern const QDate kOpenTo;
QString dayText(const QDate& d);
// A value as the grid shows it: a text as it is, anything else as
// common::toText writes it.
QString cellText(const QVariant& v);
QString amountText(double amount);
} // namespace ledgertext

// The rows of one load of the ledger: each line's figures, and its texts
// one after another in one block. The grid makes a row's cells from them when
// it first reads the row, the same texts the reading loop would have set.
struct LedgerLines {
    enum Text { Narr2, Bill, Narr, Vcode, Tc, Cacode, Cheque, Amount, Side, Hidden, kTexts = Hidden + 9 };
    struct Line {
        double debit = 0;
        double credit = 0;
        double running = 0;   // the balance after the line
        double amount = 0;    // the amount as read, when a number: its text is made with the row
        bool amountIsNumber = false;
        QDate day;
    };
    int firstRow = 1;   // the grid row of lines[0]
    std::vector<Line> lines;
    QString chars;
    std::vector<quint32> ends;       // where each text ends in chars, kTexts to a line
    QHash<int, QString> partyBill;   // by grid row: the party's bill number shown for the bill number
    // The date text made last: a day's rows share it.
    bool dayMade = false;
    QDate madeDay;
    QString madeDayText;

    QStringView text(size_t line, int k) const
    {
        const size_t i = line * kTexts + size_t(k);
        const qsizetype start = i == 0 ? 0 : ends[i - 1];
        return QStringView(chars).mid(start, qsizetype(ends[i]) - start);
    }
    void add(QStringView t)
    {
        chars.append(t.data(), t.size());
        ends.push_back(quint32(chars.size()));
    }
    void add(const QString& t) { add(QStringView(t)); }
    // A value as the grid shows it.
    void add(const QVariant& v) { add(ledgertext::cellText(v)); }
    // Room for n lines, written in full as the load reads them.
    void reserve(size_t n)
    {
        lines.reserve(n);
        ends.reserve(n * kTexts);
        sys::preferLargePages(lines.data(), lines.capacity() * sizeof(Line));
        sys::preferLargePages(ends.data(), ends.capacity() * sizeof(quint32));
    }
    // Room for the texts of n lines as long as the lines so far, so that the
    // block is not copied as it grows.
    void reserveTexts(size_t n)
    {
        if (lines.empty())
            return;
        chars.reserve(qsizetype(double(chars.size()) / double(lines.size()) * double(n) * 1.25) + 1024);
        sys::preferLargePages(chars.constData(), size_t(chars.capacity()) * sizeof(QChar));
    }
    // Keeps n lines (rows after them are the grid's own).
    void resize(int n)
    {
        n = qMax(n, 0);
        lines.resize(size_t(n));
        ends.resize(size_t(n) * kTexts, quint32(chars.size()));
        chars.truncate(ends.empty() ? 0 : ends.back());
    }
    void make(int row, QString* cells);
    // Takes the lines of a load read on its own after these.
    void append(LedgerLines&& part);
};

// What reading one part of the period gives: its lines (numbered from the
// grid row they go to) with the party's bill numbers of its receipts and
// sale returns, and the sums carried on from the lines before.
struct LedgerPart {
    LedgerLines lines;
    QVector<int> partyRows;   // receipts and sale returns
    double debits = 0;
    double credits = 0;
    double running = 0;
};

struct LedgerPartQuery {
    QString account;
    QString extraCondition;
    bool netted = true;       // one row a voucher
    bool bankAccount = false; // the account's sub-group is BANK
    bool showCheque = true;   // sylmshchq
    bool longPart = false;    // most of a long period: its bills are met in one pass
};

// Reads the lines of [from, to] on c into part, whose lines begin at grid
// row firstRow and whose sums start from those given in part, and the
// party's bill numbers of its receipts and sale returns.
void readLedgerPart(db::Connection& c, const LedgerPartQuery& q, const QDate& from, const QDate& to, int firstRow,
                    LedgerPart& part);

} // namespace cmnform
