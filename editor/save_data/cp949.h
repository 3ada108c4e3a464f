// Conversion between the program's strings and the Korean code page 949
// (Windows' "Unified Hangul Code"), the encoding of every text in the game's
// files. Qt converts it where it was built with ICU; on Windows the system's
// own conversion is used when Qt cannot. Where neither is there, available()
// answers false and the editor says so instead of decoding wrongly.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <atomic>
#include <optional>

namespace cp949 {

// True when code page 949 can be converted on this system.
bool available();
// Which conversion is in use, for messages ("" when none).
QString backend();

// What one or two code-page bytes decode to: at most two UTF-16 units. A
// lead byte and trail byte that form no character decode as the conversion
// decodes them (often a replacement character and the trail byte).
struct Decoded {
    char16_t units[2];
    quint8 count;
};

// What byte `b` below 0x80 decodes to, and the two-byte code `lead trail`
// (lead 0x80 or above), each converted on its own. A code goes through the
// conversion once, when it is first asked for, and is kept for the rest of
// the run: a text meets only a few hundred of the 32,896 codes, and
// converting them all would cost far more than loading a whole folder.
// Inline, for tight loops; any thread may ask.
inline Decoded single(uchar b);
inline Decoded pair(uchar lead, uchar trail);

// The code-page bytes of a whole text. A character the code page has no
// code for comes out as "?" (0x3F); encodedLength() tells such texts.
QByteArray encode(QStringView text);
// The number of code-page bytes of `text` (1 for a character below 128, 2
// for any other), or none when a character of it has no code in the code
// page.
std::optional<qsizetype> encodedLength(QStringView text);

namespace detail {

// Codes by index: byte b at b, code `lead trail` at 0x80 + (lead - 0x80) *
// 0x100 + trail. units[i] is 0 until code i is converted, then its one
// UTF-16 unit: two bytes a code, so the codes of a text take few pages (each
// page the process touches first costs it far more than a conversion). A
// code that decodes otherwise (to two units or none, as many invalid pairs
// do, or to unit 0 or kOther) has kOther in units[] and its decoding in
// others[]: count << 32 | units[1] << 16 | units[0].
inline constexpr int kCodes = 0x80 + 0x80 * 0x100;
inline constexpr char16_t kOther = 0xFFFF;
extern std::atomic<char16_t> units[kCodes];
extern std::atomic<quint64> others[kCodes];

// Converts code `index`, keeps it and gives its decoding.
Decoded convert(int index);

inline Decoded lookup(int index) {
    const char16_t u = units[index].load(std::memory_order_acquire);
    if (u == 0) return convert(index);
    if (u != kOther) return {{u, 0}, 1};
    const quint64 o = others[index].load(std::memory_order_relaxed);
    return {{char16_t(o), char16_t(o >> 16)}, quint8(o >> 32)};
}

}  // namespace detail

inline Decoded single(uchar b) { return detail::lookup(b); }
inline Decoded pair(uchar lead, uchar trail) {
    return detail::lookup(0x80 + (lead - 0x80) * 0x100 + trail);
}

}  // namespace cp949
