/* The collation and the key check registered on a connection of the
 * program, which is linked with SQLite itself. */
#include <sqlite3.h>

#include "vqtext.h"
#include "vqtext_sqlite.h"
#include "vqtext_sqlite_fns.h"

int vqtext_register(sqlite3* db)
{
    return vqtext_register_all(db, SQLITE_INNOCUOUS);
}
