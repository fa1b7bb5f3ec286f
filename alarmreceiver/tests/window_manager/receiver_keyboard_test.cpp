// The receiver under a real window manager: a datagram that brings its
// window back, from behind another window, from its icon or from the tray,
// leaves the keyboard with the window in use, as the X server itself says.
#include "alarmreceiver/receiver_window.h"
#include "alarmreceiver/tests/receiver_working_folder.h"
#include "platform/gui/testing/window_manager.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"

#include <QLoggingCategory>
#include <QTest>
#include <QUdpSocket>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::testing::pumpUntil;

int restores = 0;

void countRestores(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "beltower.events" && message == "restore")
        ++restores;
}

} // namespace

TEST(ReceiverUnderAWindowManager, ADatagramBringsItBackWithoutTakingTheKeyboard) {
    platform::gui::testing::Openbox openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not take the display";
    const ReceiverWorkingFolder folder;
    const std::uint16_t port = folder.port;
    platform::testing::ScriptedPrompts prompts;
    QLoggingCategory::setFilterRules("beltower.events.info=true");
    const QtMessageHandler previousHandler = qInstallMessageHandler(countRestores);
    {
        TSDIDecFrame frame("Beltower");
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        platform::gui::testing::TypingWindow typing;
        ASSERT_TRUE(typing.exposed());
        const auto frameId = static_cast<xcb_window_t>(frame.winId());

        // Behind the window in use, minimised, and hidden as Minimize hides it to the tray.
        const struct {
            const char* from;
            void (QWidget::*away)();
        } cases[] = {{"from behind", nullptr},
                     {"from the tray", &QWidget::hide},
                     {"from its icon", &QWidget::showMinimized},
                     // Brought back from its icon by the change of state:
                     // it once came back from the tray still minimised.
                     {"from the tray after its icon", &QWidget::hide}};
        for (const auto& [from, away] : cases) {
            if (away)
                (frame.*away)();
            ASSERT_TRUE(pumpUntil([&] { return openbox.viewable(frameId) == !away; })) << from;
            EXPECT_TRUE(platform::gui::testing::alertLeavesTheKeyboard(
                openbox, frame, typing, restores,
                [port] {
                    QUdpSocket sender;
                    return sender.writeDatagram("alert", QHostAddress::LocalHost, port) == 5;
                }))
                << from;
        }
    }
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules("");
}
