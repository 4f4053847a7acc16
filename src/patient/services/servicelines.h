#pragma once
// The service lines a chosen code gives: a service's own line, or the member
// lines of a multi-service package.
#include "patient/services/VQServiceDetails.h"

#include <QList>
#include <QStringList>

namespace vqCOMMON {

// The member lines of package code, in the order read.
QList<VQServiceDetails> packageMembers(const QString& code);

// The lines of the codes chosen, in the order chosen: the first as main (with
// the service's percentage when it is no package), every package replaced by
// its members; a code no service has gives nothing, except that a first
// code gives an empty main line.
struct ServiceLines {
    VQServiceDetails main;
    QList<VQServiceDetails> more;
};
ServiceLines buildServiceLines(const QStringList& codes);

} // namespace vqCOMMON
