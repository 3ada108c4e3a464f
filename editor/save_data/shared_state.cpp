#include "shared_state.h"

#include <QVarLengthArray>
#include <cstring>

#include "mod_public.h"

namespace mod_public {

SharedState& state() {
    static SharedState instance;
    return instance;
}

namespace {

using layout::RunTarget;
using layout::TableRun;

// Checks the span of a whole numbers run in one slot and answers its first byte.
const uchar* Checked_Run(const QByteArray& image, qint64 base, const TableRun& run) {
    const qint64 last = base + qint64(run.stride) * (run.entries - 1) + run.width_code;
    Number_Read(image, base, 0);  // throws when the run starts outside the image
    Number_Read(image, last, 0);  // ... or ends outside it
    return reinterpret_cast<const uchar*>(image.constData()) + base;
}

// Reads the `entries` unsigned fields of width code W from p on, stride apart.
template <int W, typename Put>
inline void Read_Fields(const uchar* p, qint32 stride, qint32 entries, Put put) {
    for (qint32 e = 0; e < entries; ++e, p += stride) {
        quint32 v = p[0];
        if constexpr (W >= 1) v |= quint32(p[1]) << 8;
        if constexpr (W >= 3) v |= quint32(p[2]) << 16 | quint32(p[3]) << 24;
        put(e, v);
    }
}

template <typename Table>
void Fill_Numbers(Table& table, const QByteArray& image, const TableRun& run,
                  const SlotsInUse& used) {
    const qint32 stride = run.stride;
    const qint32 entries = run.entries;
    const int hero = run.hero;
    for (int s = 0; s < layout::kSlotCount; ++s) {
        if (!used[s]) continue;
        const uchar* p = Checked_Run(image, Slot_Base(s) + run.start, run);
        const auto put = [&table, s, hero](qint32 e, quint32 v) {
            using Cell = typename Table::value_type::value_type;
            if constexpr (std::is_same_v<Cell, qint32>)
                table[e][s] = qint32(v);
            else if constexpr (std::is_same_v<Cell, qint16>)
                table[e][s] = qint16(v);
            else
                table[e][s][hero] = qint32(v);  // fleet tables: [place][slot][hero]
        };
        switch (run.width_code) {
        case 0: Read_Fields<0>(p, stride, entries, put); break;
        case 1: Read_Fields<1>(p, stride, entries, put); break;
        default: Read_Fields<3>(p, stride, entries, put); break;
        }
    }
}

// Stores a decoded text, keeping the entry's string when it already holds it.
inline void Store_Text(QString& entry, const char16_t* units, qsizetype n) {
    if (entry.size() == n && std::memcmp(entry.utf16(), units, sizeof(char16_t) * n) == 0) return;
    entry = QString(reinterpret_cast<const QChar*>(units), n);
}

template <typename Table>
void Fill_Texts(Table& table, const QByteArray& image, const TableRun& run,
                const SlotsInUse& used) {
    QVarLengthArray<char16_t, 64> buf(run.width_code + 2);
    for (int s = 0; s < layout::kSlotCount; ++s) {
        if (!used[s]) continue;
        qint64 a = Slot_Base(s) + run.start;
        for (int e = 0; e < run.entries; ++e, a += run.stride)
            Store_Text(table[e][s], buf.data(), Text_Decode(image, a, run.width_code, buf.data()));
    }
}

// char_name: the first name, one blank and the last name (also when empty).
void Fill_Char_Names(Tables& t, const QByteArray& image, const TableRun& first_run,
                     const TableRun& last_run, const SlotsInUse& used) {
    QVarLengthArray<char16_t, 64> buf(first_run.width_code + last_run.width_code + 5);
    for (int s = 0; s < layout::kSlotCount; ++s) {
        if (!used[s]) continue;
        for (int e = 0; e < first_run.entries; ++e) {
            const qint64 base = Slot_Base(s) + qint64(first_run.stride) * e;
            qsizetype n = Text_Decode(image, base + first_run.start, first_run.width_code, buf.data());
            buf[n++] = u' ';
            n += Text_Decode(image, base + last_run.start, last_run.width_code, buf.data() + n);
            Store_Text(t.char_name[e][s], buf.data(), n);
        }
    }
}

void Make_Run(Tables& t, const QByteArray& image, const SlotsInUse& used, const TableRun& run) {
#define TW_NUMBERS(name) \
    case RunTarget::name: Fill_Numbers(t.name, image, run, used); return;
#define TW_TEXTS(name) \
    case RunTarget::name: Fill_Texts(t.name, image, run, used); return;
    switch (run.target) {
        TW_TEXTS(port_name)
        TW_NUMBERS(port_commerce_value)
        TW_NUMBERS(port_commerce_investment)
        TW_NUMBERS(port_industry_value)
        TW_NUMBERS(port_industry_investment)
        TW_NUMBERS(port_support_00)
        TW_NUMBERS(port_support_01)
        TW_NUMBERS(port_support_02)
        TW_NUMBERS(port_support_03)
        TW_NUMBERS(port_support_04)
        TW_NUMBERS(port_support_05)
        case RunTarget::char_name_first:
        case RunTarget::char_name_last: return;  // made together by Table_Runs_Make
        TW_NUMBERS(char_loyalty)
        TW_NUMBERS(char_leadership)
        TW_NUMBERS(char_seamanship)
        TW_NUMBERS(char_knowledge)
        TW_NUMBERS(char_intuition)
        TW_NUMBERS(char_courage)
        TW_NUMBERS(char_swordplay)
        TW_NUMBERS(char_charm)
        TW_NUMBERS(char_nav_level)
        TW_NUMBERS(char_battle_level)
        TW_NUMBERS(char_nav_exp)
        TW_NUMBERS(char_battle_exp)
        TW_NUMBERS(char_age)
        TW_NUMBERS(char_skills)
        TW_NUMBERS(char_nation)
        TW_NUMBERS(fleet_member)
        TW_TEXTS(ship_type_name)
        TW_NUMBERS(ship_type_max_rev)
        TW_NUMBERS(ship_type_max_prop)
        TW_NUMBERS(ship_type_max_crew)
        TW_NUMBERS(ship_type_min_crew)
        TW_NUMBERS(ship_type_max_carr)
        TW_NUMBERS(ship_type_max_cannon)
        TW_TEXTS(ship_name)
        TW_NUMBERS(ship_class)
        TW_NUMBERS(ship_arms_ratio)
        TW_NUMBERS(ship_crew_ratio)
        TW_NUMBERS(ship_max_cargo)
        TW_NUMBERS(ship_figurehead)
        TW_NUMBERS(ship_condition)
        TW_NUMBERS(fleet_crew)
        TW_NUMBERS(fleet_cur_durability)
        TW_NUMBERS(fleet_max_durability)
        TW_NUMBERS(fleet_cur_turn)
        TW_NUMBERS(fleet_cur_prop)
        TW_NUMBERS(fleet_cannon)
        TW_NUMBERS(fleet_ship_no)
        TW_NUMBERS(fleet_cannon_type)
    }
#undef TW_NUMBERS
#undef TW_TEXTS
}

}  // namespace

void Table_Runs_Make(Tables& tables, const QByteArray& image, const SlotsInUse& used, int first,
                     int last) {
    for (int i = first; i < last; ++i) {
        const TableRun& run = layout::kTableRuns[i];
        if (run.target == RunTarget::char_name_first && i + 1 < last &&
            layout::kTableRuns[i + 1].target == RunTarget::char_name_last)
            Fill_Char_Names(tables, image, run, layout::kTableRuns[i + 1], used);
        else
            Make_Run(tables, image, used, run);
    }
}

}  // namespace mod_public
