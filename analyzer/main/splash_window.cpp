// The splash window (Form_WaitLoad): the program's start-up.
#include "analyzer/main/splash_window.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/sondrel_pictures.h"
#include "analyzer/main/startup_log.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/language.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/pictures.h"
#include "platform/gui/twips.h"
#include "platform/pump.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using platform::gui::formLabel;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;

namespace {

// The dark colour also serves the wait text; only one spinner dash takes the lit colour at a time.
const QColor SpinnerDark(13, 1, 156);
const QColor SpinnerLit(0, 0, 255);

} // namespace

Form_WaitLoad::Form_WaitLoad(PanelStack& stack) : QWidget(nullptr), stack_(stack) {
    // The pictures must exist before Logo1 and the reset buttons name them.
    registerSondrelPictures();
    setObjectName("Form_WaitLoad");
    setWindowTitle("Sondrel");
    setFixedSize(platform::gui::twipsSize(4695, 3375));
    setPaletteColour(this, QPalette::Window, QColor(246, 247, 250));

    const platform::gui::LabelStyle waitText{panel_art::verdana(15, true), Qt::AlignCenter, SpinnerDark};
    Label1 = formLabel(this, "Label1", "Please wait,", QRect(0, 1560, 4695, 360), waitText);
    Label2 = formLabel(this, "Label2", "connecting to device...", QRect(0, 1920, 4695, 360), waitText);
    Check1 = new QCheckBox(this);
    Check1->setObjectName("Check1");
    // Ticked and hidden, so Form_Load always picks the Quibex edition.
    Check1->setChecked(true);
    Check1->hide();
    Logo1 = new platform::gui::PictureImage(this, "Logo1");
    Logo1->setPicture("Logo1");
    // Logo1 starts on the Pellar picture at 1080 twips; Form_Load swaps it for Quibex.
    Logo1->move(twipsRect(1080, 480, 0, 0).topLeft());
    Logo2 = new platform::gui::PictureImage(this, "Logo2");
    Logo2->setPicture("Logo2");
    Logo2->hide();
    for (int i = 0; i < 17; ++i) {
        // 17 dashes, each 120 twips long, every 240 twips from x 360. The last runs from 4200 to
        // 4320, inside the 4695-twip width.
        const int x = 360 + 240 * i;
        Line2[static_cast<std::size_t>(i)] = new platform::gui::LineShape(
            this, QString("Line2(%1)").arg(i), QLine(x, 3000, x + 120, 3000), 4, SpinnerDark);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // At 62 ms a step, one round of the 17 dashes takes about 1.05 s.
    Timer1->setInterval(62);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // Timer2 stops itself on its first tick, so it fires once, 100 ms after the start. By then the
    // window and spinner have had a chance to show before the driver is opened.
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    Timer1->start();
    Timer2->start();

    // The window is centred on the primary screen's free area. Without a screen it stays where it
    // was created.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Form_WaitLoad::Form_Load() {
    Module1.BrandName = Check1->isChecked() ? "Quibex" : "Pellar";
    SpinnerIndex = -1;
    const int langId = Declares::GetUserDefaultLangID();
    // Any primary language other than Spanish gives "IN".
    Module1.LanguageCode = platform::gui::primaryLanguage(langId) == platform::gui::LangSpanish ? "ES" : "IN";
    if (Module1.BrandName == "Quibex") {
        Logo1->setPicture("Logo2");
        // The Quibex logo is 261 pixels wide against 169, so it is moved left to 440 twips to fit.
        Logo1->move(platform::gui::twipsToPixels(440), Logo1->y());
    }
    qCInfo(lcStartup) << "splash loaded, language id" << Qt::hex << langId << "brand"
                      << Module1.BrandName.c_str();
}

void Form_WaitLoad::Timer1_Timer() {
    // The index wraps from 16 to 0. The first tick turns the starting -1 into 0.
    SpinnerIndex = SpinnerIndex + 1 > 16 ? 0 : SpinnerIndex + 1;
    // All the other dashes are darkened and then the current one is lit, so exactly one dash is
    // lit after each tick.
    for (std::size_t i = 0; i < Line2.size(); ++i)
        if (static_cast<int>(i) != SpinnerIndex)
            Line2[i]->setBorderColor(SpinnerDark);
    Line2[static_cast<std::size_t>(SpinnerIndex)]->setBorderColor(SpinnerLit);
}

void Form_WaitLoad::Timer2_Timer() {
    // Stopped first, so this body runs once.
    Timer2->stop();
    // Asked to end before the driver was opened: there is nothing to switch off.
    if (stack_.closeAsked()) {
        platform::requestQuit(0);
        return;
    }
    Module1.TitleText = "Sondrel";
    qCInfo(lcStartup) << "opening the driver";
    int result = 0;
    {
        // Held so that a close asked meanwhile aborts the driver's wait for the unit.
        const PumpedCalls::Scope scope(stack_.calls());
        result = Declares::QM_Init();
    }
    qCInfo(lcStartup) << "driver initialised, status" << result;
    // Asked to end meanwhile: switched off as the power button does, before the main
    // screen loads and tunes; the settings files stay as they were.
    if (stack_.closeAsked()) {
        Declares::QM_Parar();
        Declares::QM_Terminate();
        platform::requestQuit(0);
        return;
    }
    // Showing the main screen can itself end in a quit request. If it does, the splash is left as
    // it is.
    stack_.showForm1();
    if (platform::quitRequested())
        return;
    hide();
    // deleteLater, not delete: this runs inside the splash's own timer slot.
    deleteLater();
}

void Form_WaitLoad::closeEvent(QCloseEvent* event) {
    // The window never closes itself. The stack records the request, and Timer2_Timer acts on it.
    event->ignore();
    stack_.requestClose();
}

void Form_WaitLoad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(190, 195, 205));
    // The outline is pulled in by one pixel so its right and bottom edges fall inside the widget.
    // The light line at 1380 twips, from 360 to 4320, separates the logo from the wait text.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(220, 224, 232));
    p.drawLine(twipsRect(360, 1380, 3960, 0).topLeft(), twipsRect(360, 1380, 3960, 0).topRight());
}
