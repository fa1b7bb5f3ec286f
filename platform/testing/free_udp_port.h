#pragma once
// A UDP port of the loopback address that nothing holds at the moment.
#include <QHostAddress>
#include <QUdpSocket>

#include <cstdint>

namespace platform::testing {

inline std::uint16_t freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace platform::testing
