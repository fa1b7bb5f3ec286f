// A tray icon on a desktop without a tray.
#include "platform/gui/tray_icon.h"
#include "platform/windows.h"

#include <QPixmap>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::gui;

namespace {

// A window that counts the messages it receives. An add with no tray must send it nothing, not
// even the callback message.
struct SilentWindow : Window {
    LRESULT windowProc(UINT, WPARAM, LPARAM) override {
        ++calls;
        return 0;
    }
    int calls = 0;
};

TEST(TrayIconWithoutTray, IsNotShownAndSaysSoOnce) {
    SilentWindow window;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    TrayIcon first(window.handle(), 1, RegisterWindowMessage("K7_TRAY_CallbackMessage"));
    TrayIcon second(window.handle(), 2, RegisterWindowMessage("K7_TRAY_CallbackMessage"));

    ::testing::internal::CaptureStderr();
    // With no tray both adds fail. Using two icons checks that the missing tray is reported only
    // once across them, not once per icon.
    EXPECT_FALSE(first.add(QIcon(pixmap), "tip"));
    EXPECT_FALSE(second.add(QIcon(pixmap), "tip"));
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(first.shown());
    EXPECT_FALSE(first.modifyTip("other"));
    EXPECT_FALSE(first.remove());
    EXPECT_EQ(first.tip(), QString());
    EXPECT_EQ(window.calls, 0);
    // The report is searched for on stderr. Searching again from one past the first hit must find
    // nothing, which proves there was a single report.
    const auto told = err.find("no system tray");
    ASSERT_NE(told, std::string::npos) << err;
    EXPECT_EQ(err.find("no system tray", told + 1), std::string::npos) << err;
}

} // namespace
