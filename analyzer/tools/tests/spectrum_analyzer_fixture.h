#pragma once
// The spectrum analyzer window against the fake driver, after the program's
// start-up has tuned 98.1 MHz; sessions are made in the working folder's
// "Logs".
#include "analyzer/main/panel_stack.h"
#include "analyzer/tools/session_file.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/tests/tool_fixture.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class SpectrumAnalyzerFixture : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // A sweep that nothing ends (a start gone wrong runs the point loop
        // with no Pause to come) fails the test in seconds, not at CTest's
        // time-out: the loop ends at its next point once acquisition has.
        QObject::connect(&sweepBound_, &QTimer::timeout, [this] {
            if (!spectralDensity().AcquiringFlag) {
                acquiring_.invalidate();
                return;
            }
            if (!acquiring_.isValid())
                acquiring_.start();
            if (acquiring_.hasExpired(SweepBoundMs)) {
                ADD_FAILURE() << "acquisition ran on for " << SweepBoundMs << " ms";
                spectralDensity().StopAcquiring();
            }
        });
        sweepBound_.start(100);
    }
    void startProgram(float version) { startTuned("981", version); }
    void open(float version) {
        startProgram(version);
        if (HasFatalFailure())
            return;
        openWindow();
    }
    void openWindow() {
        window = new frmSpectrumAnalizer(*panels);
        window->Form_Load();
        window->show();
        newCalls();
    }
    void TearDown() override {
        delete window.data();
        spectralDensity().AcquiringFlag = false;
        StartupFixture::TearDown();
    }

    // A session file with a header of its own and an empty table.
    void writeSession(const std::string& name, int acquisitions, float startMHz = 88, float stopMHz = 108) {
        SpectralDensity maker(dir.path());
        maker.InitHeader();
        maker.MeasurementHeader.Acquisitions = acquisitions;
        maker.MeasurementHeader.StartMHz = startMHz;
        maker.MeasurementHeader.StopMHz = stopMHz;
        ASSERT_TRUE(maker.SaveSession(name));
    }
    std::optional<SessionHeader> readSession(const std::string& name, DensityCounts& table) {
        const auto bytes = platform::readWholeFile(dir.file("Logs/" + name));
        return bytes ? decodeSession(*bytes, table) : std::nullopt;
    }
    bool logsHas(const std::string& name) const {
        return platform::readWholeFile(dir.file("Logs/" + name)).has_value();
    }

    std::vector<std::string> newCalls() {
        const auto all = fake.commands();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())),
                                       all.end());
        mark_ = all.size();
        return fresh;
    }
    static long count(const std::vector<std::string>& calls, const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const auto& c) { return c.rfind(prefix, 0) == 0; });
    }
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<frmSpectrumAnalizer> window;
    std::size_t mark_ = 0;

private:
    static constexpr int SweepBoundMs = 10000;
    QTimer sweepBound_;
    QElapsedTimer acquiring_;
};
