/* Registers VQTEXT and the key check on a connection the program opened. */
#ifndef VQTEXT_SQLITE_H
#define VQTEXT_SQLITE_H

#include <sqlite3.h>

#ifdef __cplusplus
extern "C" {
#endif

/* SQLITE_OK, or the first error code of the registrations. */
int vqtext_register(sqlite3* db);

#ifdef __cplusplus
}
#endif

#endif
