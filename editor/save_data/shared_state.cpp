#include "shared_state.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <tuple>

#include "mod_public.h"

namespace mod_public {

SharedState& state() {
    static SharedState instance;
    return instance;
}

namespace {

using layout::RunTarget;
using layout::TableRun;

// Every numbers run's target, by the name it shares with its table.
#define TW_NUMBER_TABLES(X)                                                                     \
    X(port_commerce_value) X(port_commerce_investment) X(port_industry_value)                    \
    X(port_industry_investment) X(port_support_00) X(port_support_01) X(port_support_02)          \
    X(port_support_03) X(port_support_04) X(port_support_05) X(char_loyalty) X(char_leadership)  \
    X(char_seamanship) X(char_knowledge) X(char_intuition) X(char_courage) X(char_swordplay)      \
    X(char_charm) X(char_nav_level) X(char_battle_level) X(char_nav_exp) X(char_battle_exp)      \
    X(char_age) X(char_skills) X(char_nation) X(fleet_member) X(ship_type_max_rev)               \
    X(ship_type_max_prop) X(ship_type_max_crew) X(ship_type_min_crew) X(ship_type_max_carr)      \
    X(ship_type_max_cannon) X(ship_class) X(ship_arms_ratio) X(ship_crew_ratio) X(ship_max_cargo) \
    X(ship_figurehead) X(ship_condition) X(fleet_crew) X(fleet_cur_durability)                   \
    X(fleet_max_durability) X(fleet_cur_turn) X(fleet_cur_prop) X(fleet_cannon) X(fleet_ship_no)  \
    X(fleet_cannon_type)

// First byte of a run in slot s, after checking that the whole run lies
// inside the image.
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

// Stores a numbers run of a checked image into its table, for the slots in use.
template <typename Table>
void Store_Numbers(Table& table, const QByteArray& image, const TableRun& run,
                   const SlotsInUse& used) {
    const qint32 stride = run.stride;
    const qint32 entries = run.entries;
    const int hero = run.hero;
    for (int s = 0; s < layout::kSlotCount; ++s) {
        if (!used[s]) continue;
        const uchar* p =
            reinterpret_cast<const uchar*>(image.constData()) + Slot_Base(s) + run.start;
        const auto put = [&](qint32 e, quint32 v) {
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

void Store_Numbers(Tables& t, const QByteArray& image, const TableRun& run,
                   const SlotsInUse& used) {
    switch (run.target) {
#define TW_STORE(name) \
    case RunTarget::name: Store_Numbers(t.name, image, run, used); return;
        TW_NUMBER_TABLES(TW_STORE)
#undef TW_STORE
    default: return;  // texts runs
    }
}

bool Same_Text(const QString& entry, const char16_t* units, qsizetype n) {
    return entry.size() == n && std::memcmp(entry.constData(), units, sizeof(char16_t) * n) == 0;
}

// Collects the texts of one texts run that differ from the current tables.
class TextReader {
public:
    TextReader(const QByteArray& image, const SlotsInUse& used,
               std::vector<TableRuns::TextChange>& changes, std::vector<TableRuns::SharedText>& shared)
        : image_(image), used_(used), changes_(changes), shared_(shared) {}

    template <typename Table>
    void Run(const Table& current, const TableRun& run) {
        QVarLengthArray<char16_t, 64> buf(run.width_code + 2);
        Slots seen(current.size());
        for (int s = 0; s < layout::kSlotCount; ++s) {
            if (!used_[s]) continue;
            const qint64 slot_start = Slot_Base(s) + run.start;
            for (int e = 0; e < run.entries; ++e) {
                const qint64 a = slot_start + qint64(run.stride) * e;
                if (seen.previous >= 0 &&
                    Same_Bytes(a, Slot_Base(seen.previous) + run.start + qint64(run.stride) * e,
                               run.width_code)) {
                    Keep_Previous(current, seen, run.target, e, s);
                    continue;
                }
                const qsizetype n = Text_Decode(image_, a, run.width_code, buf.data());
                Keep(current, seen, run.target, e, s, buf.data(), n);
            }
            seen.previous = s;
        }
    }

    // char_name: the first name, one blank and the last name (also when empty).
    void Names(const SlotTable<QString, layout::kCharCount>& current, const TableRun& first,
               const TableRun& last) {
        QVarLengthArray<char16_t, 64> buf(first.width_code + last.width_code + 5);
        Slots seen(current.size());
        for (int s = 0; s < layout::kSlotCount; ++s) {
            if (!used_[s]) continue;
            for (int e = 0; e < first.entries; ++e) {
                const qint64 base = Slot_Base(s) + qint64(first.stride) * e;
                const qint64 before = base - Slot_Base(s) + Slot_Base(seen.previous);
                if (seen.previous >= 0 &&
                    Same_Bytes(base + first.start, before + first.start, first.width_code) &&
                    Same_Bytes(base + last.start, before + last.start, last.width_code)) {
                    Keep_Previous(current, seen, RunTarget::char_name_first, e, s);
                    continue;
                }
                qsizetype n = Text_Decode(image_, base + first.start, first.width_code, buf.data());
                buf[n++] = u' ';
                n += Text_Decode(image_, base + last.start, last.width_code, buf.data() + n);
                Keep(current, seen, RunTarget::char_name_first, e, s, buf.data(), n);
            }
            seen.previous = s;
        }
    }

private:
    // The slot in use read before, and where each entry's text for it stands:
    // in changes_ (index), or in the current table at slot `slot`.
    struct Final {
        qsizetype change = -1;
        int slot = -1;
    };
    struct Slots {
        explicit Slots(std::size_t entries) : final(entries) {}
        int previous = -1;
        std::vector<Final> final;
    };

    template <typename Table>
    const QString& Final_Text(const Table& current, const Final& f, int e) const {
        return f.change >= 0 ? changes_[f.change].text : current[e][f.slot];
    }

    template <typename Table>
    void Keep(const Table& current, Slots& seen, RunTarget table, int e, int s,
              const char16_t* units, qsizetype n) {
        Final& final = seen.final[e];
        if (Same_Text(current[e][s], units, n)) {
            final = {-1, s};
            return;
        }
        if (seen.previous >= 0 && Same_Text(Final_Text(current, final, e), units, n)) {
            shared_.push_back({table, qint16(e), qint16(s), qint16(seen.previous)});
            return;
        }
        final = {qsizetype(changes_.size()), s};
        changes_.push_back({table, qint16(e), qint16(s),
                            QString(reinterpret_cast<const QChar*>(units), n)});
    }

    // The field holds the same bytes as in the slot read before: the same
    // text, without decoding it again.
    template <typename Table>
    void Keep_Previous(const Table& current, Slots& seen, RunTarget table, int e, int s) {
        Final& final = seen.final[e];
        const QString& before = Final_Text(current, final, e);
        const QString& entry = current[e][s];
        if ((entry.constData() == before.constData() && entry.size() == before.size()) ||
            entry == before) {
            final = {-1, s};
            return;
        }
        shared_.push_back({table, qint16(e), qint16(s), qint16(seen.previous)});
    }

    // True when the bytes that a text field of width code w may read (w + 2,
    // a trail byte past its limit included) are the same at a and at b, both
    // inside the image.
    bool Same_Bytes(qint64 a, qint64 b, qint32 w) const {
        const qint64 length = qint64(w) + 2;
        const qint64 size = image_.size();
        if (a < 0 || b < 0 || a > size - length || b > size - length) return false;
        return std::memcmp(image_.constData() + a, image_.constData() + b, std::size_t(length)) == 0;
    }

    const QByteArray& image_;
    const SlotsInUse& used_;
    std::vector<TableRuns::TextChange>& changes_;
    std::vector<TableRuns::SharedText>& shared_;
};

// Entry `entry` of text table `table` in `slot` (Tables or const Tables).
template <typename T>
auto& Text_Entry(T& t, RunTarget table, int entry, int slot) {
    switch (table) {
    case RunTarget::port_name: return t.port_name[entry][slot];
    case RunTarget::ship_type_name: return t.ship_type_name[entry][slot];
    case RunTarget::ship_name: return t.ship_name[entry][slot];
    default: return t.char_name[entry][slot];
    }
}

// Both lists are in run order (port_name, char_name_first, ship_type_name,
// ship_name), and inside a run by slot, then entry: found by halving.
template <typename List>
auto Find(const List& list, RunTarget table, int entry, int slot) {
    const auto key = [](const auto& c) { return std::tuple(c.table, c.slot, c.entry); };
    const auto wanted = std::tuple(table, qint16(slot), qint16(entry));
    const auto it = std::lower_bound(list.begin(), list.end(), wanted,
                                     [&](const auto& c, const auto& w) { return key(c) < w; });
    return it != list.end() && key(*it) == wanted ? it : list.end();
}

}  // namespace

void TableRuns::Read(const QByteArray& image, const SlotsInUse& used, const Tables& current) {
    std::vector<TextChange> changes;
    std::vector<SharedText> shared;
    const auto slots_in_use = std::count(used.begin(), used.end(), true);
    const std::size_t texts_per_slot =
        layout::kPortCount + layout::kShipTypeCount + layout::kShipCount + layout::kCharCount;
    shared.reserve(std::size_t(slots_in_use) * texts_per_slot);
    TextReader texts(image, used, changes, shared);
    for (int i = 0; i < layout::kTableRunCount; ++i) {
        const TableRun& run = layout::kTableRuns[i];
        switch (run.target) {
        case RunTarget::port_name: texts.Run(current.port_name, run); break;
        case RunTarget::ship_type_name: texts.Run(current.ship_type_name, run); break;
        case RunTarget::ship_name: texts.Run(current.ship_name, run); break;
        case RunTarget::char_name_first:
            // The last-name run follows at once; both fill char_name.
            texts.Names(current.char_name, run, layout::kTableRuns[++i]);
            break;
        default:
            for (int s = 0; s < layout::kSlotCount; ++s)
                if (used[s]) Checked_Run(image, Slot_Base(s) + run.start, run);
            break;
        }
    }
    image_ = image;
    used_ = used;
    changes_ = std::move(changes);
    shared_ = std::move(shared);
}

const QString& TableRuns::Text(const Tables& current, RunTarget table, int entry, int slot) const {
    if (const auto c = Find(changes_, table, entry, slot); c != changes_.end()) return c->text;
    if (const auto sh = Find(shared_, table, entry, slot); sh != shared_.end())
        return Text(current, table, entry, sh->from_slot);
    return Text_Entry(current, table, entry, slot);
}

void TableRuns::Take_Over(Tables& tables) {
    for (const TableRun& run : layout::kTableRuns) Store_Numbers(tables, image_, run, used_);
    for (TextChange& c : changes_) Text_Entry(tables, c.table, c.entry, c.slot) = std::move(c.text);
    // An entry's earlier slot has its text by now: from changes_, from the
    // current table, or from a shared text before it.
    for (const SharedText& sh : shared_)
        Text_Entry(tables, sh.table, sh.entry, sh.slot) = Text_Entry(tables, sh.table, sh.entry, sh.from_slot);
    changes_.clear();
    shared_.clear();
}

}  // namespace mod_public
