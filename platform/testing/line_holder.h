#pragma once
// Another program that holds a serial line (testing/line_holder.cpp), or
// tries to: killed, as by a crash, when the object goes.
#include "platform/testing/child_program.h"

#include <sys/types.h>

#include <optional>
#include <string>

#ifndef LINE_HOLDER_PATH
#error "link qmplatform_testing, which tells where the line_holder program is"
#endif

namespace platform::testing {

class LineHolder {
public:
    // Opens port `com` (1-based) with the [devices] section of `serialIni`;
    // as user `uid` when given (the test runs as that user or as root).
    LineHolder(const std::string& serialIni, int com, std::optional<uid_t> uid = std::nullopt)
        : program_(LINE_HOLDER_PATH, arguments(serialIni, com, uid)) {
        program_.waitFor("\n");
    }

    // Whether the open succeeded and the program now holds the line.
    bool holding() { return program_.out() == "holding\n"; }
    // Its report of a failed open: "refused <result> <system error>".
    std::string refusal() { return program_.out(); }

private:
    static QStringList arguments(const std::string& serialIni, int com, std::optional<uid_t> uid) {
        QStringList args{QString::fromStdString(serialIni), QString::number(com)};
        if (uid)
            args << QString::number(*uid);
        return args;
    }

    ChildProgram program_;
};

} // namespace platform::testing
