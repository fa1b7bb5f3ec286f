// The alarm receiver's balloon (TBallonDialog): the notice of a read error, by the tray.
#include "alarmreceiver/balloon.h"

#include "platform/clock.h"
#include "platform/gui/dialog_font.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <deque>

// Used as the fill of the whole window and as the base of both frame colours that paintEvent
// derives from it.
const QColor TBallonDialog::BackgroundColor(255, 255, 222);
const QColor TBallonDialog::TextColor(0, 0, 0);

namespace {

// Text wraps at wrapWidth, while the title stays on one line, so titleHeight_ is the height of a
// single line.
constexpr int TextFlags = Qt::TextWordWrap | Qt::TextExpandTabs;
constexpr int TitleFlags = Qt::TextSingleLine | Qt::TextExpandTabs;
// ShowBalloon closes the oldest balloon once this many are open, so a new one brings the count
// back to this number.
constexpr std::size_t MaxBalloons = 3;

// Each channel is one third of the background plus 170, which keeps it between 170 and 255;
// 255,255,222 gives 255,255,244.
QColor highlightOf(const QColor& background) {
    return QColor(background.red() / 3 + 170, background.green() / 3 + 170, background.blue() / 3 + 170);
}

// One third of the text colour plus twice a rounded-down third of the background; black on
// 255,255,222 gives 170,170,148.
QColor shadowOf(const QColor& text, const QColor& background) {
    return QColor(text.red() / 3 + 2 * (background.red() / 3),
                  text.green() / 3 + 2 * (background.green() / 3),
                  text.blue() / 3 + 2 * (background.blue() / 3));
}

// The band of `width` x `height` pixels inside the edge of a region.
QRegion frameOf(const QRegion& region, int width, int height) {
    // Keeps only the points that stay inside the region when it is moved by `width` either way
    // horizontally and by `height` either way vertically; subtracting them leaves the rim.
    const QRegion inner = region & region.translated(width, 0) & region.translated(-width, 0) &
                          region.translated(0, height) & region.translated(0, -height);
    return region - inner;
}

// Corner radius is half of BalloonCorner (12 px). The path is flattened to a polygon because the
// mask and the frame are built from a QRegion.
QRegion roundedBody(const BalloonGeometry& g) {
    QPainterPath path;
    path.addRoundedRect(QRectF(g.bodyLeft, g.bodyTop, g.bodyRight - g.bodyLeft, g.bodyBottom - g.bodyTop),
                        BalloonCorner / 2.0, BalloonCorner / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

// Created on first use. Entries are QPointers, so a balloon that deletes itself on close leaves a
// null entry rather than a dangling one.
std::deque<QPointer<TBallonDialog>>& openBalloons() {
    static std::deque<QPointer<TBallonDialog>> balloons;
    return balloons;
}

} // namespace

// A parentless, frameless tool window that stays on top. The text is cut to MaxTextLength
// characters, which also caps its lifetime at 255 × 70 + 1000 ms.
TBallonDialog::TBallonDialog(QPoint anchor, const QString& text, const QString& title, QWidget* keyTarget)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      text_(text.left(MaxTextLength)), anchor_(anchor), keyTarget_(keyTarget) {
    // Closing deletes the widget, which is what nulls its entry in openBalloons().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    // Set here because SetupWindow measures title and text with this font.
    setFont(platform::gui::msSansSerif8Font());
    setFocusPolicy(Qt::StrongFocus);
}

// Cached on first success; with no primary screen it stays empty and is asked again on each call.
QRect TBallonDialog::workArea() {
    if (workArea_.isEmpty()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            workArea_ = screen->geometry();
    }
    return workArea_;
}

// Half the width, rounded up: 1366 gives 683, and 1365 gives 683 too.
int TBallonDialog::wrapWidth() {
    const int desktopWidth = workArea().width();
    return desktopWidth - desktopWidth / 2;
}

void TBallonDialog::SetupWindow() {
    // The clock starts at set-up, not at construction; 100 characters live 100 × 70 + 1000 = 8000
    // ms.
    setUpAt_ = platform::GetTickCount();
    lifetimeMs_ = static_cast<std::uint32_t>(text_.size()) * 70 + 1000;

    const QFontMetrics metrics(font());
    const QString title = windowTitle();
    const QSize titleSize = title.isEmpty() ? QSize(0, 0) : metrics.size(TitleFlags, title);
    const QSize textSize =
        text_.isEmpty()
            ? QSize(0, 0)
            : metrics.boundingRect(QRect(0, 0, wrapWidth(), workArea().height()), TextFlags, text_).size();
    titleHeight_ = titleSize.height();
    // The title gap is counted even when title and text are both empty.
    const QSize content(std::max(titleSize.width(), textSize.width()),
                        titleSize.height() + textSize.height() + BalloonTitleGap);

    geometry_ = balloonGeometry(content, anchor_, workArea());
    setGeometry(QRect(geometry_.position, geometry_.size));
    // The body joined with the tail triangle; this same region clips the window and outlines the
    // frame in paintEvent.
    region_ = roundedBody(geometry_) |
              QRegion(QPolygon({geometry_.tail[0], geometry_.tail[1], geometry_.tail[2]}), Qt::OddEvenFill);
    setMask(region_);
    // Calling SetupWindow again re-measures the balloon but keeps the one timer.
    if (timerId_ == 0)
        timerId_ = startTimer(TimerPeriodMs);
}

// Removes the margins, then the tail's height on the side the tail stands on, matching the body
// edges that balloonGeometry sets.
QRect TBallonDialog::clientRect() const {
    QRect r = rect().adjusted(BalloonMargin, BalloonMargin, -BalloonMargin, -BalloonMargin);
    if (geometry_.tailOnTop())
        r.setTop(r.top() + BalloonTailHeight);
    else
        r.setBottom(r.bottom() - BalloonTailHeight);
    return r.normalized();
}

// Checked only once a second, so a 1700 ms lifetime ends at the second tick, near 2000 ms.
void TBallonDialog::EvTimer() {
    if (platform::ticksSince(setUpAt_) > lifetimeMs_)
        close();
}

void TBallonDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId_)
        EvTimer();
    else
        QWidget::timerEvent(event);
}

void TBallonDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BackgroundColor);

    const auto frame = [&](QPoint offset, int width, const QColor& colour) {
        p.setClipRegion(frameOf(region_.translated(offset), width, width));
        p.fillRect(rect(), colour);
    };
    frame(QPoint(1, 1), 2, highlightOf(BackgroundColor));
    frame(QPoint(-1, -1), 2, shadowOf(TextColor, BackgroundColor));
    frame(QPoint(0, 0), 1, TextColor);
    p.setClipping(false);

    const QRect client = clientRect();
    p.setPen(TextColor);
    // The title is centred on its single line at the top of the client area.
    p.drawText(QRect(client.left(), client.top(), client.width(), titleHeight_),
               Qt::AlignHCenter | TitleFlags, windowTitle());
    // Drawn at the same wrapWidth it was measured with, so the lines break where SetupWindow sized
    // them.
    p.drawText(
        QRect(client.left(), client.top() + titleHeight_ + BalloonTitleGap, wrapWidth(), client.height()),
        Qt::AlignLeft | TextFlags, text_);
}

void TBallonDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The key is copied into a new event and posted to the target; if the target has been
    // destroyed, the QPointer is null and the key is dropped.
    if (keyTarget_)
        QCoreApplication::postEvent(keyTarget_, new QKeyEvent(event->type(), event->key(), event->modifiers(),
                                                              event->text(), event->isAutoRepeat(),
                                                              static_cast<quint16>(event->count())));
}

void TBallonDialog::mousePressEvent(QMouseEvent* event) {
    // Only left and right clicks close the balloon; other buttons do nothing.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        close();
}

TBallonDialog* ShowBalloon(QPoint anchor, const QString& text, const QString& title, QWidget* keyTarget) {
    auto& balloons = openBalloons();
    // Deleted and hidden balloons no longer count toward the limit.
    std::erase_if(balloons, [](const QPointer<TBallonDialog>& b) { return b.isNull() || b->isHidden(); });
    while (balloons.size() >= MaxBalloons) {
        if (balloons.front())
            balloons.front()->close();
        balloons.pop_front();
    }
    auto* balloon = new TBallonDialog(anchor, text, title, keyTarget);
    // Geometry and mask are set before show, so the balloon first appears in its final shape and
    // place.
    balloon->SetupWindow();
    balloon->show();
    balloons.emplace_back(balloon);
    return balloon;
}
