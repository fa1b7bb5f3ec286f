#pragma once
// Another program that holds a serial line (testing/line_holder.cpp), or
// tries to: killed, as by a crash, when the object goes.
#include "platform/testing/child_program.h"

#include <string>

#ifndef LINE_HOLDER_PATH
#error "link qmplatform_testing, which tells where the line_holder program is"
#endif

namespace platform::testing {

class LineHolder {
public:
    // Opens port `com` (1-based) with the [devices] section of `serialIni`.
    LineHolder(const std::string& serialIni, int com)
        : program_(LINE_HOLDER_PATH, {QString::fromStdString(serialIni), QString::number(com)}) {
        program_.waitFor("\n");
    }

    // Whether the open succeeded and the program now holds the line.
    bool holding() { return program_.out() == "holding\n"; }
    // Its report of a failed open: "refused <result> <system error>".
    std::string refusal() { return program_.out(); }

private:
    ChildProgram program_;
};

} // namespace platform::testing
