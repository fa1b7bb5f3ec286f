// Random-order runs: one trial in a process of its own.
#include "testing/random_order/trial.h"

#include "testing/random_order/acquisition_watch.h"
#include "testing/random_order/program.h"

#include <QApplication>
#include <QTimer>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace random_order {
namespace {

constexpr int CheckIntervalMs = 50;
// After the last step the checks go on this long, so that what a second
// after the last Stop must hold is seen.
constexpr int TailMs = 2500;
// A loop that runs nothing this long is stuck: the driver's waits and the
// program's boxes all run the timers.
constexpr int StuckSeconds = 30;

void writeWhole(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

[[noreturn]] void ruleBroken(const TrialOptions& o, const std::string& what) {
    writeWhole(o.failureOut, what + "\n");
    std::fprintf(stderr, "random-order: %s\n", what.c_str());
    std::fflush(stderr);
    _exit(TrialRuleBroken);
}

// Each step line in one write, so that a crash right after it leaves it whole.
class StepLog {
public:
    explicit StepLog(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)) {}
    ~StepLog() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void append(const Step& step) { write(stepLine(step) + "\n"); }
    void skipped() { write(std::string(SkippedLine) + "\n"); }

private:
    void write(const std::string& line) {
        if (fd_ >= 0 && ::write(fd_, line.data(), line.size()) < 0)
            std::perror("random-order: step log");
    }

    int fd_;
};

// Ends the process when the program's loop has run nothing for a long time.
class Watchdog {
public:
    explicit Watchdog(const TrialOptions& options) : options_(options) {
        beat();
        thread_ = std::thread([this] {
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (steadyNowNs() - lastBeat_ > std::int64_t(StuckSeconds) * 1'000'000'000)
                    ruleBroken(options_, "the program is stuck\nits event loop ran nothing for " +
                                             std::to_string(StuckSeconds) + " s");
            }
        });
    }
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }
    void beat() { lastBeat_ = steadyNowNs(); }

private:
    const TrialOptions& options_;
    std::atomic<std::int64_t> lastBeat_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The share of the steps taken while another's handler runs that go to its window.
constexpr double ImpatientShare = 0.6;
// After this many steps in a window, staying in it is half as likely.
constexpr int TiringSteps = 10;
// How often a button is pressed again as the next step.
constexpr double AgainShare = 0.25;
// How long the user watches the program after a Stop was answered: longer
// than the second after it in which commands may still come.
constexpr int WatchMs = 1400;

// Step kinds by how often a user takes them, so that a window full of
// labels is not pressed more than its buttons.
struct Weighed {
    const Steps* steps;
    int weight;
};

class Trial {
public:
    Trial(ProgramUnderTest& program, const TrialOptions& options)
        : program_(program), options_(options), random_(options.seed), log_(options.stepsOut),
          watchdog_(options) {
        if (!options.replay.empty()) {
            std::ifstream in(options.replay, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            replay_ = parseStepList(text.str());
        }
        deadlineNs_ = steadyNowNs() + std::int64_t(options.seconds) * 1'000'000'000;
        stepTimer_.setSingleShot(true);
        QObject::connect(&stepTimer_, &QTimer::timeout, [this] { stepDue(); });
        QObject::connect(&checkTimer_, &QTimer::timeout, [this] { checkNow(); });
        QObject::connect(&tailTimer_, &QTimer::timeout, [this] { tailDone(); });
        tailTimer_.setSingleShot(true);
    }

    void begin() {
        lastStepNs_ = steadyNowNs();
        checkTimer_.start(CheckIntervalMs);
        scheduleNext();
    }

    // The program's loop has ended: no more steps.
    void stop() {
        stepTimer_.stop();
        checkTimer_.stop();
        tailTimer_.stop();
        stopped_ = true;
    }

    void checkNow() {
        watchdog_.beat();
        if (stopped_)
            return;
        if (const std::string broke = program_.check(Phase::Running); !broke.empty())
            ruleBroken(options_, broke + "\n(" + std::to_string(taken_) + " steps taken, the last begun " +
                                     std::to_string((steadyNowNs() - lastStepNs_) / 1'000'000) +
                                     " ms before)");
    }

    void checkEnded() {
        if (const std::string broke = program_.check(Phase::Ended); !broke.empty())
            ruleBroken(options_, broke + "\n(the program ended after " + std::to_string(taken_) + " steps)");
    }

private:
    bool replaying() const { return !options_.replay.empty(); }

    bool moreSteps() const {
        if (replaying())
            return next_ < replay_.size();
        return steadyNowNs() < deadlineNs_ && (options_.maxSteps == 0 || taken_ < options_.maxSteps);
    }

    int drawDelay() {
        if (std::bernoulli_distribution(0.3)(random_))
            return std::uniform_int_distribution<int>(0, 60)(random_);
        return std::uniform_int_distribution<int>(0, 300)(random_);
    }

    void scheduleNext() {
        if (!moreSteps()) {
            tailTimer_.start(TailMs);
            return;
        }
        stepTimer_.start(replaying() ? replay_[next_].delayMs : drawDelay());
    }

    // Each kind keeps its share whatever number of controls it has; the
    // program weighs steps within it.
    std::optional<Step> drawStep(bool anywhere = false) {
        const PossibleSteps p = possibleSteps(random_, leaveAlone());
        // A user presses a button again soon after: to toggle it (Run, then
        // Stop) or because it seemed to do nothing.
        if (!anywhere && lastClick_ && std::bernoulli_distribution(AgainShare)(random_) &&
            std::find(p.clicks.begin(), p.clicks.end(), *lastClick_) != p.clicks.end())
            return *std::exchange(lastClick_, std::nullopt);
        const Steps events = program_.possibleEvents(random_);
        const Weighed kinds[] = {{&p.clicks, 40},    {&p.choices, 10}, {&p.slides, 6},       {&p.typing, 12},
                                 {&p.windowKeys, 4}, {&p.closes, 5},   {&p.otherPresses, 5}, {&events, 6}};
        // An impatient user: while a press's handler still runs (it waits for
        // the unit or shows a box), the next press is more often in its window.
        const bool impatient =
            !anywhere && !underWay_.empty() && std::bernoulli_distribution(ImpatientShare)(random_);
        std::vector<const Step*> steps;
        std::vector<double> weights;
        for (const Weighed& k : kinds)
            for (const Step& s : *k.steps) {
                if (impatient && s.window != underWay_.back())
                    continue;
                steps.push_back(&s);
                weights.push_back(double(k.weight) / double(k.steps->size()) * program_.weight(s) *
                                  freshness(s));
            }
        if (steps.empty() && impatient)
            return drawStep(true);
        if (steps.empty())
            return std::nullopt;
        return *steps[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)];
    }

    // A user tires of a window: the more steps it has had in this trial, the
    // less often one stays in it, and the sooner the other windows get their turn.
    // A step that opened a window before is weighed by how fresh that window is.
    double freshness(const Step& s) const {
        if (const auto opened = opens_.find({s.window, s.control}); opened != opens_.end())
            return freshnessOf(opened->second);
        return leavesWindow(s) ? 1 : freshnessOf(s.window);
    }
    double freshnessOf(const std::string& window) const {
        const auto it = stepsIn_.find(window);
        return 1.0 / (1.0 + (it == stepsIn_.end() ? 0 : it->second) / double(TiringSteps));
    }

    static std::set<std::string> shownWindows() {
        std::set<std::string> names;
        for (QWidget* w : reachableWindows())
            names.insert(windowName(*w));
        return names;
    }

    LeaveAlone leaveAlone() {
        return [this](const QWidget& w) { return program_.leaveAlone(w); };
    }

    void stepDue() {
        if (stopped_)
            return;
        std::optional<Step> step = replaying() ? std::optional<Step>(replay_[next_++]) : drawStep();
        if (step) {
            // The time since the step before as it passed, handlers that ran no timers included,
            // so that a replay keeps the steps' times; a replay keeps the times it was given.
            const std::int64_t now = steadyNowNs();
            if (!replaying())
                step->delayMs = static_cast<int>((now - lastStepNs_) / 1'000'000);
            log_.append(*step);
            ++taken_;
            ++stepsIn_[step->window];
            lastStepNs_ = now;
        }
        // The next step is due whatever this one does: it lands inside this
        // step's handler when that waits for the unit or shows a box.
        scheduleNext();
        if (!step)
            return;
        lastClick_.reset();
        if (step->action == Action::Click)
            lastClick_ = Step{0, step->action, step->window, step->control, step->argument};
        program_.stepStarting(*step);
        underWay_.push_back(step->window);
        const std::set<std::string> before = shownWindows();
        const Outcome outcome =
            perform(*step, leaveAlone(), [this](const Step& s) { return program_.performEvent(s); });
        underWay_.pop_back();
        if (stopped_)
            return;
        // What the step opened, to weigh it by that window the next time.
        for (const std::string& name : shownWindows())
            if (!before.count(name) && !step->control.empty())
                opens_.emplace(std::make_pair(step->window, step->control), name);
        if (outcome == Outcome::Skipped)
            log_.skipped();
        // After a Stop is answered the user watches for a while before the
        // next press, so that an acquisition that goes on shows: from when
        // every handler under way has returned, as a Stop that landed inside
        // another's waits leaves that one to finish first.
        if (program_.stepDone(*step, outcome == Outcome::Done))
            watchPending_ = true;
        if (watchPending_ && underWay_.empty()) {
            watchPending_ = false;
            if (!replaying() && stepTimer_.isActive())
                stepTimer_.start(WatchMs);
        }
        checkNow();
    }

    void tailDone() {
        checkNow();
        std::fflush(nullptr);
        _exit(TrialStepsDone);
    }

    ProgramUnderTest& program_;
    const TrialOptions& options_;
    std::mt19937 random_;
    StepLog log_;
    Watchdog watchdog_;
    Steps replay_;
    std::size_t next_ = 0;
    // The steps taken in each window so far, and the window each control opened.
    std::map<std::string, int> stepsIn_;
    std::map<std::pair<std::string, std::string>, std::string> opens_;
    // The last step when it was a click: a user may press it again.
    std::optional<Step> lastClick_;
    // The windows of the steps whose handlers run, innermost last.
    std::vector<std::string> underWay_;
    // A Stop was answered: the user watches once the handlers under way return.
    bool watchPending_ = false;
    int taken_ = 0;
    std::int64_t lastStepNs_ = 0;
    bool stopped_ = false;
    std::int64_t deadlineNs_ = 0;
    QTimer stepTimer_;
    QTimer checkTimer_;
    QTimer tailTimer_;
};

TrialOptions parseOptions(int argc, char** argv) {
    std::map<std::string, std::string> values;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const auto eq = arg.find('='); eq != std::string::npos)
            values[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    const auto number = [&](const char* key) { return values.count(key) ? std::stoll(values[key]) : 0LL; };
    TrialOptions o;
    o.program = values["program"];
    o.folder = values["folder"];
    o.unitDevice = values["unit-device"];
    o.unitLog = values["unit-log"];
    o.unitStartNs = number("unit-start-ns");
    o.udpPort = static_cast<std::uint16_t>(number("udp-port"));
    o.seed = static_cast<std::uint64_t>(number("seed"));
    o.seconds = static_cast<int>(number("seconds"));
    o.maxSteps = static_cast<int>(number("max-steps"));
    o.replay = values["replay"];
    o.stepsOut = values["steps-out"];
    o.failureOut = values["failure-out"];
    return o;
}

QtMessageHandler previousHandler = nullptr;

// QTest warns of every press a label ignores, as a user's press on it is ignored.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains("not accepted by receiving widget"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Where a crash happened, for the report: the stack with its names made readable.
// The sanitizers print their own and better report.
#ifndef __SANITIZE_ADDRESS__
void printStack(int signal) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::fprintf(stderr, "random-order: signal %d, the stack:\n", signal);
    for (int i = 1; symbols && i < count; ++i) {
        std::string line = symbols[i];
        const std::size_t open = line.find('('), plus = line.find('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            int status = -1;
            char* name = abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr,
                                             &status);
            if (status == 0)
                line = line.substr(0, open + 1) + name + line.substr(plus);
            std::free(name);
        }
        std::fprintf(stderr, "  %s\n", line.c_str());
    }
    std::fflush(stderr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void printStackOnCrash() {
#ifndef __SANITIZE_ADDRESS__
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, printStack);
#endif
}

} // namespace

std::vector<std::string> trialArguments(const TrialOptions& o) {
    std::vector<std::string> args{TrialFlag,
                                  "program=" + o.program,
                                  "folder=" + o.folder,
                                  "unit-device=" + o.unitDevice,
                                  "unit-log=" + o.unitLog,
                                  "unit-start-ns=" + std::to_string(o.unitStartNs),
                                  "udp-port=" + std::to_string(o.udpPort),
                                  "seed=" + std::to_string(o.seed),
                                  "seconds=" + std::to_string(o.seconds),
                                  "max-steps=" + std::to_string(o.maxSteps),
                                  "steps-out=" + o.stepsOut,
                                  "failure-out=" + o.failureOut};
    if (!o.replay.empty())
        args.push_back("replay=" + o.replay);
    return args;
}

bool isTrial(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], TrialFlag) == 0;
}

int runTrial(int argc, char** argv) {
    const TrialOptions options = parseOptions(argc, argv);
    printStackOnCrash();
    std::unique_ptr<ProgramUnderTest> program = makeProgram(options.program);
    if (!program || chdir(options.folder.c_str()) != 0) {
        std::fprintf(stderr, "random-order: no program \"%s\" or no folder \"%s\"\n", options.program.c_str(),
                     options.folder.c_str());
        return 2;
    }
    std::unique_ptr<QApplication> app = program->makeApplication(argc, argv);
    previousHandler = qInstallMessageHandler(quietHandler);

    Trial trial(*program, options);
    program->start(
        {options.folder, options.unitDevice, options.unitLog, options.unitStartNs, options.udpPort});
    trial.begin();
    program->exec();
    trial.stop();
    trial.checkEnded();
    program->finish();
    return TrialProgramEnded;
}

} // namespace random_order
