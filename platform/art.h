// The program's own pictures, drawn by code so that every build shows the
// same: the 500 × 248 splash picture and the 32 × 32 window icon.
#pragma once

#include <QImage>

namespace platform {

inline constexpr int kSplashWidth = 500;
inline constexpr int kSplashHeight = 248;
inline constexpr int kIconSize = 32;
inline constexpr int kIconColours = 16;

// 500 × 248, 24-bit colour (QImage::Format_RGB888).
QImage splashPicture();
// 32 × 32 in 16 colours (QImage::Format_Indexed8 with a 16-entry palette;
// entry 0 is transparent).
QImage iconPicture();

}  // namespace platform
