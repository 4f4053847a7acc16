#pragma once
// Name and network address of this computer, for the login record and the
// error report. A failed lookup tells the user once and gives an empty text.
#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>

namespace common {

// The computer's host name; "" after a message when it cannot be read.
QString getHostName();
// The first IPv4 address of the computer in dotted form (a LAN address
// before a loopback one); "" after a message when the name does not resolve.
QString getIpAddress();
// The same, with any unexpected failure written to the error log (level 1)
// and an empty result: what the login and the error report call.
QString getHostNameSafe();
QString getIpAddressSafe();

// Bits 8 to 15 and bits 0 to 7 of a 32-bit value.
int hiByte(qint32 value);
int loByte(qint32 value);

// Where the lookups get their facts; tests replace it for the scope of a
// HostLookupScope. hostName gives "" when the name cannot be read.
struct HostLookup {
    std::function<QString()> hostName;
    std::function<QList<QHostAddress>(const QString& name)> resolve;
    std::function<QList<QHostAddress>()> interfaceAddresses;
};
HostLookup systemHostLookup();

class HostLookupScope {
public:
    explicit HostLookupScope(HostLookup lookup);
    ~HostLookupScope();
    HostLookupScope(const HostLookupScope&) = delete;
    HostLookupScope& operator=(const HostLookupScope&) = delete;

private:
    HostLookup m_old;
};

} // namespace common
