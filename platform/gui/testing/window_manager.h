#pragma once
// A real window manager, openbox, on the test's own X display (a test run by
// on_private_display.sh), and the X server's own word on which window has
// the keyboard: Qt's offscreen model only says what the program asked for.
#include "platform/testing/child_program.h"
#include "platform/testing/pump_until.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gui::testing {

// A window of the person's other work, which has the keyboard when a test
// begins: shown at once, 300x200, titled "typing".
class TypingWindow : public QWidget {
public:
    TypingWindow() {
        setWindowTitle("typing");
        resize(300, 200);
        show();
    }
    // Whether it came on the screen within Qt's usual wait.
    bool exposed() { return QTest::qWaitForWindowExposed(this); }
    xcb_window_t id() const { return static_cast<xcb_window_t>(winId()); }
};

class Openbox {
public:
    Openbox() : c_(xcb_connect(nullptr, nullptr)), wm_("openbox", {"--sm-disable"}) {}
    ~Openbox() { xcb_disconnect(c_); }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // Whether it took the screen within a few seconds and frames windows, by
    // the check run.sh makes of it too (window_manager_ready.cpp).
    bool running() {
        return !xcb_connection_has_error(c_) && wm_.started() &&
               QProcess::execute(QM_WINDOW_MANAGER_READY, {}) == 0;
    }

    // The window that has the keyboard, as the X server says.
    xcb_window_t inputFocus() {
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_NONE};
        std::free(reply);
        return focus;
    }

    // Asks it to give `window` the keyboard, as a pager or a click on the
    // taskbar does.
    void activate(xcb_window_t window) {
        constexpr std::uint32_t SourcePager = 2;
        ask(window, "_NET_ACTIVE_WINDOW", SourcePager, XCB_CURRENT_TIME);
    }

    // Asks it to minimise `window`, as a pager or a taskbar does (ICCCM's
    // WM_CHANGE_STATE to the iconic state).
    void iconify(xcb_window_t window) { ask(window, "WM_CHANGE_STATE", IconicState, 0); }

    // Whether `window` is mapped with its frame, neither withdrawn nor iconified.
    bool viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

    // Whether the window manager has `window` minimised (ICCCM's WM_STATE iconic).
    bool iconic(xcb_window_t window) {
        const std::vector<std::uint32_t> state = longs(window, atom("WM_STATE"));
        return !state.empty() && state.front() == IconicState;
    }

    // The window it manages titled `title` (EWMH's _NET_CLIENT_LIST and
    // _NET_WM_NAME), of this or another program; XCB_NONE when there is none.
    xcb_window_t windowTitled(const std::string& title) {
        const xcb_atom_t name = atom("_NET_WM_NAME");
        for (const xcb_window_t window : longs(root(), atom("_NET_CLIENT_LIST"))) {
            const auto reply = property(window, name);
            if (reply && reply->format == 8 &&
                std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))) == title)
                return window;
        }
        return XCB_NONE;
    }

private:
    static constexpr std::uint32_t IconicState = 3;

    using Property = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
    Property property(xcb_window_t window, xcb_atom_t name) {
        constexpr std::uint32_t Longs = 1024;
        return Property(
            xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, Longs), nullptr),
            &std::free);
    }

    std::vector<std::uint32_t> longs(xcb_window_t window, xcb_atom_t name) {
        const auto reply = property(window, name);
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    // A client message about `window` to the root, which the window manager takes.
    void ask(xcb_window_t window, const char* type, std::uint32_t first, std::uint32_t second) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = atom(type);
        request.data.data32[0] = first;
        request.data.data32[1] = second;
        xcb_send_event(c_, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(c_);
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    xcb_connection_t* c_;
    platform::testing::ChildProgram wm_;
};

// With `inUse` holding the keyboard, `alert` has `window` brought back
// (`restores` counts the program's restores): the window is on the screen
// again, and once the window manager has had its time to act on the map or
// the change of state, the keyboard is still with `inUse`.
inline ::testing::AssertionResult alertLeavesTheKeyboard(Openbox& openbox, QWidget& window, QWidget& inUse,
                                                         const int& restores,
                                                         const std::function<bool()>& alert) {
    const auto windowId = static_cast<xcb_window_t>(window.winId());
    const auto inUseId = static_cast<xcb_window_t>(inUse.winId());
    openbox.activate(inUseId);
    if (!platform::testing::pumpUntil([&] { return openbox.inputFocus() == inUseId; }))
        return ::testing::AssertionFailure() << "the window in use never had the keyboard";
    const int before = restores;
    if (!alert())
        return ::testing::AssertionFailure() << "the alert could not be sent";
    if (!platform::testing::pumpUntil([&] { return restores > before; }))
        return ::testing::AssertionFailure() << "the alert restored nothing";
    if (!platform::testing::pumpUntil([&] { return openbox.viewable(windowId) && !window.isMinimized(); }))
        return ::testing::AssertionFailure() << "the window did not come back";
    QTest::qWait(700);
    if (openbox.inputFocus() != inUseId)
        return ::testing::AssertionFailure()
               << "the keyboard went to " << openbox.inputFocus() << ", the window is " << windowId;
    return ::testing::AssertionSuccess();
}

} // namespace platform::gui::testing
