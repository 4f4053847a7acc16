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

/* Within this file, not through the library's exported name. */
static uint64_t hash_finish(uint64_t h)
{
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

uint64_t vqtext_key_hash_finish(uint64_t h)
{
    return hash_finish(h);
}

/* The key check's table. Entries live in chunks (no allocation per key),
 * their hot part first: what a ledger line reads and adds to fills the
 * first three cache lines, the kept row's side comes after. Short key texts
 * and dates are held in the entry itself, longer ones on the heap. */
#define KEY_INLINE 40
#define DATE_INLINE 24
#define CHUNK_BITS 10
#define CHUNK_ENTRIES ((size_t)1 << CHUNK_BITS)

typedef struct {
    unsigned char kind; /* as vqtext_check_value */
    uint32_t n;
    union {
        double number;
        unsigned char in[DATE_INLINE];
        unsigned char* heap;
    } u;
} key_date;

static const unsigned char* date_bytes(const key_date* d)
{
    return d->n > DATE_INLINE ? d->u.heap : d->u.in;
}

typedef struct {
    /* First cache line: what tells one key from another. */
    uint64_t hash;
    uint32_t parts[4];
    union {
        unsigned char in[KEY_INLINE];
        unsigned char* heap;
    } text;
    /* The next two: the lines' sums. */
    double n0;
    double sums0[VQTEXT_KEY_CHECK_FIGURES];
    /* The lines' absolute figures, for the figures lines of both signs make. */
    double absolute[2];
    key_date date0;
    unsigned char seen[2];
    /* The kept row. */
    double n1;
    double sums1[VQTEXT_KEY_CHECK_FIGURES];
    key_date date1;
    unsigned keptNull;
} key_entry;

#define ENTRY_STRIDE ((sizeof(key_entry) + 63) & ~(size_t)63)

static size_t key_total(const key_entry* e)
{
    return (size_t)e->parts[0] + e->parts[1] + e->parts[2] + e->parts[3];
}

static const unsigned char* key_text(const key_entry* e)
{
    return key_total(e) > KEY_INLINE ? e->text.heap : e->text.in;
}

struct vqtext_key_check {
    /* A slot: the low half of the entry's hash, then its index + 1 (0 for
     * an empty slot), so that neither a probe past another key nor a
     * doubling of the table reads an entry. */
    uint64_t* slots;
    size_t size, used;
    unsigned char** chunks; /* raw allocations */
    key_entry** chunkEntries; /* their 64-byte aligned starts */
    size_t chunkCount, chunkCap;
    size_t heapCount; /* texts and dates held on the heap */
};

static key_entry* entry_at(const vqtext_key_check* k, size_t i)
{
    return (key_entry*)((unsigned char*)k->chunkEntries[i >> CHUNK_BITS] + (i & (CHUNK_ENTRIES - 1)) * ENTRY_STRIDE);
}

vqtext_key_check* vqtext_key_check_new(void)
{
    vqtext_key_check* k = (vqtext_key_check*)calloc(1, sizeof(vqtext_key_check));
    if (!k)
        return NULL;
    k->size = 1024;
    k->slots = (uint64_t*)calloc(k->size, sizeof(uint64_t));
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
    for (size_t i = 0; k->heapCount && i < k->used; ++i) {
        key_entry* e = entry_at(k, i);
        if (key_total(e) > KEY_INLINE)
            free(e->text.heap);
        if (e->date0.kind >= 2 && e->date0.n > DATE_INLINE)
            free(e->date0.u.heap);
        if (e->date1.kind >= 2 && e->date1.n > DATE_INLINE)
            free(e->date1.u.heap);
    }
    for (size_t c = 0; c < k->chunkCount; ++c)
        free(k->chunks[c]);
    free(k->chunks);
    free(k->chunkEntries);
    free(k->slots);
    free(k);
}

static int grow(vqtext_key_check* k)
{
    const size_t size = k->size * 2;
    uint64_t* slots = (uint64_t*)calloc(size, sizeof(uint64_t));
    if (!slots)
        return 0;
    for (size_t i = 0; i < k->size; ++i) {
        const uint64_t s = k->slots[i];
        if (!s)
            continue;
        const uint64_t h = size - 1 <= UINT32_MAX ? s >> 32 : entry_at(k, (size_t)(uint32_t)s - 1)->hash;
        size_t at = (size_t)h & (size - 1);
        while (slots[at])
            at = (at + 1) & (size - 1);
        slots[at] = s;
    }
    free(k->slots);
    k->slots = slots;
    k->size = size;
    return 1;
}

/* A fresh entry at index k->used (zeroed), or NULL when out of memory. */
static key_entry* new_entry(vqtext_key_check* k)
{
    const size_t i = k->used;
    if (i >= (size_t)UINT32_MAX - 1)
        return NULL;
    if ((i >> CHUNK_BITS) == k->chunkCount) {
        if (k->chunkCount == k->chunkCap) {
            const size_t cap = k->chunkCap ? k->chunkCap * 2 : 16;
            unsigned char** chunks = (unsigned char**)realloc(k->chunks, cap * sizeof(unsigned char*));
            if (!chunks)
                return NULL;
            k->chunks = chunks;
            key_entry** starts = (key_entry**)realloc(k->chunkEntries, cap * sizeof(key_entry*));
            if (!starts)
                return NULL;
            k->chunkEntries = starts;
            k->chunkCap = cap;
        }
        unsigned char* raw = (unsigned char*)malloc(CHUNK_ENTRIES * ENTRY_STRIDE + 63);
        if (!raw)
            return NULL;
        k->chunks[k->chunkCount] = raw;
        k->chunkEntries[k->chunkCount] = (key_entry*)(raw + ((64 - ((uintptr_t)raw & 63)) & 63));
        ++k->chunkCount;
    }
    key_entry* e = entry_at(k, i);
    memset(e, 0, sizeof *e);
    return e;
}

/* The table's hash of a key: the four texts eight bytes at a time, each
 * round a multiply and a shift, then the same finish as the key hash. The
 * bytes decide whether two keys are one. */
#define LOOKUP_MUL 0x9e3779b97f4a7c15ull

static uint64_t lookup_round(uint64_t h, uint64_t w)
{
    h = (h ^ w) * LOOKUP_MUL;
    return h ^ (h >> 32);
}

static uint64_t load64(const unsigned char* p)
{
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
}

static uint64_t load32(const unsigned char* p)
{
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

/* A text of fewer than eight bytes (n > 0) as one word, its bytes read whole
 * (overlapping where short): the length is hashed apart. */
static uint64_t short_word(const unsigned char* s, size_t n)
{
    if (n >= 4)
        return load32(s) | (load32(s + n - 4) << 32);
    return (uint64_t)s[0] | ((uint64_t)s[n >> 1] << 8) | ((uint64_t)s[n - 1] << 16);
}

static uint64_t lookup_hash(const unsigned char* const keys[4], const uint32_t lengths[4])
{
    uint64_t h = lookup_round(0x243f6a8885a308d3ull, (uint64_t)lengths[0] | ((uint64_t)lengths[1] << 32));
    h = lookup_round(h, (uint64_t)lengths[2] | ((uint64_t)lengths[3] << 32));
    for (int p = 0; p < 4; ++p) {
        const unsigned char* s = keys[p];
        size_t n = lengths[p];
        if (n >= 8) {
            for (; n > 8; s += 8, n -= 8)
                h = lookup_round(h, load64(s));
            h = lookup_round(h, load64(s + n - 8));
        } else if (n) {
            h = lookup_round(h, short_word(s, n));
        }
    }
    return hash_finish(h);
}

/* Whether n bytes are the same, read as words where they can be. */
static int same_bytes(const unsigned char* a, const unsigned char* b, size_t n)
{
    if (n >= 8) {
        for (; n > 8; a += 8, b += 8, n -= 8)
            if (load64(a) != load64(b))
                return 0;
        return load64(a + n - 8) == load64(b + n - 8);
    }
    return n == 0 || short_word(a, n) == short_word(b, n);
}

static int same_key(const key_entry* e, const unsigned char* const keys[4], const uint32_t lengths[4])
{
    if (e->parts[0] != lengths[0] || e->parts[1] != lengths[1] || e->parts[2] != lengths[2] || e->parts[3] != lengths[3])
        return 0;
    const unsigned char* t = key_text(e);
    for (int i = 0; i < 4; ++i) {
        if (!same_bytes(t, keys[i], lengths[i]))
            return 0;
        t += lengths[i];
    }
    return 1;
}

/* <0, 0, >0 as SQLite orders two values of a column without a collation. */
static int compare_values(const key_date* a, const vqtext_check_value* b)
{
    if (a->kind != b->kind)
        return a->kind < b->kind ? -1 : 1;
    if (a->kind == 0)
        return 0;
    if (a->kind == 1)
        return a->u.number < b->number ? -1 : a->u.number > b->number ? 1 : 0;
    const size_t la = a->n;
    const size_t n = la < b->n ? la : b->n;
    const int c = n ? memcmp(date_bytes(a), b->bytes, n) : 0;
    if (c != 0)
        return c;
    return la < b->n ? -1 : la > b->n ? 1 : 0;
}

static int set_date(vqtext_key_check* k, key_date* slot, const vqtext_check_value* d)
{
    if (slot->kind >= 2 && slot->n > DATE_INLINE) {
        free(slot->u.heap);
        --k->heapCount;
    }
    slot->kind = 0;
    slot->n = 0;
    if (d->kind == 1) {
        slot->u.number = d->number;
    } else if (d->kind >= 2) {
        if (d->n > UINT32_MAX)
            return 0;
        if (d->n > DATE_INLINE) {
            unsigned char* p = (unsigned char*)malloc(d->n);
            if (!p)
                return 0;
            memcpy(p, d->bytes, d->n);
            slot->u.heap = p;
            ++k->heapCount;
        } else if (d->n) {
            memcpy(slot->u.in, d->bytes, d->n);
        }
        slot->n = (uint32_t)d->n;
    }
    slot->kind = (unsigned char)d->kind;
    return 1;
}

int vqtext_key_check_add(vqtext_key_check* k, int side, const unsigned char* const keys[4], const size_t keyLengths[4],
                         double n, const double figures[VQTEXT_KEY_CHECK_FIGURES], unsigned figureNull,
                         const vqtext_check_value* date)
{
    side = side ? 1 : 0;
    uint32_t lengths[4];
    size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        if (keyLengths[i] > UINT32_MAX)
            return 0;
        lengths[i] = (uint32_t)keyLengths[i];
        total += keyLengths[i];
    }
    const uint64_t h = lookup_hash(keys, lengths);
    const uint64_t tag = h << 32;
    size_t at = (size_t)h & (k->size - 1);
    key_entry* e = NULL;
    uint64_t s;
    while ((s = k->slots[at]) != 0) {
        if ((s & 0xffffffff00000000ull) == tag) {
            key_entry* c = entry_at(k, (size_t)(uint32_t)s - 1);
            if (c->hash == h && same_key(c, keys, lengths)) {
                e = c;
                break;
            }
        }
        at = (at + 1) & (k->size - 1);
    }
    if (!e) {
        e = new_entry(k);
        if (!e)
            return 0;
        unsigned char* t = e->text.in;
        if (total > KEY_INLINE) {
            t = (unsigned char*)malloc(total);
            if (!t)
                return 0;
            e->text.heap = t;
            ++k->heapCount;
        }
        for (int i = 0; i < 4; ++i) {
            if (lengths[i])
                memcpy(t, keys[i], lengths[i]);
            t += lengths[i];
            e->parts[i] = lengths[i];
        }
        e->hash = h;
        k->slots[at] = tag | (uint64_t)(k->used + 1);
        if (++k->used * 2 > k->size && !grow(k))
            return 0;
    }
    if (side == 0) {
        e->n0 += n;
        if (!figureNull) {
            for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i)
                e->sums0[i] += figures[i];
            e->absolute[0] += fabs(figures[0]);
            e->absolute[1] += fabs(figures[7]);
        } else {
            for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i) {
                if (figureNull & (1u << i))
                    continue;
                e->sums0[i] += figures[i];
                if (VQTEXT_KEY_CHECK_SIGNED(i))
                    e->absolute[i ? 1 : 0] += fabs(figures[i]);
            }
        }
        /* The latest date of the lines. */
        if (!e->seen[0] || compare_values(&e->date0, date) < 0)
            if (!set_date(k, &e->date0, date))
                return 0;
    } else {
        /* A key has one kept row; a second one (a table without its unique
         * key) makes the key differ. */
        if (e->seen[1])
            e->keptNull = ~0u;
        e->n1 = n;
        for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i)
            e->sums1[i] = figures[i];
        e->keptNull |= figureNull;
        if (!set_date(k, &e->date1, date))
            return 0;
    }
    e->seen[side] = 1;
    return 1;
}

/* A mark of ASCII alone as the collation sees it: without its trailing
 * blanks, folded, its one or two bytes packed with its length; MARK_NONE
 * for an empty or a longer one, which no mark is; MARK_EXACT when it holds
 * a byte beyond ASCII, for the collation itself to compare. */
#define MARK_NONE 0u
#define MARK_EXACT 0xffffffffu
#define MARK1(a) (((unsigned)(a) + 32u) | (1u << 16))
#define MARK2(a, b) (((unsigned)(a) + 32u) | (((unsigned)(b) + 32u) << 8) | (2u << 16))

static unsigned ascii_fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned)c + 32u : c;
}

static unsigned mark_code(const unsigned char* t, size_t n)
{
    if (n == 1 && t[0] < 0x80)
        return t[0] == ' ' ? MARK_NONE : ascii_fold(t[0]) | (1u << 16);
    if (n == 2 && t[0] < 0x80 && t[1] < 0x80 && t[1] != ' ')
        return ascii_fold(t[0]) | (ascii_fold(t[1]) << 8) | (2u << 16);
    size_t m = n;
    while (m > 0 && t[m - 1] == ' ')
        --m;
    for (size_t i = 0; i < m; ++i)
        if (t[i] >= 0x80)
            return MARK_EXACT;
    if (m == 1)
        return ascii_fold(t[0]) | (1u << 16);
    if (m == 2)
        return ascii_fold(t[0]) | (ascii_fold(t[1]) << 8) | (2u << 16);
    return MARK_NONE;
}

/* Which of the marks (upper-case ASCII, distinct under the collation) a
 * line's mark is, as the collation compares; -1 for none or a missing one. */
static int mark_index(const unsigned char* t, size_t n, const char* const* marks, const unsigned* codes, int count)
{
    if (!t)
        return -1;
    const unsigned code = mark_code(t, n);
    if (code == MARK_EXACT) {
        for (int j = 0; j < count; ++j)
            if (vqtext_compare_utf8((int)n, t, (int)strlen(marks[j]), marks[j]) == 0)
                return j;
        return -1;
    }
    for (int j = 0; j < count; ++j)
        if (code == codes[j])
            return j;
    return -1;
}

void vqtext_line_figures(double qty, double amt, double rate, int rateNull, double taxp, const unsigned char* cancel,
                         size_t cancelLength, const unsigned char* ri, size_t riLength, const unsigned char* tc,
                         size_t tcLength, double out[VQTEXT_KEY_CHECK_FIGURES])
{
    static const char* const cancelMarks[] = {"Y"};
    static const unsigned cancelCodes[] = {MARK1('Y')};
    static const char* const riMarks[] = {"I", "R", "S"};
    static const unsigned riCodes[] = {MARK1('I'), MARK1('R'), MARK1('S')};
    static const char* const tcMarks[] = {"OI", "RS", "FR", "PU"};
    static const unsigned tcCodes[] = {MARK2('O', 'I'), MARK2('R', 'S'), MARK2('F', 'R'), MARK2('P', 'U')};
    const int cancelled = mark_index(cancel, cancelLength, cancelMarks, cancelCodes, 1) == 0;
    const int r = cancelled ? -1 : mark_index(ri, riLength, riMarks, riCodes, 3);
    const int t = cancelled ? -1 : mark_index(tc, tcLength, tcMarks, tcCodes, 4);
    const int live = !cancelled;
    const double sign = cancelled ? 0.0 : r == 0 ? -1.0 : (r == 1 || r == 2) ? 1.0 : 0.0;
    const double tax = (100.0 + taxp) / 100.0;
    const int noRate = rateNull || rate == 0;
    const int opening = t == 0 && live;
    const int ratedIn = r == 1 && (t == 1 || t == 2) && live && !noRate;
    out[0] = qty * sign;
    out[1] = t == 3 && live ? amt * tax : 0;
    out[2] = opening && !noRate ? rate * qty * tax : 0;
    out[3] = opening && noRate ? qty * tax : 0;
    out[4] = (t == 3 || t == 0) && live ? qty : 0;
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
    if (!e->seen[0] || !e->seen[1] || e->keptNull || e->n0 != e->n1)
        return 1;
    /* The kept date is no earlier than the lines' latest (a line taken out
     * leaves it). */
    const vqtext_check_value lines = {e->date0.kind, e->date0.kind == 1 ? e->date0.u.number : 0, date_bytes(&e->date0),
                                      e->date0.n};
    if (e->date1.kind == 0 || compare_values(&e->date1, &lines) < 0)
        return 1;
    for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i)
        if (!vqtext_key_check_same(e->sums1[i], e->sums0[i],
                                   VQTEXT_KEY_CHECK_SIGNED(i) ? e->absolute[i ? 1 : 0] : fabs(e->sums0[i])))
            return 1;
    return 0;
}

char* vqtext_key_check_result(const vqtext_key_check* k, size_t* length)
{
    size_t cap = 64, len = 0;
    char* out = (char*)malloc(cap);
    if (!out)
        return NULL;
    size_t first = 0;
    while (k && first < k->used && !differs(entry_at(k, first)))
        ++first;
    if (!k || first == k->used) {
        out[0] = 0;
        if (length)
            *length = 0;
        return out;
    }
    /* The keys as they first came. */
    for (size_t s = first; s < k->used; ++s) {
        const key_entry* e = entry_at(k, s);
        if (!differs(e))
            continue;
        const unsigned char* t = key_text(e);
        for (int i = 0; i < 4; ++i) {
            char head[32];
            const size_t part = e->parts[i];
            const int hn = snprintf(head, sizeof head, "%zu:", part);
            while (len + (size_t)hn + part + 1 > cap) {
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
            if (part)
                memcpy(out + len, t, part);
            len += part;
            t += part;
        }
    }
    out[len] = 0;
    if (length)
        *length = len;
    return out;
}
