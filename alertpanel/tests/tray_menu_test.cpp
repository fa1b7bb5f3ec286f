// The panel's tray menu: the File pop-up, opened by a right click on the
// icon beside the pointer; none of its entries does anything.
#include "alertpanel/tests/panel_fixture.h"
#include "platform/gui/tray_icon.h"
#include "platform/testing/pump_until.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

using platform::testing::pumpUntil;

// Every behaviour under test comes from the shared PanelFixture; this fixture adds nothing of its
// own.
class RostrelTrayMenu : public PanelFixture {};

// The pointer is moved and waited on before the right button goes down, because the menu's place
// is checked against it: a pointer at 300,200 must put the menu at 280,190, 20 pixels left of it
// and 10 above.
TEST_F(RostrelTrayMenu, ARightClickOpensTheFilePopUpBesideThePointerAndExitLeavesThePanelRunning) {
    open();
    QCursor::setPos(300, 200);
    ASSERT_TRUE(pumpUntil([] { return QCursor::pos() == QPoint(300, 200); }));
    dialog().EvTrayNotify(1, platform::gui::TrayRightButtonDown);
    QMenu& menu = dialog().trayMenu();
    ASSERT_TRUE(pumpUntil([&] { return menu.isVisible(); }));
    EXPECT_EQ(menu.pos(), QPoint(280, 190));

    const struct {
        const char* text;
        bool enabled;
    } expected[] = {{"&New", true},         {"&Open...", true}, {nullptr, true},        {"&Save", false},
                    {"Save &As...", false}, {nullptr, true},    {"E&xit\tAlt+F4", true}};
    const QList<QAction*> entries = menu.actions();
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(entries[i]->isSeparator(), expected[i].text == nullptr) << i;
        if (expected[i].text) {
            EXPECT_EQ(entries[i]->text(), expected[i].text) << i;
        }
        EXPECT_EQ(entries[i]->isEnabled(), expected[i].enabled) << i;
    }
    menu.hide();

    // Exit is the last entry. pumpUntil must run out its 200 limit with the frame still visible,
    // so a frame that closes fails the test.
    entries.back()->trigger();
    EXPECT_FALSE(pumpUntil([&] { return !frame->isVisible(); }, 200));
}

} // namespace
