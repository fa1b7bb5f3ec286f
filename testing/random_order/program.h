#pragma once
// A program under a random-order run, as the trial process starts it: what
// its main does, what must hold while it runs, the controls the run leaves
// alone and the events from outside its windows that the run may send.
#include "testing/random_order/controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

class QApplication;

namespace random_order {

// Where a trial runs: its working folder, the simulated unit (none when the
// device is empty) and a loopback UDP port that the folder's settings name.
struct TrialPlace {
    std::string folder;
    std::string unitDevice;
    std::string unitLog;
    // Steady-clock time at or before the unit's log time 0, in nanoseconds.
    std::int64_t unitStartNs = 0;
    std::uint16_t udpPort = 0;
};

enum class Phase { Running, Ended };

class ProgramUnderTest {
public:
    virtual ~ProgramUnderTest() = default;

    // The application object as the program's main makes it.
    virtual std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);
    // What the program's main does after making the application, in the working folder.
    virtual void start(const TrialPlace& place) = 0;
    // Runs the program's event loop until the program ends; its result.
    virtual int exec();
    // What the program's main does after its loop ends.
    virtual void finish() {}

    // What must always hold: empty, or what broke. The first line names the
    // rule, so that a shorter run can be told to break the same one.
    virtual std::string check(Phase phase) = 0;

    // Around each step, for rules that depend on what was pressed
    // (`performed` is false for a skipped step). True after a step that
    // answered a Stop: the user may watch for a while.
    virtual void stepStarting(const Step&) {}
    virtual bool stepDone(const Step&, bool /*performed*/) { return false; }

    virtual bool leaveAlone(const QWidget&) const { return false; }
    // How often a step is taken against others of its kind: less for a
    // program's power switch, so that most trials run on past it, more for
    // a control that opens a window of its own.
    virtual double weight(const Step&) const { return 1; }
    virtual Steps possibleEvents(std::mt19937&) { return {}; }
    virtual Outcome performEvent(const Step&) { return Outcome::Skipped; }
};

using ProgramMaker = std::function<std::unique_ptr<ProgramUnderTest>()>;

// Registers a program under a name, for a trial process to find.
struct Registration {
    Registration(const std::string& name, ProgramMaker make);
};
std::unique_ptr<ProgramUnderTest> makeProgram(const std::string& name);

} // namespace random_order
