// A tray icon as a StatusNotifier host sees it: tip, clicks, removal, a
// host that restarts and one that comes late; the menu beside the pointer.
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/gui/tray_host.h"
#include "platform/gui/tray_icon.h"
#include "platform/windows.h"

#include <QAction>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if QM_HAVE_XCB
#include <xcb/xcb.h>
#endif

using namespace platform;
using namespace platform::gui;
using namespace platform::gui::testing;

namespace {

struct RecordingWindow : Window {
    struct Call {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        calls.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Call> calls;
};

QIcon squareIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.start());
        callback = RegisterWindowMessage("K7_TRAY_CallbackMessage");
    }

    FakeStatusNotifierWatcher host;
    RecordingWindow window;
    UINT callback = 0;
};

TEST_F(TrayIconTest, HostReadsTheTipCutTo63Characters) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(TrayIcon::trayAvailable());
    ASSERT_TRUE(icon.add(squareIcon(), "rostrel"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(trayToolTipTitle(*item), "rostrel");

    const QString longTip(70, 'x');
    ASSERT_TRUE(icon.modifyTip(longTip));
    EXPECT_EQ(trayToolTipTitle(*item), longTip.left(63));
    EXPECT_EQ(icon.tip(), longTip.left(63));
}

TEST_F(TrayIconTest, ActivationReachesTheWindowAsItsCallbackMessage) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "tip"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(activateTrayItem(*item));
    ASSERT_TRUE(pumpEventsUntil([&] { return !window.calls.empty(); }));
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].msg, callback);
    EXPECT_EQ(window.calls[0].wParam, 1u);
    EXPECT_EQ(window.calls[0].lParam, static_cast<LPARAM>(TrayLeftButtonDown));
}

TEST_F(TrayIconTest, ARightClickReachesTheWindowAsItsRightButton) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "tip"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(contextMenuTrayItem(*item));
    ASSERT_TRUE(pumpEventsUntil([&] { return !window.calls.empty(); }));
    EXPECT_EQ(window.calls[0].msg, callback);
    EXPECT_EQ(window.calls[0].lParam, static_cast<LPARAM>(TrayRightButtonDown));
}

// The menu once opened where the tray put it, at the pointer.
TEST(TrayMenu, OpensTwentyPixelsLeftOfAndTenAboveThePointer) {
    QMenu menu;
    menu.addAction("E&xit\tAlt+F4");
    const QPoint pointer(400, 300);
    QCursor::setPos(pointer);
    ASSERT_TRUE(pumpEventsUntil([&] { return QCursor::pos() == pointer; }));
    showTrayMenu(menu);
    ASSERT_TRUE(pumpEventsUntil([&] { return menu.isVisible(); }));
    EXPECT_EQ(menu.pos(), QPoint(380, 290));
    menu.hide();
}

TEST_F(TrayIconTest, RemovedIconLeavesTheBus) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "tip"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    auto* names = QDBusConnection::sessionBus().interface();
    EXPECT_TRUE(names->isServiceRegistered(*item).value());
    EXPECT_TRUE(icon.remove());
    EXPECT_FALSE(icon.shown());
    EXPECT_TRUE(pumpEventsUntil([&] { return !names->isServiceRegistered(*item).value(); }));
    EXPECT_FALSE(icon.remove());
    EXPECT_FALSE(icon.modifyTip("late"));
}

TEST_F(TrayIconTest, RestartedHostGetsTheIconAgain) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "again"));
    ASSERT_TRUE(host.nextItem());
    ASSERT_TRUE(host.start());
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(trayToolTipTitle(*item), "again");
}

// A tray that starts after the program (a desktop whose panel comes up
// late) used to get no icon for the whole run.
TEST(TrayHostLate, WindowsAreToldWhenATrayHostComesAndTheIconThenShows) {
    RecordingWindow window;
    const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
    TrayIcon icon(window.handle(), 1, RegisterWindowMessage("K7_TRAY_CallbackMessage"));
    EXPECT_FALSE(icon.add(squareIcon(), "late"));
    EXPECT_FALSE(icon.shown());

    FakeStatusNotifierWatcher host;
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(pumpEventsUntil([&] {
        return std::any_of(window.calls.begin(), window.calls.end(),
                           [&](const RecordingWindow::Call& c) { return c.msg == taskbarCreated; });
    }));
    ASSERT_TRUE(icon.add(squareIcon(), "late"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(trayToolTipTitle(*item), "late");
}

#if QM_HAVE_XCB
// The X11 system tray of screen 0 as a tray program holds it: the owner of
// its selection. Only the selection is held; no icon is embedded.
class FakeX11Tray {
public:
    FakeX11Tray() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~FakeX11Tray() { xcb_disconnect(connection_); }

    bool start() {
        if (xcb_connection_has_error(connection_))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        xcb_set_selection_owner(connection_, window, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        return xcb_flush(connection_) > 0;
    }

private:
    xcb_connection_t* connection_;
};

TEST(TrayHostLate, AnX11TrayThatComesIsAnnouncedToo) {
    RecordingWindow window;
    const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
    TrayIcon icon(window.handle(), 1, RegisterWindowMessage("K7_TRAY_CallbackMessage"));
    EXPECT_FALSE(icon.add(squareIcon(), "late"));
    {
        FakeX11Tray tray;
        ASSERT_TRUE(tray.start());
        EXPECT_TRUE(pumpEventsUntil(
            [&] {
                return std::any_of(window.calls.begin(), window.calls.end(),
                                   [&](const RecordingWindow::Call& c) { return c.msg == taskbarCreated; });
            },
            10000));
        EXPECT_TRUE(trayHostPresent());
    }
    // The server lets go of the selection a moment after the tray's connection
    // ends. A case that follows in this process must not meet it: Qt looks
    // for a tray once, and a look while only this tray's ghost stands
    // leaves Qt without one for the rest of the process.
    EXPECT_TRUE(pumpEventsUntil([] { return !trayHostPresent(); }));
}
#endif

} // namespace
