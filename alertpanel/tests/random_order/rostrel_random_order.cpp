// The alert panel under random-order runs: its dialog pressed in any order,
// with the driver's alarm broadcast arriving at any time. Every destination
// host is the loopback address, and the run leaves the host edits alone, so
// that no alert leaves the machine.
#include "alertpanel/alert_panel_app.h"
#include "platform/bus_broadcast.h"
#include "platform/gui/message_box_prompts.h"
#include "testing/random_order/campaign.h"
#include "testing/random_order/whole_files.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using random_order::Phase;

// The host edits of the three alarm kinds.
const std::set<QString> HostEdits{"109", "112", "118"};

// The settings file as the panel writes it: sections and keys, each line
// ended, the destinations and the port still there.
std::string settingsFault(const std::string& text) {
    if (std::string fault = random_order::textFileFault(text, 1); !fault.empty())
        return fault;
    static const std::regex line("\\[[^\\]]*\\]|[^=\\r\\n]+=[^\\r\\n]*|;.*|\\s*");
    std::istringstream lines(text);
    std::string l;
    while (std::getline(lines, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (!std::regex_match(l, line))
            return "the line \"" + l + "\" is neither a section nor a key";
    }
    for (const char* key : {"\nHost=127.0.0.1\r", "\nHost2=127.0.0.1\r", "\nHost3=127.0.0.1\r", "\nport="})
        if (text.find(key) == std::string::npos)
            return std::string("it lost \"") + (key + 1) + "\"";
    return {};
}

class Rostrel : public random_order::ProgramUnderTest {
public:
    void start(const random_order::TrialPlace& place) override {
        folder_ = place.folder;
        prompts_ = std::make_unique<platform::gui::MessageBoxPrompts>();
        app_ = std::make_unique<TRostrelApp>();
    }

    int exec() override { return app_->Run(); }

    void finish() override {
        app_.reset();
        prompts_.reset();
    }

    bool leaveAlone(const QWidget& control) const override {
        return HostEdits.count(control.objectName()) > 0;
    }

    // Its Close button (2), Escape and the window's close end the program.
    double weight(const random_order::Step& step) const override {
        return random_order::leavesWindow(step) ? 0.1 : 1;
    }

    // The driver's alarm: kind 0 to 3 (and one it does not know), a value around each limit.
    random_order::Steps possibleEvents(std::mt19937& random) override {
        const int kind = std::uniform_int_distribution<int>(0, 4)(random);
        const int value = std::uniform_int_distribution<int>(0, 200)(random);
        return {{0,
                 random_order::Action::Event,
                 "alarm",
                 {},
                 std::to_string(kind) + "," + std::to_string(value)}};
    }

    random_order::Outcome performEvent(const random_order::Step& step) override {
        int kind = 0, value = 0;
        if (step.window != "alarm" || std::sscanf(step.argument.c_str(), "%d,%d", &kind, &value) != 2)
            return random_order::Outcome::Skipped;
        platform::broadcastToAllPrograms("Beltower", static_cast<platform::WPARAM>(kind), value);
        return random_order::Outcome::Done;
    }

    std::string check(Phase) override {
        return random_order::brokenFile(folder_, {{std::regex("rostrel\\.ini"), settingsFault}});
    }

private:
    std::string folder_;
    std::unique_ptr<platform::gui::MessageBoxPrompts> prompts_;
    std::unique_ptr<TRostrelApp> app_;
};

const random_order::Registration registration("rostrel", [] { return std::make_unique<Rostrel>(); });

void prepare(const random_order::TrialPlace& place, bool first) {
    if (!first)
        return;
    std::ofstream(place.folder + "/rostrel.INI", std::ios::binary)
        << "[Settings]\r\nHost=127.0.0.1\r\nHost2=127.0.0.1\r\nHost3=127.0.0.1\r\nport=" << place.udpPort
        << "\r\nuseOutlook=0\r\n[smsServers]\r\n1=Gateway one\r\n1.format=%s@sms.example.invalid\r\n"
           "2=Gateway two\r\n2.format=%s@two.example.invalid\r\n";
}

TEST(RandomOrder, Rostrel) {
    random_order::expectNothingBreaks({"rostrel", "rostrel", false, {}, prepare},
                                      random_order::SecondsInTests::Rostrel);
}

} // namespace
