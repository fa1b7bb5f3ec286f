#pragma once
// What the fuzz targets share: the input as text, a private folder for the
// readers that open a file by name, and a check that stops the run, as a
// crash does, when a reader breaks what its header promises.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <stdlib.h>

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// In /dev/shm: a reader under test may sync what it writes, and a disk
// would then set the pace of the run. Removed when the run ends normally.
class Folder {
public:
    Folder() {
        char tmpl[] = "/dev/shm/qmfuzz.XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = tmpl;
    }
    ~Folder() { std::filesystem::remove_all(path_); }

    // The bytes written to the file `name` of the folder; its path.
    std::string write(const std::string& name, std::string_view bytes) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::string path_;
};

inline const Folder& folder() {
    static const Folder f;
    return f;
}

inline void check(bool held, const char* promise) {
    if (held)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

} // namespace fuzz
