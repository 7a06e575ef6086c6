// SPDX-License-Identifier: MIT
// The Win32 view's own controls and about window, under Wine: the face's
// frames and painting, the clicks they send, the about window's life, and
// the pictures and fonts they are made of.

#include "contact_settings.h" // generated in the build tree
#include "form/form1_layout.h"
#include "i18n/interface_texts.h"
#include "win/ui/about_window.h"
#include "win/ui/bitmap_resource.h"
#include "win/ui/dpi.h"
#include "win/ui/face_control.h"
#include "win/ui/gdi.h"
#include "win/ui/link_control.h"
#include "win/ui/resources.h"
#include "win/ui/wide_text.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gradix::win {
namespace {

constexpr int faceId = 10;
constexpr int linkId = 11;
// The parent's background for its Static controls, which the face shows
// through its transparent pixels.
constexpr COLORREF parentBackground = RGB(0x20, 0x80, 0x40);

// A plain top-level window that records the STN_CLICKED it receives.
class Parent {
public:
    Parent() {
        // The static initializer runs once per process. A second registration of the same class
        // name would fail, so later Parents reuse the class and the remembered result.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"GradixWinUiTestParent";
            return RegisterClassExW(&windowClass) != 0;
        }();
        EXPECT_TRUE(registered);
        // `this` travels as the creation parameter and comes back to procedure() in WM_NCCREATE.
        window_ = CreateWindowExW(0, L"GradixWinUiTestParent", L"Parent", WS_OVERLAPPEDWINDOW, 0, 0,
                                  400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        EXPECT_NE(window_, nullptr);
    }
    Parent(const Parent&) = delete;
    Parent& operator=(const Parent&) = delete;
    // The window goes in the destructor's body, before the members do. Its child controls are
    // destroyed with it, while brush_ and clicks_ still exist for the messages this causes.
    ~Parent() {
        if (IsWindow(window_))
            DestroyWindow(window_);
    }
    HWND window() const { return window_; }
    const std::vector<std::pair<int, HWND>>& clicks() const { return clicks_; }

private:
    // WM_NCCREATE stores the object in the window's user data, and each message reads it from
    // there. Some messages arrive before WM_NCCREATE, when the pointer is still null, so both
    // branches that use it test `self`.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED && self) {
            // For a control's notification the low word of wParam is the control's id and lParam
            // is its window handle. The tests compare both, which tells the face's clicks from the
            // link's.
            self->clicks_.emplace_back(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        }
        // The system fills the control's background with the returned brush but doesn't take it
        // over; brush_ keeps ownership and must outlive the painting.
        if (message == WM_CTLCOLORSTATIC && self)
            return reinterpret_cast<LRESULT>(self->brush_.get());
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    ScopedBrush brush_{CreateSolidBrush(parentBackground)};
    std::vector<std::pair<int, HWND>> clicks_;
};

// Whole device pixels per picture pixel, as the face paints at this DPI.
int pixelFactor(HWND window) {
    // Integer division keeps the factor whole: 96 DPI gives 1, 144 still gives 1 and 192 gives 2.
    // Below 96 the quotient is 0, which max() raises to 1 so that the face never has an empty
    // size.
    return std::max(1, static_cast<int>(windowDpi(window)) / 96);
}

// The size is an exact multiple of the picture's, so no partial picture pixel falls at the right
// or bottom edge and expectedFace() can compare pixel for pixel.
RECT faceRect(HWND parent) {
    const int factor = pixelFactor(parent);
    return {10, 10, 10 + faceFrameWidth * factor, 10 + faceFrameHeight * factor};
}

TEST(WinFace, StepsThroughTheElevenFramesAndWraps) {
    Parent parent;
    const HWND face = createFace(parent.window(), faceId, faceRect(parent.window()));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(faceFrame(face), 0);
    // Two full rounds, so the wrap is seen twice: step faceFrameCount must show frame 0 again, and
    // so must step 2 * faceFrameCount.
    for (int step = 1; step <= 2 * faceFrameCount; ++step) {
        stepFace(face);
        EXPECT_EQ(faceFrame(face), step % faceFrameCount) << "after step " << step;
    }
}

// The painted control, blue-green-red as in a 32-bit bitmap, top row first.
std::vector<std::uint32_t> paintedPixels(HWND control, SIZE size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the bitmap top-down, so that the first row in memory is the top one,
    // as in expectedFace().
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const ScopedGetDC screen(nullptr);
    const ScopedBitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const ScopedMemoryDC dc(screen);
    if (!bitmap || !bits)
        return {};
    {
        // The inner block ends the selection before the pixels are read and before the bitmap is
        // deleted; GDI doesn't delete a bitmap that is still selected into a device context.
        const ScopedSelect selected(dc, bitmap);
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(HDC(dc)), PRF_CLIENT);
        // GDI may batch its drawing calls. Without the flush the memory behind `bits` could be
        // read before they are carried out.
        GdiFlush();
    }
    const auto* first = static_cast<const std::uint32_t*>(bits);
    // At 32 bits a pixel the rows have no padding, so the whole picture is one run of cx * cy
    // values.
    std::vector<std::uint32_t> pixels(first, first + size.cx * size.cy);
    // The top byte isn't part of the colour, and GDI drawing gives no dependable value there;
    // cleared, it can't upset the comparison.
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

int pictureId(FacePicture picture) {
    switch (picture) {
    case FacePicture::Grimace:
        return IDB_FACE_GRIMACE;
    case FacePicture::Snarl:
        return IDB_FACE_SNARL;
    // Calm leaves the switch for the final return, which also gives the function a value for an
    // enumerator without a case.
    case FacePicture::Calm:
        break;
    }
    return IDB_FACE_CALM;
}

// What the face must show for a picture: its opaque pixels, each as a square
// of `factor` pixels, on the parent's background.
std::vector<std::uint32_t> expectedFace(FacePicture picture, int factor) {
    const detail::BitmapResource bitmap = detail::bitmapResource(pictureId(picture));
    const int width = faceFrameWidth * factor, height = faceFrameHeight * factor;
    // A COLORREF has red in its lowest byte, a 32-bit bitmap pixel has blue there, so the bytes
    // are put in the other order. RGB(0x20, 0x80, 0x40) is 0x408020 as a COLORREF and becomes
    // 0x208040 here.
    const std::uint32_t background = GetBValue(parentBackground) |
                                     (GetGValue(parentBackground) << 8) |
                                     (GetRValue(parentBackground) << 16);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), background);
    // A missing resource gives an empty vector, which the calling test rejects before it compares
    // anything.
    if (!bitmap.info)
        return {};
    const auto* source = static_cast<const std::uint32_t*>(bitmap.pixels);
    // Each target pixel looks up its source pixel by dividing by the factor: with factor 2, x = 6
    // and x = 7 both read column 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int row = y / factor;
            // A bottom-up bitmap stores its last row first, so the row is counted from the end:
            // the top row 0 is found at faceFrameHeight - 1.
            const std::uint32_t p =
                source[(bitmap.bottomUp() ? faceFrameHeight - 1 - row : row) * faceFrameWidth +
                       x / factor];
            // The pixels count as opaque only at full alpha; with a lower one the background stays
            // as it is, without blending.
            if ((p >> 24) == 255)
                pixels[static_cast<std::size_t>(y * width + x)] = p & 0xFFFFFF;
        }
    return pixels;
}

TEST(WinFace, PaintsEachFramesPictureOnTheParentsBackground) {
    Parent parent;
    const RECT place = faceRect(parent.window());
    const HWND face = createFace(parent.window(), faceId, place);
    ASSERT_NE(face, nullptr);
    const SIZE size{place.right - place.left, place.bottom - place.top};
    const int factor = pixelFactor(face);
    for (int frame = 0; frame < faceFrameCount; ++frame) {
        // Keeps the frame number in step with the index into faceFrames. If a step were missed,
        // the pictures compared afterwards would say nothing.
        ASSERT_EQ(faceFrame(face), frame);
        const std::vector<std::uint32_t> expected =
            expectedFace(faceFrames[static_cast<std::size_t>(frame)], factor);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(paintedPixels(face, size), expected) << "frame " << frame;
        stepFace(face);
    }
}

// A click is the left button released inside the control it was pressed on.
struct ClickCase {
    const char* name;
    // May be negative or beyond the control's width, for a release outside it.
    int releaseX; // from the control's left edge
    bool clicks;
};

class WinClick : public testing::TestWithParam<ClickCase> {};

// The press is at (2, 2) in both controls, so the release position alone decides. The final count
// of 2 or 0 covers the face and the link together and would also show a click sent twice.
TEST_P(WinClick, ReachesTheParentOnlyWhenReleasedInside) {
    Parent parent;
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const HWND face = createFace(parent.window(), faceId, faceRect(parent.window()));
    const HWND link =
        createLink(parent.window(), linkId, {10, 60, 200, 80}, L"gradix.example.org", font);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(link, nullptr);
    for (const auto& [control, id] : {std::pair{face, faceId}, std::pair{link, linkId}}) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        // A mouse position is a pair of signed 16-bit numbers. -5 travels as 0xFFFB, which a
        // control that read it as unsigned would take for 65531, far to the right instead of to
        // the left.
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(GetParam().releaseX, 2));
        if (GetParam().clicks) {
            // back() on an empty vector is undefined, so a missing click has to end the test here.
            ASSERT_FALSE(parent.clicks().empty()) << "control " << id;
            EXPECT_EQ(parent.clicks().back(), std::make_pair(id, control));
        }
    }
    EXPECT_EQ(parent.clicks().size(), GetParam().clicks ? 2U : 0U);
}

// The row's name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores; hence the underscores in the longer names.
INSTANTIATE_TEST_SUITE_P(Releases, WinClick,
                         testing::Values(ClickCase{"inside", 3, true},
                                         ClickCase{"dragged_out_to_the_left", -5, false},
                                         ClickCase{"dragged_out_to_the_right", 5000, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The release lies well inside the link, so its position can't be what rules out the click: the
// missing press is.
TEST(WinLink, AReleaseWithoutAPressIsNoClick) {
    Parent parent;
    const HWND link = createLink(parent.window(), linkId, {10, 60, 200, 80}, L"gradix.example.org",
                                 static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ASSERT_NE(link, nullptr);
    SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(parent.clicks().empty());
}

TEST(WinLink, KeepsTheCallersFontAndItsTextAsItsName) {
    Parent parent;
    const ScopedFont font(createFont(dialogFont, 96));
    const HWND link = createLink(parent.window(), linkId, {10, 60, 200, 80},
                                 L"borvin.mestrago@example.org", font);
    ASSERT_NE(link, nullptr);
    // The very handle must come back, not merely a font that looks the same.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)), font.get());
    wchar_t text[64] = {};
    GetWindowTextW(link, text, 64);
    EXPECT_STREQ(text, L"borvin.mestrago@example.org");
    // Not a tab stop: like a label it never takes the keyboard.
    EXPECT_EQ(GetWindowLongPtrW(link, GWL_STYLE) & WS_TABSTOP, 0);
}

// Text beyond 255 characters is cut to fit the buffer. A window without text gives an empty
// string.
std::wstring windowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// This program's about windows (another program's may be open on the display).
int aboutWindowCount() {
    int count = 0;
    // Passing the last window found as the second argument continues the search behind it; a null
    // there starts from the first top-level window of the class.
    for (HWND w = FindWindowExW(nullptr, nullptr, L"GradixAbout", nullptr); w;
         w = FindWindowExW(nullptr, w, L"GradixAbout", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        count += process == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

// Ends an about window a test left open, so the next one starts without.
struct AboutWindowCloser {
    ~AboutWindowCloser() {
        if (const HWND about = aboutWindow())
            DestroyWindow(about);
    }
};

TEST(WinAbout, IsAFixedToolWindowOfThePortraitAlone) {
    Parent parent;
    const AboutWindowCloser closer;
    const HWND about = showAboutWindow(parent.window(), false, Language::English, {});
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(aboutWindow(), about);
    EXPECT_TRUE(IsWindowVisible(about));

    const LONG_PTR style = GetWindowLongPtrW(about, GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(GetWindowLongPtrW(about, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    // Windows destroys owned windows together with their owner. Having none is what lets the about
    // window outlive the main window, as ClosedLastItEndsTheProgram expects.
    EXPECT_EQ(GetWindow(about, GW_OWNER), nullptr);

    const UINT dpi = windowDpi(about);
    RECT client{};
    GetClientRect(about, &client);
    // A client rectangle starts at (0, 0), so right and bottom are the width and height. The
    // design gives them in twips, which become design pixels first and device pixels at the
    // window's DPI second.
    EXPECT_EQ(client.right, scaled(pixels(aboutClientWidthTwips), dpi));
    EXPECT_EQ(client.bottom, scaled(pixels(aboutClientHeightTwips), dpi));
    EXPECT_EQ(windowText(about), wide(aboutWindowCaption(contact_settings::icq)));
    EXPECT_NE(SendMessageW(about, WM_GETICON, ICON_SMALL, 0), 0);

    const HWND picture2 = GetDlgItem(about, 2);
    ASSERT_NE(picture2, nullptr);
    EXPECT_EQ(windowText(picture2),
              wide(accessibleName(Language::English, AccessibleName::Portrait)));
    RECT place{};
    GetWindowRect(picture2, &place);
    // GetWindowRect answers in screen coordinates. A RECT is two points, so mapping 2 points turns
    // both corners into the about window's client coordinates.
    MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&place), 2);
    const PixelRect designed = pixels(picture2Place);
    EXPECT_EQ(place.left, scaled(designed.left, dpi));
    EXPECT_EQ(place.top, scaled(designed.top, dpi));
    // The width is scaled by itself, not as the difference of two scaled edges; with rounding the
    // two ways can differ by one pixel.
    EXPECT_EQ(place.right - place.left, scaled(designed.width, dpi));
    EXPECT_EQ(place.bottom - place.top, scaled(designed.height, dpi));
}

TEST(WinAbout, OpensOnceAndComesToTheFront) {
    Parent parent;
    const AboutWindowCloser closer;
    const HWND about = showAboutWindow(parent.window(), false, Language::Russian, {});
    ASSERT_NE(about, nullptr);
    // Another window shown later lies above it.
    Parent other;
    // Raises the other window without activating it, so that there is something for the second
    // showAboutWindow() call to pass.
    SetWindowPos(other.window(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    EXPECT_EQ(showAboutWindow(parent.window(), false, Language::Russian, {}), about);
    EXPECT_EQ(aboutWindowCount(), 1);
    bool otherBelow = false;
    // GW_HWNDNEXT walks downwards in the z-order. Meeting `other` on the way therefore proves that
    // the about window lies above it.
    for (HWND w = GetWindow(about, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        otherBelow = otherBelow || w == other.window();
    EXPECT_TRUE(otherBelow);
}

TEST(WinAbout, ShownWithoutActivationLeavesTheActiveWindow) {
    Parent parent;
    const AboutWindowCloser closer;
    ShowWindow(parent.window(), SW_SHOW);
    SetForegroundWindow(parent.window());
    SetActiveWindow(parent.window());
    // Without an active window to begin with, the comparison at the end would prove nothing about
    // showAboutWindow().
    if (GetActiveWindow() != parent.window())
        GTEST_SKIP() << "this system does not activate the test's window";
    const HWND about = showAboutWindow(parent.window(), false, Language::English, {});
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(GetActiveWindow(), parent.window());
}

// Takes the WM_QUIT out of the queue as it answers, so a second call doesn't see the same one and
// nothing is left for the next test. The filter leaves other messages where they are.
bool quitPosted() {
    MSG message{};
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

TEST(WinAbout, ClosedIsGoneAndOpensAnew) {
    Parent parent;
    const AboutWindowCloser closer;
    const HWND first = showAboutWindow(parent.window(), false, Language::English, {});
    ASSERT_NE(first, nullptr);
    // A sent message is handled before SendMessageW returns, so the window must already be gone on
    // the next line, without a message loop.
    SendMessageW(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(aboutWindow(), nullptr);
    // The main window is still open: the program goes on.
    EXPECT_FALSE(quitPosted());

    const HWND second = showAboutWindow(parent.window(), false, Language::English, {});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(aboutWindow(), second);
    EXPECT_EQ(aboutWindowCount(), 1);
}

TEST(WinAbout, ClosedLastItEndsTheProgram) {
    // Held by pointer so that the main window can be destroyed in the middle of the test, before
    // the about window. The two quitPosted() calls around the second destruction show that the
    // last window to go, and not the first, ends the program.
    auto parent = std::make_unique<Parent>();
    const HWND about = showAboutWindow(parent->window(), false, Language::English, {});
    ASSERT_NE(about, nullptr);
    parent.reset();
    EXPECT_TRUE(IsWindow(about)) << "the about window outlives the main window";
    EXPECT_FALSE(quitPosted());
    DestroyWindow(about);
    EXPECT_TRUE(quitPosted());
}

struct IconCase {
    const char* name;
    int size;
};

class WinIcon : public testing::TestWithParam<IconCase> {};

TEST_P(WinIcon, LoadsAtItsSize) {
    const int size = GetParam().size;
    // Loaded without LR_SHARED, so the icon belongs to the test and is destroyed at its end.
    const auto icon = static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_GRADIX), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // GetIconInfo makes new bitmaps that the caller must delete, even where just one of them is
    // looked at.
    const ScopedBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    ASSERT_TRUE(GetObjectW(colour, sizeof(bitmap), &bitmap));
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
    DestroyIcon(icon);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WinIcon,
                         testing::Values(IconCase{"small", 16}, IconCase{"large", 32},
                                         IconCase{"extra_large", 48}, IconCase{"jumbo_png", 256}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BitmapCase {
    const char* name;
    int id;
    int width;
    int height;
};

class WinBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(WinBitmap, LoadsAtItsSize) {
    // Zero width and height without LR_DEFAULTSIZE mean the resource's own size, so the figures
    // checked below are those of the picture itself. LR_CREATEDIBSECTION keeps its pixel format
    // instead of converting it for the display.
    const ScopedBitmap bitmap(
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(GetParam().id),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, GetParam().width);
    EXPECT_EQ(info.bmHeight, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, WinBitmap,
    testing::Values(BitmapCase{"calm", IDB_FACE_CALM, faceFrameWidth, faceFrameHeight},
                    BitmapCase{"grimace", IDB_FACE_GRIMACE, faceFrameWidth, faceFrameHeight},
                    BitmapCase{"snarl", IDB_FACE_SNARL, faceFrameWidth, faceFrameHeight},
                    BitmapCase{"portrait", IDB_PORTRAIT, 120, 156}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WinHandCursor, PointsWithTheTipOfTheIndexFinger) {
    const auto cursor = static_cast<HCURSOR>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_GRADIX_HAND), IMAGE_CURSOR, 32, 32, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    const ScopedBitmap colour(info.hbmColor), mask(info.hbmMask);
    // ICONINFO serves icons and cursors alike. The hot spot has a meaning of its own only for a
    // cursor, which fIcon == FALSE confirms.
    EXPECT_FALSE(info.fIcon);
    // Counted from 0 at the top left corner of the 32 by 32 picture: the click lands in column 12,
    // row 1.
    EXPECT_EQ(info.xHotspot, 12U);
    EXPECT_EQ(info.yHotspot, 1U);
    DestroyCursor(cursor);
}

struct FontCase {
    const char* name;
    FormFont font;
    UINT dpi;
    // Negative, as LOGFONT has it for the height of the characters without the internal leading; a
    // positive number would mean the whole cell.
    LONG height;
};

class WinFont : public testing::TestWithParam<FontCase> {};

TEST_P(WinFont, HasThePointsAtTheDpiAndAnyCharacterSet) {
    const FontCase& c = GetParam();
    const ScopedFont font(createFont(c.font, c.dpi));
    ASSERT_TRUE(font);
    LOGFONTW logFont{};
    ASSERT_TRUE(GetObjectW(font, sizeof(logFont), &logFont));
    EXPECT_EQ(logFont.lfHeight, c.height);
    EXPECT_EQ(logFont.lfWeight, c.font.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(logFont.lfFaceName, wide(c.font.family));
}

// The rows at 144 and 192 DPI pin down the rounding. The dialog font's 11 pixels at 96 DPI grow to
// 16.5 at 144, where 17 is expected, and to exactly 22 at 192.
INSTANTIATE_TEST_SUITE_P(Fonts, WinFont,
                         testing::Values(FontCase{"dialog_at_96", dialogFont, 96, -11},
                                         FontCase{"dialog_at_144", dialogFont, 144, -17},
                                         FontCase{"dialog_at_192", dialogFont, 192, -22},
                                         FontCase{"bold_field_at_96", boldFieldFont, 96, -16},
                                         FontCase{"bold_field_at_192", boldFieldFont, 192, -32},
                                         FontCase{"check_box_at_96", checkBoxFont, 96, -11}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace gradix::win
