#pragma once
// A folder that users share, as /tmp is (sticky, every user may make
// entries), in a private folder that every user may enter: the writer is
// the unprivileged user, the planter another one who was there first. Only
// root can make another user's entries: the tests skip otherwise.
#include "platform/testing/other_user.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::testing {

class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "entries of another user need root to make";
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_TRUE(std::filesystem::create_directory(shared));
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    }

    TempDir dir;
    const uid_t writer = unprivilegedUser();
    const uid_t planter = writer == 1 ? 2 : 1;
    const std::string shared = dir.file("shared");
};

} // namespace platform::testing
