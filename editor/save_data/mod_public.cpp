#include "mod_public.h"

#include <QVarLengthArray>
#include <QtNumeric>
#include <algorithm>
#include <limits>

#include "cp949.h"
#include "shared_state.h"

namespace mod_public {
namespace {

constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
constexpr qint64 kHighest = std::numeric_limits<qint64>::max();

[[noreturn]] void Out_Of_Range(qint64 position, qint64 size) {
    throw CodecError(CodecError::Kind::Range,
                     "byte position " + std::to_string(position) + " outside an image of " +
                         std::to_string(size) + " bytes",
                     position);
}

[[noreturn]] void Impossible(const std::string& what) {
    throw CodecError(CodecError::Kind::Range, what);
}

// start + count × step; false when that leaves the 64-bit range.
bool Offset(qint64 start, qint64 count, qint64 step, qint64* out) {
    qint64 product;
    return !qMulOverflow(count, step, &product) && !qAddOverflow(start, product, out);
}

// Field f of a run starting at `start`, `stride` apart; a position past the
// 64-bit range is outside every image.
qint64 Field_Start(const QByteArray& image, qint64 start, qint64 f, qint64 stride) {
    qint64 a;
    if (!Offset(start, f, stride, &a)) Out_Of_Range(stride < 0 ? kLowest : kHighest, image.size());
    return a;
}

// True when the w + 1 bytes from `first` on lie inside the image.
bool Field_Inside(const QByteArray& image, qint64 first, qint32 w) {
    return first >= 0 && first < image.size() && qint64(w) < image.size() - first;
}

// Throws unless the w + 1 bytes from `first` on lie inside the image, naming
// the first byte outside it.
void Check_Field(const QByteArray& image, qint64 first, qint32 w) {
    if (first < 0) Out_Of_Range(first, image.size());
    if (!Field_Inside(image, first, w)) Out_Of_Range(qMax(first, qint64(image.size())), image.size());
}

void Check_Width(qint32 w) {
    if (w < 0) Impossible("width code " + std::to_string(w) + " is below 0");
}

// The arguments every run takes. Answers whether every field of the run lies
// inside the image (whole fields for numbers, their first byte for texts):
// only then may a caller size its result up front. A run that is not inside
// fails later at its first byte outside.
bool Check_Run(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n,
               bool whole_fields) {
    Check_Width(w);
    if (n < 0) Impossible("last index " + std::to_string(n) + " is below 0");
    const qint64 field_bytes = qMin<qint64>(qint64(w) + 1, qMax<qint64>(image.size(), 1));
    if ((qint64(n) + 1) > kLargestRunBytes / field_bytes)
        Impossible("a run of " + std::to_string(qint64(n) + 1) + " fields of " +
                   std::to_string(field_bytes) + " bytes reads more than " +
                   std::to_string(kLargestRunBytes) + " bytes");
    qint64 last;
    if (!Offset(start, n, stride, &last)) return false;
    const qint32 span = whole_fields ? w : 0;
    // Fields are evenly spaced: when the first and the last lie inside, all do.
    return Field_Inside(image, start, span) && Field_Inside(image, last, span);
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

void Append_Hex_Field(const QByteArray& image, qint64 a, qint32 w, QString& out) {
    Check_Field(image, a, w);
    const auto* p = reinterpret_cast<const uchar*>(image.constData()) + a;
    for (qint32 j = w; j >= 0; --j) {
        out.append(QChar(kHexDigits[p[j] >> 4]));
        out.append(QChar(kHexDigits[p[j] & 0xF]));
    }
}

void Append_Text_Field(const QByteArray& image, qint64 a, qint32 w, QString& out) {
    QVarLengthArray<char16_t, 256> buf(Text_Units_Bound(image, a, w));
    const qsizetype n = Text_Decode(image, a, w, buf.data());
    out.append(reinterpret_cast<const QChar*>(buf.data()), n);
}

template <typename AppendField>
QString Run_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n,
                 bool numbers, AppendField append) {
    QString out;
    if (Check_Run(image, start, w, stride, n, numbers))
        out.reserve((qint64(n) + 1) * (numbers ? 2 * (qint64(w) + 1) : 8) + n);
    for (qint32 f = 0; f <= n; ++f) {
        if (f > 0) out.append(u'|');
        append(Field_Start(image, start, f, stride), out);
    }
    return out;
}

}  // namespace

// --- Building blocks ---------------------------------------------------------

quint32 Number_Read(const QByteArray& image, qint64 start, qint32 w) {
    Check_Width(w);
    Check_Field(image, start, w);
    const auto* p = reinterpret_cast<const uchar*>(image.constData()) + start;
    quint32 v = 0;
    for (qint32 j = qMin(w, 3); j >= 0; --j) v = (v << 8) | p[j];
    return v;
}

qsizetype Text_Units_Bound(const QByteArray& image, qint64 start, qint32 w) {
    // A decoded text has no more units than the bytes it takes (at most
    // w + 2, and never past the image), and the decoder may write one unit
    // more than it keeps.
    if (w < 0 || start < 0 || start >= image.size()) return 1;
    return qsizetype(qMin<qint64>(qint64(w) + 2, image.size() - start + 1));
}

namespace {

// The decoding loop; Inside: the w + 2 bytes from p[start] on lie in the
// image, so no byte needs a test of its own.
template <bool Inside>
qsizetype Decode(const uchar* p, qint64 size, qint64 start, qint32 w, char16_t* out) {
    qsizetype n = 0;
    for (qint64 j = 0; j <= w;) {
        const qint64 pos = start + j;
        if (!Inside && pos >= size) Out_Of_Range(pos, size);
        const uchar x = p[pos];
        if (x == 0) break;
        cp949::Decoded d;
        if (x >= 0x80) {
            // A lead byte takes the next byte as its trail byte, even past the
            // field's limit and even when that byte is 0.
            if (!Inside && pos + 1 >= size) Out_Of_Range(pos + 1, size);
            d = cp949::pair(x, p[pos + 1]);
            j += 2;
        } else {
            d = cp949::single(x);
            j += 1;
        }
        out[n] = d.units[0];
        out[n + 1] = d.units[1];
        n += d.count;
    }
    return n;
}

}  // namespace

qsizetype Text_Decode(const QByteArray& image, qint64 start, qint32 w, char16_t* out) {
    Check_Width(w);
    const auto* p = reinterpret_cast<const uchar*>(image.constData());
    const qint64 size = image.size();
    if (start < 0 || start >= size) Out_Of_Range(start, size);
    return qint64(w) + 1 < size - start ? Decode<true>(p, size, start, w, out)
                                        : Decode<false>(p, size, start, w, out);
}

QString Text_Read(const QByteArray& image, qint64 start, qint32 w) {
    Check_Width(w);
    QString out;
    Append_Text_Field(image, start, w, out);
    return out;
}

std::array<bool, layout::kSlotCount> Slots_In_Use(const QString& slot_flags) {
    std::array<bool, layout::kSlotCount> used{};
    const QStringList items = slot_flags.split(u' ');
    for (int k = 0; k < layout::kSlotCount; ++k) {
        const int item = layout::kSlotCount - 1 - k;
        used[k] = item < items.size() && items[item].toInt() == 1;
    }
    return used;
}

QStringList Text_Fields_List(const QByteArray& image, qint64 start, qint32 w, qint32 stride,
                             qint32 n) {
    QStringList out;
    if (Check_Run(image, start, w, stride, n, false)) out.reserve(qsizetype(n) + 1);
    for (qint32 f = 0; f <= n; ++f) out.append(Text_Read(image, Field_Start(image, start, f, stride), w));
    return out;
}

std::vector<quint32> Number_Fields_List(const QByteArray& image, qint64 start, qint32 w,
                                        qint32 stride, qint32 n) {
    std::vector<quint32> out;
    if (Check_Run(image, start, w, stride, n, true)) out.reserve(std::size_t(n) + 1);
    for (qint32 f = 0; f <= n; ++f)
        out.push_back(Number_Read(image, Field_Start(image, start, f, stride), w));
    return out;
}

// --- Readers on a given image ---------------------------------------------------

QString Hex_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Run_Read(image, start, w, stride, n, true,
                    [&](qint64 a, QString& out) { Append_Hex_Field(image, a, w, out); });
}

QString Text_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride,
                         qint32 n) {
    return Run_Read(image, start, w, stride, n, false,
                    [&](qint64 a, QString& out) { Append_Text_Field(image, a, w, out); });
}

QString Mes_Texts_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Text_Fields_Read(image, start, w, stride, n);
}

QString Slot_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 slot_stride,
                         qint32 record_stride, qint32 n, bool numbers,
                         const QString& slot_flags) {
    // Impossible arguments fail even when no slot is in use.
    Check_Run(image, start, w, record_stride, n, numbers);
    const auto used = Slots_In_Use(slot_flags);
    QString out;
    bool first = true;
    for (int i = 0; i < layout::kSlotCount; ++i) {
        if (!used[i]) continue;
        if (!first) out.append(u'^');
        first = false;
        const qint64 a = Field_Start(image, start, i, slot_stride);
        out += numbers ? Hex_Fields_Read(image, a, w, record_stride, n)
                       : Text_Fields_Read(image, a, w, record_stride, n);
    }
    return out;
}

// --- Writers on a given image ---------------------------------------------------

bool Number_Write(QByteArray& image, qint64 start, qint32 w, qint64 value) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw CodecError(CodecError::Kind::Overflow,
                         "value " + std::to_string(value) + " outside the signed 32-bit range");
    Check_Width(w);
    Check_Field(image, start, w);
    char* p = image.data() + start;
    // Two's complement: the lowest 8 × (w + 1) bits, least significant first.
    for (qint32 j = 0; j <= w; ++j) p[j] = char(j < 8 ? (value >> (8 * j)) & 0xFF : (value < 0 ? 0xFF : 0));
    return true;
}

bool Text_Write(QByteArray& image, qint64 start, qint32 w, const QString& text) {
    Check_Width(w);
    Check_Field(image, start, w);
    // Cut after the last whole character that fits: a byte of 0x80 or more
    // leads a two-byte character.
    const QByteArray code = cp949::encode(text);
    qsizetype used = 0;
    while (used < code.size()) {
        const qsizetype next = used + (uchar(code[used]) >= 0x80 ? 2 : 1);
        if (next > qsizetype(w) + 1 || next > code.size()) break;
        used = next;
    }
    char* p = image.data() + start;
    std::fill(p, p + w + 1, '\0');
    std::copy(code.begin(), code.begin() + used, p);
    return true;
}

// --- On the shared state ----------------------------------------------------------

QString Hex_Fields_Read(qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Hex_Fields_Read(state().save_bytes, start, w, stride, n);
}
QString Text_Fields_Read(qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Text_Fields_Read(state().save_bytes, start, w, stride, n);
}
QString Mes_Texts_Read(qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Mes_Texts_Read(state().mes_bytes, start, w, stride, n);
}
QString Slot_Fields_Read(qint64 start, qint32 w, qint32 slot_stride, qint32 record_stride,
                         qint32 n, bool numbers, const QString& slot_flags) {
    return Slot_Fields_Read(state().save_bytes, start, w, slot_stride, record_stride, n, numbers,
                            slot_flags);
}
bool Number_Write(qint64 start, qint32 w, qint64 value) {
    return Number_Write(state().save_bytes, start, w, value);
}
bool Text_Write(qint64 start, qint32 w, const QString& text) {
    return Text_Write(state().save_bytes, start, w, text);
}

}  // namespace mod_public
