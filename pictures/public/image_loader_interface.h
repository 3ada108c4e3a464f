// The function-table side of the control's dual interface _image_loader:
// the same Image_Load as the dispatch side, called directly. Returns a
// status code and hands the Boolean back through the third parameter.
// Header-only, for code that holds the control and wants the early-bound
// call; hosts use the dispatch side.
#pragma once

#include <QtPlugin>

#include "component_interface.h"

namespace prj_vtx_img {

class ImageLoaderFunctions {
public:
    virtual ~ImageLoaderFunctions() = default;
    // Neither number is written.
    virtual component::Status Image_Load(qint16* cs_flag, qint16* Index,
                                         component::VariantBool* result) = 0;
};

}  // namespace prj_vtx_img

// The interface's identifier doubles as its Qt interface id.
Q_DECLARE_INTERFACE(prj_vtx_img::ImageLoaderFunctions, "{0c57c336-ff9e-4ee8-83b7-451035736f2a}")
