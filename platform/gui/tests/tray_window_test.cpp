// What a click on a tray icon asks of its window, and a minimised or hidden window restored.
#include "platform/gui/tray_window.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace platform::gui;

TEST(TrayWindow, OnlyClicksAndTheRightButtonAskAnythingOfTheWindow) {
    const struct {
        platform::UINT mouseMessage;
        TrayRequest request;
    } cases[] = {
        {TrayLeftButtonDown, TrayRequest::Restore}, {TrayLeftDoubleClick, TrayRequest::Restore},
        {TrayRightButtonDown, TrayRequest::Menu},   {TrayMouseMove, TrayRequest::None},
        {TrayMiddleButtonDown, TrayRequest::None},  {0x202, TrayRequest::None}, // left button up
    };
    for (const auto& c : cases)
        EXPECT_EQ(trayRequest(c.mouseMessage), c.request) << std::hex << c.mouseMessage;
}

TEST(TrayWindow, RestoreShowsAMinimisedOrHiddenWindowNormal) {
    QWidget window;
    window.showMinimized();
    restoreWindow(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    window.hide();
    restoreWindow(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

} // namespace
