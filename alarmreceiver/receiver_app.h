#pragma once
// The receiver application "Beltower": makes the main window.
#include "platform/alarm_receiver_window.h"

#include <memory>

class TSDIDecFrame;

class TKordelApp {
public:
    static constexpr const char* Name = platform::AlarmReceiverTitle;

    TKordelApp();
    ~TKordelApp();

    void InitMainWindow();
    // What a second start asks for, as the person's own request: the window
    // back from the tray or from its icon, raised and active; while it is
    // made, the box its set-up waits on.
    void ShowMainWindow();
    TSDIDecFrame* GetMainWindow() const { return frame_.get(); }

private:
    std::unique_ptr<TSDIDecFrame> frame_;
};
