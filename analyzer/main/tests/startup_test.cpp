// Start-up against the fake driver: the splash, the unit or the demo
// choice, the settings and summary files, and the stacking of the panels.
#include "analyzer/main/demo_mode_dialog.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_wait_notice.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/picture_button.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const char* const Settings = "17\r\n2.5\r\n0\r\n1\r\n1\r\n0\r\n0\r\n3\r\n";
const char* const Summary = "98.5\r\n-12.25\r\n-12.5\r\n3.2\r\n2.53125\r\n2.75\r\n0\r\n4\r\n2\r\n\r\n";

// What the not-present dialog showed when it came up.
struct DialogSeen {
    bool opened = false;
    bool spanishShown = false;
    bool englishShown = false;
    QString demoCaption;
    QString exitCaption;
};

// Answers the not-present dialog with the chosen button once it is up.
void answerDialog(bool demo, DialogSeen& seen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, demo, &seen] {
        auto* dialog = qobject_cast<FormModoDemo*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.opened = true;
        seen.spanishShown = dialog->Label1->isVisible();
        seen.englishShown = dialog->Label2->isVisible();
        seen.demoCaption = dialog->Command1->text();
        seen.exitCaption = dialog->Command2->text();
        (demo ? dialog->Command1 : dialog->Command2)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

class Startup : public StartupFixture {
protected:
    FakeDriver fake;
};

struct LanguageCase {
    const char* locale;
    int langId;
    const char* languageCode;
    bool spanishDialog;
    const char* demoCaption;
    const char* exitCaption;
    const char* topPanelCaption;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.locale;
}

class NoUnit : public Startup, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(NoUnit, DialogSpeaksTheUsersLanguageAndExitEndsWithoutTouchingAFile) {
    const LanguageCase& c = GetParam();
    QLocale::setDefault(QLocale(c.locale));
    ASSERT_EQ(Declares::GetUserDefaultLangID(), c.langId);
    dir.write("qm-40.dat", Settings);
    dir.write("normal.qm", Summary);
    const auto before = files();
    fake.setHardwareVersion(0.0f);
    DialogSeen seen;
    answerDialog(false, seen);

    start();

    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(Module1.LanguageCode, c.languageCode);
    EXPECT_EQ(seen.spanishShown, c.spanishDialog);
    EXPECT_EQ(seen.englishShown, !c.spanishDialog);
    EXPECT_EQ(seen.demoCaption, c.demoCaption);
    EXPECT_EQ(seen.exitCaption, c.exitCaption);
    EXPECT_EQ(panels->form1().Label_NivelDeModulacion->text(), c.topPanelCaption);

    EXPECT_TRUE(platform::quitRequested());
    EXPECT_EQ(platform::quitExitCode(), 0);
    EXPECT_EQ(fake.commands(),
              (std::vector<std::string>{"QM_Init()", "QM_getHardwareVersion()", "QM_Terminate()"}));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(panels->isHidden());
    EXPECT_FALSE(firstTuneDone());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NoUnit,
    ::testing::Values(
        LanguageCase{"es_ES", 0x0C0A, "ES", true, "Modo Demo", "Salir", "Porcentaje de modulacion [%]"},
        LanguageCase{"pt_BR", 0x0416, "IN", false, "Demo Mode", "Exit", "Porcentaje de modulacion [%]"},
        LanguageCase{"en_US", 0x0409, "IN", false, "Demo Mode", "Exit", "Modulation level [%]"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.locale); });

TEST_F(Startup, DemoChoiceRunsOnInDemoMode) {
    fake.setHardwareVersion(0.0f);
    DialogSeen seen;
    answerDialog(true, seen);

    start();

    ASSERT_TRUE(seen.opened);
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_TRUE(firstTuneDone());
    const StationRecord& station = Module1.station();
    EXPECT_EQ(station.DemoFlag, "si");
    EXPECT_EQ(station.HardwareText, "0");
    EXPECT_EQ(Module1.HardwareVersion, 0.0f);
    // Once from the dialog's button, once from the top panel's load.
    EXPECT_EQ(fake.commands(),
              (std::vector<std::string>{"QM_Init()", "QM_getHardwareVersion()", "QM_DemoMode()",
                                        "QM_DemoMode()", "QM_setSintoMode(0)"}));
}

TEST_F(Startup, UnitPresentLoadsTheSettingsAndStacksThePanels) {
    dir.write("qm-40.dat", Settings);
    dir.write("normal.qm", Summary);
    const auto before = files();
    fake.setHardwareVersion(1.7f);

    start();

    ASSERT_TRUE(firstTuneDone());
    EXPECT_TRUE(prompts.seen.empty());
    // No presets: the first tune is that of the tuning position, 87.5 MHz.
    EXPECT_EQ(fake.commands(),
              (std::vector<std::string>{"QM_Init()", "QM_getHardwareVersion()", "QM_setSintoMode(0)",
                                        "QM_Parar()", "QM_Normal(875, 0, 0, 0, 1)"}));
    EXPECT_EQ(Module1.TitleText, "Sondrel");
    EXPECT_EQ(QCoreApplication::instance()->property("HelpFile").toString(), "qm-40.hlp");
    EXPECT_EQ(Module1.BrandName, "Quibex");
    EXPECT_FLOAT_EQ(Module1.HardwareVersion, 1.7f);

    const StationRecord& station = Module1.station();
    EXPECT_EQ(station.HardwareText, "1.7");
    EXPECT_EQ(station.DemoFlag, "");
    EXPECT_EQ(station.Band, "FM");
    EXPECT_EQ(station.PresetNumber, "1");
    EXPECT_EQ(station.FieldCorrection, "25");
    EXPECT_EQ(station.CaptureState, "0");
    // The load's "5" and "1", moved on by the first tune.
    EXPECT_EQ(station.ModulationText, "0");
    EXPECT_EQ(station.TunerModeSet, "00");
    // Nothing but element 0 is ever the current station.
    EXPECT_EQ(&station, &Module1.Stations[0]);
    EXPECT_EQ(Module1.Stations[1].Band, "");

    Form1& top = panels->form1();
    EXPECT_EQ(top.CorrectionLineText, "2.5");
    EXPECT_EQ(top.ResizeState, 2);
    EXPECT_EQ(top.Image_Average->picture(), "msN");
    EXPECT_EQ(top.Image6->picture(), "PeakN");
    EXPECT_EQ(top.Image7->picture(), "MinN");
    EXPECT_EQ(top.Image_Power->picture(), "PowerN");
    EXPECT_EQ(top.Image9->picture(), "MinN");
    EXPECT_TRUE(top.Label1->isHidden());
    EXPECT_TRUE(top.Label_Bad_CarrierDev->isHidden());

    Form_D& tools = panels->formD();
    EXPECT_EQ(tools.Text1->text(), "2.531");
    EXPECT_EQ(tools.Text2->text(), "98");
    EXPECT_EQ(tools.Text3->text(), "4");
    EXPECT_EQ(tools.Text4->text(), "2");

    // Each panel under the one before, all 1024 pixels wide; the stereo panel
    // tall enough for its digits.
    const StackedPanel* order[] = {&top, &panels->formB(), &panels->formC(), &tools};
    const int tops[] = {0, 3090, 5370, 7410};
    const QRect pixels[] = {{0, 0, 1024, 206}, {0, 206, 1024, 152}, {0, 358, 1024, 136}, {0, 494, 1024, 163}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(order[i]->twipsTop(), tops[i]) << order[i]->objectName().toStdString();
        EXPECT_EQ(order[i]->geometry(), pixels[i]) << order[i]->objectName().toStdString();
        EXPECT_FALSE(order[i]->isHidden()) << order[i]->objectName().toStdString();
    }
    EXPECT_FALSE(panels->isHidden());
    EXPECT_EQ(panels->size(), QSize(1024, 657));
    // The wait notice stood where the tuning panel goes until the first tune.
    const Form3& notice = panels->form3();
    EXPECT_TRUE(notice.isHidden());
    EXPECT_EQ(notice.twipsTop(), 3090);

    EXPECT_TRUE(QTest::qWaitFor([this] { return splash.isNull(); }, 1000));
    EXPECT_EQ(files(), before);
}

// The splash closed from the window manager while the driver starts: the
// program does not just vanish with the unit running, nor wait for the
// driver's search for the unit to run out; it switches off as the power
// button does before the main screen loads, the settings as they were.
TEST_F(Startup, ClosingTheSplashDuringTheDriversStartSwitchesOffBeforeTheMainScreen) {
    dir.write("qm-40.dat", Settings);
    fake.setHardwareVersion(1.7f);
    fake.inside("QM_Init", 1, [this] { splash->close(); });

    start();

    ASSERT_TRUE(platform::quitRequested());
    EXPECT_EQ(platform::quitExitCode(), 0);
    // Nothing is asked of the unit and nothing tuned.
    EXPECT_EQ(fake.commands(),
              (std::vector<std::string>{"QM_Init()", "QM_Abort()", "QM_Parar()", "QM_Terminate()"}));
    EXPECT_EQ(dir.read("qm-40.dat"), Settings);
}

// A tool hides the panels before its window is up; a print preview closed
// in that moment was the last window shown, and Qt ended the program there
// without its switch-off.
TEST_F(Startup, TheLastShownWindowClosingWhileAToolOpensDoesNotEndTheProgram) {
    fake.setHardwareVersion(1.7f);
    start();
    ASSERT_TRUE(firstTuneDone());
    auto* preview = new QWidget(nullptr, Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    panels->hideMainPanels();
    ASSERT_TRUE(panels->isHidden());

    QTimer::singleShot(0, preview, [preview] { preview->close(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_FALSE(platform::quitRequested());
    const std::vector<std::string> commands = fake.commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "QM_Terminate()"), 0);
}

TEST_F(Startup, StartsWithoutItsFilesAndCreatesNone) {
    fake.setHardwareVersion(1.5f);

    start();

    ASSERT_TRUE(firstTuneDone());
    const StationRecord& station = Module1.station();
    EXPECT_EQ(station.PresetNumber, "1");
    EXPECT_EQ(station.FieldCorrection, "0");
    EXPECT_EQ(panels->form1().CorrectionLineText, "0");
    for (const QLabel* field :
         {panels->formD().Text1, panels->formD().Text2, panels->formD().Text3, panels->formD().Text4})
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
    EXPECT_TRUE(files().empty());
}

TEST_F(Startup, ResizesRestackFromFormOneAndTuneOnlyOnce) {
    fake.setHardwareVersion(1.7f);
    start();
    ASSERT_TRUE(firstTuneDone());
    Form1& top = panels->form1();
    const auto tuned = fake.commands();

    // Minimised and restored from outside after the first tune: neither the
    // notice nor a second recall.
    panels->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(panels->form3().isHidden());
    panels->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(panels->form3().isHidden());
    EXPECT_EQ(fake.commands(), tuned);
    EXPECT_EQ(top.ResizeState, 2);

    // The panel's own minimise: the panels below stay hidden while minimised,
    // and the restore stacks them again under Form1 wherever it stands.
    top.ResizeState = 1;
    for (QWidget* panel : {static_cast<QWidget*>(&panels->formB()), static_cast<QWidget*>(&panels->formC()),
                           static_cast<QWidget*>(&panels->formD())})
        panel->hide();
    panels->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(top.ResizeState, 0);
    EXPECT_TRUE(panels->formB().isHidden());
    top.setTwipsTop(150);
    panels->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(fake.commands(), tuned);
    EXPECT_TRUE(panels->form3().isHidden());
    EXPECT_FALSE(panels->formB().isHidden());
    EXPECT_EQ(panels->formB().twipsTop(), 3240);
    EXPECT_EQ(panels->formC().twipsTop(), 5520);
    EXPECT_EQ(panels->formD().twipsTop(), 7560);
}

TEST_F(Startup, WindowFollowsThePanelsVisibility) {
    fake.setHardwareVersion(1.7f);
    start();
    ASSERT_FALSE(panels->isHidden());

    for (QWidget* panel : {static_cast<QWidget*>(&panels->form1()), static_cast<QWidget*>(&panels->formB()),
                           static_cast<QWidget*>(&panels->formC()), static_cast<QWidget*>(&panels->formD())})
        panel->hide();
    EXPECT_TRUE(panels->isHidden());
    panels->formC().showPanel();
    EXPECT_FALSE(panels->isHidden());
    EXPECT_TRUE(panels->form1().isHidden());
}

TEST_F(Startup, SplashPicksTheMakersEditionAndTurnsItsSpinner) {
    makeWindows();
    splash->Timer1->stop();
    splash->Timer2->stop();
    splash->Form_Load();

    EXPECT_EQ(Module1.BrandName, "Quibex");
    EXPECT_EQ(Module1.LanguageCode, "ES");
    EXPECT_EQ(splash->Logo1->picture(), "Logo2");
    EXPECT_EQ(splash->Logo1->geometry(), QRect(29, 32, 261, 51));
    EXPECT_EQ(splash->SpinnerIndex, -1);

    const auto litSegments = [this] {
        std::vector<int> lit;
        for (int i = 0; i < 17; ++i) {
            const QColor c = splash->Line2[static_cast<std::size_t>(i)]->borderColor();
            if (c == QColor(0, 0, 255))
                lit.push_back(i);
            else
                EXPECT_EQ(c, QColor(13, 1, 156)) << i;
        }
        return lit;
    };
    splash->Timer1_Timer();
    EXPECT_EQ(litSegments(), std::vector<int>{0});
    for (int i = 0; i < 16; ++i)
        splash->Timer1_Timer();
    EXPECT_EQ(litSegments(), std::vector<int>{16});
    splash->Timer1_Timer();
    EXPECT_EQ(splash->SpinnerIndex, 0);
    EXPECT_EQ(litSegments(), std::vector<int>{0});
}

} // namespace
