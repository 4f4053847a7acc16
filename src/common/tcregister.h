#pragma once
// Registration of transaction codes in tcmas (with their sort position) and
// tcmaster (with their names): a code is added when it is not there yet; a
// row already present is never changed. Both run on gDbConnection and let a
// database error reach the caller.
#include <QString>

namespace common {

void registerTc(const QString& code, const QString& name, qint16 position);
void registerTcMaster(const QString& code, const QString& name);

} // namespace common
