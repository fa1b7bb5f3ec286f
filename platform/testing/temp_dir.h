#pragma once
// A private folder for a test's files, removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace platform::testing {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/qmtest.XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    // Folders a test left closed (0555) are opened first: only root may empty them as they are. What
    // cannot be removed stays; a destructor that throws ends the test program.
    ~TempDir() {
        openUp(path_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static void openUp(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->symlink_status(ec).type() == fs::file_type::directory)
                openUp(it->path());
    }

    std::string path_;
};

} // namespace platform::testing
