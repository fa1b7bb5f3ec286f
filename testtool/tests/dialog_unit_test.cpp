// The test dialog driving the real driver against the simulated unit.
#include "testtool/tests/dialog_fixture.h"

#include "driver/qm40.h"
#include "driver/serial_port.h"
#include "platform/exit_signals.h"
#include "platform/gui/message_box_prompts.h"
#include "platform/sio.h"
#include "platform/testing/captions_fit.h"
#include "platform/testing/line_holder.h"
#include "testtool/bench_tool_window.h"
#include "testtool/horizontal_spin.h"
#include "testtool/spectrum_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <filesystem>

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using QM40testDialog = DialogFixture;

TEST_F(QM40testDialog, NormalStartsTheMeasurementAndTheRefreshShowsIt) {
    startStreamingUnit({"--period", "20"});
    openDialog();
    EXPECT_EQ(text(103), "102.300");
    EXPECT_EQ(text(217), "87.5");
    EXPECT_EQ(text(219), "108.5");
    EXPECT_EQ(text(220), "25");
    EXPECT_TRUE(dialog->control<QAbstractButton>(204)->isChecked());
    EXPECT_EQ(text(125), "");

    click(101);
    EXPECT_EQ(dialog->normalCount(), 1);
    EXPECT_TRUE(dialog->driver()->isRunning());
    ASSERT_TRUE(waitFor([&] { return dialog->control<QCheckBox>(140)->isChecked(); }));
    ASSERT_TRUE(waitFor([&] { return text(143) != "0.00"; }));
    const double modulation = std::stod(text(143));
    EXPECT_GE(modulation, 80.0);
    EXPECT_LE(modulation, 95.0);
    EXPECT_NE(text(107), "000");
    // Enter in the frequency edit is the default button, Normal.
    QTest::keyClick(dialog->control<QLineEdit>(103), Qt::Key_Return);
    EXPECT_EQ(dialog->normalCount(), 2);
    const std::string log = messageLog();
    EXPECT_LT(log.find(" Stop OK\n"), log.find(" Normal OK\n")) << log;
    EXPECT_TRUE(contains(log, " TX: 01 4E ")) << log;
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_GE(dialog->refreshCounter(), 1);
}

TEST_F(QM40testDialog, AFrequencyTheUnitsCodeCannotCarryIsNotTuned) {
    startStreamingUnit({});
    openDialog();
    // 300 MHz would go out as 95.2 MHz, and 194.1 MHz with the frame end inside the frame.
    for (const char* mhz : {"300", "194.1"}) {
        prompts.seen.clear();
        setText(103, mhz);
        click(101);
        EXPECT_EQ(text(137), "Normal NOK") << mhz;
        EXPECT_TRUE(prompted("Normal error!", "Total=" + std::to_string(dialog->normalCount()))) << mhz;
        EXPECT_FALSE(dialog->driver()->isRunning());
    }
    EXPECT_EQ(occurrences(unit->received(), {0x01, 0x4E}), 0u);
}

TEST_F(QM40testDialog, AResetWhileTheUnitMeasuresIsRefused) {
    startStreamingUnit({"--period", "20"});
    openDialog();
    click(101);
    click(126);
    EXPECT_TRUE(prompted("Reset error", "QM40test"));
    EXPECT_EQ(text(137), "Reset NOK");
    click(123);
    click(128);
    EXPECT_EQ(text(137), "Reset OK");
    EXPECT_TRUE(contains(messageLog(), "Reset NOK\n"));
}

TEST_F(QM40testDialog, SuperAndTheFrequencyResponseFillTheirDisplays) {
    startStreamingUnit({});
    openDialog();
    // The unit starts on 98.5 MHz, where its station stands at 65 dBuV (level code 130).
    // "%3.1f [%d]": the level and its raw byte, which the calibration halves.
    const auto superReading = [&](const char* mhz) {
        setText(103, mhz);
        click(124);
        double level = -1;
        int raw = -1;
        EXPECT_EQ(std::sscanf(text(125).c_str(), "%lf [%d]", &level, &raw), 2) << text(125);
        EXPECT_EQ(level * 2, raw) << text(125);
        return level;
    };
    const double station = superReading("98.500");
    EXPECT_GE(station, 63.0);
    EXPECT_LE(station, 67.0);
    EXPECT_LT(superReading("102.300"), 20.0) << "the band's floor";
    click(177);
    EXPECT_EQ(text(137), "Get RF OK");
    const char* const frequencies[8] = {"0.050", "0.100", "0.400",  "1.000",
                                        "3.000", "7.500", "10.000", "15.000"};
    const char* const levels[8] = {"-1.0", "-0.5", "0.0", "0.0", "0.0", "0.0", "-0.5", "-1.5"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(text(186 + i), frequencies[i]) << i;
        EXPECT_EQ(text(178 + i), levels[i]) << i;
    }
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(QM40testDialog, ASweepFillsTheBarsAndFreezesTheRefreshUntilStop) {
    startStreamingUnit({"--period", "20"});
    openDialog();
    click(101);
    click(216);
    ASSERT_TRUE(dialog->spectrumFlag());
    // The tuned station stands at 65 dBuV; the unit's readings jitter by a dB.
    ASSERT_TRUE(waitFor([&] { return text(125).ends_with(" [x]"); })) << text(125);
    const double centre = std::stod(text(125));
    EXPECT_GE(centre, 64.0);
    EXPECT_LE(centre, 66.0);
    EXPECT_EQ(dialog->control<TMyGauge>(341)->GetValue(), static_cast<int>(centre));
    EXPECT_LT(dialog->control<TMyGauge>(301)->GetValue(), 30) << "the floor 1 MHz below";

    const int frozen = QM40testDlgClient::refreshCounter();
    QTest::qWait(400);
    EXPECT_EQ(QM40testDlgClient::refreshCounter(), frozen);
    click(123);
    EXPECT_FALSE(dialog->spectrumFlag());
    ASSERT_TRUE(waitFor([&] { return QM40testDlgClient::refreshCounter() > frozen; }));
}

TEST_F(QM40testDialog, SweepEditsOutsideTheBandAreReplaced) {
    startStreamingUnit({});
    openDialog();
    setText(217, "95");
    setText(219, "90");
    setText(220, "0");
    click(216);
    EXPECT_EQ(text(219), "96.000000");
    EXPECT_EQ(text(220), "25");
    click(123);
    setText(220, "38");
    setText(221, "300");
    click(216);
    EXPECT_EQ(text(220), "50");
    EXPECT_EQ(text(221), "300");
    // The step in 25 kHz units and the delay code clamped to 254.
    EXPECT_EQ(occurrences(unit->received(), {0x02, 0xFE, 0xFF}), 1u);
    click(123);
    setText(217, "108.2");
    click(216);
    EXPECT_EQ(text(217), "87.5");
}

TEST_F(QM40testDialog, HardIdSplitsTheVersionWithoutLosingAHundredth) {
    startStreamingUnit({"--version", "1.8.0"});
    openDialog();
    click(202);
    EXPECT_TRUE(prompted("Version: 1.8.0", "QM-40 ID Result"));
}

TEST_F(QM40testDialog, TheFrequencyEditFollowsTheUnitsRetune) {
    // The unit counts the frames it streamed from power-up, before the dialog's start-up stops it: the
    // retune comes late enough that a start-up slowed by a busy machine cannot stream through it.
    startStreamingUnit({"--period", "20", "--retune", "95000,100"});
    openDialog();
    click(101);
    ASSERT_TRUE(waitFor([&] { return text(103) == "95.000"; }, 15000)) << text(103);
    EXPECT_EQ(dialog->tunedFrequency(), 95000u);
}

// FM and AM are found in the unit's stream. The unit knows no SCA mode: an
// SCA mode is one the driver object holds when init's search finds no frame
// (set here from inside the search, which the same handler ends); it shows
// no frequency, so the edit keeps its template text.
TEST_F(QM40testDialog, TheTunerModeFoundAtStartChecksItsButtonAndShowsItsFrequency) {
    const struct {
        const char* band; // streamed from power-up; none for the SCA modes
        int mode, checked;
        const char* frequency;
    } cases[] = {{"fm", 0, 204, "102.300"},
                 {"am", 1, 205, "710.000"},
                 {nullptr, 4, 207, "102.300"},
                 {nullptr, 6, 208, "102.300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.band) {
            startUnit({"--power-up-stream", c.band});
        } else {
            startUnit({});
            QTimer::singleShot(0, [&] {
                dialog->driver()->tunerMode = c.mode;
                dialog->driver()->abort();
            });
        }
        openDialog();
        ASSERT_EQ(dialog->driver()->getSintoMode(), c.mode);
        for (int id : {204, 205, 207, 208})
            EXPECT_EQ(dialog->control<QAbstractButton>(id)->isChecked(), id == c.checked) << id;
        EXPECT_EQ(text(103), c.frequency);
        dialog.reset();
    }
}

TEST_F(QM40testDialog, AfterAmTheEditKeepsTheFmFrequency) {
    startStreamingUnit({});
    openDialog();
    click(205);
    EXPECT_EQ(dialog->driver()->getSintoMode(), 1);
    EXPECT_EQ(text(103), "102.300");
    // The tuned frequency still holds 102,300 kHz: one step up in AM is the band's top.
    auto* spin = static_cast<HorizontalSpin*>(dialog->control(102));
    spin->rightArrow()->click();
    EXPECT_EQ(text(103), "1710.000");
    spin->leftArrow()->click();
    EXPECT_EQ(text(103), "1700.000");
    // Normal reads the edit as kHz.
    setText(103, "102.300");
    click(101);
    EXPECT_EQ(dialog->tunedFrequency(), 102u);
}

TEST_F(QM40testDialog, AbortEndsTheTriesOfACommand) {
    startStreamingUnit({"--no-answer", "all"});
    openDialog();
    QTimer::singleShot(250, dialog.get(), [this] { click(136); });
    click(101);
    EXPECT_EQ(text(137), "Normal NOK");
    EXPECT_TRUE(prompted("Normal error!", "Total=1"));
    EXPECT_LT(occurrences(unit->received(), {0x01, 0x4E}), 10u);
}

TEST_F(QM40testDialog, LoopModeStepsTheFrequencyEveryFourTicks) {
    startStreamingUnit({"--period", "20"});
    openDialog();
    click(203);
    EXPECT_EQ(dialog->loopCounter(), 1);
    ASSERT_TRUE(waitFor([&] { return text(103) == "102.700"; }, 4000));
    EXPECT_EQ(dialog->normalCount(), 1);
    ASSERT_TRUE(waitFor([&] { return text(103) == "103.100"; }, 4000));
    click(203);
    EXPECT_EQ(dialog->loopCounter(), 0);
    EXPECT_FALSE(dialog->driver()->isRunning());
}

TEST_F(QM40testDialog, LoopModeSwitchedOffInsideAStepsNormalStaysOff) {
    startStreamingUnit({"--period", "20"});
    openDialog();
    click(203);
    // The user's click lands while the step's Normal waits for the unit.
    bool switchedOff = false;
    QTimer user;
    user.setInterval(1);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!switchedOff && dialog->commandRunning() && dialog->loopCounter() >= 5) {
            switchedOff = true;
            click(203);
        }
    });
    user.start();
    ASSERT_TRUE(waitFor([&] { return dialog->normalCount() == 1; }, 4000));
    user.stop();
    ASSERT_TRUE(switchedOff);
    EXPECT_EQ(dialog->loopCounter(), 0);
    // Four queue ticks later no second step has come.
    const int refreshes = QM40testDlgClient::refreshCounter();
    ASSERT_TRUE(waitFor([&] { return QM40testDlgClient::refreshCounter() >= refreshes + 35; }, 8000));
    EXPECT_EQ(dialog->normalCount(), 1);
}

TEST_F(QM40testDialog, DialServerTakesTheNumberOfTheWorkingFoldersSerialIni) {
    startStreamingUnit({"--modem"});
    openDialog();
    click(199);
    EXPECT_TRUE(prompted("No se definio el numero del QM-40 Remoto en SERIAL.INI\r\n(ej Server1=555-0123)",
                         "QM-40 Client: Error."));
    dir.write("serial.ini", dir.read("serial.ini") + "[modem]\r\nserver1=5551234\r\n");
    click(199);
    ASSERT_TRUE(waitFor([&] {
        const auto commands = unit->modemCommands();
        return std::find(commands.begin(), commands.end(), "ATD5551234") != commands.end();
    }));
}

// The stop burst goes out as one long TX line, wider than the newest-message
// display: shown, it keeps its start and the frame's letter, drops bytes from
// the middle and stays inside the display, which lies inside its group; the
// log keeps the line whole. The RX line under it, never written, shows its
// template text whole. The bytes differ, so that one shown twice or out of
// its place shows; the display is also made one pixel narrower than a whole
// line, where a line let run even a pixel past its display would show whole.
TEST_F(QM40testDialog, TheFrameLinesFitTheirDisplaysInsideTheirGroup) {
    startStreamingUnit({});
    openDialog();
    QStringList bytes;
    for (int i = 0; i < 50; ++i)
        bytes << QString::asprintf("%02X", 0x10 + i);
    const auto frameLine = [&](char letter) { return "TX: " + bytes.join(' ') + " [" + letter + "]"; };
    auto* tx = dialog->control<QLabel>(137);
    // The line shown: the first bytes in order, an ellipsis, the last bytes in order and the letter.
    const auto expectBytesElided = [&](char letter) {
        platform::testing::expectTextFits(*tx);
        const QRegularExpressionMatch shown =
            QRegularExpression("^TX: (.+) \u2026 (.+) \\[(.)\\]$").match(tx->text());
        ASSERT_TRUE(shown.hasMatch()) << tx->text().toStdString();
        const QString head = shown.captured(1);
        const QString tail = shown.captured(2);
        const qsizetype headBytes = head.count(' ') + 1;
        const qsizetype tailBytes = tail.count(' ') + 1;
        EXPECT_EQ(head.toStdString(), bytes.mid(0, headBytes).join(' ').toStdString());
        EXPECT_EQ(tail.toStdString(), bytes.mid(bytes.size() - tailBytes).join(' ').toStdString());
        EXPECT_LT(headBytes + tailBytes, bytes.size()) << tx->text().toStdString();
        EXPECT_EQ(shown.captured(3), QString(letter));
    };

    const std::string line = frameLine('A').toStdString();
    dialog->LogMessage(line.c_str());
    expectBytesElided('A');
    const QRect group = dialog->control(238)->geometry();
    for (int id : {137, 138}) {
        const auto* display = dialog->control<QLabel>(id);
        platform::testing::expectTextFits(*display);
        EXPECT_TRUE(group.contains(display->geometry())) << id;
    }
    EXPECT_EQ(text(138), "RX: 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_TRUE(contains(messageLog(), line + "\n"));

    const QString nearlyFitting = frameLine('B');
    const int whole = tx->fontMetrics()
                          .boundingRect(tx->contentsRect(), static_cast<int>(tx->alignment()), nearlyFitting)
                          .width();
    tx->resize(tx->width() - tx->contentsRect().width() + whole - 1, tx->height());
    dialog->LogMessage(nearlyFitting.toStdString().c_str());
    expectBytesElided('B');
}

TEST_F(QM40testDialog, WithoutAMessageLogTheNewestMessageStillShows) {
    for (const char* name : {"msg.txt", "msg_old.txt", "msg_old2.txt"}) {
        std::filesystem::create_directory(dir.file(name));
        dir.write(std::string(name) + "/keep", "x");
    }
    startStreamingUnit({});
    openDialog();
    EXPECT_EQ(dialog->driver()->log, nullptr);
    click(123);
    EXPECT_EQ(text(137), "Stop OK");
}

TEST_F(QM40testDialog, AWindowCloseDuringACommandWaitsForItsEnd) {
    startStreamingUnit({"--no-answer", "all"});
    auto* client = new QM40testDlgClient;
    TSDIDecFrame frame(nullptr, "QM40test", client);
    frame.show();
    client->SetupWindow();
    EXPECT_EQ(frame.size(), client->size());
    bool driverKeptInside = false;
    QTimer::singleShot(200, &frame, [&] {
        frame.close();
        driverKeptInside = client->driver() != nullptr && frame.isVisible();
    });
    client->control<QAbstractButton>(101)->click();
    EXPECT_TRUE(driverKeptInside);
    EXPECT_EQ(client->control<QLabel>(137)->text(), "Normal NOK");
    EXPECT_LT(occurrences(unit->received(), {0x01, 0x4E}), 10u) << "the close aborts the tries";
    // The failure the close itself caused is logged, not put to the user in a box.
    EXPECT_FALSE(prompted("Normal error!", "Total=1"));
    ASSERT_TRUE(waitFor([&] { return !frame.isVisible(); }));
    EXPECT_EQ(client->driver(), nullptr);
    EXPECT_TRUE(contains(dir.read("msg.txt"), " Normal NOK\n"));
}

TEST_F(QM40testDialog, ACloseInsideNormalsStopStartsNoMeasurement) {
    startStreamingUnit({});
    auto* client = new QM40testDlgClient;
    TSDIDecFrame frame(nullptr, "QM40test", client);
    frame.show();
    client->SetupWindow();
    client->control<QAbstractButton>(101)->click();
    ASSERT_TRUE(client->driver()->isRunning());
    std::fflush(client->driver()->log);
    const std::size_t mark = dir.read("msg.txt").size();
    // Lands in Normal's first wait for the unit, its stop.
    QTimer::singleShot(0, &frame, [&] { frame.close(); });
    client->control<QAbstractButton>(101)->click();
    ASSERT_TRUE(waitFor([&] { return !frame.isVisible(); }));
    EXPECT_EQ(client->driver(), nullptr);
    const std::string after = dir.read("msg.txt").substr(mark);
    EXPECT_TRUE(contains(after, " Stop ")) << after;
    EXPECT_FALSE(contains(after, " Normal ")) << after;
    EXPECT_TRUE(prompts.seen.empty());
}

// The unit does not stream, so set-up's search for its first frame would
// last 8.5 s: a close inside it cuts the search short, lets the set-up end
// as after a search that found nothing, and then closes, once.
TEST_F(QM40testDialog, AWindowCloseDuringSetUpCutsItsSearchShortThenClosesOnce) {
    startUnit({});
    auto* client = new QM40testDlgClient;
    TSDIDecFrame frame(nullptr, "QM40test", client);
    frame.show();
    bool driverKeptInside = false;
    // Inside init's wait for the unit; the second close is the same one.
    QTimer::singleShot(0, &frame, [&] {
        frame.close();
        frame.close();
        driverKeptInside = client->driver() != nullptr && frame.isVisible();
    });
    // Fires inside the set-up only if the search was not cut short.
    bool searchLasted = false;
    QTimer lasted;
    lasted.setSingleShot(true);
    QObject::connect(&lasted, &QTimer::timeout, [&] { searchLasted = true; });
    lasted.start(4000);
    client->SetupWindow();
    EXPECT_TRUE(driverKeptInside);
    EXPECT_FALSE(searchLasted);
    ASSERT_NE(client->driver(), nullptr);
    EXPECT_EQ(client->tunedFrequency(), 102300u); // set-up ran to its end, in FM
    ASSERT_TRUE(waitFor([&] { return !frame.isVisible(); }));
    EXPECT_EQ(client->driver(), nullptr);
    // The log was closed with init's stop in it.
    EXPECT_TRUE(contains(dir.read("msg.txt"), "TX: 41 41")) << dir.read("msg.txt");
}

// The box of a command waits inside the command. The signal of a logout
// closes it unanswered; the command returns and the window closes as its own
// close does, the log written out.
TEST_F(QM40testDialog, AnExitSignalClosesTheBoxOfACommandThenTheWindow) {
    startStreamingUnit({});
    platform::gui::MessageBoxPrompts boxes;
    auto* client = new QM40testDlgClient;
    TSDIDecFrame frame(nullptr, "QM40test", client);
    ASSERT_TRUE(platform::closeOnExitSignals([&] { frame.close(); }));
    frame.show();
    client->SetupWindow();
    QString boxSeen;
    bool answeredByTheTest = false;
    int ticksSinceTheSignal = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (boxSeen.isEmpty()) {
            boxSeen = box->windowTitle() + ": " + box->text();
            std::raise(SIGTERM);
        } else if (++ticksSinceTheSignal == 300) {
            // Still open three seconds on: answered here, which the checks see.
            answeredByTheTest = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start(10);

    client->control<QAbstractButton>(202)->click();

    EXPECT_TRUE(boxSeen.startsWith("QM-40 ID Result: Version: ")) << boxSeen.toStdString();
    EXPECT_FALSE(answeredByTheTest);
    ASSERT_TRUE(waitFor([&] { return !frame.isVisible(); }));
    EXPECT_EQ(client->driver(), nullptr);
    EXPECT_TRUE(contains(dir.read("msg.txt"), "[I]\n")) << dir.read("msg.txt");
    platform::closeOnExitSignals({});
}

// Left idle after its start, the tool reads nothing from the line: a unit that goes then is let go
// at the next queue count all the same.
TEST_F(QM40testDialog, AnIdleToolLetsAHungUpLineGoAtItsNextQueueCount) {
    startStreamingUnit({"--period", "20"});
    openDialog();
    ASSERT_FALSE(dialog->driver()->isRunning());
    ASSERT_TRUE(dialog->driver()->port->open);
    unit->crash();
    EXPECT_TRUE(waitFor([&] { return !dialog->driver()->port->open; }, 3000));
    EXPECT_EQ(platform::serialDescriptor(dialog->driver()->portNumber()), -1);
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(QM40testDialog, AMissingDeviceEndsTheProgramWithCode2) {
    dir.write("serial.ini", "[devices]\r\nCOM2=" + dir.file("no-such-device") + "\r\n");
    EXPECT_EXIT(
        {
            platform::setPromptSink(nullptr);
            openDialog();
        },
        ::testing::ExitedWithCode(2), "\\[SerialPort error\\][^\n]*\n\\[qm40 !init\\] error");
}

TEST_F(QM40testDialog, ALineAnotherProgramHoldsEndsTheProgramWithTheSerialPortBox) {
    startStreamingUnit({});
    platform::testing::LineHolder other(dir.file("serial.ini"), 2);
    ASSERT_TRUE(other.holding()) << other.refusal();
    EXPECT_EXIT(
        {
            platform::setPromptSink(nullptr);
            openDialog();
        },
        // The dying child runs the test afresh, on a unit and a device of its own.
        ::testing::ExitedWithCode(2),
        "\\[SerialPort error\\] Cannot open COM port: /dev/pts/[0-9]+ is in use by another "
        "program\n\\[qm40 !init\\] error");
}

TEST_F(QM40testDialog, NoUsableDataFolderEndsTheProgramWithCode3) {
    startStreamingUnit({});
    // The driver's serial.ini stays reachable beside it; the working folder loses its name.
    const std::string gone = dir.file("gone");
    std::filesystem::create_directory(gone);
    EXPECT_EXIT(
        {
            platform::setPromptSink(nullptr);
            setenv("HOME", dir.file("no-home").c_str(), 1);
            if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
                std::exit(1);
            openDialog();
        },
        ::testing::ExitedWithCode(3), "\\[qm40 !setDir\\] error");
}

} // namespace
