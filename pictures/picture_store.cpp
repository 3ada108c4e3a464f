/*
 * Fills the store once, set by set in number order, straight from the library's resources.
 */
#include "picture_store.h"

namespace prj_vtx_img {

const PictureStore& PictureStore::instance() {
    static const PictureStore store;
    return store;
}

PictureStore::PictureStore() {
    for (int set = 0; set < kSetCount; ++set) {
        QList<QImage>& pictures = sets_[set];
        pictures.reserve(kPictureSets[set].count);
        for (int n = 0; n < kPictureSets[set].count; ++n) {
            QImage image(pictureResource(set, n));
            if (image.format() != QImage::Format_RGB888)
                image.convertTo(QImage::Format_RGB888);
            // A picture that fails to load goes in as a null image, so later numbers keep their
            // places.
            pictures.append(image);
        }
    }
}

}  // namespace prj_vtx_img
