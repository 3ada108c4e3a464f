/*
 * Decodes each picture on its first request and answers later requests from the kept copy.
 */
#include "picture_store.h"

namespace prj_vtx_img {

PictureStore& PictureStore::instance() {
    static PictureStore store;
    return store;
}

PictureStore::PictureStore() {
    for (int set = 0; set < kSetCount; ++set) sets_[set].resize(kPictureSets[set].count);
}

const QImage& PictureStore::picture(int set, int number) {
    std::optional<QImage>& kept = sets_[set][number];
    if (!kept) {
        QImage image(pictureResource(set, number));
        if (image.format() != QImage::Format_RGB888) image.convertTo(QImage::Format_RGB888);
        // A null image from a failed decode is kept too, so it is not retried.
        kept = std::move(image);
    }
    return *kept;
}

}  // namespace prj_vtx_img
