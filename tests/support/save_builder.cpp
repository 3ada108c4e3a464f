/*
 * Builds save and item files in memory by writing bytes at computed offsets into a zero-filled
 * image, and writes, reads and compares such files. The setters of both builders end in Put and
 * return the builder for chaining; a later write replaces an earlier one, so slot() belongs before
 * changes to loyalty. build() cuts or pads a copy to the final length, which for a save follows
 * the highest slot passed to slot() unless length() sets it; number() and text() alone do not
 * extend it.
 */
#include "save_builder.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "cp949.h"

namespace fixtures {
namespace {

constexpr qint32 kDateWidthCode = 11;  // the date text has entry bytes 0 to 11

// Writing past the end grows the image, and a gap before `pos` is filled with zeros.
void Put(QByteArray& image, qint64 pos, const QByteArray& bytes) {
    if (pos + bytes.size() > image.size()) image.resize(pos + bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), image.begin() + pos);
}

// A width code is the field size minus one. The limit counts encoded bytes, not characters: 1521년
// 1월 takes 10 of the 12 date bytes. A text that fills its field has no zero after it.
void Put_Text(QByteArray& image, qint64 pos, qint32 width_code, const QString& text) {
    const QByteArray code = Cp949(text);
    if (code.size() > width_code + 1)
        qFatal("fixtures: text \"%s\" does not fit its field of %d bytes", qPrintable(text),
               width_code + 1);
    // Clears the whole field first, so a shorter text leaves no tail of a longer one.
    Put(image, pos, QByteArray(width_code + 1, '\0'));
    Put(image, pos, code.left(width_code + 1));
}

}  // namespace

QByteArray Cp949(const QString& text) {
    if (!cp949::available()) qFatal("fixtures: code page 949 cannot be converted here");
    return cp949::encode(text);
}

// Space for every slot exists from the start; build() drops what lies past the needed length.
SaveBuilder::SaveBuilder() : image_(layout::kSlotStride * layout::kSlotCount, '\0') {}

SaveBuilder& SaveBuilder::slot(int slot, const QString& date, int port) {
    const qint64 entry = layout::slot_header.at(slot);
    Put_Text(image_, entry + layout::slot_date.offset, kDateWidthCode, date);
    Put(image_, entry + layout::slot_port.offset, QByteArray(1, char(port)));
    highest_ = std::max(highest_, slot);
    return loyalty(slot, {50, 50, 50, 50, 50, 50});
}

// Bytes of the value beyond the field are dropped: 300 with width code 0 is stored as 44.
SaveBuilder& SaveBuilder::number(int slot, qint64 offset, qint32 width_code, quint32 value) {
    Put(image_, slot * layout::kSlotStride + offset, littleEndian(value, width_code + 1));
    return *this;
}

SaveBuilder& SaveBuilder::number(int slot, layout::Field field, quint32 value) {
    return number(slot, field.offset, field.width_code, value);
}

SaveBuilder& SaveBuilder::number(int slot, layout::Record record, int index, layout::Field field,
                                 quint32 value) {
    return number(slot, record.field(index, field), field.width_code, value);
}

SaveBuilder& SaveBuilder::text(int slot, qint64 offset, qint32 write_width_code,
                               const QString& text) {
    Put_Text(image_, slot * layout::kSlotStride + offset, write_width_code, text);
    return *this;
}

SaveBuilder& SaveBuilder::text(int slot, layout::Record record, int index,
                               layout::TextField field, const QString& text) {
    // A negative write width means the field has none of its own, so its normal width applies.
    const qint32 w = field.write_width_code >= 0 ? field.write_width_code : field.width_code;
    return this->text(slot, record.field(index, field), w, text);
}

// The offset counts from the start of the file, so the caller adds the slot's base.
SaveBuilder& SaveBuilder::raw(qint64 file_offset, const QByteArray& bytes) {
    Put(image_, file_offset, bytes);
    return *this;
}

SaveBuilder& SaveBuilder::loyalty(int slot, const std::array<int, layout::kHeroCount>& values) {
    for (int c = 0; c < layout::kHeroCount; ++c)
        number(slot, layout::char_record, c, layout::char_loyalty, quint32(values[c]));
    return *this;
}

SaveBuilder& SaveBuilder::length(qint64 bytes) {
    length_ = bytes;
    return *this;
}

QByteArray SaveBuilder::build() const {
    // With no slot set, the length is still that needed for slot 0.
    const qint64 n = length_ >= 0 ? length_ : layout::Save_Length_Needed(std::max(highest_, 0));
    QByteArray out = image_.left(n);
    if (out.size() < n) out.resize(n, '\0');
    return out;
}

ItemBuilder::ItemBuilder() : image_(layout::kItemFileLength, '\0') {}

ItemBuilder& ItemBuilder::text(int index, const QString& text) {
    // The stride minus one is the width code of a whole record, so each text clears its record to
    // the end.
    Put_Text(image_, layout::item_record.at(index), layout::item_record.stride - 1, text);
    return *this;
}

ItemBuilder& ItemBuilder::raw(qint64 offset, const QByteArray& bytes) {
    Put(image_, offset, bytes);
    return *this;
}

ItemBuilder& ItemBuilder::length(qint64 bytes) {
    length_ = bytes;
    return *this;
}

QByteArray ItemBuilder::build() const {
    QByteArray out = image_.left(length_);
    if (out.size() < length_) out.resize(length_, '\0');
    return out;
}

bool Write_Folder(const QString& folder, const QByteArray& save, const QByteArray& items,
                  const QString& save_name, const QString& item_name, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create folder %1").arg(folder);
        return false;
    }
    // Adds the slash only where the folder name lacks one.
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    for (const auto& [name, bytes] : {std::pair{save_name, save}, std::pair{item_name, items}}) {
        if (bytes.isNull()) continue;  // a null image leaves that file out
        QFile file(base + name);
        // Truncating removes the rest of a longer old file; a short write counts as a failure. The
        // save goes first, so it remains if the items fail.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            if (error) *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

QByteArray littleEndian(quint32 value, int bytes) {
    QByteArray out;
    // Lowest byte first: 9998 gives 0e 27. From the fifth byte on zeros are written, as shifting a
    // 32-bit value by 32 or more is undefined.
    for (int j = 0; j < bytes; ++j) out += char(j < 4 ? (value >> (8 * j)) & 0xFF : 0);
    return out;
}

// A file that cannot be opened gives an empty result, just as an empty file does.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<qint64> differingBytes(const QByteArray& a, const QByteArray& b) {
    QList<qint64> out;
    const qint64 common = qMin(a.size(), b.size());
    for (qint64 i = 0; i < common; ++i)
        if (a[i] != b[i]) out.append(i);
    // Positions past the shorter array all count as different: lengths 3 and 5 add 3 and 4.
    for (qint64 i = common; i < qMax(a.size(), b.size()); ++i) out.append(i);
    return out;
}

}  // namespace fixtures
