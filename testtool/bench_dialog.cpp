// The bench test tool's dialog (QM40testDlgClient).
#include "testtool/bench_dialog.h"

#include "driver/qm40.h"
#include "platform/gui/dialog_font.h"
#include "platform/gui/dialog_units.h"
#include "platform/prompt.h"
#include "testtool/dialog_template.h"
#include "testtool/dialog_values.h"
#include "testtool/horizontal_spin.h"
#include "testtool/spectrum_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cassert>
#include <cstdlib>
#include <optional>

#include <unistd.h>

using qm40test::ControlKind;
using qm40test::TextAlign;

namespace {

const QColor BarBackground(183, 187, 198);
const QColor CentreBar(255, 128, 0);
const QColor HalfMegahertzBar(250, 0, 0);
const QColor MarkBar(190, 0, 0);
const QColor PlainBar(0, 0, 190);

// Bars 0 to 80: 40 is the centre bar, 20 and 60 get their own colour, and 0, 80 and every fourth
// bar from 24 to 56 are marks. For example, 44 is a mark and 22 is plain; 40 never reaches the
// mark test.
QColor barColour(int i) {
    if (i == 40)
        return CentreBar;
    if (i == 20 || i == 60)
        return HalfMegahertzBar;
    if (i == 0 || i == 80 || (i >= 24 && i <= 56 && i % 4 == 0))
        return MarkBar;
    return PlainBar;
}

// Any value other than Centre or Right aligns left, vertically centred.
Qt::Alignment alignment(TextAlign a) {
    switch (a) {
    case TextAlign::Centre: return Qt::AlignCenter;
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Converts the template's position and size from dialog units to pixels using the dialog font's
// unit scale.
QRect pixels(const qm40test::ControlTemplate& c) {
    return platform::gui::dialogRect(c.x, c.y, c.width, c.height, platform::gui::CourierNew8Units);
}

// The working folder by name; none when it has no name any more (removed).
std::optional<std::string> currentFolder() {
    // getcwd allocates the buffer itself; the name is copied before the buffer is freed.
    char* path = getcwd(nullptr, 0);
    if (!path)
        return std::nullopt;
    std::string folder(path);
    std::free(path);
    return folder;
}

std::optional<std::string> homeFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives no folder, so setUp never tries "/" (the empty name plus its
    // slash).
    if (!home || !*home)
        return std::nullopt;
    return std::string(home);
}

// A line wider than its display, such as a frame of many bytes, keeps its
// start and its end (the frame's letter) and drops whole words, the bytes,
// from the middle.
QString fittedLine(const QLabel* display, const QString& text) {
    // The font and the contents rectangle are the label's own, so the test matches what the label
    // really shows.
    const QFontMetrics metrics = display->fontMetrics();
    const QRect room = display->contentsRect();
    // Measured as the label lays the line out.
    const auto fits = [&](const QString& line) {
        return metrics.boundingRect(room, static_cast<int>(display->alignment()), line).width() <=
               room.width();
    };
    // A line that fits is returned unchanged.
    if (fits(text))
        return text;
    const QStringList words = text.split(' ');
    const auto joined = [&](qsizetype head, qsizetype tail) {
        // "…" with a space on each side stands for the dropped words, e.g. "12:00 RX … 41 03".
        return words.mid(0, head).join(' ') + QString(" \u2026 ") + words.mid(words.size() - tail).join(' ');
    };
    qsizetype head = 1;
    qsizetype tail = 1;
    // With fewer than three words, or when even the first word, the mark and the last word are too
    // wide, Qt cuts characters from the middle instead.
    if (words.size() < 3 || !fits(joined(head, tail)))
        return metrics.elidedText(text, Qt::ElideMiddle, room.width());
    // Words are taken from the start and the end by turns while the line fits.
    for (bool grown = true; grown;) {
        grown = false;
        for (const bool atHead : {true, false}) {
            const qsizetype h = head + (atHead ? 1 : 0);
            const qsizetype t = tail + (atHead ? 0 : 1);
            // h + t < words.size() keeps at least one word dropped, so the mark always stands for
            // something.
            if (h + t < words.size() && fits(joined(h, t))) {
                head = h;
                tail = t;
                grown = true;
            }
        }
    }
    return joined(head, tail);
}

} // namespace

// buildControls must run first, because fitCaptions, setupBars and connectCommands all look their
// widgets up in controls_.
QM40testDlgClient::QM40testDlgClient(QWidget* parent) : QWidget(parent), platform::Window(false) {
    setObjectName("QM40testDlgClient");
    setWindowTitle(qm40test::Template2000Caption);
    setFont(platform::gui::courierNew8Font());
    setFixedSize(platform::gui::dialogSize(qm40test::Template2000Width, qm40test::Template2000Height,
                                           platform::gui::CourierNew8Units));
    buildControls();
    fitCaptions();
    setupBars();
    connectCommands();
    // The timers are children of the dialog and only start in setUp; each tick calls EvTimer with
    // its number.
    timer1_ = new QTimer(this);
    timer2_ = new QTimer(this);
    connect(timer1_, &QTimer::timeout, this, [this] { EvTimer(1); });
    connect(timer2_, &QTimer::timeout, this, [this] { EvTimer(2); });
}

QM40testDlgClient::~QM40testDlgClient() {
    CleanupWindow();
}

platform::UINT QM40testDlgClient::newFrequencyMessage() {
    // Function-local statics: each message is registered at the first call and the same number is
    // returned afterwards.
    static const platform::UINT msg = platform::RegisterWindowMessage("QM_NEWFREC");
    return msg;
}

platform::UINT QM40testDlgClient::spectrumDataMessage() {
    static const platform::UINT msg = platform::RegisterWindowMessage("QM_ESPECTRODATA");
    return msg;
}

QWidget* QM40testDlgClient::control(int id) const {
    const auto it = controls_.find(id);
    // nullptr for an id the template doesn't have; the typed overload also gives nullptr when the
    // widget is of another type.
    return it == controls_.end() ? nullptr : it->second;
}

void QM40testDlgClient::buildControls() {
    // Each template entry becomes one widget, named by its id, placed in dialog-unit pixels and
    // keyed by its id in controls_; a later entry with the same id replaces the earlier one in the
    // map.
    for (const auto& c : qm40test::dialogTemplate2000()) {
        const QString name = QString::number(c.id);
        const QString text = QString::fromStdString(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::GroupBox: w = new QGroupBox(text, this); break;
        case ControlKind::Label:
        case ControlKind::PlainText: {
            auto* label = new QLabel(text, this);
            label->setAlignment(alignment(c.align));
            w = label;
            break;
        }
        case ControlKind::Display: {
            auto* label = new QLabel(text, this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setLineWidth(1);
            label->setAlignment(alignment(c.align));
            w = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setAlignment(alignment(c.align));
            edit->setTextMargins(0, 0, 0, 0);
            w = edit;
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, this);
            // Only the template's default button is marked as the default.
            button->setDefault(c.kind == ControlKind::DefaultButton);
            button->setAutoDefault(false);
            w = button;
            break;
        }
        case ControlKind::CheckBox: w = new QCheckBox(text, this); break;
        case ControlKind::RadioButton: w = new QRadioButton(text, this); break;
        case ControlKind::Spin: w = new HorizontalSpin(this, name); break;
        case ControlKind::Gauge: w = new TGauge(this, name); break;
        case ControlKind::Bar: {
            auto* bar = new TMyGauge(this, name);
            // Bar ids are counted from FirstBar, so bar id FirstBar + i fills bars_[i].
            bars_[static_cast<std::size_t>(c.id - qm40test::FirstBar)] = bar;
            w = bar;
            break;
        }
        case ControlKind::Etched: {
            auto* line = new QFrame(this);
            line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            w = line;
            break;
        }
        }
        w->setObjectName(name);
        w->setGeometry(pixels(c));
        w->setEnabled(!c.disabled);
        controls_[c.id] = w;
    }
    // The etched lines run across the bar row, over the bars.
    for (int id : {223, 224, 225})
        control(id)->raise();
    // 19 measurement rows. A row whose value id is 0 has no value display, and its values_ slot
    // stays null.
    for (std::size_t i = 0; i < 19; ++i) {
        const auto& row = qm40test::MeasurementRows[i];
        values_[i] = row.value ? control<QLabel>(row.value) : nullptr;
        raws_[i] = control<QLabel>(row.raw);
    }
}

void QM40testDlgClient::fitCaptions() {
    // A display 8 units high holds 11 px inside its sunken edge, a third of
    // a pixel less than the dialog font's line: its text is a size smaller.
    for (auto [id, w] : controls_) {
        // Only labels are shrunk. The font loses one pixel at a time until a line fits the label's
        // inner height, but never goes below 1 px.
        auto* label = qobject_cast<QLabel*>(w);
        if (!label)
            continue;
        QFont font = label->font();
        while (QFontMetricsF(font).height() > label->contentsRect().height() && font.pixelSize() > 1) {
            font.setPixelSize(font.pixelSize() - 1);
            label->setFont(font);
        }
    }
    // A caption wider than its button is narrowed, not clipped.
    for (auto [id, w] : controls_) {
        auto* button = qobject_cast<QPushButton*>(w);
        if (!button)
            continue;
        // 6 px are left for the button's frame. The font is narrowed by percent, e.g. room 60 and
        // needed 80 give a stretch of 75.
        const int room = button->width() - 6;
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        if (needed > room) {
            QFont narrow = button->font();
            narrow.setStretch(room * 100 / needed);
            button->setFont(narrow);
        }
    }
}

void QM40testDlgClient::setupBars() {
    for (int i = 0; i < qm40test::BarCount; ++i) {
        TMyGauge* bar = bars_[static_cast<std::size_t>(i)];
        // Each bar runs from 0 to 100, starts empty and stands vertically in its colour.
        bar->SetRange(0, 100);
        bar->SetLed(0, 0);
        bar->SetValue(0);
        bar->SetVertical(true);
        bar->SetColor(barColour(i));
        bar->SetBkgndColor(BarBackground);
    }
}

void QM40testDlgClient::SetupWindow() {
    // The scope marks calls_ busy for the whole set-up, so a close that comes meanwhile is held by
    // holdClose.
    const PumpedCalls::Scope scope(calls_);
    setUp();
}

void QM40testDlgClient::setUp() {
    qm_ = new QM40(this);
    // The driver traces into the same rotated log file that log_ writes.
    log_.setFile(::LogMessage::openRotated());
    qm_->log = log_.file();
    if (qm_->init() != 0) {
        platform::MessageBox("error", "qm40 !init");
        std::exit(2);
    }
    SetStatusText(control(125), "");
    const auto cwd = currentFolder();
    // setDir is given the folder with a trailing slash. The working folder comes first and HOME
    // second; when both are unusable, the driver is deleted before the exit so it can close down.
    if (!cwd || qm_->setDir((*cwd + "/").c_str()) != 0) {
        const auto home = homeFolder();
        if (!home || qm_->setDir((*home + "/").c_str()) != 0) {
            platform::MessageBox("error", "qm40 !setDir");
            delete qm_;
            qm_ = nullptr;
            std::exit(3);
        }
    }
    control(140)->setEnabled(false);
    // From here on, EvTimer(2) runs every 500 ms and EvTimer(1) every 100 ms.
    timer2_->start(500);
    timer1_->start(100);
    for (int id : {197, 198}) {
        auto* gauge = control<TGauge>(id);
        gauge->SetRange(0, 100);
        gauge->SetLed(2, 90);
    }
    showTunerMode();
    // Bar i starts at height i, so the row rises from 0 on the left to 80 on the right.
    for (int i = 0; i < qm40test::BarCount; ++i)
        bars_[static_cast<std::size_t>(i)]->SetValue(i);
    // These are the same sweep start, end and step that CmSpectrum writes back when it replaces a
    // field.
    control<QLineEdit>(217)->setText("87.5");
    control<QLineEdit>(219)->setText("108.5");
    control<QLineEdit>(220)->setText("25");
}

void QM40testDlgClient::showTunerMode() {
    // Mode 1 checks 205 and shows 710; mode 0 checks 204 and shows 102300, tuned_'s starting
    // value. Modes 4 and 6 check 207 and 208; mode 2 changes nothing, and any other mode checks
    // 204.
    switch (qm_->getSintoMode()) {
    case 1:
        control<QRadioButton>(205)->setChecked(true);
        ShowFrequency(710);
        break;
    case 2: break;
    case 4: control<QRadioButton>(207)->setChecked(true); break;
    case 6: control<QRadioButton>(208)->setChecked(true); break;
    case 0:
        control<QRadioButton>(204)->setChecked(true);
        ShowFrequency(102300);
        break;
    default: control<QRadioButton>(204)->setChecked(true); break;
    }
}

void QM40testDlgClient::CleanupWindow() {
    // cleanedUp_ lets the destructor call this again after an explicit call without stopping or
    // deleting twice.
    if (cleanedUp_)
        return;
    cleanedUp_ = true;
    timer1_->stop();
    timer2_->stop();
    // The driver goes first, so what it traces while closing its port is still logged.
    delete qm_;
    qm_ = nullptr;
    log_.close();
}

bool QM40testDlgClient::holdClose() {
    // When no call is running, holdClose returns false and the caller closes now. Otherwise the
    // close is posted with a zero delay to run once the call returns, and the abort ends the
    // driver's current wait.
    if (!calls_.holdClose([this] { QTimer::singleShot(0, window(), &QWidget::close); }))
        return false;
    if (qm_)
        qm_->abort();
    return true;
}

void QM40testDlgClient::command(const std::function<void()>& run) {
    // Without a driver (before set-up or after clean-up) a button does nothing.
    if (!qm_)
        return;
    const PumpedCalls::Scope scope(calls_);
    run();
}

platform::LRESULT QM40testDlgClient::windowProc(platform::UINT msg, platform::WPARAM wParam,
                                                platform::LPARAM lParam) {
    // Messages other than these three are left alone and return 0.
    if (msg == NotifyMessage)
        return EvNotify(wParam, lParam);
    if (msg == newFrequencyMessage())
        return EvNewFrequency(wParam, lParam);
    if (msg == spectrumDataMessage())
        return EvSpectrumData(wParam, lParam);
    return 0;
}

void QM40testDlgClient::SetStatusText(QWidget* control, const std::string& text) {
    assert(control);
    const QString value = QString::fromStdString(text);
    // The text is set only when it differs; a widget that is neither a label nor an edit is left
    // as it is.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text() != value)
            label->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text() != value)
            edit->setText(value);
    }
}

void QM40testDlgClient::SetStatusNumber(QWidget* control, long n) {
    SetStatusText(control, std::to_string(n));
}

int QM40testDlgClient::tunerMode() const {
    // Without a driver, mode 0 is assumed.
    return qm_ ? qm_->getSintoMode() : 0;
}

bool QM40testDlgClient::checked(int id) const {
    return control<QCheckBox>(id)->isChecked();
}

void QM40testDlgClient::ShowFrequency(std::uint32_t kHz) {
    const int mode = tunerMode();
    // tuned_ takes the frequency as it can be shown, so the stored and the displayed frequency
    // agree.
    tuned_ = qm40test::showableFrequency(kHz, mode);
    SetStatusText(control(103), qm40test::frequencyText(tuned_, mode));
}

void QM40testDlgClient::ReadFrequency() {
    // The edit's text is read back in the current tuner mode's format.
    tuned_ = qm40test::frequencyOfText(control<QLineEdit>(103)->text().toStdString(), tunerMode());
}

void QM40testDlgClient::LogMessage(const char* text) {
    if (log_.log(text))
        SetStatusText(control(137),
                      fittedLine(control<QLabel>(137), QString::fromStdString(text)).toStdString());
}
