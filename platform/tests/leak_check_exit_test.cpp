// The leak check that ends every sanitized test program: a program whose
// threads hold thread-local blocks of a loaded module (as Qt's plugins give
// them) exits cleanly, with what only those blocks refer to taken as live,
// and a block dropped is still reported.
#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LeakChecked = true;
#else
constexpr bool LeakChecked = false;
#endif

struct Exit {
    int code;
    std::string out, err;
};

Exit runProgram(const QStringList& args) {
    QProcess child;
    child.start(THREAD_LOCAL_EXIT, QStringList{THREAD_LOCAL_MODULE} + args);
    EXPECT_TRUE(child.waitForFinished(60000));
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            child.readAllStandardOutput().toStdString(), child.readAllStandardError().toStdString()};
}

} // namespace

TEST(LeakCheckAtExit, ThreadLocalBlocksOfALoadedModuleNeitherCrashTheCheckNorHideALeak) {
    if (!LeakChecked)
        GTEST_SKIP() << "no leak check in a build without AddressSanitizer";
    const Exit clean = runProgram({"64"});
    // The fault needs blocks that start 16 bytes into a page; the allocator gives them here.
    EXPECT_GT(std::stoi(clean.out), 0) << clean.out;
    EXPECT_EQ(clean.code, 0) << clean.err;
    EXPECT_EQ(clean.err.find("LeakSanitizer"), std::string::npos) << clean.err;

    const Exit leaking = runProgram({"64", "leak"});
    EXPECT_NE(leaking.code, 0);
    EXPECT_NE(leaking.err.find("detected memory leaks"), std::string::npos) << leaking.err;
    EXPECT_NE(leaking.err.find("40 byte(s) leaked in 1 allocation(s)"), std::string::npos) << leaking.err;
}
