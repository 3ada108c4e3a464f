// In-house stand-in for the platform's component model, host side: finds a
// control library beside the executable by its metadata, checks its identity,
// creates a control by class name inside a host widget and calls it
// late-bound by member id.
#pragma once

#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include "picture_sets.h"

#include "pictarium_identity.h"

namespace component {

// Folder searched for control libraries; defaults to the executable's folder.
void setLibraryDir(const QString& dir);
QString libraryDir();

// Checks that a library serving `className` is present, of the expected
// type library and version, and exposes the expected class and interfaces.
// On failure returns false and sets `error` (names the library, says what was
// expected).
bool checkClass(const QString& className, QString* error);

// checkClass, then loads the library and takes its class object, as creating
// a control would; the library stays loaded. False with `error` set when any
// step fails.
bool loadClass(const QString& className, QString* error);

// The host of one control: placed in a window like any widget (promoted in
// the .ui file); the control is created inside it at its place and size, and
// the host follows the size the control takes.
class ComponentHost : public QWidget {
    Q_OBJECT
public:
    explicit ComponentHost(QWidget* parent = nullptr);
    ~ComponentHost() override;

    bool createControl(const QString& className, QString* error = nullptr);
    QWidget* control() const;

    // Late-bound call through the dispatch side: each argument is converted
    // to the member's declared type first; a value that does not fit fails
    // the call (false, `error` set). `result` receives the member's result.
    bool invoke(qint32 dispId, const QVariantList& args, QVariant* result,
                QString* error = nullptr);

    // Size in twips (component::kTwipsPerPixel to a pixel).
    int widthTwips() const;
    int heightTwips() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Impl;
    Impl* d;
};

}  // namespace component

// The picture control, called through the component layer (its identity is
// the library's own, pictarium_identity.h).
namespace pictarium {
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
// Shows picture `number` of `set`; a number the set does not have empties
// the control. Answers the control's answer.
bool showPicture(component::ComponentHost* host, PictureSet set, qint64 number);
}  // namespace pictarium
