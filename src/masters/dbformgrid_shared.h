#pragma once
// What the files of the generic master form share: its two failure texts and
// the program's open connection.
#include "common/globals.h"
#include "platform/db/Connection.h"

#include <QString>

namespace masters::dbform {

inline const QString kError = QStringLiteral("Sorry there is some error, Pls try later");
inline const QString kSaveError = QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later");

// The open connection, or none (a closed connection is never handed out).
inline db::Connection* mainConn()
{
    return gDbConnection && gDbConnection->isOpen() ? gDbConnection.get() : nullptr;
}

} // namespace masters::dbform
