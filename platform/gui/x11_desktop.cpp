// What the programs ask of an X11 desktop beside Qt.
#include "platform/gui/x11_desktop.h"

#include <QGuiApplication>
#include <QWidget>

#if QM_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace platform::gui {

#if QM_HAVE_XCB
namespace {

// The EWMH values of a _NET_WM_STATE request.
constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t SourceApplication = 1;

template <class Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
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
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(c, "_NET_WM_STATE");
    request.data.data32[0] = NetWmStateRemove;
    request.data.data32[1] = atom(c, "_NET_WM_STATE_HIDDEN");
    request.data.data32[3] = SourceApplication;
    xcb_send_event(c, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    return true;
}

#else

bool askToUnminimise(QWidget*) {
    return false;
}

#endif

} // namespace platform::gui
