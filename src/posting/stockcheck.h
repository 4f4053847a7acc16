#pragma once
// The early stock check of every window: before a save, for the clerk's
// comfort, the lines that take stock out are added up per stock and
// compared with what the store holds. The stock writer (posting/stockwriter.h)
// is what holds; this only tells early, with the same text.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace posting {

// One line as the check reads it.
struct StockWant {
    QString code;
    QString batch;
    bool batchWise = false;
    double qty = 0;
};

// A stock the lines would take more of than it holds. `line` is the index
// (in the lines given) of the line that takes it past what is there.
struct StockShortage {
    int line = -1;
    QString code;
    QString batch;
    bool batchWise = false;
    double available = 0;   // what there is for that line (the lines above it taken off)
    double wanted = 0;      // what the lines of that stock take, up to that line
    QDate on;               // the document's date
    // Row security that may hide the stock's rows from the read, named as
    // the stock rule names it; empty when none.
    QString hiddenBy;
};

// What a store holds of an item: a batch over all dates, an item without
// batches up to the end of date; the lines of one document (leaveOutBill,
// leaveOutTc) left out when given.
double availableStock(db::Connection& c, const QString& store, const StockWant& want, const QDate& date,
                      const QString& leaveOutBill = QString(), const QString& leaveOutTc = QString());

// What else holds stock of a line's item, such as issues waiting for
// approval; taken off what is there.
using StockHeldElsewhere = std::function<double(const StockWant&)>;

// The check: lines without a code or with no quantity are not looked at;
// the lines of one stock (an item's batch, or the item) are added up, each
// compared at a millionth with what the store holds less what the lines
// above it took. nullopt when every line fits.
std::optional<StockShortage> findStockShortage(db::Connection& c, const QString& store, const QDate& date,
                                               const QList<StockWant>& lines, const QString& leaveOutBill = QString(),
                                               const QString& leaveOutTc = QString(),
                                               const StockHeldElsewhere& heldElsewhere = {});

// The one message of a shortage (posting::shortageText).
QString shortageMessage(const StockShortage& s);

} // namespace posting
