// The panel's tray icon as a desktop's tray host sees it.
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/testing/child_program.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gui::testing;
using platform::testing::ChildProgram;
using platform::testing::TempDir;

TEST(RostrelTray, IconTipMenuAndClicks) {
    FakeStatusNotifierWatcher host;
    ASSERT_TRUE(host.start());
    TempDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "rostrel.alert.info=true");
    ChildProgram panel(ROSTREL_PATH, {}, env, true, QString::fromStdString(folder.path()));
    const auto item = host.nextItem();
    ASSERT_TRUE(item) << panel.out();
    EXPECT_EQ(trayToolTipTitle(*item), "rostrel");

    const auto menu = trayMenuLayout(*item);
    ASSERT_TRUE(menu);
    const struct {
        const char* label;
        bool enabled;
        bool separator;
    } expected[] = {{"_New", true, false},         {"_Open...", true, false},     {"", true, true},
                    {"_Save", false, false},       {"Save _As...", false, false}, {"", true, true},
                    {"E_xit\tAlt+F4", true, false}};
    ASSERT_EQ(menu->size(), std::size(expected));
    for (std::size_t i = 0; i < menu->size(); ++i) {
        EXPECT_EQ((*menu)[i].separator, expected[i].separator) << i;
        if (!expected[i].separator) {
            EXPECT_EQ((*menu)[i].label, expected[i].label) << i;
            EXPECT_EQ((*menu)[i].enabled, expected[i].enabled) << i;
        }
    }

    // Exit has no handler: the panel runs on.
    ASSERT_TRUE(clickTrayMenuEntry(*item, menu->back().id));
    EXPECT_FALSE(panel.waitFor("never printed", 500));
    EXPECT_TRUE(panel.running());
    EXPECT_EQ(trayToolTipTitle(*item), "rostrel");

    ASSERT_TRUE(activateTrayItem(*item));
    EXPECT_TRUE(panel.waitFor("restore")) << panel.out();

    // A tray host that restarts gets the icon again.
    ASSERT_TRUE(host.start());
    const auto again = host.nextItem();
    ASSERT_TRUE(again) << panel.out();
    EXPECT_EQ(trayToolTipTitle(*again), "rostrel");

    // A second panel shows an icon of its own.
    TempDir secondFolder;
    ChildProgram second(ROSTREL_PATH, {}, env, true, QString::fromStdString(secondFolder.path()));
    const auto secondItem = host.nextItem();
    ASSERT_TRUE(secondItem) << second.out();
    EXPECT_NE(*secondItem, *again);
    EXPECT_EQ(trayToolTipTitle(*secondItem), "rostrel");
}

} // namespace
