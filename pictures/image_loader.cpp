#include "image_loader.h"

#include <QPainter>
#include <QPaintEvent>

#include "picture_store.h"
#include "pictarium_identity.h"

namespace prj_vtx_img {

image_loader::image_loader(QWidget* parent, component::Site* site)
    : QWidget(parent), site_(site) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    PictureSet* sets[kSetCount] = {&img_ship, &img_char, &img_item, &img_face};
    for (int set = 0; set < kSetCount; ++set) sets[set]->resize(kPictureSets[set].count);
}

image_loader::PictureSet* image_loader::chooseSet(int cs_flag) {
    switch (cs_flag) {
    case kSetShip: return &img_ship;
    case kSetChar: return &img_char;
    case kSetItem: return &img_item;
    case kSetFace: return &img_face;
    default: return nullptr;
    }
}

void image_loader::Image_Hide_All() {
    for (PictureSet* set : {&img_char, &img_ship, &img_item, &img_face})
        for (PictureElement& picture : *set) picture.visible = false;
    // update() only schedules a paint, so the picture that Image_Load() marks visible right
    // afterwards appears in the same repaint.
    update();
}

component::VariantBool image_loader::Image_Load(qint16& cs_flag, qint16& Index) {
    Image_Hide_All();
    PictureSet* set = chooseSet(cs_flag);
    if (!set) return component::kVariantTrue;
    // Making a picture that the set does not have visible is the step that
    // fails; everything after it is skipped and nothing is undone.
    if (Index < 0 || Index >= set->size()) return component::kVariantFalse;
    PictureElement& picture = (*set)[Index];
    // The library decodes a picture the first time any control shows it.
    picture.bitmap = PictureStore::instance().picture(cs_flag, Index);
    picture.visible = true;
    picture.topTwips = 0;
    picture.leftTwips = 0;
    setWidthTwips(picture.widthTwips());
    setHeightTwips(picture.heightTwips());
    return component::kVariantTrue;
}

component::Status image_loader::Image_Load(qint16* cs_flag, qint16* Index,
                                           component::VariantBool* result) {
    // A picture the set does not have still gives kStatusOk; that failure is told only by *result.
    if (!cs_flag || !Index || !result) return component::kStatusInvalidArgument;
    *result = Image_Load(*cs_flag, *Index);
    return component::kStatusOk;
}

bool image_loader::invoke(qint32 dispId, QVariantList& args, QVariant* result, QString* error) {
    if (dispId != pictarium::kImageLoadDispId) {
        if (error) *error = QStringLiteral("no member with this id");
        return false;
    }
    // The types must match exactly: a variant holding an int is refused even when its number would
    // fit 16 bits.
    if (args.size() != 2 || args[0].metaType().id() != QMetaType::Short ||
        args[1].metaType().id() != QMetaType::Short) {
        if (error) *error = QStringLiteral("Image_Load takes two 16-bit signed integers");
        return false;
    }
    // Both parameters are declared by reference; they refer to the
    // dispatch layer's copies.
    qint16 cs_flag = args[0].value<qint16>();
    qint16 Index = args[1].value<qint16>();
    const component::VariantBool answer = Image_Load(cs_flag, Index);
    args[0] = QVariant::fromValue(cs_flag);
    args[1] = QVariant::fromValue(Index);
    if (result) *result = QVariant::fromValue(answer);
    // True means the call was carried out; whether a picture was found is in *result.
    return true;
}

void image_loader::setWidthTwips(int twips) {
    resize(twips / component::kTwipsPerPixel, height());
    if (site_) site_->extentChanged(size());
}

void image_loader::setHeightTwips(int twips) {
    resize(width(), twips / component::kTwipsPerPixel);
    if (site_) site_->extentChanged(size());
}

void image_loader::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Where no picture covers it, the control shows the window-background
    // colour (white in the standard scheme), not the button face.
    p.fillRect(event->rect(), palette().color(QPalette::Base));
    for (const PictureSet* set : {&img_char, &img_ship, &img_item, &img_face})
        for (const PictureElement& picture : *set)
            if (picture.visible)
                p.drawImage(QPoint(picture.leftTwips / component::kTwipsPerPixel,
                                   picture.topTwips / component::kTwipsPerPixel),
                            picture.bitmap);
}

}  // namespace prj_vtx_img
