// The library's class object: the plugin's root object, handed out through
// the plugin entry point. It creates image_loader controls and answers
// whether the library may be unloaded. Registration writes nothing: hosts
// find the class by the plugin metadata (pictarium.json).
#pragma once

#include <QObject>

#include "component_interface.h"

namespace prj_vtx_img {

class PictariumServer : public QObject, public component::ClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TIDEWRIGHT_COMPONENT_FACTORY_IID FILE "pictarium.json")
    Q_INTERFACES(component::ClassFactory)

public:
    QWidget* createInstance(const QUuid& classId, const QUuid& interfaceId, QWidget* parent,
                            component::Site* site, QString* error) override;
    bool canUnloadNow() const override { return liveInstances_ == 0; }
    component::Status registerServer() override { return component::kStatusOk; }
    component::Status unregisterServer() override { return component::kStatusOk; }

private:
    int liveInstances_ = 0;
};

}  // namespace prj_vtx_img
