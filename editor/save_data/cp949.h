// Conversion between the program's strings and the Korean code page 949
// (Windows' "Unified Hangul Code"), the encoding of every text in the game's
// files. Qt converts it where it was built with ICU; on Windows the system's
// own conversion is used when Qt cannot. Where neither is there, available()
// answers false and the editor says so instead of decoding wrongly.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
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

// Decodings as tables for tight loops: single_table()[b] for a byte b below
// 0x80, pair_table()[(lead - 0x80) * 256 + trail] for a two-byte code.
const Decoded* single_table();
const Decoded* pair_table();

// The code-page bytes of a whole text. A character the code page has no
// code for comes out as "?" (0x3F); encodedLength() tells such texts.
QByteArray encode(QStringView text);
// The number of code-page bytes of `text` (1 for a character below 128, 2
// for any other), or none when a character of it has no code in the code
// page.
std::optional<qsizetype> encodedLength(QStringView text);

}  // namespace cp949
