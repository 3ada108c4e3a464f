// Pictarium's component identity, one definition for the library and for
// the hosts that create its control. The same values stand in
// pictarium.json, the plugin metadata that hosts read before they load the
// library and check against these.
#pragma once

#include <QUuid>
#include <QtGlobal>

namespace pictarium {

// The class hosts create by name ("typelib.class") and the library file it
// lives in (named in errors).
inline constexpr char kClassName[] = "prj_vtx_img.image_loader";
inline constexpr char kLibraryName[] = "pictarium";

inline constexpr char kTypeLibraryName[] = "prj_vtx_img";
inline constexpr QUuid kTypeLibraryId{0x64aceb8f, 0x9f5e, 0x4ebd, 0xbf, 0x5d,
                                      0x12, 0xf5, 0xba, 0x02, 0x7a, 0xac};
inline constexpr int kTypeLibraryMajor = 2;
inline constexpr int kTypeLibraryMinor = 0;

inline constexpr char kControlClass[] = "image_loader";
inline constexpr QUuid kClassId{0xaee9acc6, 0x8c33, 0x4d0d, 0x84, 0x29,
                                0x2a, 0xca, 0x90, 0x65, 0x65, 0x00};
// Default interface (dual) and event interface of the class.
inline constexpr char kInterfaceName[] = "_image_loader";
inline constexpr QUuid kInterfaceId{0x0c57c336, 0xff9e, 0x4ee8, 0x83, 0xb7,
                                    0x45, 0x10, 0x35, 0x73, 0x6f, 0x2a};
inline constexpr char kEventInterfaceName[] = "__image_loader";
inline constexpr QUuid kEventInterfaceId{0x7f57fc38, 0x08e5, 0x4c24, 0x9f, 0x35,
                                         0xf0, 0x93, 0x03, 0xca, 0x42, 0x6e};

inline constexpr qint32 kImageLoadDispId = 0x60030000;

}  // namespace pictarium
