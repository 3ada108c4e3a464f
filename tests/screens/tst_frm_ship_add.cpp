// The fleet editor: its list of the hero's fleet places, what a selected row
// shows, what the save writes (and keeps), and how it is opened.
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <map>

#include "picture_control.h"
#include "controls.h"
#include "cp949.h"
#include "frm_main.h"
#include "frm_ship_add.h"
#include "mod_public.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"
#include "toolkit.h"
#include "window_testing.h"

using platform::MsgIcon;
using uitest::checkShown;
using uitest::child;
using uitest::designRow;
using uitest::isBlank;
using uitest::picture;
using uitest::referencePicture;

namespace {

const QString kDone = uitest::doneText();

// The slot the tests open and its hero. Slot 0 is in use too and the other
// heroes of the slot have fleets of their own, with other names and values,
// so a wrong slot or a wrong hero shows.
constexpr int kSlot = 2;
constexpr int kHero = 3;
constexpr int kEmpty = 255;

struct Ship {
    QByteArray name;  // raw bytes from the name's first byte (17 reach the unnamed byte after it)
    quint32 type = 0, face = 0, arms = 0, crewRatio = 0, cargo = 0, condition = 0;
};
struct Place {
    int ship = kEmpty;
    quint32 crew = 0, cur = 0, max = 0, turn = 0, prop = 0, cannon = 0, cannonType = 16;
};
struct Game {
    std::map<int, Ship> ships;
    std::array<Place, layout::kFleetPlaceCount> places{};
    int hero = kHero;  // -1: the slot has no hero
};

// Ship-type limits: turning, propulsion, crew (in tens), minimum crew, cannons.
struct TypeLimits {
    quint32 rev, prop, crew, minCrew, cannon;
};
TypeLimits typeLimits(int t) {
    switch (t) {
    case 2: return {20, 25, 12, 10, 30};
    case 5: return {60, 70, 30, 40, 50};  // crew 40 to 300
    case 7: return {40, 40, 4, 50, 20};   // minimum crew above ten times the limit
    default: return {30, 30, 10, 5, 20};
    }
}
QString typeName(int slot, int t) {
    return (slot == kSlot ? QStringLiteral("배형식%1") : QStringLiteral("옛형식%1")).arg(t);
}

QByteArray cp(const QString& text) { return fixtures::Cp949(text); }

// Ships 12 and 3 at places 0 and 2; place 1 is empty, place 3 holds ship 39,
// which counts as empty too.
Game standardGame() {
    Game g;
    g.ships[12] = {cp(QStringLiteral("바람호")), 2, 4, 30, 40, 500, 90};
    g.ships[3] = {cp(QStringLiteral("샛별호")), 5, 0, 55, 66, 1234, 77};
    g.ships[39] = {cp(QStringLiteral("유령호")), 2, 1, 1, 1, 1, 1};
    // A current durability above the maximum.
    g.places[0] = {12, 100, 200, 100, 15, 20, 10, 16};
    // A turning above type 2's limit, within type 5's.
    g.places[2] = {3, 250, 60, 80, 50, 65, 45, 23};
    g.places[3] = {39, 1, 1, 1, 1, 1, 1, 17};
    return g;
}

// Names and values that no control can show and no plain rewrite keeps.
Game oddGame() {
    Game g;
    // Fifteen letters and a lead byte on the 16th byte, its pair on the 17th.
    g.ships[20] = {QByteArray(15, 'A') + "\xB0\xA1", 2, 4, 30, 40, 500, 90};
    // Bytes after the zero that ends the name.
    g.ships[21] = {QByteArray("AB\0CDEFGHIJKLMN", 16), 5, 11, 20, 20, 200, 50};
    // A byte pair the code page does not know.
    g.ships[22] = {cp(QStringLiteral("가")) + "\xA2\xE8" + cp(QStringLiteral("나")), 7, 3, 10, 10,
                   10000, 101};
    // A type, figurehead, cargo and condition past every control.
    g.ships[23] = {cp(QStringLiteral("안개호")), 30, 255, 255, 255, 65535, 255};
    g.ships[24] = {cp(QStringLiteral("보통호")), 2, 2, 50, 50, 300, 80};
    g.places[0] = {20, 5, 50, 60, 255, 255, 255, 5};      // crew below 10, counts above type 2's
    g.places[1] = {21, 65535, 50, 60, 10, 10, 10, 24};    // crew above 300, cannon code 24
    g.places[2] = {22, 45, 50, 60, 10, 10, 10, 200};      // crew in a range of 50 to 50
    g.places[3] = {23, 300, 255, 0, 200, 200, 200, 255};  // type 30
    g.places[4] = {24, 100, 50, 60, 10, 10, 10, 18};      // type 2, every value fits
    return g;
}

qint64 slotBase(int slot = kSlot) { return layout::kSlotStride * slot; }
qint64 shipPos(int s, layout::Record record, layout::Field f) {
    return slotBase() + record.field(s, f);
}
qint64 namePos(int s) { return slotBase() + layout::ship_record.field(s, layout::ship_name); }
qint64 placePos(int k, layout::Field f) {
    return slotBase() + layout::fleet_place_field(kHero, k, f);
}

void putShip(fixtures::SaveBuilder& b, int slot, int s, const Ship& ship) {
    using namespace layout;
    b.raw(slotBase(slot) + ship_record.field(s, ship_name), ship.name)
        .number(slot, ship_record, s, ship_class, ship.type)
        .number(slot, ship_record, s, ship_arms_ratio, ship.arms)
        .number(slot, ship_record, s, ship_crew_ratio, ship.crewRatio)
        .number(slot, ship_record, s, ship_max_cargo, ship.cargo)
        .number(slot, ship_state_record, s, ship_figurehead, ship.face)
        .number(slot, ship_state_record, s, ship_condition, ship.condition);
}

void putPlace(fixtures::SaveBuilder& b, int slot, int hero, int k, const Place& p) {
    using namespace layout;
    const std::pair<Field, quint32> fields[] = {
        {fleet_crew, p.crew},     {fleet_cur_durability, p.cur}, {fleet_max_durability, p.max},
        {fleet_cur_turn, p.turn}, {fleet_cur_prop, p.prop},      {fleet_cannon, p.cannon},
        {fleet_ship_no, quint32(p.ship)}, {fleet_cannon_type, p.cannonType}};
    for (const auto& [f, v] : fields) b.number(slot, fleet_place_field(hero, k, f), f.width_code, v);
}

QByteArray build(const Game& g) {
    using namespace layout;
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1521년 1월"), 1).slot(kSlot, QStringLiteral("1522년 3월"), 5);
    b.loyalty(0, {80, 50, 50, 50, 50, 50});
    std::array<int, kHeroCount> loyalty{50, 50, 50, 50, 50, 50};
    if (g.hero >= 0) loyalty[g.hero] = 80;
    b.loyalty(kSlot, loyalty);

    for (const int slot : {0, kSlot}) {
        for (int t = 0; t < kShipTypeCount; ++t) {
            const TypeLimits l = typeLimits(t);
            const quint32 other = slot == kSlot ? 0 : 1;
            b.text(slot, ship_type_names, t, ship_type_name, typeName(slot, t))
                .number(slot, ship_type_record, t, ship_type_max_rev, l.rev + other)
                .number(slot, ship_type_record, t, ship_type_max_prop, l.prop + other)
                .number(slot, ship_type_record, t, ship_type_max_crew, l.crew + other)
                .number(slot, ship_type_record, t, ship_type_min_crew, l.minCrew + other)
                .number(slot, ship_type_record, t, ship_type_max_cannon, l.cannon + other);
        }
    }
    // The hero's fleet, and the same places with other values in slot 0.
    for (const auto& [s, ship] : g.ships) {
        putShip(b, kSlot, s, ship);
        putShip(b, 0, s, {cp(QStringLiteral("옛배%1").arg(s)), 1, 1, 1, 1, 1, 1});
    }
    for (int k = 0; k < kFleetPlaceCount; ++k) {
        if (g.hero >= 0) putPlace(b, kSlot, g.hero, k, g.places[k]);
        Place old = g.places[k];
        old.crew = old.cur = old.max = old.turn = old.prop = old.cannon = 1;
        putPlace(b, 0, 0, k, old);
    }
    // Every other fleet block holds ship 1 at its first place.
    putShip(b, kSlot, 1, {cp(QStringLiteral("남의배")), 1, 1, 1, 1, 1, 1});
    for (int h = 0; h < kHeroCount; ++h) {
        if (h == g.hero) continue;
        for (int k = 0; k < kFleetPlaceCount; ++k)
            putPlace(b, kSlot, h, k, k == 0 ? Place{1, 9, 9, 9, 9, 9, 9, 19} : Place{});
    }
    return b.build();
}

}  // namespace

Q_DECLARE_METATYPE(Game)

class TestFrmShipAdd : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;

    const QList<uitest::MessageLog::Message>& messages() const { return case_.messages(); }
    QByteArray fileBytes() const { return case_.fileBytes(); }

    // Opens `game`'s slot and the fleet editor on it.
    frm_ship_add* open(const Game& game) {
        frm_main* m = case_.openSlot(build(game), kSlot);
        return m ? case_.show(std::make_unique<frm_ship_add>(m)) : nullptr;
    }

    static platform::ListBox* list(const QWidget* w) { return uitest::list(w, QStringLiteral("lst_ship")); }
    static platform::LimitedTextBox* nameBox(const QWidget* w) {
        return child<platform::LimitedTextBox>(w, QStringLiteral("txt_함선명"));
    }
    static component::ComponentHost* host(const QWidget* w, const char* name) {
        return child<component::ComponentHost>(w, QString::fromLatin1(name));
    }
    static void save(const QWidget* w) { uitest::click(w, QStringLiteral("cmd_save")); }
    static QStringList rows(const QWidget* w) { return uitest::rowTexts(list(w)); }
    static void select(const QWidget* w, int row) { QVERIFY(list(w)->setListIndex(row)); }

    // Does what the user does to one control: a bar's action, a drop-down's
    // entry or a new name typed over the old one.
    static void act(const QWidget* w, const QString& control, const QVariant& action) {
        QWidget* c = child<QWidget>(w, control);
        QVERIFY(c);
        if (auto* b = qobject_cast<platform::HScrollBar*>(c)) {
            b->triggerAction(QAbstractSlider::SliderAction(action.toInt()));
        } else if (auto* d = qobject_cast<platform::DropDownList*>(c)) {
            QVERIFY(d->setListIndex(action.toInt()));
        } else if (auto* t = qobject_cast<platform::LimitedTextBox*>(c)) {
            uitest::retype(t, action.toString());
        } else {
            QFAIL(qPrintable(control));
        }
    }

    // Changes every control of the selected row.
    static void changeEverything(const QWidget* w) {
        for (platform::HScrollBar* b : w->findChildren<platform::HScrollBar*>())
            b->triggerAction(b->position() < b->maximum() ? QAbstractSlider::SliderSingleStepAdd
                                                          : QAbstractSlider::SliderSingleStepSub);
        for (platform::DropDownList* d : w->findChildren<platform::DropDownList*>())
            d->setListIndex(d->listIndex() == 1 ? 2 : 1);
        act(w, QStringLiteral("txt_함선명"), QStringLiteral("딴이름"));
    }

private slots:
    void initTestCase() { component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR)); }

    void init() { QVERIFY(case_.begin()); }

    void cleanup() { case_.end(); }

    // The window as designed: caption, size, places in twips, texts.
    void window_design_data() {
        uitest::addDesignColumns();
        designRow("fra_ship_list", 120, 120, 2295, 5055, "함선 List");
        designRow("lst_ship", 120, 240, 2055, 2940);
        designRow("ilr_ship_img", 120, 3360, 2055, 1575);
        designRow("fra_commands", 2520, 120, 4455, 855);
        designRow("cmd_save", 120, 240, 1935, 495, "함선정보 저장");
        designRow("cmd_close", 2400, 240, 1935, 495, "에디팅 종료");
        designRow("txt_함선명", 2520, 1320, 1335, 270);
        designRow("ilr_ship_img1", 3900, 1305, 855, 855);
        designRow("cbo_ship_class", 4920, 1320, 2055, 300);
        designRow("cbo_face", 2520, 1920, 1335, 300);
        designRow("cbo_cannon", 4920, 3720, 2055, 300);
        // Captions, then each value label on its caption's line and its bar
        // 240 below.
        const struct {
            const char* caption;
            int left, top;
            const char* field;
        } fields[] = {
            {"함 선 명 :", 2520, 1080, nullptr},      {"함선 종류 :", 4920, 1080, nullptr},
            {"선 수 상 :", 2520, 1680, nullptr},      {"최대 내구력 :", 4920, 1680, "최대_내구력"},
            {"현재 내구력 :", 2520, 2280, "현재_내구력"}, {"현재 추진력 :", 4920, 2280, "현재_추진력"},
            {"현재 선회력 :", 2520, 2880, "현재_선회력"}, {"현재 선원수 :", 4920, 2880, "현재_선원수"},
            {"현재 포문수 :", 2520, 3480, "cannon"},  {"현재 무장 :", 4920, 3480, nullptr},
            {"선원 적재율 :", 2520, 4080, "선원_적재율"}, {"무장 적재율 :", 4920, 4080, "무장_적재율"},
            {"최대 적하량 :", 2520, 4680, "최대_적하량"}, {"현재 컨디션 :", 4920, 4680, "현재_컨디션"},
        };
        int n = 0;
        for (const auto& f : fields) {
            designRow(QStringLiteral("Label1_%1").arg(n++), f.left, f.top, 1695, 255,
                      QString::fromUtf8(f.caption));
            if (!f.field) continue;
            const QString field = QString::fromUtf8(f.field);
            const bool cargo = field == QStringLiteral("최대_적하량");
            designRow("lbl_" + field, cargo ? 3720 : f.left + 1320, f.top, cargo ? 855 : 735, 255,
                      "0");
            designRow("hsc_" + field, f.left, f.top + 240, 2055, 255);
        }
    }
    void window_design() {
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        uitest::checkEditorWindow(w, QStringLiteral("Fleet Edit"), 7095, 5265);
        if (QTest::currentTestFailed()) return;
        uitest::checkDesignRow(w);
    }

    // The bars as designed, before any row is selected.
    void bar_design_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("small");
        QTest::addColumn<int>("large");
        for (const char* name : {"hsc_최대_내구력", "hsc_현재_내구력", "hsc_현재_추진력", "hsc_현재_선회력",
                                 "hsc_현재_선원수", "hsc_cannon", "hsc_선원_적재율", "hsc_무장_적재율"})
            QTest::newRow(name) << QString::fromUtf8(name) << 255 << 1 << 10;
        QTest::newRow("cargo") << "hsc_최대_적하량" << 9999 << 100 << 1000;
        QTest::newRow("condition") << "hsc_현재_컨디션" << 100 << 1 << 10;
    }
    void bar_design() {
        QFETCH(QString, control);
        QFETCH(int, max);
        QFETCH(int, small);
        QFETCH(int, large);
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        uitest::checkBar(w, control, 0, max, small, large);
    }

    // Tab visits the list, the buttons and then the ship's fields row by
    // row, left before right, as the design lists them; the two pictures,
    // the captions and the value labels are passed over. Shift+Tab goes
    // the same way back.
    void tab_order() {
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        select(w, 0);
        const QStringList order{
            "lst_ship",        "cmd_save",        "cmd_close",       "txt_함선명",
            "cbo_ship_class",  "cbo_face",        "hsc_최대_내구력", "hsc_현재_내구력",
            "hsc_현재_추진력", "hsc_현재_선회력", "hsc_현재_선원수", "hsc_cannon",
            "cbo_cannon",      "hsc_선원_적재율", "hsc_무장_적재율", "hsc_최대_적하량",
            "hsc_현재_컨디션"};
        QCOMPARE(uitest::tabOrder(w), order);
        QStringList back = order;
        std::reverse(back.begin() + 1, back.end());
        QCOMPARE(uitest::tabOrder(w, true), back);
    }

    // The three drop-downs' entries: the slot's 25 type names, eleven
    // figureheads, eight cannon types; none selected.
    void drop_down_entries() {
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        for (const platform::DropDownList* d : w->findChildren<platform::DropDownList*>()) {
            QCOMPARE(d->listIndex(), -1);
            QVERIFY(!d->isEditable());
        }
        auto entries = [w](const char* name) { return uitest::entryTexts(w, QString::fromLatin1(name)); };
        QStringList types;
        for (int t = 0; t < layout::kShipTypeCount; ++t) types << typeName(kSlot, t);
        QCOMPARE(entries("cbo_ship_class"), types);
        QCOMPARE(entries("cbo_face"),
                 (QStringList{"없음", "바다표범", "제독", "유니콘", "사자", "독수리", "위인", "포세이돈",
                              "용", "천사", "여신"}));
        QCOMPARE(entries("cbo_cannon"), (QStringList{"없음", "캐논", "데미캐논", "캐논페드로", "컬버린",
                                                     "데미컬버린", "세이커", "카로네이드"}));
    }

    // The rows: one for each place of the hero holding a ship below 39, in
    // place order; the window opens with nothing selected or shown.
    void list_rows_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("places 12, 255, 3 and 39") << standardGame() << QStringList{"바람호", "샛별호"};
        Game empty = standardGame();
        empty.places = {};
        QTest::newRow("no occupied place") << empty << QStringList{};
        Game shared = standardGame();
        shared.places[5] = shared.places[0];
        shared.places[0].crew = 7;
        QTest::newRow("two places, one ship") << shared << QStringList{"바람호", "샛별호", "바람호"};
        Game last = standardGame();
        last.ships[38] = {cp(QStringLiteral("끝배")), 2, 1, 1, 1, 1, 1};
        last.places[9].ship = 38;
        QTest::newRow("ship 38 listed") << last << QStringList{"바람호", "샛별호", "끝배"};
        Game unnamed = standardGame();
        unnamed.ships[3].name = {};
        QTest::newRow("an empty name gives an empty row") << unnamed << QStringList{"바람호", ""};
        Game noHero = standardGame();
        noHero.hero = -1;
        QTest::newRow("a slot without a hero") << noHero << QStringList{};
    }
    void list_rows() {
        QFETCH(Game, game);
        QFETCH(QStringList, expected);
        frm_ship_add* w = open(game);
        QVERIFY(w);
        QCOMPARE(rows(w), expected);
        QCOMPARE(list(w)->listIndex(), -1);
        checkShown(w, {{"cbo_ship_class", -1}, {"cbo_face", -1}, {"cbo_cannon", -1},
                       {"txt_함선명", QString()}, {"lbl_현재_선원수", "0"}, {"hsc_현재_선원수", 0},
                       {"lbl_최대_적하량", "0"}});
        QVERIFY(isBlank(picture(host(w, "ilr_ship_img"))));
        QVERIFY(isBlank(picture(host(w, "ilr_ship_img1"))));
    }

    // A row shows its ship beside its place, with the limits of the ship's
    // type set before the values.
    void row_selection_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("before");  // a row selected first, -1 for none
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("ship 3 at place 2")
            << standardGame() << -1 << 1
            << QVariantMap{{"txt_함선명", "샛별호"},
                           {"cbo_ship_class", 5},
                           {"cbo_face", 0},
                           {"cbo_face text", "없음"},
                           {"cbo_cannon", 7},
                           {"cbo_cannon text", "카로네이드"},
                           {"lbl_무장_적재율", "55"}, {"hsc_무장_적재율", 55},
                           {"lbl_선원_적재율", "66"}, {"hsc_선원_적재율", 66},
                           {"lbl_최대_적하량", "1234"}, {"hsc_최대_적하량", 1234},
                           {"lbl_현재_컨디션", "77"}, {"hsc_현재_컨디션", 77},
                           {"lbl_현재_선원수", "250"}, {"hsc_현재_선원수", 250},
                           {"lbl_현재_내구력", "60"}, {"hsc_현재_내구력", 60},
                           {"lbl_최대_내구력", "80"}, {"hsc_최대_내구력", 80},
                           {"lbl_현재_선회력", "50"}, {"hsc_현재_선회력", 50},
                           {"lbl_현재_추진력", "65"}, {"hsc_현재_추진력", 65},
                           {"lbl_cannon", "45"}, {"hsc_cannon", 45},
                           {"hsc_현재_선회력 range", QPoint(0, 60)},
                           {"hsc_현재_추진력 range", QPoint(0, 70)},
                           {"hsc_cannon range", QPoint(0, 50)},
                           {"hsc_현재_선원수 range", QPoint(40, 300)},
                           {"hsc_최대_내구력 range", QPoint(0, 255)}};
        QTest::newRow("ship 12 at place 0, durability above the maximum")
            << standardGame() << -1 << 0
            << QVariantMap{{"txt_함선명", "바람호"},   {"cbo_ship_class", 2},
                           {"cbo_face text", "사자"}, {"cbo_cannon text", "없음"},
                           {"lbl_현재_내구력", "200"}, {"hsc_현재_내구력", 200},
                           {"lbl_최대_내구력", "100"}, {"lbl_현재_선회력", "15"},
                           {"hsc_현재_선회력 range", QPoint(0, 20)},
                           {"hsc_현재_선원수 range", QPoint(10, 120)}};
        QTest::newRow("a turning above the type-2 limit, after a type-2 row")
            << standardGame() << 0 << 1
            << QVariantMap{{"hsc_현재_선회력", 50}, {"lbl_현재_선회력", "50"},
                           {"hsc_현재_선원수", 250}, {"hsc_현재_선원수 range", QPoint(40, 300)}};
        QTest::newRow("type-2 limits after a type-5 row")
            << standardGame() << 1 << 0
            << QVariantMap{{"hsc_현재_선회력 range", QPoint(0, 20)}, {"hsc_현재_선회력", 15},
                           {"hsc_현재_선원수 range", QPoint(10, 120)}, {"hsc_현재_선원수", 100}};
        // Stored values past the controls: the label shows the stored number,
        // the bar stands at its nearer end, a drop-down selects nothing.
        QTest::newRow("lead-byte name, counts above the type's limits, crew below")
            << oddGame() << 4 << 0
            << QVariantMap{{"txt_함선명", QString(15, u'A') + QStringLiteral("가")},
                           {"lbl_현재_선회력", "255"}, {"hsc_현재_선회력", 20},
                           {"lbl_현재_추진력", "255"}, {"hsc_현재_추진력", 25},
                           {"lbl_cannon", "255"}, {"hsc_cannon", 30},
                           {"lbl_현재_선원수", "5"}, {"hsc_현재_선원수", 10},
                           {"cbo_cannon", -1}};
        QTest::newRow("name ended by its zero, crew above the range, figurehead 11, cannon 24")
            << oddGame() << 0 << 1
            << QVariantMap{{"txt_함선명", "AB"},
                           {"lbl_현재_선원수", "65535"}, {"hsc_현재_선원수", 300},
                           {"cbo_face", -1}, {"cbo_cannon", -1}, {"cbo_ship_class", 5}};
        QTest::newRow("minimum crew above ten times the limit, after a type-5 row")
            << oddGame() << 1 << 2
            << QVariantMap{{"hsc_현재_선원수 range", QPoint(50, 50)}, {"hsc_현재_선원수", 50},
                           {"lbl_현재_선원수", "45"},
                           {"lbl_최대_적하량", "10000"}, {"hsc_최대_적하량", 9999},
                           {"lbl_현재_컨디션", "101"}, {"hsc_현재_컨디션", 100},
                           {"cbo_cannon", -1}};
        QTest::newRow("type 30 after a type-2 row")
            << oddGame() << 4 << 3
            << QVariantMap{{"cbo_ship_class", -1}, {"cbo_face", -1}, {"cbo_cannon", -1},
                           {"hsc_현재_선회력 range", QPoint(0, 255)},
                           {"hsc_현재_추진력 range", QPoint(0, 255)},
                           {"hsc_cannon range", QPoint(0, 255)},
                           {"hsc_현재_선원수 range", QPoint(0, 255)},
                           {"lbl_현재_선원수", "300"}, {"hsc_현재_선원수", 255},
                           {"lbl_현재_선회력", "200"}, {"hsc_현재_선회력", 200},
                           {"lbl_최대_적하량", "65535"}, {"lbl_현재_컨디션", "255"},
                           {"lbl_현재_내구력", "255"}, {"lbl_최대_내구력", "0"}};
    }
    void row_selection() {
        QFETCH(Game, game);
        QFETCH(int, before);
        QFETCH(int, row);
        QFETCH(QVariantMap, expected);
        frm_ship_add* w = open(game);
        QVERIFY(w);
        if (before >= 0) {
            select(w, before);
            changeEverything(w);
        }
        select(w, row);
        checkShown(w, expected);
        QVERIFY(!nameBox(w)->edited());
    }

    // The pictures: the type's in set 0, the figurehead's in set 3; a type or
    // figurehead that no picture stands for empties its control. Choosing a
    // type changes the picture at once, the limits only when the row is
    // selected again after a save.
    void pictures_and_type_choice() {
        using pictarium::PictureSet;
        const QImage type5 = referencePicture(PictureSet::ShipType, 5);
        QVERIFY(!type5.isNull());
        QVERIFY(type5 != referencePicture(PictureSet::ShipType, 2));  // the comparison can tell

        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        select(w, 1);  // type 5, figurehead 0
        QCOMPARE(picture(host(w, "ilr_ship_img")), type5);
        QCOMPARE(picture(host(w, "ilr_ship_img1")), referencePicture(PictureSet::Figurehead, 0));

        act(w, "cbo_ship_class", 2);
        act(w, "cbo_face", 9);
        QCOMPARE(picture(host(w, "ilr_ship_img")), referencePicture(PictureSet::ShipType, 2));
        QCOMPARE(picture(host(w, "ilr_ship_img1")), referencePicture(PictureSet::Figurehead, 9));
        checkShown(w, {{"hsc_현재_선회력 range", QPoint(0, 60)}, {"hsc_현재_선회력", 50}});

        save(w);
        select(w, 1);
        checkShown(w, {{"cbo_ship_class", 2}, {"cbo_face", 9}, {"lbl_현재_선회력", "50"},
                       {"hsc_현재_선회력", 20}, {"hsc_현재_선회력 range", QPoint(0, 20)}});

        // Neither a type of 30 nor a figurehead of 255 keeps the pictures of
        // the row before.
        w = open(oddGame());
        QVERIFY(w);
        select(w, 4);
        QVERIFY(!isBlank(picture(host(w, "ilr_ship_img"))));
        QVERIFY(!isBlank(picture(host(w, "ilr_ship_img1"))));
        select(w, 3);
        QVERIFY(isBlank(picture(host(w, "ilr_ship_img"))));
        QVERIFY(isBlank(picture(host(w, "ilr_ship_img1"))));
    }

    // A save right after selecting a row leaves the file byte for byte as it
    // was, whatever the row holds and whatever the user did on the row
    // before.
    void save_after_selection_keeps_file_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("before");  // a row changed first, -1 for none
        QTest::addColumn<int>("row");
        QTest::newRow("ship 3 at place 2") << standardGame() << -1 << 1;
        QTest::newRow("ship 12, durability above the maximum, after ship 3 changed")
            << standardGame() << 1 << 0;
        QTest::newRow("lead byte on the 16th byte") << oddGame() << -1 << 0;
        QTest::newRow("bytes after the name's zero") << oddGame() << -1 << 1;
        QTest::newRow("unknown byte pair, crew range 50 to 50") << oddGame() << -1 << 2;
        QTest::newRow("type 30 after a type-2 row changed") << oddGame() << 4 << 3;
        QTest::newRow("lead byte after type 30 changed") << oddGame() << 3 << 0;
        QTest::newRow("crew 65535 after the crew range 50 to 50 changed") << oddGame() << 2 << 1;
        QTest::newRow("unknown byte pair after a lead-byte name changed") << oddGame() << 0 << 2;
    }
    void save_after_selection_keeps_file() {
        QFETCH(Game, game);
        QFETCH(int, before);
        QFETCH(int, row);
        frm_ship_add* w = open(game);
        QVERIFY(w);
        const QByteArray original = fileBytes();
        const auto tables = std::make_unique<mod_public::Tables>(mod_public::state().tables);
        if (before >= 0) {
            select(w, before);
            changeEverything(w);
        }
        select(w, row);
        save(w);
        uitest::checkSaveDone(case_.log());
        QCOMPARE(fixtures::differingBytes(original, fileBytes()), QList<qint64>{});
        QVERIFY(mod_public::state().tables == *tables);
        QCOMPARE(list(w)->listIndex(), -1);
    }

    // Each control writes its own field of the row's ship or place, and
    // nothing else changes; the tables agree with the file.
    void each_control_writes_its_field_data() {
        using namespace layout;
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("action");
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<QByteArray>("bytes");
        const int add = QAbstractSlider::SliderSingleStepAdd;
        const int sub = QAbstractSlider::SliderSingleStepSub;
        // Row 1 is ship 3 at place 2.
        auto place = [&](const char* tag, const char* bar, int action, Field f, quint32 v) {
            QTest::newRow(tag) << 1 << QString::fromUtf8(bar) << QVariant(action)
                               << placePos(2, f) << fixtures::littleEndian(v, f.bytes());
        };
        auto ship = [&](const char* tag, const char* control, const QVariant& action, Record r,
                        Field f, quint32 v) {
            QTest::newRow(tag) << 1 << QString::fromUtf8(control) << action << shipPos(3, r, f)
                               << fixtures::littleEndian(v, f.bytes());
        };
        place("max durability", "hsc_최대_내구력", add, fleet_max_durability, 81);
        place("current durability", "hsc_현재_내구력", add, fleet_cur_durability, 61);
        place("propulsion", "hsc_현재_추진력", sub, fleet_cur_prop, 64);
        place("turning", "hsc_현재_선회력", add, fleet_cur_turn, 51);
        place("crew, two bytes", "hsc_현재_선원수", add, fleet_crew, 251);
        place("cannons", "hsc_cannon", sub, fleet_cannon, 44);
        place("캐논 saves 17", "cbo_cannon", 1, fleet_cannon_type, 17);
        ship("crew ratio", "hsc_선원_적재율", add, ship_record, ship_crew_ratio, 67);
        ship("arms ratio", "hsc_무장_적재율", add, ship_record, ship_arms_ratio, 56);
        ship("cargo, two bytes", "hsc_최대_적하량", add, ship_record, ship_max_cargo, 1334);
        ship("condition", "hsc_현재_컨디션", add, ship_state_record, ship_condition, 78);
        ship("figurehead", "cbo_face", 10, ship_state_record, ship_figurehead, 10);
        ship("type", "cbo_ship_class", 24, ship_record, ship_class, 24);
        QByteArray name = cp(QStringLiteral("새이름호"));
        name.append(QByteArray(16 - name.size(), '\0'));
        QTest::newRow("name") << 1 << "txt_함선명" << QVariant(QStringLiteral("새이름호")) << namePos(3)
                              << name;
        // Row 0 is ship 12 at place 0, whose current durability of 200 lies
        // above its maximum of 100.
        QTest::newRow("current durability above the maximum")
            << 0 << "hsc_현재_내구력" << QVariant(add) << placePos(0, fleet_cur_durability)
            << fixtures::littleEndian(201, 1);
    }
    void each_control_writes_its_field() {
        QFETCH(int, row);
        QFETCH(QString, control);
        QFETCH(QVariant, action);
        QFETCH(qint64, pos);
        QFETCH(QByteArray, bytes);
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        const QByteArray before = fileBytes();
        select(w, row);
        act(w, control, action);
        save(w);
        uitest::checkSaveDone(case_.log());
        const QByteArray after = fileBytes();
        QCOMPARE(after.mid(pos, bytes.size()), bytes);
        QVERIFY(!fixtures::differingBytes(before, after).isEmpty());
        uitest::checkChangedWithin(before, after, pos, bytes.size());
        uitest::checkTablesMatchFile(case_.folder().path());
        QCOMPARE(list(w)->listIndex(), -1);
    }

    // A name fits its 16 bytes while it is typed; what the box holds is what
    // the file gets, whole, and what a load reads back.
    void name_typing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString eight = QStringLiteral("가나다라마바사아");
        QTest::newRow("eight syllables fill 16 bytes, a ninth is refused")
            << eight + QStringLiteral("자") << eight;
        QTest::newRow("a syllable that would not fit whole is refused")
            << QString(15, u'A') + QStringLiteral("가B") << QString(15, u'A') + u'B';
        QTest::newRow("a character the code page lacks is refused")
            << QStringLiteral("배\u0917호") << QStringLiteral("배호");
        QTest::newRow("an empty name") << QString() << QString();
    }
    void name_typing() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        const QByteArray before = fileBytes();
        select(w, 1);
        act(w, "txt_함선명", typed);
        QCOMPARE(nameBox(w)->text(), kept);
        save(w);
        const QByteArray after = fileBytes();
        QByteArray field = cp(kept);
        field.append(QByteArray(16 - field.size(), '\0'));
        QCOMPARE(after.mid(namePos(3), 16), field);
        QCOMPARE(after[namePos(3) + 16], before[namePos(3) + 16]);
        QCOMPARE(mod_public::Text_Read(after, namePos(3), layout::ship_name.width_code), kept);
        QCOMPARE(mod_public::state().tables.ship_name[3][kSlot], kept);
        QCOMPARE(rows(w), (QStringList{"바람호", kept}));
    }

    // The list is rebuilt before the message shows: after a written file the
    // completion, after a failed write the failure; the tables and the list
    // hold the new name either way.
    void message_follows_rebuilt_list_data() {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("written") << false;
        QTest::newRow("write fails") << true;
    }
    void message_follows_rebuilt_list() {
        QFETCH(bool, writeFails);
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        select(w, 1);
        act(w, "txt_함선명", QStringLiteral("새이름호"));
        if (writeFails) QVERIFY(QDir(case_.folder().path()).removeRecursively());
        QStringList shown;
        int selected = -2;
        MsgIcon icon = MsgIcon::None;
        QString text;
        platform::setMsgResponder([&](const QString&, const QString& t, MsgIcon i) {
            shown = rows(w);
            selected = list(w)->listIndex();
            text = t;
            icon = i;
        });
        save(w);
        QCOMPARE(shown, (QStringList{"바람호", "새이름호"}));
        QCOMPARE(selected, -1);
        QCOMPARE(icon, writeFails ? MsgIcon::Error : MsgIcon::Information);
        QCOMPARE(text == kDone, !writeFails);
        QVERIFY(!text.isEmpty());
        QCOMPARE(mod_public::state().tables.ship_name[3][kSlot], QStringLiteral("새이름호"));
    }

    // A save that fails its check changes nothing: a stored name holding a
    // pair the code page does not know, edited without removing that pair.
    void failed_check_changes_nothing() {
        frm_ship_add* w = open(oddGame());
        QVERIFY(w);
        const QByteArray before = fileBytes();
        const auto tables = std::make_unique<mod_public::Tables>(mod_public::state().tables);
        select(w, 2);
        const QString stored = nameBox(w)->text();
        QVERIFY(!cp949::encodedLength(stored));
        nameBox(w)->setFocus();
        QTest::keyClick(nameBox(w), Qt::Key_End);
        QTest::keyClick(nameBox(w), Qt::Key_Backspace);
        QVERIFY(nameBox(w)->edited());
        save(w);
        uitest::checkSaveFailed(case_.log());
        QCOMPARE(fileBytes(), before);
        QVERIFY(mod_public::state().tables == *tables);
        QCOMPARE(list(w)->listIndex(), 2);
    }

    // Two places with one ship: the ship's values are the rows' shared
    // values, the place's values each row's own.
    void two_places_share_their_ship() {
        Game g = standardGame();
        g.places[5] = g.places[0];
        g.places[5].crew = 77;
        frm_ship_add* w = open(g);
        QVERIFY(w);
        select(w, 0);
        act(w, "txt_함선명", QStringLiteral("새바람호"));
        act(w, "hsc_무장_적재율", int(QAbstractSlider::SliderSingleStepAdd));
        save(w);
        QCOMPARE(rows(w), (QStringList{"새바람호", "샛별호", "새바람호"}));
        select(w, 2);
        checkShown(w, {{"txt_함선명", "새바람호"}, {"lbl_무장_적재율", "31"},
                       {"lbl_현재_선원수", "77"}});
        const QByteArray saved = fileBytes();
        save(w);
        QCOMPARE(fileBytes(), saved);
    }

    // The save writes nothing, and shows nothing, without a selected row:
    // at opening, in an empty fleet, in a slot without a hero, right after a
    // save.
    void save_without_row_writes_nothing_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<bool>("afterSave");
        QTest::newRow("at opening") << standardGame() << false;
        QTest::newRow("right after a save") << standardGame() << true;
        Game empty = standardGame();
        empty.places = {};
        QTest::newRow("empty fleet") << empty << false;
        Game noHero = standardGame();
        noHero.hero = -1;
        QTest::newRow("no hero") << noHero << false;
    }
    void save_without_row_writes_nothing() {
        QFETCH(Game, game);
        QFETCH(bool, afterSave);
        frm_ship_add* w = open(game);
        QVERIFY(w);
        if (afterSave) {
            select(w, 1);
            save(w);
            QCOMPARE(messages().size(), 1);
            case_.log().clear();
        }
        // A write would bring the file back.
        QVERIFY(QFile::remove(case_.folder().saveFile()));
        save(w);
        QVERIFY(messages().isEmpty());
        QVERIFY(!QFile::exists(case_.folder().saveFile()));
    }

    // Without a selected row no control of a row takes input, so no edit can
    // be made that the save, which then does nothing, would drop: at opening,
    // after Tab into the list and after a save, which leaves no row selected,
    // until a row is selected again. (A durability moved from 30 to 31 right
    // after a save would be lost without a word.)
    void row_controls_take_no_input_without_row_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("at opening") << "";
        QTest::newRow("after Tab into the list") << "tab";
        QTest::newRow("right after a save") << "save";
    }
    void row_controls_take_no_input_without_row() {
        QFETCH(QString, before);
        const QStringList controls{
            "txt_함선명",    "cbo_ship_class",  "cbo_face",        "hsc_최대_내구력",
            "hsc_현재_내구력", "hsc_현재_추진력",  "hsc_현재_선회력",   "hsc_현재_선원수",
            "hsc_cannon",    "cbo_cannon",      "hsc_선원_적재율",   "hsc_무장_적재율",
            "hsc_최대_적하량", "hsc_현재_컨디션"};
        frm_ship_add* w = open(standardGame());
        QVERIFY(w);
        if (before == "tab") list(w)->setFocus(Qt::TabFocusReason);
        if (before == "save") {
            select(w, 0);
            save(w);
            QCOMPARE(list(w)->listIndex(), -1);
            case_.log().clear();
        }
        const QByteArray file = fileBytes();
        const QString durability = uitest::labelText(w, "lbl_현재_내구력");
        uitest::checkTakesInput(w, controls, false);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(uitest::labelText(w, "lbl_현재_내구력"), durability);
        save(w);
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(), file);

        // A row selected again takes every edit, and its save keeps it.
        select(w, 0);
        uitest::checkTakesInput(w, controls, true);
        act(w, "hsc_현재_내구력", int(QAbstractSlider::SliderSingleStepAdd));
        save(w);
        uitest::checkSaveDone(case_.log());
        QCOMPARE(quint8(fileBytes()[placePos(0, layout::fleet_cur_durability)]), quint8(201));
    }

    // The launcher "함대정보 수정" opens the editor modal to the main data
    // window, which moves to the screen's left edge with the editor flush
    // against it; "에디팅 종료" closes it.
    void launcher_opens_modal_editor() {
        frm_main* m = case_.openSlot(build(standardGame()), kSlot);
        QVERIFY(m);
        bool seen = false;
        QVERIFY(uitest::throughLauncher(m, QStringLiteral("cmd_ship_add"), [&](QWidget* modal) {
            auto* w = qobject_cast<frm_ship_add*>(modal);
            QVERIFY(w);
            QCOMPARE(rows(w), (QStringList{"바람호", "샛별호"}));
            const QRect item = list(w)->visualItemRect(list(w)->item(1));
            QTest::mouseClick(list(w)->viewport(), Qt::LeftButton, {}, item.center());
            QCOMPARE(nameBox(w)->text(), QStringLiteral("샛별호"));
            uitest::click(w, QStringLiteral("cmd_close"));
            QVERIFY(!w->isVisible());
            seen = true;
        }));
        QVERIFY(seen);
        QVERIFY(m->isVisible());
        QVERIFY(messages().isEmpty());
    }
};

QTEST_MAIN(TestFrmShipAdd)
#include "tst_frm_ship_add.moc"
