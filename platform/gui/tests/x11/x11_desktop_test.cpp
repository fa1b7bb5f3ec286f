// What the programs ask of X11 beside Qt, on a display of the test's own
// where no window manager runs: another program's window found by its
// title, and a minimised window asked back as a change of state, which a
// stand-in window manager receives here.
#include "platform/gui/tray_window.h"
#include "platform/gui/x11_desktop.h"
#include "platform/testing/pump_until.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

using namespace platform::gui;
using platform::testing::pumpUntil;

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

// Takes the root's requests as a window manager does and keeps the client messages sent to it.
class StandInWindowManager {
public:
    StandInWindowManager() : c_(xcb_connect(nullptr, nullptr)) {}
    ~StandInWindowManager() { xcb_disconnect(c_); }

    bool start() {
        if (xcb_connection_has_error(c_))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, screen->root, XCB_CW_EVENT_MASK, &mask));
        std::free(error);
        return error == nullptr;
    }

    // The next client message of `type` about `property` (its second value), within a few seconds.
    std::optional<xcb_client_message_event_t> nextMessage(xcb_atom_t type, xcb_atom_t property) {
        std::optional<xcb_client_message_event_t> found;
        pumpUntil([&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                    const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (message->type == type && message->data.data32[1] == property && !found)
                        found = *message;
                }
                std::free(event);
            }
            return found.has_value();
        });
        return found;
    }

    xcb_connection_t* connection() const { return c_; }

private:
    xcb_connection_t* c_;
};

TEST(X11Desktop, FindsTheLargestNormalWindowOfATitleShownOrHidden) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_FALSE(x11WindowTitled("Beltower"));

    QWidget receiver;
    receiver.setWindowTitle("Beltower");
    receiver.setGeometry(300, 200, 495, 205);
    receiver.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&receiver));
    // Windows without a title of their own carry the program's name: a
    // small one, and a menu larger than the window, do not count.
    QWidget small;
    small.setWindowTitle("Beltower");
    small.setGeometry(10, 10, 40, 40);
    small.show();
    QMenu menu;
    menu.setWindowTitle("Beltower");
    menu.addAction("About");
    menu.setFixedSize(700, 500);
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    EXPECT_EQ(x11WindowTitled("Beltower"), QRect(300, 200, 495, 205));
    // Hidden, it comes back where it was.
    receiver.hide();
    QTest::qWait(50);
    EXPECT_EQ(x11WindowTitled("Beltower"), QRect(300, 200, 495, 205));
    EXPECT_FALSE(x11WindowTitled("Rostrel"));
}

// Mapped back from its icon, a window takes the focus under most window
// managers: an alert asks for the change of state instead, and a window
// manager that does not answer it gets the map after all.
TEST(X11Desktop, AnAlertAsksTheWindowManagerToUnminimiseAndMapsWhenUnanswered) {
    StandInWindowManager manager;
    ASSERT_TRUE(manager.start());
    QWidget window;
    leaveKeyboardWhenShown(&window);
    window.show();
    window.showMinimized();

    restoreWindow(&window, RestoreBy::Alert);
    const auto request = manager.nextMessage(atom(manager.connection(), "_NET_WM_STATE"),
                                             atom(manager.connection(), "_NET_WM_STATE_HIDDEN"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->window, window.winId());
    EXPECT_EQ(request->data.data32[0], 0u); // remove
    EXPECT_EQ(request->data.data32[3], 1u); // from an application
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(pumpUntil([&] { return !window.isMinimized(); }));
}

} // namespace
