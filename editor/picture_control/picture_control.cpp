/*
 * Turns picture requests into late-bound calls on a component host. Loading and creating register
 * the class first, then name it to the component layer. Showing goes through Image_Load, which
 * invokes the control by member id and reduces its answer to a bool.
 */
#include "picture_control.h"

#include <limits>

#include "component_interface.h"

namespace pictarium {

void registerPictureClass() {
    // The static's initialiser runs once per process, so repeated calls do not register again.
    static const bool registered = [] {
        component::registerClass({kClassName, kLibraryName, kTypeLibraryName, kTypeLibraryMajor,
                                  kTypeLibraryMinor, kControlClass, kClassId, kInterfaceName,
                                  kInterfaceId, kEventInterfaceName, kEventInterfaceId});
        return true;
    }();
    (void)registered;
}

bool loadPictureClass(QString* error) {
    registerPictureClass();
    return component::loadClass(QString::fromLatin1(kClassName), error);
}

bool Image_Load(component::ComponentHost* host, qint32 cs_flag, qint32 index, QString* error) {
    if (!host) {
        if (error) *error = QStringLiteral("Image_Load: no picture control.");
        return false;
    }
    QVariant result;
    if (!host->invoke(kImageLoadDispId, {cs_flag, index}, &result, error)) return false;
    return result.value<component::VariantBool>() != component::kVariantFalse;
}

bool createPictureControl(component::ComponentHost* host, QString* error) {
    registerPictureClass();
    return host && host->createControl(QString::fromLatin1(kClassName), error);
}

bool showPicture(component::ComponentHost* host, PictureSet set, qint64 number) {
    // The control takes 16-bit numbers; one that does not fit is a number
    // no set has, and empties the control like any other.
    constexpr qint64 kNoPicture = -1;
    // Tested in 64 bits before the cast: 4294967303 cut to 32 bits would become 7, a plausible
    // picture number. 32767 passes, 32768 becomes -1.
    const bool fits = number >= 0 && number <= std::numeric_limits<qint16>::max();
    return Image_Load(host, qint32(set), qint32(fits ? number : kNoPicture));
}

}  // namespace pictarium
