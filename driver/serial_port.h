#pragma once
// The driver's only way to the unit: one serial port opened with the line
// settings of serial.ini [comm], framed reads with time-outs, the modem's
// "NO CARRIER" line, and trace lines to the owner window.
#include "driver/notify.h"
#include "driver/serial_errors.h"
#include "platform/sio.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TSerialPort {
public:
    TSerialPort(TWindow* owner, std::uint8_t frameStart, std::uint8_t frameEnd);
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // Opens the line this port is for: the first open takes the device the
    // settings name, a later one only what is still that line, and none
    // takes another program's terminal (line_identity.h): that fails with
    // IE_NOPEN and opens nothing.
    bool openPort();
    bool closePort();
    // Only while closed; n is the 1-based COM number.
    bool setPortNumber(int n);
    bool send(const unsigned char* bytes, int count, bool paced);
    std::int32_t writePaced(const unsigned char* bytes, int count);
    // Reads one frame (start byte through end byte) into `buffer`; the number
    // of bytes stored, or 0 when nothing valid was read. It ends as on an
    // abort once `ended` (when given) says so.
    std::int32_t receiveFrame(unsigned char* buffer, int maxCount, int timeoutMs,
                              const std::function<bool()>& ended = {});
    bool clearQueue(bool receive);
    void abortWait();
    // For good: the device is let go, every wait ends as on an abort, and
    // the port opens no more.
    void shutDown();
    // Closes the port when `result` says the line hung up or failed, so
    // that the next use opens the device again; true when it did.
    bool lineFault(int result);
    // LastSerialError stands for this port's last error.
    std::string errorText(int code) const;
    void trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void traceIf(const char* text, bool on);

    // Line state and settings, read and written by the driver's operations.
    std::uint32_t linkState = 0;
    std::uint8_t open = 0;
    std::uint8_t abort = 0;
    std::uint8_t traceSwitch = 1;
    TWindow* owner = nullptr;
    std::int32_t lastError = 0;
    std::int32_t lastLibResult = 0;
    std::int32_t port = 1; // 0-based: COM1 is 0
    std::int32_t queueSize = 1024;
    std::int32_t parity = 0;
    std::int32_t stopBits = 0;
    std::int32_t dataBits = 8;
    std::int32_t pace = 1;
    char flow = 'N';
    std::uint32_t baud = 4;
    std::uint8_t frameStart = 0x01;
    std::uint8_t frameEnd = 0xFF;

private:
    // Applies the text-line rule to one byte outside (or inside) a frame.
    void lineByte(unsigned char byte);
    // Closes the device without clearing its queues.
    void releaseDevice();

    platform::HWND ownerHandle_ = platform::NullWindow;
    // What the first open found, and the last open that took its line again;
    // kept by this object only, so a new driver object starts afresh.
    std::optional<platform::SerialTarget> unitLine_;
    // Why the last open failed when another program has the device; empty otherwise.
    std::string refusal_;
    std::string line_;
    bool shutDown_ = false;
};

// Text of a serial error code (the vocabulary of the last-error field).
const char* serialErrorText(int code);
// A system error text in US English, wrapped at 80 columns.
std::string systemErrorText(int errnum);
