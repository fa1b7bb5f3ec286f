// The alert panel under a real window manager: the driver's alarm, which
// brings the panel's window back from behind another window or from its
// icon, leaves the keyboard with the window in use, as the X server itself
// says.
#include "alertpanel/alert_panel_app.h"
#include "alertpanel/alert_panel_dialog.h"
#include "alertpanel/alert_panel_window.h"
#include "platform/gui/testing/window_manager.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::testing::pumpUntil;

int restores = 0;

void countRestores(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "rostrel.alert" && message == "restore")
        ++restores;
}

// The driver's alarm of a kind that only restores the window, as another
// program on the session bus sends it.
bool sendAlarm() {
    QProcess send;
    send.start("dbus-send", {"--session", "--type=signal", "/qm40/broadcast", "org.qm40.Broadcast.Message",
                             "string:Beltower", "uint64:3", "int64:0"});
    return send.waitForFinished(5000) && send.exitCode() == 0;
}

} // namespace

TEST(PanelUnderAWindowManager, AnAlarmBringsItBackWithoutTakingTheKeyboard) {
    platform::gui::testing::Openbox openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not take the display";
    platform::testing::TempDir dir;
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path()));
    platform::testing::ScriptedPrompts prompts;
    QLoggingCategory::setFilterRules("rostrel.alert.info=true");
    const QtMessageHandler previousHandler = qInstallMessageHandler(countRestores);
    {
        TRostrelApp app;
        app.InitMainWindow();
        TSDIDecFrame& panel = *app.mainWindow();
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        platform::gui::testing::TypingWindow typing;
        ASSERT_TRUE(typing.exposed());
        const auto panelId = static_cast<xcb_window_t>(panel.winId());

        for (const bool minimised : {false, true}) {
            const char* from = minimised ? "from its icon" : "from behind";
            if (minimised)
                panel.client()->CmMinimize();
            ASSERT_TRUE(pumpUntil([&] { return openbox.viewable(panelId) == !minimised; })) << from;
            EXPECT_TRUE(
                platform::gui::testing::alertLeavesTheKeyboard(openbox, panel, typing, restores, sendAlarm))
                << from;
        }
    }
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules("");
    QDir::setCurrent(previousDir);
}
