// Fuzz target: the load of a game folder, both files from one input (see
// fuzz_input.h). A load that fails must leave the state exactly as it was
// and say why; a load that succeeds must hold the two files' bytes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "demo_game.h"
#include "fuzz_input.h"
#include "mod_public.h"
#include "save_data_load.h"

using namespace mod_public;

namespace {

// A folder of its own for each load, removed when the load returns: libFuzzer
// ends its process without running the destructors of what a target keeps,
// and the checks that follow may abort it.
LoadResult Load_Files(const QByteArray& save, bool save_present, const QByteArray& items,
                      bool items_present, LoadedState& state) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    const QString path = dir.path() + u'/';
    auto put = [&](const char* name, const QByteArray& bytes, bool present) {
        if (!present) return;
        QFile f(path + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
    };
    put(layout::kSaveFileName, save, save_present);
    put(layout::kItemFileName, items, items_present);
    return Save_Data_Load(path, state);
}

// The state a load leaves; it starts as the demo folder's load, so that a
// failed load has something to leave alone, and each load that succeeds
// replaces it.
LoadedState& loaded() {
    static LoadedState* s = [] {
        auto* s = new LoadedState;
        QTemporaryDir dir;
        const QString path = dir.path() + u'/';
        QString error;
        if (!dir.isValid() || !fixtures::Write_Demo_Folder(path, fixtures::Demo_Slots(), &error) ||
            !Save_Data_Load(path, *s).ok) {
            std::fprintf(stderr, "cannot load the demo folder: %s\n", qPrintable(error));
            std::abort();
        }
        return s;
    }();
    return *s;
}

[[noreturn]] void Broken(const char* what, const LoadResult& r) {
    std::fprintf(stderr, "invariant broken: %s (%s)\n", what, qPrintable(r.error));
    std::abort();
}

// Every text table entry of every slot in use is its field read on its own.
void Check_Texts(const LoadedState& s, const LoadResult& r) {
    using namespace layout;
    const auto used = Slots_In_Use(s.slot_flags);
    const auto field = [&](int slot, Record rec, int e, TextField f) {
        return Text_Read(s.save_bytes, qint64(slot) * kSlotStride + rec.field(e, f), f.width_code);
    };
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!used[slot]) continue;
        for (int e = 0; e < kPortCount; ++e)
            if (s.tables.port_name[e][slot] != field(slot, port_names, e, port_name)) Broken("port_name", r);
        for (int e = 0; e < kShipTypeCount; ++e)
            if (s.tables.ship_type_name[e][slot] != field(slot, ship_type_names, e, ship_type_name))
                Broken("ship_type_name", r);
        for (int e = 0; e < kShipCount; ++e)
            if (s.tables.ship_name[e][slot] != field(slot, ship_record, e, ship_name)) Broken("ship_name", r);
        for (int e = 0; e < kCharCount; ++e)
            if (s.tables.char_name[e][slot] !=
                field(slot, char_record, e, char_f_name) + u' ' + field(slot, char_record, e, char_l_name))
                Broken("char_name", r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadedState& state = loaded();
    fuzz::Input in(data, size);
    const auto header = in.take<std::uint32_t>();
    const QByteArray save = in.bytes(header & fuzz::kLengthMask);
    const QByteArray items = in.rest();

    const auto before = std::make_unique<LoadedState>(state);
    const LoadResult r =
        Load_Files(save, !(header & fuzz::kNoSaveFile), items, !(header & fuzz::kNoItemFile), state);
    if (!r.ok) {
        if (!(state == *before)) Broken("a failed load changed the state", r);
        if (r.error.isEmpty()) Broken("a failed load gave no reason", r);
    } else if (state.save_bytes != save || state.mes_bytes != items) {
        Broken("a load holds other bytes than the files'", r);
    } else {
        Check_Texts(state, r);
    }
    return 0;
}
