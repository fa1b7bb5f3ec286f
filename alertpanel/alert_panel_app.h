#pragma once
// The panel's application, "Rostrel": it makes the main window and listens
// for the broadcasts of the other programs, such as the driver's alarms.
// Closing its window ends it; nothing keeps a second copy from running.
#include "platform/bus_broadcast.h"

#include <memory>

class TSDIDecFrame;

class TRostrelApp {
public:
    TRostrelApp();
    ~TRostrelApp();
    TRostrelApp(const TRostrelApp&) = delete;
    TRostrelApp& operator=(const TRostrelApp&) = delete;

    void InitMainWindow();
    TSDIDecFrame* mainWindow() const { return frame_.get(); }
    // Shows the main window and runs the event loop; the loop's result.
    int Run();

private:
    platform::BusBroadcastSubscriber broadcasts_;
    std::unique_ptr<TSDIDecFrame> frame_;
};
