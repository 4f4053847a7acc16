#include "vqtext.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vqtext_fold_table.h" /* generated: vqtext_fold_from[], vqtext_fold_to[], VQTEXT_FOLD_COUNT */

uint32_t vqtext_fold(uint32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    size_t lo = 0, hi = VQTEXT_FOLD_COUNT;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (vqtext_fold_from[mid] < cp)
            lo = mid + 1;
        else
            hi = mid;
    }
    return (lo < VQTEXT_FOLD_COUNT && vqtext_fold_from[lo] == cp) ? vqtext_fold_to[lo] : cp;
}

/* Folded code points are compared in the order of their UTF-16 forms, as Qt
 * compares texts: characters beyond U+FFFF (surrogate pairs) sort before
 * U+E000..U+FFFF. */
static uint32_t order_key(uint32_t cp)
{
    cp = vqtext_fold(cp);
    return (cp >= 0xE000 && cp <= 0xFFFF) ? cp + 0x200000u : cp;
}

/* Decodes the code point at *i and moves past it. */
static uint32_t next_utf8(const unsigned char* s, size_t n, size_t* i)
{
    const unsigned char c = s[*i];
    uint32_t cp;
    size_t len;
    uint32_t min;
    if (c < 0x80) {
        ++*i;
        return c;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++*i;
        return 0xFFFD;
    }
    if (*i + len > n) {
        ++*i;
        return 0xFFFD;
    }
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = s[*i + k];
        if ((cc & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++*i;
        return 0xFFFD;
    }
    *i += len;
    return cp;
}

static uint32_t next_utf16(const uint16_t* s, size_t n, size_t* i)
{
    const uint16_t c = s[*i];
    ++*i;
    if (c >= 0xD800 && c <= 0xDBFF && *i < n && s[*i] >= 0xDC00 && s[*i] <= 0xDFFF) {
        const uint32_t cp = 0x10000u + (((uint32_t)c - 0xD800u) << 10) + ((uint32_t)s[*i] - 0xDC00u);
        ++*i;
        return cp;
    }
    return c; /* a lone surrogate compares as itself, as in QString */
}

int vqtext_compare_utf8(int n1, const void* p1, int n2, const void* p2)
{
    const unsigned char* a = (const unsigned char*)p1;
    const unsigned char* b = (const unsigned char*)p2;
    size_t la = n1 > 0 ? (size_t)n1 : 0, lb = n2 > 0 ? (size_t)n2 : 0;
    while (la > 0 && a[la - 1] == ' ')
        --la;
    while (lb > 0 && b[lb - 1] == ' ')
        --lb;
    size_t i = 0, j = 0;
    while (i < la && j < lb) {
        const uint32_t ca = order_key(next_utf8(a, la, &i));
        const uint32_t cb = order_key(next_utf8(b, lb, &j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < la)
        return 1;
    if (j < lb)
        return -1;
    return 0;
}

int vqtext_compare_utf16(size_t la, const uint16_t* a, size_t lb, const uint16_t* b)
{
    while (la > 0 && a[la - 1] == ' ')
        --la;
    while (lb > 0 && b[lb - 1] == ' ')
        --lb;
    size_t i = 0, j = 0;
    while (i < la && j < lb) {
        const uint32_t ca = order_key(next_utf16(a, la, &i));
        const uint32_t cb = order_key(next_utf16(b, lb, &j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < la)
        return 1;
    if (j < lb)
        return -1;
    return 0;
}

int vqtext_collate(void* unused, int n1, const void* a, int n2, const void* b)
{
    (void)unused;
    return vqtext_compare_utf8(n1, a, n2, b);
}

uint64_t vqtext_key_hash_add(uint64_t h, const void* bytes, size_t n)
{
    const unsigned char* s = (const unsigned char*)bytes;
    for (size_t i = 0; i < n; ++i) {
        h ^= s[i];
        h *= 0x100000001b3ull;
    }
    /* 0xFF never occurs in UTF-8: "AB","C" and "A","BC" differ. */
    h ^= 0xFFu;
    h *= 0x100000001b3ull;
    return h;
}

uint64_t vqtext_key_hash_finish(uint64_t h)
{
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

/* One key of the check: its texts (the four parts one after another), the
 * lines' side and the kept side. */
typedef struct {
    uint64_t hash;
    unsigned char* text;
    size_t parts[4];
    int seen[2];
    double n[2];
    double sums[2][VQTEXT_KEY_CHECK_FIGURES];
    double absolute[VQTEXT_KEY_CHECK_FIGURES];
    unsigned keptNull;
    int dateKind[2];
    double dateNumber[2];
    unsigned char* dateBytes[2];
    size_t dateLength[2];
} key_entry;

struct vqtext_key_check {
    key_entry** slots;
    size_t size, used;
};

vqtext_key_check* vqtext_key_check_new(void)
{
    vqtext_key_check* k = (vqtext_key_check*)calloc(1, sizeof(vqtext_key_check));
    if (!k)
        return NULL;
    k->size = 1024;
    k->slots = (key_entry**)calloc(k->size, sizeof(key_entry*));
    if (!k->slots) {
        free(k);
        return NULL;
    }
    return k;
}

void vqtext_key_check_free(vqtext_key_check* k)
{
    if (!k)
        return;
    for (size_t i = 0; i < k->size; ++i) {
        key_entry* e = k->slots[i];
        if (!e)
            continue;
        free(e->text);
        free(e->dateBytes[0]);
        free(e->dateBytes[1]);
        free(e);
    }
    free(k->slots);
    free(k);
}

static int grow(vqtext_key_check* k)
{
    const size_t size = k->size * 2;
    key_entry** slots = (key_entry**)calloc(size, sizeof(key_entry*));
    if (!slots)
        return 0;
    for (size_t i = 0; i < k->size; ++i) {
        key_entry* e = k->slots[i];
        if (!e)
            continue;
        size_t at = (size_t)e->hash & (size - 1);
        while (slots[at])
            at = (at + 1) & (size - 1);
        slots[at] = e;
    }
    free(k->slots);
    k->slots = slots;
    k->size = size;
    return 1;
}

static int same_key(const key_entry* e, const unsigned char* const keys[4], const size_t lengths[4])
{
    const unsigned char* t = e->text;
    for (int i = 0; i < 4; ++i) {
        if (e->parts[i] != lengths[i] || (lengths[i] && memcmp(t, keys[i], lengths[i]) != 0))
            return 0;
        t += lengths[i];
    }
    return 1;
}

/* <0, 0, >0 as SQLite orders two values of a column without a collation. */
static int compare_values(int ka, double na, const unsigned char* ba, size_t la, const vqtext_check_value* b)
{
    if (ka != b->kind)
        return ka < b->kind ? -1 : 1;
    if (ka == 0)
        return 0;
    if (ka == 1)
        return na < b->number ? -1 : na > b->number ? 1 : 0;
    const size_t n = la < b->n ? la : b->n;
    const int c = n ? memcmp(ba, b->bytes, n) : 0;
    if (c != 0)
        return c;
    return la < b->n ? -1 : la > b->n ? 1 : 0;
}

static int set_date(key_entry* e, int side, const vqtext_check_value* d)
{
    free(e->dateBytes[side]);
    e->dateBytes[side] = NULL;
    e->dateLength[side] = 0;
    e->dateKind[side] = d->kind;
    e->dateNumber[side] = d->number;
    if (d->kind >= 2) {
        e->dateBytes[side] = (unsigned char*)malloc(d->n ? d->n : 1);
        if (!e->dateBytes[side])
            return 0;
        if (d->n)
            memcpy(e->dateBytes[side], d->bytes, d->n);
        e->dateLength[side] = d->n;
    }
    return 1;
}

int vqtext_key_check_add(vqtext_key_check* k, int side, const unsigned char* const keys[4], const size_t keyLengths[4],
                         double n, const double figures[VQTEXT_KEY_CHECK_FIGURES], unsigned figureNull,
                         const vqtext_check_value* date)
{
    side = side ? 1 : 0;
    uint64_t h = VQTEXT_KEY_HASH_START;
    for (int i = 0; i < 4; ++i)
        h = vqtext_key_hash_add(h, keys[i], keyLengths[i]);
    h = vqtext_key_hash_finish(h);
    size_t at = (size_t)h & (k->size - 1);
    key_entry* e;
    while ((e = k->slots[at]) != NULL && !(e->hash == h && same_key(e, keys, keyLengths)))
        at = (at + 1) & (k->size - 1);
    if (!e) {
        e = (key_entry*)calloc(1, sizeof(key_entry));
        if (!e)
            return 0;
        size_t total = 0;
        for (int i = 0; i < 4; ++i)
            total += keyLengths[i];
        e->text = (unsigned char*)malloc(total ? total : 1);
        if (!e->text) {
            free(e);
            return 0;
        }
        unsigned char* t = e->text;
        for (int i = 0; i < 4; ++i) {
            if (keyLengths[i])
                memcpy(t, keys[i], keyLengths[i]);
            t += keyLengths[i];
            e->parts[i] = keyLengths[i];
        }
        e->hash = h;
        k->slots[at] = e;
        if (++k->used * 2 > k->size && !grow(k))
            return 0;
    }
    if (side == 0) {
        e->n[0] += n;
        for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i) {
            if (figureNull & (1u << i))
                continue;
            e->sums[0][i] += figures[i];
            e->absolute[i] += fabs(figures[i]);
        }
        /* The latest date of the lines. */
        if (!e->seen[0] || compare_values(e->dateKind[0], e->dateNumber[0], e->dateBytes[0], e->dateLength[0], date) < 0)
            if (!set_date(e, 0, date))
                return 0;
    } else {
        /* A key has one kept row; a second one (a table without its unique
         * key) makes the key differ. */
        if (e->seen[1])
            e->keptNull = ~0u;
        e->n[1] = n;
        for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i)
            e->sums[1][i] = figures[i];
        e->keptNull |= figureNull;
        if (!set_date(e, 1, date))
            return 0;
    }
    e->seen[side] = 1;
    return 1;
}

static int mark_is(const unsigned char* t, size_t n, const char* mark)
{
    return t && vqtext_compare_utf8((int)n, t, (int)strlen(mark), mark) == 0;
}

void vqtext_line_figures(double qty, double amt, double rate, int rateNull, double taxp, const unsigned char* cancel,
                         size_t cancelLength, const unsigned char* ri, size_t riLength, const unsigned char* tc,
                         size_t tcLength, double out[VQTEXT_KEY_CHECK_FIGURES])
{
    const int cancelled = mark_is(cancel, cancelLength, "Y");
    const int live = !cancelled;
    const double sign = cancelled                     ? 0.0
                        : mark_is(ri, riLength, "I")  ? -1.0
                        : (mark_is(ri, riLength, "R") || mark_is(ri, riLength, "S")) ? 1.0
                                                      : 0.0;
    const double tax = (100.0 + taxp) / 100.0;
    const int noRate = rateNull || rate == 0;
    const int opening = mark_is(tc, tcLength, "OI") && live;
    const int ratedIn = mark_is(ri, riLength, "R") && (mark_is(tc, tcLength, "RS") || mark_is(tc, tcLength, "FR")) && live
                        && !noRate;
    out[0] = qty * sign;
    out[1] = mark_is(tc, tcLength, "PU") && live ? amt * tax : 0;
    out[2] = opening && !noRate ? rate * qty * tax : 0;
    out[3] = opening && noRate ? qty * tax : 0;
    out[4] = (mark_is(tc, tcLength, "PU") || mark_is(tc, tcLength, "OI")) && live ? qty : 0;
    out[5] = ratedIn ? rate * qty : 0;
    out[6] = ratedIn ? qty : 0;
    out[7] = amt * sign;
}

int vqtext_key_check_same(double kept, double lines, double absolute)
{
    if (isnan(kept) || isnan(lines))
        return isnan(kept) && isnan(lines);
    if (isinf(kept) || isinf(lines) || isinf(absolute))
        return kept == lines;
    return fabs(kept - lines) <= VQTEXT_KEY_CHECK_ABS + VQTEXT_KEY_CHECK_REL * absolute;
}

static int differs(const key_entry* e)
{
    if (!e->seen[0] || !e->seen[1] || e->keptNull || e->n[0] != e->n[1])
        return 1;
    /* The kept date is no earlier than the lines' latest (a line taken out
     * leaves it). */
    const vqtext_check_value lines = {e->dateKind[0], e->dateNumber[0], e->dateBytes[0], e->dateLength[0]};
    if (e->dateKind[1] == 0 || compare_values(e->dateKind[1], e->dateNumber[1], e->dateBytes[1], e->dateLength[1], &lines) < 0)
        return 1;
    for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i)
        if (!vqtext_key_check_same(e->sums[1][i], e->sums[0][i], VQTEXT_KEY_CHECK_SIGNED(i) ? e->absolute[i] : fabs(e->sums[0][i])))
            return 1;
    return 0;
}

char* vqtext_key_check_result(const vqtext_key_check* k, size_t* length)
{
    size_t cap = 64, len = 0;
    char* out = (char*)malloc(cap);
    if (!out)
        return NULL;
    for (size_t s = 0; k && s < k->size; ++s) {
        const key_entry* e = k->slots[s];
        if (!e || !differs(e))
            continue;
        const unsigned char* t = e->text;
        for (int i = 0; i < 4; ++i) {
            char head[32];
            const int hn = snprintf(head, sizeof head, "%zu:", e->parts[i]);
            while (len + (size_t)hn + e->parts[i] + 1 > cap) {
                char* more = (char*)realloc(out, cap * 2);
                if (!more) {
                    free(out);
                    return NULL;
                }
                out = more;
                cap *= 2;
            }
            memcpy(out + len, head, (size_t)hn);
            len += (size_t)hn;
            if (e->parts[i])
                memcpy(out + len, t, e->parts[i]);
            len += e->parts[i];
            t += e->parts[i];
        }
    }
    out[len] = 0;
    if (length)
        *length = len;
    return out;
}
