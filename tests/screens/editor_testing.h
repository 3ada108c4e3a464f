// What the tests of the slot's editor windows share: finding a window's
// controls by name, checking a control's place and text against its design
// in twips, a slot opened from a game folder of the test's own, and the
// editor driven through its launcher on the main data window.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "toolkit.h"
#include "window_testing.h"

class frm_main;
class QWidget;
namespace component {
class ComponentHost;
}
namespace platform {
class ListBox;
}

namespace editortest {

QString labelText(const QWidget* w, const QString& name);
platform::HScrollBar* bar(const QWidget* w, const QString& name);
platform::ListBox* list(const QWidget* w, const QString& name);
// Clicks the push button `name` of `w`.
void click(const QWidget* w, const QString& name);
// The rows' texts of a list box.
QStringList rowTexts(const platform::ListBox* list);

// Checks the window's caption, its fixed client size in twips, its border
// (no minimise or maximise button), its icon and its font.
void checkWindow(const QWidget* w, const QString& caption, int width_twips, int height_twips);
// Checks control `name` of `w`: its place within its container and its size
// in twips (a picture host's size is its picture's), and its text: a
// button's, a label's, a frame's caption. A value label is right-aligned.
void checkControl(const QWidget* w, const QString& name, const QRect& twips, const QString& text);

// What a picture host shows (an empty image without a control).
QImage picture(component::ComponentHost* host);
// True when the image is one flat colour: the control shows no picture.
bool flat(const QImage& image);

// A game folder written by the test and opened in the main data window.
class OpenSlot {
public:
    OpenSlot();
    ~OpenSlot();
    // Writes `save` (and an item file) and opens `slot` in the main data
    // window; false when it cannot.
    bool open(const QByteArray& save, int slot);

    frm_main* main() const { return main_; }
    QString saveFile() const;
    QByteArray fileBytes() const;
    const uitest::MessageLog& log() const { return log_; }

private:
    uitest::MessageLog log_;
    uitest::GameFolder folder_;
    frm_main* main_ = nullptr;
};

// Clicks launcher `button` of the main data window and, once the editor is
// up, runs `body` with it, then closes it. Checks that the editor is modal
// with the main data window as its owner and stands flush right of it, the
// main data window at the left edge of the screen; `body` may close the
// editor itself. False when no modal window showed.
bool throughLauncher(frm_main* m, const QString& button, const std::function<void(QWidget*)>& body);

}  // namespace editortest
