// The controls the editor windows share, on top of the toolkit's scroll
// bars, drop-down lists and labels. Each keeps what the user did not change
// exactly as it was filled: a value bar or drop-down value answers the filled
// value until the user moves or picks, and a text box knows whether the user
// edited it. None of them knows the save file.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "toolkit.h"

class QPainter;
class QRegion;

namespace platform {

// How a bar's position stands for its value and what its label shows.
enum class BarScale {
    Whole,   // position = value; label = position
    Halved,  // position = half the value (to the nearest, a half to even); label = position × 2
    Tens,    // position = value, in tens; label = position × 10
};

// A bar's limits and steps as a window designs them.
struct BarRange {
    int min;
    int max;
    int small_step;
    int large_step;
};

// A scroll bar and its value label, filled with a stored value. fill() shows
// the value exactly and puts the bar at the position that stands for it, or
// at its nearer end when it cannot stand there. The label follows the bar
// only once the user moves it; until then value() is the filled value.
class ValueBar : public QObject {
    Q_OBJECT
public:
    ValueBar(HScrollBar* bar, QLabel* label, BarScale scale = BarScale::Whole);
    // The same, with the bar's designed limits and steps.
    ValueBar(HScrollBar* bar, QLabel* label, BarScale scale, const BarRange& range);

    // Both limits in one step; a minimum above the maximum gives the range
    // from the minimum to the minimum. The position moves into the range
    // without counting as the user's move.
    void setLimits(int min, int max);
    void setSteps(int small_step, int large_step);

    void fill(qint64 value);
    // The same, with a bar position of the window's own choosing.
    void fillAt(qint64 value, qint64 position);
    // The same, with a label text of the window's own choosing.
    void fillText(qint64 value, const QString& text);

    // The filled value until the user moved the bar, then its position's.
    qint64 value() const;
    bool moved() const { return moved_; }
    HScrollBar* scrollBar() const { return bar_; }

private:
    void place(qint64 position);
    void userMoved(int position);

    HScrollBar* bar_;
    QLabel* label_;
    BarScale scale_;
    qint64 value_ = 0;
    bool moved_ = false;
    bool programmatic_ = false;
};

// A drop-down list whose entry e stands for the value base + e. fill()
// selects the entry of a value (raising Click, as a choice does); a value no
// entry stands for selects nothing, tells the window that no entry is shown
// (so a picture beside the list can be emptied), and is answered by value()
// as filled until the user picks an entry.
class DropDownValue : public QObject {
    Q_OBJECT
public:
    explicit DropDownValue(DropDownList* list, int base = 0);

    // Called with the entry on every Click, and with -1 when a fill selects
    // no entry: what the window shows beside the list follows the list.
    void onEntryShown(std::function<void(int entry)> show);

    // True when an entry stands for `value`.
    bool fill(qint64 value);
    qint64 value() const;
    DropDownList* list() const { return list_; }

private:
    DropDownList* list_;
    int base_;
    qint64 value_ = 0;
    std::function<void(int entry)> show_entry_;
};

// A list box: rows in the order they are added, each with a number of its
// own. listIndex() is the selected row, or -1 with none: so after filling,
// clearing and removing a row. Focus alone selects nothing. Click fires when
// the user selects another row by mouse or keys, and when setListIndex()
// selects one. selectedRowChanged fires whenever listIndex() changes, for
// whatever reason, before Click.
// Rows stand at the designed line pitch of the list's font (designedLine),
// and the list shows whole rows only: inside the platform's 2-pixel sunken
// edge, the rows take as many whole rows as its height holds and the rest
// below them stays blank, so no row is ever cut off at the bottom. A row's
// text is drawn whole, also where a stand-in font's descenders reach into
// the next row (in that row's colour); rows longer than the list are cut at
// its right edge, without a horizontal scroll bar.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Pixels from one row to the next.
    int rowPitch() const;
    // Rows that show whole at once.
    int visibleRows() const;

    int listIndex() const;
    // -1 clears the selection; a row past the rows fails.
    bool setListIndex(int row);
    int rowCount() const { return count(); }

    // Answers the new row's index.
    int addRow(const QString& text, qint64 data = -1);
    void removeRow(int row);
    void clearRows();
    QString rowText(int row) const;
    void setRowText(int row, const QString& text);
    qint64 rowData(int row) const;

signals:
    void Click();
    void selectedRowChanged(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class RowDelegate;
    // Places the rows within the edge and leaves the part below the last
    // whole row blank.
    void fitWholeRows();
    // Draws the text of every row that reaches into `area` with `colour`,
    // clipped to `area`.
    void paintRowTexts(QPainter& painter, const QRegion& area, const QColor& colour);
    void clearSelectionQuietly();
    // Takes note of the selected row; true when it changed.
    bool noteSelection();
    RowDelegate* delegate_;
    bool programmatic_ = false;
    int selected_ = -1;
};

// Keeps `controls`, the ones that edit the selected row of `list`, enabled
// exactly while `list` has a selected row. A save that acts on the selected
// row does nothing while there is none, so a control must not take an edit
// then: it would be dropped without a word.
void enableWithSelectedRow(ListBox* list, const QList<QWidget*>& controls);

// A one-line text box holding at most a number of bytes in a code page. The
// user's typing, paste, drop and input-method commits are refused whole
// where they would pass the limit or hold a character the code page cannot
// encode; deleting is always allowed. A text filled by the program is shown
// whole, even past the limit. Where the line of the font is taller than the
// box's inside (a stand-in's 9-point line of 17 pixels in an 18-pixel box),
// the text takes in the rows of the box's frame as well, centred, so that no
// descender is cut off.
class LimitedTextBox : public QLineEdit {
    Q_OBJECT
public:
    // The bytes of a text in the code page, or none when it cannot be encoded.
    using ByteCounter = std::function<std::optional<qsizetype>(QStringView)>;

    explicit LimitedTextBox(QWidget* parent = nullptr);
    void setByteLimit(qsizetype limit, ByteCounter counter);

    // Shows `text` whole; the box then counts as not edited.
    void fill(const QString& text);
    // True once the user changed the text since the last fill.
    bool edited() const { return edited_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Widens the text's room over the frame where the line needs it.
    void fitLine();
    class Guard;
    friend class Guard;
    bool accepts(const QString& proposed) const;

    qsizetype limit_ = 0;
    ByteCounter counter_;
    QString accepted_;
    bool edited_ = false;
    bool filling_ = false;
};

// A label whose text runs over several lines, as the platform's label
// draws it: a new line at every line break and, with word wrap on, at the
// last blank that fits (a word wider than the whole label is broken where it
// must be). The lines stand at the designed line pitch of the label's font
// (designedLine), whatever the spacing of the font that stands in; only the
// label's own border clips them. The text is always plain text, markup
// included; the alignment places the lines and their block.
class MultiLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit MultiLineLabel(QWidget* parent = nullptr);
    // The text's lines as the label draws them, without the blanks they were
    // broken at.
    QStringList lines() const;
    // The height of those lines, in pixels.
    int textHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text goes: inside the border and the margin.
    QRect textArea() const;
};

// A check box drawn within its own small size (the crew window's are 12
// pixels high): the box fits the height, the caption follows it.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

// A frame drawn as the game's editor windows draw theirs: the etched border
// line runs through the middle of the caption's height, the caption stands
// on a gap in the line, and the controls inside are placed from the frame's
// own top-left corner. A frame without a caption draws its line at the same
// height.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    // The height of the border line from the frame's top.
    int lineY() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
