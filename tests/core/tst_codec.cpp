// The field codec: number and text readers and writers, slot runs, radix
// procedures and the code-page 949 conversion behind them.
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>
#include <limits>

#include "cp949.h"
#include "mod_public.h"

using namespace mod_public;
using namespace Qt::StringLiterals;

namespace {

// QByteArray::fromHex() skips characters that are not hexadecimal digits, so a typing error in a
// row shortens the bytes instead of failing here.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Answers the kind of the CodecError that f throws; another exception type passes through. When
// nothing is thrown it still has to return something, and that is Range, so a comparison with
// Range then passes: the failure recorded by qFail() is what marks the test as failed.
template <typename F>
CodecError::Kind Fails_With(F&& f) {
    try {
        f();
    } catch (const CodecError& e) {
        return e.kind();
    }
    QTest::qFail("no CodecError thrown", __FILE__, __LINE__);
    return CodecError::Kind::Range;
}

}  // namespace

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void conversionAvailable();
    void everyCodeDecodesAsAlone();
    void hexRead_data();
    void hexRead();
    void textRead_data();
    void textRead();
    void leadByteBeforeZeroTakesItAsTrail();
    void readersRefuseBytesOutsideImage_data();
    void readersRefuseBytesOutsideImage();
    void numberWrite_data();
    void numberWrite();
    void numberWriteRefusesOverflowAndRange();
    void textWrite_data();
    void textWrite();
    void textWriteOutsideImageChangesNothing();
    void slotFieldsRead_data();
    void slotFieldsRead();
    void listFormsKeepSeparatorsInsideEntries();
    void radix_data();
    void radix();
    void impossibleArgumentsFailWithRangeErrors_data();
    void impossibleArgumentsFailWithRangeErrors();
    void longFieldLimitsReadOnlyTheImage();
    void radixLongNumbers_data();
    void radixLongNumbers();
    void radixRefusesImpossibleArguments();
};

// Declared first, so a missing conversion is reported before the text tests fail because of it.
// The expected bytes are 5C for the backslash, 81 41 for the extended syllable and B0 A1 for the
// plain one.
void TestCodec::conversionAvailable() {
    QVERIFY2(cp949::available(), "code page 949 conversion missing");
    QVERIFY(!cp949::backend().isEmpty());
    // The Windows table, not a look-alike: backslash and an extended syllable.
    QCOMPARE(cp949::encode(u"\\갂가"), Hex("5c8141b0a1"));
}

// Each code is converted when first asked for and then kept: every code,
// asked for the first time and again, is exactly what its one or two bytes
// give when converted on their own.
void TestCodec::everyCodeDecodesAsAlone() {
    if (!cp949::backend().startsWith(u"Qt"))
        QSKIP("the codes are checked against Qt's conversion");
    QStringDecoder alone("windows-949", QStringDecoder::Flag::Stateless);
    QVERIFY(alone.isValid());
    QStringList wrong;
    const auto check = [&](QByteArrayView code, const cp949::Decoded& got) {
        const QString s = alone.decode(code);
        const qsizetype count = qMin<qsizetype>(s.size(), 2);
        bool same = got.count == count;
        for (int i = 0; i < 2; ++i)
            same = same && got.units[i] == (i < count ? s[i].unicode() : 0);
        if (!same) wrong << QString::fromLatin1(code.toByteArray().toHex());
    };
    for (const char* pass : {"first", "kept"}) {
        for (int b = 0; b < 0x80; ++b) {
            const char code = char(b);
            check(QByteArrayView(&code, 1), cp949::single(uchar(b)));
        }
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail) {
                const char code[2] = {char(lead), char(trail)};
                check(QByteArrayView(code, 2), cp949::pair(uchar(lead), uchar(trail)));
            }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 pass: %2 codes differ, first %3")
                                                 .arg(QLatin1String(pass))
                                                 .arg(wrong.size())
                                                 .arg(wrong.mid(0, 8).join(u' '))));
    }
}

// In these tables w is the field's width less one, n is the index of the last field, and stride is
// the distance between field starts. So w 0, stride 1, n 2 reads three one-byte fields at 0, 1 and
// 2.
void TestCodec::hexRead_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three bytes") << Hex("0aff00") << 0 << 1 << 2 << "0A|FF|00";
    QTest::newRow("2-byte, high byte first") << Hex("e803") << 1 << 0 << 0 << "03E8";
    QTest::newRow("4-byte") << Hex("efd80f27") << 3 << 0 << 0 << "270FD8EF";
    QTest::newRow("small byte keeps its zero") << Hex("05") << 0 << 0 << 0 << "05";
    QTest::newRow("40000 is unsigned") << Hex("409c") << 1 << 0 << 0 << "9C40";
    // Fields start at 0, 2 and 4, so the bytes 02 and 04 between them must not appear.
    QTest::newRow("strided") << Hex("0102030405") << 0 << 2 << 2 << "01|03|05";
}

void TestCodec::hexRead() {
    QFETCH(QByteArray, image);
    QFETCH(int, w);
    QFETCH(int, stride);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(Hex_Fields_Read(image, 0, w, stride, n), expected);
    // A single field of up to four bytes also goes through Number_Read, which must give the same
    // number: 40 9C reads as "9C40", which is 40000. A run of fields is left out because its
    // separators do not parse as a number.
    if (n == 0 && w <= 3) QCOMPARE(Number_Read(image, 0, w), expected.toUInt(nullptr, 16));
}

// The width code works as for numbers: a text takes at most w + 1 bytes and ends earlier at a zero
// byte. Fields are joined with "|", so three empty ones give two separators and nothing else.
void TestCodec::textRead_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hangul and ascii") << Hex("b0a14100ffff") << 3 << 0 << 0 << u"가A"_s;
    QTest::newRow("first byte zero") << Hex("0041") << 3 << 0 << 0 << QString();
    QTest::newRow("three empty fields") << Hex("000000") << 0 << 1 << 2 << "||";
    QTest::newRow("no zero byte: w + 1 bytes") << QByteArray("ABCDE") << 3 << 0 << 0 << "ABCD";
    // The field is 41 B0, and its last byte is the first half of a two-byte character. The reader
    // takes A1 from behind the field to complete it instead of cutting the character.
    QTest::newRow("lead byte last: trail after field")
        << Hex("41b0a1") << 1 << 0 << 0 << u"A가"_s;
    // The explicit length keeps the zero byte in the array; built from the pointer alone, it would
    // end before it. The width of six bytes reaches past these three, which is allowed because the
    // text ends inside them.
    QTest::newRow("last index 0: no separator") << QByteArray("AB\0", 3) << 5 << 0 << 0 << "AB";
    QTest::newRow("strided names") << QByteArray("AB\0CD\0", 6) << 2 << 3 << 1 << "AB|CD";
    QTest::newRow("extended hangul") << Hex("814100") << 2 << 0 << 0 << u"갂"_s;
}

void TestCodec::textRead() {
    QFETCH(QByteArray, image);
    QFETCH(int, w);
    QFETCH(int, stride);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(Text_Fields_Read(image, 0, w, stride, n), expected);
    QCOMPARE(Mes_Texts_Read(image, 0, w, stride, n), expected);
}

// A reader that looked for the zero byte before pairing bytes would stop at index 1 and never
// reach 41. What B0 00 itself decodes to is left open: the test asks only for something in front
// of the final A.
void TestCodec::leadByteBeforeZeroTakesItAsTrail() {
    // B0 00 is one two-byte code; the text goes on after it.
    const QString text = Text_Read(Hex("b000410000"), 0, 4);
    QVERIFY2(text.size() >= 2 && text.endsWith(u'A'), qPrintable(text));
}

// The position is the first byte needed outside the image, not always the start of the field. A
// two-byte number at 1 in a two-byte image fails at 2, and in 41 B0 the lead byte at 1 needs a
// trail byte at 2.
void TestCodec::readersRefuseBytesOutsideImage_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("w");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<qint64>("position");
    QTest::newRow("number past end") << Hex("0102") << qint64(1) << 1 << true << qint64(2);
    QTest::newRow("number before start") << Hex("0102") << qint64(-1) << 0 << true << qint64(-1);
    QTest::newRow("text runs off end") << QByteArray("ABC") << qint64(0) << 5 << false << qint64(3);
    QTest::newRow("lead byte is image's last") << Hex("41b0") << qint64(0) << 1 << false << qint64(2);
}

void TestCodec::readersRefuseBytesOutsideImage() {
    QFETCH(QByteArray, image);
    QFETCH(qint64, start);
    QFETCH(int, w);
    QFETCH(bool, numbers);
    QFETCH(qint64, position);
    try {
        numbers ? Hex_Fields_Read(image, start, w, 0, 0) : Text_Fields_Read(image, start, w, 0, 0);
        QFAIL("read outside the image was not refused");
    } catch (const CodecError& e) {
        QCOMPARE(e.kind(), CodecError::Kind::Range);
        QCOMPARE(e.position(), position);
    }
    // A text that ends at a zero byte inside the image reads fine even when
    // its limit lies beyond the end.
    QCOMPARE(Text_Read(QByteArray("A\0", 2), 0, 100), u"A"_s);
}

// Widths below four bytes keep only the low bytes and drop the rest without an error: 300 is 12C
// in hexadecimal, so one byte stores 2C, and 256 stores 00. Negative values are stored in two's
// complement, so -2 in two bytes is FE FF.
void TestCodec::numberWrite_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1000 in 2 bytes") << 1 << qint64(1000) << Hex("e803");
    QTest::newRow("300 in 1 byte") << 0 << qint64(300) << Hex("2c");
    QTest::newRow("-1 in 1 byte") << 0 << qint64(-1) << Hex("ff");
    QTest::newRow("1000 in 4 bytes") << 3 << qint64(1000) << Hex("e8030000");
    QTest::newRow("256 in 1 byte") << 0 << qint64(256) << Hex("00");
    QTest::newRow("65535 in 2 bytes") << 1 << qint64(65535) << Hex("ffff");
    QTest::newRow("-2 in 2 bytes") << 1 << qint64(-2) << Hex("feff");
    QTest::newRow("40000 in 2 bytes") << 1 << qint64(40000) << Hex("409c");
    QTest::newRow("int32 max") << 3 << qint64(2147483647) << Hex("ffffff7f");
    QTest::newRow("int32 min") << 3 << qint64(-2147483648LL) << Hex("00000080");
}

void TestCodec::numberWrite() {
    QFETCH(int, w);
    QFETCH(qint64, value);
    QFETCH(QByteArray, bytes);
    // The field starts at 2 in eight filler bytes. Even the widest one, four bytes, ends at 5,
    // which leaves two untouched bytes on each side to show a write that strays.
    QByteArray image(8, '\x55');
    QVERIFY(Number_Write(image, 2, w, value));
    QByteArray expected(8, '\x55');
    expected.replace(2, bytes.size(), bytes);
    QCOMPARE(image.toHex(), expected.toHex());  // no other byte changes
}

// The four-byte width does not drop high bits: one above the int32 maximum or one below the
// minimum is an overflow. The range cases need byte 4 of a four-byte image and byte -1. All four
// calls share one image, so the last comparison shows that none of them wrote anything before
// failing.
void TestCodec::numberWriteRefusesOverflowAndRange() {
    const QByteArray before(4, '\x55');
    QByteArray image = before;
    QCOMPARE(Fails_With([&] { Number_Write(image, 0, 3, 2147483648LL); }), CodecError::Kind::Overflow);
    QCOMPARE(Fails_With([&] { Number_Write(image, 0, 3, -2147483649LL); }), CodecError::Kind::Overflow);
    QCOMPARE(Fails_With([&] { Number_Write(image, 3, 1, 1); }), CodecError::Kind::Range);
    QCOMPARE(Fails_With([&] { Number_Write(image, -1, 0, 1); }), CodecError::Kind::Range);
    QCOMPARE(image, before);
}

// A write covers the whole field of w + 1 bytes and fills the rest with zeros, so no remains of a
// longer old text stay behind. With width code 12 the field has 13 bytes: three of text and ten
// zeros.
void TestCodec::textWrite_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("w");
    QTest::addColumn<QByteArray>("bytes");  // the field after the write
    QTest::addColumn<QString>("reads");     // what the reader answers with w
    QTest::newRow("GA and A, width code 12")
        << u"가A"_s << 12 << Hex("b0a141") + QByteArray(10, '\0') << u"가A"_s;
    QTest::newRow("empty text clears") << QString() << 3 << QByteArray(4, '\0') << QString();
    // Two characters of two bytes fill the four-byte field completely. There is no closing zero
    // then, and a reader has to stop at the field's width.
    QTest::newRow("exactly w + 1 bytes, no zero")
        << u"가나"_s << 3 << Hex("b0a1b3aa") << u"가나"_s;
    // The field has five bytes. Two characters take four, and the third would need two more where
    // one is left, so it is dropped whole and the last byte becomes zero. Half a character would
    // pair with whatever follows the field.
    QTest::newRow("too long: cut after a whole character")
        << u"가나다"_s << 4 << Hex("b0a1b3aa00") << u"가나"_s;
    QTest::newRow("too long ascii") << u"ABCDEFG"_s << 3 << QByteArray("ABCD") << u"ABCD"_s;
    QTest::newRow("separators are plain bytes") << u"a|b^c"_s << 5 << QByteArray("a|b^c\0", 6)
                                                << u"a|b^c"_s;
}

void TestCodec::textWrite() {
    QFETCH(QString, text);
    QFETCH(int, w);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reads);
    // One guard byte, the field of w + 1 bytes, and another guard byte make w + 3. The filler is
    // not zero, so zeros that the writer failed to store would show up in the comparison.
    QByteArray image(w + 3, '\x7f');
    QVERIFY(Text_Write(image, 1, w, text));
    QCOMPARE(image.mid(1, w + 1).toHex(), bytes.toHex());
    QCOMPARE(image.front(), '\x7f');  // nothing outside the field changes
    QCOMPARE(image.back(), '\x7f');
    image.back() = '\0';  // ends a text that fills its field
    QCOMPARE(Text_Read(image, 1, w), reads);
}

// The two letters alone would fit at 4 and 5, but the field with width code 3 runs to 7 and the
// image ends at 5. The whole field has to lie inside the image, however short the text.
void TestCodec::textWriteOutsideImageChangesNothing() {
    QByteArray image("ABCDEF");
    QCOMPARE(Fails_With([&] { Text_Write(image, 4, 3, u"xy"_s); }), CodecError::Kind::Range);
    QCOMPARE(image, QByteArray("ABCDEF"));
}

// The flags are read from the right: the last one stands for slot 0 and the first for slot 9.
// Slots without a flag add nothing to the result, not even a separator; the slots in use are
// joined with "^" and the fields within one with "|".
void TestCodec::slotFieldsRead_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slots 0 and 2") << "0 0 0 0 0 0 0 1 0 1"
                                   << "32|32|1E|32|32|32^32|32|32|32|32|32";
    QTest::newRow("slot 9 alone") << "1 0 0 0 0 0 0 0 0 0" << "09|32|32|32|32|32";
    QTest::newRow("no slot") << "0 0 0 0 0 0 0 0 0 0" << QString();
}

void TestCodec::slotFieldsRead() {
    QFETCH(QString, flags);
    QFETCH(QString, expected);
    QByteArray image(10 * 33340, '\0');
    // Each of the ten slots holds six one-byte fields, 50 bytes apart from offset 1740. The value
    // 50 reads as hexadecimal 32, so the changed fields below stand out: 30 reads as 1E and 9 as
    // 09.
    for (int s = 0; s < 10; ++s)
        for (int e = 0; e < 6; ++e) image[s * 33340 + 1740 + 50 * e] = 50;
    image[1740 + 100] = 30;            // slot 0, third field
    image[9 * 33340 + 1740] = 9;       // slot 9, first field
    image[1 * 33340 + 1740] = 1;       // slot 1, never read
    QCOMPARE(Slot_Fields_Read(image, 1740, 0, 33340, 50, 5, true, flags), expected);
}

// A joined text of these entries would be "a|b|^||c", which cannot be split back into four. The
// list forms keep the entries apart, the empty one at 16 included. The number list reads FF 00 and
// FF FF as two-byte fields, 255 and 65535.
void TestCodec::listFormsKeepSeparatorsInsideEntries() {
    QByteArray image(32, '\0');
    Text_Write(image, 0, 7, u"a|b"_s);
    Text_Write(image, 8, 7, u"^"_s);
    Text_Write(image, 24, 7, u"c"_s);
    QCOMPARE(Text_Fields_List(image, 0, 7, 8, 3), QStringList({"a|b", "^", "", "c"}));
    QCOMPARE(Number_Fields_List(QByteArray::fromHex("ff00ffff"), 0, 1, 2, 1),
             (std::vector<quint32>{255, 65535}));
}

// Each digit adds its value to the running total times the base, without a check that it is below
// the base: "1-" in base 10 is 1 × 10 + 36 = 46. Leading zeros vanish, and a zero converted to
// base 2 leaves no digits at all.
void TestCodec::radix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ff from 16") << "ff" << 16 << 10 << "255";
    QTest::newRow("19 from 10") << "19" << 10 << 10 << "19";
    QTest::newRow("minus counts as 36") << "1-" << 10 << 10 << "46";
    QTest::newRow("empty text") << "" << 10 << 10 << "";
    QTest::newRow("5 to base 2") << "5" << 10 << 2 << "101";
    QTest::newRow("007 to base 2") << "007" << 10 << 2 << "111";
    QTest::newRow("0 to base 2 is empty") << "0" << 10 << 2 << "";
    QTest::newRow("255 to base 2") << "255" << 10 << 2 << "11111111";
    QTest::newRow("beyond 64 bits") << "ZZZZZZZZZZZZZZ" << 36 << 10 << "6140942214464815497215";
    QTest::newRow("and back") << "6140942214464815497215" << 10 << 36 << "ZZZZZZZZZZZZZZ";
}

void TestCodec::radix() {
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QCOMPARE(Radix_Convert(text, from, to), expected);
    // The two procedures differ on empty text: Radix_Convert answers empty text, while
    // Radix_To_Decimal answers "0".
    if (to == 10) QCOMPARE(Radix_To_Decimal(text, from), expected.isEmpty() ? u"0"_s : expected);
}

namespace {

constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();
constexpr qint32 kMax32 = std::numeric_limits<qint32>::max();
constexpr qint32 kMin32 = std::numeric_limits<qint32>::min();
// No row of the table below expects a real byte position of -1, so the value can mark errors that
// concern an argument.
constexpr qint64 kNoPosition = -1;

// One call of a codec procedure with the arguments of a test row.
void Call(const QString& procedure, QByteArray& image, qint64 start, qint32 w, qint32 stride,
          qint32 n) {
    const QString slot_9 = QStringLiteral("1 0 0 0 0 0 0 0 0 0");
    // The results are dropped, since a row passes only when its call throws. For Slot_Fields_Read
    // the row's stride is the distance between slots, and the fields within a slot are 1 byte
    // apart.
    if (procedure == u"Hex_Fields_Read") Hex_Fields_Read(image, start, w, stride, n);
    else if (procedure == u"Text_Fields_Read") Text_Fields_Read(image, start, w, stride, n);
    else if (procedure == u"Mes_Texts_Read") Mes_Texts_Read(image, start, w, stride, n);
    else if (procedure == u"Text_Fields_List") Text_Fields_List(image, start, w, stride, n);
    else if (procedure == u"Number_Fields_List") Number_Fields_List(image, start, w, stride, n);
    else if (procedure == u"Slot_Fields_Read numbers")
        Slot_Fields_Read(image, start, w, stride, 1, n, true, slot_9);
    else if (procedure == u"Slot_Fields_Read texts")
        Slot_Fields_Read(image, start, w, stride, 1, n, false, slot_9);
    else if (procedure == u"Number_Read") Number_Read(image, start, w);
    else if (procedure == u"Text_Read") Text_Read(image, start, w);
    else if (procedure == u"Number_Write") Number_Write(image, start, w, 1);
    else if (procedure == u"Text_Write") Text_Write(image, start, w, u"가A"_s);
    else QFAIL(qPrintable(u"no such procedure: "_s + procedure));
}

}  // namespace

// The rows fall into three groups: positions that would wrap in 64 bits, width codes and last
// indexes below zero, and counts too large to serve. The first group must report the byte that
// lies outside, the others no position.
void TestCodec::impossibleArgumentsFailWithRangeErrors_data() {
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("stride");  // slot stride for Slot_Fields_Read
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("position");  // kNoPosition: an argument, not a byte
    // Starts near ±2^63: start + width and start + f × stride must not wrap.
    QTest::newRow("Number_Write near 2^63")
        << u"Number_Write"_s << kMax64 - 10 << 15 << 0 << 0 << kMax64 - 10;
    QTest::newRow("Text_Write near 2^63") << u"Text_Write"_s << kMax64 - 5 << 12 << 0 << 0 << kMax64 - 5;
    QTest::newRow("Hex_Fields_Read near 2^63")
        << u"Hex_Fields_Read"_s << kMax64 - 3 << 7 << 0 << 0 << kMax64 - 3;
    QTest::newRow("Text_Fields_Read near 2^63")
        << u"Text_Fields_Read"_s << kMax64 - 3 << 15 << 0 << 0 << kMax64 - 3;
    QTest::newRow("Number_Read near 2^63") << u"Number_Read"_s << kMax64 << 3 << 0 << 0 << kMax64;
    QTest::newRow("Text_Read near 2^63") << u"Text_Read"_s << kMax64 - 1 << 4 << 0 << 0 << kMax64 - 1;
    QTest::newRow("Hex_Fields_Read near -2^63")
        << u"Hex_Fields_Read"_s << kMin64 << 0 << 1 << 3 << kMin64;
    // The first field already lies outside the image, so its start is the position reported,
    // although the later fields would pass 2^63.
    QTest::newRow("Mes_Texts_Read run from near 2^63")
        << u"Mes_Texts_Read"_s << kMax64 - 100 << 0 << kMax32 << 1000 << kMax64 - 100;
    // Only slot 9 is in use: its start, start + 9 × slot stride, passes ±2^63.
    QTest::newRow("slot run passing 2^63")
        << u"Slot_Fields_Read numbers"_s << kMax64 - 33340 * 3 << 0 << 33340 << 0 << kMax64;
    // Slot 9 would start at kMin64 + 100020 - 300060, which is 200040 below the smallest qint64.
    // The reported position therefore stops at kMin64, as it stops at kMax64 in the row above.
    QTest::newRow("slot run passing -2^63")
        << u"Slot_Fields_Read texts"_s << kMin64 + 33340 * 3 << 0 << -33340 << 0 << kMin64;
    // Field 0 lies inside the image and field 1, at 2147483647, is the first one outside. Its
    // position is expected, not that of field 1000.
    QTest::newRow("last field far past the image")
        << u"Hex_Fields_Read"_s << qint64(0) << 0 << kMax32 << 1000 << qint64(kMax32);
    // Impossible widths and counts.
    QTest::newRow("Hex_Fields_Read, width code -1") << u"Hex_Fields_Read"_s << qint64(0) << -1 << 1 << 0 << kNoPosition;
    QTest::newRow("Text_Fields_Read, width code -1") << u"Text_Fields_Read"_s << qint64(0) << -1 << 1 << 3 << kNoPosition;
    QTest::newRow("Text_Read, width code -2^31") << u"Text_Read"_s << qint64(0) << kMin32 << 0 << 0 << kNoPosition;
    QTest::newRow("Number_Read, width code -1") << u"Number_Read"_s << qint64(0) << -1 << 0 << 0 << kNoPosition;
    QTest::newRow("Number_Write, width code -1") << u"Number_Write"_s << qint64(0) << -1 << 0 << 0 << kNoPosition;
    QTest::newRow("Text_Write, width code -2^31") << u"Text_Write"_s << qint64(0) << kMin32 << 0 << 0 << kNoPosition;
    QTest::newRow("Slot_Fields_Read, width code -1")
        << u"Slot_Fields_Read texts"_s << qint64(0) << -1 << 0 << 0 << kNoPosition;
    QTest::newRow("Hex_Fields_Read, last index -1") << u"Hex_Fields_Read"_s << qint64(0) << 0 << 1 << -1 << kNoPosition;
    QTest::newRow("Text_Fields_List, last index -2^31")
        << u"Text_Fields_List"_s << qint64(0) << 0 << 1 << kMin32 << kNoPosition;
    QTest::newRow("Slot_Fields_Read, last index -1")
        << u"Slot_Fields_Read numbers"_s << qint64(0) << 0 << 0 << -1 << kNoPosition;
    // Counts near 2^31 are refused before anything is allocated for them.
    QTest::newRow("Text_Fields_List, 2^31 - 1 fields")
        << u"Text_Fields_List"_s << qint64(0) << 0 << 1 << kMax32 - 1 << kNoPosition;
    QTest::newRow("Number_Fields_List, 2^31 - 1 fields")
        << u"Number_Fields_List"_s << qint64(0) << 0 << 1 << kMax32 - 1 << kNoPosition;
    // With a stride of 0 each field is the same byte inside the image, so no position is ever out
    // of range. Only a check of the count itself can refuse this row and the next.
    QTest::newRow("Hex_Fields_Read, one field 2^31 times")
        << u"Hex_Fields_Read"_s << qint64(0) << 0 << 0 << kMax32 - 1 << kNoPosition;
    QTest::newRow("Text_Fields_Read, one field 2^31 times")
        << u"Text_Fields_Read"_s << qint64(0) << 3 << 0 << kMax32 - 1 << kNoPosition;
}

void TestCodec::impossibleArgumentsFailWithRangeErrors() {
    QFETCH(QString, procedure);
    QFETCH(qint64, start);
    QFETCH(int, w);
    QFETCH(int, stride);
    QFETCH(int, n);
    QFETCH(qint64, position);
    // The 64 bytes end in zeros, so a text read from the start would end properly inside the
    // image. An error then comes from the argument under test, not from text running off the end.
    const QByteArray before = QByteArray(60, 'A') + QByteArray(4, '\0');
    QByteArray image = before;
    try {
        Call(procedure, image, start, w, stride, n);
        QFAIL("no CodecError thrown");
    } catch (const CodecError& e) {
        QCOMPARE(e.kind(), CodecError::Kind::Range);
        QCOMPARE(e.position(), position);
    }
    // This matters for the rows that call Number_Write and Text_Write: a refused write must leave
    // no byte changed.
    QCOMPARE(image, before);
}

void TestCodec::longFieldLimitsReadOnlyTheImage() {
    // A reader's limit far past the image is fine while the text ends inside it.
    const QByteArray image("AB\0CD\0", 6);
    // The width code is the largest qint32, so w + 1 does not fit in 32 bits and has to be worked
    // out in a wider type.
    QCOMPARE(Text_Read(image, 0, kMax32), u"AB"_s);
    QCOMPARE(Text_Fields_Read(image, 0, kMax32 - 1, 3, 1), u"AB|CD"_s);
    // The same limit does not excuse a text without a zero byte: from index 1 it runs off the end
    // and is refused.
    QCOMPARE(Fails_With([&] { Text_Read(QByteArray("ABC"), 1, kMax32); }), CodecError::Kind::Range);
}

namespace {

QString Random_Digits(int count, int base, quint32 seed) {
    // A fixed seed gives the same digits in every run, so a failure can be repeated. The first
    // digit is drawn from 1 upwards because the conversions drop leading zeros, and a number
    // starting with one would not come back equal.
    QRandomGenerator dice(seed);
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[dice.bounded(i == 0 ? 1 : 0, base)]);
    return out;
}

// Hexadecimal digits as binary ones, four bits each, without leading zeros.
QString Hex_As_Binary(const QString& hex) {
    // Works digit by digit without long arithmetic, so it checks the conversion by another route:
    // 3A becomes 0011 1010 and then 111010. A zero ends up as empty text, just as Radix_Convert
    // answers it.
    QString out;
    for (const QChar c : hex)
        out += u"%1"_s.arg(QString(c).toInt(nullptr, 16), 4, 2, QChar(u'0'));
    while (out.startsWith(u'0')) out.remove(0, 1);
    return out;
}

}  // namespace

void TestCodec::radixLongNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    // The same digits serve in both directions below; 6000 hexadecimal digits starting with a
    // nonzero one make at most 24000 binary ones.
    const QString hex = Random_Digits(6000, 16, 1);
    QTest::newRow("2^12000 from base 2 to 16")
        << u"1"_s + QString(12000, u'0') << 2 << 16 << u"1"_s + QString(3000, u'0');
    QTest::newRow("6000 hex digits to base 2") << hex << 16 << 2 << Hex_As_Binary(hex);
    QTest::newRow("24000 binary digits to base 16") << Hex_As_Binary(hex) << 2 << 16 << hex;
    // Digits at or above the base carry: Z is 35 and "-" 36 in any base.
    QTest::newRow("Z × 9000 in base 10")
        << QString(9000, u'Z') << 10 << 10 << u"3"_s + QString(8999, u'8') + u"5"_s;
    // The pattern can be checked on short numbers: ZZ in base 10 is 35 × 11 = 385 and ZZZ is 35 ×
    // 111 = 3885, while two minus signs give 36 × 11 = 396 and three give 3996. Each further digit
    // adds one more 8 or 9 in the middle.
    QTest::newRow("- × 9000 in base 10")
        << QString(9000, u'-') << 10 << 10 << u"3"_s + QString(8999, u'9') + u"6"_s;
    QTest::newRow("leading zeros dropped")
        << QString(5000, u'0') + u"7"_s << 10 << 2 << u"111"_s;
    for (const int base : {3, 7, 10, 36}) {
        // The row's input is made by Radix_Convert itself, so these rows show that going there and
        // back agrees, not that the digits in between are right. The rows with a known result
        // cover that.
        const QString decimal = Random_Digits(20000, 10, quint32(base));
        QTest::addRow("20000 decimal digits through base %d and back", base)
            << Radix_Convert(decimal, 10, base) << base << 10 << decimal;
    }
}

void TestCodec::radixLongNumbers() {
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QCOMPARE(Radix_Convert(text, from, to), expected);
    // The two halves give the same digits.
    QCOMPARE(Decimal_To_Radix(Radix_To_Decimal(text, from), to), expected);
}

// Bases run from 2 to 36, and 1 and 37 are the nearest values outside. Each procedure has to check
// the base itself, for the source and the target alike. Among the refused texts, U+0663 is a
// decimal digit in Unicode but not one of 0 to 9, so a check by Unicode digit class would let it
// through.
void TestCodec::radixRefusesImpossibleArguments() {
    for (const int base : {-5, 0, 1, 37}) {
        QCOMPARE(Fails_With([&] { Radix_Convert(u"5"_s, base, 2); }), CodecError::Kind::Range);
        QCOMPARE(Fails_With([&] { Radix_Convert(u"5"_s, 10, base); }), CodecError::Kind::Range);
        QCOMPARE(Fails_With([&] { Radix_To_Decimal(u"5"_s, base); }), CodecError::Kind::Range);
        QCOMPARE(Fails_With([&] { Decimal_To_Radix(u"5"_s, base); }), CodecError::Kind::Range);
    }
    // Decimal_To_Radix takes a whole decimal number: no sign, no other digits.
    for (const QString& text : {u"-5"_s, u"12a"_s, u"1 2"_s, u"\u0663"_s})
        QCOMPARE(Fails_With([&] { Decimal_To_Radix(text, 2); }), CodecError::Kind::Range);
    // Empty text holds no wrong digit, so it is not refused and gives empty text.
    QCOMPARE(Decimal_To_Radix(QString(), 2), QString());
}

// Starts the tests with a QCoreApplication, so they run without a display. The .moc file has to be
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
