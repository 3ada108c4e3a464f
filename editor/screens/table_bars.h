// Value bars over numeric fields of one kind of record whose per-slot tables
// mirror them (a port's values, a ship type's limits). fill() shows the
// entry of the open slot in every bar; addTo() puts every field into a
// save with its table entry, each with its bar's value(): the stored value
// until the user moves that bar.
#pragma once

#include <QLabel>
#include <QList>
#include <array>
#include <cstddef>
#include <utility>

#include "controls.h"
#include "save_layout.h"
#include "save_transaction.h"
#include "shared_state.h"

namespace screens {

// How a bar holds its field: scale, positions 0 to max, small and large step.
struct BarSpec {
    platform::BarScale scale;
    int max;
    int small_step;
    int large_step;
};

// One field of a record of `Entries` records and the table that mirrors it.
template <std::size_t Entries>
struct TableBarField {
    layout::Field field;
    mod_public::SlotTable<qint32, Entries> mod_public::Tables::*table;
    BarSpec bar;
};

template <std::size_t Entries, std::size_t N>
class TableBars {
public:
    using Field = TableBarField<Entries>;
    using Controls = std::array<std::pair<platform::HScrollBar*, QLabel*>, N>;

    // `controls[i]` shows `fields[i]`; the fields stand in the order of the
    // window's save.
    TableBars(layout::Record record, const std::array<Field, N>& fields, const Controls& controls)
        : record_(record), fields_(fields) {
        for (std::size_t i = 0; i < N; ++i) {
            const BarSpec& b = fields[i].bar;
            bars_[i] = new platform::ValueBar(controls[i].first, controls[i].second, b.scale,
                                              {0, b.max, b.small_step, b.large_step});
        }
    }

    // Each label shows the stored value of record `e`; its bar stands at the
    // position for it, or at its nearer end when no position is.
    void fill(int e) {
        for (std::size_t i = 0; i < N; ++i) bars_[i]->fill(entry(fields_[i], e));
    }

    void addTo(mod_public::SaveTransaction& save, int e) const {
        for (std::size_t i = 0; i < N; ++i) {
            const Field& f = fields_[i];
            save.number(mod_public::fieldPos(record_, e, f.field), f.field, bars_[i]->value(),
                        &entry(f, e));
        }
    }

    platform::ValueBar* bar(std::size_t i) const { return bars_[i]; }
    // The scroll bars, in the order of the fields.
    QList<QWidget*> scrollBars() const {
        QList<QWidget*> list;
        for (const platform::ValueBar* b : bars_) list.append(b->scrollBar());
        return list;
    }

private:
    // The table entry of `f` for record `e` of the open slot.
    static qint32& entry(const Field& f, int e) {
        mod_public::SharedState& s = mod_public::state();
        return (s.tables.*f.table)[e][s.cur_slot];
    }

    layout::Record record_;
    std::array<Field, N> fields_;
    std::array<platform::ValueBar*, N> bars_{};
};

}  // namespace screens
