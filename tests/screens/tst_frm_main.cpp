// Opening a slot in the main data window, what it shows, what its save writes
// and what closing it brings back.
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "picture_control.h"
#include "editor_window.h"
#include "frm_main.h"
#include "frm_save_data_select.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"
#include "toolkit.h"
#include "window_testing.h"

using uitest::bar;
using uitest::checkShown;
using uitest::designRow;
using uitest::labelText;
using uitest::visibleWindow;

namespace {

// The slot the tests open; slot 0 is in use too, with other values, so a
// wrong slot base shows.
constexpr int kSlot = 2;
const QString kDate = QStringLiteral("1522년 3월");
const QString kFirstName = QStringLiteral("알폰소");
const QString kLastName = QStringLiteral("바스코");

// Plain aggregate of the stored values a test cares about. Its defaults make a valid, neutral
// hero, so a test sets just the fields it checks and leaves the rest alone.
struct Hero {
    quint32 title = 0;
    quint32 money = 0;
    std::array<quint32, 3> fame{};  // trade, pirate, adventure
    // Stored as a byte offset by 100: the window shows the byte minus 100, so the default 100
    // reads as a relation of 0.
    std::array<quint32, layout::kNationCount> relation{100, 100, 100, 100, 100, 100};
    int hero = 3;  // character number of the hero, -1 for none
};

// In the same order as Hero::fame, because put pairs the two by index; reordering one without the
// other stores trade fame as pirate fame and so on.
const layout::Field kFame[] = {layout::hero_trade_famous, layout::hero_pirate_famous,
                               layout::hero_adventure_famous};

// The slot must already be in use in the builder. h.hero serves both as index into the loyalty
// array and as character record number, so it has to stay below kHeroCount.
void put(fixtures::SaveBuilder& b, int slot, const Hero& h) {
    b.number(slot, layout::hero_title, h.title).number(slot, layout::hero_money, h.money);
    for (int i = 0; i < 3; ++i) b.number(slot, kFame[i], h.fame[i]);
    for (int i = 0; i < layout::kNationCount; ++i)
        b.number(slot, layout::hero_relation[i], h.relation[i]);
    // No hero number is written as such: the hero is the character whose loyalty is 80 among the
    // others at 50. With -1 neither loyalty nor names are written, which is how the tests make a
    // slot without a hero.
    if (h.hero >= 0) {
        std::array<int, layout::kHeroCount> loyalty{50, 50, 50, 50, 50, 50};
        loyalty[h.hero] = 80;
        b.loyalty(slot, loyalty)
            .text(slot, layout::char_record, h.hero, layout::char_f_name, kFirstName)
            .text(slot, layout::char_record, h.hero, layout::char_l_name, kLastName);
    }
}

QByteArray saveImage(const Hero& h) {
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1521년 1월"), 1).slot(kSlot, kDate, 5);
    Hero other;
    other.title = 5;
    other.money = 123456789;
    other.fame = {999, 888, 777};
    other.relation = {1, 2, 3, 4, 5, 6};
    // Differs from the default 3 as well, so reading the hero from slot 0 would give another
    // portrait than the tested slot's.
    other.hero = 0;
    put(b, 0, other);
    put(b, kSlot, h);
    return b.build();
}

// A field's offset counts from the start of its slot, so the tested slot's copy lies kSlot strides
// further into the file.
qint64 fieldPos(layout::Field f) { return layout::kSlotStride * kSlot + f.offset; }

// `image` with `value` stored little-endian in field `f` of the tested slot.
QByteArray patched(QByteArray image, layout::Field f, quint32 value) {
    // Replaces exactly as many bytes as the field holds, so the image keeps its length. The image
    // came in by value, so the caller's bytes stay as they were and can still serve as the
    // reference.
    return image.replace(fieldPos(f), f.bytes(), fixtures::littleEndian(value, f.bytes()));
}

}  // namespace

// Hero and Field travel through addColumn and QFETCH, which need them known to Qt's meta-type
// system. The macro has to stand at global scope, hence after the unnamed namespace and before the
// first use.
Q_DECLARE_METATYPE(Hero)
Q_DECLARE_METATYPE(layout::Field)

class TestFrmMain : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;

    const QList<uitest::MessageLog::Message>& messages() const { return case_.messages(); }
    QString folder() const { return case_.folder().path(); }
    QByteArray fileBytes() const { return case_.fileBytes(); }

    // Has to run before openSlot, which reads the game from the folder. A failed write marks the
    // test as failed, but QVERIFY returns from this helper alone, so the calling test runs on.
    void writeGame(const Hero& h) { QVERIFY(case_.folder().write(saveImage(h))); }

    // Chooses the game folder in a new save-select window and clicks the
    // tested slot's row in `column` (0 to 2).
    frm_main* openSlot(int column = 0) { return uitest::openSlot(folder(), kSlot, column); }

    static platform::DropDownList* titleList(const frm_main* m) {
        return uitest::child<platform::DropDownList>(m, QStringLiteral("cbo_title"));
    }
    // Goes through the button instead of calling the window's handler, so a disabled button counts
    // too; unfilled_window_cannot_save relies on that.
    static void save(const frm_main* m) { uitest::click(m, QStringLiteral("cmd_save")); }

private slots:
    // Runs once, before the first test. The windows take their pictures from this directory, so a
    // test that points it elsewhere must set it back for those that follow.
    void initTestCase() { component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR)); }

    // Windows are deleted at the end, not closed: closing would open the
    // next window.
    void init() { QVERIFY(case_.begin()); }
    // QtTest calls this after a failed test function too, so windows left over by an early return
    // do not reach the next row.
    void cleanup() { case_.end(); }

    // The window as designed: caption, size, places in twips, texts, the
    // title list and the starting values.
    void window_design_data() {
        // Places count from the control's own parent, not from the window: cmd_save and
        // cmd_port_edit both stand at 120, 240 with the same size and still do not overlap.
        uitest::addDesignColumns();
        designRow("fra_hero", 120, 120, 7215, 5535, QStringLiteral("주인공 정보"));
        designRow("ilr_master_img", 120, 360, 1215, 1095, QString());
        designRow("lbl_char_name", 2640, 480, 2055, 255, QString());
        designRow("cbo_title", 2760, 765, 1815, 300, QString());
        designRow("fra_money", 120, 1680, 2175, 1455, QStringLiteral("소 지 금 액"));
        designRow("lbl_gold_coin", 1320, 840, 735, 255, QStringLiteral("0"));
        designRow("hsc_gold_coin", 120, 1080, 1935, 255, QString());
        designRow("fra_fame", 120, 3360, 2175, 2055, QStringLiteral("명 성 치"));
        designRow("hsc_adventure_famous", 120, 1680, 1935, 255, QString());
        designRow("fra_relation", 2400, 1560, 2175, 3855, QStringLiteral("관 계 치"));
        designRow("lbl_nation_05", 1320, 3240, 735, 255, QStringLiteral("0"));
        designRow("hsc_nation_05", 120, 3480, 1935, 255, QString());
        designRow("cmd_save", 120, 240, 2175, 495, QStringLiteral("주인공 정보 저장"));
        designRow("cmd_cancel", 120, 840, 2175, 495, QStringLiteral("에디팅 종료"));
        designRow("cmd_port_edit", 120, 240, 2175, 495, QStringLiteral("항구정보 수정"));
        designRow("cmd_ship_edit", 120, 990, 2175, 495, QStringLiteral("함선정보 수정"));
        designRow("cmd_ship_add", 120, 1740, 2175, 495, QStringLiteral("함대정보 수정"));
        designRow("cmd_char_edit", 120, 2490, 2175, 495, QStringLiteral("인물정보 수정"));
        designRow("cmd_item_edit", 120, 3240, 2175, 495, QStringLiteral("아이템정보 수정"));
    }
    void window_design() {
        QFETCH(QString, control);
        // Built directly, with no slot opened, so the rows can expect the starting texts such as
        // "0" in the coin label.
        frm_main m;
        uitest::checkWindow(&m, QStringLiteral("Main Data Edit"), 7455, 5775);
        QCOMPARE(m.font(), platform::windowFont());
        // A failed check inside a helper returns from the helper only; asking here ends the test
        // before later checks add failures that follow from the first.
        if (QTest::currentTestFailed()) return;
        uitest::checkDesignRow(&m);
        if (QTest::currentTestFailed()) return;
        // Applies to the cbo_title row alone. An entry's position equals the title number stored
        // in the save, so the order matters as much as the texts: title 9 is the last row and
        // title 10 has none.
        if (qobject_cast<const platform::DropDownList*>(m.findChild<QWidget*>(control)))
            QCOMPARE(uitest::entryTexts(&m, control),
                     (QStringList{"00 없음", "01 기사", "02 준훈작", "03 훈작", "04 준남작", "05 남작",
                                  "06 자작", "07 백작", "08 후작", "09 공작"}));
    }

    // The bars' ranges and steps.
    void bar_limits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("large");
        // One step of this bar is two nuggets, so its right end 32767 stands for 65534 nuggets.
        QTest::newRow("nuggets") << "hsc_gold_nugget" << 0 << 32767 << 100;
        // Stops at 9999 because 10000 coins are one nugget; the coin bar holds the remainder of
        // the money divided by 10000.
        QTest::newRow("coins") << "hsc_gold_coin" << 0 << 9999 << 100;
        // The fame bars count in twos as well: a large step of 1000 moves the fame by 2000.
        for (const char* fame : {"hsc_trade_famous", "hsc_pirate_famous", "hsc_adventure_famous"})
            QTest::newRow(fame) << fame << 0 << 32767 << 1000;
        for (int i = 0; i < layout::kNationCount; ++i) {
            const QString name = QStringLiteral("hsc_nation_0%1").arg(i);
            // The range is that of one stored byte shifted down by 100: byte 0 is -100 and byte
            // 255 is 155.
            QTest::newRow(qPrintable(name)) << name << -100 << 155 << 10;
        }
    }
    void bar_limits() {
        QFETCH(QString, control);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, large);
        frm_main m;
        uitest::checkBar(&m, control, min, max, 1, large);
    }

    // Every value shows exactly as stored, and a save right after opening
    // leaves the file byte for byte as it was.
    void opening_shows_stored_and_save_keeps_file_data() {
        QTest::addColumn<Hero>("hero");
        // Keyed by control name: a string is a label's text, a number is a bar's position or the
        // selected row of the title list.
        QTest::addColumn<QVariantMap>("expected");
        auto fame = [](quint32 t, quint32 p, quint32 a) {
            Hero h;
            h.fame = {t, p, a};
            return h;
        };
        auto money = [](quint32 m) {
            Hero h;
            h.money = m;
            return h;
        };
        auto title = [](quint32 t) {
            Hero h;
            h.title = t;
            return h;
        };
        Hero relations;
        relations.relation = {0, 255, 100, 37, 200, 1};

        // The labels keep odd fame exactly while the bars stand at half of it, halves going to the
        // even neighbour: 1/2 = 0.5 gives 0, 3/2 = 1.5 gives 2, and 5/2 = 2.5 gives 2 again.
        QTest::newRow("fame 1, 3, 5")
            << fame(1, 3, 5)
            << QVariantMap{{"lbl_trade_famous", "1"}, {"lbl_pirate_famous", "3"},
                           {"lbl_adventure_famous", "5"}, {"hsc_trade_famous", 0},
                           {"hsc_pirate_famous", 2}, {"hsc_adventure_famous", 2}};
        // 7/2 = 3.5 goes up to the even 4, where cutting off would give 3. 65534/2 is exactly
        // 32767, the largest fame the bar can express.
        QTest::newRow("fame 6, 7, 2 x 32767")
            << fame(6, 7, 65534)
            << QVariantMap{{"lbl_trade_famous", "6"}, {"lbl_pirate_famous", "7"},
                           {"lbl_adventure_famous", "65534"}, {"hsc_trade_famous", 3},
                           {"hsc_pirate_famous", 4}, {"hsc_adventure_famous", 32767}};
        // Half of 65535 would round to 32768, one past the bar's range, so the bar is held at
        // 32767 while the label still shows the stored number.
        QTest::newRow("fame 65535, the bar at its right end")
            << fame(65535, 0, 0)
            << QVariantMap{{"lbl_trade_famous", "65535"}, {"hsc_trade_famous", 32767}};
        // 35000 is 3 x 10000 + 5000. Unlike fame, the nugget bar drops the half: 3/2 = 1.5 gives
        // 1, where rounding to even would give 2.
        QTest::newRow("3 nuggets 5000 coins")
            << money(35000)
            << QVariantMap{{"lbl_gold_nugget", "3"}, {"lbl_gold_coin", "5000"},
                           {"hsc_gold_nugget", 1}, {"hsc_gold_coin", 5000}};
        // With nuggets present, a remainder of zero shows as four zeros. The next rows pin the
        // neighbouring cases: 50 coins are not padded, and no money at all shows a single 0.
        QTest::newRow("12 nuggets no coins")
            << money(120000)
            << QVariantMap{{"lbl_gold_nugget", "12"}, {"lbl_gold_coin", "0000"},
                           {"hsc_gold_nugget", 6}, {"hsc_gold_coin", 0}};
        QTest::newRow("12 nuggets 50 coins")
            << money(120050)
            << QVariantMap{{"lbl_gold_nugget", "12"}, {"lbl_gold_coin", "50"},
                           {"hsc_gold_coin", 50}};
        QTest::newRow("money 0") << money(0)
                                 << QVariantMap{{"lbl_gold_nugget", "0"}, {"lbl_gold_coin", "0"}};
        // Half of 70000 is 35000, beyond the bar's 32767; the label is not bound by that limit.
        QTest::newRow("70000 nuggets, the bar at its right end")
            << money(700001234)
            << QVariantMap{{"lbl_gold_nugget", "70000"}, {"lbl_gold_coin", "1234"},
                           {"hsc_gold_nugget", 32767}, {"hsc_gold_coin", 1234}};
        // The largest unsigned 32-bit number, 429496 x 10000 + 7295. It exceeds the signed range,
        // so signed arithmetic on the way to the labels would show here.
        QTest::newRow("largest money")
            << money(4294967295u)
            << QVariantMap{{"lbl_gold_nugget", "429496"}, {"lbl_gold_coin", "7295"}};
        QTest::newRow("relation bytes 0 to 255")
            << relations
            << QVariantMap{{"lbl_nation_00", "-100"}, {"lbl_nation_01", "155"},
                           {"lbl_nation_02", "0"},    {"lbl_nation_03", "-63"},
                           {"lbl_nation_04", "100"},  {"lbl_nation_05", "-99"},
                           {"hsc_nation_00", -100},   {"hsc_nation_01", 155},
                           {"hsc_nation_05", -99}};
        QTest::newRow("title 9") << title(9) << QVariantMap{{"cbo_title", 9}};
        // The list has rows 0 to 9, so a larger number leaves nothing selected. The save must
        // still write 10 back, not -1 or 0.
        QTest::newRow("title 10 selects nothing") << title(10) << QVariantMap{{"cbo_title", -1}};
        QTest::newRow("title 255 selects nothing") << title(255) << QVariantMap{{"cbo_title", -1}};
    }
    void opening_shows_stored_and_save_keeps_file() {
        QFETCH(Hero, hero);
        QFETCH(QVariantMap, expected);
        writeGame(hero);
        // Taken from the disk before the window opens, so a write made by merely opening the slot
        // would show as well.
        const QByteArray before = fileBytes();

        frm_main* m = openSlot();
        QVERIFY(m);
        QVERIFY(!visibleWindow<frm_save_data_select>());
        QCOMPARE(mod_public::state().cur_slot, kSlot);
        checkShown(m, expected);
        if (hero.title == 9) QCOMPARE(titleList(m)->currentText(), QStringLiteral("09 공작"));

        save(m);
        uitest::checkSaveDone(case_.log());
        // This comparison proves that untouched bars are not written back: fame 7 stands at bar
        // position 4, which would store 8, and 3 nuggets stand at 1, which would store 2.
        QVERIFY(fileBytes() == before);
        QVERIFY(m->isVisible());
    }

    // A moved bar shows its value and the save stores it, changing only that
    // field.
    void moved_bar_shows_and_saves_data() {
        QTest::addColumn<Hero>("hero");
        QTest::addColumn<QString>("barName");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<layout::Field>("field");
        // The raw value expected in the file, which differs from the shown text wherever the
        // window converts, as with relations and money.
        QTest::addColumn<quint32>("stored");
        const int step = QAbstractSlider::SliderSingleStepAdd;
        Hero h;
        // Shared by the rows below. The 65535 also guards the rows that move another bar: its own
        // bar stands for 65534, yet the save must keep the stored number.
        h.fame = {6, 0, 65535};
        h.money = 9999;
        h.relation = {0, 100, 100, 100, 100, 255};
        // Fame 6 puts the bar at 3; one step makes it 4, which is fame 8.
        QTest::newRow("fame one step") << h << "hsc_trade_famous" << step << "lbl_trade_famous"
                                       << "8" << layout::hero_trade_famous << 8u;
        // 65535 puts the bar at its right end; one step back is 2 x 32766.
        QTest::newRow("fame 65535 one step back")
            << h << "hsc_adventure_famous" << int(QAbstractSlider::SliderSingleStepSub)
            << "lbl_adventure_famous" << "65532" << layout::hero_adventure_famous << 65532u;
        // 32767 x 2 = 65534 nuggets, and the coins stay: 65534 x 10000 + 9999 = 655349999. Nuggets
        // and coins share one field, so moving either bar must carry the other part along.
        QTest::newRow("nugget bar right end, 9999 coins")
            << h << "hsc_gold_nugget" << int(QAbstractSlider::SliderToMaximum)
            << "lbl_gold_nugget" << "65534" << layout::hero_money << 655349999u;
        QTest::newRow("coins one step") << h << "hsc_gold_coin" << int(QAbstractSlider::SliderSingleStepSub)
                                        << "lbl_gold_coin" << "9998" << layout::hero_money << 9998u;
        // Byte 0 shows as -100; one step gives -99, stored as -99 + 100 = 1.
        QTest::newRow("relation one step") << h << "hsc_nation_00" << step << "lbl_nation_00"
                                           << "-99" << layout::hero_relation_00 << 1u;
        // Byte 255 shows as 155; a page of 10 down gives 145, stored as 245.
        QTest::newRow("relation one page down")
            << h << "hsc_nation_05" << int(QAbstractSlider::SliderPageStepSub) << "lbl_nation_05"
            << "145" << layout::hero_relation_05 << 245u;
    }
    void moved_bar_shows_and_saves() {
        QFETCH(Hero, hero);
        QFETCH(QString, barName);
        QFETCH(int, action);
        QFETCH(QString, labelName);
        QFETCH(QString, shown);
        QFETCH(layout::Field, field);
        QFETCH(quint32, stored);
        writeGame(hero);
        const QByteArray before = fileBytes();

        frm_main* m = openSlot();
        QVERIFY(m);
        // Uses the bar's own step, page and range, as a user's click on it would, so the expected
        // values also depend on the limits checked in bar_limits. The table carries the action as
        // a plain int, hence the cast.
        bar(m, barName)->triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(labelText(m, labelName), shown);
        save(m);
        uitest::checkSaveDone(case_.log());
        QVERIFY(fileBytes() == patched(before, field, stored));
    }

    // Changing only the title changes exactly its byte.
    void title_change_touches_one_byte() {
        Hero h;
        h.title = 9;
        writeGame(h);
        const QByteArray before = fileBytes();
        frm_main* m = openSlot();
        QVERIFY(m);
        titleList(m)->setListIndex(4);
        save(m);
        const QByteArray after = fileBytes();
        QCOMPARE(after.size(), before.size());
        // An exact list with one position: a further changed byte fails just as a missing change
        // does.
        QCOMPARE(fixtures::differingBytes(before, after), QList<qint64>{fieldPos(layout::hero_title)});
        QCOMPARE(int(after[fieldPos(layout::hero_title)]), 4);
    }

    // The portrait is the hero's character; a slot without a hero asks for
    // portrait 0 and shows no name, and its fields are filled all the same.
    void portrait_and_name_data() {
        QTest::addColumn<int>("heroNo");
        QTest::addColumn<int>("portrait");
        QTest::addColumn<QString>("name");
        QTest::newRow("hero 3") << 3 << 3 << kFirstName + u' ' + kLastName;
        QTest::newRow("no hero") << -1 << 0 << QString();
    }
    void portrait_and_name() {
        QFETCH(int, heroNo);
        QFETCH(int, portrait);
        QFETCH(QString, name);
        Hero h;
        h.hero = heroNo;
        // Not zero, so a filled window can be told from one still at its starting values, in
        // particular in the row without a hero.
        h.fame = {40000, 0, 0};
        writeGame(h);
        frm_main* m = openSlot();
        QVERIFY(m);
        QCOMPARE(labelText(m, "lbl_char_name"), name);
        QCOMPARE(labelText(m, "lbl_trade_famous"), QStringLiteral("40000"));

        using pictarium::PictureSet;
        const QImage expected = uitest::referencePicture(PictureSet::Portrait, portrait);
        // Two null images compare equal, so a missing reference picture would let an empty control
        // pass.
        QVERIFY(!expected.isNull());
        // The comparison can tell.
        QVERIFY(expected != uitest::referencePicture(PictureSet::Portrait, portrait + 1));
        QCOMPARE(uitest::picture(m->ilr_master_img()), expected);
    }

    // The write fails: the failure shows, the completion does not, and the
    // window stays open.
    void failed_write_shows_failure() {
        Hero h;
        h.fame = {6, 0, 0};
        writeGame(h);
        frm_main* m = openSlot();
        QVERIFY(m);
        // Has to come after openSlot, which reads from this folder. With the directory gone, the
        // save has nowhere to write.
        QVERIFY(QDir(folder()).removeRecursively());
        save(m);
        uitest::checkSaveFailed(case_.log());
        QVERIFY(m->isVisible());
        // Closing the main window would bring the slot list back, so its absence shows that the
        // failure did not close anything.
        QVERIFY(!visibleWindow<frm_save_data_select>());
    }

    // Closing brings back the slot list read from disk: what was saved shows
    // when the slot opens again, what was not is gone.
    void closing_brings_back_list_from_disk_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("button 에디팅 종료") << false;
        QTest::newRow("close box") << true;
    }
    void closing_brings_back_list_from_disk() {
        QFETCH(bool, closeBox);
        Hero h;
        h.fame = {6, 10, 0};
        h.title = 2;
        writeGame(h);
        // Closing deletes the window; QPointer turns null then, where a plain pointer would
        // dangle. The slot is opened by the third column here and by the second further down, so
        // both are covered as ways in.
        QPointer<frm_main> m = openSlot(2);
        QVERIFY(m);
        bar(m, "hsc_trade_famous")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        save(m);  // trade fame 8 saved
        // Pirate fame goes from 10 to 12 in the window, but after the save. The reopened slot must
        // show 10, which rules out values kept in memory.
        bar(m, "hsc_pirate_famous")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        titleList(m)->setListIndex(7);  // not saved

        if (closeBox)
            m->close();
        else
            uitest::click(m, QStringLiteral("cmd_cancel"));
        // The deletion is deferred to the event loop, so it has to be run before the pointer can
        // be expected to be null.
        uitest::flushDeletes();
        QVERIFY(m.isNull());
        QVERIFY(!visibleWindow<frm_main>());
        frm_save_data_select* select = visibleWindow<frm_save_data_select>();
        QVERIFY(select);
        QCOMPARE(select->lbl_save_data(kSlot)->text(), kDate);

        frm_main* again = uitest::clickSlotRow(select, kSlot, 1);
        QVERIFY(again);
        checkShown(again, {{"lbl_trade_famous", "8"}, {"lbl_pirate_famous", "10"},
                           {"cbo_title", 2}});
    }

    // Without its portrait the window keeps its starting zeros; it offers no
    // save that would write them over the hero.
    void unfilled_window_cannot_save() {
        Hero h;
        h.fame = {6, 10, 12};
        writeGame(h);
        const QByteArray before = fileBytes();
        // Must be set before the slot opens, since the window loads its portrait then. It is put
        // back before the first check, because a failing QVERIFY returns at once and would leave
        // later tests without pictures.
        component::setLibraryDir(folder());  // no picture library there
        frm_main* m = openSlot();
        component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR));
        QVERIFY(m);
        // The stored title is 0, which a filled window would show as row 0; -1 therefore tells
        // that nothing was filled in.
        checkShown(m, {{"lbl_trade_famous", "0"}, {"cbo_title", -1}});
        QVERIFY(!m->findChild<QPushButton*>(QStringLiteral("cmd_save"))->isEnabled());
        // Pressed all the same: neither a message nor a changed byte may come of it.
        save(m);
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(), before);
    }

    // Tab visits the title, the bars and the buttons in the order of the
    // design; Enter or Space on a focused button clicks it, while Enter
    // elsewhere and Esc do nothing.
    void keyboard() {
        Hero h;
        h.fame = {6, 0, 0};
        writeGame(h);
        const QByteArray before = fileBytes();
        frm_main* m = openSlot();
        QVERIFY(m);
        const QStringList order{
            "cbo_title",     "hsc_gold_nugget", "hsc_gold_coin",  "hsc_trade_famous",
            "hsc_pirate_famous", "hsc_adventure_famous", "hsc_nation_00", "hsc_nation_01",
            "hsc_nation_02", "hsc_nation_03",   "hsc_nation_04",  "hsc_nation_05",
            "cmd_save",      "cmd_cancel",      "cmd_port_edit",  "cmd_ship_edit",
            "cmd_ship_add",  "cmd_char_edit",   "cmd_item_edit"};
        QCOMPARE(uitest::tabOrder(m), order);

        // Asks for the focused widget at each press, so it follows the setFocus calls below.
        // focusWidget names the child last given focus even when the window is not the active one.
        auto key = [m](Qt::Key k) { QTest::keyClick(m->focusWidget(), k); };
        // A drop-down list and a bar stand for the controls that are not buttons. A default button
        // would answer Enter here with a save or a close.
        for (const char* name : {"cbo_title", "hsc_trade_famous"}) {
            m->findChild<QWidget*>(QString::fromLatin1(name))->setFocus();
            key(Qt::Key_Return);
            key(Qt::Key_Enter);
            key(Qt::Key_Escape);
        }
        QVERIFY(m->isVisible());
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(), before);

        m->findChild<QPushButton*>(QStringLiteral("cmd_save"))->setFocus();
        // Esc comes first, while the log is still empty, so a message caused by it cannot be
        // mistaken for the one Enter brings.
        key(Qt::Key_Escape);
        QVERIFY(messages().isEmpty());
        key(Qt::Key_Return);
        uitest::checkSaveDone(case_.log());
        // The log gathers messages over the whole test; emptied here, the next check sees just
        // what Space caused.
        case_.log().clear();
        key(Qt::Key_Space);
        uitest::checkSaveDone(case_.log());
        QCOMPARE(fileBytes(), before);
        QVERIFY(m->isVisible());
    }

    // A row that shows no slot opens nothing.
    void empty_row_opens_nothing() {
        // The image uses slots 0 and 2 alone, which leaves row 1 as one without a slot.
        writeGame(Hero{});
        // Answers the folder question in place of a user and must be set before Command1_Click
        // asks it. The steps of openSlot are done by hand here because the test needs the select
        // window itself.
        platform::setFolderResponder([this](const QString&) { return std::optional(folder()); });
        frm_save_data_select* select = frm_save_data_select::Show_New();
        select->Command1_Click();
        QVERIFY(select->lbl_save_data(1)->text().startsWith(QLatin1String("QUAV")));
        QVERIFY(!uitest::clickSlotRow(select, 1));
        // Compares the window itself, not just its kind: the same list has to stay open, not a new
        // one.
        QVERIFY(visibleWindow<frm_save_data_select>() == select);
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
