#include "vqtext.h"

#include <stdio.h>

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

void vqtext_key_sums_add(vqtext_key_sums* s, uint64_t finishedHash, double n, double q, double a)
{
    const long double w = (long double)((finishedHash & 0x7fffffffu) + 1);
    const long double v = (long double)(((finishedHash >> 31) & 0x7fffffffu) + 1);
    s->n += n;
    s->wq += w * q;
    s->wa += w * a;
    s->vq += v * q;
    s->va += v * a;
}

void vqtext_key_sums_text(const vqtext_key_sums* s, char* out)
{
    snprintf(out, VQTEXT_KEY_SUMS_TEXT, "%.21Lg %.21Lg %.21Lg %.21Lg %.21Lg", s->n, s->wq, s->wa, s->vq, s->va);
}
