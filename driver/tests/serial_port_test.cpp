// The serial port against a real pseudo-terminal pair: the test plays the
// unit on the master side.
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/sio.h"
#include "platform/testing/pty_pair.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/terminal_settings.h"

#include <QTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::testing::PtyPair;
using platform::testing::ScriptedPrompts;
using platform::testing::TempDir;
using Bytes = std::vector<unsigned char>;

namespace {

// Collects the text of every trace notice the port sends: a NotifyMessage whose WPARAM is
// Event::Trace and whose LPARAM points to a C string, which is copied into a std::string at once.
struct TraceWindow : platform::Window {
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override {
        if (msg == NotifyMessage && w == Event::Trace)
            lines.emplace_back(reinterpret_cast<const char*>(l));
        return 0;
    }
    std::vector<std::string> lines;
};

// Every test starts with a port already open on the slave side of a fresh pty, with pacing set to
// 0 in serial.ini.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        // The driver's folder holds serial.ini: COM2 (the default port) is the pty.
        dir.write("serial.ini", "[comm]\r\npace=0\r\n[devices]\r\nCOM2=" + pty.slavePath() + "\r\n");
        // The port reads serial.ini from the module folder when it is constructed, so the folder
        // has to be set before make_unique below.
        SetModuleDirectory(dir.path() + "/");
        // 0x01 and 0xFF are the frame start and end bytes, the same ones every frame written in
        // these tests uses.
        port = std::make_unique<TSerialPort>(&window, 0x01, 0xFF);
        // Opening empties the queues: bytes the unit sends come after it.
        ASSERT_TRUE(port->openPort());
    }
    // The unit-side threads capture the fixture by reference, so they must finish before the port
    // and the pty go away.
    void TearDown() override {
        for (auto& t : unitSide)
            t.join();
        port.reset();
    }

    // The unit acts from its own thread: inside a frame the port runs no handler.
    void later(int ms, std::function<void()> fn) {
        // Returns at once; the sleep and the action both run on a new thread that TearDown joins.
        unitSide.emplace_back([ms, fn = std::move(fn)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            fn();
        });
    }

    // Wraps receiveFrame in a vector; got receives the raw count. buf holds 1024 bytes, so max
    // must stay at or below that.
    Bytes receive(int max, int timeout, int* got = nullptr) {
        unsigned char buf[1024];
        const int n = port->receiveFrame(buf, max, timeout);
        if (got)
            *got = n;
        return Bytes(buf, buf + n);
    }

    PtyPair pty;
    TempDir dir;
    TraceWindow window;
    ScriptedPrompts prompts;
    std::unique_ptr<TSerialPort> port;
    std::vector<std::thread> unitSide;
};

} // namespace

// Values out of range fall back to defaults: bufferSize=17 gives 1024 and dataBits=4 gives 8.
// port=3 is stored as 2, the index that COM3 gets. flow=1 becomes the letter 'S'. Construction
// does not open the port or set a link state.
TEST_F(SerialPortTest, ReadsTheCommSettingsWithTheirRangesAndDefaults) {
    dir.write("serial.ini", "[comm]\r\nbufferSize=17\r\nport=3\r\nbaudRate=9\r\nparity=2\r\nstopBits=2\r\n"
                            "dataBits=4\r\npace=1000\r\nflow=1\r\n");
    TSerialPort p(nullptr, 0x01, 0xFF);
    EXPECT_EQ(p.queueSize, 1024);
    EXPECT_EQ(p.port, 2);
    EXPECT_EQ(p.baud, 9u);
    EXPECT_EQ(p.parity, 2);
    EXPECT_EQ(p.stopBits, 2);
    EXPECT_EQ(p.dataBits, 8);
    EXPECT_EQ(p.pace, 1000);
    EXPECT_EQ(p.flow, 'S');
    EXPECT_EQ(p.linkState, 0u);
    EXPECT_EQ(p.open, 0);
}

// The trace shows each byte as two hex digits, then the command letter (the byte after 0x01) in
// brackets.
TEST_F(SerialPortTest, SendsAndTracesTheBytes) {
    const unsigned char cmd[] = {0x01, 0x4E, 0x08, 0x79, 0x18, 0xFF};
    ASSERT_TRUE(port->send(cmd, 6, true));
    EXPECT_EQ(pty.readFor(100), Bytes(cmd, cmd + 6));
    ASSERT_FALSE(window.lines.empty());
    EXPECT_EQ(window.lines.back(), "TX: 01 4E 08 79 18 FF  [N]");
}

// 'x', CR and 0x44 come before the first 0x01 and are dropped. The second 0x01 falls inside the
// frame, so it counts as data and does not start a new frame.
TEST_F(SerialPortTest, DiscardsGarbageBeforeTheFrameStart) {
    pty.write(Bytes{'x', 0x0D, 0x44, 0x01, 0x49, 0x01, 0x07, 0x00, 0xFF});
    EXPECT_EQ(receive(100, 100), (Bytes{0x01, 0x49, 0x01, 0x07, 0x00, 0xFF}));
    EXPECT_EQ(port->lastError, 0);
    EXPECT_EQ(window.lines.back(), "RX: 01 49 01 07 00 FF  [I]");
}

// linkState 2 is LinkData. The carrier line matches in any letter case, but "not no carrier" is a
// different line and must not raise a second box.
TEST_F(SerialPortTest, NoCarrierInAnyCaseDropsTheLinkWithOneBoxPerLine) {
    port->linkState = 2;
    pty.write(std::string("\r\nNo CaRRieR\r\nnot no carrier\r\n"));
    pty.write(Bytes{0x01, 0x52, 0xFF});
    EXPECT_EQ(receive(100, 200), (Bytes{0x01, 0x52, 0xFF}));
    EXPECT_EQ(port->linkState, 0u);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, "Se corto la linea");
    EXPECT_EQ(prompts.seen[0].caption, "SerialPort");
}

// A frame of exactly max bytes is returned whole. A six-byte frame with max 5 returns 0 bytes and
// still leaves lastError at 0.
TEST_F(SerialPortTest, AFrameOfExactlyTheMaximumIsWholeAndOneMoreCountsNothing) {
    pty.write(Bytes{0x01, 0x49, 0x01, 0x07, 0xFF});
    EXPECT_EQ(receive(5, 100).size(), 5u);
    int got = -1;
    pty.write(Bytes{0x01, 0x49, 0x01, 0x07, 0x00, 0xFF});
    EXPECT_TRUE(receive(5, 100, &got).empty());
    EXPECT_EQ(got, 0);
    EXPECT_EQ(port->lastError, 0);
}

// A timeout of 100 waits at least 100 ms and less than 1 s, then traces "rx timeout". A timeout of
// 0 waits at least 8.5 s.
TEST_F(SerialPortTest, TimeOutsOfFiftyOrLessMeanEightAndAHalfSeconds) {
    auto start = platform::GetTickCount();
    EXPECT_TRUE(receive(100, 100).empty());
    EXPECT_EQ(port->lastError, SerialTimeout);
    const auto shortWait = platform::GetTickCount() - start;
    EXPECT_GE(shortWait, 100u);
    EXPECT_LT(shortWait, 1000u);
    EXPECT_EQ(window.lines.back(), "rx timeout");

    start = platform::GetTickCount();
    EXPECT_TRUE(receive(100, 0).empty());
    EXPECT_EQ(port->lastError, SerialTimeout);
    EXPECT_GE(platform::GetTickCount() - start, 8500u);
    EXPECT_EQ(port->errorText(LastSerialError), "Timeout");
}

TEST_F(SerialPortTest, TheDeadlineRestartsAtTheFrameStart) {
    // 2 s each way: the frame starts after 1 s and ends 1.2 s later, more than 2 s after the call
    // however late either write comes, and a stall of the unit's side up to 0.8 s stays in time.
    later(1000, [&] {
        pty.write(Bytes{0x01, 0x49});
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        pty.write(Bytes{0x01, 0x07, 0x00, 0xFF});
    });
    // Six bytes: 01 49 from the first write and 01 07 00 FF from the second.
    EXPECT_EQ(receive(100, 2000).size(), 6u);
}

// The timer can fire only if receiveFrame handles Qt events while it waits and no frame has begun
// yet. The abort then ends the wait well before the 5 s timeout.
TEST_F(SerialPortTest, AbortFromAHandlerEndsTheWait) {
    QTimer::singleShot(30, [&] { port->abortWait(); });
    const auto start = platform::GetTickCount();
    EXPECT_TRUE(receive(100, 5000).empty());
    EXPECT_EQ(port->lastError, SerialUserAborted);
    EXPECT_LT(platform::GetTickCount() - start, 2000u);
    EXPECT_EQ(port->errorText(LastSerialError), "User aborted");
}

// Points COM3 at a path that does not exist. The failed port afterwards receives nothing and
// refuses to send.
TEST_F(SerialPortTest, OpenFailureKeepsTheLibraryCodeAndItsText) {
    dir.write("serial.ini", "[comm]\r\nport=3\r\n[devices]\r\nCOM3=" + dir.file("no-such-device") + "\r\n");
    TSerialPort missing(nullptr, 0x01, 0xFF);
    EXPECT_FALSE(missing.openPort());
    EXPECT_EQ(missing.lastError, IE_NOPEN);
    EXPECT_EQ(missing.errorText(LastSerialError), "Cannot open COM port");
    unsigned char buf[16];
    EXPECT_EQ(missing.receiveFrame(buf, 16, 100), 0);
    EXPECT_FALSE(missing.send(buf, 1, false));
}

// The second opener's whole open sequence would set other settings: it must be refused before the first.
TEST_F(SerialPortTest, ASecondOpenerIsRefusedWithoutTouchingTheHoldersSettings) {
    // Closes the fixture's port so that holder can be the first to open the pty.
    port.reset();
    // 7E2 at 9600 with XON/XOFF; a pty keeps all but the data bits and parity.
    dir.write("serial.ini", "[comm]\r\nbaudRate=5\r\nparity=2\r\ndataBits=7\r\nstopBits=2\r\nflow=1\r\n"
                            "[devices]\r\nCOM2=" +
                                pty.slavePath() + "\r\n");
    TSerialPort holder(nullptr, 0x01, 0xFF);
    ASSERT_TRUE(holder.openPort());
    // The slave's settings as the holder left them. They are compared again after the refused
    // open.
    const termios held = platform::testing::settingsAt(pty.slavePath());
    ASSERT_EQ(cfgetospeed(&held), B9600);
    ASSERT_TRUE((held.c_cflag & CSTOPB) && (held.c_iflag & IXON));

    // The second port asks for the default settings, which differ from the holder's 9600 baud, two
    // stop bits and XON/XOFF.
    dir.write("serial.ini", "[comm]\r\nport=3\r\n[devices]\r\nCOM3=" + pty.slavePath() + "\r\n");
    TSerialPort second(nullptr, 0x01, 0xFF);
    EXPECT_FALSE(second.openPort());
    EXPECT_EQ(second.errorText(LastSerialError),
              "Cannot open COM port: " + pty.slavePath() + " is in use by another program");
    EXPECT_TRUE(platform::testing::sameSettings(platform::testing::settingsAt(pty.slavePath()), held));
}

// A partial frame is waiting when the far end closes. The wait must end quickly with WSC_WIN32ERR
// rather than run to the 5 s timeout.
TEST_F(SerialPortTest, TheOtherEndClosingMidFrameIsAnErrorNotAHang) {
    pty.write(Bytes{0x01, 0x44, 0x10});
    later(50, [&] { pty.closeAll(); });
    const auto start = platform::GetTickCount();
    EXPECT_TRUE(receive(100, 5000).empty());
    EXPECT_LT(platform::GetTickCount() - start, 2000u);
    EXPECT_EQ(port->lastError, WSC_WIN32ERR);
    EXPECT_FALSE(port->errorText(LastSerialError).empty());
}

// Sends up to a million bytes, stopping at the first failure.
TEST_F(SerialPortTest, AWriteTheLineHasNoRoomForIsAFailure) {
    // The far end never reads: the line fills, and one write finds room for part of its bytes only.
    const Bytes block(1000, 0x41);
    bool sent = true;
    for (int i = 0; i < 1000 && sent; ++i)
        sent = port->send(block.data(), static_cast<int>(block.size()), false);
    EXPECT_FALSE(sent);
    EXPECT_EQ(port->lastError, SerialTimeout);
    EXPECT_EQ(port->errorText(LastSerialError), "Timeout");
    // A full line is not a lost one: the port stays open.
    EXPECT_TRUE(port->open);
}

// After the hang-up, a send fails, the port marks itself closed, and a trace line starting with
// "line lost: " appears. rfind at position 0 is a prefix test.
TEST_F(SerialPortTest, AHungUpLineIsLetGoSoThatTheNextUseOpensTheDeviceAgain) {
    pty.closeAll();
    const unsigned char frame[] = {0x01, 0x49, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_FALSE(port->send(frame, 6, false));
    EXPECT_EQ(port->lastError, WSC_WIN32ERR);
    EXPECT_FALSE(port->open);
    EXPECT_TRUE(std::any_of(window.lines.begin(), window.lines.end(),
                            [](const std::string& l) { return l.rfind("line lost: ", 0) == 0; }));
}

// systemErrorText(0) gives a fixed text rather than the system's text for zero.
TEST(SerialErrorText, CodesAndSystemTexts) {
    EXPECT_STREQ(serialErrorText(0), "No error");
    EXPECT_STREQ(serialErrorText(-12), "Unsupported baud rate");
    EXPECT_STREQ(serialErrorText(-999), "Unknown error");
    EXPECT_EQ(systemErrorText(2), "No such file or directory");
    EXPECT_EQ(systemErrorText(0), "Win32 error");
}
