#pragma once
// The analyzer unit's side of the frame protocol, driven by received bytes
// and the time; it does no I/O, so tests drive it directly.
#include "unitsim/band_levels.h"
#include "unitsim/frame.h"
#include "unitsim/line_device.h"
#include "unitsim/measurement.h"
#include "unitsim/scenario.h"

#include <deque>
#include <random>

namespace unitsim {

class Unit : public LineDevice {
public:
    // A frame whose next byte is this late is abandoned: the far end paces
    // commands at a few ms a byte.
    static constexpr Millis FrameGap{100};
    // Stray bytes closer together than this belong to one stop burst.
    static constexpr Millis BurstGap{100};
    // The second frequency-response frame follows its acknowledge by this much.
    static constexpr Millis ResponseLag{150};
    static constexpr std::uint32_t PowerUpFm = 98500;
    static constexpr std::uint32_t PowerUpAm = 1000;

    explicit Unit(const Scenario& scenario);

    void receive(std::span<const std::uint8_t> bytes, Millis now) override;
    std::vector<Bytes> poll(Millis now) override;
    std::optional<Millis> nextDue() const override;
    bool lineClosed() const override { return closed_; }
    std::vector<std::string> takeNotes() override;

private:
    enum class Activity { Idle, Streaming, Sweeping };
    struct Pending {
        Millis due;
        Bytes frame;
    };

    void handle(const LineItem& item, Millis now);
    void onStray(Millis now);
    void onCommand(const Bytes& frame, Millis now);
    void onTune(std::span<const std::uint8_t> params, Millis due);
    void onSweep(std::span<const std::uint8_t> params, Millis due);
    void onLevel(std::span<const std::uint8_t> params, Millis due);
    void onReset(char kind, Millis due);
    void silence();
    void close();
    Millis answerDelay();
    void schedule(Millis due, Bytes frame);
    void emit(Bytes frame, std::vector<Bytes>& out);
    void streamStep(std::vector<Bytes>& out);
    void sweepStep(std::vector<Bytes>& out);
    void note(std::string text);

    Scenario scenario_;
    std::mt19937 rng_;
    FrameParser parser_;
    Millis lastReceived_{};
    std::optional<Millis> lastStray_;
    int bursts_ = 0;
    int noAnswerLeft_;
    int eAnswerLeft_;
    std::deque<Pending> pending_;
    Activity activity_ = Activity::Idle;
    Millis nextFrame_{}; // next streamed or sweep frame
    Band band_ = Band::Fm;
    Station tuned_;
    Recovery recovery_;
    int streamed_ = 0; // frames since the stream began
    bool retuned_ = false;
    Sweep sweep_;
    int sweepsSent_ = 0;
    int framesSent_ = 0;
    bool closed_ = false;
    std::vector<std::string> notes_;
};

} // namespace unitsim
