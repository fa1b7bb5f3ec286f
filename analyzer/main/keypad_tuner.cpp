// The keypad tuner window (Form_bTuner).
#include "analyzer/main/keypad_tuner.h"

#include "analyzer/main/keypad_code.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QValidator>

using platform::gui::twipsRect;

namespace {

// Keys in a telephone grid, 495 x 375 twips each, in a panel of their own.
constexpr QRect KeyPanel(240, 720, 2055, 2055);
// The display's well in twips; Text1 sits 3 pixels inside it on each side, so the painted well
// shows around the box as a border.
constexpr QRect DisplayPanel(600, 120, 1695, 420);
// Left edges of the key cells in twips of KeyPanel: a step of 600 across leaves 105 twips between
// keys 495 wide.
constexpr int KeyColumns[] = {120, 720, 1320};
// Top edges in twips of KeyPanel: a step of 480 down leaves 105 twips between keys 375 tall.
constexpr int KeyRows[] = {120, 600, 1080, 1560};
// The longest code the display takes, five digits as in 10015; the validator and digitClicked both
// keep to it.
constexpr int DisplayLength = 5;

// index is the key's slot in SSCommand and the number in its object name; row and column pick its
// cell from KeyRows and KeyColumns.
struct KeyPlace {
    int index;
    const char* caption;
    int row;
    int column;
};
// Slot 12 is taken by the close button made in the constructor, so the keys use 1 to 11 and 13,
// and "0" sits at 13.
constexpr KeyPlace Keys[] = {{1, "1", 0, 0}, {2, "2", 0, 1},   {3, "3", 0, 2},  {4, "4", 1, 0},
                             {5, "5", 1, 1}, {6, "6", 1, 2},   {7, "7", 2, 0},  {8, "8", 2, 1},
                             {9, "9", 2, 2}, {10, "Ok", 3, 0}, {13, "0", 3, 1}, {11, "Cls", 3, 2}};

// The display holds at most five digits; text that reaches it other than
// by typing keeps its digits only. The length is kept here rather than as
// the box's maximum, which would cut pasted text before its digits are
// picked out.
class DigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    // Strips every character but ASCII digits and moves the caret back once for each one stripped
    // before it: pasting "9a8" with the caret at 3 leaves "98" with the caret at 2.
    State validate(QString& input, int& pos) const override {
        QString digits;
        for (int i = 0; i < input.size(); ++i) {
            // The check below 128 turns away digits of other scripts that isDigit accepts.
            if (input[i].isDigit() && input[i].unicode() < 128)
                digits += input[i];
            else if (i < pos)
                --pos;
        }
        input = digits;
        // Over five digits the edit is refused, so the box keeps its earlier text.
        return digits.size() <= DisplayLength ? Acceptable : Invalid;
    }
};

} // namespace

// A top-level window without a parent, freed when it closes through WA_DeleteOnClose; every size
// and place below is given in twips.
Form_bTuner::Form_bTuner(PanelStack& stack) : QWidget(nullptr, Qt::Window), stack_(stack) {
    setObjectName("Form_bTuner");
    setWindowTitle("Remote Control");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(platform::gui::twipsSize(2415, 3615));

    auto* close =
        panel_art::keyButton(this, "SSCommand12", QString(QChar(0x2715)), QRect(120, 120, 375, 325), 12);
    SSCommand[12] = close;
    connect(close, &QPushButton::clicked, this, [this] { SSCommand12_Click(); });

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    const QRect display = twipsRect(DisplayPanel);
    Text1->setGeometry(display.adjusted(3, 3, -3, -3));
    Text1->setAlignment(Qt::AlignCenter);
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(18);
    font.setBold(true);
    Text1->setFont(font);
    // The validator is parented to Text1, so it is freed with the box.
    Text1->setValidator(new DigitsOnly(Text1));
    Text1->setStyleSheet("QLineEdit { color: rgb(0, 255, 255); background: rgb(6, 9, 12); border: none; }");
    // The filter catches Enter and stray characters before the line edit and its validator see
    // them.
    Text1->installEventFilter(this);

    auto* keys = platform::gui::formControl<QWidget>(this, "KeyPanel", KeyPanel);
    // Each key's rectangle is in twips of KeyPanel, not of the window.
    for (const KeyPlace& k : Keys)
        SSCommand[static_cast<std::size_t>(k.index)] =
            panel_art::keyButton(keys, QString("SSCommand%1").arg(k.index), k.caption,
                                 QRect(KeyColumns[k.column], KeyRows[k.row], 495, 375), 13);
    // Keys 1 to 9 sit in the slot of their own digit; key 0 is in slot 13 and is wired on its own.
    for (int i = 1; i <= 9; ++i)
        connect(SSCommand[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { digitClicked(static_cast<char>('0' + i)); });
    connect(SSCommand[13], &QPushButton::clicked, this, [this] { digitClicked('0'); });
    connect(SSCommand[10], &QPushButton::clicked, this, [this] { SSCommand10_Click(); });
    connect(SSCommand[11], &QPushButton::clicked, this, [this] { SSCommand11_Click(); });

    Label1 = panel_art::caption(this, "Label1", "Remote Control", QRect(240, 3000, 2055, 375), 13,
                                Qt::AlignCenter);
    Text1->setFocus();
}

// A click adds its digit only while the display has fewer than five characters, so a sixth click
// does nothing.
void Form_bTuner::digitClicked(char digit) {
    if (Text1->text().size() < DisplayLength)
        Text1->setText(Text1->text() + QChar(digit));
}

void Form_bTuner::SSCommand10_Click() {
    // A code that keyedFrequencyOf turns down leaves the display and the station as they were.
    const std::optional<keypad::KeyedFrequency> keyed = keypad::keyedFrequencyOf(Text1->text().toStdString());
    if (!keyed)
        return;
    StationRecord& station = Module1.station();
    station.setHalfStep(keyed->half);
    // Named before the tune: an Ok clicked inside this one's retune tunes
    // after it, and its name must not be written over by this one's.
    station.FrequencyText = numberText(keyed->whole + (keyed->half ? 0.5 : 0.0));
    // tuneTo gets the tenths alone; the half step travels through the station record set above.
    stack_.formB().tuneTo(keyed->whole);
}

void Form_bTuner::SSCommand11_Click() {
    Text1->clear();
}

void Form_bTuner::SSCommand12_Click() {
    close();
}

bool Form_bTuner::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the display are handled here; every other event goes on to the base
    // class.
    if (watched != Text1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: SSCommand10_Click(); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    // Returning false hands editing and focus keys to the line edit unchanged.
    case Qt::Key_Backtab: return false;
    default: break;
    }
    const QString text = key->text();
    // Keys without a character (arrows, Home, End) move the caret only.
    if (text.isEmpty() || (text.size() == 1 && text[0] >= '0' && text[0] <= '9'))
        return false;
    // Any other character, such as a letter or a point, is swallowed with the system beep, and
    // beeped() reports it.
    QApplication::beep();
    emit beeped();
    return true;
}

// The close key and the window manager both end here, so the panels come back either way.
void Form_bTuner::closeEvent(QCloseEvent* event) {
    stack_.showMainPanels();
    event->accept();
}

// Face, the sunken well behind the display and a groove 60 twips above the key panel are painted
// beneath the child widgets.
void Form_bTuner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    panel_art::paintWell(p, twipsRect(DisplayPanel));
    // The groove is a line across the key panel's width; the rectangle of zero height only
    // supplies its two ends.
    panel_art::paintGroove(p, twipsRect(KeyPanel.left(), KeyPanel.top() - 60, KeyPanel.width(), 0).topLeft(),
                           twipsRect(KeyPanel.left(), KeyPanel.top() - 60, KeyPanel.width(), 0).topRight());
}
