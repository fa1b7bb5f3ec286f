// The demo mode dialog (FormModoDemo), shown when no unit answered.
#include "analyzer/main/demo_mode_dialog.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPushButton>

using platform::gui::twipsRect;

namespace {

QLabel* notice(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(twipsRect(360, 300, 5160, 1260));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(panel_art::verdana(12, false));
    label->hide();
    return label;
}

QPushButton* command(QWidget* parent, const char* name, const char* text, int left) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, 1800, 1695, 450));
    button->setFont(panel_art::verdana(12, false));
    return button;
}

} // namespace

FormModoDemo::FormModoDemo() {
    setObjectName("FormModoDemo");
    setWindowTitle(QString::fromStdString(Module1.TitleText));
    setModal(true);
    setFixedSize(platform::gui::twipsSize(5880, 2580));
    Label1 = notice(this, "Label1",
                    "El software no encuentra al QM-40. Revise las conexiones RS232 y asegurese de usar el "
                    "port serie correcto (consulte al manual).");
    Label2 =
        notice(this, "Label2",
               "QM40 unit is not present. Please check RS232 connection. Be sure to use the correct port #; "
               "see the Manual.");
    Command1 = command(this, "Command1", "Modo Demo", 840);
    Command2 = command(this, "Command2", "Salir", 3360);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void FormModoDemo::Form_Load() {
    if (Module1.LanguageCode == "ES") {
        Label1->show();
        return;
    }
    Label2->show();
    Command1->setText("Demo Mode");
    Command2->setText("Exit");
}

void FormModoDemo::Command1_Click() {
    DemoChosen = true;
    Declares::QM_DemoMode();
    hide();
}

void FormModoDemo::Command2_Click() {
    hide();
}
