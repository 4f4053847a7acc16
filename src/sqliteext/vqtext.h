/* The text comparison of VQ Store's SQLite databases (collation VQTEXT):
 * without regard to case and blind to trailing blanks. Plain C, so that the
 * program and the loadable extension for other SQLite tools compile the very
 * same rule. */
#ifndef VQTEXT_H
#define VQTEXT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VQTEXT_COLLATION "VQTEXT"

/* The simple case folding of one code point (the folding Qt applies in its
 * case-insensitive comparison; the table is generated from Qt at build time). */
uint32_t vqtext_fold(uint32_t cp);

/* <0, 0 or >0. Trailing spaces (U+0020) are ignored; the rest is compared
 * character by character after folding, in the order of the UTF-16 forms (as
 * QString compares), a shorter text first when it is the start of the longer
 * one. An invalid UTF-8 byte counts as U+FFFD. */
int vqtext_compare_utf8(int n1, const void* a, int n2, const void* b);
int vqtext_compare_utf16(size_t n1, const uint16_t* a, size_t n2, const uint16_t* b);

/* A 64-bit hash of a key made of several texts (a text's bytes, then a
 * separator byte no UTF-8 text holds), mixed so that neighbouring keys
 * (the same length, the same last letter) land far apart. Start with
 * VQTEXT_KEY_HASH_START, add each part, then finish. */
#define VQTEXT_KEY_HASH_START 0xcbf29ce484222325ull
uint64_t vqtext_key_hash_add(uint64_t h, const void* bytes, size_t n);
uint64_t vqtext_key_hash_finish(uint64_t h);

/* The SQL aggregate vq_key_check(side, store, group, item, batch, n, f1..f8,
 * date): the start's balance check. Side 0 rows are ledger lines (n = 1, the
 * line's figures, its date), side 1 rows the kept balance rows (n = the kept
 * count, the kept figures, the kept latest date); the four texts make the
 * key (NULL counting as empty, compared byte for byte). Each key's lines are
 * summed apart and compared with its kept row: the count exactly, the
 * latest date no later than the kept one, and each figure within
 * VQTEXT_KEY_CHECK_ABS plus VQTEXT_KEY_CHECK_REL of the key's own lines'
 * magnitude (the drift of sums kept by additions): the sum of their absolute
 * figures for the closing and the amount, which lines of both signs make,
 * the size of their sum for the receipts' figures; a
 * non-finite figure matches only the same non-finite figure, a kept figure
 * that is NULL matches nothing. The result is the differing keys as text:
 * per key its four texts, each as its length in bytes, ':', the bytes; an
 * empty text when every key agrees. */
#define VQTEXT_KEY_CHECK_FUNCTION "vq_key_check"
#define VQTEXT_KEY_CHECK_FIGURES 8
#define VQTEXT_KEY_CHECK_ARGS (7 + VQTEXT_KEY_CHECK_FIGURES)
#define VQTEXT_KEY_CHECK_ABS 1e-9
#define VQTEXT_KEY_CHECK_REL (1.0 / 4398046511104.0) /* 2^-42 */
/* The figures lines of both signs make: the closing (0) and the amount (7). */
#define VQTEXT_KEY_CHECK_SIGNED(i) ((i) == 0 || (i) == 7)

/* vq_key_check_ledger, with the same arguments (side 0, a ledger line), reads
 * the kept rows itself at its end with this statement, in the statement's
 * own read of the database (one moment of both tables), and answers as
 * vq_key_check: one scan of the ledger with no rows passed between. */
#define VQTEXT_KEY_CHECK_LEDGER_FUNCTION "vq_key_check_ledger"
#define VQTEXT_KEY_CHECK_KEPT_SQL                                                                                       \
    "select gcode, igrp, icode, batch, nlines, closing, puramt, oirated, oiunrated, purqty, inamt, inqty, amount, " \
    "lastdate from StockBalance"

/* A value as the check compares dates: kind 0 NULL, 1 a number, 2 a text,
 * 3 bytes (SQLite's order of kinds; texts and bytes compared byte by byte). */
typedef struct {
    int kind;
    double number;
    const unsigned char* bytes;
    size_t n;
} vqtext_check_value;

typedef struct vqtext_key_check vqtext_key_check;
vqtext_key_check* vqtext_key_check_new(void);
/* One row; figureNull marks the figures that are NULL (bit i for figure i).
 * Returns 0 when out of memory. */
int vqtext_key_check_add(vqtext_key_check* k, int side, const unsigned char* const keys[4], const size_t keyLengths[4],
                         double n, const double figures[VQTEXT_KEY_CHECK_FIGURES], unsigned figureNull,
                         const vqtext_check_value* date);
/* The differing keys (see above), malloc'd and 0-terminated; its length in
 * *length. NULL when out of memory. */
char* vqtext_key_check_result(const vqtext_key_check* k, size_t* length);
void vqtext_key_check_free(vqtext_key_check* k);
/* A ledger line's eight figures (the kept columns' order: closing, puramt,
 * oirated, oiunrated, purqty, inamt, inqty, amount) from its quantity,
 * amount, rate and tax (NULL counting as 0) and its marks (cancel, RI, tc;
 * NULL where missing), the marks compared as the collation compares. The
 * same figures as the program's SQL for a line. */
void vqtext_line_figures(double qty, double amt, double rate, int rateNull, double taxp, const unsigned char* cancel,
                         size_t cancelLength, const unsigned char* ri, size_t riLength, const unsigned char* tc,
                         size_t tcLength, double out[VQTEXT_KEY_CHECK_FIGURES]);
/* Whether a kept figure holds the sum of a key's lines (see above). */
int vqtext_key_check_same(double kept, double lines, double absolute);

/* The signature of sqlite3_create_collation's comparison. */
int vqtext_collate(void* unused, int n1, const void* a, int n2, const void* b);

#ifdef __cplusplus
}
#endif

#endif
