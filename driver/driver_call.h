#pragma once
// The driver's calls from outside (DriverCall), and the objects ended during one.
//
// The driver's waits run the caller's handlers, so a handler can end a
// driver object while a call into the driver is still on the stack. Every
// entry into the driver from outside (a plain function, a collector tick)
// holds a DriverCall; an object ended meanwhile is shut down at once (its
// waits end, its collector stops) and freed when the outermost call returns.
class QM40;
class TSerialPort;

class DriverCall {
public:
    DriverCall();
    ~DriverCall();
    DriverCall(const DriverCall&) = delete;
    DriverCall& operator=(const DriverCall&) = delete;
};

// True while a call into the driver is on the stack.
bool driverCallRunning();

// Shuts the object down and frees it: now, or when the outermost call returns.
void retireDriver(QM40* driver);
// The same for a port whose object went while a call still reads it.
void retirePort(TSerialPort* port);

// Ends the object of the plain functions, if there is one.
void terminateDriverInstance();
