#pragma once
// The serial port's own error codes, kept in TSerialPort::lastError beside the
// serial library's (platform/sio.h, -1 to -103).

// No frame, or no room to send, before the time-out.
constexpr int SerialTimeout = -1000;
// A wait ended by TSerialPort::abortWait or shutDown.
constexpr int SerialUserAborted = -1001;
constexpr int SerialCannotOpen = -1002;
constexpr int SerialCannotClose = -1003;
constexpr int SerialPortError = -1004;

// Asks TSerialPort::errorText for the text of the port's last error.
constexpr int LastSerialError = -10000;
