// The field codec: number and text readers and writers, slot runs, radix
// procedures and the code-page 949 conversion behind them.
#include <QTest>

#include "cp949.h"
#include "mod_public.h"

using namespace mod_public;
using namespace Qt::StringLiterals;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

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
};

void TestCodec::conversionAvailable() {
    QVERIFY2(cp949::available(), "code page 949 conversion missing");
    QVERIFY(!cp949::backend().isEmpty());
    // The Windows table, not a look-alike: backslash and an extended syllable.
    QCOMPARE(cp949::encode(u"\\갂가"), Hex("5c8141b0a1"));
}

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
    QTest::newRow("strided") << Hex("0102030405") << 0 << 2 << 2 << "01|03|05";
}

void TestCodec::hexRead() {
    QFETCH(QByteArray, image);
    QFETCH(int, w);
    QFETCH(int, stride);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(Hex_Fields_Read(image, 0, w, stride, n), expected);
    if (n == 0 && w <= 3) QCOMPARE(Number_Read(image, 0, w), expected.toUInt(nullptr, 16));
}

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
    QTest::newRow("lead byte last: trail after field")
        << Hex("41b0a1") << 1 << 0 << 0 << u"A가"_s;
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

void TestCodec::leadByteBeforeZeroTakesItAsTrail() {
    // B0 00 is one two-byte code; the text goes on after it.
    const QString text = Text_Read(Hex("b000410000"), 0, 4);
    QVERIFY2(text.size() >= 2 && text.endsWith(u'A'), qPrintable(text));
}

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
    QByteArray image(8, '\x55');
    QVERIFY(Number_Write(image, 2, w, value));
    QByteArray expected(8, '\x55');
    expected.replace(2, bytes.size(), bytes);
    QCOMPARE(image.toHex(), expected.toHex());  // no other byte changes
}

void TestCodec::numberWriteRefusesOverflowAndRange() {
    const QByteArray before(4, '\x55');
    QByteArray image = before;
    QCOMPARE(Fails_With([&] { Number_Write(image, 0, 3, 2147483648LL); }), CodecError::Kind::Overflow);
    QCOMPARE(Fails_With([&] { Number_Write(image, 0, 3, -2147483649LL); }), CodecError::Kind::Overflow);
    QCOMPARE(Fails_With([&] { Number_Write(image, 3, 1, 1); }), CodecError::Kind::Range);
    QCOMPARE(Fails_With([&] { Number_Write(image, -1, 0, 1); }), CodecError::Kind::Range);
    QCOMPARE(image, before);
}

void TestCodec::textWrite_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("w");
    QTest::addColumn<QByteArray>("bytes");  // the field after the write
    QTest::addColumn<QString>("reads");     // what the reader answers with w
    QTest::newRow("GA and A, width code 12")
        << u"가A"_s << 12 << Hex("b0a141") + QByteArray(10, '\0') << u"가A"_s;
    QTest::newRow("empty text clears") << QString() << 3 << QByteArray(4, '\0') << QString();
    QTest::newRow("exactly w + 1 bytes, no zero")
        << u"가나"_s << 3 << Hex("b0a1b3aa") << u"가나"_s;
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
    QByteArray image(w + 3, '\x7f');
    QVERIFY(Text_Write(image, 1, w, text));
    QCOMPARE(image.mid(1, w + 1).toHex(), bytes.toHex());
    QCOMPARE(image.front(), '\x7f');  // nothing outside the field changes
    QCOMPARE(image.back(), '\x7f');
    image.back() = '\0';  // ends a text that fills its field
    QCOMPARE(Text_Read(image, 1, w), reads);
}

void TestCodec::textWriteOutsideImageChangesNothing() {
    QByteArray image("ABCDEF");
    QCOMPARE(Fails_With([&] { Text_Write(image, 4, 3, u"xy"_s); }), CodecError::Kind::Range);
    QCOMPARE(image, QByteArray("ABCDEF"));
}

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
    for (int s = 0; s < 10; ++s)
        for (int e = 0; e < 6; ++e) image[s * 33340 + 1740 + 50 * e] = 50;
    image[1740 + 100] = 30;            // slot 0, third field
    image[9 * 33340 + 1740] = 9;       // slot 9, first field
    image[1 * 33340 + 1740] = 1;       // slot 1, never read
    QCOMPARE(Slot_Fields_Read(image, 1740, 0, 33340, 50, 5, true, flags), expected);
}

void TestCodec::listFormsKeepSeparatorsInsideEntries() {
    QByteArray image(32, '\0');
    Text_Write(image, 0, 7, u"a|b"_s);
    Text_Write(image, 8, 7, u"^"_s);
    Text_Write(image, 24, 7, u"c"_s);
    QCOMPARE(Text_Fields_List(image, 0, 7, 8, 3), QStringList({"a|b", "^", "", "c"}));
    QCOMPARE(Number_Fields_List(QByteArray::fromHex("ff00ffff"), 0, 1, 2, 1),
             (std::vector<quint32>{255, 65535}));
}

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
    if (to == 10) QCOMPARE(Radix_To_Decimal(text, from), expected.isEmpty() ? u"0"_s : expected);
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
