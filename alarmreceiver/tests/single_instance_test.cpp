// Where the receiver's local socket goes without a session bus.
#include "alarmreceiver/single_instance.h"
#include "platform/testing/other_user.h"
#include "platform/testing/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// XDG_RUNTIME_DIR as the test sets it, put back afterwards.
class RuntimeFolderVariable {
public:
    RuntimeFolderVariable() : saved_(qgetenv(Name)), wasSet_(qEnvironmentVariableIsSet(Name)) {}
    ~RuntimeFolderVariable() {
        if (wasSet_)
            qputenv(Name, saved_);
        else
            qunsetenv(Name);
    }
    RuntimeFolderVariable(const RuntimeFolderVariable&) = delete;
    RuntimeFolderVariable& operator=(const RuntimeFolderVariable&) = delete;

private:
    static constexpr const char* Name = "XDG_RUNTIME_DIR";
    QByteArray saved_;
    bool wasSet_;
};

} // namespace

// Only a folder that no other user can enter or write keeps a stranger from
// listening there first; any other runtime folder leaves the shared one.
TEST(SingleInstance, UsesTheRuntimeFolderOnlyWhenItIsTheUsersAlone) {
    const RuntimeFolderVariable variable;
    platform::testing::TempDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path()));
    const std::string shared = "beltower-" + std::to_string(getuid());
    struct Case {
        const char* name;
        mode_t mode;
        bool othersFolder;
        bool relative;
        bool usesRuntimeFolder;
    };
    const Case cases[] = {
        {"the user's, 0700", 0700, false, false, true},
        {"the user's, open to others", 0755, false, false, false},
        {"the user's, writable by the group", 0770, false, false, false},
        {"another user's, 0700", 0700, true, false, false},
        {"a relative path", 0700, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersFolder && geteuid() != 0) {
            std::printf("skipped \"%s\": needs root to give a folder to another user\n", c.name);
            continue;
        }
        const std::string folder = dir.file(c.name);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.othersFolder) {
            ASSERT_EQ(chown(folder.c_str(), platform::testing::unprivilegedUser(), static_cast<gid_t>(-1)),
                      0);
        }
        // Relative to the working folder, where the folder is.
        const std::string value = c.relative ? std::string(c.name) : folder;
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(value));
        EXPECT_EQ(SingleInstance::localServerName().toStdString(),
                  c.usesRuntimeFolder ? folder + "/beltower" : shared);
    }
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::localServerName().toStdString(), shared);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.file("missing")));
    EXPECT_EQ(SingleInstance::localServerName().toStdString(), shared);
    QDir::setCurrent(previous);
}
