// SPDX-License-Identifier: MIT
#include "win/ui/face_control.h"

#include "form/form1_layout.h"
#include "win/ui/bitmap_resource.h"
#include "win/ui/dpi.h"
#include "win/ui/painted_static.h"
#include "win/ui/resources.h"

#include <algorithm>

namespace gradix::win {

namespace {

using detail::BitmapResource;

// The calm picture is returned after the switch, so a value outside the enumeration gets it as
// well.
int bitmapId(FacePicture picture) {
    switch (picture) {
    case FacePicture::Grimace:
        return IDB_FACE_GRIMACE;
    case FacePicture::Snarl:
        return IDB_FACE_SNARL;
    case FacePicture::Calm:
        break;
    }
    return IDB_FACE_CALM;
}

// There is no range check: the frame must be a valid index into faceFrames.
FacePicture pictureOf(int frame) {
    return faceFrames[static_cast<std::size_t>(frame)];
}

// Source over destination, both blue-green-red-alpha; the pictures' alpha is
// straight (not premultiplied).
std::uint32_t over(std::uint32_t picture, std::uint32_t background) {
    const std::uint32_t alpha = picture >> 24;
    if (alpha == 255)
        return picture | 0xFF000000u;
    if (alpha == 0)
        return background;
    // Each colour channel is mixed by alpha, and the added 127 rounds to the nearest value. With
    // picture 200, background 100 and alpha 128: (25600 + 12700 + 127) / 255 = 150. The result is
    // opaque.
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t p = (picture >> shift) & 0xFF;
        const std::uint32_t b = (background >> shift) & 0xFF;
        result |= ((p * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

class Face final : public detail::PaintedStatic {
public:
    // Writes straight into the buffer's pixels, which already hold the parent's background for the
    // transparent parts to show. A missing picture or one without 32 bits leaves just that
    // background.
    void paint(HWND control, HDC, std::uint32_t* pixels, SIZE size) override {
        const BitmapResource picture = detail::bitmapResource(bitmapId(pictureOf(frame)));
        if (!picture.info || picture.info->bmiHeader.biBitCount != 32)
            return;
        // Whole device pixels per picture pixel, so the pixel art stays sharp:
        // 1 up to 191 dpi, 2 from 192 on.
        const int factor = std::max(1, static_cast<int>(windowDpi(control)) / 96);
        const int width = picture.width(), height = picture.height();
        // Negative when the enlarged picture is wider than the control; the bounds tests below
        // then cut it evenly at both sides.
        const int left = (size.cx - width * factor) / 2;
        const int top = (size.cy - height * factor) / 2;
        const auto* source = static_cast<const std::uint32_t*>(picture.pixels);
        for (int y = 0; y < height; ++y) {
            // A bottom-up bitmap stores its last row first, so with a height of 32 row 0 on screen
            // is stored row 31.
            const int row = picture.bottomUp() ? height - 1 - y : y;
            for (int x = 0; x < width; ++x) {
                // Rows of 32-bit pixels need no padding, so the width is also the row stride. This
                // would not hold for 24 bits.
                const std::uint32_t p = source[row * width + x];
                for (int dy = 0; dy < factor; ++dy) {
                    const int ty = top + y * factor + dy;
                    if (ty < 0 || ty >= size.cy)
                        continue;
                    for (int dx = 0; dx < factor; ++dx) {
                        const int tx = left + x * factor + dx;
                        if (tx < 0 || tx >= size.cx)
                            continue;
                        std::uint32_t& target = pixels[ty * size.cx + tx];
                        target = over(p, target);
                    }
                }
            }
        }
    }

    HCURSOR cursor(HWND) override { return LoadCursorW(nullptr, IDC_CROSS); }

    int frame = 0;
};

// Null for a control without a state and for a painted control of another kind, which makes the
// functions below harmless on either.
Face* faceOf(HWND control) {
    return dynamic_cast<Face*>(detail::paintedStatic(control));
}

} // namespace

HWND createFace(HWND parent, int id, const RECT& devicePixels) {
    return detail::createPaintedStatic(parent, id, devicePixels, SS_BITMAP, L"",
                                       std::make_unique<Face>());
}

// Advances the frame even when nothing is redrawn, so faceFrame keeps in step with the timer.
void stepFace(HWND control) {
    Face* face = faceOf(control);
    if (!face)
        return;
    const int previous = face->frame;
    face->frame = nextFaceFrame(previous);
    // Frames that hold the same picture need no drawing.
    if (pictureOf(face->frame) != pictureOf(previous))
        InvalidateRect(control, nullptr, FALSE);
}

int faceFrame(HWND control) {
    const Face* face = faceOf(control);
    return face ? face->frame : 0;
}

// The text arrives as WM_SETTEXT, which the painted control stores without looking for a bitmap of
// that name.
void setFaceName(HWND control, const std::wstring& name) {
    SetWindowTextW(control, name.c_str());
}

} // namespace gradix::win
