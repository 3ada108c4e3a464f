// The binary contract between a control library and the hosts that load it.
// Header-only: a control library includes it and links against nothing but
// Qt; the host side (component_host.cpp) includes the same declarations.
//
// A control library is a Qt plugin whose root object implements
// ClassFactory (its IID below) and whose plugin metadata describes the type
// library it serves:
//
//   "typeLibrary": { "name", "id", "major", "minor" },
//   "selfRegistering": true,
//   "classes": [ { "name", "progId", "id",
//                  "defaultInterface": { "name", "id", "dual", "hidden",
//                      "members": [ { "name", "dispId",
//                                     "params": [ { "name", "type", "byRef" } ],
//                                     "result" } ] },
//                  "eventInterface": { "name", "id", "hidden", "members": [] } } ]
//
// Hosts read the metadata without loading the library, so everything they
// check before creating a control is there.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QtPlugin>

class QWidget;

namespace component {

// The component model's Boolean: true is -1, false is 0.
using VariantBool = qint16;
inline constexpr VariantBool kVariantTrue = -1;
inline constexpr VariantBool kVariantFalse = 0;

// Controls give their sizes and places in twips; the screen has this many to
// a pixel (at 96 dots per inch).
inline constexpr int kTwipsPerPixel = 15;

// Status codes of the function-table side.
using Status = qint32;
inline constexpr Status kStatusOk = 0;
inline constexpr Status kStatusInvalidArgument = static_cast<Status>(0x80070057);

// Metadata keys and the type names a member may declare.
namespace meta {
inline constexpr char kTypeLibrary[] = "typeLibrary";
inline constexpr char kSelfRegistering[] = "selfRegistering";
inline constexpr char kClasses[] = "classes";
inline constexpr char kName[] = "name";
inline constexpr char kProgId[] = "progId";
inline constexpr char kId[] = "id";
inline constexpr char kMajor[] = "major";
inline constexpr char kMinor[] = "minor";
inline constexpr char kDefaultInterface[] = "defaultInterface";
inline constexpr char kEventInterface[] = "eventInterface";
inline constexpr char kMembers[] = "members";
inline constexpr char kDispId[] = "dispId";
inline constexpr char kParams[] = "params";
inline constexpr char kType[] = "type";
inline constexpr char kByRef[] = "byRef";
inline constexpr char kResult[] = "result";

inline constexpr char kTypeInt16[] = "int16";
inline constexpr char kTypeInt32[] = "int32";
inline constexpr char kTypeBool[] = "bool";  // VariantBool
}  // namespace meta

// The host's side of one control: the control tells it when it has given
// itself a new size, so the host can take the same extent (the host keeps
// its own top-left corner).
class Site {
public:
    virtual ~Site() = default;
    virtual void extentChanged(const QSize& pixels) = 0;
};

// The dispatch side of a control's default interface. `args` arrive already
// converted to the member's declared types (the host's dispatch layer does
// that from the metadata); parameters declared by reference may be written
// into `args`, which are the layer's own copies, never the caller's.
// Answers false and sets `error` when the member does not exist or the
// arguments do not match.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual bool invoke(qint32 dispId, QVariantList& args, QVariant* result,
                        QString* error) = 0;
};

// The class object a library hands out (its plugin root object).
class ClassFactory {
public:
    virtual ~ClassFactory() = default;

    // Creates an instance of `classId` as a child of `parent`, reporting its
    // extent to `site`. `interfaceId` is the default interface the host
    // expects; an unknown class or interface answers nullptr with `error`.
    virtual QWidget* createInstance(const QUuid& classId, const QUuid& interfaceId,
                                    QWidget* parent, Site* site, QString* error) = 0;

    // True while no instance created by this library is alive.
    virtual bool canUnloadNow() const = 0;

    // Registration of the library's classes. Hosts find classes by the
    // library's metadata, so both succeed and write nothing.
    virtual Status registerServer() = 0;
    virtual Status unregisterServer() = 0;
};

}  // namespace component

#define TIDEWRIGHT_COMPONENT_FACTORY_IID "org.tidewright.component.ClassFactory/1.0"
#define TIDEWRIGHT_COMPONENT_DISPATCH_IID "org.tidewright.component.Dispatch/1.0"
Q_DECLARE_INTERFACE(component::ClassFactory, TIDEWRIGHT_COMPONENT_FACTORY_IID)
Q_DECLARE_INTERFACE(component::Dispatch, TIDEWRIGHT_COMPONENT_DISPATCH_IID)
