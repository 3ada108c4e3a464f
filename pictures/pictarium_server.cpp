/*
 * Creates image_loader controls for callers that name them by class and interface id, refuses
 * other ids, and counts the controls still alive.
 */
#include "pictarium_server.h"

#include "image_loader.h"
#include "pictarium_identity.h"

namespace prj_vtx_img {

QWidget* PictariumServer::createInstance(const QUuid& classId, const QUuid& interfaceId,
                                         QWidget* parent, component::Site* site, QString* error) {
    if (classId != pictarium::kClassId) {
        if (error) *error = QStringLiteral("class %1 is not served here").arg(classId.toString());
        return nullptr;
    }
    if (interfaceId != pictarium::kInterfaceId) {
        if (error)
            *error = QStringLiteral("image_loader has no interface %1").arg(interfaceId.toString());
        return nullptr;
    }
    auto* control = new image_loader(parent, site);
    ++liveInstances_;
    // Whoever deletes the control, the count drops. With the server as context, Qt drops the
    // connection if the server dies first.
    connect(control, &QObject::destroyed, this, [this] { --liveInstances_; });
    return control;
}

}  // namespace prj_vtx_img
