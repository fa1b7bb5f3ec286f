// The spectrum analyzer window: opening, both acquisition ways, Pause, the
// view switch and closing.
#include "analyzer/tools/tests/spectrum_analyzer_fixture.h"

#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/tools/session_editor_window.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/picture_button.h"
#include "platform/pump.h"
#include "platform/testing/captions_fit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

// Adds reopen. It clears the fake's call log and the newCalls mark, so each case counts from its
// window's opening. It starts the program only the first time; later it just sets the unit's
// version before opening a new window.
class SpectrumAnalyzer : public SpectrumAnalyzerFixture {
protected:
    // A new window on a unit of this version, the program started once.
    void reopen(float version) {
        fake.reset();
        mark_ = 0;
        delete window.data();
        if (!panels) {
            open(version);
            return;
        }
        fake.setHardwareVersion(version);
        openWindow();
    }
};

TEST_F(SpectrumAnalyzer, OpensOnTheZoomViewUpToThreeSweepsAndStopsTheUnit) {
    startProgram(1.7f);
    writeSession("Three.3Ds", 3);
    writeSession("Zfour.3Ds", 4);
    openWindow(); // the last entry is loaded
    EXPECT_EQ(spectralDensity().CurrentSessionName, "Zfour.3Ds");
    // Zfour has four sweeps, so the window opens on the probability view with the zoom picture
    // hidden; selecting Three, which has three, switches to the zoom view.
    EXPECT_FALSE(window->zoomViewShown());
    EXPECT_TRUE(window->PictureZoom->isHidden());
    EXPECT_EQ(window->LabelMode->text(), "3D Spectrum Analyzer");

    window->cboCurrentMeasurementFile->setCurrentIndex(0);
    EXPECT_EQ(spectralDensity().CurrentSessionName, "Three.3Ds");
    EXPECT_TRUE(window->zoomViewShown());
    EXPECT_EQ(window->LabelMode->text(), "Spectral Zoom Analyzer");
    // The mode button leaves the zoom view here, and selecting the four-sweep session next does
    // not bring it back.
    window->butSpecMode_Click();
    window->cboCurrentMeasurementFile->setCurrentIndex(1); // four sweeps: the view stays
    EXPECT_FALSE(window->zoomViewShown());

    // This window is loaded but not shown, on a freshly reset fake. Loading stops the unit and
    // asks its version, and the buttons show the stopped state: Start in black and white, Pause in
    // colour.
    delete window.data();
    fake.reset();
    mark_ = 0;
    window = new frmSpectrumAnalizer(*panels);
    window->Form_Load();
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_getHardwareVersion()"}));
    EXPECT_TRUE(window->butStart->isHidden());
    EXPECT_FALSE(window->butStart_BW->isHidden());
    EXPECT_FALSE(window->butPause->isHidden());
    EXPECT_TRUE(window->butPause_BW->isHidden());
}

TEST_F(SpectrumAnalyzer, CaptionsFollowTheLanguageAndFit) {
    struct Case {
        const char* locale;
        const char* frame;
        const char* caption3d;
    };
    const Case cases[] = {
        {"en_US", "Mesaurements information", "3D spectrum mode"},
        {"es_ES", "Información de la medición", "Modo espectro 3D"},
        {"pt_BR", "Información de la medición", "Modo espectro 3D"},
    };
    // The program starts once, and each locale gets a new window so its captions are read afresh;
    // pt_BR expects the Spanish texts.
    startProgram(1.7f);
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.locale));
        delete window.data();
        openWindow();
        EXPECT_EQ(window->FrameInfo->title(), c.frame) << c.locale;
        EXPECT_EQ(window->butSpecMode->text(), c.caption3d) << c.locale;
        EXPECT_EQ(window->Caption3D, c.caption3d);
        platform::testing::expectTextsFit(*window);
    }
    // These two labels are checked once, after the last case (pt_BR), and hold Spanish texts
    // there.
    EXPECT_EQ(window->findChild<QLabel*>("Label_Alta")->text(), "Alta");
    EXPECT_EQ(window->findChild<QLabel*>("MeasurementAltField")->text(), "No disponible");
}

TEST_F(SpectrumAnalyzer, HardwareSweepUnitsStartTheUnitsSweepAndTheTimer) {
    // Both versions take the hardware sweep. After one retune, the last call asks the unit for 880
    // to 1080 tenths of MHz in steps of 25, and Timer1 then polls every 500 ms. The Pause at the
    // end stops it before the next version.
    for (const float version : {1.7f, 1.99f}) {
        reopen(version);
        window->butStart_Click();
        const auto calls = newCalls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.back(), "QM_StartEspectro(880, 1080, 25)") << version;
        EXPECT_EQ(count(calls, "QM_Normal("), 1);
        EXPECT_TRUE(window->Timer1->isActive());
        EXPECT_EQ(window->Timer1->interval(), 500);
        EXPECT_TRUE(spectralDensity().AcquiringFlag);
        EXPECT_TRUE(window->butPause->isHidden());
        window->butPause_Click();
    }
}

TEST_F(SpectrumAnalyzer, OtherUnitsSweepPointByPointOnTheZoomView) {
    // Neither 1.69 nor 2.0 sweeps in hardware, so both sweep point by point in a loop that runs
    // inside butStart_Click. The Pause inside the third QM_Super ends it, so the Start returns
    // after three points.
    for (const float version : {1.69f, 2.0f}) {
        reopen(version);
        window->butSpecMode_Click(); // the probability view is showing
        fake.inside("QM_Super", 3, [&] { window->butPause_Click(); });
        window->butStart_Click();
        EXPECT_TRUE(window->zoomViewShown());
        const auto calls = newCalls();
        EXPECT_EQ(count(calls, "QM_StartEspectro("), 0) << version;
        EXPECT_EQ(count(calls, "QM_Super("), 3);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "QM_Super(880.25)"), calls.end());
        EXPECT_EQ(count(calls, "QM_Normal("), 2); // at the start and when the loop ends
        EXPECT_FALSE(window->sweepLoopRunning());
        EXPECT_FALSE(window->Timer1->isActive());
    }
}

TEST_F(SpectrumAnalyzer, ATickWithoutASweepOnlyBlinks) {
    open(1.7f);
    window->butStart_Click();
    newCalls();
    // With the fake's default answer to QM_TramaEspectroRecibida, the tick only flips Start
    // between its colour and black-and-white buttons. It makes one driver call and counts or saves
    // nothing.
    const bool colourShown = !window->butStart->isHidden();
    window->Timer1_Timer();
    EXPECT_EQ(!window->butStart->isHidden(), !colourShown);
    EXPECT_EQ(window->butStart_BW->isHidden(), !window->butStart->isHidden());
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_TramaEspectroRecibida()"}));
    EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 0);
    EXPECT_FALSE(logsHas("Sin Nombre.3Ds"));
}

TEST_F(SpectrumAnalyzer, ATickWithASweepCountsItAndWritesBothFiles) {
    open(1.7f);
    Module1.station().FieldCorrection = "15";
    window->butSpecMode_Click(); // the probability view is redrawn after the sweep
    window->butStart_Click();
    newCalls();
    fake.setLevel(63.6f); // 65.1 with the correction: 65
    // A result of 1 says a sweep is ready. The tick reads all 801 points (calls[0] is the query
    // itself), counts the sweep, and saves the session and its .spc file.
    fake.setResult("QM_TramaEspectroRecibida", 1);
    const QImage before = window->Picture3d->image();
    const QLabel* shown = window->MeasurementAquisitonsField;
    // In this test the count's colour goes from grey to red at 1 and back to grey at 2.
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    window->Timer1_Timer();
    const auto calls = newCalls();
    EXPECT_EQ(count(calls, "QM_GetEspectro("), 801);
    EXPECT_EQ(calls[1], "QM_GetEspectro(880)");
    EXPECT_EQ(calls.back(), "QM_GetEspectro(1080)");
    EXPECT_EQ(shown->text(), "1");
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_NE(window->Picture3d->image(), before);

    DensityCounts table;
    const auto header = readSession("Sin Nombre.3Ds", table);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Acquisitions, 1);
    // Level 65 lands in row 35 of the table (65 - 30) at the first and last points. The .spc head
    // is the 800, 25, 87.975 of a full band, and its first level is 65.
    EXPECT_EQ(table.at(0, 35), 1);
    EXPECT_EQ(table.at(800, 35), 1);
    const std::string spectrum = dir.read("Logs/Sin Nombre.spc");
    EXPECT_EQ(spectrum.substr(0, 22), "800\r\n 25\r\n87.975\r\n65\r\n");

    window->Timer1_Timer();
    EXPECT_EQ(shown->text(), "2");
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST_F(SpectrumAnalyzer, ATickInsideABusyTickOnlyBlinks) {
    open(1.7f);
    window->butStart_Click();
    fake.setResult("QM_TramaEspectroRecibida", 1);
    bool blinked = false;
    // The nested tick runs inside the fifth point read. It must flip the Start button and call
    // nothing, while the outer tick still completes and counts one sweep.
    fake.inside("QM_GetEspectro", 5, [&] {
        const bool shown = !window->butStart->isHidden();
        const auto before = fake.calls().size();
        window->Timer1_Timer();
        blinked = shown != !window->butStart->isHidden() && fake.calls().size() == before;
    });
    window->Timer1_Timer();
    EXPECT_TRUE(blinked);
    EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 1);
}

// The probability view was drawn with the grid alone when the window
// opened; the sweeps counted on the zoom view are on it once it is shown.
TEST_F(SpectrumAnalyzer, TheProbabilityViewShownAfterAPauseHoldsTheSweepsCountedMeanwhile) {
    // Each way starts from an empty Logs folder. The plain Start names the session Sin Nombre,
    // while the editor's OK on a new name starts acquiring at once.
    for (const bool fromEditor : {false, true}) {
        std::filesystem::remove_all(dir.file("Logs")); // a first start each time
        reopen(1.7f);
        ASSERT_TRUE(window->zoomViewShown());
        if (fromEditor) { // a new session starts acquiring at once
            window->picAddMeasurement_Click();
            ASSERT_NE(window->editor(), nullptr);
            window->editor()->MeasurementNameField->setText("Fresh");
            window->editor()->PicOk_Click(2);
            EXPECT_EQ(spectralDensity().CurrentSessionName, "Fresh.3Ds");
        } else {
            window->butStart_Click();
            EXPECT_EQ(spectralDensity().CurrentSessionName, "Sin Nombre.3Ds");
        }
        ASSERT_TRUE(window->Timer1->isActive());
        fake.setLevel(65);
        fake.setResult("QM_TramaEspectroRecibida", 1);
        for (int k = 0; k < 10; ++k)
            window->Timer1_Timer();
        window->butPause_Click();
        ASSERT_EQ(window->MeasurementAquisitonsField->text(), "10");
        window->butSpecMode_Click();
        ASSERT_FALSE(window->zoomViewShown());
        const QImage cells = window->Picture3d->image();
        int red = 0; // every point at 65 dBuV in every sweep: the top colour
        for (int y = 0; y < cells.height(); ++y)
            for (int x = 0; x < cells.width(); ++x)
                red += cells.pixelColor(x, y) == QColor(255, 0, 0);
        // At least 800 red pixels means the ten sweeps counted on the zoom view were drawn once
        // the probability view came up.
        EXPECT_GE(red, 800) << (fromEditor ? "new session" : "first start");
    }
}

TEST_F(SpectrumAnalyzer, PauseAndCloseRetuneOnceInBothWays) {
    enum class Way { Hardware, Points };
    enum class Leave { Pause, CloseButton, WindowManager };
    struct Case {
        Way way;
        Leave leave;
        bool insideSweep; // inside a tick's read or the loop's measurement
    };
    const Case cases[] = {
        {Way::Hardware, Leave::Pause, false},       {Way::Hardware, Leave::Pause, true},
        {Way::Hardware, Leave::CloseButton, false}, {Way::Hardware, Leave::WindowManager, true},
        {Way::Points, Leave::Pause, true},          {Way::Points, Leave::CloseButton, true},
        {Way::Points, Leave::WindowManager, true},
    };
    startProgram(1.7f);
    for (const Case& c : cases) {
        // The case name is way/leave/inside, built from the enum values, for failure messages.
        const std::string name = std::to_string(static_cast<int>(c.way)) + "/" +
                                 std::to_string(static_cast<int>(c.leave)) + "/" +
                                 std::to_string(c.insideSweep);
        fake.reset();
        mark_ = 0;
        // Version 1.7 sweeps in hardware and 1.5 point by point. The main panels are hidden so
        // that a close can be seen to bring formB back.
        fake.setHardwareVersion(c.way == Way::Hardware ? 1.7f : 1.5f);
        panels->hideMainPanels();
        openWindow();
        const auto leave = [&] {
            if (c.leave == Leave::Pause)
                window->butPause_Click();
            else if (c.leave == Leave::CloseButton)
                window->butClose->click();
            else
                window->close();
        };
        // The point way runs its whole loop inside butStart_Click, so every Points case leaves
        // from inside a QM_Super. The hardware way reads only in a tick, hence the Timer1_Timer
        // call.
        if (c.insideSweep) {
            fake.setResult("QM_TramaEspectroRecibida", 1);
            fake.inside(c.way == Way::Hardware ? "QM_GetEspectro" : "QM_Super", 10, leave);
        }
        window->butStart_Click();
        if (c.way == Way::Hardware)
            window->Timer1_Timer();
        if (!c.insideSweep)
            leave();
        // Flushing posted deletes lets window.isNull() show whether a close went through.
        flushDeletes();
        const auto calls = newCalls();
        EXPECT_EQ(count(calls, "QM_Normal("), 2) << name; // the start's retune and one on leaving
        EXPECT_FALSE(spectralDensity().AcquiringFlag) << name;
        EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 0) << name; // a cut sweep counts nothing
        // A Pause keeps the window, with Timer1 stopped and Pause back in colour; the other two
        // ways of leaving delete it and show formB again.
        if (c.leave == Leave::Pause) {
            ASSERT_FALSE(window.isNull()) << name;
            EXPECT_FALSE(window->Timer1->isActive()) << name;
            EXPECT_FALSE(window->butPause->isHidden()) << name;
            delete window.data();
        } else {
            EXPECT_TRUE(window.isNull()) << name;
            EXPECT_TRUE(panels->formB().isVisibleTo(panels.get())) << name;
        }
    }
}

// A close that waits for a sweep's reads takes the window and its print
// page off the screen at once: no page stands alone over the hidden panels.
TEST_F(SpectrumAnalyzer, ACloseInsideASweepTakesThePrintPageAwayWithTheWindow) {
    open(1.7f);
    panels->hideMainPanels();
    window->butStart_Click();
    // SSCommand1 shows the print page form6 over the hidden panels before the tick starts reading.
    window->SSCommand1->click();
    ASSERT_TRUE(panels->form6().isVisible());
    fake.setResult("QM_TramaEspectroRecibida", 1);
    bool windowShown = true;
    bool pageShown = true;
    fake.inside("QM_GetEspectro", 10, [&] {
        window->close();
        windowShown = window->isVisible();
        pageShown = panels->form6().isVisible();
    });
    // The close inside the tenth read must hide both at once, though the window is deleted only
    // after the reads end and deletes are flushed.
    window->Timer1_Timer();
    EXPECT_FALSE(windowShown);
    EXPECT_FALSE(pageShown);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
}

TEST_F(SpectrumAnalyzer, APauseOrACloseInsideTheStartsDriverCallsStartsNothing) {
    struct Case {
        float version;
        const char* function;
        int nth; // of the function's calls from the Start on
        bool close;
    };
    const Case cases[] = {
        {1.7f, "QM_Normal", 1, false}, {1.7f, "QM_Parar", 3, false}, {1.7f, "QM_StartEspectro", 1, false},
        {1.5f, "QM_Parar", 3, false},  {1.7f, "QM_Normal", 1, true}, {1.7f, "QM_StartEspectro", 1, true},
        {1.5f, "QM_Parar", 1, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.function) + std::to_string(c.nth) +
                                 (c.close ? " close" : " pause") + " on " +
                                 ::testing::PrintToString(c.version);
        reopen(c.version);
        panels->hideMainPanels();
        bool keptInside = true;
        // A Pause just returns. A close also flushes deletes while the driver call is still
        // running, and the window must survive that, being deleted only after butStart_Click has
        // returned.
        fake.insideNext(c.function, c.nth, [&] {
            if (!c.close) {
                window->butPause_Click();
                return;
            }
            window->close();
            flushDeletes(); // as the driver's wait would
            keptInside = !window.isNull();
        });
        window->butStart_Click();
        fake.onCall(nullptr);
        // After the hook is dropped, every case must end on a retune with no point measured, so no
        // sweep begins after the interruption.
        flushDeletes();
        EXPECT_TRUE(keptInside) << name;
        EXPECT_FALSE(spectralDensity().AcquiringFlag) << name;
        const auto calls = newCalls();
        ASSERT_FALSE(calls.empty()) << name;
        EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u) << name << ": " << calls.back();
        EXPECT_EQ(count(calls, "QM_Super("), 0) << name;
        if (c.close) {
            EXPECT_TRUE(window.isNull()) << name;
            continue;
        }
        ASSERT_FALSE(window.isNull()) << name;
        EXPECT_FALSE(window->Timer1->isActive()) << name;
        EXPECT_FALSE(window->butPause->isHidden()) << name;
    }
}

// A Start pressed while a Pause still retunes is the user's next action:
// it runs once the retune has returned, unless a Pause came after it.
TEST_F(SpectrumAnalyzer, AStartInsideAPausesRetuneStartsOnceItHasReturned) {
    struct Case {
        float version;
        bool pausedAgain;
    };
    const Case cases[] = {{1.7f, false}, {1.5f, false}, {1.7f, true}, {1.5f, true}};
    startProgram(1.7f); // each case counts the calls from its window's opening
    for (const Case& c : cases) {
        const std::string name =
            ::testing::PrintToString(c.version) + (c.pausedAgain ? " paused again" : " started");
        reopen(c.version);
        // Below 1.7 the Pause comes inside the fifth QM_Super. The Start inside its retune,
        // QM_Normal call 2, begins a second loop, which the Pause at the twelfth QM_Super ends. At
        // 1.7 the test presses the Pause itself after Start returns.
        const bool points = c.version < 1.7f;
        fake.onCall([&](const std::string& f, int n) {
            if (f == "QM_Super" && (n == 5 || n == 12))
                window->butPause_Click();
            if (f == "QM_Normal" && n == 2) { // the Pause's retune
                window->butStart_Click();
                if (c.pausedAgain)
                    window->butPause_Click();
            }
        });
        window->butStart_Click();
        if (!points)
            window->butPause_Click();
        // A second run shows as twelve QM_Super calls for the point way, or an active Timer1 for
        // the hardware way. qWait and qWaitFor let the event loop run the Start pressed during the
        // retune.
        const auto started = [&] {
            return points ? count(fake.calls(), "QM_Super(") == 12 : window->Timer1->isActive();
        };
        if (c.pausedAgain) {
            QTest::qWait(200);
            EXPECT_FALSE(started()) << name;
        } else {
            EXPECT_TRUE(QTest::qWaitFor(started, 2000)) << name;
        }
        fake.onCall(nullptr);
        const auto calls = newCalls();
        // Started hardware cases retune three times (Start, Pause, second Start) and point cases
        // four (with the second Pause). Cases paused again retune only for the first Start and
        // Pause (2).
        EXPECT_EQ(count(calls, "QM_StartEspectro("), points ? 0 : (c.pausedAgain ? 1 : 2)) << name;
        EXPECT_EQ(count(calls, "QM_Normal("), c.pausedAgain ? 2 : (points ? 4 : 3)) << name;
        EXPECT_EQ(spectralDensity().AcquiringFlag, !points && !c.pausedAgain) << name;
        // Stops whatever the case left running before the next reopen.
        window->butPause_Click();
    }
}

TEST_F(SpectrumAnalyzer, PointSweepsAreCountedAsTheyCompleteAndACutOneIsNot) {
    open(1.5f);
    fake.setLevel(65);
    int startsRefused = 0;
    // Starts pressed inside the tenth and nine-hundredth points are refused while the loop runs.
    // The Pause at point 3 * 801 + 400 = 2803 cuts the fourth sweep after 400 points.
    fake.onCall([&](const std::string& f, int n) {
        if (f != "QM_Super")
            return;
        if (n == 10 || n == 900) {
            window->butStart_Click(); // no second loop inside the first
            startsRefused += window->sweepLoopRunning();
        }
        if (n == 3 * 801 + 400)
            window->butPause_Click();
    });
    window->butStart_Click();
    EXPECT_EQ(startsRefused, 2);
    const auto calls = newCalls();
    EXPECT_EQ(count(calls, "QM_Super("), 3 * 801 + 400);
    EXPECT_EQ(count(calls, "QM_Normal("), 2);
    EXPECT_EQ(window->MeasurementAquisitonsField->text(), "3");
    DensityCounts table;
    const auto header = readSession("Sin Nombre.3Ds", table);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Acquisitions, 3);
    // With every level at 65, each of the 801 points holds 3 in row 35, and the whole table sums
    // to 2403, so the cut sweep added no cell.
    int threes = 0;
    for (int p = 0; p <= 800; ++p)
        threes += table.at(p, 35) == 3;
    EXPECT_EQ(threes, 801);
    double total = 0;
    for (double cell : table.cells())
        total += cell;
    EXPECT_EQ(total, 3 * 801);
    EXPECT_TRUE(logsHas("Sin Nombre.spc"));
}

// The system asks the program to end (a signal) while the sweep runs point
// by point: the sweep ends after the measurement it is in, and the program
// switches off as its power button does.
TEST_F(SpectrumAnalyzer, TheProgramsCloseEndsThePointSweepAndSwitchesOff) {
    open(1.5f);
    panels->hideMainPanels();
    // The close request comes inside the fifth point; the Pause at 2 * 801 only bounds a loop that
    // would not stop.
    fake.onCall([&](const std::string& f, int n) {
        if (f == "QM_Super" && n == 5)
            panels->requestClose();
        if (f == "QM_Super" && n == 2 * 801) // a loop that never ends stops here
            window->butPause_Click();
    });
    window->butStart_Click();
    // The test waits up to a second for platform::quitRequested before checking the calls.
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::quitRequested(); }, 1000));
    flushDeletes();
    // The Start, its retune to L/R, five points, and the switch-off: the
    // closing window retunes nothing that the switch-off would only stop.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)",
                                                    "QM_Parar()", "QM_Parar()", "QM_Super(880)",
                                                    "QM_Super(880.25)", "QM_Super(880.5)", "QM_Super(880.75)",
                                                    "QM_Super(881)", "QM_Parar()", "QM_Terminate()"}));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 0);
}

TEST_F(SpectrumAnalyzer, ARangeOutsideTheBandIsKeptInsideIt) {
    startProgram(1.5f);
    // A session of 87.5 to 88.5 MHz sweeps 88 to 89 MHz, points 0 to 40. The Pause inside the 42nd
    // QM_Super comes one point into the second sweep, so one sweep is counted.
    writeSession("Low.3Ds", 0, 87.5f, 88.5f);
    openWindow();
    fake.inside("QM_Super", 42, [&] { window->butPause_Click(); });
    window->butStart_Click();
    const auto calls = newCalls();
    const auto first =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.rfind("QM_Super(", 0) == 0; });
    ASSERT_NE(first, calls.end());
    EXPECT_EQ(*first, "QM_Super(880)");       // not 875, which has no table point
    EXPECT_EQ(count(calls, "QM_Super("), 42); // points 0 to 40 are one sweep
    EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 1);
}

TEST_F(SpectrumAnalyzer, AStopBelowTheStartIsNotStarted) {
    startProgram(1.5f);
    // A stop of 89 below a start of 107 gives an empty range: the Start calls no driver function,
    // shows one prompt and stays in black and white.
    writeSession("Backwards.3Ds", 0, 107, 89);
    openWindow();
    window->butStart_Click();
    EXPECT_TRUE(newCalls().empty());
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_FALSE(spectralDensity().AcquiringFlag);
    EXPECT_TRUE(window->butStart->isHidden());
}

TEST_F(SpectrumAnalyzer, HigherWidensThePausedZoomViewInBlack) {
    startProgram(1.7f);
    writeSession("Three.3Ds", 3); // few sweeps: the zoom view is shown
    openWindow();
    ASSERT_TRUE(window->zoomViewShown());
    // Two Lowers narrow the zoom picture, and Higher then widens it. The new area, sampled every
    // seventh pixel, must have no white, and a point near the right edge must be black.
    platform::gui::PictureBox& zoom = *window->PictureZoom;
    window->btnDetail_Lower_Click();
    window->btnDetail_Lower_Click();         // about 13513 twips: Higher widens from here
    const int narrow = zoom.image().width(); // as the view shows it
    window->btnDetail_Higher_Click();
    const QImage& wide = zoom.image();
    ASSERT_GT(wide.width(), narrow + 100);
    int white = 0;
    for (int x = narrow; x < wide.width(); x += 7)
        for (int y = 0; y < wide.height(); y += 7)
            white += wide.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_EQ(white, 0);
    EXPECT_EQ(wide.pixelColor(wide.width() - 40, wide.height() / 2).name(), "#000000");
}

TEST_F(SpectrumAnalyzer, DemoPointWayOnlyShowsTheWindow) {
    open(1.5f);
    // With the demo flag set, the point way marks acquiring but measures no point; the flag is
    // cleared after the Pause.
    Module1.station().DemoFlag = "si";
    window->butStart_Click();
    EXPECT_EQ(count(newCalls(), "QM_Super("), 0);
    EXPECT_TRUE(spectralDensity().AcquiringFlag);
    window->butPause_Click();
    Module1.station().DemoFlag.clear();
}

} // namespace
