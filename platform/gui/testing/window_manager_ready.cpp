// window_manager_ready: waits until the window manager on $DISPLAY frames
// windows; status 0 once it does, 1 if it has not within about 20 seconds.
// run.sh starts its programs after it, and the tests under openbox start
// their windows after it.
//
// Openbox names its check window on the root (_NET_SUPPORTING_WM_CHECK, and
// the current desktop) before it answers map requests: a window mapped in
// between stays unmapped. So it counts as running only once a window of our
// own, mapped again until it shows, is viewable.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

template <class Condition> bool waitUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

bool named(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool found = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return found;
}

bool viewable(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

bool frames(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!waitUntil([&] { return named(c, screen->root); }, 10s))
        return false;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    bool framed = false;
    for (int tries = 0; tries < 50 && !framed; ++tries) {
        xcb_map_window(c, probe);
        xcb_flush(c);
        framed = waitUntil([&] { return viewable(c, probe); }, 200ms);
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return framed;
}

} // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ready = !xcb_connection_has_error(c) && frames(c);
    xcb_disconnect(c);
    if (!ready)
        std::fprintf(stderr, "window_manager_ready: no window manager frames windows on %s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(no DISPLAY)");
    return ready ? 0 : 1;
}
