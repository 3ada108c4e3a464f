// Writes the seed inputs of the fuzz targets, built with the fixture
// builder: tidewright_fuzz_seeds <folder>, which gets folder_load/ and codec/.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "demo_game.h"
#include "fuzz_input.h"
#include "save_builder.h"

using namespace layout;
using namespace Qt::StringLiterals;
using fixtures::ItemBuilder;
using fixtures::SaveBuilder;

namespace {

bool Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too, so main does not report success over a truncated
    // seed.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray Folder_Input(const QByteArray& save, const QByteArray& items, std::uint32_t flags = 0) {
    fuzz::Output out;
    // The save's length must fit the low 24 bits, or it would run into the flags. The item file
    // needs no length, since the reader takes all the rest.
    out.put(std::uint32_t(save.size()) | flags).put_bytes(save).put_bytes(items);
    return out.bytes();
}

void Operation(fuzz::Output& out, fuzz::Op op, qint64 start, qint32 w, qint32 stride, qint32 n,
               qint64 value = 0, const QByteArray& text = {}) {
    // put writes sizeof v bytes, so the casts fix the layout that the codec target reads back. The
    // text must stay below 4096 bytes, because the reader takes its length modulo 4096.
    out.put(std::uint8_t(op)).put(std::int64_t(start)).put(std::int32_t(w)).put(std::int32_t(stride));
    out.put(std::int32_t(n)).put(std::int64_t(value)).put(std::uint16_t(text.size())).put_bytes(text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(u"folder_load"_s) || !root.mkpath(u"codec"_s)) return 1;
    const QString loads = root.filePath(u"folder_load/"_s), codec = root.filePath(u"codec/"_s);

    const QByteArray items = fixtures::Demo_Items();
    SaveBuilder slot9;
    slot9.slot(9, QStringLiteral("1530년 1월"), 5).loyalty(9, {50, 50, 70, 50, 50, 50});
    SaveBuilder names;
    // The names hold '|', which also separates the fields of a run, and the raw name fills its 16
    // bytes with no zero, ending in a lone 0xB0.
    names.slot(0, QStringLiteral("1|2^3"), 1)
        .text(0, ship_record, 0, ship_name, QStringLiteral("돛|배^호"))
        .raw(char_record.field(1, char_l_name), QByteArray("NOPQRSTUVWXYZxy\xb0", 16));
    const struct {
        const char* name;
        QByteArray input;
    } folder_seeds[] = {
        {"demo", Folder_Input(fixtures::Demo_Save(fixtures::Demo_Slots()), items)},
        {"slot9_shortest", Folder_Input(slot9.build(), items)},
        {"no_slot", Folder_Input(SaveBuilder().length(149).build(), ItemBuilder().build())},
        {"separators_and_lead_bytes", Folder_Input(names.build(), ItemBuilder().text(0, u"a|b^c"_s).build())},
        {"item_without_zero", Folder_Input(SaveBuilder().slot(0, u"d"_s).build(),
                                           ItemBuilder().raw(124 * 99, QByteArray(124, 'x')).build())},
        {"no_item_file", Folder_Input(SaveBuilder().slot(0, u"d"_s).build(), {}, fuzz::kNoItemFile)},
    };
    for (const auto& s : folder_seeds)
        if (!Put(loads + QLatin1String(s.name), s.input)) return 1;

    // The codec over the header and the first slot of the demo save, with
    // the calls the load and the windows make.
    const QByteArray image = fixtures::Demo_Save({0}).left(30000);
    fuzz::Output calls;
    // The length field has 16 bits; the cut to 30000 bytes keeps the image within its limit of
    // 65535.
    calls.put(std::uint16_t(image.size())).put_bytes(image);
    using fuzz::Op;
    // Counts are given as the last index, so 9 reads ten fields.
    Operation(calls, Op::TextRead, slot_header.base + slot_date.offset, slot_date.width_code, slot_header.stride, 9);
    Operation(calls, Op::HexRead, slot_header.base + slot_port.offset, 0, slot_header.stride, 9);
    // The upper half of value is the slot stride, and bit 0 marks slot 0, the one slot in this
    // image, as in use.
    Operation(calls, Op::SlotRead, kHeroTestRun.start, 0, char_record.stride, kHeroCount - 1,
              (qint64(kSlotStride) << 32) | 1);
    Operation(calls, Op::TextList, char_record.base, char_f_name.width_code, char_record.stride, kCharCount - 1);
    Operation(calls, Op::NumberList, port_record.base, 1, port_record.stride, kPortCount - 1);
    Operation(calls, Op::NumberWrite, hero_money.offset, hero_money.width_code, 0, 0, 1234567);
    Operation(calls, Op::TextWrite, ship_record.field(3, ship_name), ship_name.write_width_code, 0, 0, 0,
              QStringLiteral("새 이름호").toUtf8());
    Operation(calls, Op::NumberRead, hero_trade_famous.offset, 1, 0, 0);
    Operation(calls, Op::TextRead1, char_record.field(0, char_l_name), char_l_name.width_code, 0, 0);
    // For Radix the stride is the base to read in and n the base to write in: 29 becomes 11101.
    Operation(calls, Op::Radix, 0, 0, 10, 2, 0, "29");
    // 900 digits stay under the 1500 up to which the target also compares with schoolbook
    // arithmetic.
    Operation(calls, Op::Radix, 0, 0, 36, 7, 0, QByteArray(900, 'z'));
    if (!Put(codec + u"demo_calls"_s, calls.bytes())) return 1;
    fuzz::Output edges;
    // The explicit length of 16 keeps the zero byte inside the literal and the 'A' after it.
    edges.put(std::uint16_t(16)).put_bytes(QByteArray("ABCDEFGHIJKLM\xb0\x00\x41", 16));
    // start + w lies beyond the largest qint64, so a bounds check that simply added them would
    // overflow.
    Operation(edges, Op::NumberWrite, INT64_MAX - 10, 15, 0, 0, 1);
    // A stride of 0 keeps all 2147483647 fields on byte 0: each lies inside the image, yet the
    // text would be enormous.
    Operation(edges, Op::HexRead, 0, 0, 0, INT32_MAX - 1);
    // One-byte fields at 12, 13 and 14 read 'M', the 0xB0 cut off from its neighbour, and the
    // zero.
    Operation(edges, Op::TextRead, 12, 0, 1, 2);
    // Base 37 is the first one past the range, so the target expects a refusal.
    Operation(edges, Op::Radix, 0, 0, 10, 37, 0, "1-");
    if (!Put(codec + u"edges"_s, edges.bytes())) return 1;
    return 0;
}
