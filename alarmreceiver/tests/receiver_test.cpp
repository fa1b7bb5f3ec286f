// The receiver's window on a real UDP socket on loopback: what each datagram
// lists, the read errors, the start failures, Clean, the captions by
// language and the window's place.
#include "alarmreceiver/balloon.h"
#include "alarmreceiver/receiver_dialog.h"
#include "alarmreceiver/receiver_window.h"
#include "platform/clock.h"
#include "platform/gui/tray_host.h"
#include "platform/prompt.h"
#include "platform/testing/fixed_local_time.h"
#include "platform/testing/free_udp_port.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using platform::testing::freeUdpPort;
using platform::testing::pumpUntil;

QStringList eventsLog;

void recordEvents(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "beltower.events")
        eventsLog << message;
}

std::vector<TBallonDialog*> openBalloons() {
    std::vector<TBallonDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TBallonDialog*>(w); b && b->isVisible())
            found.push_back(b);
    return found;
}

class Receiver : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.path()));
        eventsLog.clear();
        QLoggingCategory::setFilterRules("beltower.events.info=true");
        previousHandler_ = qInstallMessageHandler(recordEvents);
    }
    void TearDown() override {
        frame.reset();
        for (TBallonDialog* b : openBalloons())
            b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(previousHandler_);
        QLoggingCategory::setFilterRules("");
        QDir::setCurrent(previousDir_);
    }

    void start(const std::string& portText) {
        writePort(portText);
        frame = std::make_unique<TSDIDecFrame>("Beltower");
    }
    void writePort(const std::string& portText) {
        dir.write("rostrel.INI", "[Settings]\r\nport=" + portText + "\r\n");
    }
    void startOnFreePort() {
        port = freeUdpPort();
        start(std::to_string(port));
        ASSERT_EQ(client()->port(), port);
    }

    TKordelDlgClient* client() const { return frame->client(); }
    QListWidget* list() const { return frame->findChild<QListWidget*>("101"); }
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }
    // The text after the stamp of each line.
    QStringList texts() const {
        QStringList out;
        for (const QString& line : lines())
            out << line.mid(21);
        return out;
    }
    void send(const QByteArray& bytes) {
        QUdpSocket sender;
        ASSERT_EQ(sender.writeDatagram(bytes, QHostAddress::LocalHost, port), bytes.size());
    }
    bool waitForLines(int count) {
        return pumpUntil([&] { return list()->count() >= count; });
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<TSDIDecFrame> frame;
    std::uint16_t port = 0;

private:
    QString previousDir_;
    QtMessageHandler previousHandler_ = nullptr;
};

} // namespace

TEST_F(Receiver, ListsAnAlertWithTheStampAndComesBack) {
    const platform::testing::FixedLocalTime clock({2025, 2, 3, 9, 5, 7, 0});
    startOnFreePort();
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_EQ(lines(), QStringList{"2025-02-03  9:05:07: Program started."});

    frame->hide();
    send(" 9:05 Silence detected for 45 seconds (max value is 30 secs.)");
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(lines().at(1),
              "2025-02-03  9:05:07:  9:05 Silence detected for 45 seconds (max value is 30 secs.)");
    ASSERT_TRUE(pumpUntil([&] { return frame->isVisible(); }));
    EXPECT_EQ(eventsLog, (QStringList{"2025-02-03  9:05:07: Program started.",
                                      "2025-02-03  9:05:07:  9:05 Silence detected for 45 seconds (max value "
                                      "is 30 secs.)",
                                      "restore"}));
}

// A datagram while someone types in another program: the receiver comes
// back on top, and the keys go on going where they went.
TEST_F(Receiver, ADatagramBringsTheWindowBackWithoutTakingTheKeyboard) {
    port = freeUdpPort();
    writePort(std::to_string(port));
    frame = std::make_unique<TSDIDecFrame>("Beltower");
    // From before its first show: the window system is told as the window is made.
    EXPECT_TRUE(frame->testAttribute(Qt::WA_ShowWithoutActivating));
    frame->show();
    QWidget typing;
    typing.show();
    for (const bool minimised : {false, true}) {
        if (minimised)
            frame->showMinimized();
        typing.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));
        eventsLog.clear();
        send("alert");
        ASSERT_TRUE(pumpUntil([] { return eventsLog.contains("restore"); }));
        QTest::qWait(100);
        EXPECT_FALSE(frame->isMinimized());
        EXPECT_EQ(QApplication::activeWindow(), &typing) << (minimised ? "minimised" : "behind");
    }
}

TEST_F(Receiver, ListsEachDatagramAsItsTextShows) {
    startOnFreePort();
    const QByteArray longest(255, 'a');
    send(longest);
    send(QByteArray("ab\0cd", 5));
    send(QByteArray());
    send("caf\xE9");
    send("two\nlines");
    ASSERT_TRUE(waitForLines(6));
    EXPECT_EQ(texts(), (QStringList{"Program started.", QString(longest), "ab", "", QString::fromUtf8("café"),
                                    QString::fromUtf8("two␊lines")}));
    EXPECT_TRUE(openBalloons().empty());
}

TEST_F(Receiver, ShowsATooLongDatagramInABalloonAndListsNothing) {
    startOnFreePort();
    frame->hide();
    send(QByteArray(256, 'b'));
    ASSERT_TRUE(pumpUntil([] { return !openBalloons().empty(); }));
    const TBallonDialog* balloon = openBalloons().front();
    EXPECT_EQ(balloon->windowTitle(), "Info Beltower");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(balloon->geometryOfBalloon().quadrant, 4);
    EXPECT_EQ(balloon->geometry().topLeft() + balloon->geometryOfBalloon().apex(),
              QPoint(screen.width() - 80, screen.height() - 30));
    // The next datagram is read whole: the long one left nothing behind.
    send("after");
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(texts(), (QStringList{"Program started.", "after"}));
    // The restore is queued behind the line: the lines can be there before it ran.
    ASSERT_TRUE(pumpUntil([] { return eventsLog.contains("restore"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(eventsLog.count("restore"), 1);
}

TEST_F(Receiver, RestoresOnceForDatagramsReadInOneTurn) {
    startOnFreePort();
    frame->hide();
    for (int i = 0; i < 20; ++i)
        send(QByteArray::number(i));
    QThread::msleep(100); // all 20 wait in the socket before the loop runs
    ASSERT_TRUE(waitForLines(21));
    ASSERT_TRUE(pumpUntil([&] { return frame->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(eventsLog.count("restore"), 1);
    EXPECT_EQ(texts().mid(1, 3), (QStringList{"0", "1", "2"}));
}

// Under a flood the list takes the lines read at most every flush interval.
// When the interval ended between two readings of the clock, the wait for the
// rest of it came out negative, the timer refused it, and the lines read
// stayed out of the list until the next datagram.
TEST_F(Receiver, LinesReadAsTheFlushIntervalEndsAreListed) {
    // From the moment the test arms it, each reading of this clock is three
    // quarters of an interval later than the one before.
    struct SteppingClock final : platform::Clock {
        SteppingClock() { platform::setClock(this); }
        ~SteppingClock() override { platform::setClock(nullptr); }
        std::uint32_t tickMs() override {
            if (armed)
                step += TKordelDlgClient::FlushIntervalMs * 3 / 4;
            return start + step;
        }
        platform::LocalTime localNow() override { return {2025, 2, 3, 9, 5, 7, 0}; }
        const std::uint32_t start = platform::GetTickCount();
        std::uint32_t step = 0;
        bool armed = false;
    } clock;
    startOnFreePort();
    ASSERT_EQ(list()->count(), 1);
    clock.armed = true;
    send("read as the interval ends");
    // The test's wait goes by Qt's own clock, which the stepping clock leaves alone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->count() == 2; }, 1000));
}

// Lines added one at a time past the limit, the list checked after each:
// each new line takes the oldest one's place, from the first line past it.
TEST_F(Receiver, CleanLeavesOneLineAndTheListKeepsTheNewestTenThousand) {
    startOnFreePort();
    for (int i = 0; i < 10005; ++i) {
        client()->AddEvent(QString::number(i));
        // With "Program started." first, line i is the list's (i + 2)th.
        const int expected = std::min(i + 2, 10000);
        const QString oldest = i + 2 <= 10000 ? "Program started." : QString::number(i + 2 - 10000 - 1);
        if (list()->count() != expected || list()->item(0)->text().mid(21) != oldest) {
            ADD_FAILURE() << "after line " << i << ": " << list()->count() << " lines, the oldest "
                          << list()->item(0)->text().mid(21).toStdString() << ", not " << expected << " and "
                          << oldest.toStdString();
            break;
        }
    }
    EXPECT_EQ(texts().front(), "5");
    EXPECT_EQ(texts().back(), "10004");

    // Datagrams read in one turn go into the list together: as many of the
    // oldest lines go as the list is over its limit.
    for (int i = 0; i < 20; ++i)
        send("read together " + QByteArray::number(i));
    QThread::msleep(100); // all 20 wait in the socket before the loop runs
    ASSERT_TRUE(pumpUntil([&] { return texts().back() == "read together 19"; }));
    EXPECT_EQ(list()->count(), 10000);
    EXPECT_EQ(texts().front(), "25");

    frame->findChild<QPushButton*>("103")->click();
    EXPECT_EQ(texts(), QStringList{"Events cleaned."});
}

TEST_F(Receiver, APortInUseOrUnreadableLeavesItRunningWithoutSocket) {
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    port = holder.localPort();
    start(std::to_string(port));
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "Error");
    const std::string source =
        "\n\nUDP port \"" + std::to_string(port) + "\", [Settings] port of " + dir.file("rostrel.INI") + ".";
    EXPECT_EQ(prompts.seen[0].text.rfind("Error on BindSocket()\n\n", 0), 0u) << prompts.seen[0].text;
    EXPECT_GT(prompts.seen[0].text.size(), std::string("Error on BindSocket()\n\n").size() + source.size());
    EXPECT_EQ(prompts.seen[0].text.substr(prompts.seen[0].text.size() - source.size()), source);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(client()->port());
    frame.reset();

    prompts.seen.clear();
    start("abc");
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text,
              "Error on BindSocket()\n\ninvalid port\n\nUDP port \"abc\", [Settings] port of " +
                  dir.file("rostrel.INI") + ".");
    EXPECT_EQ(list()->count(), 0);
    // Running on: the buttons work.
    frame->findChild<QPushButton*>("103")->click();
    EXPECT_EQ(texts(), QStringList{"Events cleaned."});
}

TEST_F(Receiver, NoDescriptorLeftForTheSocketGivesTheCreateBox) {
    port = freeUdpPort();
    // The program holds its bus connection, which the tray asks, from its
    // single-instance claim before the dialog is made.
    QDBusConnection::sessionBus().isConnected();
    // Written while the test can still open a file. A first start and a box
    // show the sanitizer build's type checks, which need descriptors of their
    // own, every type they will meet, so that they need none later.
    writePort(std::to_string(port));
    frame = std::make_unique<TSDIDecFrame>("Beltower");
    frame.reset();
    // The first start left the tray's watch for a later tray; the next start
    // looks at it through its pointer, a type check of its own.
    platform::gui::announceTrayHostWhenItComes();
    platform::MessageBox("", "");
    prompts.seen.clear();
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
    // The lowest free descriptor is the next one opened: allow no more.
    const int next = dup(0);
    ASSERT_GE(next, 0);
    close(next);
    rlimit tight = previous;
    tight.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    frame = std::make_unique<TSDIDecFrame>("Beltower");
    setrlimit(RLIMIT_NOFILE, &previous);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text.rfind("Error on CreateSocket()\n\n", 0), 0u) << prompts.seen[0].text;
    EXPECT_EQ(list()->count(), 0);
}

TEST_F(Receiver, CaptionsFollowTheUsersLanguage) {
    struct Case {
        const char* locale;
        QString clean, close, minimize;
    };
    const Case cases[] = {
        {"pt_BR", "Limpar", "Fechar", "Minimizar"},
        {"es_AR", "Limpiar mensajes", "Cerrar", "Minimizar"},
        {"fr_FR", "Limpiar mensajes", "Cerrar", "Minimizar"},
        {"de_DE", "Limpiar mensajes", "Cerrar", "Minimizar"},
        {"it_IT", "Limpiar mensajes", "Cerrar", "Minimizar"},
        {"en_US", "Clean", "Close", "Minimize"},
        {"ja_JP", "Clean", "Close", "Minimize"},
    };
    const QLocale previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(c.locale));
        start("abc");
        EXPECT_EQ(frame->findChild<QPushButton*>("103")->text(), c.clean);
        EXPECT_EQ(frame->findChild<QPushButton*>("2")->text(), c.close);
        EXPECT_EQ(frame->findChild<QPushButton*>("102")->text(), c.minimize);
        for (const char* id : {"102", "103", "2"}) {
            const auto* button = frame->findChild<QPushButton*>(id);
            EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8, button->width())
                << id;
        }
        frame.reset();
    }
    QLocale::setDefault(previous);
}

TEST_F(Receiver, StandsFixedOnTopAtTheScreensMiddle) {
    start("abc");
    frame->show();
    // Offscreen gives an 800 x 800 screen: 800 / 2 - 250, 800 / 2 - 110.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    EXPECT_EQ(frame->pos(), QPoint(150, 290));
    EXPECT_EQ(frame->windowTitle(), "Beltower");
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(frame->minimumSize(), QSize(495, 205));
    EXPECT_EQ(frame->maximumSize(), QSize(495, 205));
    EXPECT_EQ(frame->findChild<QListWidget*>("101")->geometry(), QRect(12, 13, 468, 143));
    EXPECT_EQ(frame->findChild<QPushButton*>("102")->geometry(), QRect(14, 163, 150, 23));
    EXPECT_TRUE(frame->findChild<QPushButton*>("102")->isDefault());
    EXPECT_EQ(client()->palette().color(QPalette::Window), QColor(255, 225, 132));
}

TEST_F(Receiver, MinimizeWithoutTrayMinimisesAndCloseEndsIt) {
    start("abc");
    frame->show();
    ASSERT_FALSE(client()->trayShown()); // offscreen has no tray
    frame->findChild<QPushButton*>("102")->click();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMinimized());

    client()->RestoreMainWindow(platform::gui::RestoreBy::Person);
    EXPECT_FALSE(frame->isMinimized());
    QSignalSpy closed(frame.get(), &TSDIDecFrame::closed);
    QTest::keyClick(client(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
}
