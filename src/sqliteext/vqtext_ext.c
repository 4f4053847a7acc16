/* Loadable SQLite extension: registers the collation VQTEXT, so that the
 * sqlite3 shell, DB Browser for SQLite and other tools can read and query a
 * VQ Store database. Load it with ".load /path/to/vqtext" in the shell. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "vqtext.h"

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_vqtext_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(db, VQTEXT_COLLATION, SQLITE_UTF8, 0, vqtext_collate, 0);
}
