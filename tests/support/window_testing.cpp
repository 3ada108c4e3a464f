/*
 * Drives the program's windows with made-up mouse and key events and checks what they show, where
 * they stand, how their texts are drawn and what a save changed. A WindowCase holds the message
 * log and the game folder of one test; opening a slot writes the two files, answers the folder
 * question through a responder and clicks a row of the slot window. Editors are modal, so their
 * checks run from a timer while the launching click is still waiting. The drawing checks compare
 * two pictures, with and without a text. The QtTest macros normally return only from the function
 * or lambda they stand in, so a caller carries on after a failed check.
 */
#include "window_testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <optional>

#include "controls.h"
#include "editor_window.h"
#include "frm_main.h"
#include "frm_save_data_select.h"
#include "save_builder.h"
#include "save_data_load.h"
#include "save_layout.h"
#include "shared_state.h"

namespace uitest {

MessageLog::MessageLog() {
    // The responder keeps `this`, so a log must stay at one address for as long as it is
    // installed. The destructor takes the responder out before the messages go.
    platform::setMsgResponder([this](const QString& title, const QString& text,
                                     platform::MsgIcon icon) {
        messages_.append({title, text, icon});
    });
}

MessageLog::~MessageLog() { platform::setMsgResponder(nullptr); }

QString doneText() { return QStringLiteral("저장이 완료되었습니다."); }

// Assigns a fresh value to the existing object, so references that others took from
// `mod_public::state()` stay valid and see the reset values.
void resetState() {
    mod_public::SharedState& s = mod_public::state();
    s = mod_public::SharedState{};
}

bool writeGame(const QString& folder, const QByteArray& save, const QByteArray& items) {
    QString error;
    // Only a null `items` stands for the default item file. An empty but non-null array is passed
    // on as it is, which lets a test ask for an empty file.
    if (fixtures::Write_Folder(folder, save, items.isNull() ? fixtures::ItemBuilder().build() : items,
                               QString::fromLatin1(layout::kSaveFileName),
                               QString::fromLatin1(layout::kItemFileName), &error))
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

GameFolder::GameFolder() = default;

// Ends in a slash, so that a file name can be appended directly, as `saveFile()` does.
QString GameFolder::path() const { return dir_.path() + u'/'; }

QString GameFolder::saveFile() const { return path() + QLatin1String(layout::kSaveFileName); }

bool GameFolder::write(const QByteArray& save, const QByteArray& items) {
    return writeGame(path(), save, items);
}

QByteArray GameFolder::saveBytes() const { return fixtures::readFile(saveFile()); }

// Carries out pending `deleteLater()` calls at once. Test code that runs straight on does not
// return to the event loop that would otherwise do it.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

frm_main* clickSlotRow(frm_save_data_select* select, int row, int column) {
    // Any column other than 0 and 1 means the third label of the row.
    QLabel* label = column == 0   ? select->lbl_save_data(row)
                    : column == 1 ? select->lbl_save_data1(row)
                                  : select->lbl_save_data2(row);
    QTest::mouseClick(label, Qt::LeftButton);
    // Deferred deletes run before the lookup, so a window already given up with `deleteLater()`
    // cannot be found. For the same reason a caller should not count on `select` after this call.
    flushDeletes();
    return visibleWindow<frm_main>();
}

frm_main* openSlot(const QString& folder, int slot, int column) {
    // The responder has to be in place before `Command1_Click()` and is taken out right after it,
    // so that it cannot answer a later question. It holds its own copy of `folder`.
    platform::setFolderResponder([folder](const QString&) { return std::optional(folder); });
    frm_save_data_select* select = frm_save_data_select::Show_New();
    select->Command1_Click();
    platform::setFolderResponder(nullptr);
    return clickSlotRow(select, slot, column);
}

void deleteWindows() {
    // The windows are collected before any is deleted. Deleting one may destroy another in the
    // list; its QPointer then turns null, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frm_main*>(w) || qobject_cast<frm_save_data_select*>(w)) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    flushDeletes();
}

WindowCase::WindowCase() = default;
WindowCase::~WindowCase() = default;

// Has to run before the other members are used, since they work on the folder made here. False
// means that the folder could not be set up.
bool WindowCase::begin() {
    log_ = std::make_unique<MessageLog>();
    resetState();
    folder_ = std::make_unique<GameFolder>();
    return folder_->isValid();
}

// Undoes `begin()`: the windows go while the responders and the folder still exist, so a message
// raised during their destruction still reaches the log.
void WindowCase::end() {
    // The editor goes before its owner.
    editor_.reset();
    deleteWindows();
    platform::setFolderResponder(nullptr);
    log_.reset();
    folder_.reset();
}

// Closes whatever an earlier call opened before the files are replaced, so one test can open
// several saves in turn. The shared state is not reset here, only in `begin()`. Answers null when
// the files cannot be written.
frm_main* WindowCase::openSlot(const QByteArray& save, int slot, const QByteArray& items) {
    editor_.reset();
    deleteWindows();
    if (!folder_->write(save, items)) return nullptr;
    // The namespace is needed: inside the class the plain name would find this member and not the
    // free function.
    return uitest::openSlot(folder_->path(), slot);
}

namespace {
// How long `withModal()` looks for a modal window, in milliseconds.
constexpr int kModalWaitMs = 5000;
}  // namespace

// Runs `body` on the modal window that `launch` opens. `launch` is expected to block in the
// window's own event loop, so both timers are started first and fire inside it. The answer tells
// only whether a window came up, not whether the checks in `body` passed.
bool withModal(const std::function<void()>& launch, const std::function<void(QWidget*)>& body) {
    bool shown = false;
    // Polls until the modal window is up; the launcher's event loop runs it.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // Stops before `body` runs: `body` may process events itself, and a running timer would
        // then start it a second time.
        poll.stop();
        shown = true;
        body(modal);
        // A window left open would keep `launch()` from returning. `body` may close the window but
        // must not delete it, because it is used again here.
        if (modal->isVisible()) modal->close();
    });
    poll.start();
    // Gives up when no modal window comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    // The deadline ends the polling, not `launch()`. If `body` is still running after five seconds
    // nothing happens, as the poll has stopped by then.
    QObject::connect(&deadline, &QTimer::timeout, &poll, &QTimer::stop);
    deadline.start(kModalWaitMs);
    launch();
    return shown;
}

void checkPlacedBeside(const QWidget* editor, const QWidget* owner) {
    const QRect o = owner->frameGeometry();
    QCOMPARE(o.left(), owner->screen()->availableGeometry().left());
    // `QRect::right()` is the last column inside the rectangle, so one more is the first free one:
    // an owner at 0 with a width of 400 ends at 399, and the editor must start at 400. Frame
    // geometry counts the window borders too.
    QCOMPARE(editor->frameGeometry().left(), o.right() + 1);
    QCOMPARE(editor->frameGeometry().top(), o.top());
}

// False means that the button is missing or that no modal window came. The window's type,
// modality, parent and place are checked before `body`, which is skipped when one of them fails.
bool throughLauncher(frm_main* m, const QString& button, const std::function<void(QWidget*)>& body) {
    QPushButton* launcher = child<QPushButton>(m, button);
    if (!launcher) return false;
    return withModal([&] { QTest::mouseClick(launcher, Qt::LeftButton); },
                     [&](QWidget* editor) {
                         QVERIFY(qobject_cast<platform::EditorWindow*>(editor));
                         QVERIFY(editor->isModal());
                         QCOMPARE(editor->parentWidget(), static_cast<QWidget*>(m));
                         checkPlacedBeside(editor, m);
                         body(editor);
                     });
}

platform::HScrollBar* bar(const QWidget* w, const QString& name) {
    return child<platform::HScrollBar>(w, name);
}

platform::ListBox* list(const QWidget* w, const QString& name) {
    return child<platform::ListBox>(w, name);
}

QString labelText(const QWidget* w, const QString& name) {
    const QLabel* l = w->findChild<QLabel*>(name);
    // A missing label gives a text that names it, so a comparison fails with a readable message
    // and not with a crash.
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

void click(const QWidget* w, const QString& name) {
    QPushButton* b = w->findChild<QPushButton*>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList rowTexts(const platform::ListBox* list) {
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->rowText(r);
    return texts;
}

// A missing list gives no entries, the same answer as for an empty one.
QStringList entryTexts(const QWidget* w, const QString& name) {
    QStringList texts;
    if (const auto* d = child<platform::DropDownList>(w, name))
        for (int i = 0; i < d->count(); ++i) texts << d->itemText(i);
    return texts;
}

// The events carry the character as text and no key code, so Hangul can be typed as well as Latin
// letters. They are sent straight to `w`, which therefore needs no focus.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Empties the box with a key and types the new text one character at a time, so the box handles it
// like a user's input. `setText()` would bypass that key handling.
void retype(platform::LimitedTextBox* box, const QString& text) {
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
}

// Walks the focus with Tab, or Shift+Tab when `backward`, and lists the names met. The first step
// is a plain Tab in both directions, so with controls a, b, c the answers are a, b, c and a, c, b.
QStringList tabOrder(QWidget* window, bool backward) {
    constexpr int kMostControls = 100;
    const Qt::KeyboardModifiers shift = backward ? Qt::ShiftModifier : Qt::NoModifier;
    // With no control focused the window's Tab goes to the first one.
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    QWidget* const first = window->focusWidget();
    QStringList names;
    // The walk ends when the focus is back at the first control. The limit of 100 names ends it
    // when the focus circles without ever reaching that control again.
    for (QWidget* at = first; at && names.size() < kMostControls;) {
        names << at->objectName();
        QTest::keyClick(at, Qt::Key_Tab, shift);
        at = window->focusWidget();
        if (at == first) break;
    }
    return names;
}

// Each key is a control's name, optionally followed by a space and an aspect; the prefix of the
// name tells which kind of control to look for. A bar's `range` is given as a QPoint of minimum
// and maximum. Without an aspect a bar is compared by position and a drop-down list by index. The
// aspect lets one map hold two expectations for the same control.
void checkShown(const QWidget* w, const QVariantMap& expected) {
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QStringList key = it.key().split(u' ');
        const QString& name = key[0];
        const QString aspect = key.value(1);
        if (name.startsWith(QLatin1String("hsc_"))) {
            const platform::HScrollBar* b = bar(w, name);
            QVERIFY2(b, qPrintable(name));
            if (aspect == QLatin1String("range"))
                QCOMPARE(QPoint(b->minimum(), b->maximum()), it.value().toPoint());
            else
                QCOMPARE(b->position(), it.value().toInt());
        } else if (name.startsWith(QLatin1String("cbo_"))) {
            const auto* d = child<platform::DropDownList>(w, name);
            QVERIFY2(d, qPrintable(name));
            if (aspect == QLatin1String("text"))
                QCOMPARE(d->currentText(), it.value().toString());
            else
                QCOMPARE(d->listIndex(), it.value().toInt());
        } else if (name.startsWith(QLatin1String("txt_"))) {
            const auto* t = child<QLineEdit>(w, name);
            QVERIFY2(t, qPrintable(name));
            QCOMPARE(t->text(), it.value().toString());
        } else {
            QVERIFY2(w->findChild<QLabel*>(name), qPrintable(name));
            QCOMPARE(labelText(w, name), it.value().toString());
        }
    }
}

// Controls that should take input are checked only for being enabled. The others also get a real
// click or key, and their value must stay as it was.
void checkTakesInput(const QWidget* w, const QStringList& names, bool taking) {
    for (const QString& name : names) {
        QWidget* c = child<QWidget>(w, name);
        QVERIFY2(c, qPrintable(name));
        QVERIFY2(c->isEnabled() == taking, qPrintable(name));
        if (taking) continue;
        if (auto* b = qobject_cast<platform::HScrollBar*>(c)) {
            const int before = b->position();
            // Aims four pixels in from the right end at half height: for a bar of 200 × 20 that is
            // the point (196, 10).
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
            QVERIFY2(b->position() == before, qPrintable(name));
        } else if (auto* d = qobject_cast<platform::DropDownList*>(c)) {
            const int before = d->listIndex();
            QTest::keyClick(d, Qt::Key_Down);
            QVERIFY2(d->listIndex() == before, qPrintable(name));
        } else if (auto* t = qobject_cast<QLineEdit*>(c)) {
            const QString before = t->text();
            typeText(t, QStringLiteral("x"));
            QVERIFY2(t->text() == before, qPrintable(name));
        } else if (auto* k = qobject_cast<QCheckBox*>(c)) {
            const bool before = k->isChecked();
            QTest::mouseClick(k, Qt::LeftButton);
            QVERIFY2(k->isChecked() == before, qPrintable(name));
        }
    }
}

// Width and height are converted on their own, not as differences of converted edges, so the
// expected size of a control does not depend on its position.
QRect fromTwips(const QRect& twips) {
    return {platform::px(twips.x()), platform::px(twips.y()), platform::px(twips.width()),
            platform::px(twips.height())};
}

void checkWindow(const QWidget* window, const QString& caption, int width_twips,
                 int height_twips) {
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), QSize(platform::px(width_twips), platform::px(height_twips)));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowIcon().isNull());
}

void checkEditorWindow(const QWidget* window, const QString& caption, int width_twips,
                       int height_twips) {
    checkWindow(window, caption, width_twips, height_twips);
    QVERIFY(qobject_cast<const platform::EditorWindow*>(window));
    QVERIFY(window->isModal());
    QCOMPARE(window->font(), platform::windowFont());
}

// Checks one control against its design. The casts find out its kind, and a control passes through
// every line that fits it: a check box is tested both as a button and as a check box.
void checkControl(const QWidget* window, const QString& name, const QRect& twips,
                  const QString& text) {
    const QWidget* c = window->findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    const QRect expected = fromTwips(twips);
    QCOMPARE(c->pos(), expected.topLeft());
    // A component host is held to its position only; its size is not compared.
    if (!qobject_cast<const component::ComponentHost*>(c)) QCOMPARE(c->size(), expected.size());
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) QCOMPARE(b->text(), text);
    if (auto* l = qobject_cast<const QLabel*>(c)) QCOMPARE(l->text(), text);
    if (auto* t = qobject_cast<const QLineEdit*>(c)) QCOMPARE(t->text(), text);
    if (auto* g = qobject_cast<const QGroupBox*>(c)) {
        QVERIFY(qobject_cast<const platform::Frame*>(c));
        QCOMPARE(g->title(), text);
    }
    // These casts demand the platform's own class wherever the control is of the matching Qt
    // class, so a plain QCheckBox or QPushButton fails.
    if (qobject_cast<const QCheckBox*>(c)) QVERIFY(qobject_cast<const platform::CheckBox*>(c));
    if (qobject_cast<const QPushButton*>(c)) QVERIFY(qobject_cast<const platform::PushButton*>(c));
    if (auto* l = qobject_cast<const platform::ValueLabel*>(c))
        QVERIFY(l->alignment().testFlag(Qt::AlignRight));
    if (auto* s = qobject_cast<const QScrollBar*>(c)) QCOMPARE(s->orientation(), Qt::Horizontal);
    if (auto* l = qobject_cast<const platform::ListBox*>(c)) {
        QVERIFY(!l->isSortingEnabled());
        // An index of -1 means that nothing is chosen, so this check belongs before the test picks
        // an entry.
        QCOMPARE(l->listIndex(), -1);
    }
    if (auto* d = qobject_cast<const platform::DropDownList*>(c)) {
        QVERIFY(!d->isEditable());
        QCOMPARE(d->listIndex(), -1);
    }
}

// The column names and types must match the QFETCH lines in `checkDesignRow()`, and their order
// the values streamed in `designRow()`.
void addDesignColumns() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
}

void designRow(const QString& control, int left, int top, int width, int height,
               const QString& text) {
    designRow(control, QRect(left, top, width, height), text);
}

void designRow(const QString& control, const QRect& twips, const QString& text) {
    // The control's name doubles as the row's tag, so a failing row is reported under that name.
    QTest::newRow(qPrintable(control)) << control << twips << text;
}

void checkDesignRow(const QWidget* window) {
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    checkControl(window, control, twips, text);
}

// Expects a bar that has not been moved yet, since its position must be 0.
void checkBar(const QWidget* w, const QString& name, int min, int max, int small_step,
              int large_step) {
    const platform::HScrollBar* b = bar(w, name);
    QVERIFY2(b, qPrintable(name));
    QCOMPARE(b->minimum(), min);
    QCOMPARE(b->maximum(), max);
    QCOMPARE(b->singleStep(), small_step);
    QCOMPARE(b->pageStep(), large_step);
    QCOMPARE(b->orientation(), Qt::Horizontal);
    QCOMPARE(b->position(), 0);
}

namespace {

// Two pixels differ visibly by more than this in the sum of their red, green
// and blue: the faintest edge of a glyph, which the background alone may
// decide, does not count as ink.
constexpr int kVisible = 48;

// Adds up the differences of the three channels and asks for more than the limit: 16 in each makes
// 48 and does not count, while 17, 16 and 16 make 49 and do.
bool differVisibly(QRgb p, QRgb q) {
    return qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) >
           kVisible;
}

}  // namespace

QRect differingBox(const QImage& a, const QImage& b, const QRect& area) {
    QRect box;
    // Both pictures are brought to 32 bits per pixel, so that their lines can be read as QRgb
    // values.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Only pixels present in both pictures are compared. If nothing is left, the loops do not run
    // and the answer is an empty rectangle.
    const QRect within = area & x.rect() & y.rect();
    for (int row = within.top(); row <= within.bottom(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = within.left(); col <= within.right(); ++col)
            if (differVisibly(p[col], q[col])) box |= QRect(col, row, 1, 1);
    }
    return box;
}

// Gives the first and last row of each run of differing rows, both included. Differences in rows
// 3, 4, 5 and 9 give the bands 3 to 5 and 9 to 9.
QList<QPair<int, int>> differingBands(const QImage& a, const QImage& b, const QRect& area) {
    QList<QPair<int, int>> bands;
    const QRect within = area & a.rect() & b.rect();
    for (int row = within.top(); row <= within.bottom(); ++row) {
        if (differingBox(a, b, QRect(within.left(), row, within.width(), 1)).isEmpty()) continue;
        if (!bands.isEmpty() && bands.last().second == row - 1)
            bands.last().second = row;
        else
            bands.append({row, row});
    }
    return bands;
}

namespace {

// The ink of `text` drawn on its own, its line starting `shift` pixels
// right of and below a whole pixel.
QSize inkSizeAt(const QFont& font, const QString& text, int flags, const QPointF& shift) {
    const QFontMetrics metrics(font);
    // One line height is kept free around the text, so ink that reaches beyond its line is not cut
    // off. With a height of 16 and an advance of 40, the line is 56 × 16 at (16, 16) in a picture
    // of 104 × 48.
    const QRectF line(QPointF(metrics.height(), metrics.height()) + shift,
                      QSizeF(metrics.horizontalAdvance(text) + metrics.height(), metrics.height()));
    QImage blank(int(line.width()) + 3 * metrics.height(), 3 * metrics.height(),
                 QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The copy shares its pixels until the painter writes to `drawn`, so `blank` stays white.
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(line, flags | Qt::TextDontClip, text);
    painter.end();
    return differingBox(blank, drawn, drawn.rect()).size();
}

}  // namespace

QSize inkSize(const QFont& font, const QString& text, int flags) {
    return inkSizeAt(font, text, flags, QPointF());
}

namespace {

// The text a control shows and how to set it.
struct ShownText {
    QString text;
    int flags = 0;
    std::function<void(const QString&)> set;
};

// Answers nothing for controls without a text to measure: labels that show a picture, drop-down
// lists with no entry chosen and other kinds of widget.
std::optional<ShownText> shownText(QWidget* c) {
    if (auto* l = qobject_cast<QLabel*>(c)) {
        if (!l->pixmap().isNull()) return std::nullopt;
        return ShownText{l->text(), 0, [l](const QString& t) { l->setText(t); }};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return ShownText{b->text(), Qt::TextShowMnemonic, [b](const QString& t) { b->setText(t); }};
    if (auto* g = qobject_cast<QGroupBox*>(c))
        return ShownText{g->title(), Qt::TextShowMnemonic,
                         [g](const QString& t) { g->setTitle(t); }};
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        // `setText()` moves the cursor to the end, so the old position is kept and set again with
        // the text.
        const int cursor = e->cursorPosition();
        return ShownText{e->text(), 0, [e, cursor](const QString& t) {
                             e->setText(t);
                             e->setCursorPosition(cursor);
                         }};
    }
    if (auto* d = qobject_cast<QComboBox*>(c); d && d->currentIndex() >= 0) {
        const int i = d->currentIndex();
        // Changes the text of the chosen entry in place, so the index stays the same while the
        // text is away.
        return ShownText{d->currentText(), 0, [d, i](const QString& t) { d->setItemText(i, t); }};
    }
    return std::nullopt;
}

// The ink of a label of several lines in the same label, tall enough for
// all its lines.
QSize wholeInk(const platform::MultiLineLabel* label) {
    platform::MultiLineLabel whole;
    whole.setFont(label->font());
    whole.setWordWrap(label->wordWrap());
    whole.setAlignment((label->alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
    whole.setMargin(label->margin());
    whole.setFrameStyle(label->frameStyle());
    whole.setLineWidth(label->lineWidth());
    whole.setText(label->text());
    whole.resize(label->width(),
                 label->height() + whole.textHeight() + 4 * label->fontMetrics().height());
    const QImage drawn = whole.grab().toImage();
    whole.setText(QString());
    // The second picture is of the same twin without its text, so frame and background cancel out.
    return differingBox(whole.grab().toImage(), drawn, drawn.rect()).size();
}

// The smallest and the largest ink of a line of `text` on its own, wherever
// within a pixel the line starts (a centred line starts between pixels).
QPair<QSize, QSize> inkSizes(const QFont& font, const QString& text, int flags) {
    QSize least = inkSize(font, text, flags);
    QSize most = least;
    for (int x = 0; x < 16; ++x) {
        for (const qreal y : {0.0, 0.5}) {
            const QSize ink = inkSizeAt(font, text, flags, QPointF(x / 16.0, y));
            least = least.boundedTo(ink);
            most = most.expandedTo(ink);
        }
    }
    return {least, most};
}

// The ink of a control's text in the window: where it differs from the
// window without the text. A frame's line runs on where the caption stood;
// the gap for the caption, filled with the window's colour, is no ink.
QRect inkIn(const QWidget* c, const QImage& blank, const QImage& drawn, const QRect& place) {
    if (!qobject_cast<const QGroupBox*>(c)) return differingBox(blank, drawn, place);
    // Where the caption leaves a gap, `drawn` has the window's colour and `blank` has the frame's
    // line, which would count as a difference. Such pixels are replaced by those of `blank`,
    // leaving only the caption itself.
    const QRgb gap = c->palette().color(QPalette::Window).rgb();
    QImage without_gap = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage line = blank.convertToFormat(QImage::Format_RGB32);
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (without_gap.pixel(x, y) == gap) without_gap.setPixel(x, y, line.pixel(x, y));
    return differingBox(line, without_gap, place);
}

}  // namespace

// Checks for each visible control that its text is drawn in full, by comparing its ink in the
// window with the ink of the same text drawn with room to spare.
void checkTextsWhole(QWidget* window) {
    // Without focus there is no text cursor or focus mark that could differ between the two
    // pictures.
    if (QWidget* focus = window->focusWidget()) focus->clearFocus();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const QRect place(c->mapTo(window, QPoint()), c->size());
        if (!c->isVisible() || !window->rect().intersects(place)) continue;
        const std::optional<ShownText> shown = shownText(c);
        if (!shown || shown->text.isEmpty()) continue;
        const QImage drawn = window->grab().toImage();
        shown->set(QString());
        const QImage blank = window->grab().toImage();
        // The text is put back before the check below, which leaves the function when it fails.
        shown->set(shown->text);
        const QSize ink = inkIn(c, blank, drawn, place).size();
        QPair<QSize, QSize> whole;
        if (const auto* lines = qobject_cast<const platform::MultiLineLabel*>(c))
            whole = {wholeInk(lines), wholeInk(lines)};
        else
            whole = inkSizes(c->font(), shown->text, shown->flags);
        // Less ink than the smallest size means that the text is cut off; more than the largest
        // means that something else changed with it. If the whole text takes 40 to 41 pixels in
        // width, 36 drawn pixels fail.
        const bool fits = ink.width() >= whole.first.width() &&
                          ink.width() <= whole.second.width() &&
                          ink.height() >= whole.first.height() &&
                          ink.height() <= whole.second.height();
        QVERIFY2(fits, qPrintable(QStringLiteral("%1 \"%2\": drawn %3 × %4, whole %5 × %6 to %7 × %8")
                                      .arg(c->objectName(), shown->text)
                                      .arg(ink.width())
                                      .arg(ink.height())
                                      .arg(whole.first.width())
                                      .arg(whole.first.height())
                                      .arg(whole.second.width())
                                      .arg(whole.second.height())));
    }
}

QImage picture(const component::ComponentHost* host) {
    return host && host->control() ? host->control()->grab().toImage() : QImage();
}

// Loads the picture into a host of its own, for comparison with what a window shows. The control
// has to be created before the load, and the picture is taken before the host goes. A null image
// means that one of the steps failed.
QImage referencePicture(pictarium::PictureSet set, int number) {
    component::ComponentHost host;
    if (!pictarium::createPictureControl(&host)) return {};
    if (!pictarium::Image_Load(&host, qint32(set), number)) return {};
    return picture(&host);
}

bool isBlank(const QImage& image) {
    // A null image, as `picture()` gives without a control, does not count as blank, so a caller
    // has to check for it separately. Otherwise every pixel must equal the first one exactly, with
    // no tolerance.
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

// Counts all messages the log has gathered, so it fits one save per log.
void checkSaveDone(const MessageLog& log) {
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).text, doneText());
    QCOMPARE(log.at(0).icon, platform::MsgIcon::Information);
}

void checkSaveFailed(const MessageLog& log) {
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).icon, platform::MsgIcon::Error);
    QVERIFY(!log.at(0).text.isEmpty());
    QVERIFY2(!log.at(0).text.contains(doneText()), qPrintable(log.at(0).text));
}

void checkChangedWithin(const QByteArray& before, const QByteArray& after, qint64 start,
                        qint64 length) {
    // The sizes come first, because `differingBytes()` also lists every offset past the shorter
    // image.
    QCOMPARE(after.size(), before.size());
    for (const qint64 at : fixtures::differingBytes(before, after))
        QVERIFY2(at >= start && at < start + length,
                 qPrintable(QStringLiteral("byte %1 changed, outside %2 to %3")
                                .arg(at)
                                .arg(start)
                                .arg(start + length - 1)));
}

// Loads the folder again into a separate state and compares it with the shared one, which shows
// whether the tables and save bytes in memory agree with the files on disk.
void checkTablesMatchFile(const QString& folder) {
    auto fresh = std::make_unique<mod_public::LoadedState>();
    const mod_public::LoadResult r = mod_public::Save_Data_Load(folder, *fresh);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(mod_public::state().tables == fresh->tables);
    QVERIFY(mod_public::state().save_bytes == fresh->save_bytes);
}

}  // namespace uitest
