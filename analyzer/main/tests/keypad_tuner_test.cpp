// The keypad tuner against the fake driver: its keys and display, the
// keyboard filter, and the frequencies Ok tunes or ignores.
#include "analyzer/main/keypad_tuner.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tuning_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// SetUp starts the program with preset 5 at 981 in virtual.dat, waits for the first tune and opens
// the keypad through Image4_MouseUp; fake.reset then drops the startup calls so each test sees
// only its own.
class KeypadTuner : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        panels->formB().Image4_MouseUp();
        ASSERT_TRUE(panels->formB().Tuner);
        keypad = panels->formB().Tuner;
        // beeped fires for each rejected key, so beeps counts the rejections.
        QObject::connect(keypad, &Form_bTuner::beeped, [this] { ++beeps; });
        fake.reset();
    }

    // Keys the text in on the digit keys.
    void key(const std::string& digits) {
        // Digits 1 to 9 sit at the SSCommand index of the same number and 0 at 13; the tests use
        // 10 as Ok and 11 as Cls.
        for (const char d : digits)
            keypad->SSCommand[static_cast<std::size_t>(d == '0' ? 13 : d - '0')]->click();
    }

    FakeDriver fake;
    Form_bTuner* keypad = nullptr;
    int beeps = 0;
};

TEST_F(KeypadTuner, KeysSitInATelephoneGrid) {
    const char* const rows[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"Ok", "0", "Cls"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QPushButton* b = nullptr;
            for (const QPushButton* k : keypad->SSCommand)
                if (k && k->text() == rows[r][c])
                    b = k;
            ASSERT_NE(b, nullptr) << rows[r][c];
            // The grid is laid out in twips, 600 apart across and 480 down from 120, divided by 15
            // into pixels with 33 x 25 pixel keys: Cls, in row 3 and column 2, stands at (88,
            // 104).
            EXPECT_EQ(b->geometry(), QRect(QPoint((120 + 600 * c) / 15, (120 + 480 * r) / 15), QSize(33, 25)))
                << rows[r][c];
        }
    EXPECT_EQ(keypad->Label1->text(), "Remote Control");
    EXPECT_EQ(keypad->Text1->text(), "");
}

TEST_F(KeypadTuner, OkTunesTheKeyedFrequencyAndIgnoresTheRest) {
    struct Case {
        const char* keyed;
        const char* normal; // nullptr: nothing happens
        int position;
        const char* halfStep;
        const char* frequencyText;
    };
    // A trailing 5 after three or four digits is the half step, so 9815 tunes 981.5 and 10015
    // tunes 1001.5; a leading 0 is dropped, and only 875 to 1080 tunes. The scroll position is the
    // whole part minus 875 (1005 gives 130) whatever the half step; entries such as 874, 9810,
    // 10000 or two digits are ignored.
    const Case cases[] = {
        {"981", "QM_Normal(981, 1, 0, 0, 0)", 106, "0", "981"},
        {"9815", "QM_Normal(981.5, 1, 0, 0, 0)", 106, "5", "981.5"},
        {"1005", "QM_Normal(1005, 1, 0, 0, 0)", 130, "0", "1005"},
        {"10015", "QM_Normal(1001.5, 1, 0, 0, 0)", 126, "5", "1001.5"},
        {"0985", "QM_Normal(985, 1, 0, 0, 0)", 110, "0", "985"},
        {"875", "QM_Normal(875, 1, 0, 0, 0)", 0, "0", "875"},
        {"8755", "QM_Normal(875.5, 1, 0, 0, 0)", 0, "5", "875.5"},
        {"1080", "QM_Normal(1080, 1, 0, 0, 0)", 205, "0", "1080"},
        {"10805", "QM_Normal(1080.5, 1, 0, 0, 0)", 205, "5", "1080.5"},
        {"8705", nullptr, 0, "", ""},
        {"8725", nullptr, 0, "", ""},
        {"874", nullptr, 0, "", ""},
        {"1081", nullptr, 0, "", ""},
        {"10815", nullptr, 0, "", ""},
        {"9810", nullptr, 0, "", ""},
        {"10000", nullptr, 0, "", ""},
        {"87", nullptr, 0, "", ""},
        {"", nullptr, 0, "", ""},
    };
    // A change of keyed frequency between cases so each one moves or retunes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyed);
        StationRecord& station = Module1.station();
        // Setting both fields to x beforehand makes any write by Ok visible, and an ignored entry
        // must leave them as x.
        station.HalfStep = "x";
        station.FrequencyText = "x";
        const int before = panels->formB().HScroll1->value();
        fake.reset();
        // Cls empties the text, then the digits are keyed and Ok is pressed; the text stays as
        // keyed afterwards.
        keypad->SSCommand[11]->click();
        key(c.keyed);
        keypad->SSCommand[10]->click();
        EXPECT_EQ(keypad->Text1->text().toStdString(), c.keyed);
        // An ignored entry makes no driver call at all and leaves the scroll where it was.
        if (!c.normal) {
            EXPECT_EQ(fake.calls(), std::vector<std::string>{});
            EXPECT_EQ(panels->formB().HScroll1->value(), before);
            EXPECT_EQ(station.HalfStep, "x");
            EXPECT_EQ(station.FrequencyText, "x");
            continue;
        }
        EXPECT_EQ(fake.normals(), std::vector<std::string>{c.normal});
        EXPECT_EQ(panels->formB().HScroll1->value(), c.position);
        EXPECT_EQ(station.HalfStep, c.halfStep);
        EXPECT_EQ(station.FrequencyText, c.frequencyText);
    }
}

// Ok does not skip an unchanged frequency: two presses send two identical tunes, and the keypad
// stays open.
TEST_F(KeypadTuner, OkTwiceRetunesTwice) {
    key("1005");
    keypad->SSCommand[10]->click();
    keypad->SSCommand[10]->click();
    EXPECT_EQ(fake.normals(),
              (std::vector<std::string>{"QM_Normal(1005, 1, 0, 0, 0)", "QM_Normal(1005, 1, 0, 0, 0)"}));
    EXPECT_TRUE(keypad->isVisible());
}

TEST_F(KeypadTuner, AnOkInsideAnotherTunesWaitFollowsIt) {
    key("1005");
    // The block runs during the first QM_Normal, so a second Ok arrives while that tune is under
    // way; its tune must follow the first rather than be lost, and the station ends on 991.5.
    fake.insideNext("QM_Normal", 1, [this] {
        keypad->SSCommand[11]->click();
        key("9915");
        keypad->SSCommand[10]->click();
    });
    keypad->SSCommand[10]->click();
    fake.onCall(nullptr);
    EXPECT_EQ(fake.normals(),
              (std::vector<std::string>{"QM_Normal(1005, 1, 0, 0, 0)", "QM_Normal(991.5, 1, 0, 0, 0)"}));
    const StationRecord& station = Module1.station();
    EXPECT_EQ(station.Frequency, "991.5");
    EXPECT_EQ(station.FrequencyText, "991.5");
}

// Digits go in; the period and the letter are dropped with one beep each. Five characters is the
// limit for the on-screen keys too, and neither the refused "7" nor Backspace beeps. Return tunes
// as Ok does and keeps the text.
TEST_F(KeypadTuner, KeyboardTakesDigitsBackspaceAndEnterOnlyAndFiveAtMost) {
    keypad->Text1->setFocus();
    QTest::keyClicks(keypad->Text1, "98");
    QTest::keyClick(keypad->Text1, Qt::Key_Period);
    QTest::keyClick(keypad->Text1, Qt::Key_A);
    EXPECT_EQ(keypad->Text1->text(), "98");
    EXPECT_EQ(beeps, 2);
    QTest::keyClicks(keypad->Text1, "1555");
    EXPECT_EQ(keypad->Text1->text(), "98155");
    key("7");
    EXPECT_EQ(keypad->Text1->text(), "98155");
    QTest::keyClick(keypad->Text1, Qt::Key_Backspace);
    QTest::keyClick(keypad->Text1, Qt::Key_Backspace);
    EXPECT_EQ(keypad->Text1->text(), "981");
    EXPECT_EQ(beeps, 2);

    QTest::keyClick(keypad->Text1, Qt::Key_Return);
    EXPECT_EQ(keypad->Text1->text(), "981");
    EXPECT_EQ(fake.normals(), std::vector<std::string>{"QM_Normal(981, 1, 0, 0, 0)"});

    keypad->SSCommand[11]->click();
    EXPECT_EQ(keypad->Text1->text(), "");
}

// Pasting drops every character that is not a digit: "98.1 5" gives 9815 and "FM 101.5 MHz" gives
// 1015.
TEST_F(KeypadTuner, PastedTextKeepsItsDigits) {
    QApplication::clipboard()->setText("98.1 5");
    keypad->Text1->paste();
    EXPECT_EQ(keypad->Text1->text(), "9815");
    QApplication::clipboard()->setText("FM 101.5 MHz");
    keypad->Text1->clear();
    keypad->Text1->paste();
    EXPECT_EQ(keypad->Text1->text(), "1015");
}

} // namespace
