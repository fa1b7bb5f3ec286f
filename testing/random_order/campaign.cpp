// Random-order runs: the run of one program, trial after trial.
#include "testing/random_order/campaign.h"

#include "platform/testing/free_udp_port.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/temp_dir.h"
#include "testing/random_order/acquisition_watch.h"
#include "testing/random_order/trial.h"
#include "unitsim/testing/sim_process.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

namespace random_order {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

// Startup, the checks after the last step and a slow machine, beyond the steps' own time.
constexpr int TrialOverheadMs = 60'000;

// `kind` starts as Broke, so an early return that only sets `what` counts as a break.
struct TrialResult {
    enum class Kind { StepsDone, ProgramEnded, Broke } kind = Kind::Broke;
    std::string what; // when broken: the rule on the first line, then details
    Steps steps;
    std::string output;     // what tells where it broke: a crash's stack, a sanitizer's report
    std::string fullOutput; // all that the trial printed
};

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This walks back count+1 newlines, so a trailing newline does not use up one of the count. For
// "a\nb\nc\n" with count 2, `at` goes 6, 5, 3, 1, and the result is "b\nc\n". With too few
// newlines it returns the whole text.
std::string lastLines(const std::string& text, int count) {
    std::size_t at = text.size();
    for (int n = 0; n <= count && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos || at == 0 ? text : text.substr(at + 1);
}

// The search starts at at+1, so a newline at position 0 is never counted. The result runs up to
// and including the count-th newline, or is the whole text if there are fewer.
std::string firstLines(const std::string& text, int count) {
    std::size_t at = 0;
    for (int n = 0; n < count && at != std::string::npos; ++n)
        at = text.find('\n', at + 1);
    return at == std::string::npos ? text : text.substr(0, at + 1);
}

// What a trial printed that tells where it broke: a crash's stack or a
// sanitizer's report from its start, else the end of its output.
std::string telling(const std::string& output) {
    // The markers are tried in this order. The first marker found wins, even when another marker
    // appears earlier in the output.
    for (const char* marker :
         {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "random-order: signal"}) {
        if (const std::size_t at = output.find(marker); at != std::string::npos) {
            // The excerpt starts at the beginning of the line that holds the marker, not at the
            // marker itself.
            const std::size_t line = output.rfind('\n', at);
            // A sanitizer's report has three stacks: where, and where the memory was made and freed.
            return firstLines(output.substr(line == std::string::npos ? 0 : line + 1), 150);
        }
    }
    return lastLines(output, 30);
}

void copyFolder(const std::string& from, const std::string& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// What a sanitizer said, by its summary line; empty when none spoke.
std::string sanitizerReport(const std::string& output) {
    // Unlike `telling`, this also treats a ThreadSanitizer warning as a report.
    for (const char* marker :
         {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer"}) {
        const std::size_t at = output.find(marker);
        if (at == std::string::npos)
            continue;
        const std::size_t start = output.rfind('\n', at);
        const std::string line = firstLine(output.substr(start == std::string::npos ? 0 : start + 1));
        // The result is the SUMMARY line, or else the marker line, followed by the marker line.
        // Its first line becomes the rule that replays and shortening compare against.
        const std::size_t summary = output.find("SUMMARY: ");
        return (summary != std::string::npos ? firstLine(output.substr(summary)) : line) + "\n" + line;
    }
    return {};
}

class TrialRunner {
public:
    explicit TrialRunner(const TrialCase& trialCase) : case_(trialCase) {}

    // Runs one trial from a copy of `startFolder`; the folder it leaves is
    // copied to `endFolder` when given and the trial broke nothing.
    TrialResult run(const std::string& startFolder, bool first, TrialOptions options,
                    const std::string& endFolder = {}) {
        TrialResult result;
        // The bus and both temporary folders last until run returns, which is after the child has
        // ended.
        platform::testing::PrivateSessionBus bus;
        TempDir work, files;
        copyFolder(startFolder, work.path());
        std::optional<unitsim::testing::SimProcess> unit;
        if (case_.withUnit) {
            // The time is taken before the unit is started, so it is no later than the unit's own
            // clock start, as AcquisitionWatch assumes.
            options.unitStartNs = steadyNowNs();
            unit.emplace(case_.unitOptions);
            if (!unit->started()) {
                result.what = "the simulated unit did not start";
                return result;
            }
            options.unitDevice = unit->devicePath();
            options.unitLog = unit->logPath();
        }
        if (bus.address().isEmpty()) {
            result.what = "no private session bus (dbus-daemon) for the trial";
            return result;
        }
        options.program = case_.program;
        options.folder = work.path();
        options.udpPort = platform::testing::freeUdpPort();
        options.stepsOut = files.file("steps");
        options.failureOut = files.file("failure");
        // Preparation happens before the child starts. `first` tells it whether this trial begins
        // from the run's empty starting state.
        case_.prepare(
            {options.folder, options.unitDevice, options.unitLog, options.unitStartNs, options.udpPort},
            first);
        // A replay's budget is the sum of its step delays. Steps of 200, 500 and 300 ms give 1000
        // ms, so the wait is 61 s once the overhead is added.
        int stepsMs = options.seconds * 1000;
        if (!replaySteps_.empty()) {
            files.write("replay", stepListText(replaySteps_));
            options.replay = files.file("replay");
            stepsMs = 0;
            for (const Step& s : replaySteps_)
                stepsMs += s.delayMs;
        }

        QProcess child;
        QProcessEnvironment env = bus.environment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        fs::create_directory(files.file("print"));
        env.insert("QM40_PRINT_PDF", QString::fromStdString(files.file("print")));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(QString::fromStdString(work.path()));
        QStringList args;
        for (const std::string& a : trialArguments(options))
            args << QString::fromStdString(a);
        // The child is this same executable, run with the trial's arguments under the private bus
        // and the offscreen platform.
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForStarted(TrialOverheadMs)) {
            result.what = "the trial did not start\n" + child.errorString().toStdString();
            return result;
        }
        // If the child is still running at the deadline, it is killed and given 5 s to go.
        const bool ended = child.waitForFinished(stepsMs + TrialOverheadMs);
        if (!ended) {
            child.kill();
            child.waitForFinished(5000);
        }
        // Standard output comes first, then standard error. The two are joined, not interleaved in
        // time.
        const std::string output =
            child.readAllStandardOutput().toStdString() + child.readAllStandardError().toStdString();
        result.output = telling(output);
        result.fullOutput = output;
        // The steps are read on every outcome, so a broken trial still reports what it did. A
        // missing file reads as empty text.
        result.steps = parseStepList(readText(options.stepsOut));
        const std::string sanitizer = sanitizerReport(output);
        // The checks come in this order: a hang first, then a sanitizer report (even when the exit
        // code says the steps finished), then a crash, then a broken rule, then a normal end.
        if (!ended) {
            result.what = "the trial did not end\nnothing came back from it within " +
                          std::to_string((stepsMs + TrialOverheadMs) / 1000) + " s";
        } else if (!sanitizer.empty()) {
            result.what = sanitizer;
        } else if (child.exitStatus() == QProcess::CrashExit) {
            const int signal = child.exitCode();
            result.what =
                "the program crashed (signal " + std::to_string(signal) + ", " + strsignal(signal) + ")";
        } else if (child.exitCode() == TrialRuleBroken) {
            // The trial wrote the broken rule and its details to this file. Trailing newlines are
            // stripped so that its first line compares exactly.
            result.what = readText(options.failureOut);
            while (!result.what.empty() && result.what.back() == '\n')
                result.what.pop_back();
        } else if (child.exitCode() == TrialStepsDone || child.exitCode() == TrialProgramEnded) {
            result.kind = child.exitCode() == TrialStepsDone ? TrialResult::Kind::StepsDone
                                                             : TrialResult::Kind::ProgramEnded;
            // Only a trial that broke nothing moves the end folder on. Removing it first drops any
            // files the trial deleted.
            if (!endFolder.empty()) {
                fs::remove_all(endFolder);
                fs::create_directory(endFolder);
                copyFolder(work.path(), endFolder);
            }
        } else {
            result.what = "the program ended with exit code " + std::to_string(child.exitCode());
        }
        return result;
    }

    // Whether the steps, taken from `startFolder`, break the rule `rule` again.
    bool breaksAgain(const std::string& startFolder, bool first, const Steps& steps,
                     const std::string& rule) {
        // A replay runs with default options, and the steps' delays set its time budget. The steps
        // are cleared afterwards so later runs choose steps at random again.
        replaySteps_ = steps;
        const TrialResult again = run(startFolder, first, {});
        replaySteps_.clear();
        return again.kind == TrialResult::Kind::Broke && firstLine(again.what) == rule;
    }

    void replay(const Steps& steps) { replaySteps_ = steps; }

private:
    const TrialCase& case_;
    Steps replaySteps_;
};

// Leaves out ever smaller runs of steps while the rest still breaks the rule.
Steps shorten(TrialRunner& runner, const std::string& startFolder, bool first, Steps steps,
              const std::string& rule, std::int64_t deadlineNs) {
    // As a first try, all skipped steps are dropped at once, since they acted on nothing.
    Steps acted = steps;
    for (std::size_t i = acted.size(); i-- > 0;)
        if (acted[i].skipped)
            acted = withoutSteps(acted, i, 1);
    if (acted.size() < steps.size() && runner.breaksAgain(startFolder, first, acted, rule))
        steps = std::move(acted);
    // Steps are split into `parts` chunks, and each chunk is tried without. On success, `parts`
    // drops by one but not below 2. When no chunk can go, `parts` doubles, capped at the step
    // count. For 10 steps, `parts` 2 tries removing steps 0-4 and 5-9; `parts` 4 then tries chunks
    // of 3 starting at 0, 3, 6 and 9.
    std::size_t parts = 2;
    while (steps.size() > 1 && steadyNowNs() < deadlineNs) {
        // This is ceiling division, so the chunks cover every step.
        const std::size_t size = (steps.size() + parts - 1) / parts;
        bool shorter = false;
        for (std::size_t from = 0; from < steps.size() && steadyNowNs() < deadlineNs; from += size) {
            Steps candidate = withoutSteps(steps, from, size);
            if (runner.breaksAgain(startFolder, first, candidate, rule)) {
                steps = std::move(candidate);
                parts = std::max<std::size_t>(parts - 1, 2);
                shorter = true;
                break;
            }
        }
        if (shorter)
            continue;
        // Removing each single step has already failed, so the list cannot get shorter.
        if (parts >= steps.size())
            break;
        parts = std::min(parts * 2, steps.size());
    }
    return steps;
}

std::string indented(const Steps& steps) {
    std::string text;
    for (const Step& s : steps)
        text += "    " + stepLine(s) + (s.skipped ? "    (found nothing to act on)\n" : "\n");
    return text;
}

// Where a failure's step lists are kept: QM_RANDOM_ORDER_FOLDER, else the current folder.
fs::path keptIn(const std::string& name) {
    // A relative path from the variable is made absolute against the current folder, so the
    // reported paths can be used from anywhere.
    const QString folder = qEnvironmentVariable("QM_RANDOM_ORDER_FOLDER");
    return fs::absolute(folder.isEmpty() ? fs::path(name) : fs::path(folder.toStdString()) / name);
}

std::string saveSteps(const std::string& name, const Steps& steps) {
    const std::string path = keptIn(name).string();
    std::ofstream(path, std::ios::binary) << stepListText(steps);
    return path;
}

// The folder a failing trial started from, beside its step lists, for a replay to start from.
void keepStartFolder(const std::string& folder, const std::string& name) {
    const fs::path kept = keptIn(name);
    fs::remove_all(kept);
    fs::create_directory(kept);
    copyFolder(folder, kept);
}

std::string countsText(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [name, n] : counts)
        text += " " + name + " " + std::to_string(n);
    return text;
}

// A variable that is unset, empty or not a whole number gives nothing, and the caller falls back
// to its default.
std::optional<long long> environmentNumber(const char* name) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const long long n = value.toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

constexpr std::int64_t SecondNs = 1'000'000'000;

// What the trials of a run did, for the report of a run that broke nothing.
struct RunSummary {
    // Each trial adds one to `trials`, its step count to `steps`, and one to `ended` if the
    // program ended it.
    void add(const TrialOptions& options, const TrialResult& r) {
        ++trials;
        steps += static_cast<int>(r.steps.size());
        for (const Step& s : r.steps)
            ++stepsByWindow[s.window];
        const bool programEnded = r.kind == TrialResult::Kind::ProgramEnded;
        ended += programEnded;
        trialLines += "  trial " + std::to_string(trials) + ", seed " + std::to_string(options.seed) + ": " +
                      std::to_string(r.steps.size()) + " steps" +
                      (programEnded ? ", then the program ended" : "") + "\n";
    }
    std::string text(const std::string& title, std::uint64_t seed) const {
        return title + ": seed " + std::to_string(seed) + ", " + std::to_string(trials) + " trials, " +
               std::to_string(steps) + " steps, " + std::to_string(ended) +
               " ended by the program; nothing broke\n" + trialLines +
               "  steps by window:" + countsText(stepsByWindow) + "\n";
    }

    int trials = 0, steps = 0, ended = 0;
    std::string trialLines;
    std::map<std::string, int> stepsByWindow;
};

// The steps of a list taken once, from the folder kept beside them when there is one.
RunResult replayed(TrialRunner& runner, const TrialCase& trialCase, const std::string& list) {
    // For a list "name.steps" this looks for a folder "name.start". Without one, the replay starts
    // from an empty folder as a first trial.
    const fs::path kept = fs::path(list).replace_extension(".start");
    const bool fromKept = fs::is_directory(kept);
    TempDir fresh;
    runner.replay(parseStepList(readText(list)));
    const TrialResult r = runner.run(fromKept ? kept.string() : fresh.path(), !fromKept, {});
    if (r.kind != TrialResult::Kind::Broke)
        return {true, trialCase.title + ": the steps of " + list + " broke nothing:\n" + indented(r.steps)};
    return {false, trialCase.title + ": " + r.what + "\nafter the steps of " + list +
                       "\nthe program's output:\n" + r.output};
}

// What broke, the seed, the shortest steps found that break it again from
// the trial's start folder, and every step taken; the step lists, the start
// folder and the trial's output are kept for a replay.
std::string failureReport(TrialRunner& runner, const TrialCase& trialCase, const RunSettings& settings,
                          int trial, const TrialOptions& options, const std::string& startFolder, bool first,
                          const TrialResult& r) {
    const std::string rule = firstLine(r.what);
    // The saved files are named after the program and the trial's own seed, not the run's seed.
    const std::string name = "random-order-" + trialCase.program + "-" + std::to_string(options.seed);
    // The start folder is kept before any replay. Replays copy from it and never change it.
    keepStartFolder(startFolder, name + ".start");
    std::string report = trialCase.title + ": " + r.what + "\nseed " + std::to_string(settings.seed) +
                         " (QM_RANDOM_ORDER_SEED=" + std::to_string(settings.seed) +
                         " repeats the run); trial " + std::to_string(trial) + " of the run, seed " +
                         std::to_string(options.seed) + "\n";
    bool listed = false; // the steps taken are listed already, as the shortest
    if (r.steps.empty()) {
        report += "before any step\n";
    } else if (!runner.breaksAgain(startFolder, first, r.steps, rule)) {
        report += "the same steps did not break it again: it depends on timing.\n";
    } else {
        const Steps shortest = shorten(runner, startFolder, first, r.steps, rule,
                                       steadyNowNs() + settings.shrinkSeconds * SecondNs);
        // When shortening removed nothing, the full list already appears as the shortest and is
        // not printed twice.
        listed = shortest.size() == r.steps.size();
        report += "the shortest steps found that break it (" + std::to_string(shortest.size()) + " of " +
                  std::to_string(r.steps.size()) +
                  "; QM_RANDOM_ORDER_REPLAY=" + saveSteps(name + "-shortest.steps", shortest) +
                  " takes them again):\n" + indented(shortest);
    }
    report += "the steps taken (" + std::to_string(r.steps.size()) + ", saved in " +
              saveSteps(name + ".steps", r.steps) + ")";
    report += listed ? ": those above\n" : ", each after its delay in ms:\n" + indented(r.steps);
    const fs::path output = keptIn(name + ".output");
    std::ofstream(output, std::ios::binary) << r.fullOutput;
    return report + "the program's output (all of it in " + output.string() + "):\n" + r.output;
}

} // namespace

// Without QM_RANDOM_ORDER_SEED, the seed is random and below 1e9. A step count of 0 means no cap,
// and shortening gets 90 s by default.
RunSettings runSettings(int defaultSeconds) {
    RunSettings s;
    s.seconds = defaultSeconds;
    if (const auto seed = environmentNumber("QM_RANDOM_ORDER_SEED"))
        s.seed = static_cast<std::uint64_t>(*seed);
    else
        s.seed = std::random_device()() % 1'000'000'000;
    s.seconds = static_cast<int>(environmentNumber("QM_RANDOM_ORDER_SECONDS").value_or(defaultSeconds));
    s.maxSteps = static_cast<int>(environmentNumber("QM_RANDOM_ORDER_STEPS").value_or(0));
    s.shrinkSeconds = static_cast<int>(environmentNumber("QM_RANDOM_ORDER_SHRINK_SECONDS").value_or(90));
    s.replay = qEnvironmentVariable("QM_RANDOM_ORDER_REPLAY").toStdString();
    return s;
}

RunResult runRandomOrder(const TrialCase& trialCase, const RunSettings& settings) {
    TrialRunner runner(trialCase);
    if (!settings.replay.empty())
        return replayed(runner, trialCase, settings.replay);

    TempDir state;
    const std::int64_t end = steadyNowNs() + settings.seconds * SecondNs;
    RunSummary summary;
    // The first trial always runs, even when the time allowed is zero.
    for (bool first = true; first || steadyNowNs() < end; first = false) {
        // The step cap counts steps across all trials of the run.
        if (settings.maxSteps > 0 && summary.steps >= settings.maxSteps)
            break;
        // `before` is a snapshot of the running state. A breaking trial keeps it as its start
        // folder for replays, while `state` moves on only after trials that broke nothing.
        TempDir before;
        copyFolder(state.path(), before.path());
        TrialOptions options;
        // Each trial's seed is the run's seed plus the trial's index. With run seed 42, the third
        // trial gets 44.
        options.seed = settings.seed + static_cast<std::uint64_t>(summary.trials);
        // A trial gets the whole seconds left in the run, but never less than 1.
        options.seconds = std::max<int>(1, static_cast<int>((end - steadyNowNs()) / SecondNs));
        // This is the step budget left for the trial. 0 means there is no cap.
        options.maxSteps = settings.maxSteps > 0 ? settings.maxSteps - summary.steps : 0;
        const TrialResult r = runner.run(before.path(), first, options, state.path());
        summary.add(options, r);
        if (r.kind == TrialResult::Kind::Broke)
            return {false, failureReport(runner, trialCase, settings, summary.trials, options, before.path(),
                                         first, r)};
    }
    return {true, summary.text(trialCase.title, settings.seed)};
}

TrialCase onStreamingUnit(const std::string& program, const std::string& version,
                          std::function<void(const TrialPlace& place, bool first)> prepare) {
    return {program + " on hardware " + version,
            program,
            true,
            {"--power-up-stream", "fm", "--version", version},
            std::move(prepare)};
}

void expectNothingBreaks(const TrialCase& trialCase, int defaultSeconds) {
    const RunSettings settings = runSettings(defaultSeconds);
    // The seed is printed before the run, so it shows even if the run hangs or the test is
    // stopped.
    std::cout << trialCase.title << ": seed " << settings.seed << std::endl;
    const RunResult result = runRandomOrder(trialCase, settings);
    std::cout << result.report << std::endl;
    EXPECT_TRUE(result.passed) << result.report;
}

} // namespace random_order
