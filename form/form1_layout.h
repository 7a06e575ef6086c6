// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Form1 and the about window as designed: which controls there are, where each
// sits, its font and alignment, the tab chain, the timers and the face's
// frames. Every view builds its window from these tables, so that two views
// cannot drift apart.

namespace gradix {

// Windows are laid out in twips, 15 to a pixel at 96 dpi; a view scales the
// pixels for a screen of higher density.
inline constexpr int twipsPerPixel = 15;

constexpr int pixels(int twips) {
    return twips / twipsPerPixel;
}

// A rectangle in twips from the top-left of the client area.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// A rectangle in pixels at 96 dpi.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

constexpr PixelRect pixels(const TwipsRect& r) {
    return {pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height)};
}

// The window's heights. The classic frame's outer heights are fixed; a window
// manager draws a frame of its own size, so the client heights are what a view
// sets.
inline constexpr int normalOuterHeightTwips = 3120;
inline constexpr int warningOuterHeightTwips = 3825;
inline constexpr int nominalFrameTwips = 375; // title bar and borders of the classic frame
inline constexpr int clientWidthTwips = 5745;
inline constexpr int normalClientHeightTwips = normalOuterHeightTwips - nominalFrameTwips;   // 2745
inline constexpr int warningClientHeightTwips = warningOuterHeightTwips - nominalFrameTwips; // 3450

// A font as the form names it; a view substitutes what its system has.
struct FormFont {
    std::string_view family;
    double points = 0;
    bool bold = false;
    bool operator==(const FormFont&) const = default;
};

inline constexpr FormFont dialogFont{"MS Sans Serif", 8.25, false}; // the form's own
inline constexpr FormFont fieldFont{"MS Sans Serif", 12, false};
inline constexpr FormFont boldFieldFont{"MS Sans Serif", 12, true};
inline constexpr FormFont checkBoxFont{"Arial", 8.25, false};

// Form1's controls in creation order, which is stacking order: later ones lie
// on top of earlier ones where they overlap.
enum class Form1Control : std::uint8_t {
    Text1, // the entry fields, Celsius, Fahrenheit, Reaumur, Kelvin
    Text2,
    Text3,
    Text4,
    Label1_0, // the raised "0" of each degree sign
    Label1_1,
    Label1_2,
    Label1_3,
    Label2_0, // the scale letter after it; in front, so the opaque "0" never hides its left edge
    Label2_1,
    Label2_2,
    Label2_3,
    Check1,   // report to the file
    Check2,   // report to the clipboard
    Check3,   // time stamp
    Label5,   // "other programs" above the site link
    Label6,   // the site link
    Label3,   // "responses and offers to" above the e-mail link
    Command1, // the language button
    Image1,   // the face
    Label7,   // the red warning below the normal height
    Label4,   // the e-mail link; after Label7, whose box covers its bottom
};

enum class TextAlign : std::uint8_t { Left, Centre };

struct Form1ControlLayout {
    Form1Control control;
    TwipsRect place;
    FormFont font;
    TextAlign align = TextAlign::Left;
    bool wordWrap = false;
    // Paints its box in the window's colour, hiding what lies under it.
    bool opaque = false;
};

inline constexpr std::size_t form1ControlCount = 22;

constexpr std::size_t indexOf(Form1Control c) {
    return static_cast<std::size_t>(c);
}

// Every control of Form1, in creation order.
inline constexpr std::array<Form1ControlLayout, form1ControlCount> form1Controls = [] {
    using C = Form1Control;
    constexpr TextAlign centre = TextAlign::Centre;
    constexpr TextAlign left = TextAlign::Left;
    return std::array<Form1ControlLayout, form1ControlCount>{{
        {C::Text1, {240, 240, 1575, 375}, fieldFont},
        {C::Text2, {240, 720, 1575, 375}, fieldFont},
        {C::Text3, {240, 1200, 1575, 375}, fieldFont},
        {C::Text4, {240, 1680, 1575, 375}, fieldFont},
        {C::Label1_0, {1860, 240, 135, 255}, dialogFont, left, false, true},
        {C::Label1_1, {1860, 720, 135, 255}, dialogFont, left, false, true},
        {C::Label1_2, {1860, 1200, 135, 255}, dialogFont, left, false, true},
        {C::Label1_3, {1860, 1680, 135, 255}, dialogFont, left, false, true},
        {C::Label2_0, {1965, 300, 255, 255}, boldFieldFont, left, false, true},
        {C::Label2_1, {1965, 795, 255, 255}, boldFieldFont, left, false, true},
        {C::Label2_2, {1965, 1260, 255, 255}, boldFieldFont, left, false, true},
        {C::Label2_3, {1980, 1755, 255, 255}, boldFieldFont, left, false, true},
        {C::Check1, {2325, 150, 3480, 465}, checkBoxFont},
        {C::Check2, {2325, 690, 3345, 375}, checkBoxFont},
        {C::Check3, {2325, 1185, 3420, 375}, checkBoxFont},
        {C::Label5, {2235, 1680, 3450, 240}, dialogFont, centre},
        {C::Label6, {3180, 1890, 1470, 210}, dialogFont},
        {C::Label3, {2325, 2085, 3210, 465}, dialogFont, centre, true},
        {C::Command1, {225, 2250, 1590, 330}, dialogFont},
        {C::Image1, {2025, 2235, 285, 360}, dialogFont},
        {C::Label7, {585, 2700, 5010, 660}, boldFieldFont, centre, true, true},
        {C::Label4, {3405, 2490, 1155, 255}, dialogFont},
    }};
}();

// The table is in creation order, each control at its own index.
static_assert([] {
    for (std::size_t i = 0; i < form1ControlCount; ++i)
        if (indexOf(form1Controls[i].control) != i)
            return false;
    return true;
}());

const Form1ControlLayout& layoutOf(Form1Control control);

// The tab order; the first takes the focus when the window opens.
inline constexpr std::array<Form1Control, 8> form1TabChain{
    Form1Control::Text4,  Form1Control::Text1,  Form1Control::Text2,  Form1Control::Text3,
    Form1Control::Check2, Form1Control::Check3, Form1Control::Check1, Form1Control::Command1};

// The warning's colour (red) and the pixels at the top of its box that stay
// blank, so that no red shows inside the window at its normal height.
inline constexpr std::uint32_t warningRgb = 0xFF0000;
inline constexpr int warningTopMarginPixels = 3;

// A link whose address (a build setting) is wider than its box grows about the
// box's centre, within the window, rather than cut the address. Pixels:
// `neededWidth` is the text's width with a pixel of room on each side.
struct PixelSpan {
    int left = 0;
    int width = 0;
    bool operator==(const PixelSpan&) const = default;
};
PixelSpan fitLinkBox(PixelSpan box, int neededWidth, int windowWidth);

// The timers as designed.
struct TimerSetting {
    int intervalMs = 0;
    bool runningAtStart = false;
    // Must not fire early (a coarse timer may, by up to 5 %).
    bool precise = false;
};
inline constexpr TimerSetting timer1Setting{1000, true, false};  // the stamp's clock
inline constexpr TimerSetting timer2Setting{5000, false, true};  // the warning's five seconds
inline constexpr TimerSetting timer3Setting{250, true, false};   // the animation
inline constexpr TimerSetting timer4Setting{10, false, false};   // the remembered language, once
inline constexpr TimerSetting timer5Setting{65000, true, false}; // the about window's count

// Image1's eleven frames, one shown at a time, each one of three pictures:
// calm 0, 8, 9, 10; grimace 1, 3, 5, 7; snarl 2, 4, 6. A step shows the next
// frame; after the last comes the first.
enum class FacePicture : std::uint8_t { Calm, Grimace, Snarl };
inline constexpr int faceFrameCount = 11;
inline constexpr int faceFrameWidth = 19, faceFrameHeight = 24; // pixels
inline constexpr std::array<FacePicture, faceFrameCount> faceFrames{
    FacePicture::Calm,  FacePicture::Grimace, FacePicture::Snarl, FacePicture::Grimace,
    FacePicture::Snarl, FacePicture::Grimace, FacePicture::Snarl, FacePicture::Grimace,
    FacePicture::Calm,  FacePicture::Calm,    FacePicture::Calm};
constexpr int nextFaceFrame(int frame) {
    return frame + 1 >= faceFrameCount ? 0 : frame + 1;
}

// The about window: a tool window of this client size with the portrait,
// Picture2, in a sunken panel of this border.
inline constexpr int aboutClientWidthTwips = 2070;
inline constexpr int aboutClientHeightTwips = 2595;
inline constexpr TwipsRect picture2Place{135, 75, 1815, 2400};
inline constexpr int picture2BorderPixels = 2;

} // namespace gradix
