// The main program's pictures, drawn in code.
#include "analyzer/main/sondrel_pictures.h"

#include "analyzer/main/panel_art.h"
#include "platform/gui/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

using platform::gui::Pictures;

namespace {

// The top panel's title-bar buttons, 540 x 330 twips at the 15 twips a pixel of the sizes below;
// the size a lamp button takes when none is given.
constexpr QSize ButtonSize(36, 22);
// The tuning panel's buttons, 735 x 255 twips, and the tool panel's icons, 975 x 315.
constexpr QSize TuningButtonSize(49, 17);
constexpr QSize IconSize(65, 21);
// The zoom icon, 960 x 315 twips, and the log icon, 2100 x 360.
constexpr QSize ZoomSize(64, 21);
constexpr QSize LogSize(140, 24);
// The stereo panel's reset buttons, 540 x 360 twips.
constexpr QSize ResetSize(36, 24);

// The key face's colours change with the state: a darker grey face and edge while pressed. A
// one-pixel line is then drawn across the top, inset from the sides. It is light on a raised key
// and dark on a pressed one, so the face reads as sunk.
void paintButtonFace(QPainter& p, const QSize& s, bool pressed) {
    platform::gui::paintKeyFace(p, s, pressed ? QColor(150, 156, 165) : QColor(226, 229, 234),
                                pressed ? QColor(190, 195, 202) : QColor(170, 176, 185), QColor(20, 24, 30));
    p.setPen(pressed ? QColor(110, 116, 125) : QColor(250, 251, 252));
    p.drawLine(QPointF(3, 1.5), QPointF(s.width() - 4, 1.5));
}

// When on, a radial glow of radius 6 is drawn first and the bulb of radius 3.2 over it. The glow
// fades from a lighter tint to the lamp's own colour with zero alpha, so its edge blends into the
// face. When off, there is no glow and the bulb takes the same hue much darker, lit.darker(420).
void paintLamp(QPainter& p, QPointF centre, QColor lit, bool on) {
    if (on) {
        QRadialGradient glow(centre, 6);
        glow.setColorAt(0.0, lit.lighter(160));
        glow.setColorAt(0.5, lit);
        glow.setColorAt(1.0, QColor(lit.red(), lit.green(), lit.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, 6, 6);
    }
    p.setPen(QColor(30, 30, 30));
    p.setBrush(on ? lit : lit.darker(420));
    p.drawEllipse(centre, 3.2, 3.2);
}

// A button with a lamp and a short engraved word: lit while its mode is chosen.
void addLampButton(const char* name, const char* word, QColor lamp, bool on, QSize size = ButtonSize) {
    // The painter keeps the word as a pointer. Every caller here passes a string literal, which
    // lasts for the whole program.
    Pictures::add(name, size, [word, lamp, on](QPainter& p, const QSize& s) {
        paintButtonFace(p, s, false);
        // The lamp sits 7 pixels from the left edge, centred in height. The word's box starts at x
        // 11, so the word is centred in the room right of the lamp.
        paintLamp(p, QPointF(7, s.height() / 2.0), lamp, on);
        p.setPen(QColor(30, 34, 40));
        p.setFont(panel_art::verdana(7, true));
        p.drawText(QRectF(11, 0, s.width() - 12, s.height()), Qt::AlignCenter, word);
    });
}

// A button with an engraved word, darker while pressed.
void addWordButton(const char* name, const char* word, bool pressed, QSize size) {
    // While pressed, the word's box drops one pixel, so the word moves down with the sunk face.
    Pictures::add(name, size, [word, pressed](QPainter& p, const QSize& s) {
        paintButtonFace(p, s, pressed);
        p.setPen(QColor(30, 34, 40));
        p.setFont(panel_art::verdana(8, true));
        p.drawText(QRectF(0, pressed ? 1 : 0, s.width(), s.height()), Qt::AlignCenter, word);
    });
}

// Each control gets a pair of pictures: N for the raised or unlit face, A for the pressed or lit
// one. A picture holder shows one or the other by name.
void addTuningButtons() {
    addLampButton("LyRN", "L/R", QColor(60, 255, 90), false, TuningButtonSize);
    addLampButton("LyRA", "L/R", QColor(60, 255, 90), true, TuningButtonSize);
    addLampButton("LRN", "L+R", QColor(255, 176, 0), false, TuningButtonSize);
    addLampButton("LRA", "L+R", QColor(255, 176, 0), true, TuningButtonSize);
    addWordButton("SetN", "Set", false, TuningButtonSize);
    addWordButton("SetA", "Set", true, TuningButtonSize);
    addWordButton("RemoteN", "Remote", false, TuningButtonSize);
    addWordButton("RemoteA", "Remote", true, TuningButtonSize);
    addWordButton("ResN", "Reset", false, ResetSize);
    addWordButton("ResA", "Reset", true, ResetSize);
    // The capture switch of the tool panel: its lamp lit while armed.
    addLampButton("OffN", "CAPTURE", QColor(255, 60, 60), false, IconSize);
    addLampButton("OffA", "CAPTURE", QColor(255, 60, 60), true, IconSize);
}

// A magnifying glass over a small spectrum, and the word.
void addZoomIcon() {
    // Only a raised face, ZoomN, is made for the zoom icon; there is no pressed picture.
    Pictures::add("ZoomN", ZoomSize, [](QPainter& p, const QSize& s) {
        paintButtonFace(p, s, false);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(30, 34, 40), 1.6));
        p.setBrush(QColor(255, 255, 255, 150));
        // The lens is centred at (10, 9) with radius 5. The handle starts at +3.6 on both axes,
        // which is about 5 × cos 45°, so it leaves the rim diagonally toward the lower right.
        const QPointF lens(10, 9);
        p.drawEllipse(lens, 5, 5);
        p.setPen(QPen(QColor(30, 34, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(lens + QPointF(3.6, 3.6), lens + QPointF(7, 7.5));
        // Three blue strokes trace a small peak inside the lens: up from (7.5, 11) to (9, 6), down
        // to (10.5, 11), then up to (12, 8.5). Every point lies within the lens radius of its
        // centre.
        p.setPen(QPen(QColor(0, 110, 200), 1));
        p.drawLine(QPointF(7.5, 11), QPointF(9, 6));
        p.drawLine(QPointF(9, 6), QPointF(10.5, 11));
        p.drawLine(QPointF(10.5, 11), QPointF(12, 8.5));
        p.setPen(QColor(30, 34, 40));
        p.setFont(panel_art::verdana(8, true));
        // The word's box starts at x 20, clear of the lens and handle.
        p.drawText(QRectF(20, 0, s.width() - 22, s.height()), Qt::AlignCenter, "ZOOM");
    });
}

void addToolIcons() {
    addWordButton("OpenN", "OPEN", false, IconSize);
    addWordButton("OpenA", "OPEN", true, IconSize);
    addWordButton("LogN", "DAILY LOGS", false, LogSize);
    addWordButton("LogA", "DAILY LOGS", true, LogSize);
    addZoomIcon();
}

// Qt's arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting at
// 120° and spanning 300° ends at 60°, which leaves a 60° gap centred at the top. The vertical
// stroke from 7.5 above the centre to 1 above it stands in that gap.
void addPowerButton(const char* name, bool pressed) {
    Pictures::add(name, ButtonSize, [pressed](QPainter& p, const QSize& s) {
        paintButtonFace(p, s, pressed);
        const QPointF c(s.width() / 2.0, s.height() / 2.0 + (pressed ? 0.5 : 0));
        const QColor symbol = pressed ? QColor(70, 20, 20) : QColor(235, 30, 30);
        p.setPen(QPen(symbol, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 120 * 16, 300 * 16);
        p.drawLine(c + QPointF(0, -7.5), c + QPointF(0, -1));
    });
}

void addLogos() {
    // The maker's logo: an emblem with a carrier wave, and the brand.
    Pictures::add("Logo2", QSize(261, 51), [](QPainter& p, const QSize& s) {
        // The emblem is a circle 45 pixels across (the height 51 less 3 on each side), inset 3
        // from the top-left.
        const QRectF emblem(3, 3, s.height() - 6, s.height() - 6);
        QLinearGradient blue(emblem.topLeft(), emblem.bottomRight());
        blue.setColorAt(0.0, QColor(40, 90, 200));
        blue.setColorAt(1.0, QColor(13, 1, 156));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(emblem);
        QPainterPath wave;
        // The wave has 61 points across the emblem, 7 pixels in from each side. Its height is
        // 9·sin(4πt)·sin(πt) for t = i/60: two full periods under a half-sine envelope, so it
        // starts and ends on the centre line. For example, at t = 0.125 it stands 9 × 1 × 0.383 ≈
        // 3.4 pixels above the centre.
        for (int i = 0; i <= 60; ++i) {
            const qreal x = emblem.left() + 7 + (emblem.width() - 14) * i / 60.0;
            const qreal y = emblem.center().y() - 9 * qSin(i / 60.0 * 4 * M_PI) * qSin(i / 60.0 * M_PI);
            i == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
        }
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        QFont font = panel_art::verdana(34, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        p.setFont(font);
        p.setPen(QColor(13, 1, 156));
        // The brand's box starts 4 pixels past the emblem's square, at x 55, and takes the rest of
        // the width, centred in height.
        p.drawText(QRectF(s.height() + 4, 0, s.width() - s.height() - 4, s.height()), Qt::AlignVCenter,
                   "QUIBEX");
    });
    // The other edition's logo: the brand over a red swoosh.
    Pictures::add("Logo1", QSize(169, 51), [](QPainter& p, const QSize& s) {
        // The font size is set in pixels, so the word keeps the same size in the 169 x 51 picture
        // whatever the screen's dots per inch. The text box is raised 4 pixels to leave the bottom
        // for the swoosh.
        QFont font("DejaVu Serif");
        font.setPixelSize(34);
        font.setItalic(true);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(150, 20, 30));
        p.drawText(QRectF(0, -4, s.width(), s.height()), Qt::AlignCenter, "Pellar");
        QPainterPath swoosh;
        swoosh.moveTo(12, s.height() - 8);
        // The swoosh runs from (12, 43) to (157, 41), pulled down toward a control point at (84.5,
        // 50) near the bottom edge, so it sags under the word.
        swoosh.quadTo(s.width() / 2.0, s.height() - 1, s.width() - 12, s.height() - 10);
        p.setPen(QPen(QColor(200, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(swoosh);
    });
}

} // namespace

// Both the splash and the stereo panel call this. msN is the first picture added, so once it
// exists the whole set is already there and a second call adds nothing.
void registerSondrelPictures() {
    if (Pictures::contains("msN"))
        return;
    addLampButton("msN", "AVG", QColor(60, 255, 90), false);
    addLampButton("msA", "AVG", QColor(60, 255, 90), true);
    addLampButton("PeakN", "PEAK", QColor(255, 176, 0), false);
    addLampButton("PeakA", "PEAK", QColor(255, 176, 0), true);
    // The plain key faces, with no mark on them.
    Pictures::add("MinN", ButtonSize, [](QPainter& p, const QSize& s) { paintButtonFace(p, s, false); });
    Pictures::add("MinA", ButtonSize, [](QPainter& p, const QSize& s) { paintButtonFace(p, s, true); });
    addPowerButton("PowerN", false);
    addPowerButton("PowerA", true);
    addLogos();
    addTuningButtons();
    addToolIcons();
}
