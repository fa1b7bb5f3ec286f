// Answers the simulated unit cannot give: a scripted unit on a pty pair.
#include "driver/qm40.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/testing/temp_dir.h"
#include "scripted_unit.h"

#include <gtest/gtest.h>

using Bytes = std::vector<unsigned char>;

// A scripted unit on a pty answers each command with the next queued reply, so tests choose exact
// byte frames. serial.ini maps COM2 to the pty slave with pacing off, and the port is opened
// without init.
class ScriptedAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the shared driver state so values left by an earlier test cannot change this one.
        driverState() = DriverState{};
        ASSERT_TRUE(pty.ok());
        dir.write("serial.ini", "[comm]\r\npace=0\r\n[devices]\r\nCOM2=" + pty.slavePath() + "\r\n");
        SetModuleDirectory(dir.path() + "/");
        qm = std::make_unique<QM40>(nullptr);
        ASSERT_TRUE(qm->port->openPort());
        // Set by hand because init, which would set the link, never runs here.
        qm->port->linkState = LinkDirect;
        unit = std::make_unique<ScriptedUnit>(pty);
    }
    void TearDown() override {
        unit.reset();
        qm.reset();
    }

    platform::testing::PtyPair pty;
    platform::testing::TempDir dir;
    std::unique_ptr<QM40> qm;
    std::unique_ptr<ScriptedUnit> unit;
};

TEST_F(ScriptedAnswers, AShortIdentifyAnswerIsABadAnswerNotAVersion) {
    unit->reply({0x01, 0x49, 0x02, 0xFF});
    unit->reply({0x01, 0x49, 0x01, 0x08, 0x00, 0xFF});
    float v = 0;
    qm->getHardwareVersion(&v);
    EXPECT_FLOAT_EQ(v, 1.8f);
    // Two commands: the short answer made the driver ask once more, and it read the version from
    // the second answer.
    EXPECT_EQ(unit->commands().size(), 2u);
}

TEST_F(ScriptedAnswers, AShortLevelAnswerIsABadAnswer) {
    // A 1.0 version copy makes super send the level command (0x41) rather than a sweep.
    driverState().hardwareVersionCopy = 1.0f;
    unit->reply({0x01, 0x41, 0x00, 0xFF});
    unit->reply({0x01, 0x41, 0x00, 0x00, 0x00, 0x64, 0xFF});
    float level = 0;
    int raw = 0;
    EXPECT_EQ(qm->super(98100, level, &raw), 0);
    // The raw level is the last data byte of the second answer.
    EXPECT_EQ(raw, 0x64);
    EXPECT_EQ(unit->commands().size(), 2u);
}

TEST_F(ScriptedAnswers, ATooLongAnswerIsTriedAgainNotReportedAsNotSent) {
    Bytes longFrame{0x01, 0x52};
    // 120 filler bytes make the frame too long; the driver must try again and then return 0 on the
    // bare acknowledge.
    longFrame.insert(longFrame.end(), 120, 0x10);
    longFrame.push_back(0xFF);
    unit->reply(longFrame);
    unit->reply({0x01, 0x52, 0xFF});
    EXPECT_EQ(qm->reset(ResetNoise), 0);
    EXPECT_EQ(unit->commands().size(), 2u);
    EXPECT_EQ(unit->commands()[0], (Bytes{0x01, 0x52, 'R', 0x00, 0x00, 0xFF}));
}

TEST_F(ScriptedAnswers, FrequencyResponseDecodesItsSecondFrame) {
    Bytes points{0x01, 0x46};
    for (int i = 0; i < 8; ++i) {
        points.push_back(0x00);
        points.push_back(static_cast<unsigned char>(50 + i));
        points.push_back(static_cast<unsigned char>(128 + i));
    }
    points.push_back(0xFF);
    // The acknowledge and, right behind it, the points.
    Bytes answer{0x01, 0x46, 0xFF};
    answer.insert(answer.end(), points.begin(), points.end());
    unit->reply(answer);
    RespFrec got[8]{};
    driverState().currentFrequency = 98100;
    EXPECT_EQ(qm->respFrec(got), 0);
    EXPECT_EQ(got[0].frequency, 50);
    EXPECT_EQ(got[0].level, 0);
    EXPECT_EQ(got[7].level, 35);
    // respFrec also records the tuned frequency and keeps a copy of the points in the shared
    // state.
    EXPECT_EQ(driverState().respFrecFrequency, 98100u);
    EXPECT_EQ(driverState().lastRespFrec[7].frequency, 57);
}
