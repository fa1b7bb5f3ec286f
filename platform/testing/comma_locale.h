#pragma once
// Switches the process to a locale with a decimal comma (de_DE.UTF-8, built
// into a private folder with localedef) for the life of the object, as a
// user's locale would; the previous locale comes back afterwards.
#include "platform/testing/temp_dir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::testing {

class CommaLocale {
public:
    CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        const std::string build =
            "localedef -i de_DE -f UTF-8 " + dir_.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(build.c_str()) != 0) {
            why_ = "localedef cannot build de_DE.UTF-8 here";
            return;
        }
        setenv("LOCPATH", dir_.path().c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            why_ = "the de_DE.UTF-8 locale just built cannot be loaded";
            return;
        }
        char probe[16];
        std::snprintf(probe, sizeof probe, "%g", 87.5);
        if (std::strcmp(probe, "87,5") != 0)
            why_ = "the locale does not write a decimal comma";
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, previous_.c_str());
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Empty when the process now writes "87,5"; otherwise why it does not.
    const std::string& unavailable() const { return why_; }

private:
    TempDir dir_;
    std::string previous_;
    std::string why_;
};

} // namespace platform::testing
