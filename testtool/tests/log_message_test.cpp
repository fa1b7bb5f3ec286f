// The message log: repeat counts, the last count at close, three generations on disk.
#include "platform/testing/temp_dir.h"
#include "testtool/log_message.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(previous_), 0); }

    platform::testing::TempDir dir;

private:
    char previous_[4096]{};
};

TEST_F(LogFolder, ARepeatedTextIsCountedOnTheNextLine) {
    LogMessage log;
    log.setFile(LogMessage::openRotated());
    ASSERT_NE(log.file(), nullptr);
    EXPECT_TRUE(log.log("Stop OK"));
    EXPECT_FALSE(log.log("Stop OK"));
    EXPECT_FALSE(log.log("Stop OK"));
    EXPECT_TRUE(log.log("Normal OK"));
    // The driver writes its debug lines into the same stream.
    std::fputs("Debug: filtrado valor invalido datos[10]\n", log.file());
    log.close();
    EXPECT_EQ(dir.read("msg.txt"),
              "   0 Stop OK\n   2 Normal OK\nDebug: filtrado valor invalido datos[10]\n");
}

TEST_F(LogFolder, ThePendingCountIsWrittenAtClose) {
    LogMessage log;
    log.setFile(LogMessage::openRotated());
    log.log("rx timeout");
    log.log("rx timeout");
    log.log("rx timeout");
    log.log("rx timeout");
    log.close();
    EXPECT_EQ(dir.read("msg.txt"), "   0 rx timeout\n   3 \n");

    LogMessage once;
    once.setFile(LogMessage::openRotated());
    once.log("Stop OK");
    once.close();
    EXPECT_EQ(dir.read("msg.txt"), "   0 Stop OK\n");
}

TEST_F(LogFolder, ThreeStartsKeepTheLastThreeRuns) {
    for (const char* run : {"first", "second", "third", "fourth"}) {
        LogMessage log;
        log.setFile(LogMessage::openRotated());
        log.log(run);
    }
    EXPECT_EQ(dir.read("msg.txt"), "   0 fourth\n");
    EXPECT_EQ(dir.read("msg_old.txt"), "   0 third\n");
    EXPECT_EQ(dir.read("msg_old2.txt"), "   0 second\n");
}

TEST_F(LogFolder, WithoutAFileTextsAreStillTold) {
    LogMessage log;
    EXPECT_TRUE(log.log("Stop OK"));
    EXPECT_FALSE(log.log("Stop OK"));
    EXPECT_EQ(log.repeatCount(), 1);
    log.flush();
    log.close();
}

} // namespace
