// The driver's serial port (TSerialPort).
#include "driver/serial_port.h"

#include "driver/line_identity.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/sio.h"

#include <locale.h>
#include <strings.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The send deadline, and the read time-out whenever a caller asks for 50 ms or less.
constexpr int DefaultTimeoutMs = 8500;
// Only the last 255 bytes of a text line are kept; older bytes drop off the front.
constexpr std::size_t LineKeep = 255;

// The signed difference keeps working across a tick counter wrap: with deadline 5 and now
// 0xFFFFFFFE the difference is 7, so the deadline is not yet reached.
bool reached(std::uint32_t deadline) {
    return static_cast<std::int32_t>(deadline - platform::GetTickCount()) <= 0;
}

std::string heldLineText(const std::string& device) {
    return std::string(serialErrorText(IE_NOPEN)) + ": " + device + " is in use by another program";
}

std::string foreignLineText(const std::string& device) {
    return std::string(serialErrorText(IE_NOPEN)) + ": " + device +
           " leads to another program's terminal now";
}

// Same signed difference, clamped at 0, so a wait past its deadline gets zero and never a huge
// unsigned value.
std::uint32_t remaining(std::uint32_t deadline) {
    const auto left = static_cast<std::int32_t>(deadline - platform::GetTickCount());
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

} // namespace

// Covers the port's own codes and the listed library codes; any other value, including a positive
// one, reads "Unknown error".
const char* serialErrorText(int code) {
    switch (code) {
    case 0: return "No error";
    case SerialTimeout: return "Timeout";
    case SerialUserAborted: return "User aborted";
    case SerialCannotOpen: return "Can't open port";
    case SerialCannotClose: return "Can't close port";
    case SerialPortError: return "Port error";
    case WSC_NO_DATA: return "No Data";
    case WSC_RANGE: return "Parameter out of range";
    case WSC_ABORTED: return "Aborted";
    case IE_BADID: return "Invalid COM port";
    case IE_OPEN: return "COM port already open";
    case IE_NOPEN: return "Cannot open COM port";
    case IE_MEMORY: return "Cannot allocate memory";
    case IE_DEFAULT: return "Error in default parameters";
    case IE_HARDWARE: return "COM port hardware not present";
    case IE_BYTESIZE: return "Unsupported byte size";
    case IE_BAUDRATE: return "Unsupported baud rate";
    default: return "Unknown error";
    }
}

// The message comes from the "C" locale, so its text does not follow the user's locale; errnum 0
// or an empty message gives "Win32 error".
std::string systemErrorText(int errnum) {
    if (errnum == 0)
        return "Win32 error";
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string text = c ? strerror_l(errnum, c) : std::strerror(errnum);
    if (c)
        freelocale(c);
    if (text.empty())
        return "Win32 error";
    // Break at blanks so that no line is wider than 80 characters.
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (out.size() - lineStart > 80) {
            const auto blank = out.find_last_of(' ');
            if (blank != std::string::npos && blank > lineStart) {
                out[blank] = '\n';
                lineStart = blank + 1;
            }
        }
    }
    return out;
}

// Each GetInt below takes a name, a lowest and a highest value, and a default.
TSerialPort::TSerialPort(TWindow* ownerWindow, std::uint8_t start, std::uint8_t end)
    : owner(ownerWindow), frameStart(start), frameEnd(end) {
    ownerHandle_ = owner ? owner->handle() : platform::NullWindow;
    const std::string ini = ModuleDirectory() + "serial.ini";
    platform::setSerialConfigFiles({"serial.ini", ini});
    Ini comm(ini, "comm");
    // Queue size is 1 to 16 KiB.
    queueSize = comm.GetInt("bufferSize", 1, 16, 1) * 1024;
    // Configured as a 1-based number from 1 to 9 and stored 0-based.
    port = comm.GetInt("port", 1, 9, 2) - 1;
    // Kept as read (0 to 9) and passed to SioBaud unchanged.
    baud = static_cast<std::uint32_t>(comm.GetInt("baudRate", 0, 9, 4));
    parity = comm.GetInt("parity", 0, 4, 0);
    // A setting of 2 is stored as 2; any other value is stored as 0.
    stopBits = comm.GetInt("stopBits", 1, 2, 1) == 2 ? 2 : 0;
    dataBits = comm.GetInt("dataBits", 5, 8, 8);
    pace = comm.GetInt("pace", 0, 1000, 1);
    static const char flows[] = {'H', 'S', 'N'};
    // Index 0, 1 or 2 selects 'H', 'S' or 'N'; the default is 2, which gives 'N'.
    flow = flows[comm.GetInt("flow", 0, 2, 2)];
}

TSerialPort::~TSerialPort() {
    closePort();
}

// After shutDown this always fails; an already open port returns true without checking its device
// again.
bool TSerialPort::openPort() {
    if (shutDown_) {
        lastError = SerialUserAborted;
        return false;
    }
    if (open)
        return true;
    // Each step stops the sequence at its first failure.
    auto failed = [this](int result, bool exactZero) {
        lastLibResult = result;
        if (exactZero ? result != 0 : result < 0) {
            lastError = result;
            return true;
        }
        return false;
    };
    std::optional<platform::SerialTarget> found;
    bool foreign = false;
    // The callback records each target the reset reaches and refuses one that
    // anotherProgramsTerminal, given the line taken before, calls another program's terminal.
    const int reset =
        platform::serialReset(port, queueSize, queueSize, [&](const platform::SerialTarget& now) {
            found = now;
            foreign = anotherProgramsTerminal(unitLine_, now);
            return !foreign;
        });
    // refusal_ is what errorText(IE_NOPEN) later shows instead of the generic text.
    if (failed(reset, false)) {
        // Another program's device: the user has to know which one, and nothing of it was touched.
        if (foreign)
            refusal_ = foreignLineText(found->name);
        else if (reset == IE_NOPEN && SioWinError() == EBUSY)
            refusal_ = heldLineText(platform::serialDevicePath(port));
        else
            refusal_.clear();
        return false;
    }
    refusal_.clear();
    const bool ok = !failed(SioParms(port, parity, stopBits, dataBits), false) &&
                    !failed(SioBaud(port, static_cast<int>(baud)), false) &&
                    !failed(SioRxClear(port), false) && !failed(SioTxClear(port), false) &&
                    !failed(SioDTR(port, 'S'), false) && !failed(SioRTS(port, 'S'), false) &&
                    !failed(SioFlow(port, flow), true);
    if (!ok) {
        // Do not keep a half-configured device open behind a failed open.
        SioDone(port);
        return false;
    }
    // The line is recorded only after every step succeeded, so a failed open leaves the earlier
    // line as the reference.
    unitLine_ = found;
    lastError = 0;
    open = 1;
    return true;
}

bool TSerialPort::closePort() {
    if (!open)
        return true;
    // At the first negative result the port stays marked open and lastError keeps that result.
    for (int (*step)(int) : {SioRxClear, SioTxClear, SioDone}) {
        const int r = step(port);
        lastLibResult = r;
        if (r < 0) {
            trace("Error closing port %d: %s (%d)", port + 1, errorText(r).c_str(), r);
            lastError = r;
            return false;
        }
    }
    open = 0;
    lastError = 0;
    return true;
}

// Example: n = 3 stores port 2. An open port refuses the change.
bool TSerialPort::setPortNumber(int n) {
    if (open)
        return false;
    port = n - 1;
    return true;
}

// Waits until the transmit queue has room for the whole write, pumping messages, until the 8500 ms
// deadline or an abort.
bool TSerialPort::send(const unsigned char* bytes, int count, bool paced) {
    if (!openPort())
        return false;
    abort = 0;
    const std::uint32_t deadline = platform::GetTickCount() + DefaultTimeoutMs;
    for (;;) {
        // Example: a queue of 1024 bytes holding 1000 leaves room for 24, so a 50-byte write
        // waits.
        const int room = queueSize - SioTxQue(port);
        if (count <= room) {
            const int r =
                paced ? writePaced(bytes, count)
                      : SioPuts(port, reinterpret_cast<const char*>(bytes), static_cast<unsigned>(count));
            lastLibResult = r;
            lastError = r < 0 ? r : 0;
            trace("TX: %s [%c]", HexDump(bytes, count), count > 1 ? bytes[1] : ' ');
            // A write the line had no room for, even after its wait, lost bytes: a failure too.
            if (!paced && r >= 0 && r < count)
                lastError = SerialTimeout;
            // lineFault may release the device here; the result still depends only on lastError.
            lineFault(r);
            return lastError == 0;
        }
        if (reached(deadline)) {
            lastError = SerialTimeout;
            return false;
        }
        if (abort) {
            lastError = SerialUserAborted;
            return false;
        }
        // A failed pump ends the send without setting lastError.
        if (!PumpMessage() || !platform::PumpWaitInput(-1, 1))
            return false;
    }
}

// One byte per SioPutc, with a pause of pace ms after each byte, the failing one included. It
// returns the last result, and 0 when count is 0.
std::int32_t TSerialPort::writePaced(const unsigned char* bytes, int count) {
    std::int32_t r = 0;
    for (int i = 0; i < count; ++i) {
        r = SioPutc(port, static_cast<char>(bytes[i]));
        lastLibResult = r;
        PumpDelay(static_cast<std::uint32_t>(pace));
        if (r != 0)
            break;
    }
    return r;
}

// A line feed clears the kept line. A carriage return after "NO CARRIER" (in any case) sets
// linkState to 0 and shows a message, and the carriage return itself is not kept.
void TSerialPort::lineByte(unsigned char byte) {
    if (byte == 0x0A) {
        line_.clear();
        return;
    }
    if (byte == 0x0D && strcasecmp(line_.c_str(), "NO CARRIER") == 0) {
        linkState = 0;
        platform::MessageBox("Se corto la linea", "SerialPort");
        return;
    }
    if (line_.size() >= LineKeep)
        line_.erase(0, 1);
    line_ += static_cast<char>(byte);
}

// Bytes before the start byte feed only the text-line rule. The start byte restarts the deadline,
// so a frame gets the full time-out of its own.
std::int32_t TSerialPort::receiveFrame(unsigned char* buffer, int maxCount, int timeoutMs,
                                       const std::function<bool()>& ended) {
    if (!openPort())
        return 0;
    abort = 0;
    // Example: 50 gives 8500 ms and 51 gives 51 ms.
    const int effective = timeoutMs > 50 ? timeoutMs : DefaultTimeoutMs;
    std::uint32_t deadline = platform::GetTickCount() + static_cast<std::uint32_t>(effective);
    bool collecting = false;
    int stored = 0;
    line_.clear();
    for (;;) {
        // Before the deadline: a handler that asked for the end may have run until past it.
        if (abort || (ended && ended())) {
            lastError = SerialUserAborted;
            return 0;
        }
        if (reached(deadline)) {
            lastError = SerialTimeout;
            trace("rx timeout");
            return 0;
        }
        // Messages are pumped only while waiting for a start byte.
        if (!collecting) {
            if (!PumpMessage())
                return 0;
            // A handler that just ran may have asked for the end.
            if (abort || (ended && ended())) {
                lastError = SerialUserAborted;
                return 0;
            }
        }
        const int r = SioGetc(port);
        if (r == WSC_NO_DATA) {
            traceIf("no data", traceSwitch);
            // Sleep until input, a handler or the deadline; inside a frame no handler may run.
            if (collecting)
                platform::serialWaitInput(port, remaining(deadline));
            else if (!platform::PumpWaitInput(platform::serialDescriptor(port), remaining(deadline)))
                return 0;
            continue;
        }
        if (r < 0) {
            lastError = r;
            trace("SioGetc error: %d", r);
            lineFault(r);
            return 0;
        }
        const auto byte = static_cast<unsigned char>(r);
        if (!collecting) {
            traceIf("wait4stx", traceSwitch);
            if (byte == frameStart) {
                collecting = true;
                deadline = platform::GetTickCount() + static_cast<std::uint32_t>(effective);
                buffer[stored++] = byte;
            } else {
                lineByte(byte);
            }
            continue;
        }
        traceIf("wait4eot", traceSwitch);
        // A frame that overflows the buffer is dropped: stored becomes 0, so the call returns 0
        // with lastError cleared.
        if (stored >= maxCount) {
            stored = 0;
            break;
        }
        buffer[stored++] = byte;
        if (byte == frameEnd) {
            traceIf("eot seen", traceSwitch);
            break;
        }
        // Bytes inside a frame also pass through the text-line rule.
        lineByte(byte);
    }
    if (stored > 0)
        trace("RX: %s [%c]", HexDump(buffer, stored), stored > 1 ? buffer[1] : ' ');
    lastError = 0;
    return stored;
}

// Opens the port first when it is closed; receive selects the queue to clear.
bool TSerialPort::clearQueue(bool receive) {
    if (!openPort())
        return false;
    const int r = receive ? SioRxClear(port) : SioTxClear(port);
    lastLibResult = r;
    if (r < 0) {
        lastError = r;
        return false;
    }
    return true;
}

void TSerialPort::abortWait() {
    abort = 1;
}

// The abort flag ends a wait still in progress; if a normal close fails, the device is released
// without clearing its queues.
void TSerialPort::shutDown() {
    shutDown_ = true;
    abort = 1;
    // The device goes at once, so that a new object can open it while a wait of this one is
    // still on the stack; that wait then reaches no port at all, not the new object's.
    if (!closePort())
        releaseDevice();
    // Later library calls on this object then name no device.
    port = -1;
}

// Does nothing on a closed port or on a result the platform does not count as a line failure.
bool TSerialPort::lineFault(int result) {
    if (!open || !platform::serialLineFailed(result))
        return false;
    trace("line lost: %s", errorText(result).c_str());
    // The queues of a dead line cannot be cleared: only let the device go.
    releaseDevice();
    return true;
}

void TSerialPort::releaseDevice() {
    if (!open)
        return;
    lastLibResult = SioDone(port);
    open = 0;
}

// LastSerialError is replaced by the stored code before lookup; a system error gets the system
// text, and IE_NOPEN gets the recorded refusal when there is one.
std::string TSerialPort::errorText(int code) const {
    if (code == LastSerialError)
        code = lastError;
    if (code == WSC_WIN32ERR)
        return systemErrorText(SioWinError());
    if (code == IE_NOPEN && !refusal_.empty())
        return refusal_;
    return serialErrorText(code);
}

// Nothing is sent while the port is closed, without an owner, or when the owner window is gone;
// text past 4095 characters is cut.
void TSerialPort::trace(const char* format, ...) {
    if (!open || !owner || !platform::IsWindow(ownerHandle_))
        return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    platform::SendMessage(ownerHandle_, NotifyMessage, Event::Trace,
                          reinterpret_cast<platform::LPARAM>(text));
}

void TSerialPort::traceIf(const char* text, bool on) {
    if (on)
        trace("%s", text);
}
