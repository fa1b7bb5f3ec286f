// The tests' temporary folder, as a user who is not root uses it.
#include "platform/testing/other_user.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::testing::TempDir;

// A test that leaves a folder of its own closed, or unreadable, still has its files removed; for a user
// who is not root the removal would otherwise fail, and throw from the destructor.
TEST(TempDir, IsRemovedWithTheFoldersATestLeftClosed) {
    const auto removed = platform::testing::resultAsUnprivilegedUser([&] {
        std::string path;
        {
            TempDir dir;
            path = dir.path();
            for (const char* folder : {"closed", "closed/unreadable"})
                std::filesystem::create_directory(dir.file(folder));
            dir.write("closed/unreadable/f.dat", "x");
            dir.write("closed/g.dat", "x");
            if (chmod(dir.file("closed/unreadable").c_str(), 0) != 0 ||
                chmod(dir.file("closed").c_str(), 0555) != 0)
                return false;
        }
        return !std::filesystem::exists(path);
    });
    EXPECT_EQ(removed, true);
}
