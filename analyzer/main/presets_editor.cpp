// The presets and general options editor (Form_bSetMemories).
#include "analyzer/main/presets_editor.h"

#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/presets_file.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QValidator>

using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;

namespace {

// The window's sizes in twips: it opens at WideWidth, and SSCommand19_Click then switches it
// between NarrowWidth (presets only) and WideWidth (presets and general options).
constexpr int DesignHeight = 3615;
constexpr int NarrowWidth = 4445;
constexpr int WideWidth = 7700;
constexpr int TitleHeight = 330;
// Preset buttons in two rows of eight.
constexpr int PresetLeft = 165;
// Each button is 465 twips wide with a 60-twip gap. Button k sits at PresetLeft + (k-1)%8*525 in
// row (k-1)/8, so k=10 lands at left 690 and top 1500.
constexpr int PresetPitch = 525;
constexpr int PresetRows[] = {1050, 1500};
// Past NarrowWidth (4445), so the whole options column is cut off while the window is narrow.
constexpr int OptionsLeft = 4560;

// Text colour that Command5 gives a preset button whose slot holds no frequency.
const QColor EmptyPresetColor(0x80, 0x80, 0x80);

// The preset buttons' keys without a text colour of their own: the palette
// gives it, normal or grey.
constexpr char PresetButtonStyle[] = "QPushButton { border: 1px solid rgb(20, 24, 30); border-radius: 3px;"
                                     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                     " stop:0 rgb(226, 229, 234), stop:1 rgb(170, 176, 185)); }"
                                     "QPushButton:pressed { background: rgb(160, 166, 175); }";

// A check box in the options column at height `top`, with a fixed 3075x315-twip box, a 10-pixel
// condensed font and the caption colour for its text.
QCheckBox* optionBox(QWidget* parent, const char* name, const char* text, int top) {
    auto* box = formControl<QCheckBox>(parent, name, QRect(OptionsLeft, top, 3075, 315), text);
    QFont font("DejaVu Sans Condensed");
    font.setPixelSize(10);
    box->setFont(font);
    setPaletteColour(box, QPalette::WindowText, panel_art::CaptionColor);
    return box;
}

// A title-bar strip of the frameless window. WA_StyledBackground has the plain widget paint its
// style-sheet gradient, and WindowDrag lets the user move the window by dragging the strip.
QWidget* titleStrip(QWidget* parent, const char* name, const QRect& twips) {
    auto* strip = formControl<QWidget>(parent, name, twips);
    strip->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                         " stop:0 rgb(70, 82, 100), stop:1 rgb(34, 40, 50));");
    strip->setAttribute(Qt::WA_StyledBackground);
    platform::gui::WindowDrag::attach(strip);
    return strip;
}

// Names are kept in upper case as they are typed.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts any input, so the box's length limit is the only
    // restriction on a name.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// Every control is built before Form_Load runs at the end, because Form_Load reads the digit
// renderer, the correction box and the check boxes. WA_DeleteOnClose means that an accepted close
// destroys the editor.
Form_bSetMemories::Form_bSetMemories(PanelStack& stack, int currentPreset)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), stack_(stack), handedPreset_(currentPreset) {
    setObjectName("Form_bSetMemories");
    setWindowTitle("Memory Preset");
    setAttribute(Qt::WA_DeleteOnClose);
    // Starts at the wide size; Form_Load's call to SSCommand19_Click narrows it before it is first
    // shown.
    setFixedSize(platform::gui::twipsSize(WideWidth, DesignHeight));

    SSPanel1 = titleStrip(this, "SSPanel1", QRect(0, 0, NarrowWidth, TitleHeight));
    auto* title =
        panel_art::caption(SSPanel1, "Caption1", "Memory Presets", QRect(120, 0, 3000, TitleHeight), 11);
    // Lets presses on the caption fall through to the strip below, so the window can still be
    // dragged by its title.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    SSPanel9 = titleStrip(this, "SSPanel9", QRect(NarrowWidth, 0, WideWidth - NarrowWidth, TitleHeight));

    MemoryNumber = digit_displays::makePanel(this, u"Form_bSetMemories", u"MemoryNumber");
    MemoryNumber->move(twipsRect(165, 540, 0, 0).topLeft());
    digits_ = std::make_unique<DigitRenderer>(
        digit_displays::makeRenderer(u"Form_bSetMemories", u"Command3", this));

    Text1 = formControl<QLineEdit>(this, "Text1", QRect(600, 510, 1275, 345));
    // Six characters fit the longest frequency text, such as "101.55"; Text2's nine match the nine
    // name bytes of a slot.
    Text1->setMaxLength(6);
    Text2 = formControl<QLineEdit>(this, "Text2", QRect(1995, 510, 2295, 345));
    Text2->setMaxLength(9);
    Text2->setValidator(new UpperCase(Text2));
    for (QLineEdit* box : {Text1, Text2})
        box->setFont(panel_art::verdana(12, true));

    // Creates buttons 1 to 16. Each lambda captures its own k by value, and the button is stored
    // at index k, leaving index 0 empty.
    for (int k = 1; k <= presets::PresetCount; ++k) {
        auto* button =
            formButton(this, QStringLiteral("SSCommand%1").arg(k), QString::number(k),
                       QRect(PresetLeft + (k - 1) % 8 * PresetPitch, PresetRows[(k - 1) / 8], 465, 390),
                       {panel_art::verdana(11, true), Qt::NoFocus, PresetButtonStyle});
        PresetButtons[static_cast<std::size_t>(k)] = button;
        connect(button, &QPushButton::clicked, this, [this, k] { presetClicked(k); });
    }

    SSCommand20 = panel_art::keyButton(this, "SSCommand20", "Save", QRect(165, 2040, 1305, 390), 10);
    SSCommand22 = panel_art::keyButton(this, "SSCommand22", "Delet", QRect(1575, 2040, 1305, 390), 10);
    SSCommand19 = panel_art::keyButton(this, "SSCommand19", "Advanced >>", QRect(2985, 2040, 1305, 390), 10);
    SSCommand17 = panel_art::keyButton(this, "SSCommand17", "Ok", QRect(165, 2700, 1995, 480), 10);
    SSCommand18 = panel_art::keyButton(this, "SSCommand18", "Cancel", QRect(2295, 2700, 1995, 480), 10);

    Label1 = panel_art::caption(this, "Label1", "General Options", QRect(OptionsLeft, 480, 3000, 330), 12);
    Label2 =
        panel_art::caption(this, "Label2", "dB Field correction", QRect(OptionsLeft, 960, 1800, 300), 10);
    label_dbCorrection = formControl<QLineEdit>(this, "label_dbCorrection", QRect(6420, 930, 690, 345));
    label_dbCorrection->setMaxLength(4);
    // Routes this box's key presses through eventFilter, which limits what can be typed into it.
    label_dbCorrection->installEventFilter(this);
    SSCommand21 = panel_art::keyButton(this, "SSCommand21", "Modify", QRect(6420, 1350, 1155, 345), 10);
    SSCheck1 = optionBox(this, "SSCheck1", "Tune only odd Frequencies", 1830);
    SSCheck2 = optionBox(this, "SSCheck2", "Tune all Frequencies", 2220);
    SSCheck3 = optionBox(this, "SSCheck3", "Make Log Files of the actual Preset", 2610);

    connect(SSCommand17, &QPushButton::clicked, this, [this] { SSCommand17_Click(); });
    connect(SSCommand18, &QPushButton::clicked, this, [this] { SSCommand18_Click(); });
    connect(SSCommand19, &QPushButton::clicked, this, [this] { SSCommand19_Click(); });
    connect(SSCommand20, &QPushButton::clicked, this, [this] { SSCommand20_Click(); });
    connect(SSCommand21, &QPushButton::clicked, this, [this] { SSCommand21_Click(); });
    connect(SSCommand22, &QPushButton::clicked, this, [this] { SSCommand22_Click(); });
    connect(SSCheck1, &QCheckBox::clicked, this, [this] { SSCheck1_Click(); });
    connect(SSCheck2, &QCheckBox::clicked, this, [this] { SSCheck2_Click(); });

    Form_Load();
}

Form_bSetMemories::~Form_bSetMemories() = default;

// TuningGuard is set to 1 before Command4 ticks the boxes. If both option lines read 1, SSCheck1's
// click makes choice 1 and hands the guard to 2; SSCheck2's click then makes choice 2 and unticks
// SSCheck1, so "all" wins.
void Form_bSetMemories::Form_Load() {
    LitColor = QColor(0, 255, 0);
    digits_->setLitColor(LitColor);
    TuningGuard = 1;
    Command4();
    Command5();
    OptionsOpen = true;
    // OptionsOpen is set true so that this toggle leaves it false: the editor opens narrow and the
    // button reads "Advanced >>".
    SSCommand19_Click();
}

// The correction box is disabled again on every activation until Modify is pressed. Everything
// after the guard runs only on the first activation, which captures OpeningBlock for closeEvent to
// restore.
void Form_bSetMemories::Form_Activate() {
    label_dbCorrection->setEnabled(false);
    if (Activated)
        return;
    OpeningBlock = presets::readPresetBlock();
    Command5();
    StationRecord& station = Module1.station();
    // A NewPreset of 1 means the tuned frequency is offered as a new preset: it goes into Text1
    // and no preset number is chosen yet. Otherwise the preset handed in by the tuning panel is
    // shown.
    if (leadingNumber(station.NewPreset) == 1) {
        Text1->setText(QString::fromStdString(presets::tunedMhzText(station.SetFrequency)));
        CurrentPreset = flag::NoPreset;
        Command2();
        Text2->clear();
    } else {
        CurrentPreset = std::to_string(handedPreset_);
        Command1();
    }
    Activated = true;
}

// Any text whose leading number is outside 1 to 16 counts as preset 1, so "0" or "17" both act on
// preset 1.
int Form_bSetMemories::currentNumber() const {
    const int n = static_cast<int>(leadingNumber(CurrentPreset));
    return n >= 1 && n <= presets::PresetCount ? n : 1;
}

// While nothing is chosen, it draws zeros and replaces NoPreset with flag::On, so a later call
// takes the numbered route. Otherwise digit 1 gets the units and digit 2 the tens, so preset 12
// draws 2 and 1.
void Form_bSetMemories::Command2() {
    if (CurrentPreset == flag::NoPreset) {
        CurrentPreset = flag::On;
        digits_->draw(2, 0);
        digits_->draw(3, 0);
        return;
    }
    const int n = currentNumber();
    digits_->draw(1, n % 10);
    digits_->draw(2, n > 9 ? 1 : 0);
}

void Form_bSetMemories::Command1() {
    const int n = currentNumber();
    StationRecord& station = Module1.station();
    Command2();
    const presets::PresetSlot slot = presets::presetSlotOf(presets::readPresetBlock(), n);
    // A field of five blanks is how an empty slot is stored.
    const bool empty = slot.field == std::string(5, ' ');
    const bool offered = leadingNumber(station.NewPreset) == 1;
    // The offered frequency stays in Text1 for the Save that stores it.
    if (!(empty && offered))
        Text1->clear();
    // An empty slot with an offer pending stores the offer there. The flag is cleared first, so
    // the Command1 that Save runs again treats the slot as an ordinary one and the offer is saved
    // only once.
    if (empty) {
        if (offered) {
            station.NewPreset = flag::Off;
            SSCommand20_Click();
            Command5();
            Text2->clear();
        } else {
            Text2->clear();
            EmptyPresetShown = true;
        }
        return;
    }
    EmptyPresetShown = false;
    if (offered)
        station.NewPreset = flag::Off;
    // A stored preset shows its frequency and its name without trailing blanks. An all-blank name
    // is shown as one blank, so Text2 is never left empty for a stored preset.
    Text1->setText(QString::fromStdString(presets::presetMhzText(slot.field)));
    QString name = QString::fromStdString(slot.name);
    while (name.endsWith(' '))
        name.chop(1);
    Text2->setText(name.isEmpty() ? QStringLiteral(" ") : name);
}

void Form_bSetMemories::Command4() {
    // The settings line constants count from 1, hence the "- 1" on each index.
    const std::vector<std::string> lines = settings::readQm40Dat();
    label_dbCorrection->setText(QString::fromStdString(lines[settings::FieldCorrectionLine - 1]));
    // A box ticked from code runs its click, as the design's check boxes do.
    const auto tick = [](QCheckBox* box, const std::string& line, auto click) {
        // A box is ticked only when its line's leading number is 1 and the box is not already
        // ticked, so its click handler runs at most once per load. SSCheck3 has no handler of its
        // own.
        if (leadingNumber(line) == 1 && !box->isChecked()) {
            box->setChecked(true);
            click();
        }
    };
    tick(SSCheck1, lines[settings::OddFrequenciesLine - 1], [this] { SSCheck1_Click(); });
    tick(SSCheck2, lines[settings::AllFrequenciesLine - 1], [this] { SSCheck2_Click(); });
    tick(SSCheck3, lines[settings::DailyLogLine - 1], [] {});
}

void Form_bSetMemories::Command5() {
    // The block is read once for all 16 buttons. The style sheet sets no text colour, so the
    // palette colour set here is the one shown.
    const std::string block = presets::readPresetBlock();
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    for (int k = 1; k <= presets::PresetCount; ++k) {
        const bool empty = presets::presetSlotOf(block, k).field == std::string(5, ' ');
        QPushButton* button = PresetButtons[static_cast<std::size_t>(k)];
        setPaletteColour(button, QPalette::ButtonText, empty ? EmptyPresetColor : normal);
    }
}

void Form_bSetMemories::recall(int n) {
    // The body is queued until calls_ is free. The Scope marks calls_ busy while it runs, and the
    // button handlers return early during that time. The editor is hidden while the tuning panel's
    // Command11 recalls the preset number set here.
    calls_.whenFree([this, n] {
        const PumpedCalls::Scope scope(calls_);
        hide();
        Module1.station().PresetNumber = std::to_string(n);
        stack_.formB().Command11();
        // A close asked meanwhile follows: the editor stays out of sight.
        if (!calls_.closing())
            show();
    });
}

// A click on an empty slot only shows it: Text1 is then empty and nothing is recalled. A slot with
// a frequency, or an offer just saved into it, is recalled at once.
void Form_bSetMemories::presetClicked(int k) {
    if (calls_.busy())
        return;
    CurrentPreset = std::to_string(k);
    Command1();
    if (!Text1->text().isEmpty())
        recall(k);
}

// Text1 "98.15" is stored as field "9815" in the current slot, together with Text2 as the name.
// The slot is then shown again and recalled.
void Form_bSetMemories::SSCommand20_Click() {
    if (calls_.busy())
        return;
    const std::optional<std::string> field = presets::presetFieldOfTyped(Text1->text().toStdString());
    if (!field) {
        frequencyError();
        return;
    }
    const int n = currentNumber();
    const std::string block =
        presets::withPreset(presets::readPresetBlock(), n, Text2->text().toStdString(), *field);
    if (!presets::writePresetBlock(block)) {
        platform::MessageBox("The presets file \"virtual.dat\" could not be written.", "Memory Preset",
                             platform::Buttons::Ok, platform::IDOK, platform::Icon::Critical);
        return;
    }
    Command1();
    recall(n);
}

void Form_bSetMemories::frequencyError() {
    const char* text =
        Module1.LanguageCode == "ES" ? "La frecuencia es incorrecta." : "The frequency is incorrect.";
    platform::MessageBox(text, "Memory Preset", platform::Buttons::Ok, platform::IDOK,
                         platform::Icon::Critical);
}

void Form_bSetMemories::SSCommand22_Click() {
    if (calls_.busy())
        return;
    const int n = currentNumber();
    // Preset 1 cannot be deleted.
    if (n == 1)
        return;
    // Deletion writes the file at once. If the write fails nothing changes on screen; otherwise
    // the button turns grey through Command5, while Text2 keeps the name shown.
    if (!presets::writePresetBlock(presets::withoutPreset(presets::readPresetBlock(), n)))
        return;
    EmptyPresetShown = true;
    Text1->clear();
    Command5();
}

void Form_bSetMemories::SSCommand19_Click() {
    OptionsOpen = !OptionsOpen;
    // Toggles between the narrow and wide widths; the height stays fixed from the constructor.
    setFixedWidth(platform::gui::twipsToPixels(OptionsOpen ? WideWidth : NarrowWidth));
    SSCommand19->setText(OptionsOpen ? "Optimize <<" : "Advanced >>");
}

void Form_bSetMemories::SSCheck1_Click() {
    tuningBoxClicked(1, SSCheck1, SSCheck2);
}

void Form_bSetMemories::SSCheck2_Click() {
    tuningBoxClicked(2, SSCheck2, SSCheck1);
}

// QCheckBox emits clicked after the box has already toggled. So clicking the chosen box when it is
// ticked unticks it and the last step ticks it again; clicking its partner while the guard holds
// the partner's number moves the choice there.
void Form_bSetMemories::tuningBoxClicked(int choice, QCheckBox* box, QCheckBox* partner) {
    if (TuningGuard == choice) {
        TuningChoice = choice;
        partner->setChecked(false);
    }
    TuningGuard = 3 - choice;
    if (TuningChoice == choice)
        box->setChecked(true);
}

void Form_bSetMemories::SSCommand21_Click() {
    // Enabled only until the next activation of the window.
    label_dbCorrection->setEnabled(true);
}

void Form_bSetMemories::advan() {
    const std::vector<std::string> lines = settings::readQm40Dat();
    // The station record keeps ten times the typed correction, so "1.5" is stored there as 15.
    const double correction = leadingNumber(label_dbCorrection->text().toStdString());
    Module1.station().FieldCorrection = numberText(correction * 10);
    std::map<int, std::string> replaced;
    // Lines from PresetLine up to before ScanOffsetLine are rewritten as their leading numbers.
    // The assignments that follow override any of those lines this loop filled.
    for (int line = settings::PresetLine; line < settings::ScanOffsetLine; ++line)
        replaced[line] = numberText(leadingNumber(lines[static_cast<std::size_t>(line - 1)]));
    replaced[settings::FieldCorrectionLine] = numberText(correction);
    replaced[settings::OddFrequenciesLine] = settings::switchText(SSCheck1->isChecked());
    replaced[settings::AllFrequenciesLine] = settings::switchText(SSCheck2->isChecked());
    replaced[settings::DailyLogLine] = settings::switchText(SSCheck3->isChecked());
    settings::rewriteQm40Dat(replaced);
    // The top panel writes line 2 back as it last read it.
    stack_.form1().keepCorrectionLine(replaced[settings::FieldCorrectionLine]);
}

// Ignored during a recall. Otherwise it keeps the preset file as it now stands and saves the
// general options before closing.
void Form_bSetMemories::SSCommand17_Click() {
    if (calls_.busy())
        return;
    Module1.station().PresetNumber = std::to_string(currentNumber());
    advan();
    Activated = false;
    finish();
}

// Cancel is the close: the window manager's close does the same.
void Form_bSetMemories::SSCommand18_Click() {
    close();
}

void Form_bSetMemories::finish() {
    // Set before close(), so closeEvent does not put OpeningBlock back.
    finished_ = true;
    stack_.showMainPanels();
    close();
}

bool Form_bSetMemories::event(QEvent* event) {
    // Every activation reaches Form_Activate; only the first does more than disable the correction
    // box.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void Form_bSetMemories::showEvent(QShowEvent* event) {
    // The first activation loads the presets even where the window system
    // does not activate the window.
    if (!Activated)
        Form_Activate();
    QWidget::showEvent(event);
}

bool Form_bSetMemories::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_dbCorrection || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Backspace, keys that produce no text (arrows, Delete) and single digits, ".", "+" and "-"
    // reach the line edit because false is returned. Any other key beeps and is swallowed.
    if (key->key() == Qt::Key_Backspace || text.isEmpty() ||
        (text.size() == 1 && QStringLiteral("0123456789.+-").contains(text[0])))
        return false;
    QApplication::beep();
    emit beeped();
    return true;
}

void Form_bSetMemories::closeEvent(QCloseEvent* event) {
    // Inside a recall's driver calls the close follows them.
    if (calls_.holdClose([this] { close(); })) {
        // Ignored for now; holdClose keeps the close request and runs it once the recall's calls
        // end.
        event->ignore();
        return;
    }
    // Reached only by Cancel or a window-manager close. The presets are put back as they were at
    // the first activation (a failed write goes unreported) and the main panels are shown.
    // finished_ stops a second close from doing this again.
    if (!finished_) {
        Command5();
        presets::writePresetBlock(OpeningBlock);
        Activated = false;
        finished_ = true;
        stack_.showMainPanels();
    }
    event->accept();
}

void Form_bSetMemories::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    // A vertical groove 60 twips left of the options column, running from a height of 450 twips
    // for 2700 twips.
    panel_art::paintGroove(p, twipsRect(OptionsLeft - 60, 450, 0, 2700).topLeft(),
                           twipsRect(OptionsLeft - 60, 450, 0, 2700).bottomLeft());
}
