// The driver on a modem link, against the simulated unit behind its modem
// emulator: the start in init, the questions of a tuning by link state, the
// audio hand-over and its return, a dropped line, and the limits of the
// modem's command line.
#include "byte_search.h"
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/clock.h"
#include "platform/testing/pty_pair.h"
#include "platform/testing/pump_until.h"

#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

using platform::testing::pumpUntil;

using Bytes = std::vector<std::uint8_t>;
using platform::Buttons;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

const char* const AutoDial = "onlyModem=1\r\nmodemPort=3\r\nautoDialPrimaryServer=1\r\nserver1=5551234\r\n";
const char* const NoAutoDial = "onlyModem=1\r\nmodemPort=3\r\nserver1=5551234\r\n";

const char* const NotConnectedText = "Actualmente no esta conectado desea conectarse?";
const char* const DiallingText = "QM-40 is dialing to QM-40 server,\r\n"
                                 "please wait until connect and then press ok.\r\n\r\n"
                                 "QM-40 esta llamando al Servidor QM-40,\r\n"
                                 "por favor espere que se conecten y luego pulse ACEPTAR.";
const char* const RenegotiatingText = "QM-40 is renegotiating with the QM-40 server,\r\n"
                                      "please wait until connect and then press ok.\r\n\r\n"
                                      "QM-40 esta renegociando con el Servidor QM-40,\r\n"
                                      "por favor espere que se conecten y luego pulse ACEPTAR.";
const std::string ResumeBytes = "+++\r\nATX0DT000\r\n";

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes tuneFrame(std::uint32_t kHz, bool stereoMode) {
    const Command6 cmd =
        tuneCommand(tuneFlags(TunerFM, false, stereoMode, false), frequencyCode(kHz, TunerFM, false));
    return Bytes(cmd.begin(), cmd.end());
}

} // namespace

class ModemLink : public DriverFixture {
protected:
    // The unit behind the emulated modem on COM3. COM2, the port init opens
    // first, is a line with nothing on it.
    void startModem(const std::string& modemKeys, std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--modem", "--dial-delay", "50"});
        unit = std::make_unique<unitsim::testing::SimProcess>(std::move(options));
        ASSERT_TRUE(unit->started());
        ASSERT_TRUE(spare.ok());
        dir.write("serial.ini", serialIni(modemKeys));
    }

    std::string serialIni(const std::string& modemKeys, const std::string& modemDevice = {}) const {
        return "[comm]\r\nstopBytes=10\r\n[modem]\r\n" + modemKeys +
               "[devices]\r\nCOM2=" + spare.slavePath() +
               "\r\nCOM3=" + (modemDevice.empty() ? unit->devicePath() : modemDevice) + "\r\n";
    }

    // Started with the auto-dial: the first tuning waits through the dial
    // (its box takes the default OK) and leaves the link in data mode.
    QM40& connected() {
        QM40& d = driver();
        EXPECT_EQ(d.init(), 0);
        EXPECT_EQ(d.normal(98100, false, false, false, false), 0);
        EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkData));
        prompts.seen.clear();
        return d;
    }

    // Nothing more arrives at the line within a short while, once the unit's log caught up with
    // what did (on a busy machine it can lag).
    void expectNothingMoreSent(std::size_t before) {
        for (int i = 0; i < 200 && unit->received().size() < before; ++i)
            platform::Sleep(10);
        platform::Sleep(150);
        EXPECT_EQ(unit->received().size(), before);
    }

    platform::testing::PtyPair spare;
};

TEST_F(ModemLink, InitMovesToTheModemPortAndDialsTheServer) {
    startModem(AutoDial);
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    EXPECT_EQ(d.portNumber(), 2);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkDialling));
    EXPECT_EQ(d.modemLink, 1);
    EXPECT_FLOAT_EQ(d.hardwareVersion, 2.0f);
    EXPECT_FLOAT_EQ(driverState().hardwareVersionCopy, 2.0f);
    // The dial and nothing else: no FM/AM test, no stop burst.
    ASSERT_TRUE(pumpUntil([&] { return !unit->modemCommands().empty(); }));
    expectNothingMoreSent(bytesOf("ATD5551234\r\n").size());
    EXPECT_EQ(unit->received(), bytesOf("ATD5551234\r\n"));
    EXPECT_TRUE(spare.readFor(0).empty());
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(ModemLink, AModemPortThatDoesNotOpenFailsInit) {
    startModem(AutoDial);
    dir.write("serial.ini", serialIni(AutoDial, dir.file("gone")));
    EXPECT_EQ(driver().init(), 1);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "Modem-Port error");
    EXPECT_EQ(prompts.seen[0].text, "Cannot open COM port");
}

TEST_F(ModemLink, TheModemSectionIsReadFromTheWorkingFoldersFileFirst) {
    startModem(AutoDial);
    const std::string driverDir = dir.path() + "/driver/";
    ASSERT_EQ(mkdir(driverDir.c_str(), 0700), 0);
    SetModuleDirectory(driverDir);
    // COM4 names no device: dialling through it would fail init.
    std::ofstream(driverDir + "serial.ini", std::ios::binary)
        << serialIni("onlyModem=1\r\nmodemPort=4\r\nautoDialPrimaryServer=1\r\nserver1=5550000\r\n");

    EXPECT_EQ(driver().init(), 0);
    EXPECT_EQ(qm->portNumber(), 2);
    ASSERT_TRUE(pumpUntil([&] { return !unit->modemCommands().empty(); }));
    EXPECT_EQ(unit->modemCommands(), std::vector<std::string>{"ATD5551234"});

    // Without a file in the working folder the one beside the driver counts.
    std::remove(dir.file("serial.ini").c_str());
    std::ofstream(driverDir + "serial.ini", std::ios::binary) << serialIni(AutoDial);
    EXPECT_EQ(driver().init(), 0);
    EXPECT_EQ(qm->portNumber(), 2);
    EXPECT_EQ(qm->modemLink, 1);
}

TEST_F(ModemLink, ConnectingFromNotConnectedDialsTheServerThenMeasures) {
    startModem(NoAutoDial);
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    d.HangUp();
    ASSERT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkNotConnected));
    prompts.answers = {IDOK, IDOK};
    EXPECT_EQ(d.normal(98100, false, false, false, false), 0);
    ASSERT_EQ(prompts.seen.size(), 2u);
    EXPECT_EQ(prompts.seen[0].text, NotConnectedText);
    EXPECT_EQ(prompts.seen[0].caption, "Estado del Enlace");
    EXPECT_EQ(prompts.seen[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompts.seen[1].text, DiallingText);
    EXPECT_EQ(prompts.seen[1].caption, "Estado del enlace");
    EXPECT_EQ(prompts.seen[1].buttons, Buttons::OkCancel);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkData));
    EXPECT_TRUE(d.isRunning());
    EXPECT_EQ(unit->modemCommands(), std::vector<std::string>{"ATD5551234"});
    EXPECT_TRUE(unitReceived(tuneFrame(98100, false)));
    EXPECT_EQ(d.stop(), 0);
}

TEST_F(ModemLink, CancellingAQuestionEndsTheTuningWithThreeAndTheLineDown) {
    struct Case {
        LinkState state;
        const char* text;
        const char* caption;
        std::string sent;
    } cases[] = {
        {LinkNotConnected, NotConnectedText, "Estado del Enlace", ""},
        {LinkDialling, DiallingText, "Estado del enlace", ""},
        {LinkAudio, RenegotiatingText, "Retorning to Data mode / Volviendo a modo datos", ResumeBytes},
    };
    for (const Case& c : cases) {
        startModem(NoAutoDial);
        QM40& d = driver();
        ASSERT_EQ(d.init(), 0);
        d.port->linkState = c.state;
        prompts.seen.clear();
        prompts.answers = {IDCANCEL};
        EXPECT_EQ(d.normal(98100, false, false, false, false), 3) << c.state;
        ASSERT_EQ(prompts.seen.size(), 1u) << c.state;
        EXPECT_EQ(prompts.seen[0].text, c.text);
        EXPECT_EQ(prompts.seen[0].caption, c.caption);
        EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkNotConnected)) << c.state;
        EXPECT_FALSE(d.isRunning());
        // The hang-up clears the transmit queue: the resume's last bytes may go with it before the
        // line took them, but the escape that starts it always went out.
        const std::size_t escape = std::min<std::size_t>(c.sent.size(), 3);
        for (int i = 0; i < 200 && unit->received().size() < escape; ++i)
            platform::Sleep(10);
        platform::Sleep(150);
        const Bytes received = unit->received();
        EXPECT_GE(received.size(), escape) << c.state;
        EXPECT_LE(received.size(), c.sent.size()) << c.state;
        EXPECT_TRUE(std::equal(received.begin(), received.end(), c.sent.begin())) << c.state;
    }
}

TEST_F(ModemLink, HandsTheLineToTheTelephoneAndTakesItBack) {
    startModem(AutoDial);
    QM40& d = connected();
    ASSERT_EQ(d.stop(), 0);
    const Bytes handOver = tuneFrame(98100, true);

    EXPECT_EQ(d.normal(98100, false, true, false, false), 0);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, "Please pick up the phone.\r\nPor favor levante el telefono.");
    EXPECT_EQ(prompts.seen[0].caption, "Switching to audio mode / Cambiando a modo Audio.");
    EXPECT_EQ(prompts.seen[0].buttons, Buttons::Ok);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkAudio));
    EXPECT_FALSE(d.isRunning());
    ASSERT_TRUE(pumpUntil([&] { return occurrences(unit->received(), handOver) == 1; }));

    // The line stays with the telephone: no question, nothing sent, nothing to stop.
    const std::size_t before = unit->received().size();
    EXPECT_EQ(d.normal(98100, false, true, false, false), 0);
    EXPECT_EQ(d.stop(), 0);
    EXPECT_EQ(prompts.seen.size(), 1u);
    expectNothingMoreSent(before);

    // Back to data: the modem is told to resume, and the tuning runs once the call is up.
    EXPECT_EQ(d.normal(98100, false, false, false, false), 0);
    ASSERT_EQ(prompts.seen.size(), 2u);
    EXPECT_EQ(prompts.seen[1].text, RenegotiatingText);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkData));
    EXPECT_TRUE(d.isRunning());
    EXPECT_TRUE(unitReceived(bytesOf(ResumeBytes)));
    const auto commands = unit->modemCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "ATX0DT000"), commands.end());
    EXPECT_EQ(d.stop(), 0);
}

TEST_F(ModemLink, NoCarrierDuringAMeasurementDropsTheLink) {
    startModem(AutoDial, {"--drop-after-ms", "600"});
    QM40& d = connected();
    ASSERT_TRUE(d.isRunning());

    // The collector read that met the line waits out its frame time-out for a
    // frame that cannot come; cut it short once the box is up.
    auto dropSeen = [&] {
        for (const auto& p : prompts.seen)
            if (p.text == "Se corto la linea" && p.caption == "SerialPort")
                return true;
        return false;
    };
    QTimer watcher;
    watcher.callOnTimeout([&] {
        if (dropSeen()) {
            d.port->abortWait();
            watcher.stop();
        }
    });
    watcher.start(5);
    ASSERT_TRUE(pumpUntil(dropSeen, 3000));
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkNotConnected));

    const std::size_t before = unit->received().size();
    EXPECT_EQ(d.stop(), 0);
    EXPECT_FALSE(d.isRunning());
    expectNothingMoreSent(before);

    prompts.answers = {IDCANCEL};
    EXPECT_EQ(d.normal(98100, false, false, false, false), 3);
    EXPECT_EQ(prompts.seen.back().text, NotConnectedText);
}

TEST_F(ModemLink, IdentifyingTheUnitKeepsTheModemLink) {
    startModem(AutoDial);
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    const Command6 identify = identifyCommand();

    // While the modem dials nothing could answer: the version stays 2.0, not 0.
    float v = -1;
    d.getHardwareVersion(&v);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_FLOAT_EQ(d.hardwareVersion, 2.0f);
    EXPECT_FALSE(unitReceived(Bytes(identify.begin(), identify.end())));

    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    ASSERT_EQ(d.stop(), 0);
    d.getHardwareVersion(&v);
    EXPECT_FLOAT_EQ(v, 1.7f);

    // The identified unit is still behind the modem: a dropped line asks again.
    d.HangUp();
    prompts.seen.clear();
    prompts.answers = {IDCANCEL};
    EXPECT_EQ(d.normal(98100, false, false, false, false), 3);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, NotConnectedText);
}

TEST_F(ModemLink, TextsLongerThanTheModemCommandLineAreRefusedNotCut) {
    startModem(NoAutoDial);
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    const std::string longest = "AT" + std::string(59, 'E');
    const std::string number(58, '5');

    EXPECT_EQ(d.AT_Command(longest.c_str(), nullptr), 1);
    EXPECT_EQ(d.AT_Command((longest + "E").c_str(), nullptr), 0);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkDirect));
    EXPECT_EQ(d.dialRemoteServer((number + "5").c_str()), 0);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkDirect));
    EXPECT_EQ(d.dialRemoteServer(number.c_str()), 1);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkDialling));
    ASSERT_TRUE(pumpUntil([&] { return unit->modemCommands().size() == 2; }));
    EXPECT_EQ(unit->received(), bytesOf(longest + "\r\n" + "ATD" + number + "\r\n"));

    // A stored server number that is too long: nothing dials, so there is no call to wait for.
    dir.write("serial.ini", serialIni("onlyModem=1\r\nmodemPort=3\r\nserver1=" + number + "5\r\n"));
    d.HangUp();
    prompts.answers = {IDOK};
    const std::size_t before = unit->received().size();
    EXPECT_EQ(d.normal(98100, false, false, false, false), 3);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, NotConnectedText);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkNotConnected));
    expectNothingMoreSent(before);
}
