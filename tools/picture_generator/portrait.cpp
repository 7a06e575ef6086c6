// SPDX-License-Identifier: MIT
// The about window's portrait: a man outdoors, head and shoulders, against a
// softly blurred sky, tree line and meadow. Drawn four times larger than it is
// stored and scaled down, so every edge is smoothly antialiased.

#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace gradix::pictures {
namespace {

// Builds the portrait from back to front: the landscape is painted and blurred by itself, then the
// body and the head go on top unblurred, and grain is added after scaling down. The painting
// functions get a QPainter already scaled by oversample, so their coordinates are in units of the
// stored picture, 120 across and 156 down. Later shapes cover earlier ones, so the order of the
// drawing calls is part of the picture. The random details come from Dice sequences with fixed
// seeds.
constexpr int width = 120;
constexpr int height = 156;
// Gives a canvas of 480 × 624, so 4 × 4 = 16 drawn pixels go into each stored one.
constexpr int oversample = 4;

// A fixed-seed generator, so that the picture is the same on every run.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    double next() { // in [0, 1)
        // Relies on unsigned arithmetic wrapping modulo 2^32.
        state_ = state_ * 1664525u + 1013904223u;
        // The low 8 bits, the least random ones in a generator of this kind, are dropped and the
        // other 24 divided by 2^24. The largest result is 16777215 / 16777216, just under 1.
        return (state_ >> 8) / 16777216.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

QColor rgb(int r, int g, int b, int a = 255) {
    return QColor(r, g, b, a);
}

// Three passes of a box blur approximate a Gaussian: the background is out of focus.
void blur(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> line(static_cast<std::size_t>(std::max(w, h)));
    // Averages along one direction only. A horizontal pass followed by a vertical one has the
    // effect of a square box with far fewer reads: at radius 8, 17 + 17 per pixel instead of 17 ×
    // 17 = 289.
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto pixel = [&](int i) -> QRgb& {
                const int x = horizontal ? i : l;
                const int y = horizontal ? l : i;
                // The cast needs 32 bits per pixel, as in the RGB32 image portrait() passes.
                return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
            };
            // The averages are taken from this copy, because pixels already written back would
            // otherwise leak into the windows of their neighbours.
            for (int i = 0; i < n; ++i)
                line[static_cast<std::size_t>(i)] = pixel(i);
            for (int i = 0; i < n; ++i) {
                int r = 0, g = 0, b = 0, count = 0;
                // The window is cut off at the borders and count shrinks with it, so edges don't
                // darken: at radius 8, pixel 0 averages 9 pixels and pixel 8 the full 17.
                for (int k = std::max(0, i - radius); k <= std::min(n - 1, i + radius); ++k) {
                    const QRgb c = line[static_cast<std::size_t>(k)];
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    ++count;
                }
                pixel(i) = qRgb(r / count, g / count, b / count);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

void paintBackground(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 92);
    sky.setColorAt(0.0, rgb(0x5d, 0x97, 0xd6));
    sky.setColorAt(0.6, rgb(0x93, 0xbf, 0xe6));
    sky.setColorAt(1.0, rgb(0xd4, 0xe6, 0xf1));
    // Covers the whole canvas, which matters because a new QImage starts with undefined pixels.
    // Below y = 92 the gradient keeps its last colour.
    p.fillRect(QRectF(0, 0, width, height), sky);

    // Each draw moves this one sequence on, so adding, removing or reordering a draw changes the
    // random details after it.
    Dice dice(20261218u);
    p.setPen(Qt::NoPen);
    // Clouds: clusters of soft white puffs.
    for (const QPointF centre : {QPointF(18, 22), QPointF(98, 12), QPointF(86, 40)}) {
        for (int i = 0; i < 7; ++i) {
            const QPointF c = centre + QPointF(dice.between(-12, 12), dice.between(-3, 3));
            const double r = dice.between(5, 9);
            QRadialGradient puff(c, r);
            puff.setColorAt(0.0, rgb(255, 255, 255, 210));
            // The gradient is fully transparent from radius r outwards, so a puff has no hard rim.
            puff.setColorAt(1.0, rgb(255, 255, 255, 0));
            p.setBrush(puff);
            p.drawEllipse(c, r * 1.5, r);
        }
    }
    // Far trees, bluish with distance, then the nearer, darker crowns of
    // different heights and greens.
    for (int i = 0; i < 26; ++i) {
        // Centres run from -4 to 121 before the jitter, so the row of trees reaches past both
        // sides of the picture.
        const QPointF c(i * 5.0 - 4 + dice.between(-2, 2), 80 + dice.between(-5, 3));
        p.setBrush(rgb(0x6a, 0x8c, 0x7c));
        p.drawEllipse(c, dice.between(4, 7), dice.between(6, 11));
    }
    for (int i = 0; i < 16; ++i) {
        const double ry = dice.between(8, 24);
        const double rx = dice.between(6, 11);
        // Ties the centre to the crown's height so that taller trees rise higher while their feet
        // stay low: ry = 8 spans about 81 to 97, ry = 24 about 54 to 102. The meadow, painted
        // later, hides the feet.
        const QPointF c(i * 8.0 - 5 + dice.between(-3, 3), 95 - ry * 0.7);
        // One draw shifts red, green and blue together, so a crown gets lighter or darker as a
        // whole instead of taking on a stray hue.
        const double tone = dice.next();
        QRadialGradient leaf(c - QPointF(rx * 0.35, ry * 0.45), ry * 1.3);
        leaf.setColorAt(0.0, QColor::fromRgbF(0.30 + 0.12 * tone, 0.52 + 0.08 * tone, 0.20, 1.0));
        leaf.setColorAt(1.0, QColor::fromRgbF(0.10 + 0.05 * tone, 0.25 + 0.06 * tone, 0.11, 1.0));
        p.setBrush(leaf);
        p.drawEllipse(c, rx, ry);
    }
    // Meadow, lighter towards the viewer.
    QLinearGradient grass(0, 92, 0, height);
    grass.setColorAt(0.0, rgb(0x5e, 0x8c, 0x38));
    grass.setColorAt(1.0, rgb(0x8c, 0xb8, 0x52));
    p.setBrush(grass);
    QPainterPath meadow;
    meadow.moveTo(0, 94);
    meadow.cubicTo(30, 90, 80, 96, width, 91);
    meadow.lineTo(width, height);
    meadow.lineTo(0, height);
    meadow.closeSubpath();
    p.drawPath(meadow);
}

// Outline of the face before the enlargement in paintHead(), symmetric about x = 60, with its top
// at 39 and its chin at 95. It serves both as the filled shape and as the clip for the shading.
// The control points on either side of (81, 65) lie on one line through it, which keeps the cheek
// free of a corner; the left side mirrors this.
QPainterPath headShape() {
    QPainterPath head;
    head.moveTo(60, 39);
    head.cubicTo(74, 39, 81.5, 51, 81, 65);
    head.cubicTo(80.5, 79, 73, 93, 60, 95);
    head.cubicTo(47, 93, 39.5, 79, 39, 65);
    head.cubicTo(38.5, 51, 46, 39, 60, 39);
    head.closeSubpath();
    return head;
}

// Works outwards from the skin: neck, shirt, bare throat, collar, jacket. Each layer hides the raw
// edges of the one before, and paintHead() must follow, because the jaw covers the top of the
// neck.
void paintBody(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Neck, in the shadow of the jaw at the top.
    QLinearGradient neckShade(0, 84, 0, 116);
    neckShade.setColorAt(0.0, rgb(0x9c, 0x60, 0x44));
    neckShade.setColorAt(0.35, rgb(0xc0, 0x84, 0x62));
    neckShade.setColorAt(1.0, rgb(0xd4, 0x9a, 0x76));
    p.setBrush(neckShade);
    QPainterPath neck;
    neck.moveTo(47.5, 82);
    neck.cubicTo(48, 96, 46.5, 104, 43, 114);
    neck.lineTo(77, 114);
    neck.cubicTo(73.5, 104, 72, 96, 72.5, 82);
    neck.closeSubpath();
    p.drawPath(neck);
    QLinearGradient neckSide(58, 0, 78, 0);
    neckSide.setColorAt(0.0, rgb(0x60, 0x30, 0x1c, 0));
    neckSide.setColorAt(1.0, rgb(0x60, 0x30, 0x1c, 90));
    // Paints the same neck again with a translucent brown that starts at alpha 0, so only the part
    // right of x = 58 darkens.
    p.setBrush(neckSide);
    p.drawPath(neck);

    // Shirt: the front between the lapels, and an open collar round the neck.
    QLinearGradient shirtShade(40, 0, 80, 0);
    shirtShade.setColorAt(0.0, rgb(0xf0, 0xf4, 0xfa));
    shirtShade.setColorAt(1.0, rgb(0xbc, 0xc9, 0xda));
    p.setBrush(shirtShade);
    QPainterPath shirt;
    shirt.moveTo(42, 110);
    shirt.lineTo(78, 110);
    shirt.lineTo(71, height);
    shirt.lineTo(49, height);
    shirt.closeSubpath();
    p.drawPath(shirt);
    p.setBrush(rgb(0xcc, 0x90, 0x6c));
    QPainterPath throat;
    throat.moveTo(47, 110);
    throat.lineTo(73, 110);
    // The throat ends at (60, 127), the point where both collar halves meet; move all three
    // together.
    throat.lineTo(60, 127);
    throat.closeSubpath();
    p.drawPath(throat);
    QLinearGradient collarLight(44, 104, 60, 128);
    collarLight.setColorAt(0.0, rgb(0xff, 0xff, 0xff));
    collarLight.setColorAt(1.0, rgb(0xe2, 0xe8, 0xf0));
    p.setBrush(collarLight);
    QPainterPath collarLeft;
    collarLeft.moveTo(46, 104);
    collarLeft.cubicTo(49, 112, 55, 120, 60, 127);
    collarLeft.lineTo(51, 125);
    collarLeft.lineTo(40, 111);
    collarLeft.closeSubpath();
    p.drawPath(collarLeft);
    p.setBrush(rgb(0xc8, 0xd2, 0xe0));
    QPainterPath collarRight;
    collarRight.moveTo(74, 104);
    collarRight.cubicTo(71, 112, 65, 120, 60, 127);
    collarRight.lineTo(69, 125);
    collarRight.lineTo(80, 111);
    collarRight.closeSubpath();
    p.drawPath(collarRight);

    // Jacket over the shoulders, lit from the upper left.
    QLinearGradient cloth(10, 104, 110, 156);
    cloth.setColorAt(0.0, rgb(0x62, 0x72, 0x8e));
    cloth.setColorAt(0.45, rgb(0x3e, 0x4b, 0x66));
    cloth.setColorAt(1.0, rgb(0x1e, 0x25, 0x34));
    p.setBrush(cloth);
    QPainterPath jacketLeft;
    // The outer edge lies 2 units outside the picture, so its antialiased rim can't show as a pale
    // line at the border. The right half is the mirror image, x becoming 120 - x.
    jacketLeft.moveTo(-2, height);
    jacketLeft.lineTo(-2, 126);
    jacketLeft.cubicTo(3, 113, 18, 108, 40, 106);
    jacketLeft.lineTo(53, 130);
    jacketLeft.lineTo(57, height);
    jacketLeft.closeSubpath();
    p.drawPath(jacketLeft);
    QPainterPath jacketRight;
    jacketRight.moveTo(width + 2, height);
    jacketRight.lineTo(width + 2, 126);
    jacketRight.cubicTo(117, 113, 102, 108, 80, 106);
    jacketRight.lineTo(67, 130);
    jacketRight.lineTo(63, height);
    jacketRight.closeSubpath();
    p.drawPath(jacketRight);
    // Lapels: a lit edge on the left, a shadowed one on the right, and the seams
    // where the sleeves begin.
    p.setBrush(Qt::NoBrush);
    // Pen widths scale with the painter too: 0.8 is 3.2 pixels on the large canvas.
    p.setPen(QPen(rgb(0x86, 0x96, 0xb0, 170), 0.8));
    p.drawLine(QPointF(40, 106), QPointF(53, 130));
    p.drawLine(QPointF(53, 130), QPointF(57, height));
    p.setPen(QPen(rgb(0x14, 0x1a, 0x26, 180), 0.8));
    p.drawLine(QPointF(80, 106), QPointF(67, 130));
    p.drawLine(QPointF(67, 130), QPointF(63, height));
    p.setPen(QPen(rgb(0x26, 0x2e, 0x40, 150), 0.9));
    // The notches and seams are open paths. With a brush set, drawPath() would fill them as if
    // closed, hence the NoBrush above.
    QPainterPath notchLeft;
    notchLeft.moveTo(45, 116);
    notchLeft.lineTo(39, 121);
    notchLeft.lineTo(48, 122);
    p.drawPath(notchLeft);
    QPainterPath notchRight;
    notchRight.moveTo(75, 116);
    notchRight.lineTo(81, 121);
    notchRight.lineTo(72, 122);
    p.drawPath(notchRight);
    p.setPen(QPen(rgb(0x1c, 0x22, 0x30, 110), 1.0));
    QPainterPath seamLeft;
    seamLeft.moveTo(14, 112);
    seamLeft.cubicTo(11, 124, 12, 140, 15, height);
    p.drawPath(seamLeft);
    QPainterPath seamRight;
    seamRight.moveTo(106, 112);
    seamRight.cubicTo(109, 124, 108, 140, 105, height);
    p.drawPath(seamRight);
}

void paintHead(QPainter& p) {
    // The head is drawn round (60, 66) and enlarged a little there.
    p.save();
    // Read from the last call to the first: move (60, 66) to the origin, enlarge, move back. The
    // chin at y = 95 thus lands at 66 + 29 × 1.1 = 97.9. All coordinates below are those before
    // the enlargement, until the final restore().
    p.translate(60, 66);
    p.scale(1.1, 1.1);
    p.translate(-60, -66);
    p.setPen(Qt::NoPen);
    // Ears, behind the face's edge.
    for (const double x : {39.5, 80.5}) {
        QRadialGradient ear(QPointF(x, 68), 6);
        ear.setColorAt(0.0, rgb(0xe0, 0xa2, 0x80));
        ear.setColorAt(1.0, rgb(0xb8, 0x78, 0x5a));
        p.setBrush(ear);
        // Each ear is centred almost on the edge of the face, so the head drawn next covers its
        // inner half.
        p.drawEllipse(QPointF(x, 69), 3.6, 7.0);
    }

    const QPainterPath head = headShape();
    // The focal point sits up and to the left of the centre, which puts the brightest skin on the
    // lit side and lets the far jaw fall into shade.
    QRadialGradient skin(QPointF(55, 60), 34, QPointF(52, 56));
    skin.setColorAt(0.0, rgb(0xf6, 0xd0, 0xb0));
    skin.setColorAt(0.55, rgb(0xe4, 0xad, 0x88));
    skin.setColorAt(1.0, rgb(0xb4, 0x74, 0x56));
    p.setBrush(skin);
    p.drawPath(head);

    p.save();
    // Keeps the soft shading on the skin; the shadow rectangle below is wider than the face. The
    // inner save() and restore() limit the clip to this shading, since the hair has to reach
    // outside the head.
    p.setClipPath(head);
    // Cheeks a little warmer, the shadow side of the face a little darker.
    for (const QPointF c : {QPointF(49, 78), QPointF(72, 78)}) {
        QRadialGradient blush(c, 7);
        blush.setColorAt(0.0, rgb(0xe8, 0x80, 0x70, 70));
        blush.setColorAt(1.0, rgb(0xe8, 0x80, 0x70, 0));
        p.setBrush(blush);
        p.drawEllipse(c, 7, 7);
    }
    for (const QPointF c : {QPointF(50.5, 64.5), QPointF(69.5, 64.5)}) {
        QRadialGradient socket(c, 7);
        socket.setColorAt(0.0, rgb(0x90, 0x50, 0x38, 60));
        socket.setColorAt(1.0, rgb(0x90, 0x50, 0x38, 0));
        p.setBrush(socket);
        p.drawEllipse(c, 7, 5);
    }
    QRadialGradient chin(QPointF(59, 91), 6);
    chin.setColorAt(0.0, rgb(0xff, 0xe0, 0xc8, 70));
    chin.setColorAt(1.0, rgb(0xff, 0xe0, 0xc8, 0));
    p.setBrush(chin);
    p.drawEllipse(QPointF(59, 91), 6, 3.5);
    QRadialGradient underLip(QPointF(60, 89.2), 3.5);
    underLip.setColorAt(0.0, rgb(0x90, 0x50, 0x38, 70));
    underLip.setColorAt(1.0, rgb(0x90, 0x50, 0x38, 0));
    p.setBrush(underLip);
    p.drawEllipse(QPointF(60, 89.2), 4, 1.6);
    QLinearGradient side(58, 0, 84, 0);
    side.setColorAt(0.0, rgb(0x70, 0x38, 0x20, 0));
    side.setColorAt(1.0, rgb(0x70, 0x38, 0x20, 90));
    p.setBrush(side);
    p.drawRect(QRectF(40, 35, 45, 65));
    p.restore();

    // Eyebrows.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x4a, 0x32, 0x22), 1.8, Qt::SolidLine, Qt::RoundCap));
    QPainterPath browLeft;
    browLeft.moveTo(45.5, 61.5);
    browLeft.quadTo(50, 58.6, 55.5, 60.6);
    p.drawPath(browLeft);
    QPainterPath browRight;
    browRight.moveTo(64.5, 60.6);
    browRight.quadTo(70, 58.6, 74.5, 61.5);
    p.drawPath(browRight);

    // Eyes: white, iris, pupil, a glint, and the upper lid's line.
    for (const double x : {50.5, 69.5}) {
        // Needed on every round, because the previous one ends with the pen for the lid's fold.
        p.setPen(Qt::NoPen);
        QPainterPath eye;
        eye.moveTo(x - 4.4, 66);
        eye.quadTo(x, 62.2, x + 4.4, 66);
        eye.quadTo(x, 68.8, x - 4.4, 66);
        p.setBrush(rgb(0xf4, 0xf0, 0xea));
        p.drawPath(eye);
        p.save();
        // The lids cut the iris: it spans y = 63.5 to 67.7, while the eye's opening at its middle
        // runs only from 64.1 to 67.4.
        p.setClipPath(eye);
        QRadialGradient iris(QPointF(x, 65.6), 2.1);
        iris.setColorAt(0.0, rgb(0x6a, 0x8c, 0xa8));
        iris.setColorAt(1.0, rgb(0x34, 0x4c, 0x62));
        p.setBrush(iris);
        p.drawEllipse(QPointF(x, 65.6), 2.1, 2.1);
        p.setBrush(rgb(0x10, 0x10, 0x14));
        p.drawEllipse(QPointF(x, 65.6), 0.9, 0.9);
        p.restore();
        p.setBrush(rgb(255, 255, 255, 220));
        // Drawn after the clip is lifted, and offset to the same side in both eyes, as a single
        // light source would show.
        p.drawEllipse(QPointF(x - 0.7, 64.9), 0.45, 0.45);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgb(0x3a, 0x22, 0x18), 0.9, Qt::SolidLine, Qt::RoundCap));
        QPainterPath lid;
        // Follows the eye's upper curve 0.1 lower, so the stroke hides the edge of the white.
        lid.moveTo(x - 4.4, 66.1);
        lid.quadTo(x, 62.3, x + 4.4, 66.1);
        p.drawPath(lid);
        p.setPen(QPen(rgb(0xa0, 0x68, 0x50, 120), 0.7, Qt::SolidLine, Qt::RoundCap));
        QPainterPath fold;
        fold.moveTo(x - 3.6, 63.8);
        fold.quadTo(x, 61.4, x + 3.6, 63.8);
        p.drawPath(fold);
    }

    // Nose: a soft shadow down its far side and under the tip, nostrils, a light bridge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x9c, 0x5e, 0x44, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath noseSide;
    noseSide.moveTo(62, 66);
    noseSide.cubicTo(63, 71, 64.5, 75, 63.5, 78.5);
    p.drawPath(noseSide);
    p.setPen(QPen(rgb(0x8a, 0x50, 0x3a, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath noseBase;
    noseBase.moveTo(56, 78.6);
    noseBase.quadTo(60, 81, 64, 78.6);
    p.drawPath(noseBase);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x6a, 0x36, 0x28, 170));
    p.drawEllipse(QPointF(57.6, 79.0), 1.1, 0.6);
    p.drawEllipse(QPointF(62.4, 79.0), 1.1, 0.6);
    p.setBrush(rgb(255, 236, 220, 90));
    p.drawEllipse(QPointF(59.2, 71.0), 1.0, 4.5);

    // Mouth: a calm, slight smile with the corners turned up.
    QPainterPath upperLip;
    upperLip.moveTo(53, 85.4);
    // The two curves meet at (60, 85.0), forming the shallow dip in the middle of the upper lip.
    upperLip.quadTo(56.5, 84.2, 60, 85.0);
    upperLip.quadTo(63.5, 84.2, 67, 85.4);
    upperLip.quadTo(60, 87.4, 53, 85.4);
    p.setBrush(rgb(0xaa, 0x56, 0x4c));
    p.drawPath(upperLip);
    QPainterPath lowerLip;
    lowerLip.moveTo(54.5, 86.3);
    lowerLip.quadTo(60, 87.6, 65.5, 86.3);
    lowerLip.quadTo(60, 91.0, 54.5, 86.3);
    QLinearGradient lowerShade(0, 86.5, 0, 89.5);
    lowerShade.setColorAt(0.0, rgb(0xc0, 0x6a, 0x5c));
    lowerShade.setColorAt(1.0, rgb(0xd0, 0x86, 0x74));
    p.setBrush(lowerShade);
    p.drawPath(lowerLip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x66, 0x2c, 0x24), 0.75, Qt::SolidLine, Qt::RoundCap));
    QPainterPath lipLine;
    lipLine.moveTo(52.6, 85.0);
    // Since y grows downwards, the smile comes from ends at 85.0 above a middle of about 86.3,
    // halfway to the control point. Drawn last, the line stays crisp over both lips.
    lipLine.quadTo(60, 87.6, 67.4, 85.0);
    p.drawPath(lipLine);
    p.setPen(Qt::NoPen);

    // Hair: short and dark brown, parted on the left, over the forehead and temples.
    QPainterPath hair;
    // Runs up from the left temple over the crown to the right one, then back along the hairline.
    // The crown reaches y = 34.5 against 39 for the head, which gives the hair its thickness.
    hair.moveTo(39.2, 68);
    hair.cubicTo(35.5, 50, 41, 35.5, 58, 34.5);
    hair.cubicTo(76, 33.5, 85.5, 46, 80.8, 68);
    hair.lineTo(79.6, 67);
    hair.cubicTo(79.4, 57, 77, 51.5, 71, 49.5);
    hair.cubicTo(64, 47.5, 56, 51.5, 49, 50.8);
    hair.cubicTo(44, 52, 41.5, 58, 41, 67);
    hair.closeSubpath();
    QLinearGradient hairShade(42, 34, 76, 60);
    hairShade.setColorAt(0.0, rgb(0x6a, 0x4a, 0x30));
    hairShade.setColorAt(0.4, rgb(0x45, 0x2e, 0x1e));
    hairShade.setColorAt(1.0, rgb(0x24, 0x16, 0x0e));
    p.setPen(Qt::NoPen);
    p.setBrush(hairShade);
    p.drawPath(hair);
    // Strands catching the light.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x8a, 0x68, 0x48, 60), 0.5, Qt::SolidLine, Qt::RoundCap));
    // A sequence of its own, so changes to the random background leave the strands alone.
    Dice dice(7u);
    for (int i = 0; i < 9; ++i) {
        const double x = 44 + i * 3.2 + dice.between(-0.8, 0.8);
        QPainterPath strand;
        strand.moveTo(x, 40 + dice.between(-1, 1));
        strand.quadTo(x + 4, 42, x + 7, 48 + dice.between(-1, 1));
        p.drawPath(strand);
    }
    p.restore();
}

// A faint, fixed grain, as in a photograph.
void addGrain(QImage& image) {
    Dice dice(1999u);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The cast cuts towards zero, so n is practically between -2 and 2, and 0 comes up
            // about twice as often as any other value.
            const int n = static_cast<int>(dice.between(-3.0, 3.0));
            const QRgb c = line[x];
            // The same n goes to all three channels, which changes brightness but hardly hue.
            // Without the clamp, qRgb() would keep only the low 8 bits, and 255 + 2 = 257 would
            // turn into 1, a dark speck in a bright cloud.
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
}

} // namespace

QImage portrait() {
    QImage background(width * oversample, height * oversample, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before blur() works on the pixels directly.
        QPainter p(&background);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(oversample, oversample);
        paintBackground(p);
    }
    // Given in canvas pixels as 2 × 4 = 8, so the softness stays at two stored pixels if
    // oversample changes.
    blur(background, 2 * oversample);

    QImage canvas = background;
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(oversample, oversample);
        paintBody(p);
        paintHead(p);
    }
    // The conversion guarantees the 32-bit pixels addGrain() casts to, whatever format the smooth
    // scaling returns. Grain comes after it, since averaging 16 pixels into one would mostly
    // smooth it away.
    QImage result = canvas.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    addGrain(result);
    return result;
}

} // namespace gradix::pictures
