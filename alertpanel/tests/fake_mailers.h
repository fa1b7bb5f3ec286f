#pragma once
// Mailer programs for the tests: scripts that record how they were called
// and end as told.
#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

// Writes an executable shell script `name` into `dir`.
inline void writeScript(const platform::testing::TempDir& dir, const std::string& name,
                        const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_all);
}

// A mailer that writes its arguments, each ended by a NUL, to argv.N in
// the folder it runs in (N = 1, 2, ... by call), then does `then`.
inline void writeRecordingMailer(const platform::testing::TempDir& dir, const std::string& name,
                                 const std::string& then = "exit 0\n") {
    writeScript(dir, name,
                "n=1\nwhile [ -e argv.$n ]; do n=$((n + 1)); done\n"
                "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > argv.tmp && mv argv.tmp argv.$n\n" +
                    then);
}

// The arguments of call `n` of a recording mailer; empty when there was none.
inline std::vector<std::string> recordedArguments(const platform::testing::TempDir& dir, int n) {
    const std::string raw = dir.read("argv." + std::to_string(n));
    std::vector<std::string> args;
    std::size_t start = 0;
    for (auto end = raw.find('\0'); end != std::string::npos; end = raw.find('\0', start)) {
        args.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return args;
}
