// The driver's alarm broadcast reaches every panel on the desktop and
// restores its window; without a session bus the panel still runs.
#include "alertpanel/alert_panel_app.h"
#include "alertpanel/tests/panel_fixture.h"
#include "platform/testing/child_program.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/pump_until.h"
#include "platform/windows.h"

#include <QProcess>

namespace {

using platform::testing::ChildProgram;
using platform::testing::PrivateSessionBus;
using platform::testing::pumpUntil;
using platform::testing::TempDir;

// The driver's alarm as another program on the session bus sends it.
bool sendAlarm(const PrivateSessionBus& bus, const char* kind, const char* value,
               const char* name = "Beltower") {
    // dbus-send gets the private bus's environment, so the signal goes on that bus only. True
    // means the signal went out within 5 s with exit code 0, not that any panel took it.
    QProcess send;
    send.setProcessEnvironment(bus.environment());
    send.start("dbus-send",
               {"--session", "--type=signal", "/qm40/broadcast", "org.qm40.Broadcast.Message",
                QString("string:") + name, QString("uint64:") + kind, QString("int64:") + value});
    return send.waitForFinished(5000) && send.exitCode() == 0;
}

// The offscreen platform lets the panels run with no display. The logging rule turns on the info
// lines that waitFor looks for in the child's output.
QProcessEnvironment panelEnvironment(QProcessEnvironment env) {
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "rostrel.alert.info=true");
    return env;
}

class AlarmBroadcast : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // An empty address means the private bus did not start, and every later step would be
        // meaningless.
        ASSERT_FALSE(bus.address().isEmpty());
        // Makes the in-process panel listen on the private bus instead of the user's.
        bus.useInThisProcess();
    }
    PrivateSessionBus bus;
};

TEST_F(AlarmBroadcast, AlarmOfAnyKindRestoresTheMinimizedPanel) {
    TRostrelApp app;
    app.InitMainWindow();
    TSDIDecFrame& panel = *app.mainWindow();
    panel.show();
    // Kind 3 has no alert text, yet it must restore the window just as kind 0 does.
    for (const char* kind : {"0", "3"}) {
        panel.client()->CmMinimize();
        ASSERT_TRUE(panel.isMinimized());
        // Another registered message leaves it alone.
        ASSERT_TRUE(sendAlarm(bus, kind, "112", "QM_NEWFREC"));
        // Waits 300 ms and expects no restore, so the alarm name, not just any signal, must be
        // what restores.
        EXPECT_FALSE(pumpUntil([&] { return !panel.isMinimized(); }, 300));
        ASSERT_TRUE(sendAlarm(bus, kind, "112"));
        EXPECT_TRUE(pumpUntil([&] { return !panel.isMinimized(); })) << kind;
        EXPECT_TRUE(panel.isVisible());
    }
}

TEST_F(AlarmBroadcast, MessagePostedInTheProcessRestoresTheFrame) {
    open();
    frame->showMinimized();
    // Posting "beltower" in lowercase must reach the frame just as "Beltower" does.
    platform::PostMessage(platform::HWND_BROADCAST, platform::RegisterWindowMessage("beltower"), 2, 45);
    EXPECT_TRUE(pumpUntil([&] { return !frame->isMinimized(); }));
}

TEST(AlarmBroadcastPrograms, OneBroadcastReachesTwoPanels) {
    PrivateSessionBus bus;
    TempDir first, second;
    // Each panel runs in its own temporary working folder, so they share no settings file but do
    // share the bus.
    ChildProgram a(ROSTREL_PATH, {}, panelEnvironment(bus.environment()), true,
                   QString::fromStdString(first.path()));
    ChildProgram b(ROSTREL_PATH, {}, panelEnvironment(bus.environment()), true,
                   QString::fromStdString(second.path()));
    // Sending before both panels print their start line could lose the signal before they listen.
    ASSERT_TRUE(a.waitFor("started, taking alarms")) << a.out();
    ASSERT_TRUE(b.waitFor("started, taking alarms")) << b.out();
    ASSERT_TRUE(sendAlarm(bus, "0", "112"));
    for (ChildProgram* panel : {&a, &b}) {
        EXPECT_TRUE(panel->waitFor("alarm 0 112")) << panel->out();
        EXPECT_TRUE(panel->waitFor("restore")) << panel->out();
        EXPECT_TRUE(panel->running());
    }
}

TEST(AlarmBroadcastPrograms, PanelRunsWithoutASessionBus) {
    TempDir folder;
    QProcessEnvironment env = panelEnvironment(QProcessEnvironment::systemEnvironment());
    // The address names a socket in the empty folder that nobody serves, so the connection fails.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QString::fromStdString(folder.file("no-bus")));
    ChildProgram panel(ROSTREL_PATH, {}, env, true, QString::fromStdString(folder.path()));
    EXPECT_TRUE(panel.waitFor("started, without a session bus")) << panel.out();
    EXPECT_NE(panel.out().find("no D-Bus session bus"), std::string::npos) << panel.out();
    // The 500 ms wait gives a late crash time to happen before running() is checked.
    EXPECT_FALSE(panel.waitFor("never printed", 500));
    EXPECT_TRUE(panel.running());
}

} // namespace
