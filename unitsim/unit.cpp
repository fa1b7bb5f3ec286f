// The analyzer unit's side of the frame protocol.
#include "unitsim/unit.h"

#include <algorithm>
#include <utility>

namespace unitsim {

namespace {

// Padding of an over-long frame: beyond the far end's 100-byte answer buffer.
constexpr std::size_t OverlongPadding = 100;

// The 'N' report carries a zero, then the high and low bytes of reportCode for the band.
Bytes reportFrame(std::uint32_t kHz, Band band) {
    const std::uint16_t code = reportCode(kHz, band);
    const std::uint8_t params[] = {0, static_cast<std::uint8_t>(code >> 8),
                                   static_cast<std::uint8_t>(code & 0xFF)};
    return encodeFrame('N', params);
}

} // namespace

// The unit starts tuned to PowerUpFm. A power-up stream instead sets the band and its power-up
// frequency, and streams with the first frame one period after time zero.
Unit::Unit(const Scenario& scenario)
    : scenario_(scenario), rng_(scenario.seed), noAnswerLeft_(scenario.noAnswer),
      eAnswerLeft_(scenario.eAnswer), tuned_{PowerUpFm, carrierLevel(scenario.conditions)} {
    if (scenario_.powerUpStream) {
        band_ = *scenario_.powerUpStream;
        tuned_.kHz = band_ == Band::Am ? PowerUpAm : PowerUpFm;
        activity_ = Activity::Streaming;
        nextFrame_ = scenario_.period;
    }
}

void Unit::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (closed_)
        return;
    // A frame left open for more than FrameGap since the last bytes is flushed and handled before
    // new bytes are parsed, so a cut command cannot absorb the next one.
    if (parser_.inFrame() && now - lastReceived_ > FrameGap)
        for (const LineItem& item : parser_.flush())
            handle(item, now);
    // Updated after the gap check, which needs the previous arrival time.
    lastReceived_ = now;
    for (const LineItem& item : parser_.feed(bytes))
        handle(item, now);
}

std::vector<Bytes> Unit::poll(Millis now) {
    std::vector<Bytes> out;
    // Order in poll: the closeAfter check, then queued answers that are due, then at most one
    // stream or sweep frame.
    if (!closed_ && scenario_.closeAfter && now >= *scenario_.closeAfter)
        close();
    // Only the front is checked, so answers leave in the order they were scheduled.
    while (!closed_ && !pending_.empty() && pending_.front().due <= now) {
        Bytes frame = std::move(pending_.front().frame);
        pending_.pop_front();
        emit(std::move(frame), out);
    }
    if (closed_ || activity_ == Activity::Idle || now < nextFrame_)
        return out;
    // Streaming repeats every period; sweeping repeats every sweepMillis of the current sweep.
    const Millis interval = activity_ == Activity::Streaming ? scenario_.period : Millis(sweepMillis(sweep_));
    if (activity_ == Activity::Streaming)
        streamStep(out);
    else
        sweepStep(out);
    // A late poll sends one frame, not a catch-up burst.
    nextFrame_ = std::max(nextFrame_ + interval, now + Millis(1));
    return out;
}

// The earliest of closeAfter, the front queued answer and the next frame. Nothing is due when the
// line is closed or none of these applies.
std::optional<Millis> Unit::nextDue() const {
    if (closed_)
        return std::nullopt;
    std::optional<Millis> due = scenario_.closeAfter;
    auto consider = [&due](Millis t) { due = due ? std::min(*due, t) : t; };
    if (!pending_.empty())
        consider(pending_.front().due);
    if (activity_ != Activity::Idle)
        consider(nextFrame_);
    return due;
}

std::vector<std::string> Unit::takeNotes() {
    // Hands the notes over and leaves the list empty.
    return std::exchange(notes_, {});
}

void Unit::handle(const LineItem& item, Millis now) {
    if (item.kind == LineItem::Kind::Frame)
        onCommand(item.bytes, now);
    else
        onStray(now);
}

void Unit::onStray(Millis now) {
    // Every stray byte moves lastStray_, so bytes no more than BurstGap apart form one burst
    // however long it runs. Only the first byte of a burst counts.
    const bool newBurst = !lastStray_ || now - *lastStray_ > BurstGap;
    lastStray_ = now;
    if (!newBurst)
        return;
    ++bursts_;
    // Bursts are counted from one, so ignoreBursts 2 notes bursts 1 and 2 and lets burst 3 stop
    // the unit.
    if (bursts_ <= scenario_.ignoreBursts) {
        note("stop burst " + std::to_string(bursts_) + " ignored");
        return;
    }
    silence();
    note("stop burst " + std::to_string(bursts_));
}

void Unit::onCommand(const Bytes& frame, Millis now) {
    // Every command, even a malformed one, first stops any stream or sweep and drops queued
    // answers.
    silence();
    // no-answer is spent before e-answer, and an 'E' answer still waits out a drawn delay.
    if (noAnswerLeft_ > 0) {
        --noAnswerLeft_;
        note("no answer");
        return;
    }
    const Millis due = now + answerDelay();
    if (eAnswerLeft_ > 0) {
        --eAnswerLeft_;
        schedule(due, encodeFrame('E'));
        return;
    }
    // Start byte, letter, parameters, end byte.
    const char letter = frame.size() >= 3 ? static_cast<char>(frame[1]) : '\0';
    const std::span<const std::uint8_t> params =
        frame.size() >= 3 ? std::span(frame).subspan(2, frame.size() - 3) : std::span<const std::uint8_t>();
    const std::size_t n = params.size();
    if (letter == 'N' && n == 3)
        onTune(params, due);
    else if (letter == 'A' && n == 6)
        onSweep(params, due);
    else if (letter == 'A' && n == 3)
        onLevel(params, due);
    else if (letter == 'F' && n == 3) {
        schedule(due, encodeFrame('F'));
        // The full response follows its acknowledge by ResponseLag.
        schedule(due + ResponseLag, encodeFrame('F', frequencyResponse()));
    } else if (letter == 'R' && n == 3)
        onReset(static_cast<char>(params[0]), due);
    else if (letter == 'I' && n == 3 && !scenario_.old) {
        const Version& v = scenario_.version;
        const std::uint8_t version[] = {v.major, v.minor, v.patch};
        schedule(due, encodeFrame('I', version));
    } else
        schedule(due, encodeFrame('E'));
}

void Unit::onTune(std::span<const std::uint8_t> params, Millis due) {
    // The band comes from the flags first, because decoding the frequency depends on it.
    band_ = bandOfFlags(params[0]);
    tuned_.kHz = commandFrequency(params[1], params[2], band_, scenario_.twoByte);
    schedule(due, reportFrame(tuned_.kHz, band_));
    activity_ = Activity::Streaming;
    nextFrame_ = due + scenario_.period;
    // streamed_ restarts the retune count, but retuned_ is never cleared, so a scenario retune
    // happens at most once per Unit.
    streamed_ = 0;
}

// A step count of zero is raised to one. The band used is the one last tuned, not one given by the
// sweep.
void Unit::onSweep(std::span<const std::uint8_t> params, Millis due) {
    sweep_ = {commandFrequency(params[0], params[1], band_, scenario_.twoByte),
              commandFrequency(params[2], params[3], band_, scenario_.twoByte),
              std::max<std::uint32_t>(params[4], 1), params[5]};
    schedule(due, encodeFrame('A', Bytes(4, 0)));
    activity_ = Activity::Sweeping;
    sweepsSent_ = 0;
    nextFrame_ = due + Millis(sweepMillis(sweep_));
}

void Unit::onLevel(std::span<const std::uint8_t> params, Millis due) {
    const std::uint32_t kHz = commandFrequency(params[0], params[1], band_, scenario_.twoByte);
    // The answer leaves the unit idle, since onCommand already silenced it and nothing here
    // restarts a stream.
    const std::uint8_t answer[] = {0, 0, 0, levelCode(kHz, band_, tuned_, rng_)};
    schedule(due, encodeFrame('A', answer));
}

void Unit::onReset(char kind, Millis due) {
    // 'L' and 'A' are accepted as they stand. Any other kind must be taken by recovery_.restart,
    // or the answer is 'E'.
    if (kind != 'L' && kind != 'A' && !recovery_.restart(kind)) {
        schedule(due, encodeFrame('E'));
        return;
    }
    note(std::string("reset ") + kind);
    schedule(due, encodeFrame('R'));
}

void Unit::silence() {
    activity_ = Activity::Idle;
    pending_.clear();
}

void Unit::close() {
    silence();
    closed_ = true;
    note("line closed");
}

Millis Unit::answerDelay() {
    // Both bounds are inclusive, so equal bounds give a fixed delay.
    return Millis(std::uniform_int_distribution<Millis::rep>(scenario_.answerDelayMin.count(),
                                                             scenario_.answerDelayMax.count())(rng_));
}

void Unit::schedule(Millis due, Bytes frame) {
    pending_.push_back({due, std::move(frame)});
}

void Unit::emit(Bytes frame, std::vector<Bytes>& out) {
    if (closed_)
        return;
    ++framesSent_;
    // framesSent_ counts frames, not noise. Each fault fires when the count is a multiple of its
    // setting, and a setting of zero turns that fault off.
    auto every = [this](int n) { return n > 0 && framesSent_ % n == 0; };
    if (every(scenario_.garbageEvery)) {
        Bytes noise(std::uniform_int_distribution<std::size_t>(3, 8)(rng_));
        // Never a start byte: noise must not swallow the frame after it.
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(FrameStart + 1, 0xFF)(rng_));
        out.push_back(std::move(noise));
    }
    // Cutting wins over padding when both fall on the same frame.
    if (every(scenario_.cutEvery))
        frame.resize(std::max<std::size_t>(2, frame.size() / 2));
    else if (every(scenario_.overlongEvery))
        frame.insert(frame.end() - 1, OverlongPadding, 0x55);
    out.push_back(std::move(frame));
    // The frame that reaches the count still goes out; close() then stops everything after it.
    if (scenario_.closeAfterFrames > 0 && framesSent_ >= scenario_.closeAfterFrames)
        close();
}

void Unit::streamStep(std::vector<Bytes>& out) {
    const auto& retune = scenario_.retune;
    // Once afterFrames frames have streamed, the retune report goes out ahead of this step's
    // stream frame.
    if (retune && !retuned_ && streamed_ >= retune->afterFrames) {
        retuned_ = true;
        tuned_.kHz = retune->kHz;
        note("retune " + std::to_string(retune->kHz) + " kHz");
        emit(reportFrame(tuned_.kHz, band_), out);
    }
    if (band_ == Band::Am)
        emit(encodeFrame('d', amPacket(scenario_.conditions, recovery_, rng_)), out);
    else
        emit(encodeFrame('D', fmPacket(scenario_.conditions, recovery_, rng_)), out);
    // Recovery moves one frame forward per stream frame sent.
    recovery_.advance();
    ++streamed_;
}

void Unit::sweepStep(std::vector<Bytes>& out) {
    // Alternate starts upward: even counts ascend and odd ones descend.
    const bool descending = scenario_.sweepOrder == SweepOrder::Down ||
                            (scenario_.sweepOrder == SweepOrder::Alternate && sweepsSent_ % 2 == 1);
    ++sweepsSent_;
    emit(encodeFrame(descending ? '<' : '>', sweepLevels(sweep_, band_, tuned_, descending, rng_)), out);
}

void Unit::note(std::string text) {
    notes_.push_back(std::move(text));
}

} // namespace unitsim
