// The small windowing layer every window stands on: twips, scroll bars with
// the change semantics the windows rely on, fixed drop-down lists, value
// labels, message boxes, the folder browser, editor placement, fonts and
// Qt's own texts.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <functional>
#include <optional>

#include "component_interface.h"

namespace platform {

// Pixels of a length in twips.
constexpr int px(int twips) { return twips / component::kTwipsPerPixel; }

// Application title shown on every message box: "Veltaro2 에디터".
QString appTitle();

// Horizontal scroll bar. Change(position) fires whenever the position
// changes, by the user or the program; not when the program assigns the
// position it already has; not while the thumb is dragged (once on release).
// assign() outside the range or the signed 16-bit range fails and leaves the
// bar where it was.
// The bar takes the focus by Tab and by a click, and then draws a dotted
// focus rectangle inside its thumb. Its keys step it as a click on its
// arrows or its trough does: Left and Up by the small step down, Right and
// Down by the small step up, Page Up and Page Down by the large step, Home
// and End to the minimum and the maximum. No key moves it while its thumb
// is dragged.
class HScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent = nullptr);
    // Both within int16, min <= max, else false and nothing changes. A
    // position outside the new limits moves to the nearer one (with Change).
    bool setLimits(int min, int max);
    void setSteps(int small_step, int large_step);
    bool assign(int position);
    int position() const { return value(); }
    // Where the thumb stands, in the bar's own pixels.
    QRect thumbRect() const;
signals:
    void Change(int position);
protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Push button. With the focus, Space clicks it (on release, as Qt's button
// does) and so do Enter and Return (on press); no button is ever a default
// button that Enter clicks from elsewhere in its window.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);
protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Drop-down list of fixed entries; Click() fires on the user's choice and on
// a selection set from code alike: every time an entry is chosen, even the
// one already selected. listIndex() is -1 with nothing selected.
// setListIndex(-1) clears the selection without Click(); an index past the
// entries fails (false) and leaves the list as it was.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);
    int listIndex() const { return currentIndex(); }
    bool setListIndex(int index);
signals:
    void Click();
};

// Label that answers a click: Click() fires when the left button is pressed
// and released over it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
signals:
    void Click();
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
private:
    bool pressed_ = false;
};

// Right-aligned value label that starts with the text "0".
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(QWidget* parent = nullptr);
};

// Message boxes with the application title.
enum class MsgIcon { None, Information, Error };
void MsgBox(QWidget* parent, const QString& text, MsgIcon icon);
// The save's closing message: "저장이 완료되었습니다." (information icon) when
// ok, otherwise the failure message with the reason (error icon).
void SaveOutcome(QWidget* parent, bool ok, const QString& reason);
// Test seam: when set, message boxes are answered by the responder, not shown.
using MsgResponder = std::function<void(const QString& title, const QString& text, MsgIcon icon)>;
void setMsgResponder(MsgResponder responder);

// Folder browser: answers the chosen folder (as the dialog gives it), or
// nothing when cancelled. It writes no settings, where Qt's dialog would keep
// its history. Test seam: a responder answers instead of a dialog.
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title);
using FolderResponder = std::function<std::optional<QString>(const QString& title)>;
void setFolderResponder(FolderResponder responder);

// Centres the window `w` on the primary screen's available area.
void centreOnScreen(QWidget* w);

// Moves `owner` to the left edge of its screen (top unchanged) and `editor`
// flush against the owner's right edge, tops aligned.
void placeEditor(QWidget* owner, QWidget* editor);

// The program's 32 × 32 icon in 16 colours, set on every window.
QIcon appIcon();
// A Korean font: the family if the system has it, otherwise a Korean font
// the system has.
QFont koreanFont(const QString& family, qreal points, bool bold = false);

// The line of text the windows are designed with. 굴림 and 굴림체 draw a
// 9-point line 12 pixels high, and the windows' list boxes and labels of
// several lines are sized for that pitch; the fonts that stand in for them
// space their lines wider (LexiGulim 15 pixels, Noto Sans Mono CJK KR 17).
// So text of several lines and list rows stand at the designed pitch,
// whatever font draws them: a line of p points takes round(p × 4 / 3)
// pixels, as at the 96 dots per inch that the windows' twips are counted in
// (the font's pixel size when it has no point size), and the baseline
// stands where the font's Hangul and capitals reach the line's top.
// Descenders of a stand-in may reach below its line.
struct DesignedLine {
    int height;    // from one line to the next, in pixels
    int baseline;  // from the top of a line to its baseline, in pixels
};
DesignedLine designedLine(const QFont& font);

// Puts Qt's own texts (standard buttons such as "확인", the folder dialog)
// into Korean, whatever the system's locale, since every window of the
// editor is Korean. Call once after the application object exists. False
// when Qt's Korean translation is not installed; Qt's texts then stay in
// English and everything else works as before.
bool useKoreanQtTexts();

// The application font, serving every control that sets none: 굴림, 9
// points (or what stands in for it).
QFont applicationFont();

// What the editor sets on its application object once it exists: its name,
// its icon, applicationFont() and Qt's texts in Korean. Answers
// useKoreanQtTexts(). Whatever measures the editor as it runs sets up the
// same.
bool setUpApplication();

}  // namespace platform
