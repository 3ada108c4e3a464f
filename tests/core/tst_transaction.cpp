// The save transaction a window's save goes through, field addressing at the
// open slot, and the code-page length of a text.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cp949.h"
#include "mod_public.h"
#include "save_builder.h"
#include "save_layout.h"
#include "save_transaction.h"
#include "shared_state.h"

using namespace mod_public;
using namespace Qt::StringLiterals;

// Each test queues steps on a SaveTransaction, calls commit once, and then compares three things:
// the table entries, the save image in the shared state and the file on disk. The result tells
// three outcomes apart: all done, refused with nothing changed, or patched in memory while the
// file write failed. Positions come from fieldPos, which adds the base of the open slot, so the
// tests depend on the slot chosen in the setup. The last two tests leave the transaction out and
// check hero fleet positions and encoded text lengths directly.
class TestTransaction : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The image as built, before any step; a refused save must leave both memory and file equal to
    // it.
    QByteArray original_;

    QString savePath() const { return dir_.path() + u"/"_s + QLatin1String(layout::kSaveFileName); }

private slots:
    // Qt Test runs this before every test function and again before every data row, so changes one
    // row makes to the global state or the file do not reach the next.
    void init() {
        QVERIFY(dir_.isValid());
        SharedState& s = state();
        // Assigning a fresh object clears the tables and all else in the global state, so it has
        // to come before the image, path and slot are set.
        s = SharedState{};
        fixtures::SaveBuilder b;
        b.slot(0, u"1522년"_s).slot(1, u"1523년"_s);
        original_ = b.build();
        s.save_bytes = original_;
        s.save_path = dir_.path() + u'/';
        // Slot 1 rather than 0, so that a position worked out without the slot's base would land
        // in the wrong slot and show up.
        s.cur_slot = 1;
        // The file is closed, and its buffer flushed, when f goes out of scope at the end of the
        // setup; the tests read it only after that.
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original_);
    }

    // Every step's entry and bytes, in the order given; the file gets the
    // whole image.
    void commitSetsEntriesPatchesAndWrites() {
        SharedState& s = state();
        Tables& t = s.tables;
        const qint64 base = Slot_Base(1);
        // Already an absolute position in the image, which is why the expected bytes below are put
        // at name without adding base.
        const qint64 name = fieldPos(layout::ship_record, 3, layout::ship_name);
        SaveTransaction save;
        save.number(fieldPos(layout::port_record, 2, layout::port_commerce_value),
                    layout::port_commerce_value, 1000, &t.port_commerce_value[2][1])
            .number(fieldPos(layout::fleet_member, 4, layout::place_byte), layout::place_byte, 7,
                    &t.fleet_member[4][1])
            .text(name, layout::ship_name, u"가A"_s, &t.ship_name[3][1])
            .entryFromImage(&t.char_name[0][1], [](const QByteArray&) { return u"이름 성"_s; })
            .number(fieldPos(layout::hero_money), layout::hero_money, 0xFFFFFFF0LL)
            // A later step over the same byte wins.
            .number(fieldPos(layout::hero_title), layout::hero_title, 3)
            .number(fieldPos(layout::hero_title), layout::hero_title, 4);
        // The second hero_title step must win, and hero_money takes a value above the signed
        // 32-bit range, so both ordering and unsigned handling are settled by this one call.
        const SaveResult r = save.commit();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(t.port_commerce_value[2][1], 1000);
        QCOMPARE(t.fleet_member[4][1], qint16(7));
        QCOMPARE(t.ship_name[3][1], u"가A"_s);
        QCOMPARE(t.char_name[0][1], u"이름 성"_s);
        QCOMPARE(t.port_commerce_value[2][0], 0);  // the other slot's entry stays

        QByteArray expected = original_;
        // Replaces as many bytes as it is given, so the expected image keeps its length and later
        // positions stay valid.
        auto put = [&](qint64 pos, const QByteArray& bytes) { expected.replace(pos, bytes.size(), bytes); };
        // Numbers are stored low byte first: 1000 is 0x03E8, so the bytes are E8 03.
        put(base + layout::port_record.field(2, layout::port_commerce_value), "\xE8\x03"_ba);
        put(base + layout::fleet_member.at(4), "\x07"_ba);
        // The three encoded bytes are followed by 13 zeros, so the whole 16-byte field is
        // rewritten and no tail of an older, longer name remains.
        put(name, fixtures::Cp949(u"가A"_s) + QByteArray(13, '\0'));
        put(base + layout::hero_money.offset, "\xF0\xFF\xFF\xFF"_ba);
        put(base + layout::hero_title.offset, "\x04"_ba);
        QCOMPARE(s.save_bytes, expected);
        QCOMPARE(fixtures::readFile(savePath()), expected);
    }

    // A step that cannot be made stops the save before anything changes.
    void failedCheckChangesNothing_data() {
        QTest::addColumn<int>("kind");  // 0 number, 1 text
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        const qint64 inside = Slot_Base(1) + layout::port_record.base;
        // The first position after slot 1, the last slot the setup builds.
        const qint64 end = layout::Save_Length_Needed(1);
        // A width is given as a code one less than the byte count: 0 is one byte, 1 is two and 3
        // is four. Here 256 is just above the one-byte maximum of 255.
        QTest::newRow("one byte too big") << 0 << inside << 0 << qint64(256) << QString();
        QTest::newRow("two bytes too big") << 0 << inside << 1 << qint64(65536) << QString();
        QTest::newRow("negative") << 0 << inside << 1 << qint64(-1) << QString();
        QTest::newRow("four bytes too big") << 0 << inside << 3 << (qint64(1) << 32) << QString();
        // The value 1 would fit, so it is the width itself, code 2, that has to be refused.
        QTest::newRow("three-byte width") << 0 << inside << 2 << qint64(1) << QString();
        // Two bytes from end - 1 would take the last byte of the image and one beyond it.
        QTest::newRow("past the image") << 0 << end - 1 << 1 << qint64(1) << QString();
        QTest::newRow("before the image") << 0 << qint64(-1) << 0 << qint64(1) << QString();
        // Nine syllables of two bytes each make 18 bytes, against a field of 16.
        QTest::newRow("text too long") << 1 << inside << 15 << qint64(0) << u"가나다라마바사아자"_s;
        QTest::newRow("text not in the code page") << 1 << inside << 15 << qint64(0) << u"กข"_s;
        // The text is one byte long, but the field's 16 bytes from end - 4 would run 12 past the
        // image; the range check must count the field, not the text.
        QTest::newRow("text past the image") << 1 << end - 4 << 15 << qint64(0) << u"A"_s;
    }
    void failedCheckChangesNothing() {
        QFETCH(int, kind);
        QFETCH(qint64, pos);
        QFETCH(qint32, width);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        SharedState& s = state();
        Tables& t = s.tables;
        // A full copy, not a reference, so it still holds the old values after the commit.
        const Tables tables_before = t;
        SaveTransaction save;
        // A good step first: it must not happen either.
        save.number(fieldPos(layout::hero_title), layout::hero_title, 5)
            .number(fieldPos(layout::port_record, 0, layout::port_support_00),
                    layout::port_support_00, 9, &t.port_support_00[0][1]);
        if (kind == 0)
            save.number(pos, width, value, {}, u"시험 값"_s);
        else
            save.text(pos, layout::TextField{0, 15, width}, text, &t.ship_name[0][1], u"이름"_s);
        const SaveResult r = save.commit();
        QVERIFY(!r.ok);
        // A false patched is what separates a refused step from a failed write, where ok is false
        // as well but memory has changed.
        QVERIFY(!r.patched);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(t == tables_before);
        QCOMPARE(s.save_bytes, original_);
        QCOMPARE(fixtures::readFile(savePath()), original_);
    }

    // A write that fails answers false with the reason; the entries and the
    // image keep the new values.
    void failedWriteKeepsPatch() {
        SharedState& s = state();
        // This subfolder is never created, so the steps pass their checks and only the write to
        // disk can fail.
        s.save_path = dir_.path() + u"/gone/"_s;
        SaveTransaction save;
        save.number(fieldPos(layout::port_record, 0, layout::port_support_00),
                    layout::port_support_00, 9, &s.tables.port_support_00[0][1]);
        const SaveResult r = save.commit();
        QVERIFY(!r.ok);
        QVERIFY(r.patched);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(s.tables.port_support_00[0][1], 9);
        QCOMPARE(s.save_bytes.at(Slot_Base(1) + layout::port_record.field(0, layout::port_support_00)),
                 char(9));
    }

    // A text held below its field's width: the limit refuses a text the
    // field would take, and a text within it leaves a zero byte behind.
    void textWithinLimit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // Six syllables fill the limit of 12 exactly; the next row adds one ASCII byte, which the
        // 13-byte field could hold but the limit forbids.
        QTest::newRow("12 bytes in 13") << u"가나다라마바"_s << true;
        QTest::newRow("13 bytes in 13") << u"가나다라마바A"_s << false;
    }
    void textWithinLimit() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        SharedState& s = state();
        const qint64 pos = fieldPos(layout::char_record, 2, layout::char_l_name);
        // The filler covers the 13-byte field and three bytes after it, so a missing zero byte or
        // a write past the field becomes visible.
        s.save_bytes.replace(pos, 16, QByteArray(16, 'x'));
        const QByteArray before = s.save_bytes;
        SaveTransaction save;
        save.text(pos, layout::char_l_name, 12, text, &s.tables.char_name[2][1], u"성"_s);
        const SaveResult r = save.commit();
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.patched, ok);
        if (!ok) {
            QVERIFY(r.error.contains(u"12"_s));
            QCOMPARE(s.save_bytes, before);
            // Still empty from the setup's reset, which shows that the refused text did not reach
            // the entry.
            QVERIFY(s.tables.char_name[2][1].isEmpty());
            return;
        }
        QCOMPARE(s.save_bytes.mid(pos, 16), fixtures::Cp949(text) + QByteArray(1, '\0') + "xxx"_ba);
        QCOMPARE(s.tables.char_name[2][1], text);
    }

    // An entry read from the image sees every byte the save patched, and is
    // set also when the write then fails; a failed check leaves it alone.
    void entryFromImage_data() {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("entry");
        // 0x41 is the letter A; with the B placed next to it the entry reads AB. The last row's
        // 256 does not fit one byte, so the entry keeps its old text.
        QTest::newRow("written") << true << qint64(0x41) << u"AB"_s;
        QTest::newRow("write fails") << false << qint64(0x43) << u"CB"_s;
        QTest::newRow("check fails") << true << qint64(256) << u"before"_s;
    }
    void entryFromImage() {
        QFETCH(bool, folderThere);
        QFETCH(qint64, value);
        QFETCH(QString, entry);
        SharedState& s = state();
        if (!folderThere) s.save_path = dir_.path() + u"/gone/"_s;
        const qint64 pos = fieldPos(layout::hero_title);
        // These two bytes go straight into the image, outside the transaction; the zero ends the
        // text after the second letter.
        s.save_bytes[pos + 1] = 'B';
        s.save_bytes[pos + 2] = '\0';
        QString name = u"before"_s;
        SaveTransaction save;
        // Queued ahead of the number step, yet it must see that step's byte, so the reader has to
        // run after the patches. The transaction is given the address of name, which must outlive
        // the commit.
        save.entryFromImage(&name, [pos](const QByteArray& image) { return Text_Read(image, pos, 3); })
            .number(pos, layout::hero_title, value);
        // The result is not checked because it differs between the rows; the entry alone is
        // compared.
        save.commit();
        QCOMPARE(name, entry);
    }

    void heroFleetAddressing_data() {
        QTest::addColumn<int>("hero");
        QTest::addColumn<qint64>("expected");  // -1: none
        const qint64 place3_cannon = layout::fleet_place_record.field(3, layout::fleet_cannon);
        QTest::newRow("hero 0") << 0 << Slot_Base(1) + layout::hero_fleet_block.at(0) + place3_cannon;
        QTest::newRow("hero 5") << 5 << Slot_Base(1) + layout::hero_fleet_block.at(5) + place3_cannon;
        QTest::newRow("no hero") << layout::kNoHero << qint64(-1);
    }
    void heroFleetAddressing() {
        QFETCH(int, hero);
        QFETCH(qint64, expected);
        // The hero number is kept per slot, and index 1 matches the open slot.
        state().hero_no[1] = qint16(hero);
        const std::optional<qint64> pos = heroFleetPos(3, layout::fleet_cannon);
        // No real position is negative, so -1 can stand for an empty optional in the data rows.
        QCOMPARE(pos.value_or(-1), expected);
        QCOMPARE(openHero().value_or(-1), expected < 0 ? -1 : hero);
    }

    void encodedLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");  // -1: cannot be encoded
        // An empty text has length 0, which must stay distinct from the -1 used for a text that
        // cannot be encoded.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ASCII") << u"Santa Maria"_s << 11;
        QTest::newRow("backslash") << u"\\"_s << 1;
        QTest::newRow("Hangul") << u"산타마리아"_s << 10;
        // This syllable lies outside the older KS X 1001 set but inside code page 949, where it
        // still takes two bytes.
        QTest::newRow("extended Hangul") << QString(QChar(0xAC02)) << 2;
        QTest::newRow("mixed") << u"가A"_s << 3;
        QTest::newRow("Thai") << u"ก"_s << -1;
        QTest::newRow("replacement character") << QString(QChar::ReplacementCharacter) << -1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << -1;
        // Converters often put a question mark in place of what they cannot encode, so a real one
        // must still count as a valid byte.
        QTest::newRow("question mark") << u"?"_s << 1;
    }
    void encodedLength() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(int(cp949::encodedLength(text).value_or(-1)), bytes);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
