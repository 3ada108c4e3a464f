#include "cp949.h"

#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace cp949 {
namespace {

// ICU's name for Windows code page 949. ICU's "CP949" is IBM's table of the
// same number, which maps 0x5C to the won sign and lacks the extended Hangul
// of the Windows table, so it is not used.
constexpr char kIcuName[] = "windows-949";

enum class Backend { None, Qt, Windows };

// Probe that tells Windows' code page 949 from look-alikes: 0x81 0x41 is an
// extended Hangul syllable, 0x5C a backslash, 0xB0 0xA1 the syllable GA.
bool probe_ok(const QString& decoded) {
    return decoded == QString(QChar(0xAC02)) + QChar(u'\\') + QChar(0xAC00);
}
constexpr char kProbe[] = "\x81\x41\x5c\xb0\xa1";

// The conversion in use, chosen at first use by the probe; for Qt's backend,
// also the decoder that every code goes through.
class Conversion {
public:
    Conversion() : qt_(kIcuName, QStringDecoder::Flag::Stateless) {
        if (qt_.isValid() && probe_ok(qt_.decode(QByteArrayView(kProbe)))) backend_ = Backend::Qt;
#ifdef Q_OS_WIN
        else if (IsValidCodePage(949)) backend_ = Backend::Windows;
#endif
    }

    Backend backend() const { return backend_; }

    // What one code decodes to, converted on its own.
    Decoded decode(const char* bytes, int n) {
        QVarLengthArray<QChar, 8> buf(4);
        qsizetype len = 0;
        if (backend_ == Backend::Qt) {
            // A decoder keeps no state from one code to the next, but it
            // serves one thread at a time.
            const QMutexLocker locked(&lock_);
            buf.resize(qMax<qsizetype>(qt_.requiredSpace(n), 1));
            len = qt_.appendToBuffer(buf.data(), QByteArrayView(bytes, n)) - buf.data();
        }
#ifdef Q_OS_WIN
        else if (backend_ == Backend::Windows) {
            wchar_t wide[4];
            len = qMax(MultiByteToWideChar(949, 0, bytes, n, wide, 4), 0);
            for (qsizetype i = 0; i < len; ++i) buf[i] = QChar(char16_t(wide[i]));
        }
#endif
        else {
            buf[0] = n == 1 && uchar(bytes[0]) < 0x80 ? QChar(uchar(bytes[0]))
                                                      : QChar(QChar::ReplacementCharacter);
            len = 1;
        }
        // Two code-page bytes never give more than two UTF-16 units.
        Decoded out{{0, 0}, quint8(qMin<qsizetype>(len, 2))};
        for (int i = 0; i < out.count; ++i) out.units[i] = buf[i].unicode();
        return out;
    }

private:
    Backend backend_ = Backend::None;
    QStringDecoder qt_;
    QBasicMutex lock_;
};

Conversion& conversion() {
    static Conversion c;
    return c;
}

Backend backend_in_use() { return conversion().backend(); }

}  // namespace

namespace detail {

std::atomic<char16_t> units[kCodes];
std::atomic<quint64> others[kCodes];

Decoded convert(int index) {
    char code[2];
    int n = 0;
    if (index < 0x80) {
        code[n++] = char(index);
    } else {
        code[n++] = char(0x80 + (index - 0x80) / 0x100);
        code[n++] = char((index - 0x80) % 0x100);
    }
    const Decoded d = conversion().decode(code, n);
    if (d.count == 1 && d.units[0] != 0 && d.units[0] != kOther) {
        units[index].store(d.units[0], std::memory_order_release);
    } else {
        others[index].store(quint64(d.count) << 32 | quint64(d.units[1]) << 16 | d.units[0],
                            std::memory_order_relaxed);
        units[index].store(kOther, std::memory_order_release);
    }
    return d;
}

}  // namespace detail

bool available() { return backend_in_use() != Backend::None; }

QString backend() {
    switch (backend_in_use()) {
    case Backend::Qt: return QStringLiteral("Qt (ICU %1)").arg(QLatin1String(kIcuName));
    case Backend::Windows: return QStringLiteral("Windows code page 949");
    case Backend::None: break;
    }
    return {};
}

QByteArray encode(QStringView text) {
    switch (backend_in_use()) {
    case Backend::Qt: {
        QStringEncoder e(kIcuName, QStringEncoder::Flag::Stateless);
        return e.encode(text);
    }
#ifdef Q_OS_WIN
    case Backend::Windows: {
        const auto* w = reinterpret_cast<const wchar_t*>(text.utf16());
        const int n = int(text.size());
        const int len = WideCharToMultiByte(949, 0, w, n, nullptr, 0, nullptr, nullptr);
        QByteArray out(qMax(len, 0), Qt::Uninitialized);
        if (len > 0) WideCharToMultiByte(949, 0, w, n, out.data(), len, nullptr, nullptr);
        return out;
    }
#endif
    default: break;
    }
    return {};
}

std::optional<qsizetype> encodedLength(QStringView text) {
    // A character without a code comes back from the round trip as "?", and
    // so does a lone surrogate; only a text that survives it whole counts.
    const QByteArray code = encode(text);
    qsizetype at = 0;
    for (qsizetype i = 0; i < code.size();) {
        const uchar x = uchar(code[i]);
        const bool twoBytes = x >= 0x80;
        if (twoBytes && i + 1 >= code.size()) return std::nullopt;
        const Decoded d = twoBytes ? pair(x, uchar(code[i + 1])) : single(x);
        for (int u = 0; u < d.count; ++u, ++at)
            if (at >= text.size() || text[at].unicode() != d.units[u]) return std::nullopt;
        i += twoBytes ? 2 : 1;
    }
    if (at != text.size()) return std::nullopt;
    return code.size();
}

}  // namespace cp949
