// The settings dialog: what it loads, what Minimize and the collapse save,
// the limit sliders, and the settings file shared with the driver.
#include "alertpanel/tests/panel_fixture.h"
#include "platform/profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHostInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QWheelEvent>

namespace {

using platform::Profile;

// saved() reads one key of [Settings] through Profile and returns "<missing>" when the key is
// absent, so an empty value and no key can be told apart.
class SettingsDialog : public PanelFixture {
protected:
    QSlider* slider(int id) { return control<QSlider>(id); }
    QCheckBox* check(int id) { return control<QCheckBox>(id); }
    QComboBox* combo(int id) { return control<QComboBox>(id); }
    std::string saved(const std::string& key, const std::string& file = "rostrel.INI") {
        return Profile("Settings", file).GetString(key, "<missing>");
    }
};

TEST_F(SettingsDialog, WithoutAFileShowsTheDefaultsAndMinimizeWritesEveryKey) {
    open();
    // With no file the limits default to 100, 50 and 30, and each slider below mirrors its text
    // field.
    EXPECT_EQ(textOf(127), "100");
    EXPECT_EQ(textOf(128), "50");
    EXPECT_EQ(textOf(133), "30");
    EXPECT_EQ(slider(107)->value(), 100);
    EXPECT_EQ(slider(115)->value(), 50);
    EXPECT_EQ(slider(134)->value(), 30);
    for (int id : {110, 106, 116})
        EXPECT_FALSE(check(id)->isChecked()) << id;
    for (int id : {109, 112, 118})
        EXPECT_EQ(textOf(id), QHostInfo::localHostName()) << id;
    EXPECT_EQ(textOf(129), "Overmodulation alert");
    EXPECT_EQ(textOf(132), "Carrier intensity alter");
    EXPECT_EQ(textOf(136), "Silence alert");
    for (int id : {145, 146, 147}) {
        EXPECT_EQ(combo(id)->count(), 0) << id;
        // With no [smsServers] section the gateway boxes are empty with nothing selected, which is
        // saved as -1 below.
        EXPECT_EQ(combo(id)->currentIndex(), -1) << id;
    }
    EXPECT_EQ(textOf(149), "");
    EXPECT_EQ(textOf(150), "");
    // Opening the panel writes no file.
    EXPECT_TRUE(files().empty());

    // Minimize (135) saves every setting and then minimizes the window.
    control<QPushButton>(135)->click();
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(files(), std::set<std::string>{"rostrel.INI"});
    const std::string host = QHostInfo::localHostName().toStdString();
    const std::pair<const char*, std::string> expected[] = {
        {"maxModLevel", "100"},
        {"minCarrierLevel", "50"},
        {"maxSilenceTime", "30"},
        {"Host", host},
        {"Host2", host},
        {"Host3", host},
        {"pCheck_Carrier", "0"},
        {"pCheck_Overmodulation", "0"},
        {"pCheck_Silence", "0"},
        {"pEmail1", ""},
        {"pEmail2", ""},
        {"pEmail3", ""},
        {"pCellPhone", ""},
        {"pCellPhone2", ""},
        {"pCellPhone3", ""},
        {"pMsg", "Overmodulation alert"},
        {"pMsg2", "Carrier intensity alter"},
        {"pMsg3", "Silence alert"},
        {"smsServer1", "-1"},
        {"smsServer2", "-1"},
        {"smsServer3", "-1"},
        {"fromUser", ""},
        {"SMTPServer", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saved(key), value) << key;
    // port and useOutlook are not written when the file lacks them; a later test shows that
    // existing values are kept.
    EXPECT_EQ(saved("port"), "<missing>");
    EXPECT_EQ(saved("useOutlook"), "<missing>");
    // The file holds [Settings] and the keys above, nothing more.
    const std::string written = dir.read("rostrel.INI");
    // There are 24 line ends: the [Settings] line plus the 23 keys above.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 24);
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(SettingsDialog, StoredLimitOutsideTheSliderIsKeptUntilAPageStepOrADrag) {
    dir.write("rostrel.INI", "[Settings]\r\nmaxModLevel=200\r\nminCarrierLevel=abc\r\n");
    open();
    EXPECT_EQ(textOf(127), "200");
    // A stored 200 leaves the text at 200 while the thumb stops at 150. The unreadable "abc" stays
    // in the text, and its slider shows 20. Saving writes both texts back unchanged.
    EXPECT_EQ(slider(107)->value(), 150);
    EXPECT_EQ(textOf(128), "abc");
    EXPECT_EQ(slider(115)->value(), 20);
    dialog().SaveSettings();
    EXPECT_EQ(saved("maxModLevel"), "200");
    EXPECT_EQ(saved("minCarrierLevel"), "abc");

    // Arrow keys and the wheel move the thumb but not the limit.
    QSlider* modulation = slider(107);
    modulation->setFocus();
    // Two single steps move the thumb from 150 to 148 while the limit text keeps 200.
    QTest::keyClick(modulation, Qt::Key_Left);
    QTest::keyClick(modulation, Qt::Key_Left);
    EXPECT_EQ(modulation->value(), 148);
    // A wheel notch downwards (-120) moves the thumb again, still without touching the limit text.
    QWheelEvent wheel(QPointF(20, 5), modulation->mapToGlobal(QPointF(20, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(modulation, &wheel);
    EXPECT_NE(modulation->value(), 148);
    EXPECT_EQ(textOf(127), "200");
    dialog().SaveSettings();
    EXPECT_EQ(saved("maxModLevel"), "200");

    // A page step writes the thumb's position.
    modulation->triggerAction(QAbstractSlider::SliderPageStepSub);
    // A page step copies the thumb's new position into the limit text.
    EXPECT_EQ(textOf(127), QString::number(modulation->value()));
    EXPECT_LT(modulation->value(), 148);
    // So does dragging the thumb.
    QSlider* silence = slider(134);
    // Pressing the slider, moving it to 77 and releasing it acts as a drag; the release writes 77
    // into field 133.
    silence->setSliderDown(true);
    silence->setSliderPosition(77);
    silence->setSliderDown(false);
    EXPECT_EQ(textOf(133), "77");
    dialog().SaveSettings();
    EXPECT_EQ(saved("maxModLevel"), textOf(127).toStdString());
    EXPECT_EQ(saved("maxSilenceTime"), "77");
}

TEST_F(SettingsDialog, GatewaysAreListedUpToTheFirstMissingKey) {
    // Gateway names are read from keys 1, 2, ... of [smsServers], stopping at the first missing
    // key. Key 3 is absent, so "4=Never read" is never listed.
    dir.write("rostrel.INI", "[Settings]\r\nsmsServer1=1\r\nsmsServer2=5\r\n"
                             "[smsServers]\r\n1=Movil\r\n2=Claro\r\n4=Never read\r\n");
    open();
    for (int id : {145, 146, 147}) {
        ASSERT_EQ(combo(id)->count(), 2) << id;
        EXPECT_EQ(combo(id)->itemText(0), "Movil");
        EXPECT_EQ(combo(id)->itemText(1), "Claro");
    }
    // smsServer1=1 selects "Claro". smsServer2=5 is past the two entries, so nothing is selected
    // and -1 is saved. smsServer3 is absent and selects index 0.
    EXPECT_EQ(combo(145)->currentIndex(), 1);
    EXPECT_EQ(combo(146)->currentIndex(), -1);
    EXPECT_EQ(combo(147)->currentIndex(), 0);
    dialog().SaveSettings();
    EXPECT_EQ(saved("smsServer1"), "1");
    EXPECT_EQ(saved("smsServer2"), "-1");
    EXPECT_EQ(saved("smsServer3"), "0");
}

// A hand-edited switch such as 2 is on for the driver, which broadcasts the
// alarm; the panel must not show it off and discard the alarm.
TEST_F(SettingsDialog, AnyNonzeroSwitchIsOnAndIsSavedAsOne) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"1", true}, {"2", true}, {"-1", true}, {"0", false}, {"abc", false}};
    for (const auto& c : cases) {
        dir.write("rostrel.INI", std::string("[Settings]\r\npCheck_Silence=") + c.stored + "\r\n");
        open();
        EXPECT_EQ(check(116)->isChecked(), c.on) << c.stored;
        dialog().SaveSettings();
        EXPECT_EQ(saved("pCheck_Silence"), c.on ? "1" : "0") << c.stored;
        // Each case rebuilds the frame, so the next open reads the newly written file.
        frame.reset();
    }
}

TEST_F(SettingsDialog, CloseWritesNothing) {
    open();
    control<QLineEdit>(104)->setText("ops@example.test");
    // Close (2) hides the panel without saving, even after an edit.
    control<QPushButton>(2)->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(files().empty());

    const std::string stored = "[Settings]\r\nmaxModLevel=120\r\n; a note\r\n";
    dir.write("rostrel.INI", stored);
    open();
    check(110)->setChecked(true);
    frame->close();
    // Closing the window also leaves an existing file byte for byte, its comment line included.
    EXPECT_EQ(dir.read("rostrel.INI"), stored);
}

TEST_F(SettingsDialog, CollapseSavesAndNarrowsExpandWidens) {
    open();
    EXPECT_TRUE(dialog().configuring());
    EXPECT_EQ(control<QPushButton>(140)->text(), "Configure<<");
    control<QLineEdit>(150)->setText("smtp.example.test:25");

    // The Configure button (140) collapses the configuration and saves the settings, as the
    // SMTPServer check below shows.
    control<QPushButton>(140)->click();
    EXPECT_FALSE(dialog().configuring());
    EXPECT_EQ(control<QPushButton>(140)->text(), "Configure>>");
    // 340 x 640 is the collapsed window's size, its frame included: the
    // dialog fills the client down to its bottom edge, and no edge of the
    // configuration shows beside the list and its buttons.
    EXPECT_LE(frame->frameGeometry().width(), 340);
    // The client keeps at least 12 pixels to the right of the Configure button.
    EXPECT_GE(frame->width(), control<QPushButton>(140)->geometry().right() + 12);
    // Every group box starts at or past the client's right edge, so none shows in the narrow
    // window.
    for (const QGroupBox* group : frame->findChildren<QGroupBox*>())
        EXPECT_GE(group->mapTo(frame.get(), QPoint(0, 0)).x(), frame->width())
            << group->title().toStdString();
    EXPECT_LE(frame->frameGeometry().height(), 640);
    EXPECT_EQ(frame->height(), TRostrelDlgClient::templateSize().height());
    EXPECT_EQ(saved("SMTPServer"), "smtp.example.test:25");

    const QPoint placed = frame->pos();
    control<QPushButton>(140)->click();
    EXPECT_TRUE(dialog().configuring());
    EXPECT_EQ(control<QPushButton>(140)->text(), "Configure<<");
    // Expanding sets the frame width to 710, keeps the window's position and gives focus to the
    // list (138).
    EXPECT_EQ(frame->frameGeometry().width(), 710);
    EXPECT_EQ(frame->height(), TRostrelDlgClient::templateSize().height());
    EXPECT_GE(frame->width(), TRostrelDlgClient::templateSize().width());
    EXPECT_EQ(frame->pos(), placed);
    EXPECT_EQ(frame->focusWidget(), control<QListWidget>(138));
}

TEST_F(SettingsDialog, AFileInAnotherLetterCaseIsWrittenInPlaceAndTheDriverReadsIt) {
    // The existing file is spelled ROSTREL.INI, and saving writes it in place rather than creating
    // rostrel.INI.
    dir.write("ROSTREL.INI", "[Settings]\r\nport=9095\r\nuseOutlook=1\r\n");
    open();
    check(110)->setChecked(true);
    control<QSlider>(107)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const std::string limit = textOf(127).toStdString();
    dialog().CmMinimize();
    EXPECT_EQ(files(), std::set<std::string>{"ROSTREL.INI"});
    const Profile driver("Settings", "ROSTREL.INI");
    EXPECT_EQ(driver.GetInt("pCheck_Overmodulation", 0), 1);
    EXPECT_EQ(driver.GetString("maxModLevel", ""), limit);
    // Keys the dialog does not edit, such as port and useOutlook, survive the save for the driver
    // to read.
    EXPECT_EQ(driver.GetString("port", ""), "9095");
    EXPECT_EQ(driver.GetString("useOutlook", ""), "1");
}

TEST_F(SettingsDialog, AFailedSaveIsReportedOncePerSave) {
    // A directory with the file's name makes the save fail. The Error box names the file and the
    // system's message "Is a directory".
    std::filesystem::create_directory(dir.file("rostrel.INI"));
    open();
    dialog().CmMinimize();
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "Error");
    EXPECT_NE(prompts.seen[0].text.find("rostrel.INI"), std::string::npos) << prompts.seen[0].text;
    EXPECT_NE(prompts.seen[0].text.find("Is a directory"), std::string::npos) << prompts.seen[0].text;
    dialog().SaveSettings();
    // Each failed save shows one more box, not just the first.
    EXPECT_EQ(prompts.seen.size(), 2u);
}

TEST_F(SettingsDialog, LaysOutTheTemplateWithItsCaptionsFitting) {
    open();
    // The template fixes the frame's size, the highlight colour and the geometry of the listed
    // controls.
    EXPECT_EQ(frame->size(), QSize(701, 606));
    EXPECT_EQ(frame->windowTitle(), "Rostrel");
    EXPECT_EQ(dialog().palette().color(QPalette::Window), QColor(255, 225, 132));
    EXPECT_EQ(control<QLabel>(141)->geometry(), QRect(0, 0, 702, 17));
    EXPECT_EQ(control<QListWidget>(138)->geometry(), QRect(18, 33, 300, 527));
    EXPECT_EQ(control<QSlider>(134)->geometry(), QRect(521, 375, 165, 23));
    EXPECT_TRUE(control<QPushButton>(135)->isDefault());
    EXPECT_TRUE(control<QLineEdit>(133)->isReadOnly());
    EXPECT_FALSE(control<QLineEdit>(118)->isReadOnly());
    EXPECT_EQ(control<QLineEdit>(119)->maxLength(), 255);
    EXPECT_TRUE(control<QListWidget>(138)->isSortingEnabled());

    int checked = 0;
    for (QWidget* w : dialog().findChildren<QWidget*>()) {
        const QFontMetrics fm(w->font());
        QString caption;
        int room = w->width();
        // Only labels without a pixmap, check boxes, push buttons and group boxes carry captions.
        // Their room is reduced by the check indicator's offset, 4 pixels for a button, or 16 for
        // a group title.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
            caption = label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            caption = box->text();
            QStyleOptionButton option;
            option.initFrom(box);
            room -= box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            caption = button->text();
            room -= 4;
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            caption = group->title();
            room -= 16;
        } else {
            continue;
        }
        ++checked;
        EXPECT_LE(fm.horizontalAdvance(caption), room)
            << w->objectName().toStdString() << " " << caption.toStdString();
        EXPECT_LE(fm.height(), w->height()) << w->objectName().toStdString();
    }
    // The count of 28 makes sure the loop really checked all the captioned controls, and did not
    // pass because it found none.
    EXPECT_EQ(checked, 28);
}

} // namespace
