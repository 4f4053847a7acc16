/*
 * Finds the computer's name and IPv4 address through a replaceable set of lookup functions.
 * getHostName and getIpAddress read that set through current(), report a failed lookup with a
 * notice and return an empty text. The Safe variants run the same functions through safely(),
 * which turns exceptions into log entries. A HostLookupScope swaps the whole set for as long as it
 * lives.
 */
#include "common/hostinfo.h"

#include "common/errorlog.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace common {

namespace {

HostLookup& current()
{
    // Built on first use and shared by all callers; handing out a reference is what lets
    // HostLookupScope replace it.
    static HostLookup lookup = systemHostLookup();
    return lookup;
}

void tell(const QString& text)
{
    ui::notice(text);
}

bool usable(const QHostAddress& a)
{
    return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isNull();
}

} // namespace

HostLookup systemHostLookup()
{
    HostLookup l;
    l.hostName = [] { return QHostInfo::localHostName(); };
    l.resolve = [](const QString& name) {
        // fromName blocks until the resolver answers, so a slow name server holds up the calling
        // thread.
        const QHostInfo info = QHostInfo::fromName(name);
        return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{};
    };
    l.interfaceAddresses = [] {
        QList<QHostAddress> out;
        for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
            // Interfaces that are down or loopback have no address others could reach.
            if (!(nif.flags() & QNetworkInterface::IsUp) || (nif.flags() & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& e : nif.addressEntries())
                out << e.ip();
        }
        return out;
    };
    return l;
}

// The old set is saved in the initializer, before the body overwrites it.
HostLookupScope::HostLookupScope(HostLookup lookup) : m_old(current())
{
    current() = std::move(lookup);
}

HostLookupScope::~HostLookupScope()
{
    // Nested scopes must end in reverse order, or an outer set is put back too early.
    current() = std::move(m_old);
}

// For 0x1234 this gives 18 (0x12) and loByte gives 52 (0x34). The mask also removes the sign bits
// a negative value shifts in.
int hiByte(qint32 value) { return (value >> 8) & 0xFF; }
int loByte(qint32 value) { return value & 0xFF; }

QString getHostName()
{
    // Each function of the set may be left empty; calling an empty std::function would throw, so
    // it counts as no answer.
    const QString name = current().hostName ? current().hostName() : QString();
    if (name.trimmed().isEmpty()) {
        tell(QStringLiteral("Windows Sockets error 0 has occurred.  Unable to successfully get Host Name."));
        return {};
    }
    return name;
}

QString getIpAddress()
{
    const QString name = current().hostName ? current().hostName().trimmed() : QString();
    if (name.isEmpty()) {
        tell(QStringLiteral("Windows Sockets error 0 has occurred. Unable to successfully get Host Name."));
        return {};
    }
    QList<QHostAddress> found;
    for (const QHostAddress& a : current().resolve ? current().resolve(name) : QList<QHostAddress>{})
        if (usable(a))
            found << a;
    if (found.isEmpty()) {
        tell(QStringLiteral("Windows Sockets are not responding. Unable to successfully get Host Name."));
        return {};
    }
    // Many systems resolve their own name to a loopback address; the network
    // address of the computer is what the login record wants then.
    if (found.first().isLoopback() && current().interfaceAddresses) {
        // Takes the first IPv4 address of an active interface; if there is none, the search goes
        // on in the resolved list.
        for (const QHostAddress& a : current().interfaceAddresses())
            if (usable(a) && !a.isLoopback())
                return a.toString();
    }
    // Covers a list with a loopback address first and a network address second: the second one
    // wins.
    for (const QHostAddress& a : found)
        if (!a.isLoopback())
            return a.toString();
    // Only loopback addresses were found, and one of those is still better than no answer.
    return found.first().toString();
}

namespace {

QString safely(QString (*lookup)())
{
    try {
        return lookup();
    } catch (const vb::Error& e) {
        logCaughtError(e, 1, QString(), false);
    } catch (const std::exception& e) {
        // Other standard exceptions are wrapped as error 5 with source "common", because the log
        // takes only a vb::Error.
        logCaughtError(vb::Error(5, QString::fromLocal8Bit(e.what()), QStringLiteral("common")), 1, QString(), false);
    }
    return {};
}

} // namespace

QString getHostNameSafe() { return safely(&getHostName); }
QString getIpAddressSafe() { return safely(&getIpAddress); }

} // namespace common
