// SPDX-License-Identifier: MIT
// The window on a scaled screen: run at QT_SCALE_FACTOR 1, 1.5 and 2. The
// windows grow by the scale, every caption fits its box and wraps into as many
// lines as at scale 1, and the faces are drawn with whole device pixels per
// picture pixel, without smoothing.

#include "ui/pictures.h"
#include "ui/twips.h"
#include "window_fixture.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <ostream>

// Readable failures for Qt's geometry types.
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

qreal expectedScale() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// A pixel painted in another colour than the window's surface. (A screenshot
// at a fractional scale can leave a box's last device pixels unpainted.)
bool isInk(QRgb pixel, QRgb surface) {
    return qAlpha(pixel) > 128 && std::abs(qRed(pixel) - qRed(surface)) +
                                          std::abs(qGreen(pixel) - qGreen(surface)) +
                                          std::abs(qBlue(pixel) - qBlue(surface)) >
                                      60;
}

// The device pixels that `text` covers when drawn into `area` at `scale`,
// relative to the area's widget, with nothing clipped.
QRect inkOf(const QString& text, const QFont& font, const QRect& area, int flags, qreal scale) {
    const int margin = 40;
    QImage canvas((QSizeF(area.right() + 2 * margin, area.bottom() + 2 * margin) * scale).toSize(),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area.translated(margin, margin), flags, text);
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 64)
                ink |= QRect(x, y, 1, 1);
    const int shift = int(std::lround(margin * scale));
    return ink.translated(-shift, -shift);
}

class Scaling : public WindowTest {
public:
    void press() { QTest::mouseClick(controls().Command1, Qt::LeftButton); }

    // The window as the screen shows it, one image pixel per device pixel.
    QImage screenImage() const {
        QImage image = window_->grab().toImage();
        EXPECT_EQ(image.devicePixelRatio(), expectedScale());
        return image;
    }
};

TEST_F(Scaling, BothWindowsGrowByTheScale) {
    open();
    const qreal scale = expectedScale();
    ASSERT_EQ(window_->devicePixelRatioF(), scale);
    // Sizes stay in logical pixels, 15 twips each; the screen multiplies them.
    EXPECT_EQ(window_->size(), QSize(pixels(clientWidthTwips), pixels(normalClientHeightTwips)));
    EXPECT_EQ(screenImage().size(), (QSizeF(383, 183) * scale).toSize());

    QTest::mouseClick(controls().Image1, Qt::LeftButton);
    ASSERT_NE(controls().about, nullptr);
    EXPECT_EQ(controls().about->size(), QSize(138, 173));
    EXPECT_EQ(controls().about->grab().toImage().size(), (QSizeF(138, 173) * scale).toSize());
}

TEST_F(Scaling, CaptionsFitTheirBoxesAndWrapAsAtScaleOne) {
    struct Caption {
        const char* name;
        std::function<QWidget*(const Form1Controls&)> control;
        int russianLines, englishLines;
    };
    const Caption captions[] = {
        {"Check1", [](const Form1Controls& c) { return c.Check1; }, 2, 1},
        {"Check2", [](const Form1Controls& c) { return c.Check2; }, 2, 1},
        {"Check3", [](const Form1Controls& c) { return c.Check3; }, 2, 2},
        {"Label3", [](const Form1Controls& c) { return c.Label3; }, 2, 2},
        {"Label4", [](const Form1Controls& c) { return c.Label4; }, 1, 1},
        {"Label5", [](const Form1Controls& c) { return c.Label5; }, 1, 1},
        {"Label6", [](const Form1Controls& c) { return c.Label6; }, 1, 1},
        {"Label7", [](const Form1Controls& c) { return c.Label7; }, 2, 2},
        {"Label1(3)", [](const Form1Controls& c) { return c.Label1[3]; }, 1, 1},
        {"Label2(0)", [](const Form1Controls& c) { return c.Label2[0]; }, 1, 1},
        {"Label2(1)", [](const Form1Controls& c) { return c.Label2[1]; }, 1, 1},
        {"Label2(2)", [](const Form1Controls& c) { return c.Label2[2]; }, 1, 1},
        {"Label2(3)", [](const Form1Controls& c) { return c.Label2[3]; }, 1, 1},
    };
    open();
    const qreal scale = expectedScale();
    for (Language language : {Language::Russian, Language::English}) {
        if (window_->language() != language)
            press();
        // The warning uncovers Label7, and the window's whole height.
        calculate(Scale::Kelvin, QStringLiteral("0"));
        const QRgb surface = window_->palette().color(QPalette::Window).rgb();

        for (const Caption& c : captions) {
            SCOPED_TRACE(std::string(c.name) +
                         (language == Language::English ? " in English" : " in Russian"));
            QWidget* control = c.control(controls());
            const QString text = control->property("text").toString();
            const bool checkBox = qobject_cast<QCheckBox*>(control) != nullptr;

            // Where the text goes: a label's contents, a check box's box right
            // of its indicator.
            QRect area = control->contentsRect();
            int flags = Qt::TextWordWrap;
            if (checkBox) {
                QStyleOptionButton option;
                option.initFrom(control);
                const QStyle* style = control->style();
                area.setLeft(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, control) +
                             style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, control));
                flags |= Qt::AlignLeft | Qt::AlignVCenter;
            } else {
                const auto* label = static_cast<QLabel*>(control);
                flags = label->alignment() | (label->wordWrap() ? Qt::TextWordWrap : 0);
            }
            const QFontMetrics metrics = control->fontMetrics();
            const QRect laidOut = metrics.boundingRect(area, flags, text);
            EXPECT_EQ(qRound(double(laidOut.height()) / metrics.lineSpacing()),
                      language == Language::English ? c.englishLines : c.russianLines);

            // The text drawn as the control draws it, but without the clip of
            // its box: every pixel of it must fall inside the part of the box
            // that the window shows (Check1's box runs past the window's edge).
            const QRect visible = area.translated(control->pos())
                                      .intersected(window_->rect())
                                      .translated(-control->pos());
            const QRect ink = inkOf(text, control->font(), area, flags, scale);
            const QRect allowed((QPointF(visible.topLeft()) * scale).toPoint(),
                                (QSizeF(visible.size()) * scale).toSize());
            EXPECT_FALSE(ink.isEmpty());
            EXPECT_TRUE(allowed.contains(ink))
                << "ink " << ink.left() << ".." << ink.right() << " x " << ink.top() << ".."
                << ink.bottom() << ", box " << allowed.left() << ".." << allowed.right() << " x "
                << allowed.top() << ".." << allowed.bottom() << " (device pixels)";

            // And the control shows it there: the same ink in its screenshot
            // (of the control alone, as neighbouring boxes overlap).
            const QImage screen = control->grab().toImage();
            QRect shown;
            for (int y = allowed.top(); y <= allowed.bottom(); ++y)
                for (int x = allowed.left(); x <= allowed.right(); ++x)
                    if (isInk(screen.pixel(x, y), surface))
                        shown |= QRect(x, y, 1, 1);
            const QRect& expected = ink;
            EXPECT_LE((shown.topLeft() - expected.topLeft()).manhattanLength(), 2)
                << shown.left() << "," << shown.top() << " vs " << expected.left() << ","
                << expected.top();
            EXPECT_LE((shown.bottomRight() - expected.bottomRight()).manhattanLength(), 2)
                << shown.right() << "," << shown.bottom() << " vs " << expected.right() << ","
                << expected.bottom();
        }
        fire(controls().Timer2);
    }
}

TEST_F(Scaling, FacesKeepTheirPixelsSharp) {
    open();
    const qreal scale = expectedScale();
    // Whole device pixels per picture pixel: 1 at scale 1 and 1.5, 2 at scale 2.
    const int factor = std::max(1, int(std::floor(scale + 1e-6)));
    FaceAnimation* animation = controls().Image1;
    const QRect box = animation->geometry();
    const QRgb surface = window_->palette().color(QPalette::Window).rgb();

    for (int frame : {0, 1, 2}) { // calm, grimace, snarl
        SCOPED_TRACE(frame);
        while (animation->frameIndex() != frame)
            fire(controls().Timer3);
        const QImage screen = screenImage();
        const QImage picture =
            animation->framePicture(frame).toImage().convertToFormat(QImage::Format_ARGB32);

        // Where the face landed: the device pixels of the box that show ink.
        const QRect device((QRectF(box).topLeft() * scale).toPoint(),
                           (QSizeF(box.size()) * scale).toSize());
        QRect drawn;
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                if (isInk(screen.pixel(x, y), surface))
                    drawn |= QRect(x, y, 1, 1);
        QRect opaque;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255)
                    opaque |= QRect(x, y, 1, 1);
        ASSERT_EQ(drawn.size(), opaque.size() * factor);
        const QPoint origin = drawn.topLeft() - opaque.topLeft() * factor;
        if (scale == factor) { // as designed: from the box's top-left corner
            EXPECT_EQ(origin, device.topLeft());
        }

        // Each picture pixel is a square of one colour, exactly the picture's.
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb colour = picture.pixel(x, y);
                if (qAlpha(colour) != 255)
                    continue;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        if (screen.pixel(origin + QPoint(x * factor + dx, y * factor + dy)) !=
                            colour)
                            ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
