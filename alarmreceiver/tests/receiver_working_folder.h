#pragma once
// The working folder of a receiver that a test makes in its own process: a
// private folder whose "rostrel.INI" names a free port, the current folder
// while it lives.
#include "platform/testing/free_udp_port.h"
#include "platform/testing/temp_dir.h"

#include <QDir>
#include <QString>

#include <cstdint>
#include <string>

class ReceiverWorkingFolder {
public:
    ReceiverWorkingFolder() : previous_(QDir::currentPath()) {
        QDir::setCurrent(QString::fromStdString(dir.path()));
        dir.write("rostrel.INI", "[Settings]\r\nport=" + std::to_string(port) + "\r\n");
    }
    ~ReceiverWorkingFolder() { QDir::setCurrent(previous_); }
    ReceiverWorkingFolder(const ReceiverWorkingFolder&) = delete;
    ReceiverWorkingFolder& operator=(const ReceiverWorkingFolder&) = delete;

    const std::uint16_t port = platform::testing::freeUdpPort();
    platform::testing::TempDir dir;

private:
    QString previous_;
};
