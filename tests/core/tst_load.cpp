// Loading a game folder: slot flags, per-slot tables, hero test, slot rows,
// file names, and what a failed load leaves (nothing changed).
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "save_builder.h"
#include "mod_public.h"
#include "save_data_load.h"

using namespace mod_public;
using namespace layout;
using namespace Qt::StringLiterals;
using fixtures::ItemBuilder;
using fixtures::SaveBuilder;

namespace {

// Fills the port column of a row whose slot is empty or whose date begins with QUAV. The tests
// compare whole rows, so the count of 18 must match the loader's own dashes exactly.
const QString kDashes(18, u'-');

// A temporary game folder; its path ends in "/".
class Folder {
public:
    // Writes both files before the body ends, so a constructed Folder is ready to load from. A
    // constructor cannot return a failure, hence qFatal, which ends the whole test program.
    // Passing a null QByteArray for either file means that file is not made.
    explicit Folder(const QByteArray& save, const QByteArray& items = ItemBuilder().build(),
                    const QString& save_name = u"VELTAR2.DAT"_s,
                    const QString& item_name = u"ITEM.MES"_s) {
        QString error;
        if (!fixtures::Write_Folder(path(), save, items, save_name, item_name, &error))
            qFatal("%s", qPrintable(error));
    }
    QString path() const { return dir_.path() + u'/'; }
    // Hidden files are listed too, so a stray dot file left by a load would show up in a
    // comparison.
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    // Deletes the folder and its files when the Folder goes out of scope, so a Folder must outlive
    // the load that reads from it.
    QTemporaryDir dir_;
};

// The state holds tables for all ten slots and lives on the heap rather than in a test's stack
// frame. A test that needs leftovers from before a load writes them into the state itself.
std::unique_ptr<LoadedState> Empty_State() { return std::make_unique<LoadedState>(); }

// Loads and expects success.
void Load(const QByteArray& save, LoadedState& into, const QByteArray& items = ItemBuilder().build()) {
    const Folder folder(save, items);
    const LoadResult r = Save_Data_Load(folder.path(), into);
    if (!r.ok) QFAIL(qPrintable(r.error));
}

// A slot whose fields say which slot they came from.
void Mark_Slot(SaveBuilder& b, int s, const QString& tag) {
    b.slot(s, u"날짜 "_s + tag, 3)
        .text(s, port_names, 3, port_name, u"항구"_s + tag)
        .number(s, port_record, 5, port_commerce_value, quint32(1000 + s))
        .text(s, char_record, 7, char_f_name, u"이름"_s + tag)
        .text(s, char_record, 7, char_l_name, u"성"_s)
        .text(s, ship_record, 2, ship_name, u"배"_s + tag)
        .number(s, fleet_place_field(4, 9, fleet_crew), fleet_crew.width_code, quint32(2000 + s));
}

// The state after loading a folder with slots 0 and 6, for a load that fails.
std::unique_ptr<LoadedState> Earlier_Load() {
    SaveBuilder good;
    Mark_Slot(good, 0, u"첫"_s);
    Mark_Slot(good, 6, u"여섯"_s);
    auto s = Empty_State();
    Load(good.build(), *s, ItemBuilder().text(3, u"설명"_s).build());
    return s;
}

}  // namespace

// Each slot here is run by QtTest as one test. Where a function with the same name plus _data
// exists, it runs first to fill a table, and the test then runs once per row with QFETCH reading
// the columns.
class TestLoad : public QObject {
    Q_OBJECT
private slots:
    void lengthNeeded_data();
    void lengthNeeded();
    void slotsZeroAndTwo();
    void secondFileKeepsSlotsItLeavesEmpty();
    void noSlotInUse();
    void heroTest_data();
    void heroTest();
    void textsWithoutZeroBytes();
    void twoByteFieldsNeverNegative();
    void separatorsStayInsideTheirEntries();
    void portColumn();
    void failedLoadLeavesStateWhole_data();
    void failedLoadLeavesStateWhole();
    void shortItemFileNamesItsItem_data();
    void shortItemFileNamesItsItem();
    void fileNamesMatchIgnoringCase();
    void textsAlikeAcrossSlots();
    void hugeFilesAreRefused_data();
    void hugeFilesAreRefused();
};

void TestLoad::lengthNeeded_data() {
    QTest::addColumn<int>("slot");  // -1: no slot in use
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("ok");
    // The rows come in pairs one byte apart, so they pin the exact limit. The highest slot in use
    // decides it: slot 9 needs 328,882 bytes and slot 0 needs 28,822, a difference of 300,060 or 9
    // times 33,340 bytes per slot.
    QTest::newRow("slot 9 alone, 328,881 bytes") << 9 << qint64(328881) << false;
    QTest::newRow("slot 9 alone, 328,882 bytes") << 9 << qint64(328882) << true;
    QTest::newRow("slot 0 alone, 28,821 bytes") << 0 << qint64(28821) << false;
    QTest::newRow("slot 0 alone, 28,822 bytes") << 0 << qint64(28822) << true;
    // With no slot in use only the header counts, so a file far shorter than any slot needs still
    // loads.
    QTest::newRow("no slot, whole header (149 bytes)") << -1 << qint64(149) << true;
    QTest::newRow("no slot, last port byte missing (148 bytes)") << -1 << qint64(148) << false;
    QTest::newRow("no slot, 136 bytes") << -1 << qint64(136) << false;
}

void TestLoad::lengthNeeded() {
    QFETCH(int, slot);
    QFETCH(qint64, length);
    QFETCH(bool, ok);
    SaveBuilder b;
    if (slot >= 0) b.slot(slot, u"1522년 4월"_s, 0);
    // length() is applied last, so the file is cut or extended after the slot has been marked as
    // in use.
    const Folder folder(b.length(length).build());
    auto s = Empty_State();
    const LoadResult r = Save_Data_Load(folder.path(), *s);
    QCOMPARE(r.ok, ok);
    if (ok) {
        // The whole file is kept as the image, not just the part that the slots in use need.
        QCOMPARE(s->save_bytes.size(), length);
        return;
    }
    QVERIFY2(r.error.contains(u"VELTAR2.DAT"_s) && r.error.contains(QString::number(length)),
             qPrintable(r.error));
    // The needed length can be named only when a slot is in use, since it is worked out from the
    // slot number.
    if (slot >= 0)
        QVERIFY2(r.error.contains(QString::number(Save_Length_Needed(slot))), qPrintable(r.error));
}

void TestLoad::slotsZeroAndTwo() {
    SaveBuilder b;
    Mark_Slot(b, 0, u"영"_s);
    Mark_Slot(b, 2, u"둘"_s);
    // Slot 1's stretch holds values that must not be read.
    b.number(1, port_record, 5, port_commerce_value, 999);
    auto s = Empty_State();
    // No two-byte field can read as -7, because these are taken as unsigned. If -7 is still there
    // after the load, that entry was not written. Slot 1 has bytes in the file but no flag, and
    // slot 3 has neither.
    s->tables.port_commerce_value[5][1] = -7;
    s->tables.port_commerce_value[5][3] = -7;
    Load(b.build(), *s);

    // The flags run from slot 9 on the left to slot 0 on the right, so slots 0 and 2 are the last
    // and the third from last digits.
    QCOMPARE(s->slot_flags, u"0 0 0 0 0 0 0 1 0 1"_s);
    QCOMPARE(s->tables.port_commerce_value[5][0], 1000);
    QCOMPARE(s->tables.port_commerce_value[5][2], 1002);
    QCOMPARE(s->tables.port_commerce_value[5][1], -7);
    QCOMPARE(s->tables.port_commerce_value[5][3], -7);
    QCOMPARE(s->tables.char_name[7][2], u"이름둘 성"_s);
    QCOMPARE(s->tables.ship_name[2][0], u"배영"_s);
    QCOMPARE(s->tables.fleet_crew[9][2][4], 2002);

    QCOMPARE(s->rows[0], (SlotRow{u"날짜 영"_s, u"항구영"_s, QString()}));
    QCOMPARE(s->rows[2].port, u"항구둘"_s);
    // An empty slot shows a made-up date counted from one, so index 1 reads 02 and index 9 reads
    // 10.
    QCOMPARE(s->rows[1], (SlotRow{u"QUAV Game 02"_s, kDashes, QString()}));
    QCOMPARE(s->rows[9], (SlotRow{u"QUAV Game 10"_s, kDashes, QString()}));
}

void TestLoad::secondFileKeepsSlotsItLeavesEmpty() {
    SaveBuilder first, second;
    // The first file uses slots 0 to 7 and the second only 0 to 4, so slots 5 to 7 are the ones
    // that the second load finds empty.
    for (int s = 0; s < 8; ++s) Mark_Slot(first, s, u"가"_s + QString::number(s));
    // Makes candidate 1 the hero of slot 6, so that the second load has a hero number to reset
    // there.
    first.loyalty(6, {50, 90, 50, 50, 50, 50});
    for (int s = 0; s < 5; ++s) Mark_Slot(second, s, u"나"_s + QString::number(s));
    // Texts of a slot in use that become shorter or empty in the second file.
    first.text(0, ship_record, 9, ship_name, u"긴이름호"_s)
        .text(0, ship_record, 8, ship_name, u"가나다"_s);
    second.text(0, ship_record, 8, ship_name, u"가나"_s);
    auto state = Empty_State();
    Load(first.build(), *state);
    // Must be copied before the second load, which writes into the same tables.
    const auto after_first = std::make_unique<Tables>(state->tables);
    QCOMPARE(state->hero_no[6], qint16(1));
    Load(second.build(), *state);

    QCOMPARE(state->slot_flags, u"0 0 0 0 0 1 1 1 1 1"_s);
    // Two rules meet here. Table entries of a slot that is empty in the new file keep their old
    // values, while its hero number and its row are reset as if nothing had ever been loaded
    // there.
    for (int s = 5; s < 8; ++s) {
        QCOMPARE(state->tables.ship_name[2][s], after_first->ship_name[2][s]);
        QCOMPARE(state->tables.char_name[7][s], after_first->char_name[7][s]);
        QCOMPARE(state->tables.port_commerce_value[5][s], 1000 + s);
        QCOMPARE(state->tables.fleet_crew[9][s][4], 2000 + s);
        QCOMPARE(state->hero_no[s], qint16(kNoHero));
        QCOMPARE(state->rows[s], (SlotRow{u"QUAV Game 0%1"_s.arg(s + 1), kDashes, QString()}));
    }
    QCOMPARE(state->tables.ship_name[2][4], u"배나4"_s);
    // In a slot that is in use, an empty text must replace the old one. Ship 9 was 긴이름호 in the
    // first file and has to become empty, and ship 8 must not keep the third syllable of 가나다.
    QCOMPARE(state->tables.ship_name[9][0], QString());
    QCOMPARE(state->tables.ship_name[8][0], u"가나"_s);
    QCOMPARE(state->rows[4].date, u"날짜 나4"_s);
}

void TestLoad::noSlotInUse() {
    auto s = Empty_State();
    // These two leftovers have opposite fates: the age belongs to the tables and survives a load
    // without slots, while the hero number is reset to kNoHero.
    s->tables.char_age[0][0] = 77;
    s->hero_no[3] = 2;
    Load(SaveBuilder().build(), *s);
    QCOMPARE(s->slot_flags, u"0 0 0 0 0 0 0 0 0 0"_s);
    for (int i = 0; i < kSlotCount; ++i) {
        // Pads to two digits, giving 01 to 09 and then 10.
        QCOMPARE(s->rows[i], (SlotRow{u"QUAV Game %1"_s.arg(i + 1, 2, 10, QChar(u'0')), kDashes, {}}));
        QCOMPARE(s->hero_no[i], qint16(kNoHero));
    }
    QCOMPARE(s->tables.char_age[0][0], 77);
    // Item texts do not depend on the slots and are loaded in full even when every slot is empty.
    QCOMPARE(s->item_texts.size(), kItemCount);
}

void TestLoad::heroTest_data() {
    QTest::addColumn<QList<int>>("loyalty");
    QTest::addColumn<int>("hero");
    // A loyalty other than 50 marks the hero, and the first such candidate wins: here both index 2
    // (80) and index 4 (12) differ, and 2 is expected. Zero counts as different, so it must not be
    // taken for an unset value.
    QTest::newRow("50 50 80 50 12 50") << QList<int>{50, 50, 80, 50, 12, 50} << 2;
    QTest::newRow("all 50: no hero") << QList<int>{50, 50, 50, 50, 50, 50} << int(kNoHero);
    QTest::newRow("loyalty 0 is a hero") << QList<int>{0, 50, 50, 50, 50, 50} << 0;
    QTest::newRow("the last candidate") << QList<int>{50, 50, 50, 50, 50, 51} << 5;
}

void TestLoad::heroTest() {
    QFETCH(QList<int>, loyalty);
    QFETCH(int, hero);
    SaveBuilder b;
    b.slot(3, u"1525년 1월"_s, 0);
    // Every candidate gets a name of its own, so the hero column shows whether the name came from
    // the same index as the number.
    for (int c = 0; c < kHeroCount; ++c)
        b.text(3, char_record, c, char_f_name, u"선장%1"_s.arg(c))
            .text(3, char_record, c, char_l_name, u"한"_s);
    b.loyalty(3, {loyalty[0], loyalty[1], loyalty[2], loyalty[3], loyalty[4], loyalty[5]});
    b.loyalty(5, {50, 50, 50, 50, 50, 70});  // an empty slot: never tested
    auto s = Empty_State();
    Load(b.build(), *s);
    QCOMPARE(s->hero_no[3], qint16(hero));
    QCOMPARE(s->hero_no[5], qint16(kNoHero));
    // Both %1 marks are replaced by the one arg() call, so hero 2 gives seven spaces, then 02, two
    // spaces and 선장2 한. Without a hero the column is empty.
    const QString column3 = hero == kNoHero ? QString()
                                            : u"       0%1  선장%1 한"_s.arg(hero);
    QCOMPARE(s->rows[3].hero, column3);
    QCOMPARE(s->rows[3].date, u"1525년 1월"_s);
}

void TestLoad::textsWithoutZeroBytes() {
    SaveBuilder b;
    b.slot(0, u"1522년"_s, 0)
        // A first name of 13 bytes and an empty last name.
        .raw(char_record.field(0, char_f_name), "ABCDEFGHIJKLM")
        .raw(char_record.field(0, char_l_name), QByteArray(1, '\0'))
        // A last name that runs through +26, +27 and the leadership byte.
        .raw(char_record.field(1, char_f_name), QByteArray("F", 2))
        .raw(char_record.field(1, char_l_name), "NOPQRSTUVWXYZ" "xy" "Z")
        .raw(port_names.field(0, port_name), "ABCDEFGHIJKLMNOPQRST")
        .raw(ship_type_names.field(0, ship_type_name), "ABCDEFGHIJKLMNOPQRSTUVWXY")
        // A ship name whose 16th byte is a lead byte: the trail byte is +16.
        .raw(ship_record.field(0, ship_name), QByteArray("ABCDEFGHIJKLMNO\xb0\xa1", 17));
    // Item 5 fills its 124 bytes without a zero byte, so its text runs on into record 6 and ends
    // after the Q, 125 characters in all. Item 6 still starts at its own record and reads as Q.
    QByteArray items = ItemBuilder().raw(124 * 5, QByteArray(124, 'x')).raw(124 * 6, "Q").build();
    auto s = Empty_State();
    Load(b.build(), *s, items);
    // The full first name stops at the zero byte that opens the last name. The joining space is
    // added even when the last name is empty, hence the trailing blank.
    QCOMPARE(s->tables.char_name[0][0], u"ABCDEFGHIJKLM "_s);
    // The last name goes on for 16 bytes: its own 13, then x, y and the leadership byte. That last
    // byte is read twice, as the letter Z here and as the number 90 below.
    QCOMPARE(s->tables.char_name[1][0], u"F NOPQRSTUVWXYZxyZ"_s);
    QCOMPARE(s->tables.char_leadership[1][0], int('Z'));
    // The file holds 20 letters here and only the first 16 are read. The ship type name has a
    // different limit: 17 of its 25 letters.
    QCOMPARE(s->tables.port_name[0][0], u"ABCDEFGHIJKLMNOP"_s);
    QCOMPARE(s->tables.ship_type_name[0][0], u"ABCDEFGHIJKLMNOPQ"_s);
    // 15 letters and one two-byte syllable make 17 bytes. Stopping after 16 would split the
    // syllable and lose 가.
    QCOMPARE(s->tables.ship_name[0][0], u"ABCDEFGHIJKLMNO가"_s);
    QCOMPARE(s->item_texts[5], QString(124, u'x') + u'Q');
    QCOMPARE(s->item_texts[6], u"Q"_s);
}

// Fills fields with their largest value: 0xFFFF must read as 65535, where a signed 16-bit read
// would give -1. The member byte 0xFF must likewise read as 255 and not -1.
void TestLoad::twoByteFieldsNeverNegative() {
    SaveBuilder b;
    b.slot(0, u"d"_s, 0)
        .number(0, port_record, 1, port_commerce_value, 0xFFFF)
        .number(0, char_record, 2, char_nav_exp, 0xFFFF)
        .number(0, ship_record, 3, ship_max_cargo, 0xFFFF)
        .number(0, ship_type_record, 4, ship_type_max_carr, 0xFFFF)
        .number(0, fleet_place_field(5, 6, fleet_crew), 1, 0xFFFF)
        .number(0, fleet_member, 0, place_byte, 0xFF)
        .number(0, fleet_member, 1, place_byte, 0)
        .number(0, hero_trade_famous, 40000);
    auto s = Empty_State();
    Load(b.build(), *s);
    QCOMPARE(s->tables.port_commerce_value[1][0], 65535);
    QCOMPARE(s->tables.char_nav_exp[2][0], 65535);
    QCOMPARE(s->tables.ship_max_cargo[3][0], 65535);
    QCOMPARE(s->tables.ship_type_max_carr[4][0], 65535);
    QCOMPARE(s->tables.fleet_crew[6][0][5], 65535);
    QCOMPARE(s->tables.fleet_member[0][0], qint16(255));
    QCOMPARE(s->tables.fleet_member[1][0], qint16(0));
    // 40000 is above 32767, the signed 16-bit limit, and is 0x9C40. The field is read straight
    // from the image by its offset alone, which is enough for slot 0; other slots add Slot_Base.
    QCOMPARE(Hex_Fields_Read(s->save_bytes, hero_trade_famous.offset, 1, 0, 0), u"9C40"_s);
}

void TestLoad::separatorsStayInsideTheirEntries() {
    SaveBuilder b;
    // Texts may hold | and ^ like any other character. If either were taken as a divider, the
    // entries after it would shift, so each group ends with an ordinary name that must still be
    // found at its own index and slot.
    for (const int s : {0, 2}) {
        b.slot(s, u"1|2^3"_s, 0)
            .text(s, ship_record, 3, ship_name, u"돛|배"_s)
            .text(s, ship_record, 4, ship_name, u"^"_s)
            .text(s, ship_record, 5, ship_name, u"끝%1"_s.arg(s))
            .text(s, char_record, 0, char_f_name, u"가|나"_s)
            .text(s, char_record, 0, char_l_name, u"^^"_s)
            .text(s, char_record, 1, char_f_name, u"다음"_s);
    }
    auto s = Empty_State();
    Load(b.build(), *s, ItemBuilder().text(0, u"a|b^c"_s).text(1, u"둘째"_s).build());
    for (const int slot : {0, 2}) {
        QCOMPARE(s->tables.ship_name[3][slot], u"돛|배"_s);
        QCOMPARE(s->tables.ship_name[4][slot], u"^"_s);
        QCOMPARE(s->tables.ship_name[5][slot], u"끝%1"_s.arg(slot));
        QCOMPARE(s->tables.char_name[0][slot], u"가|나 ^^"_s);
        // The last name was never set, so only the joining space follows the first name.
        QCOMPARE(s->tables.char_name[1][slot], u"다음 "_s);
        QCOMPARE(s->rows[slot].date, u"1|2^3"_s);
    }
    QCOMPARE(s->item_texts.size(), kItemCount);
    QCOMPARE(s->item_texts[0], u"a|b^c"_s);
    QCOMPARE(s->item_texts[1], u"둘째"_s);
}

void TestLoad::portColumn() {
    SaveBuilder b;
    // Slots 0 and 1 use the same port number, 7, with different names, so each row must take the
    // name from its own slot's list.
    b.slot(0, u"영"_s, 7).text(0, port_names, 7, port_name, u"바람항"_s);
    b.slot(1, u"하나"_s, 7).text(1, port_names, 7, port_name, u"솔빛포"_s);
    // A date beginning with QUAV shows the dashes; its port byte is not looked up.
    b.slot(3, u"QUAV 저장"_s, 200);
    auto s = Empty_State();
    Load(b.build(), *s);
    QCOMPARE(s->rows[0].port, u"바람항"_s);
    QCOMPARE(s->rows[1].port, u"솔빛포"_s);
    QCOMPARE(s->rows[3], (SlotRow{u"QUAV 저장"_s, kDashes, QString()}));
    // Slot 3 shows the dashes but still counts as in use: its flag is 1.
    QCOMPARE(s->slot_flags, u"0 0 0 0 0 0 1 0 1 1"_s);
}

void TestLoad::failedLoadLeavesStateWhole_data() {
    QTest::addColumn<QByteArray>("save");  // null: no such file
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("says");  // texts the error holds
    const QByteArray good_items = ItemBuilder().build();
    // Returns the builder by value, so a row can go on changing it, for instance its length,
    // before build().
    const auto with_slot = [](int slot, int port = 0) {
        return SaveBuilder().slot(slot, u"d"_s, port);
    };
    // QByteArray() is null and stands for a missing file, while QByteArray("") is an existing file
    // of length zero. The two must give different errors.
    QTest::newRow("no save file") << QByteArray() << good_items
                                  << QStringList{u"VELTAR2.DAT"_s, u"찾을 수 없습니다"_s};
    QTest::newRow("no item file") << with_slot(0).build() << QByteArray()
                                  << QStringList{u"ITEM.MES"_s, u"찾을 수 없습니다"_s};
    QTest::newRow("empty save file") << QByteArray("") << good_items
                                     << QStringList{u"VELTAR2.DAT"_s, u"비어"_s};
    QTest::newRow("empty item file") << with_slot(0).build() << QByteArray("")
                                     << QStringList{u"ITEM.MES"_s, u"비어"_s};
    // Slot 3 needs 128,842 bytes and the file has one fewer; the error must name both numbers.
    QTest::newRow("save too short for slot 3")
        << with_slot(3).length(Save_Length_Needed(3) - 1).build() << good_items
        << QStringList{u"VELTAR2.DAT"_s, u"너무 짧습니다"_s, u"128841"_s, u"128842"_s};
    // Port number 130 has no name to look up. The message counts slots from one, so slot index 4
    // is reported as 5번.
    QTest::newRow("port number with no port")
        << with_slot(4, 130).build() << good_items
        << QStringList{u"VELTAR2.DAT"_s, u"5번 슬롯"_s, u"130"_s};
    // The last record starts at byte 12,276 and its 124 letters reach the end of the 12,400-byte
    // file, so there is no following record in which the text could end.
    QTest::newRow("last item record without zero byte")
        << with_slot(0).build() << ItemBuilder().raw(124 * 99, QByteArray(124, 'x')).build()
        << QStringList{u"ITEM.MES"_s, u"너무 짧습니다"_s, u"12400바이트"_s, u"99번 아이템"_s};
}

void TestLoad::failedLoadLeavesStateWhole() {
    QFETCH(QByteArray, save);
    QFETCH(QByteArray, items);
    QFETCH(QStringList, says);
    const auto s = Earlier_Load();
    // A full copy, compared after the load with the state's own ==, covers every part that
    // operator looks at without naming the parts here.
    const auto before = std::make_unique<LoadedState>(*s);

    const Folder bad(save, items);
    // Listed before the load, because some rows leave out a file on purpose and the expected list
    // differs from row to row.
    const QStringList files = bad.entries();
    const LoadResult r = Save_Data_Load(bad.path(), *s);
    QVERIFY(!r.ok);
    for (const QString& text : says) QVERIFY2(r.error.contains(text), qPrintable(r.error));
    QVERIFY(*s == *before);
    QCOMPARE(bad.entries(), files);  // a load never creates a file
}

// An item file too short for its texts is refused with its length and the
// first item whose text it cuts off, never with a length it would need:
// that depends on where the texts end. Given the bytes that end that item's
// text, the load gets past it.
void TestLoad::shortItemFileNamesItsItem_data() {
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("item");  // -1: the load succeeds
    const QByteArray x60(60, 'x');
    // Item n starts at byte 124 * n. In 6,000 bytes item 48, at 5,952, is empty and ends at once,
    // but item 49 would start at 6,076. With 6,077 bytes item 49 has its one zero byte, and item
    // 50, at 6,200, is the first cut off.
    QTest::newRow("6,000 bytes") << ItemBuilder().length(6000).build() << 49;
    QTest::newRow("6,077 bytes") << ItemBuilder().length(6077).build() << 50;
    QTest::newRow("6,000 bytes, item 48 running past them")
        << ItemBuilder().raw(124 * 48, x60).length(6000).build() << 48;
    QTest::newRow("one short of a full file, last text ending inside")
        << ItemBuilder().length(12399).build() << -1;
    QTest::newRow("one short of a full file, last text's zero byte missing")
        << ItemBuilder().raw(124 * 99, QByteArray(123, 'x')).length(12399).build() << 99;
}

void TestLoad::shortItemFileNamesItsItem() {
    QFETCH(QByteArray, items);
    QFETCH(int, item);
    const QByteArray save = SaveBuilder().slot(0, u"d"_s).build();
    auto s = Empty_State();
    // The temporary Folder lives until the end of this full statement, so its files exist while
    // the load runs.
    const LoadResult r = Save_Data_Load(Folder(save, items).path(), *s);
    QCOMPARE(r.ok, item < 0);
    if (item < 0) return;
    QCOMPARE(r.error, u"ITEM.MES 파일이 너무 짧습니다: 길이 %1바이트, %2번 아이템의 설명(%3바이트부터)이 "
                      u"파일 안에서 끝나지 않습니다."_s
                          .arg(items.size())
                          .arg(item)
                          .arg(124 * item));

    QByteArray longer = items;
    // Makes the file 124 * item + 125 bytes long, one zero byte past the item's record. For item
    // 49 that is 6,201 bytes: its text now ends, and so does item 50's. For item 99 it is 12,401.
    longer.append(QByteArray(124 * item + 125 - items.size(), '\0'));
    const LoadResult again = Save_Data_Load(Folder(save, longer).path(), *s);
    // The longer file may still be too short for a later item, so a second failure is accepted as
    // long as it does not name the same item.
    if (!again.ok)
        QVERIFY2(!again.error.contains(u", %1번 아이템"_s.arg(item)), qPrintable(again.error));
}

void TestLoad::fileNamesMatchIgnoringCase() {
    const Folder folder(SaveBuilder().slot(0, u"d"_s).build(), ItemBuilder().build(),
                        u"veltar2.dat"_s, u"Item.Mes"_s);
    auto s = Empty_State();
    const LoadResult r = Save_Data_Load(folder.path(), *s);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The name found on disk is kept, not the usual spelling, so that a later save goes back to
    // the same file.
    QCOMPARE(s->save_file_name, u"veltar2.dat"_s);

    // Two names that differ only in case, neither exact: no guess is made.
    const Folder twice(SaveBuilder().build(), ItemBuilder().build(), u"veltar2.dat"_s);
    QVERIFY(fixtures::Write_Folder(twice.path(), SaveBuilder().build(), QByteArray(),
                                   u"Veltar2.Dat"_s));
    // The state still holds the earlier successful load; only the refusal and the name in its
    // message are checked here. The setup needs a file system that tells upper and lower case
    // apart.
    const LoadResult r2 = Save_Data_Load(twice.path(), *s);
    QVERIFY(!r2.ok);
    QVERIFY2(r2.error.contains(u"VELTAR2.DAT"_s), qPrintable(r2.error));
}

void TestLoad::textsAlikeAcrossSlots() {
    // Slots 0 to 3 hold the same names, as a real save does; each load must
    // still give every slot its own texts when one slot's differ.
    const auto names = [](const QString& ship, const QByteArray& after_zero) {
        SaveBuilder b;
        for (int s = 0; s < 4; ++s)
            b.slot(s, u"1522년"_s, 2)
                .text(s, port_names, 2, port_name, u"바람항"_s)
                .text(s, char_record, 5, char_f_name, u"하윤"_s)
                .text(s, char_record, 5, char_l_name, u"한"_s)
                .text(s, ship_record, 1, ship_name, u"푸른물결호"_s);
        b.text(2, ship_record, 1, ship_name, ship);
        // Bytes after the zero byte differ in slot 3: the text is the same.
        b.raw(Slot_Base(3) + port_names.field(2, port_name) + 10, after_zero);
        return b.build();
    };
    auto s = Empty_State();
    // Three loads into one state, with slot 2's ship first different, then the same as its
    // neighbours, then different again. A load that reused a neighbour's text or its own earlier
    // result wrongly would show in slot 2 or in the slots around it.
    Load(names(u"붉은돛호"_s, "zz"), *s);
    for (int slot = 0; slot < 4; ++slot) {
        QCOMPARE(s->tables.port_name[2][slot], u"바람항"_s);
        QCOMPARE(s->tables.char_name[5][slot], u"하윤 한"_s);
        QCOMPARE(s->tables.ship_name[1][slot], slot == 2 ? u"붉은돛호"_s : u"푸른물결호"_s);
    }
    Load(names(u"푸른물결호"_s, "y"), *s);
    for (int slot = 0; slot < 4; ++slot) QCOMPARE(s->tables.ship_name[1][slot], u"푸른물결호"_s);
    Load(names(u"하얀"_s, "x"), *s);
    QCOMPARE(s->tables.ship_name[1][1], u"푸른물결호"_s);
    QCOMPARE(s->tables.ship_name[1][2], u"하얀"_s);
    QCOMPARE(s->tables.ship_name[1][3], u"푸른물결호"_s);
    QCOMPARE(s->rows[3].port, u"바람항"_s);
}

void TestLoad::hugeFilesAreRefused_data() {
    QTest::addColumn<QString>("file");  // the one made long
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("ok");
    // The limit itself is allowed: a file of exactly this length loads, and one more byte is
    // refused.
    QTest::newRow("save file at the largest length") << u"VELTAR2.DAT"_s << kLargestFileLength << true;
    QTest::newRow("save file one byte longer") << u"VELTAR2.DAT"_s << kLargestFileLength + 1 << false;
    QTest::newRow("item file one byte longer") << u"ITEM.MES"_s << kLargestFileLength + 1 << false;
    // The cast comes before the shift, since 64 << 30 does not fit in 32 bits. The length is 2 to
    // the power 36, whose low 32 bits are all zero, so a length cut to 32 bits would look like an
    // empty file.
    QTest::newRow("64 GiB save file") << u"VELTAR2.DAT"_s << (qint64(64) << 30) << false;
}

void TestLoad::hugeFilesAreRefused() {
    QFETCH(QString, file);
    QFETCH(qint64, length);
    QFETCH(bool, ok);
    const auto s = Earlier_Load();
    const auto before = std::make_unique<LoadedState>(*s);

    // Lengthened without writing: the bytes past the end read as zeros.
    const Folder folder(SaveBuilder().slot(9, u"d"_s).build());
    QFile long_file(folder.path() + file);
    // Resizing works by name without opening the file. A file system that cannot hold the length
    // says nothing about the loader, so the row is skipped and not failed.
    if (!long_file.resize(length))
        QSKIP(qPrintable(u"this file system cannot hold a file of %1 bytes"_s.arg(length)));
    const LoadResult r = Save_Data_Load(folder.path(), *s);
    QCOMPARE(r.ok, ok);
    if (ok) {
        QCOMPARE(s->save_bytes.size(), length);
        return;
    }
    QVERIFY2(r.error.contains(file) && r.error.contains(u"너무 큽니다"_s) &&
                 r.error.contains(QString::number(length)),
             qPrintable(r.error));
    QVERIFY(*s == *before);
}

// Supplies main() with a core application only, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestLoad)
#include "tst_load.moc"
