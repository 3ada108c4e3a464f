// The controls the editor windows share: value bars, drop-down values, list
// boxes, byte-limited text boxes, labels of several lines, small check
// boxes, frames, the controls Tab visits, and the editor window.
#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtMath>
#include <QTest>

#include "component_host.h"
#include "controls.h"
#include "cp949.h"
#include "editor_window.h"
#include "toolkit.h"
#include "window_testing.h"

using platform::BarScale;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(platform::BarScale)

namespace {

platform::LimitedTextBox::ByteCounter cp949Counter() {
    return [](QStringView text) { return cp949::encodedLength(text); };
}

using uitest::typeText;

// The families the windows ask for, 굴림체 and 굴림, each drawn by its
// stand-in where the system has neither.
const QStringList kDesignedFamilies = {u"굴림체"_s, u"굴림"_s};

// A column "family" with a row for each of them.
void addDesignedFamilies() {
    QTest::addColumn<QString>("family");
    for (const QString& family : kDesignedFamilies) QTest::newRow(qPrintable(family)) << family;
}

// A shown window with one control of type T in it.
template <typename T>
struct Hosted {
    QWidget window;
    T* control;
    explicit Hosted(QRect geometry = {8, 8, 140, 60}) : control(new T(&window)) {
        window.resize(300, 200);
        control->setGeometry(geometry);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    // --- value bar -----------------------------------------------------------------

    // What a fill shows and where the bar stands, and what the save then
    // takes: the stored value, whatever the bar holds or the row before left.
    void valueBarFill_data() {
        QTest::addColumn<BarScale>("scale");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("position");
        QTest::newRow("whole, inside") << BarScale::Whole << 0 << 1000 << qint64(500) << "500" << 500;
        QTest::newRow("whole, above the bar") << BarScale::Whole << 0 << 1000 << qint64(1500) << "1500" << 1000;
        QTest::newRow("whole, below the bar") << BarScale::Whole << -100 << 155 << qint64(-150) << "-150" << -100;
        QTest::newRow("halved, odd 5") << BarScale::Halved << 0 << 25000 << qint64(5) << "5" << 2;
        QTest::newRow("halved, odd 7") << BarScale::Halved << 0 << 25000 << qint64(7) << "7" << 4;
        QTest::newRow("halved, 1") << BarScale::Halved << 0 << 25000 << qint64(1) << "1" << 0;
        QTest::newRow("halved, 50001 at the end") << BarScale::Halved << 0 << 25000 << qint64(50001) << "50001" << 25000;
        QTest::newRow("halved, 65535 above") << BarScale::Halved << 0 << 25000 << qint64(65535) << "65535" << 25000;
        QTest::newRow("tens, 12") << BarScale::Tens << 0 << 255 << qint64(12) << "120" << 12;
        QTest::newRow("tens, 255") << BarScale::Tens << 0 << 255 << qint64(255) << "2550" << 255;
    }
    void valueBarFill() {
        QFETCH(BarScale, scale);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(qint64, stored);
        QFETCH(QString, label);
        QFETCH(int, position);
        platform::HScrollBar bar;
        platform::ValueLabel text;
        platform::ValueBar v(&bar, &text, scale);
        v.setLimits(min, max);
        // Another row first, so a bar that cannot move would show its place.
        v.fill(min + (max - min) / 3);
        bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        v.fill(stored);
        QCOMPARE(text.text(), label);
        QCOMPARE(bar.position(), position);
        QVERIFY(!v.moved());
        QCOMPARE(v.value(), stored);
    }

    // Once the user moves the bar the label follows it and the value is the
    // position's; a new fill forgets the move.
    void valueBarUserMove_data() {
        QTest::addColumn<BarScale>("scale");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("value");
        const int right = QAbstractSlider::SliderSingleStepAdd;
        QTest::newRow("whole") << BarScale::Whole << qint64(10) << right << "11" << qint64(11);
        QTest::newRow("halved 5, one step") << BarScale::Halved << qint64(5) << right << "6" << qint64(6);
        QTest::newRow("halved above, one back")
            << BarScale::Halved << qint64(60000) << int(QAbstractSlider::SliderSingleStepSub) << "49998"
            << qint64(49998);
        QTest::newRow("tens") << BarScale::Tens << qint64(12) << right << "130" << qint64(13);
        QTest::newRow("to the end") << BarScale::Whole << qint64(10) << int(QAbstractSlider::SliderToMaximum)
                                    << "25000" << qint64(25000);
    }
    void valueBarUserMove() {
        QFETCH(BarScale, scale);
        QFETCH(qint64, stored);
        QFETCH(int, action);
        QFETCH(QString, label);
        QFETCH(qint64, value);
        platform::HScrollBar bar;
        platform::ValueLabel text;
        platform::ValueBar v(&bar, &text, scale);
        v.setLimits(0, 25000);
        v.fill(stored);
        bar.triggerAction(QAbstractSlider::SliderAction(action));
        QVERIFY(v.moved());
        QCOMPARE(text.text(), label);
        QCOMPARE(v.value(), value);
        v.fill(stored);
        QVERIFY(!v.moved());
        QCOMPARE(v.value(), stored);
    }

    // Limits come in one step; new limits never count as a move.
    void valueBarLimits_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("in order") << 40 << 300 << 40 << 300;
        QTest::newRow("minimum above maximum") << 50 << 30 << 50 << 50;
        QTest::newRow("past 16 bits") << -40000 << 40000 << -32768 << 32767;
    }
    void valueBarLimits() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        platform::HScrollBar bar;
        platform::ValueLabel text;
        platform::ValueBar v(&bar, &text);
        v.setLimits(0, 255);
        v.fill(200);
        v.setLimits(min, max);
        QCOMPARE(bar.minimum(), lowest);
        QCOMPARE(bar.maximum(), highest);
        QVERIFY(!v.moved());
        QCOMPARE(v.value(), qint64(200));
        QCOMPARE(text.text(), u"200"_s);
        v.fill(20);
        QCOMPARE(bar.position(), qBound(lowest, 20, highest));
        QCOMPARE(v.value(), qint64(20));
    }

    // A key on a focused bar is the user's move, as a click on an arrow is:
    // the label follows and the value is the position's. A key that cannot
    // move the bar (at its end) leaves the filled value.
    void valueBarKeys_data() {
        QTest::addColumn<BarScale>("scale");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("moved");
        // Relations: -100 to 155, small step 1, large step 10.
        const BarScale whole = BarScale::Whole;
        QTest::newRow("Left") << whole << qint64(50) << int(Qt::Key_Left) << "49" << qint64(49) << true;
        QTest::newRow("Up") << whole << qint64(50) << int(Qt::Key_Up) << "49" << qint64(49) << true;
        QTest::newRow("Right") << whole << qint64(50) << int(Qt::Key_Right) << "51" << qint64(51) << true;
        QTest::newRow("Down") << whole << qint64(50) << int(Qt::Key_Down) << "51" << qint64(51) << true;
        QTest::newRow("Page Up") << whole << qint64(50) << int(Qt::Key_PageUp) << "40" << qint64(40) << true;
        QTest::newRow("Page Down") << whole << qint64(50) << int(Qt::Key_PageDown) << "60" << qint64(60) << true;
        QTest::newRow("Home") << whole << qint64(50) << int(Qt::Key_Home) << "-100" << qint64(-100) << true;
        QTest::newRow("End") << whole << qint64(50) << int(Qt::Key_End) << "155" << qint64(155) << true;
        QTest::newRow("Page Down near the end")
            << whole << qint64(150) << int(Qt::Key_PageDown) << "155" << qint64(155) << true;
        QTest::newRow("halved, Right") << BarScale::Halved << qint64(5) << int(Qt::Key_Right) << "6"
                                       << qint64(6) << true;
        QTest::newRow("Left at the start, stored below it")
            << whole << qint64(-150) << int(Qt::Key_Left) << "-150" << qint64(-150) << false;
        QTest::newRow("End at the end") << whole << qint64(155) << int(Qt::Key_End) << "155"
                                        << qint64(155) << false;
        QTest::newRow("a letter") << whole << qint64(50) << int(Qt::Key_A) << "50" << qint64(50) << false;
    }
    void valueBarKeys() {
        QFETCH(BarScale, scale);
        QFETCH(qint64, stored);
        QFETCH(int, key);
        QFETCH(QString, label);
        QFETCH(qint64, value);
        QFETCH(bool, moved);
        Hosted<platform::HScrollBar> h(QRect(8, 8, 129, 17));
        platform::ValueLabel text(&h.window);
        platform::ValueBar v(h.control, &text, scale, {-100, 155, 1, 10});
        v.fill(stored);
        h.control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.window.focusWidget(), Qt::Key(key));
        QCOMPARE(text.text(), label);
        QCOMPARE(v.value(), value);
        QCOMPARE(v.moved(), moved);
    }

    // While the thumb is dragged the label keeps the value from before.
    void valueBarDrag() {
        Hosted<platform::HScrollBar> h(QRect(8, 8, 129, 17));
        platform::ValueLabel text(&h.window);
        platform::ValueBar v(h.control, &text, BarScale::Halved);
        v.setLimits(0, 100);
        v.fill(7);
        h.control->setSliderDown(true);
        h.control->setSliderPosition(50);
        QCOMPARE(text.text(), u"7"_s);
        QCOMPARE(v.value(), qint64(7));
        h.control->setSliderDown(false);
        QCOMPARE(text.text(), u"100"_s);
        QCOMPARE(v.value(), qint64(100));
    }

    // --- drop-down value -----------------------------------------------------------

    void dropDownValue_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("entry");
        QTest::newRow("cannon 16") << 16 << qint64(16) << 0;
        QTest::newRow("cannon 23") << 16 << qint64(23) << 7;
        QTest::newRow("cannon 24") << 16 << qint64(24) << -1;
        QTest::newRow("cannon 15") << 16 << qint64(15) << -1;
        QTest::newRow("nation 99") << 96 << qint64(99) << 3;
        QTest::newRow("nation 255") << 96 << qint64(255) << -1;
        QTest::newRow("type 0") << 0 << qint64(0) << 0;
    }
    void dropDownValue() {
        QFETCH(int, base);
        QFETCH(qint64, stored);
        QFETCH(int, entry);
        platform::DropDownList list;
        for (int i = 0; i < 8; ++i) list.addItem(QString::number(i));
        platform::DropDownValue v(&list, base);
        list.setListIndex(2);  // another row's choice
        QSignalSpy clicks(&list, &platform::DropDownList::Click);
        QCOMPARE(v.fill(stored), entry >= 0);
        QCOMPARE(list.listIndex(), entry);
        QCOMPARE(clicks.size(), entry >= 0 ? 1 : 0);
        QCOMPARE(v.value(), stored);
        list.setListIndex(1);  // the user's pick
        QCOMPARE(v.value(), qint64(base + 1));
    }

    // --- list box ---------------------------------------------------------------------

    // Nothing is selected after filling, clearing or removing; a selection
    // from code raises Click like the user's; rows keep text and data.
    void listBoxRows() {
        platform::ListBox list;
        QSignalSpy clicks(&list, &platform::ListBox::Click);
        QCOMPARE(list.addRow(u"가"_s, 10), 0);
        QCOMPARE(list.addRow(u"나"_s, 20), 1);
        QCOMPARE(list.addRow(u"다"_s, 30), 2);
        QCOMPARE(list.listIndex(), -1);
        QVERIFY(list.setListIndex(1));
        QCOMPARE(list.listIndex(), 1);
        QCOMPARE(clicks.size(), 1);
        list.setRowText(1, u"라"_s);
        QCOMPARE(list.rowText(1), u"라"_s);
        QCOMPARE(list.listIndex(), 1);
        QCOMPARE(list.rowData(2), qint64(30));
        list.removeRow(1);
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.rowText(1), u"다"_s);
        QCOMPARE(list.rowData(1), qint64(30));
        QVERIFY(!list.setListIndex(2));
        QVERIFY(list.setListIndex(0));
        list.clearRows();
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(clicks.size(), 2);
        list.addRow(u"마"_s);
        QCOMPARE(list.listIndex(), -1);
    }

    // Tab into the list selects nothing; the keys then start at the first
    // row; a click raises Click once per change and never deselects.
    void listBoxUser() {
        Hosted<platform::ListBox> h(QRect(8, 8, 160, 120));
        QPushButton before(u"앞"_s, &h.window);
        before.setGeometry(200, 8, 60, 24);
        for (const QString& t : {u"가"_s, u"나"_s, u"다"_s}) h.control->addRow(t);
        QSignalSpy clicks(h.control, &platform::ListBox::Click);
        h.control->setFocus(Qt::TabFocusReason);
        QCOMPARE(h.control->listIndex(), -1);
        QCOMPARE(clicks.size(), 0);
        QTest::keyClick(h.control, Qt::Key_Down);
        QCOMPARE(h.control->listIndex(), 0);
        QCOMPARE(clicks.size(), 1);
        const QPoint row2 = h.control->visualItemRect(h.control->item(2)).center();
        QTest::mouseClick(h.control->viewport(), Qt::LeftButton, {}, row2);
        QCOMPARE(h.control->listIndex(), 2);
        QCOMPARE(clicks.size(), 2);
        QTest::mouseClick(h.control->viewport(), Qt::LeftButton, Qt::ControlModifier, row2);
        QCOMPARE(h.control->listIndex(), 2);
        QTest::keyClick(h.control, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(h.control->listIndex(), 2);
        QCOMPARE(clicks.size(), 2);
    }

    // Rows stand at the designed pitch in either stand-in font, and the
    // list shows whole rows only: as many as its height holds inside its
    // edges, also once scrolled to its end; the rest below them stays blank.
    void listBoxWholeRows_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        for (const QString& family : kDesignedFamilies) {
            // The item editor's lists: 2 + 20 × 12 + 2 and 2 + 11 × 12 + 2.
            QTest::addRow("%s, 244", qPrintable(family)) << family << 244 << 20;
            QTest::addRow("%s, 136", qPrintable(family)) << family << 136 << 11;
            QTest::addRow("%s, 11 pixels more", qPrintable(family)) << family << 147 << 11;
        }
    }
    void listBoxWholeRows() {
        QFETCH(QString, family);
        QFETCH(int, height);
        QFETCH(int, rows);
        Hosted<platform::ListBox> h(QRect(8, 8, 153, height));
        h.control->setFont(platform::koreanFont(family, 9));
        for (int i = 0; i < 40; ++i) h.control->addRow(u"바스터드 소드 %1"_s.arg(i));
        QTest::qWait(0);
        constexpr int kPitch = 12;
        QCOMPARE(h.control->rowPitch(), kPitch);
        QCOMPARE(h.control->visibleRows(), rows);
        QCOMPARE(h.control->viewport()->height(), rows * kPitch);
        QCOMPARE(h.control->viewport()->y(), 2);  // below the 2-pixel edge
        QCOMPARE(h.control->visualItemRect(h.control->item(0)),
                 QRect(0, 0, h.control->viewport()->width(), kPitch));
        QCOMPARE(h.control->visualItemRect(h.control->item(rows)).top(), rows * kPitch);
        h.control->scrollToBottom();
        QCOMPARE(h.control->visualItemRect(h.control->item(39)).bottom(), rows * kPitch - 1);
        QCOMPARE(h.control->visualItemRect(h.control->item(40 - rows)).top(), 0);
    }

    // A row's text is drawn whole in either stand-in font, though a
    // stand-in's descenders reach below the row: over an unselected row and
    // over the selection alike, in the colour of the row they fall in.
    void listBoxRowTextWhole_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("selected");
        for (const QString& family : kDesignedFamilies) {
            QTest::addRow("%s, the text's row selected", qPrintable(family)) << family << 1;
            QTest::addRow("%s, the row below selected", qPrintable(family)) << family << 2;
        }
    }
    void listBoxRowTextWhole() {
        QFETCH(QString, family);
        QFETCH(int, selected);
        const QString text = u"사략허가서(P) gjy"_s;
        Hosted<platform::ListBox> h(QRect(8, 8, 153, 64));
        h.control->setFont(platform::koreanFont(family, 9));
        for (int i = 0; i < 4; ++i) h.control->addRow(QString());
        h.control->setListIndex(selected);
        const QImage blank = h.control->viewport()->grab().toImage();
        h.control->setRowText(1, text);
        const QImage drawn = h.control->viewport()->grab().toImage();
        const QRect ink = uitest::differingBox(blank, drawn, drawn.rect());
        QCOMPARE(ink.height(), uitest::inkSize(h.control->font(), text).height());
        QVERIFY(ink.top() >= h.control->rowPitch());  // nothing reaches up into row 0
        // Ink over the selection is drawn in the selection's light text
        // colour, never in the dark one of the other rows.
        const QRect highlight = h.control->visualItemRect(h.control->item(selected)) & ink;
        for (int y = highlight.top(); y <= highlight.bottom(); ++y)
            for (int x = highlight.left(); x <= highlight.right(); ++x)
                if (drawn.pixel(x, y) != blank.pixel(x, y))
                    QVERIFY2(qGray(drawn.pixel(x, y)) >= qGray(blank.pixel(x, y)),
                             qPrintable(u"%1, %2"_s.arg(x).arg(y)));
    }

    // The controls of the selected row take input exactly while a row is
    // selected, whatever took the selection away; a click on a disabled bar
    // moves nothing. A control deleted before its list is let go.
    void rowControlsFollowSelection() {
        Hosted<platform::ListBox> h(QRect(8, 8, 120, 120));
        for (const QString& t : {u"가"_s, u"나"_s, u"다"_s}) h.control->addRow(t);
        auto* bar = new platform::HScrollBar(&h.window);
        bar->setGeometry(140, 8, 140, 16);
        bar->setLimits(0, 10);
        auto* box = new platform::LimitedTextBox(&h.window);
        box->setGeometry(140, 40, 140, 20);
        auto* gone = new platform::CheckBox(&h.window);
        QSignalSpy rows(h.control, &platform::ListBox::selectedRowChanged);
        platform::enableWithSelectedRow(h.control, {bar, box, gone});
        const auto taking = [&](bool on) {
            QCOMPARE(bar->isEnabled(), on);
            QCOMPARE(box->isEnabled(), on);
        };

        taking(false);
        QCOMPARE(gone->isEnabled(), false);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QCOMPARE(bar->position(), 0);
        h.control->setFocus(Qt::TabFocusReason);
        taking(false);

        QTest::keyClick(h.control, Qt::Key_Down);  // the user's selection
        taking(true);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.last().at(0).toInt(), 0);
        delete gone;
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QCOMPARE(bar->position(), 1);

        h.control->removeRow(0);
        taking(false);
        QVERIFY(h.control->setListIndex(1));
        taking(true);
        QVERIFY(h.control->setListIndex(-1));
        taking(false);
        QVERIFY(h.control->setListIndex(0));
        h.control->clearRows();
        taking(false);
        QCOMPARE(rows.last().at(0).toInt(), -1);
    }

    // --- byte-limited text box ----------------------------------------------------------

    // What typing at the limit keeps: whole characters only, and only those
    // the code page can encode.
    void textBoxTyping_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString eight = u"가나다라마바사아"_s;  // 16 bytes
        QTest::newRow("eight Hangul, a ninth refused") << QString() << eight + u"자"_s << eight;
        QTest::newRow("sixteen ASCII, a 17th refused")
            << QString() << u"ABCDEFGHIJKLMNOPQ"_s << u"ABCDEFGHIJKLMNOP"_s;
        QTest::newRow("one byte left: Hangul refused, ASCII taken")
            << u"ABCDEFGHIJKLMNO"_s << u"가Z"_s << u"ABCDEFGHIJKLMNOZ"_s;
        QTest::newRow("not in the code page") << u"AB"_s << u"ก€C"_s << u"AB€C"_s;
    }
    void textBoxTyping() {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Hosted<platform::LimitedTextBox> h;
        h.control->setByteLimit(16, cp949Counter());
        h.control->fill(start);
        h.control->setFocus();
        h.control->end(false);
        typeText(h.control, typed);
        QCOMPARE(h.control->text(), kept);
        QCOMPARE(h.control->edited(), kept != start);
    }

    // Paste and input-method commits are refused whole when they would pass
    // the limit; a text the program fills is shown whole and may only shrink.
    void textBoxPasteCommitAndFill() {
        Hosted<platform::LimitedTextBox> h;
        h.control->setByteLimit(12, cp949Counter());
        h.control->setFocus();
        QApplication::clipboard()->setText(u"가나다라마바사"_s);  // 14 bytes
        h.control->paste();
        QCOMPARE(h.control->text(), QString());
        QApplication::clipboard()->setText(u"가나다"_s);
        h.control->paste();
        QCOMPARE(h.control->text(), u"가나다"_s);
        QVERIFY(h.control->edited());

        QInputMethodEvent big(QString(), {});
        big.setCommitString(u"라마바사"_s);  // 8 more bytes
        QApplication::sendEvent(h.control, &big);
        QCOMPARE(h.control->text(), u"가나다"_s);
        QInputMethodEvent fits(QString(), {});
        fits.setCommitString(u"라마바"_s);
        QApplication::sendEvent(h.control, &fits);
        QCOMPARE(h.control->text(), u"가나다라마바"_s);

        const QString stored = u"가나다라마바사아"_s;  // 16 bytes, past the limit
        h.control->fill(stored);
        QCOMPARE(h.control->text(), stored);
        QVERIFY(!h.control->edited());
        h.control->end(false);
        typeText(h.control, u"A"_s);
        QCOMPARE(h.control->text(), stored);
        QTest::keyClick(h.control, Qt::Key_Backspace);
        QCOMPARE(h.control->text(), u"가나다라마바사"_s);
        QVERIFY(h.control->edited());
        QTest::keyClick(h.control, Qt::Key_Backspace);
        typeText(h.control, u"A"_s);  // 13 bytes: still refused
        QTest::keyClick(h.control, Qt::Key_Backspace);
        typeText(h.control, u"AB"_s);
        QCOMPARE(h.control->text(), u"가나다라마AB"_s);

        // A stored text the code page cannot give back may still be cut.
        h.control->fill(u"가"_s + QChar(QChar::ReplacementCharacter) + u"나"_s);
        h.control->end(false);
        QTest::keyClick(h.control, Qt::Key_Backspace);
        QCOMPARE(h.control->text(), u"가"_s + QChar(QChar::ReplacementCharacter));
        typeText(h.control, u"A"_s);
        QCOMPARE(h.control->text(), u"가"_s + QChar(QChar::ReplacementCharacter));
    }

    // A name with descenders and brackets reads whole in an 18-pixel box
    // (the fleet and crew windows' name boxes) in either stand-in font,
    // though Noto Sans Mono CJK KR's line is taller than the box's inside;
    // the ink stays off the frame's outer lines.
    void textBoxLineWhole_data() { addDesignedFamilies(); }
    void textBoxLineWhole() {
        QFETCH(QString, family);
        Hosted<platform::LimitedTextBox> h(QRect(8, 8, 130, 18));
        h.control->setFont(platform::koreanFont(family, 9));
        const QString name = u"가힣 Jay(P) gjq"_s;
        const QImage blank = h.control->grab().toImage();
        h.control->fill(name);
        const QImage drawn = h.control->grab().toImage();
        const QRect ink = uitest::differingBox(blank, drawn, drawn.rect());
        QCOMPARE(ink.height(), uitest::inkSize(h.control->font(), name).height());
        QVERIFY(ink.top() > 0 && ink.bottom() < h.control->height() - 1);
    }

    // --- label of several lines ----------------------------------------------------------

    // A new line at every line break, and with word wrap at the last blank
    // that fits; a word wider than the label is broken where it must be.
    // Widths are given in characters of the label's font.
    void multiLineLabelLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widest");  // a text just as wide as the label
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("line breaks, blanks kept at a line's start")
            << u"aaa.\n ccc.\n\n eee"_s << u"aaaaaaaaaaaaaaaaaaaa"_s << true
            << QStringList{u"aaa."_s, u" ccc."_s, QString(), u" eee"_s};
        QTest::newRow("wraps at the last blank that fits")
            << u"aaaa bbbb cccc dd"_s << u"aaaa bbbb"_s << true
            << QStringList{u"aaaa bbbb"_s, u"cccc dd"_s};
        QTest::newRow("the blanks at a break are dropped")
            << u"aaaa   bbbb"_s << u"aaaa  "_s << true << QStringList{u"aaaa"_s, u"bbbb"_s};
        QTest::newRow("Hangul breaks at blanks only")
            << u"바다 위에서 길을 잃지"_s << u"바다 위에서 길을"_s << true
            << QStringList{u"바다 위에서 길을"_s, u"잃지"_s};
        QTest::newRow("a word wider than the label")
            << u"ab abcdefghij k"_s << u"abcd"_s << true
            << QStringList{u"ab"_s, u"abcd"_s, u"efgh"_s, u"ij k"_s};
        QTest::newRow("no word wrap: line breaks only")
            << u"aaaa bbbb cccc\nd"_s << u"aaaa"_s << false
            << QStringList{u"aaaa bbbb cccc"_s, u"d"_s};
        QTest::newRow("empty: one empty line")
            << QString() << u"aaaa"_s << true << QStringList{QString()};
    }
    void multiLineLabelLines() {
        QFETCH(QString, text);
        QFETCH(QString, widest);
        QFETCH(bool, wrap);
        QFETCH(QStringList, lines);
        platform::MultiLineLabel label;
        label.setFont(platform::windowFont());
        label.setFrameShape(QFrame::Box);
        label.setWordWrap(wrap);
        label.setText(text);
        const int border = 2 * label.frameWidth();
        label.resize(qCeil(QFontMetricsF(label.font()).horizontalAdvance(widest)) + border, 200);
        QCOMPARE(label.lines(), lines);
        QCOMPARE(label.textHeight(), int(lines.size()) * 12);
    }

    // Six short lines take six designed lines, 12 pixels apart, in either
    // stand-in font; lines of Hangul, capitals and descenders are drawn
    // whole, the first from the top of the label's inside.
    void multiLineLabelPitch_data() { addDesignedFamilies(); }
    void multiLineLabelPitch() {
        QFETCH(QString, family);
        Hosted<platform::MultiLineLabel> h(QRect(8, 8, 169, 81));
        h.control->setFont(platform::koreanFont(family, 9));
        h.control->setFrameShape(QFrame::Box);
        h.control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        h.control->setWordWrap(true);
        const QRect inside = h.control->contentsRect();
        const QImage blank = h.control->grab().toImage();

        h.control->setText(u"aaa.\n ccc.\n eee.\n mmm.\n nnn.\n ooo"_s);
        const QList<QPair<int, int>> bands =
            uitest::differingBands(blank, h.control->grab().toImage(), inside);
        QCOMPARE(bands.size(), 6);
        const int band = uitest::inkSize(h.control->font(), u"aaa"_s).height();
        for (qsizetype i = 0; i < bands.size(); ++i) {
            QCOMPARE(bands[i].first, bands[0].first + int(i) * 12);
            QCOMPARE(bands[i].second - bands[i].first + 1, band);
        }
        QVERIFY(bands.last().second < inside.bottom());

        const QString line = u"가힣(Qg)"_s;
        h.control->setText(QStringList{line, line, line}.join(u'\n'));
        const QRect ink =
            uitest::differingBox(blank, h.control->grab().toImage(), h.control->rect());
        QCOMPARE(ink.top(), inside.top());
        QCOMPARE(ink.height(), 2 * 12 + uitest::inkSize(h.control->font(), line).height());
    }

    // --- check box and frame --------------------------------------------------------------

    // The box fits a 12-pixel height and a click anywhere on it toggles it.
    void checkBoxSmall() {
        Hosted<platform::CheckBox> h(QRect(8, 16, platform::px(1335), platform::px(180)));
        h.control->setText(u"측       량"_s);
        const QImage unchecked = h.control->grab().toImage();
        QTest::mouseClick(h.control, Qt::LeftButton, {}, QPoint(h.control->width() - 4, 6));
        QVERIFY(h.control->isChecked());
        const QImage checked = h.control->grab().toImage();
        QCOMPARE(checked.size(), QSize(89, 12));
        QVERIFY(checked != unchecked);
    }

    // The border line runs through the caption's middle, broken by the
    // caption; inside controls stand clear below it.
    void frameLine() {
        Hosted<platform::Frame> h(QRect(8, 8, 145, 97));
        h.control->setTitle(u"소 지 금 액"_s);
        const int y = h.control->lineY();
        QCOMPARE(y, h.control->fontMetrics().height() / 2);
        QVERIFY(y + 2 < platform::px(240));  // the first row of values stands clear
        const QImage image = h.control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb dark = h.control->palette().color(QPalette::Dark).rgb();
        QCOMPARE(image.pixel(2, y), dark);
        QCOMPARE(image.pixel(h.control->width() - 10, y), dark);
        QCOMPARE(image.pixel(7, y), h.control->palette().color(QPalette::Window).rgb());
        QCOMPARE(image.pixel(0, h.control->height() - 10), dark);
        h.control->setTitle(QString());
        QCOMPARE(h.control->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(7, y), dark);
    }

    // --- the keyboard ---------------------------------------------------------------------

    // Tab visits the controls a user works, in the order they were made,
    // and Shift+Tab the other way round; labels, frames and picture hosts
    // are passed over, as is a row label that answers only the mouse.
    void tabOrder() {
        QWidget window;
        window.resize(400, 300);
        auto place = [&window](QWidget* w, const char* name, int y) {
            w->setObjectName(QString::fromLatin1(name));
            w->setGeometry(8, y, 140, 22);
            return w;
        };
        place(new QLabel(u"캡션"_s, &window), "caption", 0);
        auto* list = new platform::ListBox(&window);
        list->addRow(u"가"_s);
        place(list, "list", 24);
        auto* frame = place(new platform::Frame(&window), "frame", 48);
        frame->resize(300, 80);
        place(new platform::DropDownList(frame), "drop", 16);
        place(new platform::ValueLabel(frame), "value", 40)->move(160, 40);
        place(new platform::HScrollBar(frame), "bar", 40);
        place(new platform::LimitedTextBox(&window), "text", 132);
        place(new component::ComponentHost(&window), "picture", 156);
        place(new platform::CheckBox(&window), "check", 180);
        place(new platform::ClickLabel(&window), "row", 204);
        place(new platform::PushButton(&window), "button", 228);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList order{u"list"_s, u"drop"_s, u"bar"_s, u"text"_s, u"check"_s, u"button"_s};
        QCOMPARE(uitest::tabOrder(&window), order);
        QStringList back = order;
        std::reverse(back.begin() + 1, back.end());
        QCOMPARE(uitest::tabOrder(&window, true), back);
    }

    // --- editor window --------------------------------------------------------------------

    void editorWindow() {
        QWidget owner;
        owner.resize(497, 385);
        owner.move(300, 120);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        platform::EditorWindow editor(&owner);
        auto* button = new platform::PushButton(&editor);
        button->setText(u"저장"_s);
        int pressed = 0;
        connect(button, &QPushButton::clicked, [&] { ++pressed; });
        auto* bar = new platform::HScrollBar(&editor);
        auto* list = new platform::ListBox(&editor);
        list->addRow(u"가"_s);
        auto* text = new platform::LimitedTextBox(&editor);
        editor.setUpEditor(7455, 4815);
        uitest::checkEditorWindow(&editor, QString(), 7455, 4815);
        QCOMPARE(editor.size(), QSize(497, 321));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        uitest::checkPlacedBeside(&editor, &owner);

        // The keys go where the user's go: to the control with the focus.
        auto key = [&editor](Qt::Key k) { QTest::keyClick(editor.focusWidget(), k); };
        // Enter or Space on a focused button clicks it, once a key.
        button->setFocus();
        key(Qt::Key_Return);
        QCOMPARE(pressed, 1);
        key(Qt::Key_Enter);
        QCOMPARE(pressed, 2);
        key(Qt::Key_Space);
        QCOMPARE(pressed, 3);
        // The window has no default and no cancel button: elsewhere Enter
        // clicks nothing, and Esc closes nothing.
        for (QWidget* other : {static_cast<QWidget*>(bar), static_cast<QWidget*>(list),
                               static_cast<QWidget*>(text), static_cast<QWidget*>(button)}) {
            other->setFocus();
            if (other != button) {
                key(Qt::Key_Return);
                key(Qt::Key_Enter);
            }
            key(Qt::Key_Escape);
        }
        QCOMPARE(pressed, 3);
        QVERIFY(editor.isVisible());
        editor.close();  // the close box
        QVERIFY(!editor.isVisible());

        // Run modal, the call returns once the window is closed.
        bool seen = false;
        QVERIFY(uitest::withModal([&] { editor.runModal(); },
                                  [&](QWidget* modal) { seen = modal == &editor; }));
        QVERIFY(seen);
        QVERIFY(!editor.isVisible());
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
