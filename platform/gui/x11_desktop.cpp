// What the programs ask of an X11 desktop beside Qt.
#include "platform/gui/x11_desktop.h"

#include <QGuiApplication>
#include <QWidget>

#if QM_HAVE_XCB
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#endif

namespace platform::gui {

#if QM_HAVE_XCB
namespace {

// The EWMH values of a _NET_WM_STATE request.
constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t SourceApplication = 1;
// WM_HINTS (ICCCM 4.1.2.4): its flags, the flag that says the initial state
// is given, where the state stands, and the normal state.
constexpr std::size_t WmHintsFlags = 0;
constexpr std::uint32_t WmHintsStateHint = 1u << 1;
constexpr std::size_t WmHintsInitialState = 2;
constexpr std::uint32_t WmNormalState = 1;
// A window manager's frame stands between the root and the window, and
// some add a further wrapper.
constexpr int FrameDepth = 2;
// Property values read: far more than a title or a list of types needs.
constexpr std::uint32_t PropertyLongs = 256;

// xcb allocates replies with malloc, so they go back through free when the pointer leaves scope. A
// failed request gives a null reply, which callers test.
template <class Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

// A connection is returned only under the xcb platform plugin; offscreen or Wayland give null,
// which every public function turns into its no-answer result.
xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// only_if_exists is 0, so the server creates the atom when it lacks it. Only a failed reply gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads from offset 0, of any type, without deleting, and at most PropertyLongs 32-bit units;
// longer values come back cut.
auto property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    return owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, PropertyLongs), nullptr));
}

QByteArray textProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(c, window, name);
    // A missing property comes back with format 0, so it yields an empty array, as a 32-bit one
    // does.
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::vector<std::uint32_t> longsProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(c, window, name);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the count of values: 16 bytes give 4.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The X server lists children in stacking order from bottom to top. A failed query gives an empty
// list.
std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t window) {
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

// The three atoms are interned once here, so the recursive search only asks the server for
// attributes and properties.
class TitleSearch {
public:
    TitleSearch(xcb_connection_t* c, const QString& title)
        : c_(c), title_(title.toUtf8()), netWmName_(atom(c, "_NET_WM_NAME")),
          windowType_(atom(c, "_NET_WM_WINDOW_TYPE")), normal_(atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")) {}

    // `window` or a window inside it, down to `depth` levels, carrying the
    // title; menus and tooltips, which carry the program's name as theirs
    // and pass the window manager by, do not count.
    std::optional<xcb_window_t> find(xcb_window_t window, int depth) const {
        // The search is depth-first and pre-order, so the first titled window met wins. With
        // FrameDepth 2 it looks at the top window, its children and its grandchildren.
        if (titled(window))
            return window;
        if (depth > 0)
            for (xcb_window_t child : children(c_, window))
                if (const auto found = find(child, depth - 1))
                    return found;
        return std::nullopt;
    }

private:
    bool titled(xcb_window_t window) const {
        const auto attributes =
            owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
        // Attributes that can't be read, as for a window destroyed meanwhile, count as untitled.
        if (!attributes || attributes->override_redirect)
            return false;
        // The legacy WM_NAME is read only when _NET_WM_NAME is missing or empty. The comparison is
        // byte-exact against the UTF-8 title.
        QByteArray name = textProperty(c_, window, netWmName_);
        if (name.isEmpty())
            name = textProperty(c_, window, XCB_ATOM_WM_NAME);
        if (name != title_)
            return false;
        const std::vector<std::uint32_t> types = longsProperty(c_, window, windowType_);
        // A window with no type counts as normal. Only the first listed type is checked, as EWMH
        // lists types by preference.
        return types.empty() || types.front() == normal_;
    }

    xcb_connection_t* c_;
    QByteArray title_;
    xcb_atom_t netWmName_;
    xcb_atom_t windowType_;
    xcb_atom_t normal_;
};

// The frame the window manager gives its windows, as one of the windows it
// frames says (left, right, top, bottom); nothing without a window manager.
std::vector<std::uint32_t> framesExtents(xcb_connection_t* c, xcb_window_t root, xcb_atom_t frameExtents) {
    for (xcb_window_t top : children(c, root))
        for (xcb_window_t inner : children(c, top)) {
            std::vector<std::uint32_t> e = longsProperty(c, inner, frameExtents);
            // All-zero extents are skipped, so the first window that reports a real frame gives
            // the answer.
            if (e.size() == 4 && (e[0] || e[1] || e[2] || e[3]))
                return e;
        }
    return {};
}

} // namespace

bool askToUnminimise(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry)
        return false;
    // Zero-initialised, so data32[2] (no second property) and data32[4] stay 0.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(c, "_NET_WM_STATE");
    request.data.data32[0] = NetWmStateRemove;
    request.data.data32[1] = atom(c, "_NET_WM_STATE_HIDDEN");
    request.data.data32[3] = SourceApplication;
    // Sent to the root with the substructure masks and no propagation, which is how EWMH clients
    // address the window manager.
    xcb_send_event(c, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // The flush sends the request now rather than at Qt's next flush. True means only that it was
    // sent.
    xcb_flush(c);
    return true;
}

bool x11StartNormal(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::vector<std::uint32_t> hints = longsProperty(c, id, XCB_ATOM_WM_HINTS);
    // Nothing is written when the hints hold fewer than three values, lack the state flag, or
    // already say normal; that still counts as success.
    if (hints.size() < WmHintsInitialState + 1 || !(hints[WmHintsFlags] & WmHintsStateHint) ||
        hints[WmHintsInitialState] == WmNormalState)
        return true;
    hints[WmHintsInitialState] = WmNormalState;
    // The whole property is replaced with its read values at the same length, so only the initial
    // state changes.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(c);
    return true;
}

std::optional<QRect> x11WindowTitled(const QString& title) {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return std::nullopt;
    // Only the first screen of the connection is searched.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return std::nullopt;
    const TitleSearch search(c, title);
    const xcb_atom_t frameExtents = atom(c, "_NET_FRAME_EXTENTS");
    std::optional<QRect> largest;
    for (xcb_window_t top : children(c, screen->root)) {
        const auto found = search.find(top, FrameDepth);
        if (!found)
            continue;
        // This is the geometry of the top-level, not of the found window, so a framed window's
        // rectangle includes its frame. x and y are relative to the root.
        const auto g = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
        if (!g)
            continue;
        // X geometry leaves out the border, so twice its width is added to each size.
        QRect outer(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        // Hidden, a window stands out of its frame where the frame stood, and
        // gets it back around it when shown again.
        if (*found == top) {
            // The extents are borrowed from another framed window. Growing right and bottom keeps
            // the top-left corner: extents (4,4,30,4) turn 800×600 into 808×634.
            const std::vector<std::uint32_t> e = framesExtents(c, screen->root, frameExtents);
            if (!e.empty())
                outer.adjust(0, 0, static_cast<int>(e[0] + e[1]), static_cast<int>(e[2] + e[3]));
        }
        // Only a strictly larger area replaces the kept one, so among equal areas the lowest in
        // stacking order stays.
        if (!largest || outer.width() * outer.height() > largest->width() * largest->height())
            largest = outer;
    }
    return largest;
}

bool x11SystemTrayOwned() {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes this parse DISPLAY for the screen number; the host it allocates is freed.
    // When parsing fails, the screen stays 0.
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0)
        std::free(host);
    // This is the per-screen selection name: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const xcb_atom_t tray = atom(c, selection.c_str());
    if (tray == XCB_ATOM_NONE)
        return false;
    const auto owner = owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, tray), nullptr));
    return owner && owner->owner != XCB_NONE;
}

#else

// Without xcb, each function gives its no-answer result.
bool askToUnminimise(QWidget*) {
    return false;
}

std::optional<QRect> x11WindowTitled(const QString&) {
    return std::nullopt;
}

bool x11StartNormal(QWidget*) {
    return false;
}

bool x11SystemTrayOwned() {
    return false;
}

#endif

} // namespace platform::gui
