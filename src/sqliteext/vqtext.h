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

/* The signature of sqlite3_create_collation's comparison. */
int vqtext_collate(void* unused, int n1, const void* a, int n2, const void* b);

#ifdef __cplusplus
}
#endif

#endif
