// SPDX-License-Identifier: MIT
// A six-armed snowflake, cyan and white. The 16- and 32-pixel icons are placed
// pixel by pixel. From 48 pixels up, and in the SVG, the flake is drawn from its
// geometry at the size it is needed: one arm is a list of segments in units of
// the flake's radius, and the other five are the same arm turned by multiples
// of 60 degrees.

#include "pictures.h"
#include "pixel_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace gradix::pictures {
namespace {

struct Segment {
    QPointF from;
    QPointF to;
};

// One arm pointing up from the centre; y grows downwards as on screen. Each
// pair of side branches leaves the arm at 60 degrees, pointing outwards.
std::vector<Segment> armSegments(bool withTips) {
    const double s60 = std::sin(std::numbers::pi / 3.0);
    const double c60 = 0.5;
    std::vector<Segment> arm{{{0.0, 0.0}, {0.0, -1.0}}};
    struct Branch {
        double at;
        double length;
    };
    for (const Branch b : {Branch{0.42, 0.30}, Branch{0.68, 0.22}, Branch{0.88, 0.10}}) {
        // The smallest pair, near the tip, would only blur a small picture.
        if (b.at > 0.8 && !withTips)
            continue;
        for (const double side : {-1.0, 1.0})
            arm.push_back({{0.0, -b.at}, {side * b.length * s60, -b.at - b.length * c60}});
    }
    return arm;
}

std::vector<Segment> flakeSegments(bool withTips) {
    const std::vector<Segment> arm = armSegments(withTips);
    std::vector<Segment> all;
    for (int k = 0; k < 6; ++k) {
        const double a = k * std::numbers::pi / 3.0;
        const double c = std::cos(a);
        const double s = std::sin(a);
        auto turn = [&](QPointF p) {
            return QPointF(c * p.x() - s * p.y(), s * p.x() + c * p.y());
        };
        for (const Segment& seg : arm)
            all.push_back({turn(seg.from), turn(seg.to)});
    }
    return all;
}

// Colours shared by every size.
constexpr QRgb outlineTeal = qRgb(0x0b, 0x5e, 0x8a);
constexpr QRgb bodyCyan = qRgb(0x1c, 0xbc, 0xe8);
constexpr QRgb paleCyan = qRgb(0x9c, 0xec, 0xff);
constexpr QRgb coreWhite = qRgb(0xff, 0xff, 0xff);

constexpr std::array iconInks{
    Ink{'.', qRgba(0, 0, 0, 0)}, // background
    Ink{'c', bodyCyan},          // edge of the arms
    Ink{'p', paleCyan},          // hub
    Ink{'w', coreWhite},         // arms
};

// Stroke widths of the smooth drawing, in units of the flake's radius.
constexpr double outlineWidth = 0.19;
constexpr double bodyWidth = 0.13;
constexpr double coreWidth = 0.05;
constexpr double hubDiameter = 0.16;

// Radius of the flake's skeleton that keeps the outline inside the picture.
double skeletonRadius(double size) {
    return (size / 2.0 - 0.5) / (1.0 + outlineWidth / 2.0);
}

} // namespace

QImage snowflakeIcon(int size) {
    // The small sizes are hand-placed pixels: a one-pixel white skeleton with a
    // cyan edge. Only the upper-left quarter is given, with the centre in its
    // last row and column; mirroring makes the rest.
    static constexpr std::string_view quarter16[]{
        "........", //
        ".......w", //
        ".......w", //
        "......ww", //
        "..w....w", //
        "..ww...w", //
        "....ww.w", //
        "......ww", //
    };
    static constexpr std::string_view quarter32[]{
        "................", //
        "...............w", //
        "...............w", //
        "............w..w", //
        ".............www", //
        "...............w", //
        "...............w", //
        "..........w....w", //
        "...........ww..w", //
        "..w.w........www", //
        "...ww..w.......w", //
        ".....www.......w", //
        ".......ww......w", //
        ".........ww....w", //
        "...........ww..w", //
        ".............www", //
    };
    const bool small = size <= 16;
    const std::span<const std::string_view> quarter =
        small ? std::span<const std::string_view>(quarter16)
              : std::span<const std::string_view>(quarter32);
    const int centre = static_cast<int>(quarter.size()) - 1;
    // The 16-pixel flake is edged on four sides only, or its arms would merge.
    const bool edgeDiagonally = !small;
    const int hubRadius = small ? 1 : 2;

    std::vector<char> core(static_cast<std::size_t>(size * size), 0);
    auto isCore = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size &&
               core[static_cast<std::size_t>(y * size + x)] != 0;
    };
    for (int y = 0; y <= centre; ++y) {
        for (int x = 0; x <= centre; ++x) {
            if (quarter[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.')
                continue;
            for (const int my : {y, 2 * centre - y}) {
                for (const int mx : {x, 2 * centre - x})
                    core[static_cast<std::size_t>(my * size + mx)] = 1;
            }
        }
    }

    PixelCanvas canvas(size, size, iconInks);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (isCore(x, y)) {
                const bool hub = std::abs(x - centre) + std::abs(y - centre) <= hubRadius;
                canvas.set(x, y, hub ? 'p' : 'w');
                continue;
            }
            bool edge =
                isCore(x - 1, y) || isCore(x + 1, y) || isCore(x, y - 1) || isCore(x, y + 1);
            if (edgeDiagonally) {
                edge = edge || isCore(x - 1, y - 1) || isCore(x + 1, y - 1) ||
                       isCore(x - 1, y + 1) || isCore(x + 1, y + 1);
            }
            if (edge)
                canvas.set(x, y, 'c');
        }
    }
    return canvas.image();
}

QImage snowflakeSmooth(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = skeletonRadius(size);
    painter.translate(size / 2.0, size / 2.0);
    painter.scale(radius, radius);

    QPainterPath path;
    for (const Segment& seg : flakeSegments(size >= 96)) {
        path.moveTo(seg.from);
        path.lineTo(seg.to);
    }
    auto strokeWith = [&](const QBrush& brush, double width) {
        painter.strokePath(path, QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    strokeWith(QColor(outlineTeal), outlineWidth);
    QRadialGradient glow(QPointF(0.0, 0.0), 1.0);
    glow.setColorAt(0.0, QColor(paleCyan));
    glow.setColorAt(1.0, QColor(bodyCyan));
    strokeWith(glow, bodyWidth);
    strokeWith(QColor(coreWhite), coreWidth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(coreWhite));
    painter.drawEllipse(QPointF(0.0, 0.0), hubDiameter / 2.0, hubDiameter / 2.0);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString snowflakeSvg() {
    // Written with the numbers the smooth drawing uses, on a 256 × 256 canvas.
    constexpr double size = 256.0;
    const double radius = skeletonRadius(size);
    auto num = [](double v) {
        return QString::number(v, 'f', 2);
    };
    QString lines;
    for (const Segment& seg : flakeSegments(true)) {
        lines += QStringLiteral("M%1 %2L%3 %4")
                     .arg(num(seg.from.x() * radius), num(seg.from.y() * radius),
                          num(seg.to.x() * radius), num(seg.to.y() * radius));
    }
    auto colour = [](QRgb c) {
        return QColor(c).name();
    };
    // The three strokes repeat the path rather than <use> it, which every viewer reads.
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\""
                       " viewBox=\"0 0 256 256\">\n"
                       "  <defs>\n"
                       "    <radialGradient id=\"glow\" gradientUnits=\"userSpaceOnUse\""
                       " cx=\"0\" cy=\"0\" r=\"%1\">\n"
                       "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
                       "      <stop offset=\"1\" stop-color=\"%3\"/>\n"
                       "    </radialGradient>\n"
                       "  </defs>\n"
                       "  <g transform=\"translate(128 128)\" fill=\"none\""
                       " stroke-linecap=\"round\" stroke-linejoin=\"round\">\n")
            .arg(num(radius), colour(paleCyan), colour(bodyCyan));
    const QString stroke =
        QStringLiteral("    <path stroke=\"%1\" stroke-width=\"%2\" d=\"%3\"/>\n");
    svg += stroke.arg(colour(outlineTeal), num(outlineWidth * radius), lines);
    svg += stroke.arg(QStringLiteral("url(#glow)"), num(bodyWidth * radius), lines);
    svg += stroke.arg(colour(coreWhite), num(coreWidth * radius), lines);
    svg += QStringLiteral("    <circle r=\"%1\" fill=\"%2\" stroke=\"none\"/>\n"
                          "  </g>\n"
                          "</svg>\n")
               .arg(num(hubDiameter / 2.0 * radius), colour(coreWhite));
    return svg;
}

} // namespace gradix::pictures
