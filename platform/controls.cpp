/*
 * Wraps or subclasses Qt widgets so that program values survive being shown in them, and so that
 * text and frames are painted on a fixed line grid. The value binders remember the number they
 * were filled with and give it back unchanged until the user picks something else. A flag set
 * around each of the program's own changes tells them apart from the user's, and the list box uses
 * the same device to decide when to raise Click. The painting classes take line height and
 * baseline from designedLine, so measuring and drawing must keep using the same source.
 */
#include "controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <limits>

namespace platform {

namespace {

// ValueBar::setLimits clamps both ends of a bar to this range, -32768 to 32767.
constexpr int kInt16Min = std::numeric_limits<qint16>::min();
constexpr int kInt16Max = std::numeric_limits<qint16>::max();

// Half of a value, to the nearest whole number, an exact half going to the
// even neighbour.
constexpr qint64 halfToEven(qint64 value) {
    // Division truncates toward zero and the remainder takes the sign of the value, so negatives
    // round the same way: -3 gives half -1 and rest -1, and the odd half moves on to -2.
    const qint64 half = value / 2;
    const qint64 rest = value % 2;
    if (rest == 0) return half;
    return half % 2 == 0 ? half : half + rest;
}
static_assert(halfToEven(3) == 2 && halfToEven(5) == 2 && halfToEven(7) == 4);
// 65535 rounds up to 32768, one more than a bar limited by setLimits can reach; place() clamps
// such a position while the value itself is kept.
static_assert(halfToEven(65535) == 32768 && halfToEven(1) == 0);

// Turns a bar position into the number shown beside it while the user drags: position 12 reads 24
// when halved, 120 for tens and 12 otherwise.
int labelFactor(BarScale scale) {
    switch (scale) {
    case BarScale::Halved: return 2;
    case BarScale::Tens: return 10;
    case BarScale::Whole: break;
    }
    return 1;
}

}  // namespace

// --- ValueBar ----------------------------------------------------------------

ValueBar::ValueBar(HScrollBar* bar, QLabel* label, BarScale scale)
    : QObject(bar), bar_(bar), label_(label), scale_(scale) {
    connect(bar_, &HScrollBar::Change, this, &ValueBar::userMoved);
}

// The delegated constructor has already connected Change, so setting the limits here relies on the
// programmatic_ flag not to count as a user move.
ValueBar::ValueBar(HScrollBar* bar, QLabel* label, BarScale scale, const BarRange& range)
    : ValueBar(bar, label, scale) {
    setLimits(range.min, range.max);
    setSteps(range.small_step, range.large_step);
}

void ValueBar::setLimits(int min, int max) {
    // Both ends are clamped before they are compared. Limits in the wrong order collapse to the
    // lower one: 10 and 5 become 10 to 10.
    min = qBound(kInt16Min, min, kInt16Max);
    max = qBound(kInt16Min, max, kInt16Max);
    if (max < min) max = min;
    // New limits may push the bar to another position; the flag keeps a Change raised by that from
    // marking the value as moved.
    programmatic_ = true;
    bar_->setLimits(min, max);
    programmatic_ = false;
}

void ValueBar::setSteps(int small_step, int large_step) { bar_->setSteps(small_step, large_step); }

// With a halved bar 7 goes to position 4, yet value() still answers 7 until the user moves the
// bar.
void ValueBar::fill(qint64 value) {
    fillAt(value, scale_ == BarScale::Halved ? halfToEven(value) : value);
}

// Takes value and position separately, so they need not correspond. The label is written from the
// value, not from the clamped position, and therefore shows the true number even when it lies
// beyond the bar's end.
void ValueBar::fillAt(qint64 value, qint64 position) {
    place(position);
    value_ = value;
    moved_ = false;
    label_->setText(QString::number(scale_ == BarScale::Tens ? value * 10 : value));
}

// The text replaces the number that fill() has just written, so the order matters. The next move
// by the user puts a number back.
void ValueBar::fillText(qint64 value, const QString& text) {
    fill(value);
    label_->setText(text);
}

void ValueBar::place(qint64 position) {
    programmatic_ = true;
    // The clamping is done in 64 bits, before the cast, so a very large value ends at the nearest
    // limit instead of wrapping to some other position.
    bar_->assign(int(qBound(qint64(bar_->minimum()), position, qint64(bar_->maximum()))));
    programmatic_ = false;
}

// An untouched bar returns exactly what was filled in, including odd or out-of-range values that
// the position cannot express. After a move the position decides: a halved bar then yields even
// numbers, and a tens bar yields the plain position, 12 where the label reads 120.
qint64 ValueBar::value() const {
    if (!moved_) return value_;
    return scale_ == BarScale::Halved ? qint64(bar_->position()) * 2 : bar_->position();
}

void ValueBar::userMoved(int position) {
    // Changes made by place() and setLimits() stop here; otherwise filling a bar would replace the
    // exact value with the one derived from its position.
    if (programmatic_) return;
    moved_ = true;
    label_->setText(QString::number(qint32(position) * labelFactor(scale_)));
}

// --- DropDownValue -----------------------------------------------------------

DropDownValue::DropDownValue(DropDownList* list, int base)
    : QObject(list), list_(list), base_(base) {
    // The callback is looked up at each click, so it may be set or replaced after construction.
    connect(list_, &DropDownList::Click, this, [this] {
        if (show_entry_) show_entry_(list_->listIndex());
    });
}

// Replaces any earlier callback and does not call it for the entry already showing; set it before
// fill() if the first entry has to be reported.
void DropDownValue::onEntryShown(std::function<void(int entry)> show) {
    show_entry_ = std::move(show);
}

// Entry numbers start at base_: with base 1, value 3 selects entry 2. A value with no entry clears
// the selection and returns false, but stays stored, so value() hands it back unchanged.
bool DropDownValue::fill(qint64 value) {
    value_ = value;
    const qint64 entry = value - base_;
    if (entry >= 0 && entry < list_->count()) {
        list_->setListIndex(int(entry));  // raises Click
        return true;
    }
    list_->setListIndex(-1);
    // Tells the callback that no entry matches; for a matching value it is reached through Click
    // instead.
    if (show_entry_) show_entry_(-1);
    return false;
}

// A selected entry wins over the stored value, so the user's choice takes effect without value_
// being updated.
qint64 DropDownValue::value() const {
    const int entry = list_->listIndex();
    return entry >= 0 ? base_ + entry : value_;
}

// --- ListBox -----------------------------------------------------------------

namespace {
// The sunken edge of the platform's list box, in pixels; the designed
// heights hold it twice and whole rows between.
constexpr int kClientEdge = 2;
}  // namespace

// Rows one designed line high. A row draws its background, its selection
// and its focus frame; the list draws the texts over all rows at once, so
// that no row's background covers ink of its neighbour's text.
class ListBox::RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Has to match rowPitch(), which the whole-row fitting divides by; a different height
        // would leave a cut row at the bottom.
        size.setHeight(designedLine(option.font).height);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row(option);
        initStyleOption(&row, index);
        // Emptying the text lets the style draw the rest of the row as usual while
        // ListBox::paintRowTexts supplies the words later.
        row.text.clear();
        style(row)->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
    }

    // Where the style starts a row's text.
    int textLeft(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem row(option);
        initStyleOption(&row, index);
        const QStyle* s = style(row);
        // The focus margin plus one is the inset Qt's common style gives item text, so texts drawn
        // by the list start where the style would have put them.
        const int margin = s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
        return s->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget).left() + margin;
    }

private:
    static const QStyle* style(const QStyleOptionViewItem& row) {
        return row.widget ? row.widget->style() : QApplication::style();
    }
};

ListBox::ListBox(QWidget* parent) : QListWidget(parent), delegate_(new RowDelegate(this)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(delegate_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The edge inside the style's frame and the blank below the last whole
    // row are the list's own background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    fitWholeRows();
    // noteSelection() must run first: it updates selected_ and reports the row even for changes
    // made by the program. Click then follows only for a row selected by the user, since
    // setListIndex() raises its own.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (noteSelection() && selected_ >= 0 && !programmatic_) emit Click();
    });
}

int ListBox::rowPitch() const { return designedLine(font()).height; }

int ListBox::visibleRows() const { return viewport()->height() / rowPitch(); }

// Moves the height left over after whole rows into the bottom margin. For height 100, frame 1 and
// pitch 13, edge is 1 and inside is 96; 96 % 13 leaves 5, so the bottom margin is 6 and the
// viewport 91, exactly seven rows. A box no higher than one row gets no blank, as its single row
// may be cut.
void ListBox::fitWholeRows() {
    const int edge = qMax(0, kClientEdge - frameWidth());
    const int inside = height() - 2 * (frameWidth() + edge);
    const int pitch = rowPitch();
    const int blank = inside > pitch ? inside % pitch : 0;
    const QMargins margins(edge, edge, edge, edge + blank);
    // Setting margins resizes the viewport, which leads back into resizeEvent; skipping equal
    // margins ends that round.
    if (viewportMargins() != margins) setViewportMargins(margins);
}

void ListBox::resizeEvent(QResizeEvent* event) {
    // The margins are settled before the base class handles the new size.
    fitWholeRows();
    QListWidget::resizeEvent(event);
}

// The row pitch depends on the font and the frame width on the style, so either change calls for a
// new fit.
void ListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWholeRows();
}

void ListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);  // the rows' backgrounds, the selection, the focus frame
    QPainter painter(viewport());
    const QRect all = viewport()->rect();
    const int selected = listIndex();
    // The area is split in two, so ink reaching from one row into the selected row changes colour
    // exactly at the highlight's edge. With nothing selected the highlight is empty and the second
    // pass returns at once.
    const QRect highlight = selected >= 0 ? visualItemRect(item(selected)) & all : QRect();
    paintRowTexts(painter, QRegion(all) - highlight, palette().color(QPalette::Text));
    paintRowTexts(painter, QRegion(highlight), palette().color(QPalette::HighlightedText));
}

void ListBox::paintRowTexts(QPainter& painter, const QRegion& area, const QColor& colour) {
    if (area.isEmpty()) return;
    const DesignedLine line = designedLine(font());
    // A row's ink may reach one row beyond its own.
    const QRect reach = area.boundingRect().adjusted(0, -line.height, 0, line.height);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    painter.save();
    // Rows are tested against the wider reach but drawn through this clip, so a neighbour
    // contributes just the ink that falls inside the area.
    painter.setClipRegion(area);
    painter.setFont(option.font);
    painter.setPen(colour);
    for (int r = 0; r < count(); ++r) {
        const QModelIndex index = indexFromItem(item(r));
        option.rect = visualRect(index);
        if (!option.rect.intersects(reach)) continue;
        // Centres the designed line in the row; in a row of exactly that height the middle term is
        // 0 and the baseline counts from the row's top.
        const int baseline =
            option.rect.top() + (option.rect.height() - line.height) / 2 + line.baseline;
        painter.drawText(QPoint(delegate_->textLeft(option, index), baseline), item(r)->text());
    }
    painter.restore();
}

// selected_ holds the row last reported. Several paths may call this for one change; the first
// emits and the later ones find the row equal and return false.
bool ListBox::noteSelection() {
    const int now = listIndex();
    if (now == selected_) return false;
    selected_ = now;
    emit selectedRowChanged(now);
    return true;
}

// Reads the selection rather than the current row, because a row can be current without being
// selected.
int ListBox::listIndex() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.front());
}

// Selecting a different row emits selectedRowChanged and then Click; selecting the same row again
// raises no Click, and -1 clears without one. A row out of range changes nothing and returns
// false.
bool ListBox::setListIndex(int r) {
    if (r < -1 || r >= count()) return false;
    if (r == -1) {
        clearSelectionQuietly();
        return true;
    }
    // Must be read before setCurrentRow, after which listIndex() already answers r.
    const bool changed = r != listIndex();
    programmatic_ = true;
    setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    programmatic_ = false;
    if (changed) emit Click();
    return true;
}

// The list takes ownership of the item. Sorting is off, so the new row is the last and its index
// is count() - 1.
int ListBox::addRow(const QString& text, qint64 data) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    programmatic_ = true;
    addItem(item);
    programmatic_ = false;
    return count() - 1;
}

void ListBox::removeRow(int r) {
    if (r < 0 || r >= count()) return;
    programmatic_ = true;
    // takeItem hands the item back to the caller, so it is deleted here. The view may move the
    // selection while the row goes; the flag suppresses Click, and the selection is then cleared
    // whichever row was removed.
    delete takeItem(r);
    programmatic_ = false;
    clearSelectionQuietly();
}

void ListBox::clearRows() {
    programmatic_ = true;
    clear();
    programmatic_ = false;
    // Clearing resets the model, which drops the selection without a selection signal, so the
    // change to -1 is reported by hand.
    noteSelection();
}

QString ListBox::rowText(int r) const {
    const QListWidgetItem* it = item(r);
    return it ? it->text() : QString();
}

void ListBox::setRowText(int r, const QString& text) {
    if (QListWidgetItem* it = item(r)) it->setText(text);
}

// A row that does not exist answers -1, which cannot be told from a row stored with -1.
qint64 ListBox::rowData(int r) const {
    const QListWidgetItem* it = item(r);
    return it ? it->data(Qt::UserRole).toLongLong() : -1;
}

void ListBox::clearSelectionQuietly() {
    programmatic_ = true;
    clearSelection();
    // Without a current row the keys start from the first row again.
    selectionModel()->clearCurrentIndex();
    programmatic_ = false;
    // Does nothing if the selection signal has already reported -1 during clearSelection().
    noteSelection();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    // A click or key selects the row it reaches and never deselects: a list
    // box has no way back to "nothing selected" for the user.
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    if (event && event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Space &&
        selectionModel()->isSelected(index))
        return QItemSelectionModel::NoUpdate;
    // Keyboard modifiers are not consulted, so a click with Ctrl held selects the row instead of
    // toggling it.
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Tabbing in makes the first row current; a list box with nothing
    // selected keeps nothing current either.
    if (listIndex() < 0 && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
}

// Sets the state once now, then follows selectedRowChanged. That signal also covers changes made
// by the program, such as clearRows(), for which no Click is raised.
void enableWithSelectedRow(ListBox* list, const QList<QWidget*>& controls) {
    for (QWidget* control : controls) {
        control->setEnabled(list->listIndex() >= 0);
        // The control as context: the connection ends with whichever goes first.
        QObject::connect(list, &ListBox::selectedRowChanged, control,
                         [control](int row) { control->setEnabled(row >= 0); });
    }
}

// --- LimitedTextBox ------------------------------------------------------------

class LimitedTextBox::Guard : public QValidator {
public:
    explicit Guard(LimitedTextBox* box) : QValidator(box), box_(box) {}
    // Answers Invalid, never Intermediate, so the line edit refuses a rejected edit and keeps the
    // text it had.
    State validate(QString& input, int&) const override {
        return box_->accepts(input) ? Acceptable : Invalid;
    }

private:
    LimitedTextBox* box_;
};

LimitedTextBox::LimitedTextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Guard(this));
    // Keeps the last text that got through, which accepts() compares the next proposal with.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    // textEdited is emitted for user edits and not for setText, so filling the box does not mark
    // it as edited.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
}

// Text already in the box is not checked again; the limit applies from the next change. An empty
// counter means no limit.
void LimitedTextBox::setByteLimit(qsizetype limit, ByteCounter counter) {
    limit_ = limit;
    counter_ = std::move(counter);
}

// The check is off while the text is set, so a stored text longer than the limit is shown whole.
// The user can then shorten it, but not add to it until the result fits.
void LimitedTextBox::fill(const QString& text) {
    filling_ = true;
    setText(text);
    filling_ = false;
    accepted_ = text;
    edited_ = false;
    setCursorPosition(0);
}

// Negative text margins extend the contents into the frame when the font is higher than the space
// inside. With a font height of 17 and 12 pixels inside, 5 are missing: 3 are taken above and 2
// below, each capped by the room up to the widget's edge.
void LimitedTextBox::fitLine() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int missing = qMax(0, fontMetrics().height() - inside.height());
    const int top = qMin((missing + 1) / 2, inside.top());
    const int bottom = qMin(missing - (missing + 1) / 2, height() - 1 - inside.bottom());
    const QMargins margins(0, -top, 0, -bottom);
    if (textMargins() != margins) setTextMargins(margins);
}

void LimitedTextBox::resizeEvent(QResizeEvent* event) {
    fitLine();
    QLineEdit::resizeEvent(event);
}

void LimitedTextBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitLine();
}

// Finds the inserted part by stripping the common front and back. From "abcd" to "abXd" the front
// is 2 and the back 1, leaving one new character, so the bytes are counted; to "abd" nothing is
// left, so the change passes even above the limit.
bool LimitedTextBox::accepts(const QString& proposed) const {
    if (filling_ || !counter_) return true;
    // What the change keeps of the text before it, in front and behind.
    const QString& before = accepted_;
    qsizetype front = 0;
    while (front < before.size() && front < proposed.size() && before[front] == proposed[front])
        ++front;
    // The back may not run into the front, or repeated characters would count twice: from "aa" to
    // "aaa" the front is 2, the back 0 and one character is new.
    qsizetype back = 0;
    while (back < before.size() - front && back < proposed.size() - front &&
           before[before.size() - 1 - back] == proposed[proposed.size() - 1 - back])
        ++back;
    // Taking characters away is always allowed.
    if (proposed.size() - front - back == 0) return true;
    const std::optional<qsizetype> bytes = counter_(proposed);
    // A text the counter gives no size for is refused; one of exactly limit_ bytes is accepted.
    return bytes && *bytes <= limit_;
}

// --- MultiLineLabel -------------------------------------------------------------

namespace {

// The lines of one paragraph at most `width` wide, broken after the last word
// that fits; the blanks a line is broken at are dropped. A word wider than
// the whole width goes on lines of its own, broken between characters.
QStringList wrapAtBlanks(const QString& paragraph, const QFontMetricsF& metrics, qreal width) {
    QStringList lines;
    const qsizetype n = paragraph.size();
    const auto fits = [&](qsizetype from, qsizetype to) {
        return metrics.horizontalAdvance(paragraph.mid(from, to - from)) <= width;
    };
    qsizetype start = 0;
    while (true) {
        // The end of the longest run of whole words that fits (blanks before
        // the first word belong to it), or -1.
        qsizetype end = -1;
        for (qsizetype i = start + 1; i <= n; ++i) {
            // A word ends at the first blank after it or at the end of the paragraph. With room
            // for seven equal characters, "ab cd efgh" ends words at 2, 5 and 10; 5 is the last
            // that fits, so the lines are "ab cd" and "efgh".
            const bool word_ends = i == n || (paragraph[i] == u' ' && paragraph[i - 1] != u' ');
            if (!word_ends) continue;
            if (!fits(start, i)) break;
            end = i;
        }
        if (end < 0) {
            // Not even the first word fits: as many characters as do, at least one.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph);
            characters.setPosition(start);
            // Taking one character without measuring it guarantees progress; with a width smaller
            // than any character the loop would otherwise never end. Grapheme boundaries keep
            // surrogate pairs and combining marks together.
            end = characters.toNextBoundary();
            for (qsizetype next = characters.toNextBoundary(); next > 0 && fits(start, next);
                 next = characters.toNextBoundary())
                end = next;
            lines.append(paragraph.mid(start, end - start));
            // No blanks are skipped here: the rest of the word is measured as the first word of
            // the next line, and further words may follow it there.
            start = end;
            if (start >= n) break;
            continue;
        }
        lines.append(paragraph.mid(start, end - start));
        start = end;
        while (start < n && paragraph[start] == u' ') ++start;
        if (start >= n) break;
    }
    return lines;
}

}  // namespace

MultiLineLabel::MultiLineLabel(QWidget* parent) : QLabel(parent) {}

QRect MultiLineLabel::textArea() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QStringList MultiLineLabel::lines() const {
    const QFontMetricsF metrics(font());
    const qreal width = textArea().width();
    QStringList lines;
    for (const QString& paragraph : text().split(u'\n')) {
        // An empty paragraph bypasses the wrapping and stays as one blank line, so "a\n\nb" gives
        // three lines; an empty text still counts as one.
        if (wordWrap() && !paragraph.isEmpty())
            lines += wrapAtBlanks(paragraph, metrics, width);
        else
            lines.append(paragraph);
    }
    return lines;
}

// Uses the same lines and line height as paintEvent, so the height answered is the height painted.
int MultiLineLabel::textHeight() const {
    return int(lines().size()) * designedLine(font()).height;
}

void MultiLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textArea();
    const QStringList shown = lines();
    const DesignedLine line = designedLine(font());
    // Resolves the alignment for the layout direction, so the tests for left and right below refer
    // to actual sides of the screen.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = area.top();
    const int height = int(shown.size()) * line.height;
    // QRect's bottom and right are the last pixels inside, hence the + 1 here and for right
    // alignment. Text higher than the area starts above it when bottom-aligned, and the clip cuts
    // it off.
    if (align & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        top = area.top() + (area.height() - height) / 2;
    const QFontMetricsF metrics(font());
    painter.setClipRect(area);
    painter.setPen(palette().color(foregroundRole()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const qreal width = metrics.horizontalAdvance(shown[i]);
        qreal x = area.left();
        if (align & Qt::AlignRight)
            x = area.right() + 1 - width;
        else if (align & Qt::AlignHCenter)
            x = area.left() + (area.width() - width) / 2;
        painter.drawText(QPointF(x, top + int(i) * line.height + line.baseline), shown[i]);
    }
}

// --- CheckBox ------------------------------------------------------------------

namespace {
constexpr int kCaptionGap = 4;  // between the box and the caption, in pixels
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

void CheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The box is a square no higher than the widget, so a low check box gets a smaller indicator
    // instead of a cut one.
    const int side = qMin(height(), style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this));
    QStyleOptionButton box = opt;
    box.rect = QRect(0, (height() - side) / 2, side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
    const QRect caption(side + kCaptionGap, 0, width() - side - kCaptionGap, height());
    p.setClipRect(rect());
    style()->drawItemText(&p, caption, Qt::AlignLeft | Qt::AlignVCenter, opt.palette,
                          isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame surrounds the whole caption area, not just the words, and is kept within
        // the widget.
        focus.rect = caption.intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

// The whole widget reacts to the mouse, because the box and caption are placed by paintEvent and
// not by the style's own layout.
bool CheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// --- Frame -------------------------------------------------------------------------

namespace {
constexpr int kCaptionLeft = 6;     // where the gap in the line starts, in pixels
constexpr int kCaptionPadding = 2;  // blank on each side of the caption
}

Frame::Frame(QWidget* parent) : QGroupBox(parent) {}

// Puts the top line at half the caption's height, 8 pixels down for a font 16 high, so that it
// meets the caption in its middle.
int Frame::lineY() const { return fontMetrics().height() / 2; }

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const int y = lineY();
    // An etched line: a dark one with a light one right below and right of it.
    const QRect outer(0, y, width() - 2, height() - y - 2);
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(outer);
    p.setPen(pal.color(QPalette::Light));
    // drawRect covers one pixel more than the rectangle's width and height. The dark frame thus
    // ends one pixel short of the widget's edge, and this shifted one lands on the last pixel.
    p.drawRect(outer.translated(1, 1));
    if (title().isEmpty()) return;
    const QFontMetrics fm = fontMetrics();
    const QRect caption(kCaptionLeft, 0, fm.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        fm.height());
    // Blanks out the stretch of line behind the caption, so it has to come after both frames and
    // before the text.
    p.fillRect(caption, pal.color(QPalette::Window));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

}  // namespace platform
