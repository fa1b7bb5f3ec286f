// INI files by the private-profile rules, and whole-file rewrites, their temporaries and unreadable files.
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/testing/open_stops.h"
#include "platform/testing/other_user.h"
#include "platform/testing/shared_folder.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Profile;
using platform::testing::TempDir;

namespace {

struct FileDescriptor {
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(FileDescriptor&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (fd >= 0)
            close(fd);
    }
    int fd;
};

// A pipe that every user may open, whatever the umask.
int makePublicPipe(const std::string& name) {
    return mkfifo(name.c_str(), 0666) == 0 ? chmod(name.c_str(), 0666) : -1;
}

using FilesInASharedFolder = platform::testing::SharedFolderTest;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Profile, MatchesSectionAndKeyWithoutRegardToCaseAndTakesTheFirstMatch) {
    TempDir dir;
    dir.write("a.ini", "[Other]\r\nport=9\r\n[COMM]\r\n  Port = 3\r\nport=4\r\n[comm]\r\nport=5\r\n");
    Profile comm("comm", dir.file("a.ini"));
    EXPECT_EQ(comm.GetInt("PORT", 2), 3);
    EXPECT_EQ(comm.GetInt("missing", 2), 2);
    EXPECT_EQ(Profile("nosuch", dir.file("a.ini")).GetInt("port", 7), 7);
    EXPECT_EQ(Profile("comm", dir.file("none.ini")).GetInt("port", 7), 7);
}

TEST(Profile, ValueKeepsItsTextAfterTheLeadingBlanks) {
    TempDir dir;
    dir.write("a.ini", "[s]\nk1=  7  \nk2=12.5 ; dB\nk3=\nk4=abc\nk5=-42x\nnoequals\n");
    Profile s("s", dir.file("a.ini"));
    EXPECT_EQ(s.GetString("k1", "d"), "7  ");
    EXPECT_EQ(s.GetString("k2", "d"), "12.5 ; dB");
    EXPECT_EQ(s.GetString("k3", "d"), "");
    EXPECT_EQ(s.GetString("k9", "d"), "d");
    EXPECT_EQ(s.GetString("k2", "d", 3), "12.");
    EXPECT_EQ(s.GetInt("k4", 5), 0);
    EXPECT_EQ(s.GetInt("k5", 5), -42);
}

TEST(Profile, WriteReplacesTheLineInPlaceAndKeepsTheRest) {
    TempDir dir;
    dir.write("a.ini",
              "; header\r\n[Settings]\r\nmaxModLevel=120\r\nport=9091\r\n\r\n[smsServers]\r\nx=1\r\n");
    Profile settings("settings", dir.file("a.ini"));
    ASSERT_TRUE(settings.WriteInt("MAXMODLEVEL", 110));
    ASSERT_TRUE(settings.WriteString("newKey", "v"));
    ASSERT_TRUE(Profile("added", dir.file("a.ini")).WriteString("k", "1"));
    EXPECT_EQ(dir.read("a.ini"), "; header\r\n[Settings]\r\nMAXMODLEVEL=110\r\nport=9091\r\nnewKey=v\r\n\r\n"
                                 "[smsServers]\r\nx=1\r\n[added]\r\nk=1\r\n");
}

TEST(Profile, FindsTheFileInAnyLetterCase) {
    TempDir dir;
    dir.write("rostrel.INI", "[Settings]\nmaxSilenceTime=30\n");
    Profile settings("Settings", dir.file("ROSTREL.INI"));
    EXPECT_EQ(settings.GetInt("maxSilenceTime", -1), 30);
    ASSERT_TRUE(settings.WriteInt("maxSilenceTime", 40));
    EXPECT_EQ(dir.read("rostrel.INI"), "[Settings]\r\nmaxSilenceTime=40\r\n");
    EXPECT_EQ(platform::resolvePath(dir.path() + "\\ROSTREL.ini"), dir.file("rostrel.INI"));
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryBehind) {
    TempDir dir;
    dir.write("f.dat", "old");
    ASSERT_TRUE(platform::writeFileAtomic(dir.file("f.dat"), "new contents"));
    EXPECT_EQ(dir.read("f.dat"), "new contents");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(platform::writeFileAtomic(dir.file("no/such/folder/f.dat"), "x"));
}

TEST(Files, AWriteRemovesTheTemporaryFilesOfEndedWritersOnly) {
    TempDir dir;
    // A writer that has ended: its pid names no process any more.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string ended = ".tmp." + std::to_string(child) + ".aB3xYz";
    const std::string live = ".tmp." + std::to_string(getppid()) + ".Qw12er";
    for (const std::string& name : {ended, live, std::string(".tmp.Zx9876"), std::string("keep.tmp")})
        dir.write(name, "half");
    ASSERT_TRUE(platform::writeFileAtomic(dir.file("f.dat"), "whole"));
    EXPECT_FALSE(std::filesystem::exists(dir.file(ended)));
    for (const char* name : {".tmp.Zx9876", "keep.tmp"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(dir.file(live)));
    EXPECT_EQ(dir.read("f.dat"), "whole");

    const struct {
        const char* name;
        int owner;
    } names[] = {{".tmp.123.abcdef", 123}, {".tmp.123.abcde", 0},   {".tmp..abcdef", 0},
                 {".tmp.12a.abcdef", 0},   {"x.tmp.123.abcdef", 0}, {".tmp.Zx9876", 0}};
    for (const auto& n : names)
        EXPECT_EQ(platform::temporaryFileOwner(n.name), n.owner) << n.name;
}

TEST(Files, AFileThatCannotBeReadIsNotAMissingOne) {
    TempDir dir;
    dir.write("f.dat", "text");
    std::filesystem::create_directory(dir.file("folder.dat"));
    const platform::FileText read = platform::readFileText(dir.file("f.dat"));
    EXPECT_EQ(read.text, "text");
    const platform::FileText missing = platform::readFileText(dir.file("none.dat"));
    EXPECT_FALSE(missing.text);
    EXPECT_TRUE(missing.missing());
    const platform::FileText folder = platform::readFileText(dir.file("folder.dat"));
    EXPECT_FALSE(folder.text);
    EXPECT_FALSE(folder.missing());
    EXPECT_EQ(folder.error, EISDIR);
    // A name that is no regular file is refused, not read or waited on: a device (/dev/zero would be
    // read without end; /dev/null shows the same refusal without the risk) or a pipe.
    ASSERT_EQ(symlink("/dev/null", dir.file("device.dat").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);
    for (const char* name : {"device.dat", "pipe.dat"}) {
        SCOPED_TRACE(name);
        const platform::FileText device = platform::readFileText(dir.file(name));
        EXPECT_FALSE(device.text);
        EXPECT_FALSE(device.missing());
    }
}

// Where the folder refuses the temporary file or its rename, a file that may be written is written in
// place: a whole file over its old contents, an appended text at its end. Where the rewrite can be made
// it is still used (the file is a new one). The settings' rewrite alone (writeFileAtomic) is never made
// in place, and leaves a file that may not be written as it is too. Root ignores a folder's
// permissions: the writer is another user, and the files not its own are root's. Root as the writer
// passes every permission check, but a file that nobody may write (0444) is left as it is for root too.
TEST(Files, AFolderThatRefusesTheRewriteGetsAnInPlaceWriteWhereTheFileMayBeWritten) {
    if (geteuid() != 0)
        GTEST_SKIP() << "files of another user need root to make";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const uid_t writer = platform::testing::unprivilegedUser();
    const std::string old = "old contents, longer than the new\r\n";
    const struct {
        const char* what;
        mode_t folderMode;
        bool writersFolder;
        mode_t fileMode;
        bool writersFiles;
        bool written;
        bool rewritten;
        bool byRoot = false;
    } cases[] = {
        {"closed folder", 0555, false, 0666, false, true, false},
        {"sticky folder, another user's files", 01777, false, 0666, false, true, false},
        {"sticky folder, the writer's files", 01777, false, 0644, true, true, true},
        {"the writer's folder", 0755, true, 0644, true, true, true},
        {"closed folder, files the writer may not write", 0555, false, 0444, false, false, false},
        {"the writer's folder, files the writer may not write", 0755, true, 0444, true, false, false},
        {"sticky folder, another user's files the writer may not write", 01777, false, 0644, false, false,
         false},
        {"root, the user's files that nobody may write", 0755, true, 0444, true, false, false, true},
        {"root, the user's files that only the user may write", 0755, true, 0644, true, true, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.file(std::to_string(++n));
        const std::string whole = folder + "/whole.dat", log = folder + "/day.log";
        const std::string settings = folder + "/settings.ini";
        const std::string files[] = {whole, log, settings};
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        struct stat before[3]{};
        for (int i = 0; i < 3; ++i) {
            const std::string& file = files[i];
            std::ofstream(file, std::ios::binary) << old;
            ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
            ASSERT_EQ(chown(file.c_str(), c.writersFiles ? writer : 0, static_cast<gid_t>(-1)), 0);
            ASSERT_EQ(stat(file.c_str(), &before[i]), 0);
        }
        ASSERT_EQ(chown(folder.c_str(), c.writersFolder ? writer : 0, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

        const auto writes = [&](const auto& write) {
            return c.byRoot ? std::optional(write()) : platform::testing::resultAsUnprivilegedUser(write);
        };
        EXPECT_EQ(writes([&] { return platform::writeFileAtomicOrInPlace(whole, "new\r\n"); }), c.written);
        EXPECT_EQ(writes([&] { return platform::appendToFile(log, "added\r\n"); }), c.written);
        EXPECT_EQ(writes([&] { return platform::writeFileAtomic(settings, "new\r\n"); }), c.rewritten);

        EXPECT_EQ(contents(whole), c.written ? "new\r\n" : old);
        EXPECT_EQ(contents(log), c.written ? old + "added\r\n" : old);
        EXPECT_EQ(contents(settings), c.rewritten ? "new\r\n" : old);
        for (int i = 0; i < 3; ++i) {
            struct stat after {};
            ASSERT_EQ(stat(files[i].c_str(), &after), 0);
            EXPECT_EQ(after.st_ino != before[i].st_ino, c.rewritten) << files[i];
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".tmp")) << entry.path();
    }
}

// Where the system sets protected_regular, a sticky world-writable folder refuses an open with O_CREAT
// of a file of a third user (neither the writer nor the folder's owner), though the file may be written:
// the in-place write must open it without O_CREAT.
TEST(Files, AStickyFolderWithProtectedRegularStillGetsTheInPlaceWrite) {
    if (geteuid() != 0)
        GTEST_SKIP() << "files of another user need root to make";
    std::ifstream setting("/proc/sys/fs/protected_regular");
    int level = 0;
    if (!(setting >> level) || level == 0)
        GTEST_SKIP() << "fs.protected_regular is not set here";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const uid_t writer = platform::testing::unprivilegedUser();
    const uid_t third = writer == 1 ? 2 : 1;
    const std::string shared = dir.file("shared");
    const std::string whole = shared + "/whole.dat", log = shared + "/day.log";
    ASSERT_TRUE(std::filesystem::create_directory(shared));
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    for (const std::string& file : {whole, log}) {
        std::ofstream(file, std::ios::binary) << "old\r\n";
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(chown(file.c_str(), third, static_cast<gid_t>(-1)), 0);
    }
    using platform::testing::resultAsUnprivilegedUser;
    ASSERT_EQ(resultAsUnprivilegedUser([&] {
                  const int fd = open(whole.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                  return fd < 0 && errno == EACCES;
              }),
              true)
        << "the open with O_CREAT is not refused";
    EXPECT_EQ(resultAsUnprivilegedUser([&] { return platform::writeFileAtomicOrInPlace(whole, "new\r\n"); }),
              true);
    EXPECT_EQ(resultAsUnprivilegedUser([&] { return platform::appendToFile(log, "added\r\n"); }), true);
    EXPECT_EQ(contents(whole), "new\r\n");
    EXPECT_EQ(contents(log), "old\r\nadded\r\n");
}

// In a sticky shared folder the rename over another user's entry is refused, and the write falls back
// to the file in place: what another user planted under the name is never written through, and the
// call fails. A planted pipe would hold the write forever: the writer is stopped after a while.
TEST_F(FilesInASharedFolder, AnInPlaceWriteTakesNothingPlantedUnderTheName) {
    const std::string own = dir.file("own.dat");

    const struct {
        const char* what;
        int (*plant)(const std::string& own, const std::string& name);
        bool read; // the planter reads what comes through a pipe
    } cases[] = {
        {"a link to a file the writer may write",
         [](const std::string& own, const std::string& name) { return symlink(own.c_str(), name.c_str()); },
         false},
        {"a pipe", [](const std::string&, const std::string& name) { return makePublicPipe(name); }, false},
        // With a reader the open of a pipe itself succeeds: only the look at what the name is refuses it.
        {"a pipe with a reader",
         [](const std::string&, const std::string& name) { return makePublicPipe(name); }, true},
        {"a link to a device",
         [](const std::string&, const std::string& name) { return symlink("/dev/null", name.c_str()); },
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(own, std::ios::binary) << "the writer's own\r\n";
        ASSERT_EQ(chown(own.c_str(), writer, static_cast<gid_t>(-1)), 0);
        const std::string whole = shared + "/whole" + std::to_string(++n),
                          log = shared + "/log" + std::to_string(n);
        std::vector<FileDescriptor> readers;
        for (const std::string& name : {whole, log}) {
            ASSERT_EQ(c.plant(own, name), 0);
            ASSERT_EQ(lchown(name.c_str(), planter, static_cast<gid_t>(-1)), 0);
            if (c.read) {
                readers.emplace_back(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
                ASSERT_GE(readers.back().fd, 0);
            }
        }
        using platform::testing::resultAsUnprivilegedUser;
        EXPECT_EQ(resultAsUnprivilegedUser([&] {
                      alarm(10);
                      return platform::writeFileAtomicOrInPlace(whole, "new\r\n");
                  }),
                  false);
        EXPECT_EQ(resultAsUnprivilegedUser([&] {
                      alarm(10);
                      return platform::appendToFile(log, "added\r\n");
                  }),
                  false);
        EXPECT_EQ(contents(own), "the writer's own\r\n");
        for (const FileDescriptor& reader : readers) {
            char got[64];
            EXPECT_LE(read(reader.fd, got, sizeof got), 0) << "the planter's reader received a line";
        }
    }
}

// Another user with rights on the folder puts another file of the writer's under the name: a link to
// it, a hard link to it (a regular file that is another file too), or a pipe that nobody reads (an open
// that would wait for ever). The writer is held at each of its opens of the name, so that every open
// meets the plant: put there after the writer's look found the file it writes, and taken away again as
// the open returns; or there from before the look. The other file never changes, and every write ends.
// The folder refuses the writer's rewrite, so every write is in place.
// The open's guards mask each other in pairs that show only when both are out: O_NOFOLLOW and the node
// match after the open for the link, the link counts before and after the open for the hard link from
// before the look. The node match alone shows by the hard link at the open, O_NONBLOCK by the pipe.
TEST(Files, AnInPlaceWriteNeverReachesAnotherFileWhileTheNameIsSwapped) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder closed to the writer and open to the swapper needs root to make";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const uid_t writer = platform::testing::unprivilegedUser();
    const std::string other = dir.file("other.dat");
    const std::string folder = dir.file("closed");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string name = folder + "/name.dat", held = folder + "/held";

    const auto makeLink = [](const std::string& o, const std::string& at) {
        return symlink(o.c_str(), at.c_str());
    };
    const auto makeHardLink = [](const std::string& o, const std::string& at) {
        return link(o.c_str(), at.c_str());
    };
    const auto makePipe = [](const std::string&, const std::string& at) { return makePublicPipe(at); };
    const struct {
        const char* what;
        int (*make)(const std::string& other, const std::string& at);
        bool fromTheLook;
    } cases[] = {
        {"a link at the open", makeLink, false},
        {"a hard link at the open", makeHardLink, false},
        {"a hard link from before the look", makeHardLink, true},
        {"a pipe at the open", makePipe, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(other, std::ios::binary) << "the writer's other file\r\n";
        ASSERT_EQ(chown(other.c_str(), writer, static_cast<gid_t>(-1)), 0);
        std::ofstream(name, std::ios::binary) << "old\r\n";
        ASSERT_EQ(chmod(name.c_str(), 0666), 0);
        if (c.fromTheLook) {
            ASSERT_EQ(rename(name.c_str(), held.c_str()), 0);
            ASSERT_EQ(c.make(other, name), 0);
        }
        int met = 0;
        bool planted = true;
        const auto ended = platform::testing::resultAsUnprivilegedUserStoppedAtOpens(
            name,
            [&] {
                alarm(5);
                (void)platform::writeFileAtomicOrInPlace(name, "new\r\n");
                (void)platform::appendToFile(name, "added\r\n");
                return true;
            },
            [&](const platform::testing::OpenStop& stop) {
                if (c.fromTheLook)
                    return;
                if (stop.entering) {
                    ++met;
                    planted = planted && rename(name.c_str(), held.c_str()) == 0 && c.make(other, name) == 0;
                } else {
                    planted = planted && unlink(name.c_str()) == 0 && rename(held.c_str(), name.c_str()) == 0;
                }
            });
        ASSERT_EQ(ended.untraced, "") << "the writer could not be traced";
        EXPECT_TRUE(planted);
        EXPECT_EQ(ended.result, true) << "a write did not end";
        if (!c.fromTheLook) {
            EXPECT_GE(met, 2) << "the writes' opens did not meet the plant";
        }
        EXPECT_EQ(contents(other), "the writer's other file\r\n");
        for (const std::string& entry : {name, held})
            std::filesystem::remove(entry);
    }
}

// In a shared sticky folder another user puts a link to a file of the writer's under the name of the
// writer's log and takes it away again, over and over. An append reads the old lines of the file that
// the name itself is, never through the link: the rewrite never copies the writer's file into the
// folder, whatever the link was when the rename came.
TEST_F(FilesInASharedFolder, AnAppendNeverCopiesAFileThatAFlickeringLinkLeadsTo) {
    const std::string secret = dir.file("secret.txt");
    const std::string log = shared + "/day.log";
    std::ofstream(secret, std::ios::binary) << "SECRET\n";
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(chown(secret.c_str(), writer, static_cast<gid_t>(-1)), 0);

    const pid_t flicker = fork();
    ASSERT_GE(flicker, 0);
    if (flicker == 0) {
        if (!platform::testing::becomeUser(planter))
            _exit(1);
        for (;;) {
            (void)!symlink(secret.c_str(), log.c_str());
            unlink(log.c_str());
        }
    }
    const auto neverCopied = platform::testing::resultAsUnprivilegedUser([&] {
        alarm(30);
        for (int i = 0; i < 3000; ++i) {
            (void)platform::appendToFile(log, "line\n");
            struct stat st {};
            if (lstat(log.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
                if (contents(log).find("SECRET") != std::string::npos)
                    return false;
                unlink(log.c_str()); // the writer's own: the link may come again
            }
        }
        return true;
    });
    kill(flicker, SIGKILL);
    waitpid(flicker, nullptr, 0);
    EXPECT_EQ(neverCopied, true);
    EXPECT_EQ(contents(secret), "SECRET\n");
}

// In a shared sticky folder another user puts something under the name of the writer's log each time
// the writer creates it, after the writer found the name missing: a link to a name in a folder where
// the writer may make files, a hard link to another file of the writer's (made by root, as a planter
// may where fs.protected_hardlinks is off), a pipe that the planter reads, a pipe that nobody reads;
// or leaves it missing. The writer opens the log and writes a line, over and over. The create never
// takes the plant: the link's name is not made, the other file stays as it was, the open never waits
// and the planter's reader gets nothing. Where the name stayed missing, the line is in a new log of
// the writer's. The hard link shows a create without O_EXCL whatever fs.protected_* say: the file is
// the writer's own.
TEST_F(FilesInASharedFolder, ALogOpenTakesNothingPlantedAsItIsCreated) {
    const std::string log = shared + "/day.log";
    const std::string other = dir.file("other.txt"), chosen = dir.file("users/chosen.txt");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("users")));
    ASSERT_EQ(chown(dir.file("users").c_str(), writer, static_cast<gid_t>(-1)), 0);
    std::ofstream(other, std::ios::binary) << "the writer's other file\n";
    ASSERT_EQ(chown(other.c_str(), writer, static_cast<gid_t>(-1)), 0);

    // The plants wait under names of their own in the folder, as the planter's entries (a hard link is
    // the writer's file under one more name), and are moved under the log's name and back.
    const std::string dangling = shared + "/dangling", hardLink = shared + "/hard",
                      readPipe = shared + "/read", deafPipe = shared + "/deaf";
    ASSERT_EQ(symlink(chosen.c_str(), dangling.c_str()), 0);
    ASSERT_EQ(link(other.c_str(), hardLink.c_str()), 0);
    ASSERT_EQ(makePublicPipe(readPipe), 0);
    ASSERT_EQ(makePublicPipe(deafPipe), 0);
    for (const std::string& entry : {dangling, readPipe, deafPipe})
        ASSERT_EQ(lchown(entry.c_str(), planter, static_cast<gid_t>(-1)), 0);
    const FileDescriptor reader(open(readPipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.fd, 0);
    const struct {
        const char* what;
        const std::string* stock;
    } plants[] = {
        {"missing", nullptr},
        {"a link to a name that does not exist", &dangling},
        {"a hard link to another file of the writer's", &hardLink},
        {"a pipe that the planter reads", &readPipe},
        {"a pipe that nobody reads", &deafPipe},
    };
    constexpr int kinds = std::size(plants);

    int met[kinds]{};
    int creates = 0;
    bool planted = true;
    const auto wrote = platform::testing::resultAsUnprivilegedUserStoppedAtOpens(
        log,
        [&] {
            alarm(5);
            int logs = 0, elsewhere = 0;
            for (int round = 0; round < 10; ++round) {
                std::FILE* stream = platform::openAppendStream(log);
                if (!stream)
                    continue;
                const bool put = std::fputs("line\n", stream) >= 0;
                const bool closed = std::fclose(stream) == 0;
                // The writer's new log holds the line, and goes again for the next round.
                struct stat st {};
                if (put && closed && lstat(log.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    st.st_uid == geteuid() && contents(log) == "line\n" && unlink(log.c_str()) == 0)
                    ++logs;
                else
                    ++elsewhere;
            }
            return logs > 0 && elsewhere == 0;
        },
        [&](const platform::testing::OpenStop& stop) {
            if (!(stop.flags & O_CREAT))
                return;
            const int k = creates % kinds;
            if (stop.entering) {
                ++met[k];
                planted = planted && (!plants[k].stock || rename(plants[k].stock->c_str(), log.c_str()) == 0);
            } else {
                ++creates;
                planted = planted && (!plants[k].stock || rename(log.c_str(), plants[k].stock->c_str()) == 0);
            }
        });
    ASSERT_EQ(wrote.untraced, "") << "the writer could not be traced";
    EXPECT_TRUE(planted);
    EXPECT_EQ(wrote.result, true) << "an open waited, or a line went elsewhere than into a new log";
    for (int k = 0; k < kinds; ++k)
        EXPECT_GT(met[k], 0) << "no create met " << plants[k].what;
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_EQ(contents(other), "the writer's other file\n");
    char got[64];
    EXPECT_LE(read(reader.fd, got, sizeof got), 0) << "the planter's reader received a line";
}

// In the writer's own folder another user's file that anyone may write, set-user-ID, under the name of
// a file the writer rewrites: the rewrite is the writer's file now, and it keeps the file's rwx bits
// but not those that would run what the other user put in it as the writer.
TEST_F(FilesInASharedFolder, ARewriteKeepsNoPermissionsOfAnotherUsersFile) {
    const std::string folder = dir.file("writers");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(chown(folder.c_str(), writer, static_cast<gid_t>(-1)), 0);
    const struct {
        const char* what;
        bool (*write)(const std::string& file);
    } cases[] = {
        {"whole", [](const std::string& file) { return platform::writeFileAtomicOrInPlace(file, "new\n"); }},
        {"appended", [](const std::string& file) { return platform::appendToFile(file, "added\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder + "/" + c.what;
        std::ofstream(file, std::ios::binary) << "#!/bin/sh\n";
        ASSERT_EQ(chown(file.c_str(), planter, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(file.c_str(), 06777), 0);
        EXPECT_EQ(platform::testing::resultAsUnprivilegedUser([&] { return c.write(file); }), true);
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, writer);
        EXPECT_EQ(st.st_mode & 07777, 0777u);
    }
}

// A disk too full for the new contents, here a file size limit that leaves room for 6 bytes more: the
// in-place write claims the space first, the append is cut back to where it began, and either leaves
// the old contents whole. SIGXFSZ stays at its default here, as for a program that does not ignore
// it: the limit must not end the writer with its append half made.
TEST(Files, AnInPlaceWriteThatTheDiskCannotHoldLeavesTheOldContents) {
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string folder = dir.file("closed");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string old(58, 'o');
    const struct {
        const char* what;
        mode_t folderMode; // 0555: in place; 0777: through a temporary file
        bool (*write)(const std::string& file);
    } cases[] = {
        {"whole", 0555,
         [](const std::string& file) {
             return platform::writeFileAtomicOrInPlace(file, std::string(200, 'x'));
         }},
        {"appended", 0555,
         [](const std::string& file) { return platform::appendToFile(file, std::string(22, 'x')); }},
        {"rewritten", 0777,
         [](const std::string& file) {
             return platform::writeFileAtomicOrInPlace(file, std::string(200, 'x'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder + "/" + c.what;
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        std::ofstream(file, std::ios::binary) << old;
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const auto written = platform::testing::resultAsUnprivilegedUser([&] {
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{64, 64};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 && c.write(file);
        });
        EXPECT_EQ(written, false);
        EXPECT_EQ(contents(file), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1)
            << "a temporary file left";
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        std::filesystem::remove(file);
    }
}

// A rewrite that fails for another reason than the folder's permissions, as on a full disk, writes
// nothing in place either. Here the temporary file's name is longer than a path may be, while the
// file's own is not.
TEST(Files, ARewriteThatFailsForAnotherReasonWritesNothingInPlace) {
    TempDir dir;
    std::string folder = dir.path();
    while (folder.size() < 4090)
        folder += "/" + std::string(std::clamp<std::size_t>(4090 - folder.size() - 1, 1, 200), 'd');
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string file = folder + "/f";
    std::ofstream(file, std::ios::binary) << "old\r\n";
    ASSERT_EQ(contents(file), "old\r\n");

    errno = 0;
    EXPECT_FALSE(platform::writeFileAtomicOrInPlace(file, "new\r\n"));
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_FALSE(platform::appendToFile(file, "added\r\n"));
    EXPECT_EQ(contents(file), "old\r\n");
}

TEST(Files, LeadingIntegerRule) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"  42abc", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"- 5", 0}, {"99999999999", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::leadingInt(c.text), c.value) << c.text;
}
