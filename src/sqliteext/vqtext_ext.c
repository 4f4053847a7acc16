/* Loadable SQLite extension: registers the collation VQTEXT and the key
 * sums the the start's balance check uses, so that the
 * sqlite3 shell, DB Browser for SQLite and other tools can read and query a
 * VQ Store database. Load it with ".load /path/to/vqtext" in the shell. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "vqtext.h"

/* vq_key_sums(store, group, item, batch, n, q, a): see vqtext.h. */
static void key_sums_step(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    vqtext_key_sums* s = (vqtext_key_sums*)sqlite3_aggregate_context(ctx, (int)sizeof(vqtext_key_sums));
    if (!s || argc != VQTEXT_KEY_SUMS_ARGS)
        return;
    uint64_t h = VQTEXT_KEY_HASH_START;
    for (int i = 0; i < 4; ++i) {
        const unsigned char* t = sqlite3_value_text(argv[i]);
        h = vqtext_key_hash_add(h, t ? t : (const unsigned char*)"", t ? (size_t)sqlite3_value_bytes(argv[i]) : 0);
    }
    vqtext_key_sums_add(s, vqtext_key_hash_finish(h), sqlite3_value_double(argv[4]), sqlite3_value_double(argv[5]),
                        sqlite3_value_double(argv[6]));
}

static void key_sums_final(sqlite3_context* ctx)
{
    vqtext_key_sums* s = (vqtext_key_sums*)sqlite3_aggregate_context(ctx, 0);
    vqtext_key_sums none = {0, 0, 0, 0, 0};
    char text[VQTEXT_KEY_SUMS_TEXT];
    vqtext_key_sums_text(s ? s : &none, text);
    sqlite3_result_text(ctx, text, -1, SQLITE_TRANSIENT);
}

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_vqtext_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    const int rc = sqlite3_create_collation_v2(db, VQTEXT_COLLATION, SQLITE_UTF8, 0, vqtext_collate, 0);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(db, VQTEXT_KEY_SUMS_FUNCTION, VQTEXT_KEY_SUMS_ARGS, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      0, 0, key_sums_step, key_sums_final, 0);
}
