// Another program on the desktop, for the broadcast tests. Its one top-level
// window prints each message it gets as "<name> <wParam> <lParam>", the name
// as the message registry keeps it (lower case).
//   bus_listener listen              prints "ready" once subscribed, then
//                                    what arrives, for 20 s at most
//   bus_listener send NAME W L N     broadcasts NAME N times, then prints
//                                    what arrives within half a second
#include "platform/bus_broadcast.h"
#include "platform/windows.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct PrintingWindow : platform::Window {
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override {
        std::printf("%s %llu %lld\n", platform::registeredMessageName(msg).c_str(),
                    static_cast<unsigned long long>(w), static_cast<long long>(l));
        std::fflush(stdout);
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool listen = argc == 2 && std::strcmp(argv[1], "listen") == 0;
    const bool send = argc == 6 && std::strcmp(argv[1], "send") == 0;
    if (!listen && !send) {
        std::fprintf(stderr, "usage: %s listen | send NAME WPARAM LPARAM COUNT\n", argv[0]);
        return 2;
    }
    PrintingWindow window;
    platform::BusBroadcastSubscriber subscriber;
    if (listen) {
        std::printf("ready\n");
        std::fflush(stdout);
        QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    } else {
        for (int i = std::atoi(argv[5]); i > 0; --i)
            platform::broadcastToAllPrograms(argv[2], std::strtoull(argv[3], nullptr, 10),
                                             std::strtoll(argv[4], nullptr, 10));
        QTimer::singleShot(500, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
