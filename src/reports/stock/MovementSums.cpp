#include "reports/stock/MovementSums.h"

#include "platform/db/Connection.h"
#include "vqtext.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <QtGlobal>

namespace stockrep {

namespace {

enum Arg {
    aQty = 0, aQty2, aCancel, aRI, aTc, aDate, aFrom, aAmt, aRate, aTaxP, aMrp, aDiscP, aBillNo, aSno, aDocCancelled,
    kArgs
};
static_assert(kArgs == 15, "the probe in addMovementFunctions passes every argument");

// A mark equals a text as the VQTEXT collation compares them.
bool markIs(sqlite3_value* v, const char* text)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    const unsigned char* t = sqlite3_value_text(v);
    if (!t)
        return false;
    int n = sqlite3_value_bytes(v);
    const int m = int(std::strlen(text));
    // Plain letters compare here; any other character goes to the collation,
    // whose folding also maps some of them onto these letters.
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = t[i] < 0x80;
    if (!ascii)
        return vqtext_compare_utf8(n, t, m, text) == 0;
    while (n > m && t[n - 1] == ' ')
        --n;
    if (n != m)
        return false;
    // The marks are capital letters: a byte matches its letter in either case.
    for (int i = 0; i < n; ++i)
        if ((t[i] | 0x20) != (static_cast<unsigned char>(text[i]) | 0x20))
            return false;
    return true;
}

// A value as SQLite orders the values of a column without collation:
// numbers before texts before blobs, texts and blobs byte by byte.
struct Key {
    int rank = 0;   // 0 number, 1 text, 2 blob
    double num = 0;
    const char* bytes = nullptr;
    size_t size = 0;
};

Key keyOf(int type, double num, const void* bytes, size_t size)
{
    const int rank = type == SQLITE_INTEGER || type == SQLITE_FLOAT ? 0 : type == SQLITE_TEXT ? 1 : 2;
    return Key{rank, rank == 0 ? num : 0, static_cast<const char*>(bytes), size};
}

// Not null.
Key keyOf(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return keyOf(type, sqlite3_value_double(v), nullptr, 0);
    const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
    return keyOf(type, 0, p, size_t(sqlite3_value_bytes(v)));
}

int compareKeys(const Key& a, const Key& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 0)
        return a.num < b.num ? -1 : a.num > b.num ? 1 : 0;
    const int c = std::memcmp(a.bytes, b.bytes, std::min(a.size, b.size));
    if (c != 0)
        return c;
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

// A copy of a value that outlives its row.
struct Stored {
    int type = SQLITE_NULL;
    double num = 0;
    std::string bytes;

    void take(sqlite3_value* v)
    {
        type = sqlite3_value_type(v);
        num = 0;
        bytes.clear();
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            num = sqlite3_value_double(v);
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const Key k = keyOf(v);
            bytes.assign(k.bytes, k.size);
        }
    }
    Key key() const { return keyOf(type, num, bytes.data(), bytes.size()); }
};

struct Sums {
    double part[kMovementParts] = {};
    bool first = true;
    // The latest counted receipt so far: its date, document and line.
    bool hasLast = false;
    Stored lastDate;
    Stored lastBill;
    bool lastSnoNull = true;
    double lastSno = 0;
};

// Whether the receipt line in argv comes after the one kept (by date, then
// document number as VQTEXT orders it, then line; nulls first).
bool laterReceipt(const Sums& s, sqlite3_value** argv)
{
    int c = compareKeys(keyOf(argv[aDate]), s.lastDate.key());
    if (c != 0)
        return c > 0;
    const bool billNull = sqlite3_value_type(argv[aBillNo]) == SQLITE_NULL;
    const bool keptNull = s.lastBill.type == SQLITE_NULL;
    if (billNull != keptNull)
        return keptNull;
    if (!billNull) {
        const unsigned char* t = sqlite3_value_text(argv[aBillNo]);
        c = vqtext_compare_utf8(sqlite3_value_bytes(argv[aBillNo]), t, int(s.lastBill.bytes.size()), s.lastBill.bytes.data());
        if (c != 0)
            return c > 0;
    }
    const bool snoNull = sqlite3_value_type(argv[aSno]) == SQLITE_NULL;
    if (snoNull || s.lastSnoNull)
        return !snoNull && s.lastSnoNull;
    return sqlite3_value_double(argv[aSno]) > s.lastSno;
}

// The running sums of one group, made on its first line; null (and the
// statement failed) when SQLite has no memory for the slot.
template <typename T>
T* groupSums(sqlite3_context* ctx)
{
    auto** slot = static_cast<T**>(sqlite3_aggregate_context(ctx, sizeof(T*)));
    if (!slot) {
        sqlite3_result_error_nomem(ctx);
        return nullptr;
    }
    if (!*slot)
        *slot = new T;
    return *slot;
}

// The group's sums at its end, taken out of SQLite's slot; a group without
// lines gives null.
template <typename T>
std::unique_ptr<T> takeGroupSums(sqlite3_context* ctx)
{
    auto** slot = static_cast<T**>(sqlite3_aggregate_context(ctx, 0));
    std::unique_ptr<T> sums(slot ? *slot : nullptr);
    if (slot)
        *slot = nullptr;
    if (!sums)
        sqlite3_result_null(ctx);
    return sums;
}

void movementStep(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Sums* sums = groupSums<Sums>(ctx);
    if (!sums || argc != kArgs)
        return;
    Sums& s = *sums;

    const double qty = sqlite3_value_double(argv[aQty]);
    const double qty2 = sqlite3_value_double(argv[aQty2]);
    const double amt = sqlite3_value_double(argv[aAmt]);
    const double rate = sqlite3_value_double(argv[aRate]);
    const double taxp = sqlite3_value_double(argv[aTaxP]);
    const double mrp = sqlite3_value_double(argv[aMrp]);
    const bool cancelled = markIs(argv[aCancel], "Y");
    const bool in = markIs(argv[aRI], "R") || markIs(argv[aRI], "S");
    const bool out = !in && markIs(argv[aRI], "I");
    const bool pu = markIs(argv[aTc], "PU");
    const bool oi = !pu && markIs(argv[aTc], "OI");

    // Before the period or in it; a line without a date is in neither.
    bool before = false, during = false;
    if (sqlite3_value_type(argv[aDate]) != SQLITE_NULL && sqlite3_value_type(argv[aFrom]) != SQLITE_NULL) {
        before = compareKeys(keyOf(argv[aDate]), keyOf(argv[aFrom])) < 0;
        during = !before;
    }

    double* p = s.part;
    const int sign = cancelled ? 0 : in ? 1 : out ? -1 : 0;
    if (sign != 0) {
        p[mpClosing] += qty * sign;
        p[mpClosing2] += qty2 * sign;
        if (before) {
            p[mpOpening] += qty * sign;
            p[mpOpening2] += qty2 * sign;
        } else if (during) {
            const int part = sign > 0 ? mpReceived : mpIssued;
            p[part] += qty;
            p[part + 1] += qty2;
        }
    }
    const double lineRate = pu ? rate : 0;
    if (s.first) {
        p[mpLineMrp] = mrp;
        p[mpPurchaseRate] = lineRate;
        s.first = false;
    } else {
        p[mpLineMrp] = std::max(p[mpLineMrp], mrp);
        p[mpPurchaseRate] = std::max(p[mpPurchaseRate], lineRate);
    }
    if (!cancelled && (pu || oi)) {
        const double taxFactor = (100 + taxp) / 100.0;
        p[mpPurchaseAmount] += pu ? amt * taxFactor : rate * qty * taxFactor;
        if (oi && rate == 0)
            p[mpOpeningNoRateQty] += qty * taxFactor;
        p[mpPurchaseQty] += qty;
    }

    // A receipt counts for the last rate unless it or its document is cancelled.
    if (pu && !cancelled && sqlite3_value_int(argv[aDocCancelled]) != 1
        && sqlite3_value_type(argv[aDate]) != SQLITE_NULL && (!s.hasLast || laterReceipt(s, argv))) {
        s.hasLast = true;
        s.lastDate.take(argv[aDate]);
        s.lastBill.take(argv[aBillNo]);
        s.lastSnoNull = sqlite3_value_type(argv[aSno]) == SQLITE_NULL;
        s.lastSno = s.lastSnoNull ? 0 : sqlite3_value_double(argv[aSno]);
        p[mpLastRate] = rate * (100 + taxp) / 100.0 * (100 - sqlite3_value_double(argv[aDiscP])) / 100.0;
    }
}

void movementFinal(sqlite3_context* ctx)
{
    const std::unique_ptr<Sums> s = takeGroupSums<Sums>(ctx);
    if (!s)
        return;
    if (!s->hasLast)
        s->part[mpLastRate] = std::numeric_limits<double>::quiet_NaN();
    sqlite3_result_blob(ctx, s->part, int(sizeof s->part), SQLITE_TRANSIENT);
}

void partOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int i = sqlite3_value_int(argv[1]);
    if (sqlite3_value_type(argv[0]) != SQLITE_BLOB || sqlite3_value_bytes(argv[0]) != int(sizeof(double) * kMovementParts)
        || i < 0 || i >= kMovementParts) {
        sqlite3_result_null(ctx);
        return;
    }
    double v;
    std::memcpy(&v, static_cast<const char*>(sqlite3_value_blob(argv[0])) + sizeof(double) * size_t(i), sizeof v);
    if (std::isnan(v))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, v);
}

enum ExpiryArg { eaQty = 0, eaCancel, eaRI, eaTc, eaMrp, eaExpdt, eaBillNo, eaACode, eaPBillNo, kExpiryArgs };

struct ExpirySums {
    double balance = 0;
    double rate = 0;
    bool first = true;
    // epExpiry.. epLastVendor; null while none is seen
    Stored text[kExpiryParts - epExpiry];

    Stored& at(int part) { return text[part - epExpiry]; }
    // Keeps v in the part when it is lower (or, with higher, higher) than the kept value.
    void keep(int part, sqlite3_value* v, bool higher)
    {
        if (sqlite3_value_type(v) == SQLITE_NULL)
            return;
        Stored& s = at(part);
        if (s.type == SQLITE_NULL) {
            s.take(v);
            return;
        }
        const int c = compareKeys(keyOf(v), s.key());
        if (higher ? c > 0 : c < 0)
            s.take(v);
    }
};

void expiryStep(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    ExpirySums* sums = groupSums<ExpirySums>(ctx);
    if (!sums || argc != kExpiryArgs)
        return;
    ExpirySums& s = *sums;
    const bool cancelled = markIs(argv[eaCancel], "Y");
    const bool in = markIs(argv[eaRI], "R") || markIs(argv[eaRI], "S");
    const bool out = !in && markIs(argv[eaRI], "I");
    const int sign = cancelled ? 0 : in ? 1 : out ? -1 : 0;
    if (sign != 0)
        s.balance += sqlite3_value_double(argv[eaQty]) * sign;
    const bool pu = markIs(argv[eaTc], "PU");
    const bool received = pu || markIs(argv[eaTc], "CO") || markIs(argv[eaTc], "OI");
    const double rate = received ? sqlite3_value_double(argv[eaMrp]) : 0;
    s.rate = s.first ? rate : std::max(s.rate, rate);
    s.first = false;
    if (received)
        s.keep(epExpiry, argv[eaExpdt], false);
    if (pu) {
        s.keep(epFirstDoc, argv[eaBillNo], false);
        s.keep(epLastDoc, argv[eaBillNo], true);
        s.keep(epFirstVendor, argv[eaACode], false);
        s.keep(epLastVendor, argv[eaACode], true);
        s.keep(epPartyBill, argv[eaPBillNo], true);
    }
}

// The blob: balance and rate, then per kept value its type, number and text.
void expiryFinal(sqlite3_context* ctx)
{
    const std::unique_ptr<ExpirySums> s = takeGroupSums<ExpirySums>(ctx);
    if (!s)
        return;
    std::string out;
    auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    put(&s->balance, sizeof s->balance);
    put(&s->rate, sizeof s->rate);
    for (const Stored& v : s->text) {
        const int type = v.type;
        const quint32 size = quint32(v.bytes.size());
        put(&type, sizeof type);
        put(&v.num, sizeof v.num);
        put(&size, sizeof size);
        out += v.bytes;
    }
    sqlite3_result_blob(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void expiryPartOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int i = sqlite3_value_int(argv[1]);
    if (sqlite3_value_type(argv[0]) != SQLITE_BLOB || i < 0 || i >= kExpiryParts) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const char* end = p + sqlite3_value_bytes(argv[0]);
    auto get = [&p, end](void* to, size_t n) {
        if (size_t(end - p) < n)
            return false;
        std::memcpy(to, p, n);
        p += n;
        return true;
    };
    double d = 0;
    if (i < epExpiry) {
        if (!get(&d, sizeof d) || (i == epRate && !get(&d, sizeof d)))
            sqlite3_result_null(ctx);
        else
            sqlite3_result_double(ctx, d);
        return;
    }
    p += 2 * sizeof(double);
    for (int k = epExpiry; k <= i; ++k) {
        int type = SQLITE_NULL;
        quint32 size = 0;
        if (!get(&type, sizeof type) || !get(&d, sizeof d) || !get(&size, sizeof size) || size_t(end - p) < size) {
            sqlite3_result_null(ctx);
            return;
        }
        if (k == i) {
            if (type == SQLITE_INTEGER)
                sqlite3_result_int64(ctx, sqlite3_int64(d));
            else if (type == SQLITE_FLOAT)
                sqlite3_result_double(ctx, d);
            else if (type == SQLITE_TEXT)
                sqlite3_result_text(ctx, p, int(size), SQLITE_TRANSIENT);
            else if (type == SQLITE_BLOB)
                sqlite3_result_blob(ctx, p, int(size), SQLITE_TRANSIENT);
            else
                sqlite3_result_null(ctx);
            return;
        }
        p += size;
    }
}

// The valuation's last line of an item: the line of the latest moment, and
// of the lines at that moment the one of the higher rate. The caller passes
// a null moment for the lines that do not count.
struct LastLine {
    Stored when;
    double rate = 0, qty = 0, amt = 0;
};

void lastRateStep(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    LastLine* last = groupSums<LastLine>(ctx);
    if (!last || argc != 4 || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const double rate = sqlite3_value_double(argv[1]);
    if (last->when.type != SQLITE_NULL) {
        const int c = compareKeys(keyOf(argv[0]), last->when.key());
        if (c < 0 || (c == 0 && !(rate > last->rate)))
            return;
    }
    last->when.take(argv[0]);
    last->rate = rate;
    last->qty = sqlite3_value_double(argv[2]);
    last->amt = sqlite3_value_double(argv[3]);
}

// The line's amount over its quantity, else its rate; null without a line.
void lastRateFinal(sqlite3_context* ctx)
{
    const std::unique_ptr<LastLine> last = takeGroupSums<LastLine>(ctx);
    if (!last)
        return;
    if (last->when.type == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, last->qty > 0 ? last->amt / last->qty : last->rate);
}

// Registers a function pair once per connection: replacing a function makes
// SQLite expire every prepared statement of the connection (and it refuses
// while one runs).
bool addAggregatePair(sqlite3* h, const char* probe, const char* name, int args,
                      void (*step)(sqlite3_context*, int, sqlite3_value**), void (*final)(sqlite3_context*),
                      const char* partName, void (*part)(sqlite3_context*, int, sqlite3_value**))
{
    sqlite3_stmt* stmt = nullptr;
    const bool present = sqlite3_prepare_v2(h, probe, -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    if (present)
        return true;
    return sqlite3_create_function_v2(h, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, step, final,
                                      nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, partName, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, part, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

} // namespace

bool addExpiryFunctions(db::Connection& c)
{
    sqlite3* h = c.sqliteHandle();
    if (!h)
        return false;
    return addAggregatePair(h, "select vq_expiry(null, null, null, null, null, null, null, null, null), vq_expiry_part(null, 0)",
                            "vq_expiry", kExpiryArgs, expiryStep, expiryFinal, "vq_expiry_part", expiryPartOf);
}

bool addLastRateFunction(db::Connection& c)
{
    sqlite3* h = c.sqliteHandle();
    if (!h)
        return false;
    sqlite3_stmt* stmt = nullptr;
    const bool present = sqlite3_prepare_v2(h, "select vq_last_rate(null, null, null, null)", -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return present
           || sqlite3_create_function_v2(h, "vq_last_rate", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                         lastRateStep, lastRateFinal, nullptr) == SQLITE_OK;
}

bool addMovementFunctions(db::Connection& c)
{
    sqlite3* h = c.sqliteHandle();
    if (!h)
        return false;
    return addAggregatePair(h,
                            "select vq_movement(null, null, null, null, null, null, null, null, null, null, null, null, "
                            "null, null, null), vq_movement_part(null, 0)",
                            "vq_movement", kArgs, movementStep, movementFinal, "vq_movement_part", partOf);
}

} // namespace stockrep
