// The four picture sets of the control: how many pictures each holds, their
// pixel size, and where each picture lies in the library's resources. Shared
// by the control and by the program that draws the pictures at build time.
#pragma once

#include <QSize>
#include <QString>

namespace prj_vtx_img {

enum PictureSet { kSetShip = 0, kSetChar = 1, kSetItem = 2, kSetFace = 3 };
inline constexpr int kSetCount = 4;

struct PictureSetInfo {
    const char* folder;  // resource folder and set name
    int count;
    int width;
    int height;
};

// Indexed by set number (the control's cs_flag).
inline constexpr PictureSetInfo kPictureSets[kSetCount] = {
    {"img_ship", 25, 136, 104},
    {"img_char", 120, 72, 88},
    {"img_item", 100, 56, 56},
    {"img_face", 11, 56, 56},
};

// Two portraits are one pixel narrower than the rest.
inline constexpr int kNarrowPortraits[] = {8, 25};
inline constexpr int kNarrowPortraitWidth = 71;

inline QSize pictureSize(int set, int number) {
    const PictureSetInfo& info = kPictureSets[set];
    if (set == kSetChar)
        for (int narrow : kNarrowPortraits)
            if (number == narrow) return {kNarrowPortraitWidth, info.height};
    return {info.width, info.height};
}

inline constexpr char kResourceRoot[] = "pictarium";

// Path of a picture inside the resources, e.g. "img_char/007.png".
inline QString pictureFile(int set, int number) {
    return QStringLiteral("%1/%2.png")
        .arg(QLatin1String(kPictureSets[set].folder))
        .arg(number, 3, 10, QLatin1Char('0'));
}

// Resource path as the control and the tests open it.
inline QString pictureResource(int set, int number) {
    return QStringLiteral(":/%1/%2").arg(QLatin1String(kResourceRoot), pictureFile(set, number));
}

}  // namespace prj_vtx_img
