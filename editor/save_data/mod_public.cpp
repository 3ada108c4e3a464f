#include "mod_public.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>

#include "cp949.h"
#include "shared_state.h"

namespace mod_public {
namespace {

[[noreturn]] void Out_Of_Range(qint64 position, qint64 size) {
    throw CodecError(CodecError::Kind::Range,
                     "byte position " + std::to_string(position) + " outside an image of " +
                         std::to_string(size) + " bytes",
                     position);
}

// Throws unless bytes first..last all lie inside the image.
void Check_Span(const QByteArray& image, qint64 first, qint64 last) {
    if (first < 0) Out_Of_Range(first, image.size());
    if (last >= image.size()) Out_Of_Range(qMax(first, qint64(image.size())), image.size());
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

void Append_Hex_Field(const QByteArray& image, qint64 a, qint32 w, QString& out) {
    Check_Span(image, a, a + w);
    const auto* p = reinterpret_cast<const uchar*>(image.constData()) + a;
    for (qint32 j = w; j >= 0; --j) {
        out.append(QChar(kHexDigits[p[j] >> 4]));
        out.append(QChar(kHexDigits[p[j] & 0xF]));
    }
}

void Append_Text_Field(const QByteArray& image, qint64 a, qint32 w, QString& out) {
    QVarLengthArray<char16_t, 256> buf(qMax(w, 0) + 2);
    const qsizetype n = Text_Decode(image, a, w, buf.data());
    out.append(reinterpret_cast<const QChar*>(buf.data()), n);
}

template <typename AppendField>
QString Run_Read(qint64 start, qint32 stride, qint32 n, AppendField append) {
    QString out;
    for (qint32 f = 0; f <= n; ++f) {
        if (f > 0) out.append(u'|');
        append(start + qint64(f) * stride, out);
    }
    return out;
}

const QString kDigitList = QStringLiteral("0;1;2;3;4;5;6;7;8;9;A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V;W;X;Y;Z");

// Whole numbers of any size, for the radix procedures: limbs of 10^9, least
// significant first.
class BigNat {
public:
    bool is_zero() const { return limbs_.empty(); }
    void mul_add(quint32 factor, quint32 addend) {
        quint64 carry = addend;
        for (auto& limb : limbs_) {
            const quint64 v = quint64(limb) * factor + carry;
            limb = quint32(v % kBase);
            carry = v / kBase;
        }
        while (carry) {
            limbs_.push_back(quint32(carry % kBase));
            carry /= kBase;
        }
        trim();
    }
    quint32 div_mod(quint32 divisor) {  // *this /= divisor, answers the remainder
        quint64 rem = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const quint64 cur = rem * kBase + *it;
            *it = quint32(cur / divisor);
            rem = cur % divisor;
        }
        trim();
        return quint32(rem);
    }
    bool less_than(quint32 v) const {
        return limbs_.empty() || (limbs_.size() == 1 && limbs_[0] < v);
    }
    QString decimal() const {
        if (limbs_.empty()) return QStringLiteral("0");
        QString out = QString::number(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it)
            out += QStringLiteral("%1").arg(*it, 9, 10, QChar(u'0'));
        return out;
    }

private:
    static constexpr quint64 kBase = 1000000000;
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<quint32> limbs_;
};

}  // namespace

// --- Building blocks ---------------------------------------------------------

quint32 Number_Read(const QByteArray& image, qint64 start, qint32 w) {
    Check_Span(image, start, start + w);
    const auto* p = reinterpret_cast<const uchar*>(image.constData()) + start;
    quint32 v = 0;
    for (qint32 j = qMin(w, 3); j >= 0; --j) v = (v << 8) | p[j];
    return v;
}

qsizetype Text_Decode(const QByteArray& image, qint64 start, qint32 w, char16_t* out) {
    const auto* p = reinterpret_cast<const uchar*>(image.constData());
    const qint64 size = image.size();
    const cp949::Decoded* singles = cp949::single_table();
    const cp949::Decoded* pairs = cp949::pair_table();
    // Inside the image with room for a trail byte after the limit, no byte
    // needs a test of its own.
    const bool inside = start >= 0 && start + w + 1 < size;
    qsizetype n = 0;
    for (qint64 j = 0; j <= w;) {
        const qint64 pos = start + j;
        if (!inside && (pos < 0 || pos >= size)) Out_Of_Range(pos, size);
        const uchar x = p[pos];
        if (x == 0) break;
        const cp949::Decoded* d;
        if (x >= 0x80) {
            // A lead byte takes the next byte as its trail byte, even past the
            // field's limit and even when that byte is 0.
            if (!inside && pos + 1 >= size) Out_Of_Range(pos + 1, size);
            d = &pairs[(x - 0x80) * 0x100 + p[pos + 1]];
            j += 2;
        } else {
            d = &singles[x];
            j += 1;
        }
        out[n] = d->units[0];
        out[n + 1] = d->units[1];
        n += d->count;
    }
    return n;
}

QString Text_Read(const QByteArray& image, qint64 start, qint32 w) {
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
    out.reserve(qMax(n + 1, 0));
    for (qint32 f = 0; f <= n; ++f) out.append(Text_Read(image, start + qint64(f) * stride, w));
    return out;
}

std::vector<quint32> Number_Fields_List(const QByteArray& image, qint64 start, qint32 w,
                                        qint32 stride, qint32 n) {
    std::vector<quint32> out;
    out.reserve(qMax(n + 1, 0));
    for (qint32 f = 0; f <= n; ++f) out.push_back(Number_Read(image, start + qint64(f) * stride, w));
    return out;
}

// --- Readers on a given image ---------------------------------------------------

QString Hex_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Run_Read(start, stride, n,
                    [&](qint64 a, QString& out) { Append_Hex_Field(image, a, w, out); });
}

QString Text_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride,
                         qint32 n) {
    return Run_Read(start, stride, n,
                    [&](qint64 a, QString& out) { Append_Text_Field(image, a, w, out); });
}

QString Mes_Texts_Read(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n) {
    return Text_Fields_Read(image, start, w, stride, n);
}

QString Slot_Fields_Read(const QByteArray& image, qint64 start, qint32 w, qint32 slot_stride,
                         qint32 record_stride, qint32 n, bool numbers,
                         const QString& slot_flags) {
    const auto used = Slots_In_Use(slot_flags);
    QString out;
    bool first = true;
    for (int i = 0; i < layout::kSlotCount; ++i) {
        if (!used[i]) continue;
        if (!first) out.append(u'^');
        first = false;
        const qint64 a = start + qint64(i) * slot_stride;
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
    if (w < 0) return true;
    Check_Span(image, start, start + w);
    char* p = image.data() + start;
    // Two's complement: the lowest 8 × (w + 1) bits, least significant first.
    for (qint32 j = 0; j <= w; ++j) p[j] = char(j < 8 ? (value >> (8 * j)) & 0xFF : (value < 0 ? 0xFF : 0));
    return true;
}

bool Text_Write(QByteArray& image, qint64 start, qint32 w, const QString& text) {
    if (w < 0) return true;
    Check_Span(image, start, start + w);
    char* p = image.data() + start;
    std::fill(p, p + w + 1, '\0');
    // Cut after the last whole character that fits: a byte of 0x80 or more
    // leads a two-byte character.
    const QByteArray code = cp949::encode(text);
    qsizetype used = 0;
    while (used < code.size()) {
        const qsizetype next = used + (uchar(code[used]) >= 0x80 ? 2 : 1);
        if (next > qsizetype(w) + 1 || next > code.size()) break;
        used = next;
    }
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

// --- Radix procedures ---------------------------------------------------------------

QString Radix_To_Decimal(const QString& text, int base) {
    static const QStringList digits = kDigitList.split(u';');
    BigNat value;
    // Horner's rule gives the same sum as adding v × base^d from the end.
    for (const QChar c : text.toUpper()) {
        const qsizetype v = digits.indexOf(QString(c));
        value.mul_add(quint32(qMax(base, 0)), quint32(v < 0 ? digits.size() : v));
    }
    return value.decimal();
}

QString Decimal_To_Radix(const QString& text, int base) {
    if (base < 2 || base > 36) return {};
    static const QStringList digits = kDigitList.split(u';');
    BigNat n;
    for (const QChar c : text)
        if (c.isDigit()) n.mul_add(10, quint32(c.digitValue()));
    QString out;
    while (!n.less_than(quint32(base))) out.prepend(digits[n.div_mod(quint32(base))]);
    if (!n.is_zero()) out.prepend(digits[n.div_mod(quint32(base))]);
    return out;
}

QString Radix_Convert(const QString& text, int from_base, int to_base) {
    return Decimal_To_Radix(Radix_To_Decimal(text, from_base), to_base);
}

}  // namespace mod_public
