// SPDX-License-Identifier: MIT
#pragma once

// The program's pictures, each drawn from scratch by code.

#include <QImage>
#include <QString>

namespace gradix::pictures {

// The snowflake icon as a 16-colour palette picture, for 16 and 32 pixels.
QImage snowflakeIcon(int size);
// The snowflake drawn smoothly at a larger size (48 pixels and up).
QImage snowflakeSmooth(int size);
// The same snowflake as scalable SVG text.
QString snowflakeSvg();

// 32 × 32 pointing hand, 16 colours; the tip of the index finger is at (12, 1).
QImage handCursor();
inline constexpr int handHotSpotX = 12;
inline constexpr int handHotSpotY = 1;

enum class Face { Calm, Grimace, Snarl };
// 19 × 24 horned face, 16 colours, transparent background.
QImage face(Face look);

// 120 × 156 drawn head-and-shoulders portrait, outdoors.
QImage portrait();

} // namespace gradix::pictures
