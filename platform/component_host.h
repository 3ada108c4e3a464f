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

namespace component {

// What this program expects of a class it creates by name: the library's
// metadata must name the same type library, version, class and interfaces.
// The texts are static (they live as long as the program).
struct ClassIdentity {
    const char* className;      // "typelib.class"
    const char* libraryName;    // the library file's base name, for errors
    const char* typeLibrary;
    int major;
    int minor;
    const char* controlClass;
    QUuid classId;
    const char* interfaceName;
    QUuid interfaceId;
    const char* eventInterfaceName;
    QUuid eventInterfaceId;
};

// Makes a class known to the layer (again: replaces what it knew of that
// class name). A class that was never registered cannot be checked, loaded
// or created.
void registerClass(const ClassIdentity& identity);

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
