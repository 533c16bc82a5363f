#pragma once
// Who this workstation is on the network: its host name, first IPv4 address that is not a
// loopback, and the hardware address of that interface.

#include <QString>

namespace qnhost {

struct Workstation {
    QString name;
    QString ip;
    QString mac;
};

Workstation ThisWorkstation();

} // namespace qnhost
