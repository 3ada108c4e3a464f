#include "cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <memory>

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

Backend pick_backend() {
    QStringDecoder d(kIcuName, QStringDecoder::Flag::Stateless);
    if (d.isValid() && probe_ok(d.decode(QByteArrayView(kProbe))))
        return Backend::Qt;
#ifdef Q_OS_WIN
    if (IsValidCodePage(949)) return Backend::Windows;
#endif
    return Backend::None;
}

Backend backend_in_use() {
    static const Backend b = pick_backend();
    return b;
}

// Decodes a short byte sequence through the backend in use.
class Decoder {
public:
    explicit Decoder(Backend b) : backend_(b), qt_(kIcuName, QStringDecoder::Flag::Stateless) {}
    Decoded operator()(const char* bytes, int n) {
        Decoded out{{0, 0}, 0};
        QString s;
        if (backend_ == Backend::Qt) {
            s = qt_.decode(QByteArrayView(bytes, n));
        }
#ifdef Q_OS_WIN
        else if (backend_ == Backend::Windows) {
            wchar_t buf[4];
            const int len = MultiByteToWideChar(949, 0, bytes, n, buf, 4);
            s = QString::fromWCharArray(buf, len > 0 ? len : 0);
        }
#endif
        else {
            s = n == 1 && uchar(bytes[0]) < 0x80 ? QString(QChar(uchar(bytes[0])))
                                                 : QString(QChar::ReplacementCharacter);
        }
        // Two code-page bytes never give more than two UTF-16 units.
        out.count = quint8(qMin<qsizetype>(s.size(), 2));
        for (int i = 0; i < out.count; ++i) out.units[i] = s.at(i).unicode();
        return out;
    }

private:
    Backend backend_;
    QStringDecoder qt_;
};

// Generated once at first use by running every code through the conversion.
struct Tables {
    std::array<Decoded, 0x80> singles;
    std::array<Decoded, 0x80 * 0x100> pairs;
};

const Tables& tables() {
    static const std::unique_ptr<Tables> t = [] {
        auto t = std::make_unique<Tables>();
        Decoder decode(backend_in_use());
        for (int b = 0; b < 0x80; ++b) {
            const char c = char(b);
            t->singles[b] = decode(&c, 1);
        }
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail) {
                const char code[2] = {char(lead), char(trail)};
                t->pairs[(lead - 0x80) * 0x100 + trail] = decode(code, 2);
            }
        return t;
    }();
    return *t;
}

}  // namespace

bool available() { return backend_in_use() != Backend::None; }

QString backend() {
    switch (backend_in_use()) {
    case Backend::Qt: return QStringLiteral("Qt (ICU %1)").arg(QLatin1String(kIcuName));
    case Backend::Windows: return QStringLiteral("Windows code page 949");
    case Backend::None: break;
    }
    return {};
}

const Decoded* single_table() { return tables().singles.data(); }
const Decoded* pair_table() { return tables().pairs.data(); }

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
    const Decoded* singles = single_table();
    const Decoded* pairs = pair_table();
    qsizetype at = 0;
    for (qsizetype i = 0; i < code.size();) {
        const uchar x = uchar(code[i]);
        const bool pair = x >= 0x80;
        if (pair && i + 1 >= code.size()) return std::nullopt;
        const Decoded& d = pair ? pairs[(x - 0x80) * 0x100 + uchar(code[i + 1])] : singles[x];
        for (int u = 0; u < d.count; ++u, ++at)
            if (at >= text.size() || text[at].unicode() != d.units[u]) return std::nullopt;
        i += pair ? 2 : 1;
    }
    if (at != text.size()) return std::nullopt;
    return code.size();
}

}  // namespace cp949
