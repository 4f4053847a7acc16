/* The SQLite side of the start's balance check, written once for the two
 * builds that register it: the program, linked with SQLite itself
 * (vqtext_sqlite.c), and the loadable extension (vqtext_ext.c), which calls
 * SQLite through the extension's routines. Include it after <sqlite3.h> or
 * after <sqlite3ext.h> and SQLITE_EXTENSION_INIT1, and after "vqtext.h". */
#ifndef VQTEXT_SQLITE_FNS_H
#define VQTEXT_SQLITE_FNS_H

#include <stdlib.h>

/* vq_key_check(side, store, group, item, batch, n, f1..f8, date): see vqtext.h. */
static void key_check_step(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    vqtext_key_check** k = (vqtext_key_check**)sqlite3_aggregate_context(ctx, (int)sizeof(vqtext_key_check*));
    if (!k || argc != VQTEXT_KEY_CHECK_ARGS)
        return;
    if (!*k && !(*k = vqtext_key_check_new())) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const unsigned char* keys[4];
    size_t lengths[4];
    for (int i = 0; i < 4; ++i) {
        const unsigned char* t = sqlite3_value_text(argv[1 + i]);
        keys[i] = t ? t : (const unsigned char*)"";
        lengths[i] = t ? (size_t)sqlite3_value_bytes(argv[1 + i]) : 0;
    }
    double figures[VQTEXT_KEY_CHECK_FIGURES];
    unsigned nulls = 0;
    const int side = sqlite3_value_int(argv[0]);
    if (side == 0) {
        /* A line: quantity, amount, rate, tax, cancel, RI, tc. A missing
         * mark has no text; a missing rate reads as 0, a line without one. */
        const unsigned char* marks[3];
        size_t lengths3[3];
        for (int i = 0; i < 3; ++i) {
            marks[i] = sqlite3_value_text(argv[10 + i]);
            lengths3[i] = marks[i] ? (size_t)(sqlite3_value_bytes(argv[10 + i])) : 0;
        }
        vqtext_line_figures(sqlite3_value_double(argv[6]), sqlite3_value_double(argv[7]), sqlite3_value_double(argv[8]), 0,
                            sqlite3_value_double(argv[9]), marks[0], lengths3[0], marks[1], lengths3[1], marks[2],
                            lengths3[2], figures);
    } else {
        for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i) {
            figures[i] = sqlite3_value_double(argv[6 + i]);
            if (sqlite3_value_type(argv[6 + i]) == SQLITE_NULL)
                nulls |= 1u << i;
        }
    }
    sqlite3_value* d = argv[6 + VQTEXT_KEY_CHECK_FIGURES];
    vqtext_check_value date = {0, 0, 0, 0};
    switch (sqlite3_value_type(d)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        date.kind = 1;
        date.number = sqlite3_value_double(d);
        break;
    case SQLITE_TEXT:
        date.kind = 2;
        date.bytes = sqlite3_value_text(d);
        date.n = (size_t)sqlite3_value_bytes(d);
        break;
    case SQLITE_BLOB:
        date.kind = 3;
        date.bytes = (const unsigned char*)sqlite3_value_blob(d);
        date.n = (size_t)sqlite3_value_bytes(d);
        break;
    default:
        break;
    }
    if (!vqtext_key_check_add(*k, side, keys, lengths, sqlite3_value_double(argv[5]), figures, nulls,
                              &date))
        sqlite3_result_error_nomem(ctx);
}

static void key_check_final(sqlite3_context* ctx)
{
    vqtext_key_check** k = (vqtext_key_check**)sqlite3_aggregate_context(ctx, 0);
    size_t n = 0;
    char* out = vqtext_key_check_result(k ? *k : 0, &n);
    if (k)
        vqtext_key_check_free(*k);
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_text(ctx, out, (int)n, free);
}


/* The kept rows read by the check itself (VQTEXT_KEY_CHECK_KEPT_SQL). */
static int add_kept_rows(sqlite3* db, vqtext_key_check* k)
{
    sqlite3_stmt* st = 0;
    if (sqlite3_prepare_v2(db, VQTEXT_KEY_CHECK_KEPT_SQL, -1, &st, 0) != SQLITE_OK)
        return 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* keys[4];
        size_t lengths[4];
        for (int i = 0; i < 4; ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            keys[i] = t ? t : (const unsigned char*)"";
            lengths[i] = t ? (size_t)sqlite3_column_bytes(st, i) : 0;
        }
        double figures[VQTEXT_KEY_CHECK_FIGURES];
        unsigned nulls = 0;
        for (int i = 0; i < VQTEXT_KEY_CHECK_FIGURES; ++i) {
            /* A NULL reads as 0: only a naught can be one. */
            figures[i] = sqlite3_column_double(st, 5 + i);
            if (figures[i] == 0 && sqlite3_column_type(st, 5 + i) == SQLITE_NULL)
                nulls |= 1u << i;
        }
        vqtext_check_value date = {0, 0, 0, 0};
        const int d = 5 + VQTEXT_KEY_CHECK_FIGURES;
        switch (sqlite3_column_type(st, d)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            date.kind = 1;
            date.number = sqlite3_column_double(st, d);
            break;
        case SQLITE_TEXT:
            date.kind = 2;
            date.bytes = sqlite3_column_text(st, d);
            date.n = (size_t)sqlite3_column_bytes(st, d);
            break;
        case SQLITE_BLOB:
            date.kind = 3;
            date.bytes = (const unsigned char*)sqlite3_column_blob(st, d);
            date.n = (size_t)sqlite3_column_bytes(st, d);
            break;
        default:
            break;
        }
        if (!vqtext_key_check_add(k, 1, keys, lengths, sqlite3_column_double(st, 4), figures, nulls, &date)) {
            sqlite3_finalize(st);
            return 0;
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

static void key_check_ledger_final(sqlite3_context* ctx)
{
    vqtext_key_check** k = (vqtext_key_check**)sqlite3_aggregate_context(ctx, (int)sizeof(vqtext_key_check*));
    if (!k) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*k && !(*k = vqtext_key_check_new())) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!add_kept_rows(sqlite3_context_db_handle(ctx), *k)) {
        vqtext_key_check_free(*k);
        *k = 0;
        sqlite3_result_error(ctx, "vq_key_check_ledger: the kept rows could not be read", -1);
        return;
    }
    key_check_final(ctx);
}

/* The collation and both forms of the key check on one database;
 * check_flags adds to the plain key check's flags (the program marks it
 * innocuous). */
static int vqtext_register_all(sqlite3* db, int check_flags)
{
    int rc = sqlite3_create_collation_v2(db, VQTEXT_COLLATION, SQLITE_UTF8, 0, vqtext_collate, 0);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(db, VQTEXT_KEY_CHECK_FUNCTION, VQTEXT_KEY_CHECK_ARGS,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | check_flags, 0, 0, key_check_step,
                                    key_check_final, 0);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(db, VQTEXT_KEY_CHECK_LEDGER_FUNCTION, VQTEXT_KEY_CHECK_ARGS, SQLITE_UTF8, 0, 0,
                                      key_check_step, key_check_ledger_final, 0);
}

#endif
