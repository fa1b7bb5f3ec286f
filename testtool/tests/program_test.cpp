// The built program: its version, and a start against the simulated unit
// with the driver library linked at load time.
#include "platform/testing/line_holder.h"
#include "platform/testing/start_gate.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using platform::testing::StartGate;
using unitsim::testing::SimProcess;

// The last line of msg.txt, which the driver's stop burst ends when the
// program closed in order.
std::string lastLine(const std::string& log) {
    const auto start = log.rfind('\n', log.size() < 2 ? 0 : log.size() - 2);
    return start == std::string::npos ? log : log.substr(start + 1);
}

// The program in a folder of its own, its set-up and its boxes told on
// standard error.
class ToolRun {
public:
    void start(const std::string& device, const StartGate* gate = nullptr) {
        dir.write("serial.ini", "[devices]\r\nCOM2=" + device + "\r\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "qm40test.startup.info=true;qm40.prompts.info=true");
        env.insert("QT_MESSAGE_PATTERN", "%{message}");
        if (gate)
            env = gate->holding(env);
        program_.setProcessEnvironment(env);
        if (fileSizeLimit_ != 0)
            program_.setChildProcessModifier([limit = fileSizeLimit_] {
                const rlimit fileSize{limit, limit};
                setrlimit(RLIMIT_FSIZE, &fileSize);
            });
        program_.setWorkingDirectory(QString::fromStdString(dir.path()));
        program_.start(QM40TEST_PATH, {});
        ASSERT_TRUE(program_.waitForStarted(5000));
    }

    bool printed(const char* text) {
        return QTest::qWaitFor(
                   [&] {
                       err_ += program_.readAllStandardError();
                       return err_.contains(text) || program_.state() == QProcess::NotRunning;
                   },
                   10000) &&
               err_.contains(text);
    }

    bool signal(int signalNumber) {
        return ::kill(static_cast<pid_t>(program_.processId()), signalNumber) == 0;
    }

    // Waits for the end; a program that needs longer than `ms` has waited
    // for a person or for the unit. The exit code, or -1 when it was killed.
    int endedWith(int ms) {
        if (!program_.waitForFinished(ms))
            return -1;
        err_ += program_.readAllStandardError();
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

    std::string err() const { return err_.toStdString(); }

    // The program starts with this file size limit (RLIMIT_FSIZE) in bytes.
    void limitFileSize(rlim_t bytes) { fileSizeLimit_ = bytes; }

    platform::testing::TempDir dir;

private:
    QProcess program_;
    QByteArray err_;
    rlim_t fileSizeLimit_ = 0;
};

TEST(QM40testProgram, PrintsItsVersion) {
    QProcess program;
    program.start(QM40TEST_PATH, {"--version"});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "QM40test 3.0\n");
}

TEST(QM40testProgram, StartsOnTheUnitAndLogsItsTraffic) {
    unitsim::testing::SimProcess unit({"--power-up-stream", "fm"});
    ASSERT_TRUE(unit.started());
    platform::testing::TempDir dir;
    dir.write("serial.ini", "[devices]\r\nCOM2=" + unit.devicePath() + "\r\n");
    dir.write("msg.txt", "the run before\n");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(dir.path()));
    program.start(QM40TEST_PATH, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    // The start-up's stop burst goes to the unit; the dialog's log is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.log().find("stop burst") != std::string::npos; }, 10000));
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    EXPECT_EQ(dir.read("msg_old.txt"), "the run before\n");
    program.kill();
    program.waitForFinished(5000);
}

// Killed by the signal, the program used to lose every line the log still
// held in its buffer, which at first is all of them.
TEST(QM40testProgram, AnExitSignalClosesTheWindowAndWritesTheWholeLog) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        unitsim::testing::SimProcess unit({"--power-up-stream", "fm"});
        ASSERT_TRUE(unit.started());
        platform::testing::TempDir dir;
        dir.write("serial.ini", "[devices]\r\nCOM2=" + unit.devicePath() + "\r\n");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "qm40test.startup.info=true");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(dir.path()));
        program.start(QM40TEST_PATH, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        QByteArray err;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                err += program.readAllStandardError();
                return err.contains("set up");
            },
            10000));

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signalNumber), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(program.exitCode(), 0) << (err + program.readAllStandardError()).toStdString();
        // The driver's last words, the stop it sends as the window closes, are in the log.
        const std::string log = dir.read("msg.txt");
        const auto lastLine = log.rfind('\n', log.size() - 2);
        ASSERT_NE(lastLine, std::string::npos) << log;
        EXPECT_NE(log.find("TX: 41 41", lastLine), std::string::npos) << log;
    }
}

// The signal in each state of the start where the program used to hold it
// or die of it: it ends as the state's own end does, within about a second.
TEST(QM40testProgram, ASignalDuringTheStartEndsItInItsOwnOrder) {
    enum class Line { Unit, UnitThatDoesNotStream, Missing, Held };
    const struct {
        const char* state;
        Line line;
        bool heldBeforeAnyWindow;
        const char* waitFor;
        int exitCode;
    } cases[] = {
        // Kept, and taken once the window is up: the set-up's search is cut short and the window closes.
        {"before any window", Line::Unit, true, nullptr, 0},
        // The driver searches for the unit's first frame for 8.5 s.
        {"while the driver searches", Line::UnitThatDoesNotStream, false, "setting up", 0},
        // An init that failed ends the program with code 2, the second box told on stderr alone.
        {"the box of a missing line", Line::Missing, false, "asking: \"SerialPort error\"", 2},
        {"the box of a held line", Line::Held, false, "asking: \"SerialPort error\"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ToolRun run;
        std::unique_ptr<SimProcess> unit;
        std::unique_ptr<platform::testing::LineHolder> other;
        std::string device = run.dir.file("no-device");
        if (c.line != Line::Missing) {
            unit = std::make_unique<SimProcess>(c.line == Line::UnitThatDoesNotStream
                                                    ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"--power-up-stream", "fm"});
            ASSERT_TRUE(unit->started());
            device = unit->devicePath();
        }
        StartGate gate;
        if (c.line == Line::Held) {
            run.dir.write("serial.ini", "[devices]\r\nCOM2=" + device + "\r\n");
            other = std::make_unique<platform::testing::LineHolder>(run.dir.file("serial.ini"), 2);
            ASSERT_TRUE(other->holding()) << other->refusal();
        }
        run.start(device, c.heldBeforeAnyWindow ? &gate : nullptr);
        if (c.heldBeforeAnyWindow)
            ASSERT_TRUE(gate.waitUntilHeld());
        else
            ASSERT_TRUE(run.printed(c.waitFor)) << run.err();

        ASSERT_TRUE(run.signal(SIGTERM));
        gate.release();
        // The search ran 8.5 s past the signal; a box waited for a person.
        EXPECT_EQ(run.endedWith(5000), c.exitCode) << run.err();
        if (c.exitCode == 0) {
            EXPECT_NE(lastLine(run.dir.read("msg.txt")).find("TX: 41 41"), std::string::npos)
                << run.dir.read("msg.txt");
        } else {
            EXPECT_NE(run.err().find("[qm40 !init] error"), std::string::npos) << run.err();
            EXPECT_EQ(run.err().find("asking: \"qm40 !init\""), std::string::npos) << run.err();
        }
    }
}

// A pipe under the log's name that the rotation cannot move away (the older logs' names are taken by
// folders): the start used to wait in the log's open for a reader, deaf to every signal.
TEST(QM40testProgram, APipeUnderTheLogsNameLeavesItWithoutALogNotStuck) {
    unitsim::testing::SimProcess unit({"--power-up-stream", "fm"});
    ASSERT_TRUE(unit.started());
    ToolRun run;
    ASSERT_EQ(mkfifo(run.dir.file("msg.txt").c_str(), 0600), 0);
    for (const char* name : {"msg_old.txt", "msg_old2.txt"}) {
        ASSERT_TRUE(std::filesystem::create_directory(run.dir.file(name)));
        run.dir.write(std::string(name) + "/keep", "x");
    }
    run.start(unit.devicePath());
    ASSERT_TRUE(run.printed("set up")) << run.err();
    ASSERT_TRUE(run.signal(SIGTERM));
    EXPECT_EQ(run.endedWith(5000), 0) << run.err();
    struct stat st {};
    ASSERT_EQ(lstat(run.dir.file("msg.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file size limit that the log passes (its lines of a start and a stop are some 300 bytes): the
// writes past it fail as on a full disk, and the program runs on and ends in order. It used to die of
// SIGXFSZ.
TEST(QM40testProgram, AFileSizeLimitStopsTheLogNotTheProgram) {
    unitsim::testing::SimProcess unit({"--power-up-stream", "fm"});
    ASSERT_TRUE(unit.started());
    ToolRun run;
    run.limitFileSize(128);
    run.start(unit.devicePath());
    ASSERT_TRUE(run.printed("set up")) << run.err();
    ASSERT_TRUE(run.signal(SIGTERM));
    EXPECT_EQ(run.endedWith(5000), 0) << run.err();
    EXPECT_LE(run.dir.read("msg.txt").size(), 128u);
    // Said once, with the reason.
    const std::string told = "running without the message log msg.txt: File too large\n";
    const std::string err = run.err();
    EXPECT_NE(err.find(told), std::string::npos) << err;
    EXPECT_EQ(err.find(told), err.rfind(told)) << err;
}

} // namespace
