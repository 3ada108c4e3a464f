/*
 * Builds an invented game, a save image and an item file, that depends only on the list of slots
 * asked for, and can write it to a folder. Names are worked out from an index alone, while numbers
 * come from a generator seeded anew for each slot, so no slot influences another. The save and
 * item builders collect the fields and turn them into bytes. A marker file beside the save tells a
 * demo folder from a real game, and a save without that marker is not overwritten.
 */
#include "demo_game.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <numeric>

#include "save_builder.h"

namespace fixtures {
namespace {

using namespace layout;

// A small deterministic generator, so every demo folder is the same.
class Dice {
public:
    explicit Dice(quint32 seed) : state_(seed * 2654435761u + 1) {}
    // The state wraps modulo 2^32, where the low bits repeat in short cycles, so the lowest eight
    // are dropped. The remainder is taken by the size of the range: roll(-40, 40) has 81 outcomes.
    // low must not exceed high; with high one below low this would divide by zero.
    int roll(int low, int high) {  // low to high, both included
        state_ = state_ * 1664525u + 1013904223u;
        return low + int((state_ >> 8) % quint32(high - low + 1));
    }

private:
    quint32 state_;
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Words must be parted by exactly one blank, since two in a row would yield an empty name.
QStringList Split(const char* utf8) { return U(utf8).split(u' '); }

// The 20 first and 14 second syllables make 280 pairs, and remainder and quotient of idx pick one
// of each. Port 1 has idx 37, so it takes first[17], second[1] and suffix[1]: 타린포.
QString Port_Name(int p) {
    static const QStringList first = Split("바 다 마 사 아 자 하 가 나 라 소 모 도 로 보 이 키 타 파 미");
    static const QStringList second = Split("람 린 솔 온 윤 루 별 빛 섬 담 향 운 진 결");
    static const QStringList suffix = Split("항 포 나루");
    const int idx = (p * 37) % (first.size() * second.size());  // 37 is prime to 280: no repeats
    return first[idx % first.size()] + second[idx / first.size()] + suffix[p % suffix.size()];
}

QString Ship_Type_Name(int t) {
    // There are 25 names and the index does not wrap, so t must stay within 0 to 24. The blank
    // that ends a literal keeps its last word apart from the first word of the next literal.
    static const QStringList names = Split(
        "쪽배 돛단배 바람범선 큰바람범선 갈매기선 물총새선 상어선 고래선 거북범선 해오라기선 "
        "바다매선 쌍돛선 세돛선 너울선 깊은물선 파도가르개 은빛범선 금빛범선 별빛범선 안개선 "
        "새벽선 노을선 폭풍선 천둥선 용오름선");
    return names[t];
}

// Eight adjectives and five nouns give 40 names before they repeat. Ship 9 takes adjective[1] and
// noun[1]: 붉은바람호.
QString Ship_Name(int s) {
    static const QStringList adjective = Split("푸른 붉은 하얀 검은 은빛 금빛 새벽 노을");
    static const QStringList noun = Split("물결 바람 갈매기 돌고래 샛별");
    return adjective[s % adjective.size()] + noun[s / adjective.size() % noun.size()] + U("호");
}

// The second syllable changes after each run of 12 characters, so 120 names pass before one
// returns. Character 13 is 도린.
QString Given_Name(int c) {
    static const QStringList first = Split("하 도 서 지 우 민 태 세 유 은 재 라");
    static const QStringList second = Split("윤 린 온 결 진 율 빈 솔 한 별");
    return first[c % first.size()] + second[c / first.size() % second.size()];
}

// Steps of 5 through 13 names reach every name before one repeats, and neighbours in the list of
// characters get different ones.
QString Family_Name(int c) {
    static const QStringList names = Split("한 서 윤 강 백 류 남궁 진 채 도 설 온 황보");
    return names[(c * 5) % names.size()];
}

// The year follows the slot and the month moves on by five, wrapping after December: slot 4 gives
// 1525 and month 20 % 12 + 1 = 9.
QString Date(int slot) {
    return QStringLiteral("%1").arg(1521 + slot) + U("년 ") + QString::number(1 + (slot * 5) % 12) +
           U("월");
}

// The hero of each demo slot: the first character of 0 to 5 not at loyalty 50.
int Hero_Of(int slot) { return (slot * 2 + slot / 2) % kHeroCount; }

// The seed comes from the slot number, so a slot has the same content whichever others are filled.
// The values depend on the order of the rolls: adding, removing or moving one changes what is
// drawn after it in the slot.
void Fill_Slot(SaveBuilder& b, int s) {
    Dice dice(quint32(s) + 7);
    b.slot(s, Date(s), dice.roll(0, kPortCount - 1));

    const int hero = Hero_Of(s);
    b.number(s, hero_trade_famous, quint32(dice.roll(0, 5000)))
        .number(s, hero_pirate_famous, quint32(dice.roll(0, 3000)))
        .number(s, hero_adventure_famous, quint32(dice.roll(0, 4000)))
        .number(s, hero_title, quint32(dice.roll(0, 9)))
        .number(s, hero_money, quint32(dice.roll(10000, 5000000)));
    // A relation can be negative, so the bias is added before the conversion to unsigned.
    for (const Field f : hero_relation)
        b.number(s, f, quint32(kRelationBias + dice.roll(-40, 40)));

    for (int c = 0; c < kCharCount; ++c) {
        b.text(s, char_record, c, char_f_name, Given_Name(c))
            .text(s, char_record, c, char_l_name, Family_Name(c));
        for (const Field f : {char_leadership, char_seamanship, char_knowledge, char_intuition,
                              char_courage, char_swordplay, char_charm})
            b.number(s, char_record, c, f, quint32(dice.roll(30, 100)));
        // Rolled for heroes too, though the next line replaces their value, so the choice of hero
        // does not shift the later rolls of this loop.
        int loyalty = dice.roll(40, 100);
        if (c < kHeroCount) loyalty = c == hero ? 100 : kNotHeroLoyalty;
        b.number(s, char_record, c, char_loyalty, quint32(loyalty))
            .number(s, char_record, c, char_nav_level, quint32(dice.roll(1, 30)))
            .number(s, char_record, c, char_battle_level, quint32(dice.roll(1, 30)))
            .number(s, char_record, c, char_nav_exp, quint32(dice.roll(0, 60000)))
            .number(s, char_record, c, char_battle_exp, quint32(dice.roll(0, 60000)))
            .number(s, char_record, c, char_age, quint32(dice.roll(18, 60)))
            .number(s, char_record, c, char_skills, quint32(dice.roll(0, 31)))
            .number(s, char_record, c, char_nation, quint32(kNationBase + dice.roll(0, 6)));
    }

    // Fleet members: a few characters after the heroes, the rest empty.
    const int members = 4 + s % 5;
    // Members are consecutive characters starting after the heroes, and the start moves by three
    // per slot. Slot 1 has five members, characters 9 to 13.
    for (int i = 0; i < kFleetMemberCount; ++i)
        b.number(s, fleet_member, i, place_byte,
                 quint32(i < members ? kHeroCount + s * 3 + i : kEmptyPlace));
    // Owned items: a handful, the rest empty.
    for (int i = 0; i < kOwnedItemCount; ++i)
        b.number(s, owned_item, i, place_byte,
                 quint32(i < 3 + s % 4 ? (s * 11 + i * 17) % kItemCount : kEmptyPlace));

    // Each hero's fleet: ships h × 6 onward at the first places, the rest empty.
    for (int h = 0; h < kHeroCount; ++h) {
        // At most five ships per hero, while the numbers are spaced six apart, so no ship belongs
        // to two fleets. Hero 4 as the slot's hero owns ships 24 to 28.
        const int ships = h == hero ? 5 : 1 + h % 3;
        for (int k = 0; k < kFleetPlaceCount; ++k) {
            const auto at = [&](Field f) { return fleet_place_field(h, k, f); };
            const bool taken = k < ships;
            // Drawn ahead of the other fields because it is the upper limit for the current
            // durability, whose lower limit of 20 is always below it.
            const int max_durability = dice.roll(40, 100);
            // An empty place holds zeros, except for the cannon type and the ship number. The
            // latter needs kEmptyPlace because 0 is a real ship, the first of hero 0.
            b.number(s, at(fleet_crew), fleet_crew.width_code, quint32(taken ? dice.roll(20, 300) : 0))
                .number(s, at(fleet_cur_durability), 0, quint32(taken ? dice.roll(20, max_durability) : 0))
                .number(s, at(fleet_max_durability), 0, quint32(taken ? max_durability : 0))
                .number(s, at(fleet_cur_turn), 0, quint32(taken ? dice.roll(10, 60) : 0))
                .number(s, at(fleet_cur_prop), 0, quint32(taken ? dice.roll(10, 60) : 0))
                .number(s, at(fleet_cannon), 0, quint32(taken ? dice.roll(4, 40) : 0))
                .number(s, at(fleet_ship_no), 0, quint32(taken ? h * 6 + k : kEmptyPlace))
                .number(s, at(fleet_cannon_type), 0, quint32(16 + dice.roll(0, 7)));
        }
    }

    // The class is rolled within the ship types, so each ship refers to an entry of the type table
    // filled next.
    for (int i = 0; i < kShipCount; ++i) {
        b.number(s, ship_state_record, i, ship_condition, quint32(dice.roll(30, 100)))
            .number(s, ship_state_record, i, ship_figurehead, quint32(dice.roll(0, 10)))
            .text(s, ship_record, i, ship_name, Ship_Name(i))
            .number(s, ship_record, i, ship_class, quint32(dice.roll(0, kShipTypeCount - 1)))
            .number(s, ship_record, i, ship_arms_ratio, quint32(dice.roll(0, 100)))
            .number(s, ship_record, i, ship_crew_ratio, quint32(dice.roll(0, 100)))
            .number(s, ship_record, i, ship_max_cargo, quint32(dice.roll(100, 900)));
    }

    for (int t = 0; t < kShipTypeCount; ++t) {
        b.text(s, ship_type_names, t, ship_type_name, Ship_Type_Name(t))
            .number(s, ship_type_record, t, ship_type_max_rev, quint32(dice.roll(20, 60)))
            .number(s, ship_type_record, t, ship_type_max_prop, quint32(dice.roll(20, 60)))
            .number(s, ship_type_record, t, ship_type_max_crew, quint32(dice.roll(2, 40)))
            .number(s, ship_type_record, t, ship_type_min_crew, quint32(dice.roll(5, 50)))
            .number(s, ship_type_record, t, ship_type_max_carr, quint32(dice.roll(50, 1000)))
            .number(s, ship_type_record, t, ship_type_max_cannon, quint32(dice.roll(4, 60)));
    }

    for (int p = 0; p < kPortCount; ++p) {
        b.text(s, port_names, p, port_name, Port_Name(p))
            .number(s, port_record, p, port_commerce_value, quint32(dice.roll(100, 2000)))
            .number(s, port_record, p, port_commerce_investment, quint32(dice.roll(0, 60000)))
            .number(s, port_record, p, port_industry_value, quint32(dice.roll(100, 2000)))
            .number(s, port_record, p, port_industry_investment, quint32(dice.roll(0, 60000)));
        for (const Field f : port_support) b.number(s, port_record, p, f, quint32(dice.roll(0, 100)));
    }
}

// A description that fits the item the catalogue lists at `i`: the kind of
// thing it is, then one of that kind's remarks. The catalogue's order groups
// its items by kind (blades first, then armour, instruments, papers, ...).
QString Item_Text(int i) {
    struct Kind {
        int last;  // the last item number of the kind
        const char* what;
        const char* remarks[3];
    };
    // Must stay sorted by last, as the first entry that reaches i wins. Item 17 passes 15 and
    // stops at 19, the armour, with remark 17 % 3 = 2. The remark follows the item number, not the
    // place within the kind.
    static const Kind kinds[] = {
        {15, "날이 잘 선 칼이다.",
         {"싸움에서 손에 잘 맞는다.", "이름 모를 장인이 벼렸다.", "먼 나라 항구에서 비싸게 팔린다."}},
        {19, "몸을 감싸는 갑옷이다.",
         {"싸움에서 몸을 지켜 준다.", "무겁지만 튼튼하다.", "녹슬지 않게 기름을 먹였다."}},
        {24, "바다에서 쓰는 항해 도구이다.",
         {"길을 잃지 않게 도와 준다.", "항해사의 눈을 밝게 해 준다.", "배의 자리를 알려 준다."}},
        {25, "배에 사는 고양이다.", {"창고의 쥐를 잡아 준다.", "선원들이 귀여워한다.", "폭풍을 먼저 안다고 한다."}},
        {26, "커다란 칼이다.", {"싸움에서 손에 잘 맞는다.", "이름 모를 장인이 벼렸다.", "왕궁에 바치면 칭찬을 받는다."}},
        {27, "바다에서 쓰는 항해 도구이다.", {"항해사의 눈을 밝게 해 준다.", "멀리 있는 배를 보여 준다.", "선장의 자랑거리이다."}},
        {28, "비어 있는 자리이다.", {"아무것도 아니다.", "쓰이지 않는다.", "아무 힘도 없다."}},
        {34, "나라가 내준 사략 허가서이다.",
         {"적국의 배를 잡아도 벌을 받지 않는다.", "해군이 눈감아 준다.", "잃어버리면 안 된다."}},
        {40, "항구에 내는 세금을 면해 주는 증서이다.",
         {"상인들이 탐내는 물건이다.", "교역의 이익이 커진다.", "관리에게 보이면 된다."}},
        {47, "항해에 쓸모 있는 물건이다.",
         {"선원들의 사기를 높여 준다.", "긴 항해에서 몸을 지켜 준다.", "성직자가 축복했다."}},
        {49, "비어 있는 자리이다.", {"아무것도 아니다.", "쓰이지 않는다.", "아무 힘도 없다."}},
        {69, "귀부인들이 탐내는 장신구이다.",
         {"왕궁에 바치면 칭찬을 받는다.", "먼 나라 항구에서 비싸게 팔린다.", "값진 선물이 된다."}},
        {70, "나라의 보물이다.", {"왕궁에 바치면 칭찬을 받는다.", "값을 매길 수 없다.", "잘 지켜야 한다."}},
        {78, "전설로 전해지는 무구이다.",
         {"싸움에서 큰 힘이 된다.", "오래전 해적이 숨겨 두었다고 한다.", "주인을 고른다고 한다."}},
        {79, "비어 있는 자리이다.", {"아무것도 아니다.", "쓰이지 않는다.", "아무 힘도 없다."}},
        {89, "보물이 있는 곳을 그린 지도이다.",
         {"오래전 해적이 그렸다고 한다.", "글씨가 반쯤 지워졌다.", "어느 섬을 가리킨다."}},
        {99, "전설로 전해지는 보물이다.",
         {"오래전 해적이 숨겨 두었다고 한다.", "왕궁에 바치면 칭찬을 받는다.", "값을 매길 수 없다."}},
    };
    for (const Kind& kind : kinds)
        if (i <= kind.last) return U(kind.what) + u' ' + U(kind.remarks[i % 3]);
    // Item numbers above 99 get an empty text.
    return {};
}

const QString kMarkerName = QStringLiteral(".tidewright-demo");

}  // namespace

// Leaves gaps, so the demo shows empty rows between used ones. The text-fit tests open slot 1,
// which has to stay in the list.
std::vector<int> Demo_Slots() { return {0, 1, 4}; }

std::vector<int> All_Slots() {
    std::vector<int> slot_list(layout::kSlotCount);
    std::iota(slot_list.begin(), slot_list.end(), 0);
    return slot_list;
}

// Slots missing from the list are left as the builder starts them; an empty list fills none.
QByteArray Demo_Save(const std::vector<int>& slot_list) {
    SaveBuilder b;
    for (const int s : slot_list) Fill_Slot(b, s);
    return b.build();
}

QByteArray Demo_Items() {
    ItemBuilder b;
    for (int i = 0; i < kItemCount; ++i) b.text(i, Item_Text(i));
    return b.build();
}

// Returns false with the reason in error, which may be null for the messages set here. The check
// for a foreign save comes before any writing, so a refused folder is left untouched.
bool Write_Demo_Folder(const QString& folder, const std::vector<int>& slot_list, QString* error) {
    const QDir dir(folder);
    if (dir.exists(QString::fromLatin1(kSaveFileName)) && !dir.exists(kMarkerName)) {
        if (error)
            *error = QStringLiteral("%1 already holds a save file that is not a demo; not overwritten")
                         .arg(QDir::toNativeSeparators(dir.absolutePath()));
        return false;
    }
    if (!Write_Folder(folder, Demo_Save(slot_list), Demo_Items(), QString::fromLatin1(kSaveFileName),
                      QString::fromLatin1(kItemFileName), error))
        return false;
    // Written last, so a failed folder write adds no marker. Its presence is what lets a later
    // call replace the demo; the text inside is not read here.
    QFile marker(dir.filePath(kMarkerName));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("demo game folder\n") < 0) {
        if (error) *error = QStringLiteral("cannot write %1").arg(marker.fileName());
        return false;
    }
    return true;
}

}  // namespace fixtures
