// Random-order runs: the program under a run.
#include "testing/random_order/program.h"

#include <QApplication>

#include <map>

namespace random_order {
namespace {

// A function-local static, so a Registration object in any translation unit finds the map already
// built, whatever order statics are initialised in.
std::map<std::string, ProgramMaker>& programs() {
    static std::map<std::string, ProgramMaker> all;
    return all;
}

} // namespace

std::unique_ptr<QApplication> ProgramUnderTest::makeApplication(int& argc, char** argv) {
    return std::make_unique<QApplication>(argc, argv);
}

int ProgramUnderTest::exec() {
    return QApplication::exec();
}

// A second registration under the same name replaces the first.
Registration::Registration(const std::string& name, ProgramMaker make) {
    programs()[name] = std::move(make);
}

// Returns null for an unknown name; each call builds a fresh program.
std::unique_ptr<ProgramUnderTest> makeProgram(const std::string& name) {
    const auto it = programs().find(name);
    return it == programs().end() ? nullptr : it->second();
}

} // namespace random_order
