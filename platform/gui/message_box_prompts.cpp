// The programs' message boxes.
#include "platform/gui/message_box_prompts.h"

#include "platform/gui/report_box_place.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <utility>

// Off unless asked for (QT_LOGGING_RULES=qm40.prompts.info=true).
Q_LOGGING_CATEGORY(lcPrompts, "qm40.prompts", QtWarningMsg)

namespace platform::gui {
namespace {

struct Choice {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<Choice> choicesOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return {{QMessageBox::Ok, IDOK}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case Buttons::YesNo: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    }
    return {{QMessageBox::Ok, IDOK}};
}

QMessageBox::Icon iconOf(Icon icon) {
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window manager's frame around `box`, which it has not framed yet when
// it first shows, nor when it grows in the same turn of the event loop:
// taken then from a window of the program it has framed. A window of fixed
// size, as a box is, is framed alike; a resizable one has a grip along its
// bottom edge (openbox's handle) that a box's frame lacks, so its bottom
// counts as thick as its sides. Asked of the window system: the frame
// geometry Qt keeps of a window just framed can lag behind it.
QMargins frameMargins(const QWidget* box) {
    const auto framed = [](const QWidget* w) {
        const QWindow* window = w->windowHandle();
        const QMargins m = window ? window->frameMargins() : QMargins();
        return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0
                   ? std::optional(m)
                   : std::nullopt;
    };
    if (const auto m = framed(box))
        return *m;
    std::optional<QMargins> resizable;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != box && w->isVisible())
            if (const auto m = framed(w)) {
                if (w->minimumSize() == w->maximumSize())
                    return *m;
                if (!resizable)
                    resizable = QMargins(m->left(), m->top(), m->right(), m->left());
            }
    return resizable.value_or(QMargins());
}

// How a report box was placed last for a change of its own: from where it
// was wanted (its frame's top-left), opening there or shown, by which fixed
// size, and where its client area was put.
struct ReportPlacing {
    QPoint wanted;
    bool opening = false;
    QSize size;
    QPoint at;
};

// A report box places itself by the size it has once laid out: as it first
// shows (a QMessageBox lays itself out only then), as it takes a new text,
// and whenever it is laid out again to another size on its own (a change of
// font or style does that, in a later turn of the event loop).
class ReportBox final : public QMessageBox {
public:
    // `place` gets the box and whether it is opening.
    ReportBox(Icon icon, const QString& caption, std::function<void(QMessageBox*, bool)> place)
        : QMessageBox(icon, caption, QString(), QMessageBox::Ok), place_(std::move(place)) {}

    void placedAs(const ReportPlacing& placing) { placing_ = placing; }

    // How it was placed last, when it is smaller now than it was placed by
    // and still stands where that put it (no other box made it move since,
    // nor the person).
    std::optional<ReportPlacing> shrunkWherePlaced() const {
        const QSize size = minimumSize();
        if (placing_ && size != placing_->size && placing_->size.expandedTo(size) == placing_->size &&
            geometry().topLeft() == placing_->at)
            return placing_;
        return std::nullopt;
    }

    // A box shown already is placed again once the text is laid out.
    void showText(const QString& text) {
        takingText_ = true;
        setText(text);
        takingText_ = false;
        if (placed_ && isVisible())
            placeBy(false);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!placed_ && !event->spontaneous()) {
            placed_ = true;
            placeBy(true);
        }
    }

    // The box's own layout fixes its size; a resize from the window system,
    // which can lag behind that, leaves the fixed size as it was.
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        if (placed_ && !takingText_ && isVisible() && minimumSize() == maximumSize() &&
            minimumSize() != placedSize_)
            placeBy(false);
    }

private:
    void placeBy(bool opening) {
        placedSize_ = minimumSize();
        place_(this, opening);
    }

    std::function<void(QMessageBox*, bool)> place_;
    bool placed_ = false;
    bool takingText_ = false;
    // The fixed size it was last placed by.
    QSize placedSize_;
    std::optional<ReportPlacing> placing_;
};

// Every box of a report is a ReportBox.
ReportBox* reportBoxOf(QMessageBox* box) {
    return static_cast<ReportBox*>(box);
}

QRect roomOf(const QWidget* box) {
    const QScreen* screen = box->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// A question closed without a button (Escape, the title bar, or no one
// there to answer) takes the box's way out.
int closedAnswer(Buttons buttons) {
    return buttons == Buttons::YesNo ? IDNO : (buttons == Buttons::Ok ? IDOK : IDCANCEL);
}

// Qt wraps a message between words only, so a long run without blanks (a
// path, a long file name) would run off the box: zero-width spaces let it
// break after each folder separator and every 40 characters.
QString breakableText(const QString& text) {
    constexpr int Run = 40;
    static const QRegularExpression longRun(QStringLiteral("\\S{%1,}").arg(Run + 1));
    QString out;
    qsizetype done = 0;
    for (auto it = longRun.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(done, m.capturedStart() - done);
        int since = 0;
        for (const QChar c : m.capturedView()) {
            out += c;
            if (c == '/' || c == '\\' || ++since == Run) {
                out += QChar(0x200B);
                since = 0;
            }
        }
        done = m.capturedEnd();
    }
    return out + text.mid(done);
}

// Windows breaks a message box's line at CR alone as at CR LF; Qt only at LF.
QString displayedText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return breakableText(shown);
}

} // namespace

MessageBoxPrompts::MessageBoxPrompts() {
    setPromptSink(this);
}

MessageBoxPrompts::~MessageBoxPrompts() {
    setPromptSink(nullptr);
    for (auto& [kind, box] : reports_)
        delete box.data();
}

int MessageBoxPrompts::ask(const Prompt& prompt) {
    if (ended_) {
        std::fprintf(stderr, "[%s] %s\n", prompt.caption.c_str(), prompt.text.c_str());
        return closedAnswer(prompt.buttons);
    }
    const std::vector<Choice> choices = choicesOf(prompt.buttons);
    // The window it stands over may go while the box waits (a handler run
    // inside the wait closes it), and takes its children with it.
    QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(prompt.caption.empty() ? QApplication::applicationName()
                                               : QString::fromStdString(prompt.caption));
    box->setText(displayedText(prompt.text));
    box->setIcon(iconOf(prompt.icon));
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box->setStandardButtons(buttons);
    for (const Choice& c : choices)
        if (c.answer == prompt.defaultAnswer)
            box->setDefaultButton(c.button);
    qCInfo(lcPrompts) << "asking:" << box->windowTitle();
    asking_.push_back(box);
    const int result = box->exec();
    asking_.pop_back();
    const auto pressed = box ? static_cast<QMessageBox::StandardButton>(result) : QMessageBox::NoButton;
    delete box.data();
    for (const Choice& c : choices)
        if (c.button == pressed)
            return c.answer;
    return closedAnswer(prompt.buttons);
}

void MessageBoxPrompts::endPrompts() {
    ended_ = true;
    for (const QPointer<QMessageBox>& box : asking_)
        if (box)
            box->reject();
}

void MessageBoxPrompts::showReport(const std::string& kind, const Prompt& prompt) {
    QPointer<QMessageBox>& box = reports_[kind];
    // A box closed with OK is on its way out: the report takes a new one.
    if (!reportShown(kind)) {
        // No owner: the box stays up whatever happens to the window that
        // reported, which may be hidden in the tray.
        box = new ReportBox(iconOf(prompt.icon),
                            prompt.caption.empty() ? QApplication::applicationName()
                                                   : QString::fromStdString(prompt.caption),
                            [this](QMessageBox* shown, bool opening) { arrangeReports(shown, opening); });
        box->setWindowModality(Qt::NonModal);
        // Above every window, the receiver's always-on-top one included,
        // and without taking the keyboard from whoever is typing.
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
        std::erase_if(opened_, [](const QPointer<QMessageBox>& b) { return !b; });
        opened_.push_back(box);
    }
    reportBoxOf(box)->showText(displayedText(prompt.text));
    box->show();
    // A window raised since, such as the panel that each alert restores, must not hide the news.
    box->raise();
}

void MessageBoxPrompts::keepReportsClearOf(WindowsToKeepClearOf windows) {
    keepClearOf_ = std::move(windows);
}

void MessageBoxPrompts::arrangeReports(QMessageBox* box, bool opening) const {
    std::vector<QMessageBox*> boxes;
    std::vector<QMargins> margins;
    std::vector<ReportBoxFrame> frames;
    std::vector<QPoint> standing;
    std::vector<QPoint> places;
    // The places of the boxes open, `box` placed as it was before when `again` says how.
    const auto arrange = [&](const std::optional<ReportPlacing>& again) {
        boxes.clear();
        margins.clear();
        frames.clear();
        standing.clear();
        const bool asOpening = again ? again->opening : opening;
        // A shown box is wanted where it stands unless `wanted` says otherwise.
        const auto add = [&](QMessageBox* b, std::optional<QPoint> wanted, bool shown) {
            boxes.push_back(b);
            margins.push_back(frameMargins(b));
            // A message box fixes its size as it lays itself out; the size Qt keeps
            // of a window just shown can lag behind, taken from the window system.
            const QSize size = b->minimumSize() == b->maximumSize() ? b->minimumSize() : b->size();
            const QRect outer = QRect(b->geometry().topLeft(), size).marginsAdded(margins.back());
            frames.push_back({wanted.value_or(outer.topLeft()), outer.size(), shown});
            standing.push_back(outer.topLeft());
        };
        for (const QPointer<QMessageBox>& other : opened_)
            if (other && other->isVisible() && (other != box || !asOpening))
                add(other, other == box && again ? std::optional(again->wanted) : std::nullopt, true);
        const QRect room = roomOf(box);
        if (again && asOpening) {
            add(box, again->wanted, false);
        } else if (asOpening) {
            QRect outer(QPoint(), box->size().grownBy(frameMargins(box)));
            outer.moveCenter(room.center());
            if (!frames.empty())
                outer.moveTopLeft(frames.back().wanted + QPoint(ReportCascadeStep, ReportCascadeStep));
            add(box, outer.topLeft(), false);
        }
        places = reportBoxPlaces(frames, room, keepClearOf_ ? keepClearOf_() : std::vector<QRect>{});
    };
    // Smaller than it was placed by, and where that put it: placed as it was
    // then, by the size it has now. A later failure with a shorter text
    // shrinks a box, which then stands where its final size puts it, not
    // where a larger one it only passed through did. It only slides within
    // the room the larger one took: the other boxes may stand elsewhere by
    // now (the person moved one), and a box being read does not jump away.
    const std::optional<ReportPlacing> again = opening ? std::nullopt : reportBoxOf(box)->shrunkWherePlaced();
    arrange(again);
    if (again) {
        const auto self =
            static_cast<std::size_t>(std::find(boxes.begin(), boxes.end(), box) - boxes.begin());
        if (self < boxes.size() && !QRect(again->at, again->size)
                                        .marginsAdded(margins[self])
                                        .contains(QRect(places[self], frames[self].size)))
            arrange(std::nullopt);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRect outer(places[i], frames[i].size);
        const QRect client = outer.marginsRemoved(margins[i]);
        if (!frames[i].shown || places[i] != standing[i])
            boxes[i]->setGeometry(client);
        if (boxes[i] == box)
            reportBoxOf(box)->placedAs({frames[i].wanted, !frames[i].shown, client.size(), client.topLeft()});
        qCInfo(lcPrompts) << "report box" << boxes[i]->windowTitle() << "from" << frames[i].wanted << "to"
                          << outer;
    }
}

bool MessageBoxPrompts::reportShown(const std::string& kind) const {
    return reportBox(kind) != nullptr;
}

QMessageBox* MessageBoxPrompts::reportBox(const std::string& kind) const {
    const auto it = reports_.find(kind);
    return it != reports_.end() && it->second && it->second->isVisible() ? it->second.data() : nullptr;
}

} // namespace platform::gui
