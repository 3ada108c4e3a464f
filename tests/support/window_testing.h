// What the window tests share: the message log, a clean shared state, a game
// folder of the test's own, opening a slot the way the user does, driving a
// modal editor, finding and working a window's controls by name, the design
// checks of a window and its controls, pictures, and the checks that follow
// a save (its message, the bytes it wrote, the tables it left).
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QFont>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

#include "picture_control.h"
#include "toolkit.h"

class frm_main;
class frm_save_data_select;
namespace platform {
class LimitedTextBox;
class ListBox;
}  // namespace platform

namespace uitest {

// --- Messages and state -------------------------------------------------------

// Records every message box instead of showing it, from construction to
// destruction.
class MessageLog {
public:
    struct Message {
        QString title;
        QString text;
        platform::MsgIcon icon;
    };
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const QList<Message>& messages() const { return messages_; }
    int size() const { return int(messages_.size()); }
    bool isEmpty() const { return messages_.isEmpty(); }
    const Message& at(int i) const { return messages_.at(i); }
    void clear() { messages_.clear(); }

private:
    QList<Message> messages_;
};

// The save's completion message.
QString doneText();

// The shared state as at start-up: no folder, no slot, empty tables.
void resetState();

// --- Game folders and opening a slot -------------------------------------------

// Writes the save file `save` and the item file `items` (one of empty records
// when null) into `folder`; answers false with a warning when it cannot.
bool writeGame(const QString& folder, const QByteArray& save, const QByteArray& items = {});

// A game folder in a temporary folder of its own.
class GameFolder {
public:
    GameFolder();
    bool isValid() const { return dir_.isValid(); }
    // Ends in "/".
    QString path() const;
    QString saveFile() const;
    // Writes both files (see writeGame).
    bool write(const QByteArray& save, const QByteArray& items = {});
    QByteArray saveBytes() const;

private:
    QTemporaryDir dir_;
};

// Handles the events of deleted windows now.
void flushDeletes();

// The first visible top-level window of type T, or null.
template <typename T>
T* visibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Clicks column `column` (0 to 2) of row `row` of `select`, as the user opens
// a slot. Answers the main data window, or null.
frm_main* clickSlotRow(frm_save_data_select* select, int row, int column = 0);

// Chooses `folder` in a new save-select window and clicks column `column` of
// row `slot`. Answers the main data window, or null.
frm_main* openSlot(const QString& folder, int slot, int column = 0);

// Deletes every top-level window of the editor without running their close
// handlers (closing the main data window would open the slot list again).
void deleteWindows();

// --- The frame of a test case ----------------------------------------------------

// From begin() to end() every message box is logged, the shared state starts
// as at start-up and a new game folder is ready. end() deletes the editor's
// windows without closing them and takes back the folder dialog's answers.
class WindowCase {
public:
    WindowCase();
    ~WindowCase();
    // False when the game folder cannot be made.
    bool begin();
    void end();
    MessageLog& log() const { return *log_; }
    const QList<MessageLog::Message>& messages() const { return log_->messages(); }
    GameFolder& folder() const { return *folder_; }
    QByteArray fileBytes() const { return folder_->saveBytes(); }
    // Writes the game into the folder and opens `slot` (see openSlot); the
    // windows of a slot opened before are deleted first.
    frm_main* openSlot(const QByteArray& save, int slot, const QByteArray& items = {});
    // Shows `editor`, made on the main data window, and keeps it until the
    // next one, the next slot or end().
    template <typename E>
    E* show(std::unique_ptr<E> editor) {
        E* e = editor.get();
        editor_ = std::move(editor);
        e->show();
        return e;
    }

private:
    std::unique_ptr<MessageLog> log_;
    std::unique_ptr<GameFolder> folder_;
    std::unique_ptr<QWidget> editor_;
};

// --- Modal editors ------------------------------------------------------------------

// Runs `launch` (which opens a modal window and returns when it closes) and,
// once the modal window shows, `body` with it; then closes the window.
// Answers false when no modal window showed.
bool withModal(const std::function<void()>& launch, const std::function<void(QWidget*)>& body);

// The placement of an editor at opening: its owner at the left edge of the
// screen, the editor flush against the owner's right edge, tops aligned.
void checkPlacedBeside(const QWidget* editor, const QWidget* owner);

// Clicks launcher `button` of the main data window and, once the editor is
// up, runs `body` with it, then closes it. Checks that the editor is an
// editor window, modal, with the main data window as its owner, and placed
// beside it; `body` may close the editor itself. False when no modal window
// showed or there is no such launcher.
bool throughLauncher(frm_main* m, const QString& button, const std::function<void(QWidget*)>& body);

// --- Controls by name --------------------------------------------------------------

// Child `name` of `w` of type T; null, with a warning, when there is none.
template <typename T>
T* child(const QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) qWarning("no control %s", qPrintable(name));
    return c;
}
platform::HScrollBar* bar(const QWidget* w, const QString& name);
platform::ListBox* list(const QWidget* w, const QString& name);
// The text of label `name`, or a text saying it is missing.
QString labelText(const QWidget* w, const QString& name);
// Clicks push button `name` of `w` with the mouse.
void click(const QWidget* w, const QString& name);
// The rows' texts of a list box.
QStringList rowTexts(const platform::ListBox* list);
// The entries of drop-down `name` of `w` (none when there is no such one).
QStringList entryTexts(const QWidget* w, const QString& name);

// Types `text` into `w` one character at a time, as key presses carrying
// each character (QTest::keyClicks passes only Latin-1).
void typeText(QWidget* w, const QString& text);
// Types `text` over what `box` holds, as the user does: select all, erase,
// type.
void retype(platform::LimitedTextBox* box, const QString& text);

// The names of the controls that Tab visits in `window`, from the first of
// its focus chain until the focus comes back to it; with `backward`, those
// that Shift+Tab visits from the same first one. At most 100.
QStringList tabOrder(QWidget* window, bool backward = false);

// Checks each control of `w` named in `expected`: a bar's position ("hsc_x")
// or range ("hsc_x range", minimum and maximum as a point), a drop-down's
// selected position ("cbo_x") or text ("cbo_x text"), a text box's text
// ("txt_x"), or else a label's text.
void checkShown(const QWidget* w, const QVariantMap& expected);

// Each control of `w` named in `names` takes the user's input (`taking`) or
// takes none: it is disabled, and a click on a bar's right arrow, Down on a
// drop-down, typing into a text box and a click on a check box change
// nothing.
void checkTakesInput(const QWidget* w, const QStringList& names, bool taking);

// --- Design checks ----------------------------------------------------------------
// QTest checks; a failure ends the test function that called them once it
// looks at QTest::currentTestFailed().

// A rectangle in twips, in pixels.
QRect fromTwips(const QRect& twips);

// A fixed-size window without minimise and maximise buttons, with its
// caption, its client size in twips and an icon.
void checkWindow(const QWidget* window, const QString& caption, int width_twips,
                 int height_twips);
// The same for an editor of the open slot: an editor window, modal, in the
// window font.
void checkEditorWindow(const QWidget* window, const QString& caption, int width_twips,
                       int height_twips);
// Control `name` of `window` as the window opens: its place within its
// frame and its size in twips (a picture control only its place, as it
// takes its picture's size), the text it shows (a button's, a label's, a
// text box's, a frame's caption), and what its kind of control holds at
// opening: a frame, a push button and a check box are the platform's own,
// a value label is right-aligned, a bar horizontal, a list box unsorted and
// a list box or drop-down without a selection, a drop-down not editable.
void checkControl(const QWidget* window, const QString& name, const QRect& twips,
                  const QString& text);
// The columns of a window's design table: "control" (its name), "twips" (its
// place within its frame and its size) and "text".
void addDesignColumns();
// A row of that table, named after its control.
void designRow(const QString& control, int left, int top, int width, int height,
               const QString& text = {});
void designRow(const QString& control, const QRect& twips, const QString& text = {});
// checkControl for the current row of the design table.
void checkDesignRow(const QWidget* window);
// Bar `name` of `w` at opening: its range and steps, horizontal, at 0.
void checkBar(const QWidget* w, const QString& name, int min, int max, int small_step,
              int large_step);

// --- Text as drawn ------------------------------------------------------------------

// The smallest rectangle holding every pixel where `a` and `b`, of one size,
// differ visibly within `area` (more than a glyph's faintest edge); empty
// when none does.
QRect differingBox(const QImage& a, const QImage& b, const QRect& area);
// The runs of pixel rows of `area` in which `a` and `b` differ visibly, each
// as its first and last row.
QList<QPair<int, int>> differingBands(const QImage& a, const QImage& b, const QRect& area);
// The size of the ink of `text` in `font` drawn on its own, nothing clipping
// it (`flags` as for QPainter::drawText).
QSize inkSize(const QFont& font, const QString& text, int flags = 0);
// Every text a control of `window` shows is drawn whole: the ink of each
// label's, button's, check box's, frame caption's, text box's and
// drop-down's text, as the window draws it with the controls above it, is as
// large as the ink of the text drawn on its own (a label of several lines:
// as in the same label tall enough for all its lines). Controls outside the
// window are passed over. Takes the focus from the window's controls, so
// that no text cursor blinks.
void checkTextsWhole(QWidget* window);

// --- Pictures ---------------------------------------------------------------------

// What a picture host shows (an empty image without a host or a control).
QImage picture(const component::ComponentHost* host);
// Picture `number` of `set` as the picture control draws it in a host of
// its own (an empty image when the control cannot be made or refuses).
QImage referencePicture(pictarium::PictureSet set, int number);
// True when the image is one colour all over: the control shows no picture.
bool isBlank(const QImage& image);

// --- After a save ---------------------------------------------------------------------

// Exactly one message: the completion, with the information icon.
void checkSaveDone(const MessageLog& log);
// Exactly one message: a failure, with the error icon and a reason, never
// the completion.
void checkSaveFailed(const MessageLog& log);
// `after` is as long as `before` and differs from it only within the
// `length` bytes from `start`.
void checkChangedWithin(const QByteArray& before, const QByteArray& after, qint64 start,
                        qint64 length);
// The shared state's save image and tables are what a load of `folder`
// reads.
void checkTablesMatchFile(const QString& folder);

}  // namespace uitest
