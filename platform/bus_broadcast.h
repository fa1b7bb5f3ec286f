#pragma once
// Registered messages sent to every top-level window of every program on the
// desktop. This process's windows get the message through PostMessage; the
// other programs get it as one signal on the D-Bus session bus, which the
// subscriber of each program posts to its own windows.
//
// The signal: object path "/qm40/broadcast", interface "org.qm40.Broadcast",
// member "Message", arguments (s name, t wParam, x lParam): the registered
// name as the sender spells it and the two parameters. Only messages whose
// parameters are plain values may travel this way; a message that carries an
// address stays in its process (PostMessage to HWND_BROADCAST).
#include "platform/win_types.h"

#include <memory>
#include <string>

namespace platform {

inline constexpr char BroadcastPath[] = "/qm40/broadcast";
inline constexpr char BroadcastInterface[] = "org.qm40.Broadcast";
inline constexpr char BroadcastMember[] = "Message";

// The driver's alarm, which the alert panel takes: wParam the kind, lParam the value.
inline constexpr char AlarmMessage[] = "Beltower";

// Registers `name`, posts it to every top-level window of this process and
// signals it on the session bus. Without a session bus it says so once on
// stderr and delivers in this process only.
void broadcastToAllPrograms(const std::string& name, WPARAM wParam, LPARAM lParam);

// Whether a registered message is one that programs send each other (the
// driver's alarm, AlarmMessage), by name without regard to case. Nothing else
// from the bus reaches a window: a message such as "QM_ESPECTRODATA" carries
// an address of the process that sent it.
bool crossesPrograms(const std::string& name);

// While it lives, posts every broadcast of another program whose name
// crosses programs to each top-level window of this process; the signals of
// this process are ignored, since its windows had them already. Once
// constructed it is subscribed: a broadcast sent after that reaches it. A
// program makes one.
class BusBroadcastSubscriber {
public:
    BusBroadcastSubscriber();
    ~BusBroadcastSubscriber();
    BusBroadcastSubscriber(const BusBroadcastSubscriber&) = delete;
    BusBroadcastSubscriber& operator=(const BusBroadcastSubscriber&) = delete;

    // False when there is no session bus to listen on.
    bool connected() const;

private:
    class Receiver;
    std::unique_ptr<Receiver> receiver_;
};

} // namespace platform
