// The alarm receiver under random-order runs: its dialog and balloon
// pressed in any order, with alert datagrams and second starts arriving at
// any time.
#include "alarmreceiver/receiver_app.h"
#include "alarmreceiver/receiver_window.h"
#include "alarmreceiver/single_instance.h"
#include "platform/gui/message_box_prompts.h"
#include "testing/random_order/campaign.h"

#include <QApplication>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using random_order::Action;
using random_order::Outcome;
using random_order::Phase;
using random_order::Step;

class Beltower : public random_order::ProgramUnderTest {
public:
    void start(const random_order::TrialPlace& place) override {
        port_ = place.udpPort;
        QApplication::setApplicationName(TKordelApp::Name);
        QApplication::setQuitOnLastWindowClosed(false);
        instance_ = std::make_unique<SingleInstance>();
        if (!instance_->claim()) {
            std::fprintf(stderr, "random-order: another receiver holds the desktop\n");
            std::_Exit(2);
        }
        prompts_ = std::make_unique<platform::gui::MessageBoxPrompts>();
        kordel_ = std::make_unique<TKordelApp>();
        kordel_->InitMainWindow();
        TSDIDecFrame* frame = kordel_->GetMainWindow();
        QObject::connect(instance_.get(), &SingleInstance::showRequested, frame,
                         [this] { kordel_->ShowMainWindow(); });
        QObject::connect(frame, &TSDIDecFrame::closed, qApp, &QApplication::quit, Qt::QueuedConnection);
        frame->show();
    }

    void finish() override {
        kordel_.reset();
        prompts_.reset();
        instance_.reset();
    }

    // Its Close button (2), Escape and the window's close end the program.
    double weight(const random_order::Step& step) const override {
        return random_order::leavesWindow(step) ? 0.1 : 1;
    }

    // An alert line as a panel sends it, now and then one longer than the
    // receiver takes; or a second start of the program, which shows the first.
    random_order::Steps possibleEvents(std::mt19937& random) override {
        if (std::bernoulli_distribution(0.2)(random))
            return {{0, Action::Event, "second-start", {}, {}}};
        const int length = std::bernoulli_distribution(0.1)(random) ? 300 : 0;
        std::string text = std::to_string(std::uniform_int_distribution<int>(0, 23)(random)) + ":" +
                           std::to_string(std::uniform_int_distribution<int>(10, 59)(random)) +
                           " Overmodulation " +
                           std::to_string(std::uniform_int_distribution<int>(95, 150)(random));
        text.resize(std::max(text.size(), std::size_t(length)), 'x');
        return {{0, Action::Event, "datagram", {}, text}};
    }

    Outcome performEvent(const Step& step) override {
        if (step.window == "second-start") {
            emit instance_->showRequested();
            return Outcome::Done;
        }
        if (step.window != "datagram")
            return Outcome::Skipped;
        QUdpSocket socket;
        socket.writeDatagram(QByteArray::fromStdString(step.argument), QHostAddress::LocalHost, port_);
        return Outcome::Done;
    }

    // It keeps its events in memory only: what must hold is that it runs.
    std::string check(Phase) override { return {}; }

private:
    std::uint16_t port_ = 0;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<platform::gui::MessageBoxPrompts> prompts_;
    std::unique_ptr<TKordelApp> kordel_;
};

const random_order::Registration registration("beltower", [] { return std::make_unique<Beltower>(); });

void prepare(const random_order::TrialPlace& place, bool) {
    std::ofstream(place.folder + "/rostrel.INI", std::ios::binary)
        << "[Settings]\r\nport=" << place.udpPort << "\r\n";
}

TEST(RandomOrder, Beltower) {
    random_order::expectNothingBreaks({"beltower", "beltower", false, {}, prepare},
                                      random_order::SecondsInTests::Beltower);
}

} // namespace
