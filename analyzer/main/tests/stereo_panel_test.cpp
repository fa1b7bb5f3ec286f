// The stereo readouts panel against the fake driver: the value labels, the
// digits against the stored results, the pilot reference capture, the
// resets and demo mode. The refreshes are called directly.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/stereo_rules.h"
#include "analyzer/main/tests/digit_reading.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/picture_button.h"

#include <QLabel>
#include <QTimer>

namespace {

// The lit colours the digit checks compare against: the pilot error and level digits light in
// Green, the noise, distortion and separation digits in Red.
const QColor Green(0, 255, 0);
const QColor Red(253, 23, 35);

// Each test starts from one stored station, preset 5 named RADIO UNO at "981", so every retune the
// panel asks for reads QM_Normal(981, ...).
class StereoPanel : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // Written before start() so that the start-up reads these settings rather than whatever an
        // earlier test left in the folder.
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
    }

    // The four timers are stopped after the first tune so that a panel refresh runs only when a
    // test calls one; a timer tick between setting the fake's data and reading the digits would
    // otherwise change what is checked.
    void startUnit() {
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        for (QTimer* t :
             {panels->formB().Timer2, panels->formB().Timer3, panels->form1().Timer1, panels->form1().Timer4})
            t->stop();
    }

    Form_C& c() { return panels->formC(); }
    StationRecord& station() { return Module1.station(); }

    // Outputs 6 to 12: pilot error, pilot level, noise L and R, separation
    // L and R, distortion.
    void stereo(float error, float level, float noiseL = 0, float noiseR = 0, float sepL = 0, float sepR = 0,
                float distortion = 0) {
        // Every other output stays 0, and setData replaces the whole array, so a call leaves no
        // value behind from the one before it.
        std::array<float, 16> o{};
        o[Declares::OutputPilotError] = error;
        o[Declares::OutputPilotLevel] = level;
        o[Declares::OutputNoiseLeft] = noiseL;
        o[Declares::OutputNoiseRight] = noiseR;
        o[Declares::OutputSeparationLeft] = sepL;
        o[Declares::OutputSeparationRight] = sepR;
        o[Declares::OutputDistortion] = distortion;
        fake.setData(o);
    }

    // Command4 draws the pilot error digits, Command6 the pilot level, Command11 the noise,
    // Command13 the distortion, and Command1 the labels and the separation digits, as the tests
    // below drive them one by one.
    void refreshAll() {
        c().Command4();
        c().Command6();
        c().Command11();
        c().Command13();
        c().Command1();
    }

    // The sign comes from two lines of SSPanel5: if Line147 is unlit the sign reads '?', otherwise
    // a lit Line148 gives '+' and an unlit one '-'. The three green digits follow, so an error of
    // 2.5 reads "+ 25".
    std::string pilotError() {
        const bool plus = c().SSPanel5->lineColor("Line148") == Green;
        const char sign = c().SSPanel5->lineColor("Line147") != Green ? '?' : plus ? '+' : '-';
        return sign + shownDigits(c(), u"Command3", 1, 3, Green);
    }
    std::string pilotLevel() { return shownDigits(c(), u"Command5", 1, 3, Green); }
    std::string noise() { return shownDigits(c(), u"Command10", 1, 4, Red); }
    std::string distortion() { return shownDigits(c(), u"Command12", 1, 3, Red); }
    std::string separation() { return shownDigits(c(), u"Command2", 1, 4, Red); }

    FakeDriver fake;
};

// Both frequency-error labels take the same input, through setData for the 19K label and
// setDataRDS for the 57K label. A level of 0.3 blanks them to "----" while 0.31 shows the value,
// so the cut-off lies between the two. A zero error shows no sign, but 0.04 rounds to "+0,0" and
// keeps its sign.
TEST_F(StereoPanel, ErrorLabelsSignTheirValueAndGoBlankWithoutTheirSignal) {
    startUnit();
    struct Case {
        float error;
        float level;
        const char* text;
    };
    const Case cases[] = {{0.0f, 1.0f, "0,0"},  {2.5f, 1.0f, "+2,5"},  {-150.0f, 1.0f, "-150,0"},
                          {2.5f, 0.3f, "----"}, {2.5f, 0.31f, "+2,5"}, {0.04f, 5.0f, "+0,0"}};
    for (const Case& k : cases) {
        stereo(k.error, k.level);
        fake.setDataRDS(k.error, k.level);
        c().Command1();
        EXPECT_EQ(c().Label_19K_FrecError->text().toStdString(), k.text) << k.error << " " << k.level;
        EXPECT_EQ(c().Label_57K_FrecError->text().toStdString(), k.text) << k.error << " " << k.level;
    }
    // The last case fed a level of 5 to the RDS input, and this label keeps it.
    EXPECT_EQ(c().Label_RDSLevel->text(), "5,0");
    // The labels round to one decimal (4.27 gives "4,3", -70.04 gives "-70,0"), except distortion,
    // which keeps two (0.347 gives "0,35").
    stereo(1, 4.27f, -65.5f, -70.04f, 30.7f, 41, 0.347f);
    c().Command1();
    EXPECT_EQ(c().Label_PilotLevel->text(), "4,3");
    EXPECT_EQ(c().Label_LeftNoise->text(), "-65,5");
    EXPECT_EQ(c().Label_RightNoise->text(), "-70,0");
    EXPECT_EQ(c().Label_ChannelSep_Left->text(), "30,7");
    EXPECT_EQ(c().Label_HarmonicDistortion->text(), "0,35");
}

// The digits hold tenths without a point: 2.5 is 25, right-aligned behind the sign with blanks
// before it. Anything past three digits stops at 999, so -150 gives "-999".
TEST_F(StereoPanel, PilotDigitsShowTenthsWithSignAndBlankLeadingPlaces) {
    startUnit();
    struct Case {
        float error;
        const char* shown;
    };
    const Case cases[] = {{0.0f, "+  0"}, {2.5f, "+ 25"},  {-12.5f, "-125"}, {-150.0f, "-999"},
                          {0.7f, "+  7"}, {-0.3f, "-  3"}, {99.9f, "+999"}};
    for (const Case& k : cases) {
        stereo(k.error, 1);
        c().Command4();
        EXPECT_EQ(pilotError(), k.shown) << k.error;
    }
    struct Level {
        float level;
        const char* shown;
    };
    // Level digits are tenths as well, but 4.27 shows 42, not 43: the tenths are cut off, not
    // rounded.
    const Level levels[] = {{10.0f, "100"}, {0.3f, "  3"}, {4.27f, " 42"}, {0.0f, "  0"}};
    for (const Level& k : levels) {
        stereo(0, k.level);
        c().Command6();
        EXPECT_EQ(pilotLevel(), k.shown) << k.level;
    }
    // With no pilot the label goes blank while the digits keep the error.
    stereo(2.5f, 0.2f);
    // Command4 updates the digits and Command1 the label, so the two can disagree: the label
    // blanks below the pilot level, while the digits still show the error.
    c().Command4();
    c().Command1();
    EXPECT_EQ(c().Label_19K_FrecError->text(), "----");
    EXPECT_EQ(pilotError(), "+ 25");
}

// The two noise readouts are two digits each, left then right. Each shows the size of the more
// negative of the live and stored values. A stored "xx" or "0" counts as nothing stored, and -120
// stops at 99.
TEST_F(StereoPanel, NoiseDigitsShowTheLowerOfLiveAndStoredAsNumbers) {
    startUnit();
    struct Case {
        const char* stored;
        float live;
        const char* shown;
    };
    const Case cases[] = {
        {"xx", -65.5f, "65"},  // nothing stored
        {"0", -40.2f, "40"},   // "0" stands only for a live 0
        {"-70", 0.0f, "70"},   // a live 0 shows the stored value
        {"-70", -72.3f, "72"}, // the live value is lower
        {"-70", -65.5f, "70"}, // the stored value is lower
        // Compared as texts, "-9.5" came after "-65" and won.
        {"-65", -9.5f, "65"},
        {"-9", -65.5f, "65"},
        {"xx", -120.0f, "99"},
    };
    for (const Case& k : cases) {
        // Both sides get the same stored and live values, which is why the expected text is the
        // two-digit answer written twice.
        station().NoiseLeft = k.stored;
        station().NoiseRight = k.stored;
        stereo(0, 1, k.live, k.live);
        c().Command11();
        EXPECT_EQ(noise(), std::string(k.shown) + k.shown) << k.stored << " " << k.live;
    }
}

// Distortion digits are hundredths (1.27 gives 127) and show the higher of the live and stored
// values. A negative live value is shown by its size on the digits, while the label keeps the
// minus sign.
TEST_F(StereoPanel, DistortionAndSeparationDigitsShowTheHigherOfLiveAndStored) {
    startUnit();
    struct Case {
        float live;
        const char* stored;
        const char* shown;
        const char* label;
    };
    const Case cases[] = {
        {0.05f, "0", "005", "0,05"},
        {0.35f, "0", "035", "0,35"},
        {1.27f, "0", "127", "1,27"},
        {0.35f, "150", "150", "0,35"},
        {-0.35f, "x", "035", "-0,35"},
        // Ten per cent and more stops at 9.99; the label keeps the value.
        {12.34f, "0", "999", "12,34"},
        {10.0f, "0", "999", "10,00"},
        {9.99f, "0", "999", "9,99"},
    };
    for (const Case& k : cases) {
        station().Distortion = k.stored;
        stereo(0, 1, 0, 0, 0, 0, k.live);
        c().Command13();
        c().Command1();
        EXPECT_EQ(distortion(), k.shown) << k.live;
        EXPECT_EQ(c().Label_HarmonicDistortion->text().toStdString(), k.label) << k.live;
    }

    // With 35 stored, the higher values are 35 on the left (against 30.7) and 40 on the right
    // (against 40.2), giving "3540". The label still shows the live 30.7.
    station().SeparationLeft = "35";
    station().SeparationRight = "35";
    stereo(0, 1, 0, 0, 30.7f, 40.2f);
    c().Command1();
    EXPECT_EQ(separation(), "3540");
    EXPECT_EQ(c().Label_ChannelSep_Left->text(), "30,7");
    // Left now compares 0 stored against 150 live and stops at 99; right keeps 35 stored against
    // 7.9 live, giving "9935".
    station().SeparationLeft = "0";
    stereo(0, 1, 0, 0, 150, 7.9f);
    c().Command1();
    EXPECT_EQ(separation(), "9935");
}

// With CaptureState "si" and ReferenceShown "si", a refresh moves the state to "sisi". The digits
// then hold the reference from Qm-res.dat while the labels keep following the live values.
TEST_F(StereoPanel, ArmedCaptureFreezesThePilotDigitsAtTheReferenceWhileLabelsMove) {
    startUnit();
    // The reference file holds a flag line, then the error, then the level. The padded " 18 "
    // still reads as 18, which shows as "180" in tenths, and -12.5 shows as "-125".
    dir.write("Qm-res.dat", "1\r\n-12.5\r\n 18 \r\n");
    station().CaptureState = "si";
    station().ReferenceShown = "si";
    for (const float live : {3.0f, -4.5f}) {
        stereo(live, 5 + live);
        c().Command4();
        c().Command6();
        c().Command1();
        EXPECT_EQ(station().CaptureState, "sisi");
        EXPECT_EQ(pilotError(), "-125");
        EXPECT_EQ(pilotLevel(), "180");
        EXPECT_EQ(c().Label_19K_FrecError->text(), stereo_rules::errorLabel(live, 5 + live));
        EXPECT_EQ(c().Label_PilotLevel->text(), stereo_rules::oneDecimal(5 + live));
    }
    // Cleared: the digits follow the live values again.
    station().ReferenceShown.clear();
    stereo(2.5f, 4.27f);
    c().Command4();
    c().Command6();
    EXPECT_EQ(pilotError(), "+ 25");
    EXPECT_EQ(pilotLevel(), " 42");
    EXPECT_EQ(c().HeldPilotError, "2.5");
}

// A reference file cut short reads its missing values as 0: "-4" with no level gives "- 40" and "
// 0". No file at all gives zeros for both, and the capture still moves to "sisi".
TEST_F(StereoPanel, ArmedCaptureWithAShortOrMissingReferenceReadsZeros) {
    startUnit();
    const struct {
        const char* file; // nullptr: no file
        const char* error;
        const char* level;
    } cases[] = {{"1\r\n-4\r\n", "- 40", "  0"}, {"1\r\n", "+  0", "  0"}, {nullptr, "+  0", "  0"}};
    for (const auto& k : cases) {
        if (k.file)
            dir.write("Qm-res.dat", k.file);
        else
            std::filesystem::remove(std::filesystem::path(dir.path()) / "Qm-res.dat");
        station().CaptureState = "si";
        station().ReferenceShown = "si";
        stereo(7, 7);
        c().Command4();
        c().Command6();
        EXPECT_EQ(station().CaptureState, "sisi");
        EXPECT_EQ(pilotError(), k.error) << (k.file ? k.file : "no file");
        EXPECT_EQ(pilotLevel(), k.level);
    }
}

// Each reset image shows ResA while held down and ResN on release. The release stops the unit,
// sends the reset of its kind (1, 2 or 3), stops twice more and retunes to 98.1. It then reloads
// the stored fields and restarts Timer2, which startUnit had stopped.
TEST_F(StereoPanel, ResetsStopResetStopAndRetuneWithTheStoredFieldsCleared) {
    startUnit();
    struct Case {
        void (Form_C::*down)();
        void (Form_C::*up)();
        platform::gui::PictureImage* Form_C::*button;
        int kind;
    };
    const Case cases[] = {
        {&Form_C::Image_Reset1_MouseDown, &Form_C::Image_Reset1_MouseUp, &Form_C::Image_Reset1, 1},
        {&Form_C::Image2_MouseDown, &Form_C::Image2_MouseUp, &Form_C::Image2, 2},
        {&Form_C::Image3_MouseDown, &Form_C::Image3_MouseUp, &Form_C::Image3, 3}};
    for (const Case& k : cases) {
        station().NoiseLeft = station().NoiseRight = "-70";
        station().Distortion = "150";
        station().SeparationLeft = station().SeparationRight = "35";
        // Only the commands sent after this count belong to this pass of the loop.
        const std::size_t before = fake.commands().size();
        (c().*k.down)();
        EXPECT_EQ((c().*k.button)->picture(), "ResA");
        (c().*k.up)();
        EXPECT_EQ((c().*k.button)->picture(), "ResN");
        const std::vector<std::string> all = fake.commands();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  (std::vector<std::string>{"QM_Parar()", "QM_Reset(" + std::to_string(k.kind) + ")",
                                            "QM_Parar()", "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));
        // No result file for 98.1: every stored field reads as none.
        EXPECT_EQ(station().NoiseLeft, "xx");
        EXPECT_EQ(station().Distortion, "0");
        EXPECT_EQ(station().SeparationRight, "0");
        EXPECT_TRUE(panels->formB().Timer2->isActive());
    }
}

// A second reset asked for while the first is still inside QM_Reset does not nest inside it. The
// first sequence of five commands completes, and the second runs only later from the event loop,
// hence the wait for ten commands.
TEST_F(StereoPanel, AResetAskedForInsideAResetsDriverCallFollowsIt) {
    startUnit();
    // The command history is cleared so the start-up's own commands do not appear in the exact
    // lists compared below.
    fake.reset();
    fake.inside("QM_Reset", 1, [this] { c().Image2_MouseUp(); });
    c().Image_Reset1_MouseUp();
    const std::vector<std::string> one{"QM_Parar()", "QM_Reset(1)", "QM_Parar()", "QM_Parar()",
                                       "QM_Normal(981, 0, 0, 0, 0)"};
    EXPECT_EQ(fake.commands(), one);
    ASSERT_TRUE(QTest::qWaitFor([this] { return fake.commands().size() == 10; }, 2000));
    std::vector<std::string> both = one;
    both.insert(both.end(),
                {"QM_Parar()", "QM_Reset(2)", "QM_Parar()", "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"});
    EXPECT_EQ(fake.commands(), both);
}

// In demo mode every digit shows a fixed value, whatever the driver or the reference gives. The
// capture state stays at "si" and is not moved on to "sisi".
TEST_F(StereoPanel, DemoDigitsShowTheirFixedValues) {
    dir.write("Qm-res.dat", "1\r\n-12.5\r\n 18 \r\n");
    startUnit();
    station().DemoFlag = "si";
    station().CaptureState = "si";
    station().ReferenceShown = "si";
    stereo(-3, 0.1f, -20, -20, 10, 10, 5);
    refreshAll();
    EXPECT_EQ(pilotError(), "+  5");
    EXPECT_EQ(pilotLevel(), "100");
    EXPECT_EQ(noise(), "7072");
    EXPECT_EQ(distortion(), "127");
    EXPECT_EQ(separation(), "4545");
    EXPECT_EQ(station().CaptureState, "si");
    // The labels show what the driver gives.
    EXPECT_EQ(c().Label_LeftNoise->text(), "-20,0");
}

// A newly built Form_C has every digit dark but its fixed mark lines lit, and the reset images at
// rest in their 36 by 24 size.
TEST_F(StereoPanel, FreshPanelIsDarkWithItsMarksLit) {
    startUnit();
    Form_C fresh(*panels);
    EXPECT_EQ(shownDigits(fresh, u"Command3", 1, 3, Green), "   ");
    EXPECT_EQ(shownDigits(fresh, u"Command10", 1, 4, Red), "    ");
    EXPECT_EQ(fresh.SSPanel5->lineColor("Line138"), Green);
    EXPECT_EQ(fresh.SSPanel30->lineColor("Line60"), Red);
    EXPECT_EQ(fresh.LitColor, QColor::fromRgb(65280));
    EXPECT_EQ(fresh.Image2->picture(), "ResN");
    EXPECT_EQ(fresh.Image2->size(), QSize(36, 24));
}

// Each parameter pairs a locale name with the pilot-level caption expected: Spanish for es_ES and
// pt_BR, English for en_US and de_DE.
class StereoLanguage : public StereoPanel,
                       public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(StereoLanguage, CaptionsFollowTheLanguageAndEveryTextFits) {
    // Set before startUnit so the panel is built with this locale's captions.
    QLocale::setDefault(QLocale(GetParam().first));
    startUnit();
    EXPECT_EQ(c().Label_NivelPiloto->text(), GetParam().second);
    // The widest values the labels show.
    stereo(-999.9f, 99.9f, -99.9f, -99.9f, 99.9f, 99.9f, 99.99f);
    fake.setDataRDS(-999.9f, 99.9f);
    c().Command1();
    // Each label's text is measured with its own alignment, plus word wrap where it wraps, inside
    // its contents rectangle. It must fit both ways, and the label's bottom must lie within the
    // panel.
    for (const QLabel* label : c().findChildren<QLabel*>()) {
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
        EXPECT_LE(needed.width(), label->contentsRect().width()) << label->objectName().toStdString();
        EXPECT_LE(needed.height(), label->contentsRect().height()) << label->objectName().toStdString();
        EXPECT_LE(label->geometry().bottom(), c().height()) << label->objectName().toStdString();
    }
    // The digit panels must also lie within the panel's height.
    for (const QWidget* panel : c().findChildren<DigitPanel*>())
        EXPECT_LE(panel->geometry().bottom(), c().height()) << panel->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, StereoLanguage,
                         ::testing::Values(std::pair{"es_ES", "Nivel tono piloto"},
                                           std::pair{"pt_BR", "Nivel tono piloto"},
                                           std::pair{"en_US", "Pilot Level"},
                                           std::pair{"de_DE", "Pilot Level"}));

} // namespace
