/*
 * Gives TZ a value when it has none, then loads the zone.
 */
#include "platform/db/LocalZone.h"

#include <QtGlobal>

#include <ctime>

namespace db {

void settleLocalZone()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace db
