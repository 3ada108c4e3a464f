// Field codec: the procedures through which every field of the two images is
// read and written. Readers answer text (fields joined by "|", slot results
// by "^", numbers as upper-case hex, most significant byte first).
// A byte position outside an image throws CodecError (Kind::Range) and no
// byte changes; so does an impossible argument (a negative width code or last
// index, a position past the 64-bit range, a run of more than
// kLargestRunBytes, a base outside 2 to 36). Positions are computed without
// overflow. Number_Write refuses a value outside the signed 32-bit range
// (Kind::Overflow) before any byte changes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>
#include <vector>

#include "save_layout.h"

namespace mod_public {

class CodecError : public std::runtime_error {
public:
    enum class Kind { Range, Overflow };
    CodecError(Kind kind, const std::string& what, qint64 position = -1)
        : std::runtime_error(what), kind_(kind), position_(position) {}
    Kind kind() const { return kind_; }
    // Range: the first byte position outside the image (the nearest 64-bit
    // number when that position lies past the 64-bit range); -1 for an
    // impossible argument and for Overflow.
    qint64 position() const { return position_; }
private:
    Kind kind_;
    qint64 position_;
};

// The most bytes one run may read, (last index + 1) × (width code + 1): far
// above any run of the two files (the largest, the item texts, reads 12,500),
// and small enough that a result is built in milliseconds.
inline constexpr qint64 kLargestRunBytes = qint64(1) << 20;

// --- On the shared state's images (state().save_bytes / state().mes_bytes) ---
QString Hex_Fields_Read(qint64 start, qint32 w, qint32 stride, qint32 n);
QString Text_Fields_Read(qint64 start, qint32 w, qint32 stride, qint32 n);
QString Mes_Texts_Read(qint64 start, qint32 w, qint32 stride, qint32 n);
QString Slot_Fields_Read(qint64 start, qint32 w, qint32 slot_stride, qint32 record_stride,
                         qint32 n, bool numbers, const QString& slot_flags);
bool Number_Write(qint64 start, qint32 w, qint64 value);
bool Text_Write(qint64 start, qint32 w, const QString& text);

// Exact for texts of any length; a long text costs about n^1.6 steps
// (divide and conquer with Karatsuba multiplication). Decimal_To_Radix takes
// the ASCII digits 0 to 9 only (the empty text reads as 0).
QString Radix_Convert(const QString& text, int from_base, int to_base);
QString Radix_To_Decimal(const QString& text, int base);
QString Decimal_To_Radix(const QString& text, int base);

// --- The same procedures on a given image (the loader reads a new image) ---
QString Hex_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n);
QString Text_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n);
QString Mes_Texts_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n);
QString Slot_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 slot_stride,
                         qint32 record_stride, qint32 n, bool numbers, const QString& slot_flags);
bool Number_Write(QByteArray& image, qint64 start, qint32 w, qint64 value);
// Stores as many whole characters of `text` as fit in the w + 1 bytes; the
// rest is cut off (a two-byte character is never split).
bool Text_Write(QByteArray& image, qint64 start, qint32 w, const QString& text);

// List forms: one entry per field, so a text holding "|" or "^" cannot shift
// or split entries. The loader reads every field into its own entry so.
QStringList Text_Fields_List(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n);
std::vector<quint32> Number_Fields_List(const QByteArray& image, qint64 start, qint32 w,
                                        qint32 stride, qint32 n);

// Reads one unsigned number field directly (w = 0, 1 or 3).
quint32 Number_Read(const QByteArray& image, qint64 start, qint32 w);
// Reads one text field directly (w: the reader's limit in bytes, less one).
QString Text_Read(const QByteArray& image, qint64 start, qint32 w);
// Decodes one text field into `out`, which must have room for
// Text_Units_Bound(image, start, w) units (never more than w + 2); answers
// the number of units written.
qsizetype Text_Decode(const QByteArray& image, qint64 start, qint32 w, char16_t* out);
qsizetype Text_Units_Bound(const QByteArray& image, qint64 start, qint32 w);
// The flags of slot_flags, indexed by slot (item 9 - k of the text is slot k).
std::array<bool, layout::kSlotCount> Slots_In_Use(const QString& slot_flags);

}  // namespace mod_public
