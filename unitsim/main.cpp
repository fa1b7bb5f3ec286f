// unitsim: a simulated analyzer unit on a pseudo-terminal, optionally behind
// a modem. Prints the device path as its first line on stdout, then serves
// the line until a signal or a scripted hang-up.
#include "unitsim/line_loop.h"
#include "unitsim/modem.h"
#include "unitsim/pty.h"
#include "unitsim/scenario.h"
#include "unitsim/traffic_log.h"
#include "unitsim/unit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw unitsim::ScenarioError("cannot read script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stale link from an earlier run is replaced; anything else at the path is left alone.
void makeLink(const std::string& target, const std::string& link) {
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        unlink(link.c_str());
    if (symlink(target.c_str(), link.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), link);
}

} // namespace

int main(int argc, char** argv) {
    using namespace unitsim;
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine commandLine;
    Scenario scenario;
    try {
        commandLine = parseCommandLine(args);
        if (commandLine.help) {
            std::cout << usage();
            return 0;
        }
        if (!commandLine.scriptPath.empty())
            applyDirectives(scenario, parseScript(readFile(commandLine.scriptPath)));
        applyDirectives(scenario, commandLine.directives);
    } catch (const ScenarioError& e) {
        std::cerr << "unitsim: " << e.what() << " (see --help)\n";
        return 2;
    }

    // Signals are let in only while the loop waits, so none is lost between its checks.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stopSignals, s);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    struct sigaction action {};
    action.sa_handler = requestStop;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        TrafficLog log(commandLine.logPath);
        Pty pty;
        if (!commandLine.linkPath.empty())
            makeLink(pty.path(), commandLine.linkPath);
        std::printf("%s\n", pty.path().c_str());
        std::fflush(stdout);

        Unit unit(scenario);
        std::optional<Modem> modem;
        if (scenario.modem)
            modem.emplace(*scenario.modem, unit);
        LineDevice& device = modem ? static_cast<LineDevice&>(*modem) : unit;
        const bool ok = runLine(pty, device, log, stopRequested, waitMask);
        pty.close();
        if (!commandLine.linkPath.empty())
            unlink(commandLine.linkPath.c_str());
        return ok ? 0 : 1;
    } catch (const std::system_error& e) {
        std::cerr << "unitsim: " << e.what() << "\n";
        return 1;
    }
}
