// The driver's class QM40: one unit on one serial link.
#include "driver/qm40.h"

#include "driver/calibration.h"
#include "driver/collector.h"
#include "driver/driver_call.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/alert_settings_file.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "platform/pump.h"
#include "platform/sio.h"

#include <cstring>

namespace {

constexpr int ReplySize = 100;

} // namespace

// The guard is taken only when no other guard holds the busy flag; a guard that finds the flag
// already set leaves it alone, so its destructor cannot clear another guard's flag.
CS::CS() : taken_(driverState().busyFlag == 0) {
    if (taken_)
        driverState().busyFlag = 1;
}

// Only the guard that set the flag clears it, so the flag drops when the outermost command that
// took it ends.
CS::~CS() {
    if (taken_)
        driverState().busyFlag = 0;
}

QM40::QM40(TWindow* ownerWindow) : owner(ownerWindow) {
    DriverState& s = driverState();
    // The owner's handle is kept so that notify can check whether the window still exists before
    // each message.
    ownerHandle_ = owner ? owner->handle() : platform::NullWindow;
    s.clientWindow = ownerHandle_;
    // The module state passes to the new object with the collector stopped: a collector that another
    // object left running would read this object's port, with a timer that no object could stop.
    stopCollector();
    s.collectorTimer = 0;
    s.collectorOwner = nullptr;
    // The new port gets its own frame start and end bytes; the module state then points the
    // collector at it.
    port = new TSerialPort(owner, FrameStart, FrameEnd);
    s.collectorPort = port;
    s.rawPacket.fill(0);
    s.collectorParkedPort = -1;
    s.spectrumMode = 0;
    s.hourStatistics.fill(0.0f);
    s.measurementVector.fill(0.0f);
    s.measurementVector[SlotNoiseLeft] = -28.0f;
    s.measurementVector[SlotNoiseRight] = -28.0f;
    loadCalibration();
    // A nonzero value selects the two-byte frequency code that setupFrec and codeCarries pass on
    // to the frequency-code helpers.
    twoByteCode =
        static_cast<std::uint8_t>(Ini(ModuleDirectory() + "serial.ini", "comm").GetInt("motorola", 0, 1, 0));
    s.lastRespFrec.fill(RespFrec{0, 0});
    // The version starts at 1.0, the same value an 'E' answer to identification gives, until
    // getHardwareVersion replaces it.
    hardwareVersion = s.hardwareVersionCopy = 1.0f;
    tunerMode = s.tunerModeCopy = 0;
    log = nullptr;
}

QM40::~QM40() {
    // The collector is stopped before anything else, so no timer step reads the port while it is
    // being released.
    stopCollect();
    platform::closeNamedMutex(mutex);
    mutex = nullptr;
    DriverState& s = driverState();
    // Another object's registration as collector owner is left alone; only this object's own
    // entries are cleared.
    if (s.collectorOwner == this)
        s.collectorOwner = nullptr;
    if (s.collectorPort == port)
        s.collectorPort = nullptr;
    // A collector step that waits inside the port's read may still be on the stack.
    retirePort(port);
    port = nullptr;
}

void QM40::shutDown() {
    stopCollect();
    shutDown_ = true;
    // The abort request ends any retry loop still running on the object after its current try.
    abortRequest = 1;
    DriverState& s = driverState();
    if (s.collectorPort == port)
        s.collectorPort = nullptr;
    // The port is shut down only after the collector has lost its pointer to it.
    port->shutDown();
}

int QM40::portNumber() const {
    // Without a port the number is -1.
    return port ? port->port : -1;
}

void QM40::readAlarmSettings() {
    DriverState& s = driverState();
    platform::Profile settings(platform::AlertSettingsSection, platform::AlertSettingsFile);
    auto number = [&](const char* key, const char* def) {
        // Each setting is the leading integer of its string. The defaults are 200 for the
        // modulation limit, 0 for the carrier minimum and -1 for the silence time; each check is
        // on when its value is nonzero.
        return platform::leadingInt(settings.GetString(key, def, 255));
    };
    s.maxModLevel = number(platform::MaxModLevelKey, "200");
    s.minCarrierLevel = number(platform::MinCarrierLevelKey, "0");
    s.maxSilenceTime = number(platform::MaxSilenceTimeKey, "-1");
    s.pCheck_Carrier = number(platform::CarrierCheckKey, "0") != 0;
    s.pCheck_Overmodulation = number(platform::ModulationCheckKey, "0") != 0;
    s.pCheck_Silence = number(platform::SilenceCheckKey, "0") != 0;
}

void QM40::setTunerMode(std::int32_t mode) {
    tunerMode = driverState().tunerModeCopy = mode;
}

void QM40::detectTunerMode() {
    // The unit may be streaming from power-up: its first frame tells FM from AM.
    const std::uint32_t start = platform::GetTickCount();
    for (;;) {
        const int queued = SioRxQue(port->port);
        const std::uint32_t elapsed = platform::GetTickCount() - start;
        // The wait ends at 9 queued bytes, on a negative count, or after 200 ms in all. For
        // example, at 120 ms elapsed the next wait lasts at most 80 ms.
        if (queued >= 9 || queued < 0 || elapsed >= 200)
            break;
        platform::serialWaitInput(port->port, 200 - elapsed);
    }
    unsigned char frame[ReplySize];
    // A zero time-out reads only what is already queued. A second byte of 'd' means AM and 'D'
    // means FM; anything else keeps the current mode.
    if (port->receiveFrame(frame, ReplySize, 0) > 1) {
        if (frame[1] == 'd')
            setTunerMode(TunerAM);
        else if (frame[1] == 'D')
            setTunerMode(TunerFM);
    }
    stop();
    // An abort of the search ends with it, as one of a command's tries does.
    abortRequest = 0;
}

int QM40::init() {
    DriverState& s = driverState();
    // When the port fails to open, the error is shown and init returns 1 before any settings are
    // read.
    if (!port->openPort()) {
        platform::MessageBox(port->errorText(LastSerialError), "SerialPort error");
        return 1;
    }
    port->linkState = LinkDirect;
    readAlarmSettings();
    const DriverIniSettings ini = readDriverIniSettings(ModuleDirectory() + "qm-40.ini");
    s.testMode = ini.testMode;
    s.umbralDeSobreModulacion = ini.umbralDeSobreModulacion;
    modemLink = 0;
    // Test mode skips both the modem and the tuner detection.
    if (s.testMode == 0) {
        const ModemStart modem = startModemLink();
        if (modem == ModemStart::PortFailed)
            return 1;
        // Detection runs only on a direct link: no modem is configured and the port opened.
        if (modem == ModemStart::NotConfigured)
            detectTunerMode();
    }
    // The mutex is made only once, so a repeated init keeps the same handle.
    if (!mutex)
        mutex = platform::createNamedMutex("QM60_access_mutex");
    if (log)
        s.debugLog = log;
    s.spectrumBuffer.fill(0);
    s.spectrumReceived = 0;
    // A successful init leaves demo mode.
    demo = 0;
    return 0;
}

int QM40::enterDemoMode() {
    demo = 1;
    static const std::pair<MeasurementSlot, float> values[] = {
        {SlotPower, 1.5f},
        {SlotPilotError, 1.0f},
        {SlotPilotLevel, 9.0f},
        {SlotNoiseLeft, -49.0f},
        {SlotNoiseRight, -49.0f},
        {SlotSeparationLeft, 50.0f},
        {SlotSeparationRight, 50.0f},
        {SlotDistortion, 0.04f},
        {SlotDeviation, 1.9f},
        {SlotField, 59.0f},
        {SlotPeaks, 50.0f},
        {SlotRdsError, 2.5f},
        {SlotRdsLevel, 2.4f},
    };
    // Only the listed slots are set; every other slot keeps its value.
    for (const auto& [slot, value] : values)
        driverState().measurementVector[slot] = value;
    return 0;
}

int QM40::setDir(const char* dir) {
    return setDataDirectory(dir);
}

int setDataDirectory(const char* dir) {
    // A null directory is stored as empty. The path is stored even when the check fails, in which
    // case the status is OutOfRange.
    driverState().dataDir = dir ? dir : "";
    // The check appends '.' to the stored path, so it expects the path to end with a separator.
    return FileExists(driverState().dataDir + ".") ? StatusOk : StatusOutOfRange;
}

void QM40::notify(Event& event) {
    // SendMessage waits until the window has handled the event. The kind goes as wParam and the
    // value as lParam, and nothing is sent once the owner's window is gone.
    if (owner && platform::IsWindow(ownerHandle_))
        platform::SendMessage(ownerHandle_, NotifyMessage, static_cast<platform::WPARAM>(event.kind),
                              event.value);
}

bool QM40::codeCarries(unsigned long kHz) const {
    return frequencyCodeCarries(kHz, tunerMode, twoByteCode != 0);
}

void QM40::setupFrec(unsigned long kHz, unsigned char& hi, unsigned char& lo) {
    const CodeBytes code = frequencyCode(static_cast<std::uint32_t>(kHz), tunerMode, twoByteCode != 0);
    hi = code.hi;
    lo = code.lo;
}

bool QM40::sendCmd(const unsigned char* cmd, unsigned char* reply, bool longWait) {
    // Every early return leaves the reply length at 0.
    lastReplyLength_ = 0;
    if (!port)
        return false;
    // Input is cleared first, so a frame left over from streaming or the collector is not taken as
    // this command's answer.
    if (!port->clearQueue(true))
        return false;
    if (!port->send(cmd, frameLength(cmd), true))
        return false;
    unsigned char frame[MaxFrameSearch];
    // A long wait allows 1000 ms and a normal wait 100 ms.
    const int n = port->receiveFrame(frame, ReplySize, longWait ? 1000 : 100);
    if (n > 0) {
        std::memcpy(reply, frame, static_cast<std::size_t>(n));
        lastReplyLength_ = n;
        if (frame[1] == 'E')
            platform::Sleep(10);
        noAnswer = 0;
        return true;
    }
    if (port->lastError == 0 && !platform::quitRequested()) {
        // A frame longer than any answer: a bad answer, not a failed send.
        std::memset(reply, 0, 2);
        noAnswer = 0;
        return true;
    }
    // A time-out returns true with noAnswer set, and runTries then counts it as a silent try. Any
    // other error returns false, which runTries reports as a frame not sent.
    noAnswer = port->lastError == SerialTimeout;
    return noAnswer != 0;
}

bool QM40::runTries(const unsigned char* cmd, int tries,
                    const std::function<Verdict(const unsigned char*, int)>& judge,
                    const std::function<void()>& silent) {
    bool notSent = false;
    // The abort request is checked before each try, so a pending abort ends the loop before its
    // next send.
    for (int i = 0; abortRequest == 0 && i < tries; ++i) {
        Event attempt{Event::Attempt, i};
        notify(attempt);
        unsigned char reply[ReplySize];
        if (!sendCmd(cmd, reply, false)) {
            notSent = true;
            break;
        }
        if (noAnswer) {
            if (silent)
                silent();
            continue;
        }
        if (judge(reply, lastReplyLength_) == Verdict::Done)
            break;
    }
    // The request is cleared however the loop ends, so an abort affects only one command.
    abortRequest = 0;
    return notSent;
}

void QM40::abort() {
    // Only a unit command reads the request, and clears it as it ends: one made while no command
    // runs would end the next before its first try.
    if (driverState().busyFlag)
        abortRequest = 1;
    // The port's wait is ended even when no command holds the busy flag.
    if (port)
        port->abortWait();
}

void QM40::getPacket(unsigned char* bytes) {
    // The caller's buffer must hold the whole raw packet.
    std::memcpy(bytes, driverState().rawPacket.data(), driverState().rawPacket.size());
}

int QM40::getSintoMode() {
    return tunerMode;
}

void QM40::getDriverVersion(float* version) {
    *version = DriverVersion;
}

void QM40::setClient(platform::HWND client) {
    driverState().clientWindow = client;
}

bool QM40::resetPuerto() {
    // The port is not touched while another command holds the guard, and false is returned.
    CS guard;
    if (!guard.taken())
        return false;
    port->closePort();
    return port->openPort();
}
