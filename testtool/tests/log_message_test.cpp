// The message log: repeat counts, the last count at close, three generations on disk.
#include "platform/testing/shared_folder.h"
#include "platform/testing/temp_dir.h"
#include "testtool/log_message.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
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

// "msg_old2.txt" that cannot be replaced (here a folder; in a shared folder, another user's entry):
// the runs before stay as they are and the new run's lines follow the last run's in "msg.txt".
TEST_F(LogFolder, ARunBeforeThatCannotMoveOnIsKept) {
    dir.write("msg_old.txt", "   0 older\n");
    dir.write("msg.txt", "   0 last\n");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("msg_old2.txt")));
    dir.write("msg_old2.txt/keep", "x");
    for (int start = 0; start < 2; ++start) {
        LogMessage log;
        log.setFile(LogMessage::openRotated());
        log.log(start == 0 ? "first" : "second");
    }
    EXPECT_EQ(dir.read("msg_old.txt"), "   0 older\n");
    EXPECT_EQ(dir.read("msg.txt"), "   0 last\n   0 first\n   0 second\n");
}

TEST_F(LogFolder, WithoutAFileTextsAreStillTold) {
    LogMessage log;
    EXPECT_TRUE(log.log("Stop OK"));
    EXPECT_FALSE(log.log("Stop OK"));
    EXPECT_EQ(log.repeatCount(), 1);
    log.flush();
    log.close();
}

using MessageLogPlants = platform::testing::SharedFolderTest;

// In a shared sticky folder another user planted "msg.txt" first. The tool's start (twice) neither
// writes through the plant nor waits on it: it runs without a log.
TEST_F(MessageLogPlants, TheLogIsNeverOpenedThroughAnotherUsersPlant) {
    // The planter's chosen name is in a folder where the tool's user may make files.
    const std::string own = dir.file("own.txt"), chosen = dir.file("users/chosen.txt");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("users")));
    ASSERT_EQ(chown(dir.file("users").c_str(), writer, static_cast<gid_t>(-1)), 0);
    const std::string name = shared + "/msg.txt";

    const struct {
        const char* what;
        bool pipe;
        const std::string& target;
        bool read;
    } cases[] = {
        {"a link to a file of the tool's user", false, own, false},
        {"a link to a name that does not exist", false, chosen, false},
        {"a pipe with a reader", true, own, true},
        {"a pipe that nobody reads", true, own, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("own.txt", "the user's own\n");
        ASSERT_EQ(chown(own.c_str(), writer, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(c.pipe ? mkfifo(name.c_str(), 0666) : symlink(c.target.c_str(), name.c_str()), 0);
        if (c.pipe) {
            ASSERT_EQ(chmod(name.c_str(), 0666), 0); // the tool's user may open it, whatever the umask
        }
        ASSERT_EQ(lchown(name.c_str(), planter, static_cast<gid_t>(-1)), 0);
        const int reader = c.read ? open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader >= 0, c.read);

        const auto withoutLog = platform::testing::resultAsUnprivilegedUser([&] {
            alarm(10);
            if (chdir(shared.c_str()) != 0)
                return false;
            for (int start = 0; start < 2; ++start) {
                LogMessage log;
                log.setFile(LogMessage::openRotated());
                if (log.file())
                    return false;
                log.log("Stop OK");
            }
            return true;
        });
        EXPECT_EQ(withoutLog, true);
        EXPECT_EQ(dir.read("own.txt"), "the user's own\n");
        EXPECT_FALSE(std::filesystem::exists(chosen));
        if (reader >= 0) {
            char got[64];
            EXPECT_LE(read(reader, got, sizeof got), 0) << "the planter's reader received a line";
            close(reader);
        }
        std::filesystem::remove(name);
    }
}

} // namespace
