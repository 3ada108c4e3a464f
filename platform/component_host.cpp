/*
 * Finds plugin libraries by their metadata, loads them and hosts one of their controls in a
 * widget. A class must be registered first; locate() then compares the files in the library folder
 * with the registered identity, and loadFactory() loads the file that matches. createControl()
 * makes the control and builds a member table from the same metadata, and invoke() checks and
 * converts arguments against that table before it calls the control. Failures come back as false
 * or null, with a text in the optional `error`.
 */
#include "component_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QResizeEvent>
#include <limits>
#include <memory>
#include <vector>

#include "component_interface.h"

namespace component {
namespace {

// The classes this program may create, registered by whoever knows them.
// The registry is never destroyed, like the loaders below.
std::vector<ClassIdentity>& registeredClasses() {
    static auto& classes = *new std::vector<ClassIdentity>;
    return classes;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The pointer goes into the registry's vector, so it holds only until the next registerClass(),
// which may move or overwrite the entries.
const ClassIdentity* knownClass(const QString& className, QString* error) {
    for (const ClassIdentity& c : registeredClasses())
        if (className == QLatin1String(c.className)) return &c;
    setError(error, QStringLiteral("The component class \"%1\" is not known to this program.")
                        .arg(className));
    return nullptr;
}

QString& libraryDirOverride() {
    static QString dir;
    return dir;
}

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithBraces); }

QString expectedText(const ClassIdentity& c) {
    return QStringLiteral("type library %1 version %2.%3 serving class %4 %5 "
                          "with interfaces %6 %7 and %8 %9")
        .arg(QLatin1String(c.typeLibrary))
        .arg(c.major)
        .arg(c.minor)
        .arg(QLatin1String(c.className), uuidText(c.classId),
             QLatin1String(c.interfaceName), uuidText(c.interfaceId),
             QLatin1String(c.eventInterfaceName), uuidText(c.eventInterfaceId));
}

// A library whose metadata passed every check.
struct Located {
    QString file;
    QJsonObject classEntry;
};

// An empty text means that name and id both match. An id that is absent or does not parse reads as
// the null UUID, so it fails against any real identifier and shows as zeros in the message.
QString checkInterface(const QJsonObject& entry, const char* role, const char* name,
                       const QUuid& id) {
    const QString foundName = entry.value(QLatin1String(meta::kName)).toString();
    const QUuid foundId = QUuid::fromString(entry.value(QLatin1String(meta::kId)).toString());
    if (foundName == QLatin1String(name) && foundId == id) return {};
    return QStringLiteral("its %1 is %2 %3, expected %4 %5")
        .arg(QLatin1String(role), foundName.isEmpty() ? QStringLiteral("missing") : foundName,
             uuidText(foundId), QLatin1String(name), uuidText(id));
}

// Checks one library's metadata against `c`; answers an empty text when it
// matches, otherwise what is wrong.
QString checkMetadata(const QJsonObject& data, const ClassIdentity& c, QJsonObject* classEntry) {
    const QJsonObject lib = data.value(QLatin1String(meta::kTypeLibrary)).toObject();
    // A number that is absent or no integer reads as -1. Both numbers must be equal, so a library
    // of version 2.1 is refused where 2.0 is registered.
    const int major = lib.value(QLatin1String(meta::kMajor)).toInt(-1);
    const int minor = lib.value(QLatin1String(meta::kMinor)).toInt(-1);
    if (major != c.major || minor != c.minor)
        return QStringLiteral("its type library %1 has version %2.%3, version %4.%5 expected")
            .arg(QLatin1String(c.typeLibrary))
            .arg(major)
            .arg(minor)
            .arg(c.major)
            .arg(c.minor);

    const QJsonArray classes = data.value(QLatin1String(meta::kClasses)).toArray();
    for (const QJsonValue& v : classes) {
        const QJsonObject entry = v.toObject();
        if (entry.value(QLatin1String(meta::kProgId)).toString() != QLatin1String(c.className))
            continue;
        const QUuid id = QUuid::fromString(entry.value(QLatin1String(meta::kId)).toString());
        if (entry.value(QLatin1String(meta::kName)).toString() != QLatin1String(c.controlClass) ||
            id != c.classId)
            return QStringLiteral("its class %1 is %2 %3, expected %4 %5")
                .arg(QLatin1String(c.className),
                     entry.value(QLatin1String(meta::kName)).toString(), uuidText(id),
                     QLatin1String(c.controlClass), uuidText(c.classId));
        // The event interface is looked at only when the default one fits, so the text names the
        // first difference. `classEntry` is written only after both pass.
        QString wrong = checkInterface(entry.value(QLatin1String(meta::kDefaultInterface)).toObject(),
                                       "default interface", c.interfaceName, c.interfaceId);
        if (wrong.isEmpty())
            wrong = checkInterface(entry.value(QLatin1String(meta::kEventInterface)).toObject(),
                                   "event interface", c.eventInterfaceName, c.eventInterfaceId);
        if (!wrong.isEmpty()) return wrong;
        *classEntry = entry;
        return {};
    }
    return QStringLiteral("it has no class %1 %2").arg(QLatin1String(c.className), uuidText(c.classId));
}

// Finds the library serving `c` in the library folder by the metadata of each
// library there; nothing is loaded.
bool locate(const ClassIdentity& c, Located* out, QString* error) {
    const QString dirPath = libraryDir();
    const QDir dir(dirPath);
    QString firstMismatch;
    // Sorting by name makes the choice repeatable: when several libraries match, the first in name
    // order is taken.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        if (!QLibrary::isLibrary(fi.fileName())) continue;
        // metaData() reads what is embedded in the file without running its code. Plugins for
        // another interface, and below those with another type library, are passed over silently
        // because they have nothing to do with `c`.
        const QJsonObject md = QPluginLoader(fi.absoluteFilePath()).metaData();
        if (md.value(QLatin1String("IID")).toString() !=
            QLatin1String(TIDEWRIGHT_COMPONENT_FACTORY_IID))
            continue;
        const QJsonObject data = md.value(QLatin1String("MetaData")).toObject();
        const QJsonObject lib = data.value(QLatin1String(meta::kTypeLibrary)).toObject();
        if (lib.value(QLatin1String(meta::kName)).toString() != QLatin1String(c.typeLibrary))
            continue;
        QJsonObject entry;
        const QString wrong = checkMetadata(data, c, &entry);
        if (wrong.isEmpty()) {
            out->file = fi.absoluteFilePath();
            out->classEntry = entry;
            return true;
        }
        // A misfit does not end the search, since a later file may still match. With version 1.0
        // in the first file and the expected 2.0 in the second, the second serves and no error is
        // set. Only when no file matches is the first misfit reported.
        if (firstMismatch.isEmpty())
            firstMismatch = QStringLiteral("The component library \"%1\" (%2) cannot serve %3: "
                                           "%4. Expected %5.")
                                .arg(QLatin1String(c.libraryName),
                                     QDir::toNativeSeparators(fi.absoluteFilePath()),
                                     QLatin1String(c.className), wrong, expectedText(c));
    }
    if (!firstMismatch.isEmpty()) {
        setError(error, firstMismatch);
    } else {
        setError(error, QStringLiteral("The component library \"%1\" was not found in %2. "
                                       "Expected a library with %3.")
                            .arg(QLatin1String(c.libraryName),
                                 QDir::toNativeSeparators(dirPath), expectedText(c)));
    }
    return false;
}

// Loaded libraries stay loaded for the rest of the run: controls created
// from them live as long as their windows. The table is never destroyed, so
// the loaders stay reachable to the end of the process.
QPluginLoader* loaderFor(const QString& file) {
    static auto& loaders = *new QHash<QString, QPluginLoader*>;
    QPluginLoader*& loader = loaders[file];
    if (!loader) loader = new QPluginLoader(file);
    return loader;
}

QString whereText(const ClassIdentity& c, const Located& found) {
    return QStringLiteral("The component library \"%1\" (%2)")
        .arg(QLatin1String(c.libraryName), QDir::toNativeSeparators(found.file));
}

// Loads a located library and takes its class object.
ClassFactory* loadFactory(const ClassIdentity& c, const Located& found, QString* error) {
    QPluginLoader* loader = loaderFor(found.file);
    // instance() loads the library on first use and returns the same root object on later calls.
    // That object belongs to the plugin, so callers must not delete it.
    QObject* root = loader->instance();
    if (!root) {
        setError(error, QStringLiteral("%1 could not be loaded: %2")
                            .arg(whereText(c, found), loader->errorString()));
        return nullptr;
    }
    auto* factory = qobject_cast<ClassFactory*>(root);
    if (!factory)
        setError(error, QStringLiteral("%1 hands out no class object.").arg(whereText(c, found)));
    return factory;
}

// Unknown lets a member with an unfamiliar parameter type stay in the table: the control can still
// be created, and only calls to that member fail.
enum class ArgType { Int16, Int32, Bool, Unknown };

ArgType argTypeOf(const QString& name) {
    if (name == QLatin1String(meta::kTypeInt16)) return ArgType::Int16;
    if (name == QLatin1String(meta::kTypeInt32)) return ArgType::Int32;
    if (name == QLatin1String(meta::kTypeBool)) return ArgType::Bool;
    return ArgType::Unknown;
}

struct Param {
    QString name;
    ArgType type;
};

struct Member {
    qint32 dispId;
    QString name;
    std::vector<Param> params;
};

// Converts `in` to the declared type; false when it is no number or does
// not fit.
bool convertArgument(const QVariant& in, ArgType type, QVariant* out) {
    bool ok = false;
    // QVariant converts first, so numeric text such as "12" is accepted as well. Going through 64
    // bits lets the range checks below see the value before it is narrowed.
    const qlonglong v = in.toLongLong(&ok);
    if (!ok) return false;
    switch (type) {
    // A number out of range is refused, not wrapped: 40000 would otherwise turn into -25536. The
    // result must hold exactly a qint16, because a control may test the stored type, as
    // image_loader does.
    case ArgType::Int16:
        if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            return false;
        *out = QVariant::fromValue(static_cast<qint16>(v));
        return true;
    case ArgType::Int32:
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return false;
        *out = QVariant::fromValue(static_cast<qint32>(v));
        return true;
    case ArgType::Bool:
        *out = QVariant::fromValue(v ? kVariantTrue : kVariantFalse);
        return true;
    case ArgType::Unknown:
        break;
    }
    return false;
}

const char* typeText(ArgType type) {
    switch (type) {
    case ArgType::Int16: return "16-bit signed integer";
    case ArgType::Int32: return "32-bit signed integer";
    case ArgType::Bool: return "Boolean";
    case ArgType::Unknown: break;
    }
    return "type unknown to this program";
}

}  // namespace

// Registering a class name again replaces its identity in place, so a name has at most one entry
// and knownClass() can stop at the first hit.
void registerClass(const ClassIdentity& identity) {
    for (ClassIdentity& c : registeredClasses())
        if (qstrcmp(c.className, identity.className) == 0) {
            c = identity;
            return;
        }
    registeredClasses().push_back(identity);
}

void setLibraryDir(const QString& dir) { libraryDirOverride() = dir; }

QString libraryDir() {
    const QString& dir = libraryDirOverride();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

// Answers from metadata alone, so a class that passes here may still fail in loadClass() or
// createControl(), when the library is really loaded.
bool checkClass(const QString& className, QString* error) {
    const ClassIdentity* c = knownClass(className, error);
    if (!c) return false;
    Located found;
    return locate(*c, &found, error);
}

// Goes one step further than checkClass(): it loads the library and obtains its class object, but
// creates no control. A later createControl() reuses the loaded library.
bool loadClass(const QString& className, QString* error) {
    const ClassIdentity* c = knownClass(className, error);
    if (!c) return false;
    Located found;
    return locate(*c, &found, error) && loadFactory(*c, found, error);
}

// The host's private state and, as the Site, the object the control reports to. `control` and
// `dispatch` are two views of one object and are set together, at the end of a successful
// createControl().
struct ComponentHost::Impl : Site {
    ComponentHost* host = nullptr;
    QWidget* control = nullptr;
    Dispatch* dispatch = nullptr;
    QString interfaceName;
    std::vector<Member> members;

    // Host and control follow each other's size, and the comparison on each side ends the
    // exchange. When the control takes a picture's 136 × 104 pixels and reports it, the host
    // resizes to match; resizeEvent() then finds the control already at that size and leaves it
    // alone.
    void extentChanged(const QSize& pixels) override {
        if (host->size() != pixels) host->resize(pixels);
    }
};

ComponentHost::ComponentHost(QWidget* parent) : QWidget(parent), d(new Impl) { d->host = this; }

ComponentHost::~ComponentHost() {
    // The control reports to the site while it goes, so it goes first.
    delete d->control;
    // Left to QWidget, the child control would be deleted only after this body, with its site
    // already gone.
    delete d;
}

bool ComponentHost::createControl(const QString& className, QString* error) {
    // A host takes one control for its lifetime. A failure further down leaves `d->control` null,
    // so another attempt remains possible.
    if (d->control) {
        setError(error, QStringLiteral("This host already holds a control."));
        return false;
    }
    const ClassIdentity* c = knownClass(className, error);
    if (!c) return false;
    Located found;
    if (!locate(*c, &found, error)) return false;

    ClassFactory* factory = loadFactory(*c, found, error);
    if (!factory) return false;
    const QString where = whereText(*c, found);
    QString why;
    // The control gets this widget as parent and `d` as site. `d->control` is still null during
    // the call, so a size reported now reaches the host but resizeEvent() does not pass it back.
    QWidget* control = factory->createInstance(c->classId, c->interfaceId, this, d, &why);
    if (!control) {
        setError(error, QStringLiteral("%1 did not create %2: %3.")
                            .arg(where, QLatin1String(c->className), why));
        return false;
    }
    auto* dispatch = qobject_cast<Dispatch*>(control);
    if (!dispatch) {
        // `d` does not know this control yet; without the delete it would linger as a child until
        // the host goes.
        delete control;
        setError(error, QStringLiteral("%1: the control %2 has no dispatch interface.")
                            .arg(where, QLatin1String(c->className)));
        return false;
    }

    const QJsonObject iface =
        found.classEntry.value(QLatin1String(meta::kDefaultInterface)).toObject();
    d->interfaceName = iface.value(QLatin1String(meta::kName)).toString();
    d->members.clear();
    for (const QJsonValue& mv : iface.value(QLatin1String(meta::kMembers)).toArray()) {
        const QJsonObject m = mv.toObject();
        Member member{static_cast<qint32>(m.value(QLatin1String(meta::kDispId)).toInteger()),
                      m.value(QLatin1String(meta::kName)).toString(),
                      {}};
        for (const QJsonValue& pv : m.value(QLatin1String(meta::kParams)).toArray()) {
            const QJsonObject p = pv.toObject();
            member.params.push_back({p.value(QLatin1String(meta::kName)).toString(),
                                     argTypeOf(p.value(QLatin1String(meta::kType)).toString())});
        }
        d->members.push_back(std::move(member));
    }

    d->control = control;
    d->dispatch = dispatch;
    control->setGeometry(0, 0, width(), height());
    // Qt keeps a child hidden when it is added to a parent that is already visible, until it is
    // shown explicitly.
    control->show();
    return true;
}

QWidget* ComponentHost::control() const { return d->control; }

// True means that the call took place, not that the member achieved anything: an Image_Load that
// answers kVariantFalse for a picture the set does not have still gives true here, with that
// answer in `result`.
bool ComponentHost::invoke(qint32 dispId, const QVariantList& args, QVariant* result,
                           QString* error) {
    if (!d->dispatch) {
        setError(error, QStringLiteral("This host holds no control."));
        return false;
    }
    const Member* member = nullptr;
    for (const Member& m : d->members)
        if (m.dispId == dispId) member = &m;
    if (!member) {
        setError(error, QStringLiteral("The interface %1 has no member with id 0x%2.")
                            .arg(d->interfaceName)
                            .arg(static_cast<quint32>(dispId), 8, 16, QLatin1Char('0')));
        return false;
    }
    const std::size_t count = member->params.size();
    if (static_cast<std::size_t>(args.size()) != count) {
        setError(error, QStringLiteral("%1.%2 takes %3 arguments, %4 given.")
                            .arg(d->interfaceName, member->name)
                            .arg(count)
                            .arg(args.size()));
        return false;
    }
    // The member works on the layer's own converted copies; whatever it
    // writes into parameters declared by reference never reaches the caller.
    QVariantList converted;
    converted.resize(args.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Param& p = member->params[i];
        if (!convertArgument(args[i], p.type, &converted[i])) {
            setError(error, QStringLiteral("%1.%2: argument %3 (%4) = %5 does not convert to "
                                           "the declared %6.")
                                .arg(d->interfaceName, member->name)
                                .arg(i + 1)
                                .arg(p.name, args[i].toString(),
                                     QLatin1String(typeText(p.type))));
            return false;
        }
    }
    // The answer goes into a local first, so the caller's `result` is written only when the call
    // succeeded.
    QVariant r;
    QString why;
    if (!d->dispatch->invoke(dispId, converted, &r, &why)) {
        setError(error, QStringLiteral("%1.%2 failed: %3").arg(d->interfaceName, member->name, why));
        return false;
    }
    if (result) *result = r;
    return true;
}

int ComponentHost::widthTwips() const { return width() * kTwipsPerPixel; }
int ComponentHost::heightTwips() const { return height() * kTwipsPerPixel; }

// Passes a size given to the host from outside on to the control. Before a control exists there is
// nothing to pass on.
void ComponentHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (d->control && d->control->size() != event->size()) d->control->resize(event->size());
}

}  // namespace component
