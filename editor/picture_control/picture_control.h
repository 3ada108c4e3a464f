// The picture control as the editor's windows use it: Pictarium's class made
// known to the component layer, the control created in a host and called
// late-bound through the host's dispatch side.
#pragma once

#include <QString>

#include "component_host.h"
#include "pictarium_identity.h"
#include "picture_sets.h"

namespace pictarium {

// Makes the picture control's class known to the component layer; every
// function below does it first, so only code that goes to the layer itself
// needs it.
void registerPictureClass();

// Checks and loads the picture library, as creating the first control
// would; false with `error` set when any step fails.
bool loadPictureClass(QString* error);

// Image_Load(cs_flag, Index) through `host`'s dispatch side. Answers the
// control's Boolean; a failed call answers false and sets `error`.
bool Image_Load(component::ComponentHost* host, qint32 cs_flag, qint32 index,
                QString* error = nullptr);

// The control's four picture sets (its cs_flag); a picture's number is the
// number of the ship type, character, item or figurehead it shows.
enum class PictureSet : qint32 {
    ShipType = prj_vtx_img::kSetShip,
    Portrait = prj_vtx_img::kSetChar,
    Item = prj_vtx_img::kSetItem,
    Figurehead = prj_vtx_img::kSetFace,
};

// Creates the picture control in `host`. Without it every picture request
// answers false and the host stays empty.
bool createPictureControl(component::ComponentHost* host, QString* error = nullptr);
// Shows picture `number` of `set`; a number the set does not have (or one
// that does not fit the control's 16 bits) empties the control. Answers the
// control's answer.
bool showPicture(component::ComponentHost* host, PictureSet set, qint64 number);

}  // namespace pictarium
