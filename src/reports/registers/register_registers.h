#pragma once
// The two register windows by every name they go by, registered by name, and
// the store register's launcher that the menu commands call.
#include "session/windownames.h"

namespace registers {

// Their rows; the kind is the transaction code the register lists.
const QList<session::WindowName>& registerReportWindows();

// The store register (salreg) or the issue register of the code, shown.
QWidget* openStoreRegister(const QString& tc);
QWidget* openIssueRegister(const QString& tc);

void registerRegisters();

} // namespace registers
