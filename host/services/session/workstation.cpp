/*
 * Finds the machine's host name and the first IPv4 address, in interface order, of an interface
 * that is up and not a loopback, together with that interface's hardware address. When no
 * interface qualifies, ip and mac stay empty.
 */
#include "host/services/session/workstation.h"

#include <QNetworkInterface>
#include <QSysInfo>

namespace qnhost {

Workstation ThisWorkstation() {
    Workstation w;
    w.name = QSysInfo::machineHostName();
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : i.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                w.ip = a.toString();
                w.mac = i.hardwareAddress();
                return w;
            }
        }
    }
    return w;
}

} // namespace qnhost
