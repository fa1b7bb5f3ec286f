#pragma once
// A self-drawn balloon: a rounded pale-yellow body with a tail pointing at a
// screen point, a centred title and a wrapped text. It closes itself after
// one second plus 70 ms a character (on the monotonic clock, so the time of
// day and midnight do not matter), or at once on a click or Escape; other
// keys go on to the window it speaks for.
#include "alarmreceiver/balloon_geometry.h"

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>

class TBallonDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int TimerPeriodMs = 1000;
    static constexpr int MaxTextLength = 255;
    static const QColor BackgroundColor;
    static const QColor TextColor;

    // `keyTarget` gets the keys the balloon does not take (the main window).
    TBallonDialog(QPoint anchor, const QString& text, const QString& title, QWidget* keyTarget = nullptr);

    // Measures, shapes and places the window and starts the timer.
    void SetupWindow();
    // The once-a-second check: closes the window once its time is up.
    void EvTimer();

    const BalloonGeometry& geometryOfBalloon() const { return geometry_; }
    // Milliseconds from set-up to expiry.
    std::uint32_t lifetimeMs() const { return lifetimeMs_; }
    // The client area in window coordinates: the content's rectangle.
    QRect clientRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QRect workArea();
    int wrapWidth();

    QString text_;
    QPoint anchor_;
    QPointer<QWidget> keyTarget_;
    QRect workArea_;
    BalloonGeometry geometry_{};
    QRegion region_;
    int titleHeight_ = 0;
    std::uint32_t setUpAt_ = 0;
    std::uint32_t lifetimeMs_ = 0;
    int timerId_ = 0;
};

// Makes a balloon, sets it up and shows it; it closes and deletes itself. At
// most three stand at once: a fourth closes the oldest.
TBallonDialog* ShowBalloon(QPoint anchor, const QString& text, const QString& title,
                           QWidget* keyTarget = nullptr);
