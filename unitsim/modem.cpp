// The dial-up modem in front of the unit.
#include "unitsim/modem.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace unitsim {

namespace {

constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr int EscapePluses = 3;

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// For the log: the text as sent, bytes outside printable ASCII as \xNN.
std::string printable(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += Digits[b >> 4];
            out += Digits[b & 0x0F];
        }
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

const char* resultText(DialResult result) {
    switch (result) {
    case DialResult::Connect: return "CONNECT 9600";
    case DialResult::Busy: return "BUSY";
    case DialResult::NoCarrier: return "NO CARRIER";
    }
    return "";
}

Bytes framed(std::string_view text) {
    const std::string line = "\r\n" + std::string(text) + "\r\n";
    return Bytes(line.begin(), line.end());
}

} // namespace

Modem::Modem(const ModemScenario& scenario, LineDevice& far) : scenario_(scenario), far_(far) {}

void Modem::receive(std::span<const std::uint8_t> bytes, Millis now) {
    ignored_ = 0;
    while (!bytes.empty()) {
        switch (mode_) {
        case Mode::Data: receiveData(bytes, now); break;
        case Mode::Dialling:
            // Lost. A real modem would abort the call, which would turn a
            // frame the driver sends before CONNECT into a failed call.
            ignored_ += static_cast<std::size_t>(
                std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != Lf; }));
            bytes = {};
            break;
        case Mode::Command:
            commandByte(bytes.front(), now);
            bytes = bytes.subspan(1);
            break;
        }
    }
    if (ignored_ > 0)
        note("modem ignored " + std::to_string(ignored_) + " bytes");
}

// Relays up to the end of `bytes`, or through the CR of an escape, which
// reaches the unit too: the line carries it before the modem can know.
void Modem::receiveData(std::span<const std::uint8_t>& bytes, Millis now) {
    std::size_t end = 0;
    bool escape = false;
    while (end < bytes.size() && !escape) {
        const std::uint8_t b = bytes[end++];
        escape = b == Cr && pluses_ == EscapePluses;
        pluses_ = b == '+' ? std::min(pluses_ + 1, EscapePluses) : 0;
    }
    far_.receive(bytes.first(end), now);
    bytes = bytes.subspan(end);
    if (escape) {
        leaveData(now);
        note("modem escape to command mode");
        answer(now, "OK");
    }
}

void Modem::commandByte(std::uint8_t b, Millis now) {
    if (b == Lf)
        return;
    switch (prefix_) {
    case Prefix::WaitA:
        if (b == 'A' || b == 'a') {
            prefix_ = Prefix::WaitT;
            command_.assign(1, static_cast<char>(b));
        } else if (b != Cr) {
            ++ignored_;
        }
        return;
    case Prefix::WaitT:
        if (b == 'T' || b == 't') {
            prefix_ = Prefix::Command;
            command_ += static_cast<char>(b);
            return;
        }
        ++ignored_; // the 'A' before
        prefix_ = Prefix::WaitA;
        commandByte(b, now);
        return;
    case Prefix::Command:
        if (b == Cr) {
            prefix_ = Prefix::WaitA;
            execute(now);
        } else if (command_.size() < MaxCommand) {
            command_ += static_cast<char>(b);
        }
        return;
    }
}

// Reads the command a letter at a time, each with its number; only a plain
// D (the dial, which takes the rest of the line) and H matter here.
void Modem::execute(Millis now) {
    note("modem command " + printable(command_));
    const std::string_view body = std::string_view(command_).substr(2);
    std::size_t i = 0;
    auto skipDigits = [&] {
        while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])))
            ++i;
    };
    while (i < body.size()) {
        const char c = upper(body[i++]);
        if (c == 'D') {
            dial(body.substr(i), now);
            return;
        }
        if (c == '&' || c == '\\') {
            ++i; // the letter of an extended command, as in &D2
        } else if (c == 'S') {
            skipDigits();
            if (i < body.size() && body[i] == '=')
                ++i;
        } else if (c == 'H') {
            const std::size_t from = i;
            skipDigits();
            if (body.substr(from, i - from).find_first_not_of('0') == std::string_view::npos)
                note("modem hang-up");
        }
        skipDigits();
    }
    answer(now, "OK");
}

// An empty number reaches nobody, as with a missing server number.
void Modem::dial(std::string_view number, Millis now) {
    number = trim(number);
    if (!number.empty() && (upper(number.front()) == 'T' || upper(number.front()) == 'P'))
        number = trim(number.substr(1));
    DialResult result = DialResult::NoCarrier;
    if (!number.empty()) {
        const auto& results = scenario_.dialResults;
        result = results[std::min<std::size_t>(static_cast<std::size_t>(dials_), results.size() - 1)];
        ++dials_;
    }
    mode_ = Mode::Dialling;
    answer(now + scenario_.dialDelay, resultText(result), result);
}

void Modem::answer(Millis due, std::string text, std::optional<DialResult> dial) {
    answers_.push_back({due, std::move(text), dial});
}

std::vector<Bytes> Modem::poll(Millis now) {
    std::vector<Bytes> out;
    while (!answers_.empty() && answers_.front().due <= now) {
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        out.push_back(framed(a.text));
        note("modem answer " + a.text);
        if (a.dial == DialResult::Connect) {
            mode_ = Mode::Data;
            dataSince_ = now;
            pluses_ = 0;
        } else if (a.dial) {
            mode_ = Mode::Command;
        }
    }
    if (const auto due = dropDue(); due && now >= *due)
        drop(now, out);
    for (Bytes& chunk : far_.poll(now)) {
        if (mode_ != Mode::Data)
            continue;
        // Noise the unit sends never holds a start byte; frames, even cut ones, begin with one.
        const bool frame = !chunk.empty() && chunk.front() == FrameStart;
        out.push_back(std::move(chunk));
        if (frame && ++framesRelayed_ == scenario_.dropAfterFrames && !dropped_)
            drop(now, out);
    }
    return out;
}

std::optional<Millis> Modem::nextDue() const {
    std::optional<Millis> due = far_.nextDue();
    auto consider = [&due](Millis t) { due = due ? std::min(*due, t) : t; };
    if (!answers_.empty())
        consider(answers_.front().due);
    if (const auto drop = dropDue())
        consider(*drop);
    return due;
}

std::vector<std::string> Modem::takeNotes() {
    std::vector<std::string> notes = std::exchange(notes_, {});
    for (std::string& n : far_.takeNotes())
        notes.push_back(std::move(n));
    return notes;
}

void Modem::leaveData(Millis now) {
    dataBefore_ += now - dataSince_;
    mode_ = Mode::Command;
    prefix_ = Prefix::WaitA;
}

void Modem::drop(Millis now, std::vector<Bytes>& out) {
    leaveData(now);
    dropped_ = true;
    // LF first: the far end's line is then exactly "NO CARRIER" at the CR.
    out.push_back(framed("NO CARRIER"));
    note("modem line dropped");
}

std::optional<Millis> Modem::dropDue() const {
    if (mode_ != Mode::Data || dropped_ || !scenario_.dropAfter)
        return std::nullopt;
    return dataSince_ + std::max(Millis(0), *scenario_.dropAfter - dataBefore_);
}

void Modem::note(std::string text) {
    notes_.push_back(std::move(text));
}

} // namespace unitsim
