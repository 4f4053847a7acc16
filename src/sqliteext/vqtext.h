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

/* The SQL aggregate vq_key_sums(store, group, item, batch, n, q, a): over
 * rows of a key (four texts, NULL counting as empty), a count n, a quantity
 * q and an amount a, the sums of n, then of q and a weighted by two weights
 * of the key (1 to 2^31, from the two halves of its hash), as the text
 * "n wq wa vq va". The start's balance check folds the ledger's lines and
 * the kept balances with it; added in extended precision. */
#define VQTEXT_KEY_SUMS_FUNCTION "vq_key_sums"
#define VQTEXT_KEY_SUMS_ARGS 7
typedef struct {
    long double n, wq, wa, vq, va;
} vqtext_key_sums;
void vqtext_key_sums_add(vqtext_key_sums* s, uint64_t finishedHash, double n, double q, double a);
/* Writes the sums as text into out (at least VQTEXT_KEY_SUMS_TEXT bytes). */
#define VQTEXT_KEY_SUMS_TEXT 160
void vqtext_key_sums_text(const vqtext_key_sums* s, char* out);

/* The signature of sqlite3_create_collation's comparison. */
int vqtext_collate(void* unused, int n1, const void* a, int n2, const void* b);

#ifdef __cplusplus
}
#endif

#endif
