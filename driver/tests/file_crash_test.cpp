// The driver's files survive the process being killed at any moment: a
// child runs the driver against the unit and keeps writing its files, the
// test kills it with SIGKILL after a random delay and reads what is left.
// A rewritten file is a whole version, never empty or cut short. A daily-log
// append adds one whole line or nothing: the log keeps what it held and
// grows by whole lines only.
#include "driver_fixture.h"

#include <QProcess>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int Trials = 20;

const std::string Number = R"(-?[0-9]+(?:\.[0-9]+)?(?:e[+-][0-9]+)?)";
const std::regex NumberLine(Number);
const std::regex EmptyLine("");
const std::regex PointLine(Number + " -?[0-9]+");
// The hour of the write, then nine values each followed by a blank.
const std::regex LogLine("(?:[0-9]|1[0-9]|2[0-3]) (?:" + Number + " ){9}");

// The lines of a text whose every line ends with CR LF; nothing when a line
// lacks its CR LF or holds a stray CR or LF.
std::optional<std::vector<std::string>> wholeLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos)
            return std::nullopt;
        lines.emplace_back(text.substr(0, end));
        if (lines.back().find_first_of("\r\n") != std::string::npos)
            return std::nullopt;
        text.remove_prefix(end + 2);
    }
    return lines;
}

// What is wrong with a file that should hold these lines; empty when nothing.
std::string layoutFault(const std::string& text, const std::vector<const std::regex*>& layout) {
    const auto lines = wholeLines(text);
    if (!lines)
        return "a line without its CR LF";
    if (lines->size() != layout.size())
        return std::to_string(lines->size()) + " lines instead of " + std::to_string(layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (!std::regex_match((*lines)[i], *layout[i]))
            return "line " + std::to_string(i + 1) + " reads \"" + (*lines)[i] + "\"";
    return {};
}

std::string frequencyFileFault(const std::string& text) {
    std::vector<const std::regex*> layout(9, &NumberLine);
    layout.push_back(&EmptyLine);
    layout.insert(layout.end(), 16, &NumberLine);
    layout.push_back(&EmptyLine);
    layout.insert(layout.end(), 8, &PointLine);
    return layoutFault(text, layout);
}

std::string summaryFileFault(const std::string& text) {
    std::vector<const std::regex*> layout(9, &NumberLine);
    layout.push_back(&EmptyLine);
    return layoutFault(text, layout);
}

// What is wrong with a daily log that held `before` at the last look. A log the kill caught between
// its creation and its first line is empty: it added nothing, which is whole.
std::string dailyLogFault(const std::string& before, const std::string& text) {
    if (!text.starts_with(before))
        return "its earlier lines changed";
    const auto added = wholeLines(std::string_view(text).substr(before.size()));
    if (!added) {
        const std::size_t lastEnd = text.rfind("\r\n");
        return "a line cut short: \"" + text.substr(lastEnd == std::string::npos ? 0 : lastEnd + 2) + "\"";
    }
    for (const std::string& line : *added)
        if (!std::regex_match(line, LogLine))
            return "line \"" + line + "\"";
    return {};
}

} // namespace

TEST_F(DriverFixture, EveryFileIsWholeAfterTheDriverIsKilledAtARandomMoment) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(20, 300);
    std::map<std::string, std::string> logs;

    for (int trial = 1; trial <= Trials; ++trial) {
        // Most runs keep adding to the day's log between samples, every fourth keeps saving the
        // frequency's file.
        const char* mode = trial % 4 == 1 ? "rewrite" : "append";
        const int delay = killAfterMs(random);
        SCOPED_TRACE("trial " + std::to_string(trial) + " (" + mode + "), killed after " +
                     std::to_string(delay) + " ms");
        startUnit({"--power-up-stream", "fm", "--period", "1"});
        QProcess writer;
        writer.start(FILE_WRITER, {QString::fromStdString(dir.path()), mode});
        ASSERT_TRUE(writer.waitForStarted(5000));
        const auto ready = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!writer.canReadLine() && writer.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < ready)
            writer.waitForReadyRead(100);
        ASSERT_EQ(writer.readLine().toStdString(), "writing\n")
            << writer.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(5000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);

        bool sawFrequencyFile = false, sawSummary = false;
        std::size_t logBytesBefore = 0, logBytes = 0, logsSeen = 0;
        for (const auto& [name, text] : logs)
            logBytesBefore += text.size();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            const std::string ext = entry.path().extension().string();
            const std::string text = dir.read(name);
            if (ext == ".dat") {
                sawFrequencyFile = true;
                EXPECT_EQ(frequencyFileFault(text), "") << name;
            } else if (name == "normal.qm") {
                sawSummary = true;
                EXPECT_EQ(summaryFileFault(text), "") << name;
            } else if (ext == ".log") {
                EXPECT_EQ(dailyLogFault(logs[name], text), "") << name;
                logs[name] = text;
                logBytes += text.size();
                ++logsSeen;
            }
        }
        EXPECT_TRUE(sawFrequencyFile && sawSummary);
        // The temporary file an earlier kill left was removed by the next writer: only this kill's may lie
        // here.
        int temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            temporaries += entry.path().filename().string().starts_with(".tmp");
        EXPECT_LE(temporaries, 1);
        EXPECT_EQ(logsSeen, logs.size()) << "a daily log is gone";
        // Every run wrote at least one hour.
        EXPECT_GT(logBytes, logBytesBefore);
        if (HasFailure())
            return;
    }
    // A kill inside a rewrite leaves its temporary file behind: how many kills hit one.
    int killsInsideARewrite = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        killsInsideARewrite += entry.path().filename().string().starts_with(".tmp");
    RecordProperty("killsInsideARewrite", killsInsideARewrite);
}
