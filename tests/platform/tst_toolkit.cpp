// The toolkit layer: scroll-bar change semantics, drop-down notifications,
// value labels, message boxes and the folder browser through their seams,
// editor placement, fonts and the program's pictures.
#include <algorithm>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "art.h"
#include "toolkit.h"

using platform::HScrollBar;
using platform::MsgIcon;

namespace {

// Flattens the recorded emissions into their first arguments, so one comparison checks count,
// order and values together. An empty list means the signal never fired. The signal must carry at
// least one argument, since at(0) is read unconditionally.
QList<int> changes(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& args : spy) out << args.at(0).toInt();
    return out;
}

// Delivers the event synchronously, so a test can check the widget's state on the next line. `pos`
// is in the widget's own coordinates, and `buttons` is what is still held after the event: the
// left button for a press or a drag, none for the release.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    // A move is caused by no button, so it names none here and reports the held button through
    // `buttons` alone.
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Runs `act` on the modal dialog of type W once it is shown (a modal dialog's
// exec() does not return until `act` or the time-out closes it).
template <class W>
void whenModal(std::function<void(W*)> act) {
    // The timer has no parent and frees itself in whichever branch ends the polling. It must be
    // started before the blocking call, because it is the dialog's own event loop that fires it.
    auto* poll = new QTimer;
    // The counter lives behind a pointer because a lambda that is not mutable cannot change its
    // captured copies, and the count has to last from one timeout to the next.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<W*>(modal)) {
            // Deferred deletion is needed because this code runs inside the timer's own signal.
            poll->deleteLater();
            act(dialog);
            // Closing comes after `act`, which can therefore still read the dialog's widgets. It
            // also makes the dialog end as cancelled, which the folder test relies on.
            dialog->reject();
        } else if (++*tries > 500) {
            // With a try every 10 ms, giving up on the 501st takes about five seconds. Whatever
            // other modal window is open is then closed, so the blocked call returns and the test
            // fails on its own checks rather than hanging.
            poll->deleteLater();
            if (modal) modal->close();
        }
    });
    poll->start(10);
}

// Searches all descendants, not just direct children. Buttons without text, such as those showing
// only an icon, are left out because they have nothing to translate.
QStringList buttonTexts(const QWidget* dialog) {
    QStringList texts;
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) texts << b->text();
    return texts;
}

// What a message responder was given in one call, kept so that a test can check it after the call
// has returned.
struct Message {
    QString title, text;
    MsgIcon icon;
};

}  // namespace

// Qt Test runs the private slots as tests, feeding a slot from the rows of its `_data` partner
// where there is one. initTestCase runs once before them, and cleanup runs after each row.
class TestToolkit : public QObject {
    Q_OBJECT
    // The user's configuration folder while the tests run, where Qt keeps
    // its settings unless told otherwise.
    QTemporaryDir config_;

private slots:
    // The variable has to be set before a test opens a dialog that could store settings.
    // koreanQtTexts later checks that this folder is still empty.
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    // Runs even after a failed check. The responders capture local variables of the test by
    // reference, so they must not outlive it, and koreanQtTexts needs them gone to reach the real
    // dialogs.
    void cleanup() {
        platform::setMsgResponder(nullptr);
        platform::setFolderResponder(nullptr);
    }

    // Fifteen twips make one pixel: 7455 / 15 = 497 and -495 / 15 = -33. Both values divide
    // exactly, so rounding is not covered here.
    void twips() {
        QCOMPARE(platform::px(7455), 497);
        QCOMPARE(platform::px(-495), -33);
        QCOMPARE(platform::appTitle(), QStringLiteral("Veltaro2 에디터"));
    }

    // `ok` is the expected result of assign, `after` the position it leaves, and `notified` the
    // exact list of emitted values. A refused target must leave `start` in place and emit nothing.
    void scrollBarAssign_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("after");
        QTest::addColumn<QList<int>>("notified");
        // These are plain ints so that hi + 1 is really 32768. Held in 16 bits it would wrap to
        // -32768, which lies within the limits.
        const int lo = -32768, hi = 32767;
        QTest::newRow("in range") << 0 << 100 << 0 << 40 << true << 40 << QList<int>{40};
        QTest::newRow("same position") << 0 << 100 << 40 << 40 << true << 40 << QList<int>{};
        QTest::newRow("maximum") << 0 << 100 << 3 << 100 << true << 100 << QList<int>{100};
        QTest::newRow("negative minimum") << -50 << 50 << 10 << -50 << true << -50 << QList<int>{-50};
        QTest::newRow("above maximum") << 0 << 100 << 5 << 101 << false << 5 << QList<int>{};
        QTest::newRow("below minimum") << 0 << 100 << 5 << -1 << false << 5 << QList<int>{};
        QTest::newRow("int16 top") << lo << hi << 0 << hi << true << hi << QList<int>{hi};
        QTest::newRow("int16 bottom") << lo << hi << 0 << lo << true << lo << QList<int>{lo};
        QTest::newRow("past int16 top") << lo << hi << 7 << hi + 1 << false << 7 << QList<int>{};
        QTest::newRow("past int16 bottom") << lo << hi << 7 << lo - 1 << false << 7 << QList<int>{};
        // Cut down to 16 bits, 2000000 would become -31616, a value inside the limits. The row
        // therefore shows that the range is checked on the full int.
        QTest::newRow("far past int16") << lo << hi << 7 << 2000000 << false << 7 << QList<int>{};
    }
    void scrollBarAssign() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, start);
        QFETCH(int, target);
        QFETCH(bool, ok);
        QFETCH(int, after);
        QFETCH(QList<int>, notified);
        HScrollBar bar;
        QVERIFY(bar.setLimits(min, max));
        QVERIFY(bar.assign(start));
        // The spy is attached after the starting position is set, so that first move is not among
        // the recorded changes.
        QSignalSpy spy(&bar, &HScrollBar::Change);
        QCOMPARE(bar.assign(target), ok);
        QCOMPARE(bar.position(), after);
        QCOMPARE(changes(spy), notified);
    }

    void scrollBarLimits_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("ok");
        QTest::newRow("full int16") << -32768 << 32767 << true;
        // Equal limits are valid and leave a single possible position; only a minimum above the
        // maximum counts as reversed.
        QTest::newRow("single value") << 5 << 5 << true;
        QTest::newRow("max past int16") << 0 << 32768 << false;
        QTest::newRow("min past int16") << -32769 << 0 << false;
        QTest::newRow("reversed") << 10 << 5 << false;
    }
    // New limits take a position outside them to the nearer limit, and that
    // move notifies like any other; refused limits change nothing.
    void scrollBarLimits() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(bool, ok);
        HScrollBar bar;
        QVERIFY(bar.setLimits(0, 200));
        QVERIFY(bar.assign(150));
        QSignalSpy spy(&bar, &HScrollBar::Change);
        QCOMPARE(bar.setLimits(min, max), ok);
        QCOMPARE(bar.minimum(), ok ? min : 0);
        QCOMPARE(bar.maximum(), ok ? max : 200);
        // With limits 5 to 5 the position 150 goes to 5 and {5} is notified; with the full 16-bit
        // range it stays 150 and nothing is. The clamp is evaluated only for accepted limits,
        // because std::clamp is undefined when the lower bound exceeds the upper, as in the
        // reversed row.
        const int expected = ok ? std::clamp(150, min, max) : 150;
        QCOMPARE(bar.position(), expected);
        QCOMPARE(changes(spy), expected == 150 ? QList<int>{} : QList<int>{expected});
    }

    // The user's arrow and page steps move by the bar's steps and notify;
    // a step at the end of the range moves nothing and says nothing.
    void scrollBarUserSteps_data() {
        // The expected values follow from the steps of 2 and 10 set in the test: 50 + 2 = 52, 50 +
        // 10 = 60, and 95 + 10 is held at 100. The action travels as an int and is cast back to
        // the enum where it is used.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<int>>("notified");
        using A = QAbstractSlider;
        QTest::newRow("small step") << 50 << int(A::SliderSingleStepAdd) << QList<int>{52};
        QTest::newRow("small step back") << 50 << int(A::SliderSingleStepSub) << QList<int>{48};
        QTest::newRow("large step") << 50 << int(A::SliderPageStepAdd) << QList<int>{60};
        QTest::newRow("large step to the end") << 95 << int(A::SliderPageStepAdd) << QList<int>{100};
        QTest::newRow("at the end") << 100 << int(A::SliderSingleStepAdd) << QList<int>{};
        QTest::newRow("at the start") << 0 << int(A::SliderPageStepSub) << QList<int>{};
    }
    void scrollBarUserSteps() {
        QFETCH(int, start);
        QFETCH(int, action);
        QFETCH(QList<int>, notified);
        HScrollBar bar;
        QVERIFY(bar.setLimits(0, 100));
        bar.setSteps(2, 10);
        QVERIFY(bar.assign(start));
        QSignalSpy spy(&bar, &HScrollBar::Change);
        bar.triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(changes(spy), notified);
    }

    // Dragging the thumb keeps the position (and says nothing) until the
    // button is released; then one notification with the new position. A drag
    // that ends where it started says nothing at all.
    void scrollBarDrag_data() {
        // `dx` is the distance from the grab point at which the button is released, not the whole
        // path of the drag.
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("moves");
        QTest::newRow("drag right") << 80 << true;
        QTest::newRow("drag and back") << 0 << false;
    }
    void scrollBarDrag() {
        QFETCH(int, dx);
        QFETCH(bool, moves);
        HScrollBar bar;
        bar.resize(300, 17);
        QVERIFY(bar.setLimits(0, 100));
        bar.setSteps(1, 10);
        QVERIFY(bar.assign(20));
        bar.show();
        // The bar must be on screen before its thumb is located, so that layout and global mouse
        // positions are settled.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy spy(&bar, &HScrollBar::Change);
        QSignalSpy moved(&bar, &QAbstractSlider::sliderMoved);

        const QPoint grab = bar.thumbRect().center();
        sendMouse(&bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        QVERIFY(bar.isSliderDown());
        // Both rows first travel 40 pixels, so the row with dx 0 really leaves its starting point
        // before coming back to it.
        sendMouse(&bar, QEvent::MouseMove, grab + QPoint(40, 0), Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseMove, grab + QPoint(dx, 0), Qt::LeftButton);
        QVERIFY(!moved.isEmpty());          // the thumb did follow the mouse
        QCOMPARE(bar.position(), 20);       // the position did not
        QTest::keyClick(&bar, Qt::Key_Right);  // nor does a key
        QCOMPARE(bar.position(), 20);
        QVERIFY(spy.isEmpty());
        sendMouse(&bar, QEvent::MouseButtonRelease, grab + QPoint(dx, 0), Qt::NoButton);
        if (moves) {
            // Two moves were sent but only one change may be reported, and its argument has to be
            // the position the bar now holds.
            QCOMPARE(spy.count(), 1);
            QVERIFY(bar.position() > 20);
            QCOMPARE(spy.at(0).at(0).toInt(), bar.position());
        } else {
            QVERIFY(spy.isEmpty());
            QCOMPARE(bar.position(), 20);
        }
    }

    // Tab and a click give the bar the focus, which it shows as a dotted
    // rectangle inside its thumb and nowhere else.
    void scrollBarFocus() {
        QWidget window;
        window.resize(200, 60);
        // Both children belong to the window and are deleted with it. The button is created before
        // the bar, which puts it ahead in the tab order, so one Tab leads from it to the bar.
        auto* other = new QPushButton(QStringLiteral("앞"), &window);
        other->setGeometry(8, 30, 60, 24);
        auto* bar = new HScrollBar(&window);
        bar->setGeometry(8, 8, 129, 17);
        QVERIFY(bar->setLimits(0, 100));
        bar->setSteps(1, 10);
        QVERIFY(bar->assign(50));
        window.show();
        // Keyboard focus is only given in an active window; being merely exposed would not be
        // enough for the hasFocus checks.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(bar->focusPolicy(), Qt::StrongFocus);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        QVERIFY(bar->hasFocus());

        // The focus is taken away again so that the click itself has to bring it back.
        other->setFocus();
        // A click on the right arrow steps the bar and takes the focus.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QVERIFY(bar->hasFocus());
        // One small step from 50. The click lands 4 pixels from the right edge, on the arrow and
        // not on the track, where a page step would give 60.
        QCOMPARE(bar->position(), 51);
        // Both pictures are taken after the click, with the bar at the same position, so the focus
        // mark is the difference left between them.
        const QImage focused = bar->grab().toImage();
        other->setFocus();
        const QImage plain = bar->grab().toImage();
        const QRect thumb = bar->thumbRect();
        int inside = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (focused.pixel(x, y) == plain.pixel(x, y)) continue;
                QVERIFY2(thumb.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++inside;
            }
        // Without this count, two identical pictures would pass the loop above, since it only
        // checks pixels that differ.
        QVERIFY(inside > 20);
    }

    // Code and user choose an entry alike: every choice notifies, even of
    // the entry already chosen; clearing and a choice past the entries do not.
    void dropDown() {
        platform::DropDownList list;
        list.addItems({"00", "01", "02"});
        // Filling the list chooses nothing: -1 stands for no entry until a choice is made.
        QCOMPARE(list.listIndex(), -1);
        QSignalSpy spy(&list, &platform::DropDownList::Click);

        QVERIFY(list.setListIndex(2));
        QCOMPARE(list.listIndex(), 2);
        QCOMPARE(spy.count(), 1);
        QVERIFY(list.setListIndex(2));
        QCOMPARE(spy.count(), 2);
        // Three entries have indexes 0 to 2, so 3 is refused, and the earlier choice stays. Index
        // -1 below is accepted instead, as the way to clear the choice.
        QVERIFY(!list.setListIndex(3));
        QCOMPARE(list.listIndex(), 2);
        QCOMPARE(spy.count(), 2);
        QVERIFY(list.setListIndex(-1));
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(spy.count(), 2);

        // Starts from a known entry so that Down leads to 1. The notification of this setup step
        // is then dropped from the spy.
        QVERIFY(list.setListIndex(0));
        spy.clear();
        QTest::keyClick(&list, Qt::Key_Down);  // the user's choice
        QCOMPARE(list.listIndex(), 1);
        QCOMPARE(spy.count(), 1);
    }

    void valueLabel() {
        platform::ValueLabel label;
        QCOMPARE(label.text(), QStringLiteral("0"));
        // The alignment is a set of flags, so only the horizontal bit is tested and the vertical
        // one is left open.
        QVERIFY(label.alignment() & Qt::AlignRight);
    }

    void clickLabel_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left click") << int(Qt::LeftButton) << QPoint(10, 5) << 1;
        QTest::newRow("right click") << int(Qt::RightButton) << QPoint(10, 5) << 0;
        // The label is 100 by 17, so x = 500 is far outside it. The press is at (10, 5) in all the
        // rows; only the button and the place of release vary.
        QTest::newRow("released outside") << int(Qt::LeftButton) << QPoint(500, 5) << 0;
    }
    void clickLabel() {
        QFETCH(int, button);
        QFETCH(QPoint, releaseAt);
        QFETCH(int, clicks);
        platform::ClickLabel label;
        label.resize(100, 17);
        QSignalSpy spy(&label, &platform::ClickLabel::Click);
        const auto b = Qt::MouseButton(button);
        QTest::mousePress(&label, b, {}, QPoint(10, 5));
        QTest::mouseRelease(&label, b, {}, releaseAt);
        QCOMPARE(spy.count(), clicks);
    }

    void messages_data() {
        QTest::addColumn<int>("kind");  // 0 plain box, 1 save done, 2 save failed
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain, no icon") << 0 << int(MsgIcon::None) << QStringLiteral("본문");
        QTest::newRow("plain, error") << 0 << int(MsgIcon::Error) << QStringLiteral("본문");
        QTest::newRow("save done") << 1 << int(MsgIcon::Information)
                                   << QStringLiteral("저장이 완료되었습니다.");
        QTest::newRow("save failed") << 2 << int(MsgIcon::Error) << QStringLiteral("디스크가 가득 찼습니다");
    }
    void messages() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QString, text);
        QList<Message> seen;
        // The responder takes the place of the real box, so the call returns at once instead of
        // waiting for a user. It writes into the local `seen`, which cleanup relies on no longer
        // being used afterwards.
        platform::setMsgResponder([&seen](const QString& t, const QString& m, MsgIcon i) {
            seen.append({t, m, i});
        });
        // Kind 1 reports success with an empty reason, kind 2 reports failure with the row's text
        // as the reason.
        if (kind == 0)
            platform::MsgBox(nullptr, text, MsgIcon(icon));
        else
            platform::SaveOutcome(nullptr, kind == 1, kind == 2 ? text : QString());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, platform::appTitle());
        QCOMPARE(int(seen[0].icon), icon);
        if (kind == 2) {
            // The failure replaces the completion message and carries the reason.
            QVERIFY(seen[0].text.contains(text));
            QVERIFY(!seen[0].text.contains(QStringLiteral("완료")));
        } else {
            QCOMPARE(seen[0].text, text);
        }
    }

    void folderBrowser() {
        QString asked;
        platform::setFolderResponder([&asked](const QString& title) -> std::optional<QString> {
            asked = title;
            return QStringLiteral("/games/v2");
        });
        QCOMPARE(platform::BrowseForFolder(nullptr, QStringLiteral("폴더")),
                 std::optional<QString>(QStringLiteral("/games/v2")));
        QCOMPARE(asked, QStringLiteral("폴더"));
        // An optional without a value stands for a cancelled dialog, and must reach the caller as
        // such and not as an empty path.
        platform::setFolderResponder([](const QString&) { return std::optional<QString>(); });
        QVERIFY(!platform::BrowseForFolder(nullptr, QString()).has_value());
    }

    // Qt's own texts in the real message box and folder dialog, once Qt's
    // Korean translation is in use (whatever the test's locale).
    void koreanQtTexts() {
        // The translation has to be in place before the dialogs are built, since their texts are
        // looked up on creation.
        QVERIFY2(platform::useKoreanQtTexts(), "Qt's Korean translation is not installed");
        QString okText;
        // Armed before MsgBox, which blocks until the box closes. If no message box appears,
        // okText stays empty and the comparison fails.
        whenModal<QMessageBox>([&okText](QMessageBox* box) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) okText = ok->text();
        });
        platform::MsgBox(nullptr, QStringLiteral("저장이 완료되었습니다."), MsgIcon::Information);
        QCOMPARE(okText, QStringLiteral("확인"));

        // Every text of the dialog's buttons and labels is Korean.
        QStringList texts;
        // The texts are copied while the dialog is open, because its widgets may be gone once
        // BrowseForFolder returns.
        whenModal<QFileDialog>([&texts](QFileDialog* dialog) {
            texts = buttonTexts(dialog);
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts << label->text();
        });
        QVERIFY(!platform::BrowseForFolder(nullptr, QStringLiteral("폴더를 선택하세요")).has_value());
        // These two checks also make sure that texts were collected at all; the loop below would
        // pass on an empty list.
        QVERIFY(texts.contains(QStringLiteral("취소")));
        QVERIFY(texts.contains(QStringLiteral("디렉터리:")));
        // One Hangul syllable, U+AC00 to U+D7A3, is enough for a text to count as Korean, so
        // punctuation such as the colon in the directory label does not matter.
        for (const QString& text : texts)
            QVERIFY2(std::any_of(text.cbegin(), text.cend(),
                                 [](QChar c) { return c >= u'\uac00' && c <= u'\ud7a3'; }),
                     qPrintable(text));

        // The dialog, gone, has left no history in the user's settings.
        QCOMPARE(QDir(config_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void placeEditor() {
        QWidget owner;
        QWidget editor;
        owner.resize(300, 200);
        editor.resize(150, 100);
        // The owner starts away from the left edge, so that its move to that edge can be seen.
        owner.move(240, 130);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Read once the window is exposed, when its frame is known, and before placeEditor, which
        // may shift the owner sideways but must keep its height on the screen.
        const int top = owner.frameGeometry().top();
        platform::placeEditor(&owner, &editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QRect avail = owner.screen()->availableGeometry();
        QCOMPARE(owner.frameGeometry().left(), avail.left());
        QCOMPARE(owner.frameGeometry().top(), top);
        // QRect::right() is the last column inside the rectangle: a frame from 0 with width 300
        // ends at 299, so the adjoining window starts at 300.
        QCOMPARE(editor.frameGeometry().left(), owner.frameGeometry().right() + 1);
        QCOMPARE(editor.frameGeometry().top(), owner.frameGeometry().top());
    }

    void koreanFont_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("gulim, heading") << QStringLiteral("굴림") << 14.25 << true;
        QTest::newRow("gulimche, rows") << QStringLiteral("굴림체") << 9.0 << false;
        // A family that does not exist must still yield an installed font that can write Korean.
        QTest::newRow("unknown family") << QStringLiteral("No Such Family 9") << 9.0 << false;
    }
    void koreanFont() {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        if (QFontDatabase::families(QFontDatabase::Korean).isEmpty())
            QSKIP("this system has no Korean font");
        const QFont font = platform::koreanFont(family, points, bold);
        // The family is read back from the returned font, not from the request, because a
        // substitute may carry another name.
        QVERIFY2(QFontDatabase::hasFamily(font.family()), qPrintable(font.family()));
        QVERIFY(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Korean));
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.bold(), bold);
    }

    // The zero of the windows' fonts is plain: a slashed or dotted zero puts
    // ink in the middle of the glyph, where a plain one has its counter.
    void plainZero_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("gulim") << QStringLiteral("굴림");
        QTest::newRow("gulimche") << QStringLiteral("굴림체");
    }
    void plainZero() {
        QFETCH(QString, family);
        const QFont font = platform::koreanFont(family, 9);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the picture is read.
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(10, 30, QStringLiteral("0"));
        }
        QRect ink;
        // Grows `ink` to the smallest rectangle around the dark pixels. It starts as a null
        // rectangle, and uniting that with a pixel gives just the pixel.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        // Rules out a blank or barely drawn glyph, for which a light centre would prove nothing.
        QVERIFY2(ink.width() >= 3 && ink.height() >= 5, qPrintable(font.family()));
        // Ink counts as darker than 128, while the centre must be lighter than 160, so a
        // half-shaded centre pixel fails too.
        QVERIFY2(qGray(image.pixel(ink.center())) > 160,
                 qPrintable(font.family() + QStringLiteral(" draws a slashed or dotted zero")));
    }

    // A line stands at the designed pitch whatever font stands in, and the
    // font's Hangul fills the line from its top: its first pixel row is
    // inked, none above it.
    void designedLine_data() {
        // The heights are the point sizes in pixels at 96 dots per inch: 9 * 96 / 72 = 12 and
        // 14.25 * 96 / 72 = 19.
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("height");
        QTest::newRow("gulim") << QStringLiteral("굴림") << 9.0 << 12;
        QTest::newRow("gulimche") << QStringLiteral("굴림체") << 9.0 << 12;
        QTest::newRow("noto sans") << QStringLiteral("Noto Sans CJK KR") << 9.0 << 12;
        QTest::newRow("heading") << QStringLiteral("굴림") << 14.25 << 19;
    }
    void designedLine() {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(int, height);
        const QFont font = platform::koreanFont(family, points);
        const platform::DesignedLine line = platform::designedLine(font);
        QCOMPARE(line.height, height);
        QVERIFY(line.baseline > 0 && line.baseline <= height);
        // Three lines tall with the text in the middle one, so ink that rises above its line shows
        // up instead of being cut off.
        QImage image(200, 3 * height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            // drawText takes the baseline, so the line's top lies at y = height, which is row 12
            // for a 9 point font.
            p.drawText(4, height + line.baseline, QStringLiteral("가힣뷁각"));
        }
        // Finds the first row with ink. The limit of 192 also counts faint edge pixels, and a
        // blank picture leaves -1, which fails the comparison.
        int top = -1;
        for (int y = 0; y < image.height() && top < 0; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 192) {
                    top = y;
                    break;
                }
        QCOMPARE(top, height);
    }

    void pictures() {
        const QImage splash = platform::splashPicture();
        QCOMPARE(splash.size(), QSize(500, 248));
        QCOMPARE(splash.format(), QImage::Format_RGB888);
        QCOMPARE(splash.depth(), 24);
        QCOMPARE(platform::splashPicture(), splash);  // drawn the same every time
        // Two points in one column, near the top and the bottom, must differ, so a picture filled
        // with a single colour fails.
        QVERIFY(splash.pixel(10, 10) != splash.pixel(10, 240));

        const QImage icon = platform::iconPicture();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.format(), QImage::Format_Indexed8);
        QCOMPARE(icon.colorCount(), 16);
        QVERIFY(platform::appIcon().availableSizes().contains(QSize(32, 32)));
    }
};

// Supplies main() with the application object the widgets need. The generated moc code is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
