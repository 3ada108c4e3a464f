// Fuzz target: the codec procedures with hostile arguments over a given image.
// Any procedure may fail with CodecError, nothing else may escape; a writer
// changes no byte outside its field and none at all when it fails; readers
// agree with a plain reading of the bytes and with each other; the radix
// procedures agree with schoolbook arithmetic.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "mod_public.h"

using namespace mod_public;

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Unlike assert, this check also runs in builds with NDEBUG. A failure aborts rather than throws,
// so the catch in Codec cannot hide it.
void Expect(bool ok, const char* what) {
    if (!ok) Broken(what);
}

// The hex text of the run, read byte by byte; false when a byte lies outside.
bool Plain_Hex(const QByteArray& image, qint64 start, qint32 w, qint32 stride, qint32 n,
               QString& out) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    // A width code w means w + 1 bytes, and a count n means n + 1 fields. The 64-bit counter lets
    // f <= n end even when n is INT32_MAX, and keeps f * stride from overflowing.
    for (qint64 f = 0; f <= n; ++f) {
        if (f) out += u'|';
        const qint64 a = start + f * stride;
        // Fields are little-endian, so the highest byte comes first in the text: bytes 34 12 with
        // w = 1 give 1234.
        for (qint64 j = w; j >= 0; --j) {
            // The start and the stride may be negative, so both ends of the image are checked.
            if (a + j < 0 || a + j >= image.size()) return false;
            const uchar b = uchar(image[a + j]);
            out += QChar(digits[b >> 4]);
            out += QChar(digits[b & 15]);
        }
    }
    return true;
}

// Cross-checks only for runs of moderate size, so that each input runs fast.
bool Small(qint32 w, qint32 n) { return w <= 4096 && n <= 4096; }

// Whole numbers as limbs of 10^9, least significant first: schoolbook.
using Big = std::vector<quint32>;
// Replaces v by v * factor + addend. Each step fits 64 bits: with factor 36 and addend 35, a limb
// of 999999999 gives t = 35999999999, which leaves the limb 999999999 and the carry 35.
void Mul_Add(Big& v, quint32 factor, quint32 addend) {
    quint64 carry = addend;
    for (quint32& limb : v) {
        const quint64 t = quint64(limb) * factor + carry;
        limb = quint32(t % 1000000000);
        carry = t / 1000000000;
    }
    while (carry) {
        v.push_back(quint32(carry % 1000000000));
        carry /= 1000000000;
    }
}
// Divides v in place, most significant limb first, and returns the remainder. rem stays below d,
// so each quotient fits a limb. Dropping the zero limbs at the top lets the loop in Plain_Radix
// end at an empty v.
quint32 Div_Mod(Big& v, quint32 d) {
    quint64 rem = 0;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        const quint64 cur = rem * 1000000000 + *it;
        *it = quint32(cur / d);
        rem = cur % d;
    }
    while (!v.empty() && v.back() == 0) v.pop_back();
    return quint32(rem);
}
// Reads the digits by Horner's rule, then takes remainders from the lowest digit up, hence the
// prepend. "29" from base 10 to 2 becomes 29, with remainders 1, 0, 1, 1, 1, and so 11101. Zero
// gives an empty text.
QString Plain_Radix(const QString& text, int from, int to) {
    Big v;
    for (const QChar c : text.toUpper()) {
        const char16_t u = c.unicode();
        // A digit is not checked against the base, and a character that is no digit or letter
        // counts as 36: "1-" in base 10 is 1 * 10 + 36 = 46.
        const quint32 d = u >= u'0' && u <= u'9' ? u - u'0' : u >= u'A' && u <= u'Z' ? u - u'A' + 10 : 36;
        Mul_Add(v, quint32(from), d);
        while (!v.empty() && v.back() == 0) v.pop_back();
    }
    QString out;
    while (!v.empty()) out.prepend(QChar(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[Div_Mod(v, quint32(to))]));
    return out;
}

// Accepts a refusal by CodecError; another exception leaves the fuzz target and ends the run. A
// return inside f leaves only the lambda, so code after the call still runs.
template <typename F>
void Codec(F&& f) {
    try {
        f();
    } catch (const CodecError&) {
    }
}

// `bytes` holds the image in a block of exactly its length, so that a read
// even one byte past the end is a sanitizer report (a QByteArray of its own
// would keep its terminator and spare bytes there).
void Run(fuzz::Op op, const fuzz::Operation& o, const QString& text, std::vector<char>& bytes) {
    using fuzz::Op;
    const QByteArray view = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    const QByteArray& image = view;
    const qint64 start = o.start;
    const qint32 w = o.w, stride = o.stride, n = o.n;
    switch (op) {
    case Op::HexRead:
        Codec([&] {
            const QString got = Hex_Fields_Read(image, start, w, stride, n);
            if (!Small(w, n)) return;
            QString plain;
            // The read has succeeded here, so Plain_Hex must find its bytes inside the image as
            // well.
            Expect(Plain_Hex(image, start, w, stride, n, plain) && got == plain, "Hex_Fields_Read");
            if (w <= 3) {
                const std::vector<quint32> list = Number_Fields_List(image, start, w, stride, n);
                const QStringList parts = got.split(u'|');
                Expect(qsizetype(list.size()) == parts.size(), "Number_Fields_List count");
                for (std::size_t i = 0; i < list.size(); ++i)
                    Expect(parts[qsizetype(i)].toULongLong(nullptr, 16) == list[i], "Number_Fields_List");
            }
        });
        break;
    case Op::TextRead:
    case Op::MesRead:
    case Op::TextList:
        Codec([&] {
            const QString got = op == Op::MesRead ? Mes_Texts_Read(image, start, w, stride, n)
                                                  : Text_Fields_Read(image, start, w, stride, n);
            // A lower bound only: n + 1 texts take n separators, and a '|' within a text would add
            // to the count.
            Expect(got.count(u'|') >= n, "a run has n separators at least");
            if (!Small(w, n)) return;
            Expect(Text_Fields_List(image, start, w, stride, n).join(u'|') == got, "Text_Fields_List");
        });
        break;
    case Op::SlotRead: {
        QString flags;
        // Flags run from slot 9 down to slot 0, so value 1 gives "0 0 0 0 0 0 0 0 0 1". The upper
        // 32 bits of value carry the slot stride.
        for (int k = 9; k >= 0; --k) flags += QString::number((o.value >> k) & 1) + u' ';
        flags.chop(1);
        const qint32 slot_stride = qint32(o.value >> 32);
        Codec([&] { Slot_Fields_Read(image, start, w, slot_stride, stride, n, true, flags); });
        Codec([&] { Slot_Fields_Read(image, start, w, slot_stride, stride, n, false, flags); });
        break;
    }
    case Op::NumberList:
        Codec([&] { Number_Fields_List(image, start, w, stride, n); });
        break;
    case Op::NumberRead:
        Codec([&] {
            const quint32 v = Number_Read(image, start, w);
            quint32 plain = 0;
            // Only the lowest four bytes count, however wide the field: w = 7 starts at byte 3.
            // Bytes 34 12 with w = 1 give 0x1234.
            for (qint64 j = std::min(w, 3); j >= 0; --j) plain = plain << 8 | uchar(image[start + j]);
            Expect(v == plain, "Number_Read");
        });
        break;
    case Op::TextRead1:
        Codec([&] { Text_Read(image, start, w); });
        break;
    case Op::NumberWrite:
    case Op::TextWrite: {
        const QByteArray before(bytes.data(), qsizetype(bytes.size()));
        QByteArray image = before;
        // Stays false when the writer throws, which selects the check for an unchanged image
        // below.
        bool wrote = false;
        Codec([&] {
            wrote = op == Op::NumberWrite ? Number_Write(image, start, w, o.value)
                                          : Text_Write(image, start, w, text);
            Expect(wrote, "a writer answers true");
        });
        // Later operations of the same input then work on the written image.
        std::copy(image.begin(), image.end(), bytes.begin());
        Expect(image.size() == before.size(), "a writer keeps the image's length");
        if (!wrote) {
            Expect(image == before, "a failed write changes nothing");
            break;
        }
        for (qint64 i = 0; i < image.size(); ++i)
            if (i < start || i > start + w) Expect(image[i] == before[i], "a byte outside the field changed");
        // Past the eighth byte the field repeats the sign: value -2 with w = 9 must give FE and
        // then nine times FF.
        if (op == Op::NumberWrite)
            for (qint64 j = 0; j <= w; ++j)
                Expect(uchar(image[start + j]) == uchar(j < 8 ? o.value >> (8 * j) : o.value < 0 ? -1 : 0),
                       "Number_Write bytes");
        break;
    }
    case Op::Radix: {
        const int from = stride, to = n;
        const bool bases_ok = from >= 2 && from <= 36 && to >= 2 && to <= 36;
        bool answered = false;
        Codec([&] {
            const QString got = Radix_Convert(text, from, to);
            answered = true;
            const QString decimal = Radix_To_Decimal(text, from);
            Expect(Decimal_To_Radix(decimal, to) == got, "Radix_Convert and its two halves");
            // Schoolbook arithmetic is quadratic: only for texts of moderate length.
            if (text.size() > 1500) return;
            Expect(got == Plain_Radix(text, from, to), "Radix_Convert");
            // Zero differs between the two procedures: Radix_Convert must give an empty text,
            // Radix_To_Decimal a "0".
            const QString plain_decimal = Plain_Radix(text, from, 10);
            Expect(decimal == (plain_decimal.isEmpty() ? QStringLiteral("0") : plain_decimal),
                   "Radix_To_Decimal");
        });
        Expect(answered == bases_ok, "the radix procedures refuse exactly the bases outside 2 to 36");
        break;
    }
    case Op::Count:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const QByteArray read = in.bytes(in.take<std::uint16_t>());
    std::vector<char> image(read.begin(), read.end());
    for (int ops = 0; !in.done() && ops < 64; ++ops) {
        // The modulo maps each byte to a real operation, so Op::Count itself does not occur. The
        // fields must be taken in the order in which make_fuzz_seeds.cpp puts them.
        const auto op = fuzz::Op(in.take<std::uint8_t>() % std::uint8_t(fuzz::Op::Count));
        fuzz::Operation o{};
        o.start = in.take<std::int64_t>();
        o.w = in.take<std::int32_t>();
        o.stride = in.take<std::int32_t>();
        o.n = in.take<std::int32_t>();
        o.value = in.take<std::int64_t>();
        o.text_length = in.take<std::uint16_t>();
        const QString text = QString::fromUtf8(in.bytes(o.text_length % 4096));
        Run(op, o, text, image);
    }
    return 0;
}
