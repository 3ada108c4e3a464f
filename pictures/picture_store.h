// The decoded pictures of all four sets, one copy per process. Decoded when
// the first control asks for them; every control then holds implicitly
// shared references to the same pixel data.
#pragma once

#include <QImage>
#include <QList>

#include "picture_sets.h"

namespace prj_vtx_img {

class PictureStore {
public:
    static const PictureStore& instance();

    // Pictures of `set` (0 to 3), indexed by picture number; 24-bit colour.
    const QList<QImage>& pictures(int set) const { return sets_[set]; }

private:
    PictureStore();
    QList<QImage> sets_[kSetCount];
};

}  // namespace prj_vtx_img
