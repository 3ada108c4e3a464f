// What the window tests share: the message log, a clean shared state, a game
// folder of the test's own, opening a slot the way the user does, and
// driving a modal editor.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "toolkit.h"

class frm_main;
class QRect;
class QWidget;

namespace uitest {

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

// A game folder in a temporary folder of its own.
class GameFolder {
public:
    GameFolder();
    bool isValid() const { return dir_.isValid(); }
    // Ends in "/".
    QString path() const;
    QString saveFile() const;
    // Writes both files; answers false with a warning when it cannot.
    bool write(const QByteArray& save, const QByteArray& items);
    QByteArray saveBytes() const;

private:
    QTemporaryDir dir_;
};

// Chooses `folder` in a new save-select window and clicks column 1 of row
// `slot`, as the user opens a slot. Answers the main data window, or null.
frm_main* openSlot(const QString& folder, int slot);

// Deletes every top-level window of the editor without running their close
// handlers (closing the main data window would open the slot list again).
void deleteWindows();

// Runs `launch` (which opens a modal window and returns when it closes) and,
// once the modal window shows, `body` with it; then closes the window.
// Answers false when no modal window showed.
bool withModal(const std::function<void()>& launch, const std::function<void(QWidget*)>& body);

// Types `text` into `w` one character at a time, as key presses carrying
// each character (QTest::keyClicks passes only Latin-1).
void typeText(QWidget* w, const QString& text);
// The frame of one window test case: from begin() to end() every message box
// is logged, the shared state starts as at start-up and a new game folder is
// ready. end() deletes the editor's windows without closing them.
class WindowCase {
public:
    WindowCase();
    ~WindowCase();
    // False when the game folder cannot be made.
    bool begin();
    void end();
    MessageLog& log() const { return *log_; }
    GameFolder& folder() const { return *folder_; }

private:
    std::unique_ptr<MessageLog> log_;
    std::unique_ptr<GameFolder> folder_;
};
// The design checks of a window (QTest checks; a failure ends the test
// function that called them once it looks at QTest::currentTestFailed()).
// A fixed-size window without minimise and maximise buttons, with its
// caption, its client size in twips and an icon.
void checkWindow(const QWidget* window, const QString& caption, int width_twips,
                 int height_twips);
// Control `name` of `window`: its place within its frame and its size in
// twips (a picture control only its place, as it takes its picture's size),
// and the text it shows (a button's or a label's text, a frame's caption); a
// value label is right-aligned.
void checkControl(const QWidget* window, const QString& name, const QRect& twips,
                  const QString& text);

}  // namespace uitest
