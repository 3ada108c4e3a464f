// The picture control: shows at most one picture of its four sets at its
// top-left corner and takes that picture's size. Sizes are in twips.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "image_loader_interface.h"
#include "component_interface.h"

namespace prj_vtx_img {

class image_loader : public QWidget, public component::Dispatch, public ImageLoaderFunctions {
    Q_OBJECT
    Q_INTERFACES(component::Dispatch prj_vtx_img::ImageLoaderFunctions)

public:
    // `site` (may be null) hears of every size the control gives itself.
    image_loader(QWidget* parent, component::Site* site);

    // Shows picture `Index` of set `cs_flag` (0 ship types, 1 portraits,
    // 2 items, 3 figureheads). False when the set has no such picture;
    // true, showing nothing, for a set number outside 0 to 3.
    component::VariantBool Image_Load(qint16& cs_flag, qint16& Index);

    // Dispatch side.
    bool invoke(qint32 dispId, QVariantList& args, QVariant* result, QString* error) override;
    // Function-table side.
    component::Status Image_Load(qint16* cs_flag, qint16* Index,
                                 component::VariantBool* result) override;

    int widthTwips() const { return width() * component::kTwipsPerPixel; }
    int heightTwips() const { return height() * component::kTwipsPerPixel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One picture of a set: its bitmap (the library's one copy, taken when
    // the picture is first shown here, null until then), whether it is
    // visible, and its place inside the control in twips.
    struct PictureElement {
        QImage bitmap;
        bool visible = false;
        int leftTwips = 0;
        int topTwips = 0;
        int widthTwips() const { return bitmap.width() * component::kTwipsPerPixel; }
        int heightTwips() const { return bitmap.height() * component::kTwipsPerPixel; }
    };
    using PictureSet = QList<PictureElement>;

    void Image_Hide_All();
    PictureSet* chooseSet(int cs_flag);
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);

    PictureSet img_ship;
    PictureSet img_char;
    PictureSet img_item;
    PictureSet img_face;
    component::Site* site_;
};

}  // namespace prj_vtx_img
