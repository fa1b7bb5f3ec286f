// The modem in front of the unit: its commands, its calls and its line drops.
#include "unitsim/modem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

namespace unitsim {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Mode = Modem::Mode;

// The modem's answers, each framed by CR LF.
const std::string OkLine = "\r\nOK\r\n";
const std::string ConnectLine = "\r\nCONNECT 9600\r\n";
const std::string BusyLine = "\r\nBUSY\r\n";
const std::string NoCarrierLine = "\r\nNO CARRIER\r\n";
// Built with an explicit length because the frame holds zero bytes, and construction from a plain
// C string would stop at the first one.
const std::string Identify("\x01I\x00\x00\x00\xff", 6);

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Stands in for the unit: keeps what reaches it and sends what it is given, when due.
class FarEnd : public LineDevice {
public:
    // Keeps every byte relayed to the unit as text, so a test can compare it with what the modem
    // should have passed through.
    void receive(std::span<const std::uint8_t> bytes, Millis) override {
        received.append(bytes.begin(), bytes.end());
    }
    // Hands back each queued send whose time has come, in queue order. The queue must be in time
    // order, since only its front is checked.
    std::vector<Bytes> poll(Millis now) override {
        std::vector<Bytes> out;
        while (!toSend.empty() && toSend.front().first <= now) {
            out.push_back(toSend.front().second);
            toSend.pop_front();
        }
        return out;
    }
    std::optional<Millis> nextDue() const override {
        return toSend.empty() ? std::nullopt : std::optional(toSend.front().first);
    }
    bool lineClosed() const override { return false; }
    // Empties the notes as it returns them, so each note is handed over once.
    std::vector<std::string> takeNotes() override { return std::exchange(notes, {}); }

    std::string received;
    std::deque<std::pair<Millis, Bytes>> toSend;
    std::vector<std::string> notes;
};

// The far end of the line: sends bytes and runs the modem as the pty loop
// does, waking it only when it says something is due. Output is text, as
// the modem's answers are.
class Line {
public:
    explicit Line(const ModemScenario& scenario = {}) : modem(scenario, far) {}

    // Sends at the current clock; only run moves time on.
    void send(std::string_view text) { modem.receive(bytesOf(text), now); }
    // Byte by byte, 1 ms apart, as a paced write arrives; returns what came back meanwhile.
    std::string sendPaced(std::string_view text) {
        std::string out;
        for (char c : text) {
            send(std::string_view(&c, 1));
            // Replies that arrive during each 1 ms gap are kept here, because run returns them
            // only once.
            out += run(1ms);
        }
        return out;
    }
    // Moves the clock to now + length, waking the modem at each time it reports due and polling it
    // there. A due time already past is polled at now, so the clock never runs back, and it ends
    // at the end time even if nothing was due. A dial at 50 ms with a 300 ms delay is due at 350:
    // run(299ms) stops at 349 empty, then run(1ms) reaches 350 and returns CONNECT.
    std::string run(Millis length) {
        const Millis end = now + length;
        std::string out;
        while (true) {
            for (const Bytes& b : modem.poll(now))
                out.append(b.begin(), b.end());
            const auto due = modem.nextDue();
            if (!due || *due > end)
                break;
            now = std::max(*due, now);
        }
        now = end;
        return out;
    }
    // Dials and waits up to 2 s for the connection. A failed assert leaves the calling test at
    // once.
    void connect() {
        send("ATD1\r\n");
        ASSERT_EQ(run(2s), ConnectLine);
        ASSERT_EQ(modem.mode(), Mode::Data);
    }

    FarEnd far;
    Modem modem;
    Millis now{0};
};

// Each case runs twice, once as one write and once paced, and must give the same answers, relayed
// bytes and mode. run(3s) lets any dial delay finish. In data mode only an escape line ending in
// CR switches modes. Its bytes up to that CR still reach the unit, and the LF after it falls to
// command mode, which drops it.
TEST(UnitsimModem, CommandsAndData) {
    ModemScenario busy;
    busy.dialResults = {DialResult::Busy};
    ModemScenario noCarrier;
    noCarrier.dialResults = {DialResult::NoCarrier};
    struct Case {
        const char* name;
        ModemScenario scenario;
        bool online; // starts in data mode
        std::string input;
        std::string answered;
        std::string toUnit;
        Mode after;
    };
    // A command line runs only at CR, and an LF alone ends nothing. A line with no AT gets no
    // answer, and text ahead of the AT is dropped, so "AATD1" dials. A dial with no number answers
    // NO CARRIER, and input while dialling gets no answer.
    const Case cases[] = {
        {"AT", {}, false, "AT\r", OkLine, "", Mode::Command},
        {"LF after CR ignored", {}, false, "AT\r\n", OkLine, "", Mode::Command},
        {"LF does not end a line", {}, false, "AT\n", "", "", Mode::Command},
        {"no CR, no answer", {}, false, "AT", "", "", Mode::Command},
        {"two commands", {}, false, "AT\r\nAT&F\r\n", OkLine + OkLine, "", Mode::Command},
        {"&D2 is no dial", {}, false, "at&f&d2s7=60\r\n", OkLine, "", Mode::Command},
        {"hang-up", {}, false, "ATH\r\n", OkLine, "", Mode::Command},
        {"hang-up 0", {}, false, "ATH0\r\n", OkLine, "", Mode::Command},
        {"dial", {}, false, "ATD5551234\r\n", ConnectLine, "", Mode::Data},
        {"tone dial", {}, false, "ATDT5551234\r\n", ConnectLine, "", Mode::Data},
        {"pulse dial, lower case", {}, false, "atdp 555 1234\r\n", ConnectLine, "", Mode::Data},
        {"resume from command mode", {}, false, "ATX0DT000\r\n", ConnectLine, "", Mode::Data},
        {"dial without number", {}, false, "ATD\r\n", NoCarrierLine, "", Mode::Command},
        {"tone dial without number", {}, false, "ATDT\r\n", NoCarrierLine, "", Mode::Command},
        {"OK, then the dial", {}, false, "AT\rATD1\r", OkLine + ConnectLine, "", Mode::Data},
        {"noise before AT", {}, false, "\x01N\x08y\x18\xff\rAATD1\r\n", ConnectLine, "", Mode::Data},
        {"escape in command mode", {}, false, "+++\r\n", "", "", Mode::Command},
        {"input while dialling is lost", {}, false, "ATD1\r\nAT\r\n", ConnectLine, "", Mode::Data},
        {"busy", busy, false, "ATD1\r\n", BusyLine, "", Mode::Command},
        {"no carrier", noCarrier, false, "ATD1\r\n", NoCarrierLine, "", Mode::Command},
        {"frame relayed", {}, true, Identify, "", Identify, Mode::Data},
        {"escape", {}, true, "+++\r\n", OkLine, "+++\r", Mode::Command},
        {"escape and resume", {}, true, "+++\r\nATX0DT000\r\n", OkLine + ConnectLine, "+++\r", Mode::Data},
        {"escape and hang-up", {}, true, "+++\r\nATH\r\n", OkLine + OkLine, "+++\r", Mode::Command},
        {"escape after data", {}, true, "\001A+++\r", OkLine, "\001A+++\r", Mode::Command},
        {"AT in data mode is data", {}, true, "ATH\r\n", "", "ATH\r\n", Mode::Data},
        {"two pluses", {}, true, "++\r\n", "", "++\r\n", Mode::Data},
        {"pluses, then no CR", {}, true, "+++x\r\n", "", "+++x\r\n", Mode::Data},
    };
    for (const auto& c : cases) {
        for (const bool paced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (paced ? ", paced" : ", one write"));
            Line line(c.scenario);
            if (c.online)
                line.connect();
            std::string answered;
            if (paced)
                answered = line.sendPaced(c.input);
            else
                line.send(c.input);
            answered += line.run(3s);
            EXPECT_EQ(answered, c.answered);
            EXPECT_EQ(line.far.received, c.toUnit);
            EXPECT_EQ(line.modem.mode(), c.after);
        }
    }
}

// Dialling lasts exactly dialDelay: from 50 ms the result is due at 350 ms.
TEST(UnitsimModem, DialResultComesAfterTheDelay) {
    ModemScenario s;
    s.dialDelay = 300ms;
    Line line(s);
    line.run(50ms);
    line.send("ATD1\r\n");
    EXPECT_EQ(line.modem.mode(), Mode::Dialling);
    EXPECT_EQ(line.modem.nextDue(), 350ms);
    EXPECT_EQ(line.run(299ms), "");
    EXPECT_EQ(line.modem.mode(), Mode::Dialling);
    EXPECT_EQ(line.run(1ms), ConnectLine);
    EXPECT_EQ(line.modem.mode(), Mode::Data);
}

// Results are taken one per real dial, in order, and the last keeps repeating. The numberless ATD
// answers NO CARRIER without using one; then come Busy, NoCarrier and Connect. After the escape's
// OK, the fourth dial connects again.
TEST(UnitsimModem, SuccessiveDialsTakeTheResultsInTurnTheLastRepeating) {
    ModemScenario s;
    s.dialResults = {DialResult::Busy, DialResult::NoCarrier, DialResult::Connect};
    Line line(s);
    std::string answers;
    // A dial without number calls nobody and uses up no result.
    for (const char* dial : {"ATD\r", "ATD1\r", "ATD1\r", "ATD1\r", "+++\rATD1\r"}) {
        line.send(dial);
        answers += line.run(2s);
    }
    EXPECT_EQ(answers, NoCarrierLine + BusyLine + NoCarrierLine + ConnectLine + OkLine + ConnectLine);
}

// The dial at 50 ms connects at 150 ms. So A and B come before the call, C arrives just as it
// connects, and the escape at 200 ms leaves data mode before D. Frames outside data mode are still
// taken from the unit but not relayed, which the empty queue checks.
TEST(UnitsimModem, RelaysTheUnitOnlyWhileConnected) {
    ModemScenario s;
    s.dialDelay = 100ms;
    Line line(s);
    line.far.toSend = {{10ms, {0x01, 'A', 0xFF}},   // before the dial
                       {60ms, {0x01, 'B', 0xFF}},   // dialling
                       {150ms, {0x01, 'C', 0xFF}},  // connected
                       {250ms, {0x01, 'D', 0xFF}}}; // after the escape
    line.run(50ms);
    line.send("ATD1\r\n");
    std::string out = line.run(150ms);
    line.send("+++\r\n");
    out += line.run(200ms);
    EXPECT_EQ(out, ConnectLine + "\001C\xff" + OkLine);
    EXPECT_TRUE(line.far.toSend.empty()) << "the unit went unpolled while not connected";
}

// The drop time counts data mode over all calls. 200 ms in the first call leaves 300 ms, so the
// resumed call that connects at 1400 ms drops at 1700 ms. After that one drop, a new call stays up
// for the full 5 s.
TEST(UnitsimModem, LineDropsOnceAfterItsTimeInDataModeOverAllCalls) {
    ModemScenario s;
    s.dialDelay = 100ms;
    s.dropAfter = 500ms;
    Line line(s);
    line.send("ATD1\r\n");
    line.run(300ms); // connected at 100: 200 ms of data mode
    line.send("+++\r\n");
    EXPECT_EQ(line.run(1000ms), OkLine);
    line.send("ATX0DT000\r\n");
    EXPECT_EQ(line.run(399ms), ConnectLine); // connected at 1400: the last 300 ms end at 1700
    EXPECT_EQ(line.modem.mode(), Mode::Data);
    EXPECT_EQ(line.run(1ms), NoCarrierLine);
    EXPECT_EQ(line.modem.mode(), Mode::Command);
    line.send("ATD1\r\n");
    EXPECT_EQ(line.run(5s), ConnectLine);
    EXPECT_EQ(line.modem.mode(), Mode::Data);
}

// Frames are counted as the modem relays them. Noise does not count, and a cut frame beginning
// with the start byte does. NO CARRIER follows the second frame at once, and C, due at the same
// time, is not relayed.
TEST(UnitsimModem, LineDropsAfterTheNthUnitFrame) {
    ModemScenario s;
    s.dialDelay = 100ms;
    s.dropAfterFrames = 2;
    Line line(s);
    line.far.toSend = {{200ms, {0x01, 'A', 0xFF}},
                       {200ms, {0x99, 0x98}}, // noise is no frame
                       {210ms, {0x01, 'B'}},  // a cut frame is one
                       {210ms, {0x01, 'C', 0xFF}}};
    line.send("ATD1\r\n");
    EXPECT_EQ(line.run(300ms), ConnectLine + "\001A\xff\x99\x98\001B" + NoCarrierLine);
    EXPECT_EQ(line.modem.mode(), Mode::Command);
}

// Commands are noted as their lines arrive, with unprintable bytes escaped, and ATH adds a hang-up
// note. The 5 ignored bytes are the LF after the dial line plus the "AT\r\n" sent while dialling.
// Answers are noted as they go out during run, and the far end's notes come after the modem's own.
TEST(UnitsimModem, NotesTellWhatCameAndWhatWentOut) {
    Line line;
    line.far.notes = {"stop burst 1"};
    line.send("xyAT&F\r\nAT\x01\r\nATH\r\nATDT 555\r\nAT\r\n");
    line.run(2s);
    line.send("+++\r\n");
    line.run(10ms);
    EXPECT_THAT(line.modem.takeNotes(),
                ElementsAre("modem command AT&F", "modem command AT\\x01", "modem command ATH",
                            "modem hang-up", "modem command ATDT 555", "modem ignored 5 bytes",
                            "modem answer OK", "modem answer OK", "modem answer OK",
                            "modem answer CONNECT 9600", "modem escape to command mode", "modem answer OK",
                            "stop burst 1"));
}

} // namespace
} // namespace unitsim
