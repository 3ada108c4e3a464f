// Layout of the game's save file VELTAR2.DAT and its item file ITEM.MES.
// Every offset, width, stride and count that the editor uses lives here.
//
// Per-slot offsets are relative to the slot base (slot × kSlotStride); header
// offsets are file offsets. Widths are given as width codes: the number of
// bytes less one for numbers, the reader's limit in bytes less one for texts.
//
// Record fields carry their offset inside the record; Record::field() turns a
// record number and a field into a slot-relative offset:
//     Slot_Base(cur_slot) + layout::char_record.field(c, layout::char_loyalty)
#pragma once

#include <QtGlobal>
#include <array>
#include <cstddef>

namespace layout {

// --- Files and slots --------------------------------------------------------
inline constexpr char kSaveFileName[] = "VELTAR2.DAT";
inline constexpr char kItemFileName[] = "ITEM.MES";

inline constexpr int kSlotCount = 10;
inline constexpr qint64 kSlotStride = 33340;

inline constexpr int kHeroCount = 6;          // characters 0 to 5 can be the hero
inline constexpr int kFleetPlaceCount = 10;   // places of one hero's fleet
inline constexpr int kPortCount = 130;
inline constexpr int kShipTypeCount = 25;
inline constexpr int kShipCount = 40;
inline constexpr int kCharCount = 120;
inline constexpr int kFleetMemberCount = 30;
inline constexpr int kOwnedItemCount = 20;
inline constexpr int kItemCount = 100;
inline constexpr int kNationCount = 6;        // nations 00 to 05 of relations and support

// An empty place of fleet_member and owned_item.
inline constexpr int kEmptyPlace = 255;
// hero_no of a slot without a hero.
inline constexpr int kNoHero = 255;
// The loyalty byte of a character 0 to 5 that is not the slot's hero.
inline constexpr int kNotHeroLoyalty = 50;
// A fleet place whose fleet_ship_no is this or more holds no ship.
inline constexpr int kFleetShipNoEmptyFrom = 39;
// hero_relation_xx is stored as relation + kRelationBias.
inline constexpr int kRelationBias = 100;
// char_nation is stored as kNationBase + nation index (6 = pirates).
inline constexpr int kNationBase = 96;

// One field: its offset (slot-relative, or inside its record) and width code.
struct Field {
    qint64 offset;
    qint32 width_code;
    constexpr qint32 bytes() const { return width_code + 1; }
};

// One text field: the reader's limit and the writer's field width differ for
// some texts. write_width_code is -1 for texts the editor never writes.
struct TextField {
    qint64 offset;
    qint32 width_code;        // reader limit in bytes, less one
    qint32 write_width_code;  // bytes the writer clears and fills, less one
};

// A run of like records: record i at base + stride × i.
struct Record {
    qint64 base;
    qint32 stride;
    qint32 count;
    constexpr qint64 at(int i) const { return base + qint64(stride) * i; }
    constexpr qint64 field(int i, Field f) const { return at(i) + f.offset; }
    constexpr qint64 field(int i, TextField f) const { return at(i) + f.offset; }
};

// --- Header (file offsets 1 to 150; read once per load, never written) -------
inline constexpr Record slot_header{1, 15, kSlotCount};
inline constexpr TextField slot_date{0, 15, -1};  // empty text: slot not in use
inline constexpr Field slot_port{12, 0};          // port number of port_name

// --- hero_info (slot-relative) ----------------------------------------------
inline constexpr Field hero_trade_famous{1613, 1};
inline constexpr Field hero_pirate_famous{1615, 1};
inline constexpr Field hero_adventure_famous{1617, 1};
inline constexpr Field hero_relation_00{1619, 0};
inline constexpr Field hero_relation_01{1620, 0};
inline constexpr Field hero_relation_02{1621, 0};
inline constexpr Field hero_relation_03{1622, 0};
inline constexpr Field hero_relation_04{1623, 0};
inline constexpr Field hero_relation_05{1624, 0};
inline constexpr std::array<Field, kNationCount> hero_relation{
    hero_relation_00, hero_relation_01, hero_relation_02,
    hero_relation_03, hero_relation_04, hero_relation_05};
inline constexpr Field hero_title{1626, 0};  // 0 to 9
inline constexpr Field hero_money{1697, 3};

// --- char_record: 120 records of 50 bytes ------------------------------------
inline constexpr Record char_record{1705, 50, kCharCount};
inline constexpr TextField char_f_name{0, 12, 12};
inline constexpr TextField char_l_name{13, 15, 12};  // read up to 16 bytes, written 13
inline constexpr Field char_leadership{28, 0};
inline constexpr Field char_seamanship{29, 0};
inline constexpr Field char_knowledge{30, 0};
inline constexpr Field char_intuition{31, 0};
inline constexpr Field char_courage{32, 0};
inline constexpr Field char_swordplay{33, 0};
inline constexpr Field char_charm{34, 0};
inline constexpr Field char_loyalty{35, 0};
inline constexpr Field char_nav_level{36, 0};
inline constexpr Field char_battle_level{37, 0};
inline constexpr Field char_nav_exp{38, 1};
inline constexpr Field char_battle_exp{40, 1};
inline constexpr Field char_age{42, 0};
inline constexpr Field char_skills{48, 0};  // bits: 16 surveying ... 1 negotiation
inline constexpr Field char_nation{49, 0};  // kNationBase + nation

// --- fleet_member and owned_item: 1-byte places ------------------------------
inline constexpr Record fleet_member{8638, 1, kFleetMemberCount};
inline constexpr Record owned_item{8698, 1, kOwnedItemCount};
inline constexpr Field place_byte{0, 0};  // the one field of both lists

// --- hero_fleet_block: 6 blocks, each starting with 10 fleet places ----------
inline constexpr Record hero_fleet_block{8772, 1316, kHeroCount};
// Places inside a block (base relative to the block's start).
inline constexpr Record fleet_place_record{0, 9, kFleetPlaceCount};
inline constexpr Field fleet_crew{0, 1};
inline constexpr Field fleet_cur_durability{2, 0};
inline constexpr Field fleet_max_durability{3, 0};
inline constexpr Field fleet_cur_turn{4, 0};
inline constexpr Field fleet_cur_prop{5, 0};
inline constexpr Field fleet_cannon{6, 0};
inline constexpr Field fleet_ship_no{7, 0};  // never written
inline constexpr Field fleet_cannon_type{8, 0};  // 16 + cannon type

// Slot-relative offset of field f of place `place` in hero `hero`'s block.
constexpr qint64 fleet_place_field(int hero, int place, Field f) {
    return hero_fleet_block.at(hero) + fleet_place_record.field(place, f);
}

// --- Ships -------------------------------------------------------------------
inline constexpr Record ship_state_record{18067, 30, kShipCount};
inline constexpr Field ship_condition{0, 0};
inline constexpr Field ship_figurehead{1, 0};  // 0 to 10

inline constexpr Record ship_record{19509, 25, kShipCount};
inline constexpr TextField ship_name{0, 15, 15};
inline constexpr Field ship_class{18, 0};
inline constexpr Field ship_arms_ratio{20, 0};
inline constexpr Field ship_crew_ratio{21, 0};
inline constexpr Field ship_max_cargo{23, 1};

// --- Ship types --------------------------------------------------------------
inline constexpr Record ship_type_names{20509, 25, kShipTypeCount};
inline constexpr TextField ship_type_name{0, 16, -1};

inline constexpr Record ship_type_record{21137, 12, kShipTypeCount};
inline constexpr Field ship_type_max_rev{0, 0};
inline constexpr Field ship_type_max_prop{1, 0};
inline constexpr Field ship_type_max_crew{2, 0};  // in tens
inline constexpr Field ship_type_min_crew{3, 0};
inline constexpr Field ship_type_max_carr{4, 1};
inline constexpr Field ship_type_max_cannon{6, 0};

// --- Ports -------------------------------------------------------------------
inline constexpr Record port_names{21439, 20, kPortCount};
inline constexpr TextField port_name{0, 15, -1};

inline constexpr Record port_record{24035, 37, kPortCount};
inline constexpr Field port_commerce_value{0, 1};
inline constexpr Field port_commerce_investment{2, 1};
inline constexpr Field port_industry_value{4, 1};
inline constexpr Field port_industry_investment{6, 1};
inline constexpr Field port_support_00{8, 0};
inline constexpr Field port_support_01{9, 0};
inline constexpr Field port_support_02{10, 0};
inline constexpr Field port_support_03{11, 0};
inline constexpr Field port_support_04{12, 0};
inline constexpr Field port_support_05{13, 0};
inline constexpr std::array<Field, kNationCount> port_support{
    port_support_00, port_support_01, port_support_02,
    port_support_03, port_support_04, port_support_05};

// --- Smallest save file --------------------------------------------------------
// The highest byte a load reads in a slot is port_support_05 of port 129.
inline constexpr qint64 kSlotBytesRead = port_record.field(kPortCount - 1, port_support_05) + 1;
static_assert(kSlotBytesRead == 28822);
// Length a save file needs when `highest_slot` is the highest slot in use.
constexpr qint64 Save_Length_Needed(int highest_slot) {
    return kSlotStride * highest_slot + kSlotBytesRead;
}

// The longest file a load reads. The game's save file holds at most ten
// slots (333,400 bytes) and its item file 12,400 bytes; this leaves room for
// bytes that another tool appends, while a file past it (not the game's) is
// refused before anything is allocated for it.
inline constexpr qint64 kLargestFileLength = qint64(4) << 20;
static_assert(kLargestFileLength > kSlotStride * kSlotCount);

// --- ITEM.MES ------------------------------------------------------------------
inline constexpr Record item_record{0, 124, kItemCount};
// The reader takes up to 125 bytes, so a full record reads one byte of the next.
inline constexpr TextField item_text{0, 124, -1};
inline constexpr qint64 kItemFileLength = qint64(item_record.stride) * item_record.count;

// --- The table runs of a load, in load order ---------------------------------
enum class RunTarget : quint8 {
    port_name, port_commerce_value, port_commerce_investment, port_industry_value,
    port_industry_investment, port_support_00, port_support_01, port_support_02,
    port_support_03, port_support_04, port_support_05,
    char_name_first, char_name_last,
    char_loyalty, char_leadership, char_seamanship, char_knowledge, char_intuition,
    char_courage, char_swordplay, char_charm, char_nav_level, char_battle_level,
    char_nav_exp, char_battle_exp, char_age, char_skills, char_nation,
    fleet_member,
    ship_type_name, ship_type_max_rev, ship_type_max_prop, ship_type_max_crew,
    ship_type_min_crew, ship_type_max_carr, ship_type_max_cannon,
    ship_name, ship_class, ship_arms_ratio, ship_crew_ratio, ship_max_cargo,
    ship_figurehead, ship_condition,
    fleet_crew, fleet_cur_durability, fleet_max_durability, fleet_cur_turn,
    fleet_cur_prop, fleet_cannon, fleet_ship_no, fleet_cannon_type,
};

// One table run: one field of every record of its kind, in every slot in use.
struct TableRun {
    RunTarget target;
    qint64 start;        // offset of entry 0's field from the slot base
    qint32 width_code;
    qint32 stride;       // record stride
    qint32 entries;      // last entry + 1
    bool numbers;        // false: texts
    qint8 hero;          // fleet runs: the hero's block; -1 otherwise
};

namespace detail {
constexpr TableRun num(RunTarget t, Record r, Field f) {
    return {t, r.base + f.offset, f.width_code, r.stride, r.count, true, -1};
}
constexpr TableRun txt(RunTarget t, Record r, TextField f) {
    return {t, r.base + f.offset, f.width_code, r.stride, r.count, false, -1};
}
constexpr TableRun fleet(RunTarget t, int hero, Field f) {
    return {t, hero_fleet_block.at(hero) + f.offset, f.width_code, fleet_place_record.stride,
            fleet_place_record.count, true, qint8(hero)};
}
}  // namespace detail

inline constexpr int kTableRunCount = 91;
// The hero test of the load comes right after this many runs.
inline constexpr int kRunsBeforeHeroTest = 28;

inline constexpr std::array<TableRun, kTableRunCount> kTableRuns = [] {
    using namespace detail;
    using T = RunTarget;
    std::array<TableRun, kTableRunCount> r{};
    std::size_t i = 0;
    r[i++] = txt(T::port_name, port_names, port_name);
    r[i++] = num(T::port_commerce_value, port_record, port_commerce_value);
    r[i++] = num(T::port_commerce_investment, port_record, port_commerce_investment);
    r[i++] = num(T::port_industry_value, port_record, port_industry_value);
    r[i++] = num(T::port_industry_investment, port_record, port_industry_investment);
    r[i++] = num(T::port_support_00, port_record, port_support_00);
    r[i++] = num(T::port_support_01, port_record, port_support_01);
    r[i++] = num(T::port_support_02, port_record, port_support_02);
    r[i++] = num(T::port_support_03, port_record, port_support_03);
    r[i++] = num(T::port_support_04, port_record, port_support_04);
    r[i++] = num(T::port_support_05, port_record, port_support_05);
    r[i++] = txt(T::char_name_first, char_record, char_f_name);
    r[i++] = txt(T::char_name_last, char_record, char_l_name);
    r[i++] = num(T::char_loyalty, char_record, char_loyalty);
    r[i++] = num(T::char_leadership, char_record, char_leadership);
    r[i++] = num(T::char_seamanship, char_record, char_seamanship);
    r[i++] = num(T::char_knowledge, char_record, char_knowledge);
    r[i++] = num(T::char_intuition, char_record, char_intuition);
    r[i++] = num(T::char_courage, char_record, char_courage);
    r[i++] = num(T::char_swordplay, char_record, char_swordplay);
    r[i++] = num(T::char_charm, char_record, char_charm);
    r[i++] = num(T::char_nav_level, char_record, char_nav_level);
    r[i++] = num(T::char_battle_level, char_record, char_battle_level);
    r[i++] = num(T::char_nav_exp, char_record, char_nav_exp);
    r[i++] = num(T::char_battle_exp, char_record, char_battle_exp);
    r[i++] = num(T::char_age, char_record, char_age);
    r[i++] = num(T::char_skills, char_record, char_skills);
    r[i++] = num(T::char_nation, char_record, char_nation);
    r[i++] = num(T::fleet_member, fleet_member, place_byte);
    r[i++] = txt(T::ship_type_name, ship_type_names, ship_type_name);
    r[i++] = num(T::ship_type_max_rev, ship_type_record, ship_type_max_rev);
    r[i++] = num(T::ship_type_max_prop, ship_type_record, ship_type_max_prop);
    r[i++] = num(T::ship_type_max_crew, ship_type_record, ship_type_max_crew);
    r[i++] = num(T::ship_type_min_crew, ship_type_record, ship_type_min_crew);
    r[i++] = num(T::ship_type_max_carr, ship_type_record, ship_type_max_carr);
    r[i++] = num(T::ship_type_max_cannon, ship_type_record, ship_type_max_cannon);
    r[i++] = txt(T::ship_name, ship_record, ship_name);
    r[i++] = num(T::ship_class, ship_record, ship_class);
    r[i++] = num(T::ship_arms_ratio, ship_record, ship_arms_ratio);
    r[i++] = num(T::ship_crew_ratio, ship_record, ship_crew_ratio);
    r[i++] = num(T::ship_max_cargo, ship_record, ship_max_cargo);
    r[i++] = num(T::ship_figurehead, ship_state_record, ship_figurehead);
    r[i++] = num(T::ship_condition, ship_state_record, ship_condition);
    for (int h = 0; h < kHeroCount; ++h) {
        r[i++] = fleet(T::fleet_crew, h, fleet_crew);
        r[i++] = fleet(T::fleet_cur_durability, h, fleet_cur_durability);
        r[i++] = fleet(T::fleet_max_durability, h, fleet_max_durability);
        r[i++] = fleet(T::fleet_cur_turn, h, fleet_cur_turn);
        r[i++] = fleet(T::fleet_cur_prop, h, fleet_cur_prop);
        r[i++] = fleet(T::fleet_cannon, h, fleet_cannon);
        r[i++] = fleet(T::fleet_ship_no, h, fleet_ship_no);
        r[i++] = fleet(T::fleet_cannon_type, h, fleet_cannon_type);
    }
    return r;
}();

// The hero test: the loyalty bytes of characters 0 to 5 (fills no table).
inline constexpr TableRun kHeroTestRun{RunTarget::char_loyalty, char_record.base + char_loyalty.offset,
                                       char_loyalty.width_code, char_record.stride, kHeroCount,
                                       true, -1};

// A few fixed points of the run list, checked at compile time.
static_assert(kTableRuns[11].target == RunTarget::char_name_first &&
              kTableRuns[12].target == RunTarget::char_name_last);
static_assert(kTableRuns[12].start == 1718 && kTableRuns[12].width_code == 15);
static_assert(kTableRuns[kRunsBeforeHeroTest].target == RunTarget::fleet_member);
static_assert(kTableRuns[29].start == 20509 && kTableRuns[29].width_code == 16);
static_assert(kTableRuns[43].start == 8772 && kTableRuns[90].start == 8780 + 1316 * 5);
static_assert(kHeroTestRun.start == 1740);
static_assert(port_names.field(kPortCount - 1, port_name) + 16 == port_record.base);

// --- Values of the fleet fields ------------------------------------------------
// fleet_cannon_type is stored as kCannonTypeBase + the cannon type (0 to 7).
inline constexpr int kCannonTypeBase = 16;
// ship_type_max_crew counts its crew in units of this many.
inline constexpr int kShipTypeCrewUnit = 10;

}  // namespace layout
