// The decoded pictures of all four sets, at most one copy of each per
// process. A picture is decoded when a control first shows it and is then
// kept; every control that shows it holds an implicitly shared reference to
// the same pixel data. Only the user-interface thread asks.
#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "picture_sets.h"

namespace prj_vtx_img {

class PictureStore {
public:
    static PictureStore& instance();

    // Picture `number` of `set` (both within kPictureSets), in 24-bit
    // colour; a null image when it cannot be decoded.
    const QImage& picture(int set, int number);

private:
    PictureStore();
    // Empty until the picture is first asked for.
    std::vector<std::optional<QImage>> sets_[kSetCount];
};

}  // namespace prj_vtx_img
