/* Loadable SQLite extension: registers the collation VQTEXT and the key
 * check the start's balance check uses, so that the
 * sqlite3 shell, DB Browser for SQLite and other tools can read and query a
 * VQ Store database. Load it with ".load /path/to/vqtext" in the shell. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "vqtext.h"

#include "vqtext_sqlite_fns.h"

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_vqtext_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    return vqtext_register_all(db, 0);
}
