// The demo mode dialog (FormModoDemo), shown when no unit answered.
#include "analyzer/main/demo_mode_dialog.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPushButton>

using platform::gui::formButton;
using platform::gui::formLabel;

namespace {

// The notices in both languages share a place; the language shows one.
constexpr QRect NoticePlace(360, 300, 5160, 1260);
// Both buttons share this top, below the notice place, which ends at 300 + 1260 = 1560 twips; with
// their 450 height they end at 2250, inside the dialog's 2580.
constexpr int CommandTop = 1800;

} // namespace

// Builds both notices in the same place and leaves them hidden, with Spanish button captions;
// nothing is shown in either language until Form_Load picks one.
FormModoDemo::FormModoDemo() {
    setObjectName("FormModoDemo");
    setWindowTitle(QString::fromStdString(Module1.TitleText));
    setModal(true);
    setFixedSize(platform::gui::twipsSize(5880, 2580));
    const QFont font = panel_art::verdana(12, false);
    Label1 =
        formLabel(this, "Label1",
                  "El software no encuentra al QM-40. Revise las conexiones RS232 y asegurese de usar el "
                  "port serie correcto (consulte al manual).",
                  NoticePlace, {.font = font, .wordWrap = true});
    Label2 = formLabel(this, "Label2",
                       "QM40 unit is not present. Please check RS232 connection. Be sure to use the correct "
                       "port #; see the Manual.",
                       NoticePlace, {.font = font, .wordWrap = true});
    // Hidden here because the two labels overlap exactly; showing both would draw one text over
    // the other.
    Label1->hide();
    Label2->hide();
    Command1 = formButton(this, "Command1", "Modo Demo", QRect(840, CommandTop, 1695, 450), {.font = font});
    Command2 = formButton(this, "Command2", "Salir", QRect(3360, CommandTop, 1695, 450), {.font = font});
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Only the code "ES" keeps the Spanish notice and captions. Any other code, including an empty
// one, shows the English notice and renames both buttons.
void FormModoDemo::Form_Load() {
    if (Module1.LanguageCode == "ES") {
        Label1->show();
        return;
    }
    Label2->show();
    Command1->setText("Demo Mode");
    Command2->setText("Exit");
}

// DemoChosen is the only record of which button closed the dialog. It is set before demo mode
// starts and before the dialog hides.
void FormModoDemo::Command1_Click() {
    DemoChosen = true;
    Declares::QM_DemoMode();
    hide();
}

// Exit only hides the dialog, so DemoChosen keeps whatever value it already had, false unless demo
// mode was chosen.
void FormModoDemo::Command2_Click() {
    hide();
}
