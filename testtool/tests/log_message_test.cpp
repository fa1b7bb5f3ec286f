// The message log: repeat counts, the last count at close, three generations on disk.
#include "platform/testing/open_stops.h"
#include "platform/testing/shared_folder.h"
#include "platform/testing/temp_dir.h"
#include "testtool/log_message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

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
        // The user's own log moves on though it may not be written.
        if (std::string(run) == "fourth") {
            ASSERT_EQ(chmod(dir.file("msg.txt").c_str(), 0444), 0);
        }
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

// A start killed in the middle of the rotation leaves the runs part way moved on: "msg_old.txt" missing
// after the first rename, "msg.txt" after the second. The next start loses none of the last three runs.
TEST_F(LogFolder, AStartKilledDuringTheRotationLosesNoRun) {
    const struct {
        const char* what;
        const char* old2;
        const char* old;
        const char* last;
    } cases[] = {
        {"killed after the run before moved on", "   0 first\n", nullptr, "   0 second\n"},
        {"killed after the last run moved on", "   0 first\n", "   0 second\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"msg_old2.txt", "msg_old.txt", "msg.txt"})
            std::filesystem::remove(dir.file(name));
        for (const auto& [name, text] :
             {std::pair{"msg_old2.txt", c.old2}, {"msg_old.txt", c.old}, {"msg.txt", c.last}})
            if (text)
                dir.write(name, text);
        LogMessage log;
        log.setFile(LogMessage::openRotated());
        log.log("third");
        log.close();
        EXPECT_EQ(dir.read("msg_old2.txt"), "   0 first\n");
        EXPECT_EQ(dir.read("msg_old.txt"), "   0 second\n");
        EXPECT_EQ(dir.read("msg.txt"), "   0 third\n");
    }
}

// A full disk: every write fails, each flush's and the close's, and the tool says so once.
TEST(LogMessageWrites, AFailedWriteIsSaidOnce) {
    LogMessage log;
    log.setFile(std::fopen("/dev/full", "w"));
    ASSERT_NE(log.file(), nullptr);
    ::testing::internal::CaptureStderr();
    for (const char* text : {"Stop OK", "Normal OK", "Stop OK"}) {
        EXPECT_TRUE(log.log(text));
        log.flush();
    }
    log.log("Stop OK");
    log.close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "qm40test: running without the message log msg.txt: No space left on device\n");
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
// writes through the plant nor waits on it, and moves none of the user's older runs on: it runs without
// a log and says why.
TEST_F(MessageLogPlants, TheLogIsNeverOpenedThroughAnotherUsersPlant) {
    // The planter's chosen name is in a folder where the tool's user may make files.
    const std::string own = dir.file("own.txt"), chosen = dir.file("users/chosen.txt");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("users")));
    ASSERT_EQ(chown(dir.file("users").c_str(), writer, static_cast<gid_t>(-1)), 0);
    const std::string name = shared + "/msg.txt";

    enum class Plant { Link, Pipe, File };
    const struct {
        const char* what;
        Plant plant;
        const std::string& target;
        bool read;
        const char* reason;
    } cases[] = {
        {"a link to a file of the tool's user", Plant::Link, own, false, "it is a link"},
        {"a link to a name that does not exist", Plant::Link, chosen, false, "it is a link"},
        {"a pipe with a reader", Plant::Pipe, own, true, "it is not a regular file"},
        {"a pipe that nobody reads", Plant::Pipe, own, false, "it is not a regular file"},
        {"a file that anyone may write", Plant::File, own, false, "it is another user's file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("own.txt", "the user's own\n");
        ASSERT_EQ(chown(own.c_str(), writer, static_cast<gid_t>(-1)), 0);
        for (const char* older : {"msg_old.txt", "msg_old2.txt"}) {
            dir.write(std::string("shared/") + older, std::string("   0 ") + older + "\n");
            ASSERT_EQ(chown((shared + "/" + older).c_str(), writer, static_cast<gid_t>(-1)), 0);
        }
        switch (c.plant) {
        case Plant::Link: ASSERT_EQ(symlink(c.target.c_str(), name.c_str()), 0); break;
        case Plant::Pipe: ASSERT_EQ(mkfifo(name.c_str(), 0666), 0); break;
        case Plant::File: dir.write("shared/msg.txt", "the planter's\n"); break;
        }
        if (c.plant != Plant::Link) {
            ASSERT_EQ(chmod(name.c_str(), 0666), 0); // the tool's user may open it, whatever the umask
        }
        ASSERT_EQ(lchown(name.c_str(), planter, static_cast<gid_t>(-1)), 0);
        const int reader = c.read ? open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader >= 0, c.read);

        ::testing::internal::CaptureStderr();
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
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(withoutLog, true);
        const std::string line =
            std::string("qm40test: running without the message log msg.txt: ") + c.reason;
        EXPECT_EQ(told, line + "\n" + line + "\n");
        EXPECT_EQ(dir.read("own.txt"), "the user's own\n");
        EXPECT_FALSE(std::filesystem::exists(chosen));
        EXPECT_EQ(dir.read("shared/msg_old.txt"), "   0 msg_old.txt\n");
        EXPECT_EQ(dir.read("shared/msg_old2.txt"), "   0 msg_old2.txt\n");
        if (c.plant == Plant::File) {
            EXPECT_EQ(dir.read("shared/msg.txt"), "the planter's\n");
        }
        if (reader >= 0) {
            char got[64];
            EXPECT_LE(read(reader, got, sizeof got), 0) << "the planter's reader received a line";
            close(reader);
        }
        std::filesystem::remove(name);
    }
}

// The other user puts something under "msg.txt" as the tool's create of it enters the kernel, after the
// look found the user's last run there and the rotation moved it on: a link to another file of the
// tool's user, or a file of the other user's that anyone may write. The tool takes neither as its log:
// it runs without one, says why, and writes neither file. Only the platform's open refuses the link (an
// open that follows it gets the user's own file, which passes the look after the open); only the look
// after the open refuses the planter's file, which the open takes.
TEST_F(MessageLogPlants, NothingPutUnderTheNameAsTheLogIsCreatedIsTaken) {
    const std::string own = dir.file("own.txt"), name = shared + "/msg.txt";
    // The plants wait under names of their own in the folder, as the planter's entries.
    const std::string link = shared + "/link", file = shared + "/file";
    const struct {
        const char* what;
        const std::string& plant;
        const char* reason;
        const char* underTheName; // what the name shows afterwards
    } cases[] = {
        {"a link to another file of the tool's user", link, "Too many levels of symbolic links",
         "the user's own\n"},
        {"a file of the other user's that anyone may write", file, "it is another user's file",
         "the planter's\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("own.txt", "the user's own\n");
        dir.write("shared/msg.txt", "   0 last\n");
        for (const std::string& entry : {own, name})
            ASSERT_EQ(chown(entry.c_str(), writer, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(symlink(own.c_str(), link.c_str()), 0);
        dir.write("shared/file", "the planter's\n");
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        for (const std::string& entry : {link, file})
            ASSERT_EQ(lchown(entry.c_str(), planter, static_cast<gid_t>(-1)), 0);

        int creates = 0;
        bool planted = false;
        ::testing::internal::CaptureStderr();
        const auto run = platform::testing::resultAsUnprivilegedUserStoppedAtOpens(
            "msg.txt",
            [&] {
                alarm(10);
                if (chdir(shared.c_str()) != 0)
                    return false;
                LogMessage log;
                log.setFile(LogMessage::openRotated());
                const bool withoutLog = !log.file();
                log.log("Stop OK");
                return withoutLog;
            },
            [&](const platform::testing::OpenStop& stop) {
                if (stop.entering && (stop.flags & O_CREAT) && creates++ == 0)
                    planted = rename(c.plant.c_str(), name.c_str()) == 0;
            });
        const std::string told = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(run.untraced, "") << "the tool could not be traced";
        EXPECT_TRUE(planted) << "no create of the log met the plant";
        EXPECT_EQ(run.result, true) << "the tool took the plant as its log";
        EXPECT_EQ(told, std::string("qm40test: running without the message log msg.txt: ") + c.reason + "\n");
        EXPECT_EQ(dir.read("own.txt"), "the user's own\n");
        EXPECT_EQ(dir.read("shared/msg.txt"), c.underTheName);
        EXPECT_EQ(dir.read("shared/msg_old.txt"), "   0 last\n");
        for (const std::string& entry : {name, link, file, shared + "/msg_old.txt"})
            std::filesystem::remove(entry);
    }
}

} // namespace
