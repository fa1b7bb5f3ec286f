#pragma once
// One analyzer unit on one serial link: the driver's exported class. Most of
// the driver's state is kept once per process (driver_state.h); the object
// holds the link, the last command's outcome and the unit's identity.
#include "driver/driver_state.h"
#include "driver/notify.h"
#include "driver/unit_frame.h"
#include "platform/named_mutex.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

class TSerialPort;

class QM40 {
public:
    explicit QM40(TWindow* owner);
    ~QM40();
    QM40(const QM40&) = delete;
    QM40& operator=(const QM40&) = delete;

    int stopCollect();
    int startCollect();
    void notify(Event& event);
    bool sendCmd(const unsigned char* cmd, unsigned char* reply, bool longWait);
    void setupFrec(unsigned long kHz, unsigned char& hi, unsigned char& lo);
    int init();
    int dialRemoteServer(const char* number);
    int stop();
    int enterDemoMode();
    int setDir(const char* dir);
    // The switches as QM_Normal takes them; the first three go to the unit in
    // the tune command.
    int normal(unsigned long kHz, bool average, bool stereoMode, bool reference, bool dailyLog);
    void HangUp();
    int ResumeConnection();
    int stopSimple();
    int super(unsigned long kHz, float& level, int* raw);
    int espectro(unsigned long startKHz, unsigned long endKHz, int step, int delay);
    char getEspectro(int index, float* level);
    char getEspectro(unsigned long kHz, float* level);
    bool tramaEspectroRecibida();
    int respFrec(RespFrec* points);
    int reset(TipoReset kind);
    void getPacket(unsigned char* bytes);
    int getDatos(float* values);
    void abort();
    int AT_Command(const char* command, const char* unused);
    void getHardwareVersion(float* version);
    int getSintoMode();
    void setSintoMode(int mode);
    void getDriverVersion(float* version);
    void setClient(platform::HWND client);
    bool resetPuerto();

    // Ends the object for good while a call may still run on it: the
    // collector stops, every wait ends as on an abort, and nothing is sent
    // or opened any more (driver_call.h frees it later).
    void shutDown();

    // What an embedding program reads of the object.
    bool isRunning() const { return running != 0; }
    int portNumber() const;

    // Fields in the order the embedding programs know them.
    FILE* log = nullptr;
    TWindow* owner = nullptr;
    TSerialPort* port = nullptr;
    std::uint8_t abortRequest = 0;
    std::uint8_t noAnswer = 0;
    std::uint8_t running = 0;
    std::uint8_t twoByteCode = 0;
    std::int32_t lastStatus = 0;
    float hardwareVersion = 1.0f;
    std::int32_t tunerMode = 0;
    platform::MutexHandle mutex = nullptr;
    std::uint8_t demo = 0;
    // 1 when init moved the link to the modem: `normal` then runs the modem
    // dialogue. Kept apart from the hardware version, which identification
    // replaces.
    std::uint8_t modemLink = 0;

private:
    enum class Verdict { Done, NextTry };
    // The retry loop around sendCmd: `judge` weighs each answer (its bytes
    // and length); `silent` runs after a try without one. True when the loop
    // ended on a frame that could not be sent.
    bool runTries(const unsigned char* cmd, int tries,
                  const std::function<Verdict(const unsigned char*, int)>& judge,
                  const std::function<void()>& silent = {});
    enum class ModemStart { NotConfigured, Started, PortFailed };
    ModemStart startModemLink();
    // The questions and notices of a tuning on a modem link, by link state:
    // a status that ends `normal`, or nothing to go on to the tries.
    // `audioHandOver` hands a data link over to the telephone, or keeps an
    // audio link there.
    std::optional<int> modemDialogue(const Command6& cmd, bool audioHandOver);
    // Not connected, dialling or handed over to the telephone: the unit
    // cannot be reached, so commands send nothing.
    bool lineDown() const;
    // The modem operations without the busy guard, for use inside a command.
    int dial(const char* number);
    void hangUpLine();
    int resumeLine();
    void setTunerMode(std::int32_t mode);
    // Whether the unit's frequency code in the current mode carries kHz.
    bool codeCarries(unsigned long kHz) const;
    void detectTunerMode();
    // Waits for the transmit queue of a stop pass to empty; false when it
    // did not within the transmit time-out.
    bool drained();
    void readAlarmSettings();

    platform::HWND ownerHandle_ = platform::NullWindow;
    int lastReplyLength_ = 0;
    bool shutDown_ = false;
};

constexpr float DriverVersion = 4.24f;

// Readers and writers of the module state that need no driver object (the
// plain functions answer these without one).
int setDataDirectory(const char* dir);
char spectrumLevel(int index, float* level);
void copyMeasurement(float* values);

// The busy guard: one unit command at a time per process.
class CS {
public:
    CS();
    ~CS();
    CS(const CS&) = delete;
    CS& operator=(const CS&) = delete;
    bool taken() const { return taken_; }

private:
    bool taken_;
};
