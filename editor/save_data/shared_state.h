// The editor's shared state: the two file images, the item texts, the slot
// flags, every slot's hero, the per-slot tables and the ten slot-row texts.
// One instance (state()) is used by every window. A load reads everything
// of the new folder first and changes the state only when every step has
// succeeded, so a failed load leaves the earlier one whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <vector>

#include "save_layout.h"

namespace mod_public {

// Tables are indexed [entry][slot]; the fleet-place tables [place][slot][hero].
template <typename T, std::size_t Entries>
using SlotTable = std::array<std::array<T, layout::kSlotCount>, Entries>;
template <typename T>
using FleetTable =
    std::array<std::array<std::array<T, layout::kHeroCount>, layout::kSlotCount>,
               layout::kFleetPlaceCount>;

struct Tables {
    // Ports
    SlotTable<QString, layout::kPortCount> port_name{};
    SlotTable<qint32, layout::kPortCount> port_commerce_value{}, port_commerce_investment{},
        port_industry_value{}, port_industry_investment{};
    SlotTable<qint32, layout::kPortCount> port_support_00{}, port_support_01{}, port_support_02{},
        port_support_03{}, port_support_04{}, port_support_05{};
    // Ship types
    SlotTable<QString, layout::kShipTypeCount> ship_type_name{};
    SlotTable<qint32, layout::kShipTypeCount> ship_type_max_rev{}, ship_type_max_prop{},
        ship_type_max_crew{}, ship_type_min_crew{}, ship_type_max_carr{}, ship_type_max_cannon{};
    // Ships
    SlotTable<QString, layout::kShipCount> ship_name{};
    SlotTable<qint32, layout::kShipCount> ship_class{}, ship_arms_ratio{}, ship_crew_ratio{},
        ship_max_cargo{}, ship_condition{}, ship_figurehead{};
    // Fleet places of the six heroes
    FleetTable<qint32> fleet_crew{}, fleet_cur_durability{}, fleet_max_durability{},
        fleet_cur_turn{}, fleet_cur_prop{}, fleet_cannon{}, fleet_ship_no{}, fleet_cannon_type{};
    // Characters
    SlotTable<QString, layout::kCharCount> char_name{};
    SlotTable<qint32, layout::kCharCount> char_leadership{}, char_seamanship{}, char_knowledge{},
        char_intuition{}, char_courage{}, char_swordplay{}, char_charm{}, char_loyalty{},
        char_nav_level{}, char_battle_level{}, char_nav_exp{}, char_battle_exp{}, char_age{},
        char_skills{}, char_nation{};
    // Fleet members
    SlotTable<qint16, layout::kFleetMemberCount> fleet_member{};

    friend bool operator==(const Tables&, const Tables&) = default;
};

// The three texts of one slot row of the save-select window.
struct SlotRow {
    QString date;  // column 1, lbl_save_data
    QString port;  // column 2, lbl_save_data1
    QString hero;  // column 3, lbl_save_data2

    friend bool operator==(const SlotRow&, const SlotRow&) = default;
};

// Everything one load fills; replaced by the next successful load (the table
// entries of slots that the new file leaves empty keep what they held).
struct LoadedState {
    QByteArray save_bytes;
    QByteArray mes_bytes;
    QString save_file_name = QString::fromLatin1(layout::kSaveFileName);  // name as found on disk
    QStringList item_texts;
    QString slot_flags;
    std::array<qint16, layout::kSlotCount> hero_no{};
    Tables tables;
    std::array<SlotRow, layout::kSlotCount> rows;

    friend bool operator==(const LoadedState&, const LoadedState&) = default;
};

struct SharedState : LoadedState {
    QString save_path;    // folder the saves write to, ends in "/"
    QString reload_path;  // folder the save-select window reloads, ends in "/"
    qint16 cur_slot = 0;
};

// The one instance every window uses.
SharedState& state();

// Slot base of slot `slot`.
constexpr qint64 Slot_Base(int slot) { return qint64(slot) * layout::kSlotStride; }

// Slots in use, indexed by slot.
using SlotsInUse = std::array<bool, layout::kSlotCount>;

// The 91 table runs of one load, in two steps. Read() makes every run over
// the slots in use of `image` and keeps the texts that differ from `current`
// (a text equal to the same entry's in the slot in use before shares it, as
// the names of ports, ship types and most characters are the same in every
// slot);
// a field outside the image throws CodecError (Kind::Range) and nothing is
// kept. Take_Over() then sets every entry of every slot in use of `tables`
// (which must still hold what `current` held) and cannot fail. Entries of
// slots not in use are never touched.
class TableRuns {
public:
    void Read(const QByteArray& image, const SlotsInUse& used, const Tables& current);
    void Take_Over(Tables& tables);
    // Between the two: the text that entry `entry` of text table `table`
    // (port_name, ship_type_name, ship_name, or char_name as char_name_first)
    // will hold in `slot` after Take_Over().
    const QString& Text(const Tables& current, layout::RunTarget table, int entry, int slot) const;

    struct TextChange {
        layout::RunTarget table;  // port_name, ship_type_name, ship_name or char_name_first
        qint16 entry;
        qint16 slot;
        QString text;
    };
    // An entry that takes the text the same entry has in an earlier slot.
    struct SharedText {
        layout::RunTarget table;
        qint16 entry;
        qint16 slot;
        qint16 from_slot;
    };

private:
    QByteArray image_;
    SlotsInUse used_{};
    std::vector<TextChange> changes_;  // new texts
    std::vector<SharedText> shared_;   // applied after changes_, in order
};

}  // namespace mod_public
