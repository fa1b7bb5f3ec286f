#pragma once
// A dial-up modem between the line and the far device (the unit): AT
// commands in command mode, a call that relays bytes both ways in data mode.
// Like the unit it does no I/O: bytes and time in, bytes out.
#include "unitsim/line_device.h"
#include "unitsim/scenario.h"

#include <deque>

namespace unitsim {

class Modem : public LineDevice {
public:
    enum class Mode { Command, Dialling, Data };

    // Longer commands are cut; none of the driver's comes near this.
    static constexpr std::size_t MaxCommand = 255;

    // `far` is polled even while no call is up, so it keeps its own time; what
    // it sends then is lost, as into a modem that is not connected.
    Modem(const ModemScenario& scenario, LineDevice& far);

    void receive(std::span<const std::uint8_t> bytes, Millis now) override;
    std::vector<Bytes> poll(Millis now) override;
    std::optional<Millis> nextDue() const override;
    bool lineClosed() const override { return far_.lineClosed(); }
    std::vector<std::string> takeNotes() override;

    Mode mode() const { return mode_; }

private:
    // Command mode reads nothing until "AT", then the command up to CR.
    enum class Prefix { WaitA, WaitT, Command };
    struct Answer {
        Millis due;
        std::string text;
        std::optional<DialResult> dial; // the result that ends a dial
    };

    void receiveData(std::span<const std::uint8_t>& bytes, Millis now);
    void commandByte(std::uint8_t b, Millis now);
    void execute(Millis now);
    void dial(std::string_view number, Millis now);
    void answer(Millis due, std::string text, std::optional<DialResult> dial = std::nullopt);
    void leaveData(Millis now);
    void drop(Millis now, std::vector<Bytes>& out);
    std::optional<Millis> dropDue() const;
    void note(std::string text);

    ModemScenario scenario_;
    LineDevice& far_;
    Mode mode_ = Mode::Command;
    Prefix prefix_ = Prefix::WaitA;
    std::string command_;
    std::size_t ignored_ = 0; // bytes of the current read that were no command
    int pluses_ = 0;          // '+' in a row in data mode, up to 3
    std::deque<Answer> answers_;
    int dials_ = 0;
    Millis dataSince_{};
    Millis dataBefore_{}; // data mode time of the calls before
    int framesRelayed_ = 0;
    bool dropped_ = false;
    std::vector<std::string> notes_;
};

} // namespace unitsim
