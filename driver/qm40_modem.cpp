// The modem link: the start inside init, dial, hang-up, resume, AT commands
// and the questions a tuning asks on a modem link.
#include "driver/qm40.h"

#include "driver/hardware_version.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <cstring>
#include <string>

namespace {

// The modem reads a command line of at most 64 bytes with its CR LF and a
// terminator. A longer text is refused, never cut: a cut number dials a
// wrong party.
constexpr std::size_t MaxAtText = 61;
constexpr std::size_t MaxNumber = MaxAtText - 3; // after "ATD"

constexpr unsigned char ResumeBytes[] = "+++\r\nATX0DT000\r\n";
constexpr int ResumeLength = sizeof ResumeBytes - 1;

constexpr std::uint32_t AudioLeadMs = 800;
constexpr std::uint32_t AudioTailMs = 300;

const char* const NotConnectedText = "Actualmente no esta conectado desea conectarse?";
const char* const DiallingText = "QM-40 is dialing to QM-40 server,\r\n"
                                 "please wait until connect and then press ok.\r\n"
                                 "\r\n"
                                 "QM-40 esta llamando al Servidor QM-40,\r\n"
                                 "por favor espere que se conecten y luego pulse ACEPTAR.";
const char* const PickUpText = "Please pick up the phone.\r\n"
                               "Por favor levante el telefono.";
const char* const RenegotiatingText = "QM-40 is renegotiating with the QM-40 server,\r\n"
                                      "please wait until connect and then press ok.\r\n"
                                      "\r\n"
                                      "QM-40 esta renegociando con el Servidor QM-40,\r\n"
                                      "por favor espere que se conecten y luego pulse ACEPTAR.";

// [modem] of "serial.ini" found by its bare name: the working folder's file
// when there is one, else the one beside the driver.
platform::Profile modemSection() {
    const std::string path = FileExists("serial.ini") ? "serial.ini" : ModuleDirectory() + "serial.ini";
    return platform::Profile("modem", path);
}

std::string serverNumber(const platform::Profile& modem) {
    return modem.GetString("server1", "", 99);
}

bool sendText(TSerialPort& port, const std::string& text) {
    return port.send(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()),
                     false);
}

} // namespace

QM40::ModemStart QM40::startModemLink() {
    const platform::Profile modem = modemSection();
    if (modem.GetInt("onlyModem", 0) == 0)
        return ModemStart::NotConfigured;
    port->closePort();
    port->setPortNumber(modem.GetInt("modemPort", 0));
    if (!port->openPort()) {
        platform::MessageBox(port->errorText(LastSerialError), "Modem-Port error");
        return ModemStart::PortFailed;
    }
    modemLink = 1;
    hardwareVersion = driverState().hardwareVersionCopy = ModemLinkVersion;
    if (modem.GetInt("autoDialPrimaryServer", 0) != 0)
        dial(serverNumber(modem).c_str());
    return ModemStart::Started;
}

// While another command runs, the modem operations send nothing and report it as busy.
int QM40::dialRemoteServer(const char* number) {
    CS guard;
    return guard.taken() ? dial(number) : StatusBusy;
}

void QM40::HangUp() {
    CS guard;
    if (guard.taken())
        hangUpLine();
}

int QM40::ResumeConnection() {
    CS guard;
    return guard.taken() ? resumeLine() : StatusBusy;
}

int QM40::AT_Command(const char* command, const char*) {
    CS guard;
    if (!guard.taken())
        return StatusBusy;
    if (!command || std::strlen(command) > MaxAtText)
        return 0;
    return sendText(*port, std::string(command) + "\r\n") ? 1 : 0;
}

int QM40::dial(const char* number) {
    if (!number || std::strlen(number) > MaxNumber)
        return 0;
    port->linkState = LinkDialling;
    return sendText(*port, std::string("ATD") + number + "\r\n") ? 1 : 0;
}

void QM40::hangUpLine() {
    port->clearQueue(false);
    port->clearQueue(true);
    port->closePort();
    port->openPort();
    port->linkState = LinkNotConnected;
}

int QM40::resumeLine() {
    port->linkState = LinkDialling;
    return port->send(ResumeBytes, ResumeLength, true) ? 1 : 0;
}

bool QM40::lineDown() const {
    return port->linkState == LinkNotConnected || port->linkState == LinkDialling ||
           port->linkState == LinkAudio;
}

std::optional<int> QM40::modemDialogue(const Command6& cmd, bool audioHandOver) {
    using platform::Buttons;
    switch (port->linkState) {
    case LinkNotConnected:
        if (platform::MessageBox(NotConnectedText, "Estado del Enlace", Buttons::OkCancel) != platform::IDOK)
            return StatusRefused;
        // Nothing dials when the number is refused: there is no call to wait for.
        if (!dial(serverNumber(modemSection()).c_str()))
            return StatusRefused;
        [[fallthrough]];
    case LinkDialling:
        if (platform::MessageBox(DiallingText, "Estado del enlace", Buttons::OkCancel) ==
            platform::IDCANCEL) {
            hangUpLine();
            return StatusRefused;
        }
        return std::nullopt;
    case LinkData:
        if (!audioHandOver)
            return std::nullopt;
        // The unit switches the line to the telephone on this command; it does not answer.
        platform::Sleep(AudioLeadMs);
        port->clearQueue(false);
        port->send(cmd.data(), static_cast<int>(cmd.size()), true);
        platform::MessageBox(PickUpText, "Switching to audio mode / Cambiando a modo Audio.");
        platform::Sleep(AudioTailMs);
        // A sweep may still be collecting; the line now belongs to the telephone.
        stopCollect();
        hangUpLine();
        port->linkState = LinkAudio;
        running = 0;
        driverState().spectrumMode = 0;
        lastStatus = StatusOk;
        return StatusOk;
    case LinkAudio:
        if (audioHandOver)
            return StatusOk;
        resumeLine();
        if (platform::MessageBox(RenegotiatingText, "Retorning to Data mode / Volviendo a modo datos",
                                 Buttons::OkCancel) == platform::IDOK)
            return std::nullopt;
        hangUpLine();
        return StatusRefused;
    default: return std::nullopt;
    }
}
