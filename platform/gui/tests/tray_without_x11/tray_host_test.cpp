// A StatusNotifier host that registers with a watcher already on the bus,
// on a desktop without X11 (nothing polls for a tray there): only the
// watcher's signal tells the program.
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/gui/tray_host.h"
#include "platform/gui/tray_icon.h"
#include "platform/windows.h"

#include <QGuiApplication>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;
using namespace platform::gui;
using namespace platform::gui::testing;

namespace {

struct RecordingWindow : Window {
    LRESULT windowProc(UINT msg, WPARAM, LPARAM) override {
        messages.push_back(msg);
        return 0;
    }
    std::vector<UINT> messages;
};

TEST(TrayHostRegistering, WindowsAreToldWhenAHostRegistersWithTheWatcherAlreadyThere) {
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start(false));
    EXPECT_FALSE(trayHostPresent());
    RecordingWindow window;
    const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
    TrayIcon icon(window.handle(), 1, RegisterWindowMessage("K7_TRAY_CallbackMessage"));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    // No host yet: the icon waits for one.
    EXPECT_FALSE(icon.add(QIcon(pixmap), "late"));

    ASSERT_TRUE(watcher.registerHost());
    EXPECT_TRUE(pumpEventsUntil([&] {
        return std::find(window.messages.begin(), window.messages.end(), taskbarCreated) !=
               window.messages.end();
    }));
    EXPECT_TRUE(trayHostPresent());
}

} // namespace
