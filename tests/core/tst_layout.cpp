// The file layout: the table runs in load order, and the record geometry the
// windows take their offsets from.
#include <QTest>

#include "save_layout.h"

using namespace layout;

// Qt Test finds the private slots through the meta-object and calls tableRuns_data before
// tableRuns, which then runs once per row. The order of kTableRuns is part of what is tested, so
// moving a run fails here even when its values stay right.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void tableRuns_data();
    void tableRuns();
    void fleetRunsFollowInHeroOrder();
    void recordGeometry();
};

void TestLayout::tableRuns_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("numbers");
    // w is a width code, one less than the field's bytes: the text run at 1705 has code 12 and
    // takes 13 bytes, so the next text starts at 1718.
    struct Row { int start, w, stride, entries; bool numbers; };
    // The 43 runs before the fleet runs, as the file's layout gives them.
    const Row rows[] = {
        {21439, 15, 20, 130, false}, {24035, 1, 37, 130, true}, {24037, 1, 37, 130, true},
        {24039, 1, 37, 130, true},   {24041, 1, 37, 130, true}, {24043, 0, 37, 130, true},
        {24044, 0, 37, 130, true},   {24045, 0, 37, 130, true}, {24046, 0, 37, 130, true},
        {24047, 0, 37, 130, true},   {24048, 0, 37, 130, true}, {1705, 12, 50, 120, false},
        {1718, 15, 50, 120, false},  {1740, 0, 50, 120, true},  {1733, 0, 50, 120, true},
        {1734, 0, 50, 120, true},    {1735, 0, 50, 120, true},  {1736, 0, 50, 120, true},
        {1737, 0, 50, 120, true},    {1738, 0, 50, 120, true},  {1739, 0, 50, 120, true},
        {1741, 0, 50, 120, true},    {1742, 0, 50, 120, true},  {1743, 1, 50, 120, true},
        {1745, 1, 50, 120, true},    {1747, 0, 50, 120, true},  {1753, 0, 50, 120, true},
        {1754, 0, 50, 120, true},    {8638, 0, 1, 30, true},    {20509, 16, 25, 25, false},
        {21137, 0, 12, 25, true},    {21138, 0, 12, 25, true},  {21139, 0, 12, 25, true},
        {21140, 0, 12, 25, true},    {21141, 1, 12, 25, true},  {21143, 0, 12, 25, true},
        {19509, 15, 25, 40, false},  {19527, 0, 25, 40, true},  {19529, 0, 25, 40, true},
        {19530, 0, 25, 40, true},    {19532, 1, 25, 40, true},  {18068, 0, 30, 40, true},
        {18067, 0, 30, 40, true},
    };
    int i = 0;
    for (const Row& r : rows) {
        // The index is passed zero-based while the row name counts from 1, so "run 12" in a
        // failure message means kTableRuns[11].
        QTest::addRow("run %d", i + 1) << i << qint64(r.start) << r.w << r.stride << r.entries
                                       << r.numbers;
        ++i;
    }
}

void TestLayout::tableRuns() {
    QFETCH(int, index);
    QFETCH(qint64, start);
    QFETCH(int, w);
    QFETCH(int, stride);
    QFETCH(int, entries);
    QFETCH(bool, numbers);
    const TableRun& run = kTableRuns[index];
    QCOMPARE(run.start, start);
    QCOMPARE(run.width_code, w);
    QCOMPARE(run.stride, stride);
    QCOMPARE(run.entries, entries);
    QCOMPARE(run.numbers, numbers);
    // -1 marks a run that belongs to no hero; the fleet runs carry 0 to 5 instead.
    QCOMPARE(run.hero, qint8(-1));
}

void TestLayout::fleetRunsFollowInHeroOrder() {
    // Offsets inside the nine-byte fleet place record. The first field has width code 1 and takes
    // two bytes, so the second starts at 2.
    const int offsets[] = {0, 2, 3, 4, 5, 6, 7, 8};
    const int widths[] = {1, 0, 0, 0, 0, 0, 0, 0};
    // The fleet runs start right behind the 43 rows of tableRuns_data, so a run added there moves
    // this index too.
    int i = 43;
    for (int h = 0; h < 6; ++h)
        for (int f = 0; f < 8; ++f, ++i) {
            const TableRun& run = kTableRuns[i];
            QCOMPARE(run.start, qint64(8772 + 1316 * h + offsets[f]));
            QCOMPARE(run.width_code, widths[f]);
            QCOMPARE(run.stride, 9);
            QCOMPARE(run.entries, 10);
            QCOMPARE(int(run.hero), h);
        }
    // 43 + 6 * 8 gives 91. A run added behind the last hero's eighth field passes the loop and is
    // caught here.
    QCOMPARE(i, kTableRunCount);
}

void TestLayout::recordGeometry() {
    QCOMPARE(slot_header.at(9) + slot_port.offset, qint64(148));
    // Taking the last index makes a wrong start or stride visible: 1705 + 119 * 50 + 49 gives
    // 7704.
    QCOMPARE(char_record.field(119, char_nation), qint64(7704));
    QCOMPARE(fleet_place_field(5, 9, fleet_cannon_type), qint64(8772 + 1316 * 5 + 81 + 8));
    QCOMPARE(ship_state_record.field(39, ship_figurehead), qint64(19238));
    QCOMPARE(ship_record.field(39, ship_max_cargo) + ship_max_cargo.bytes() - 1, qint64(20508));
    QCOMPARE(ship_type_record.field(24, ship_type_max_cannon), qint64(21137 + 288 + 6));
    QCOMPARE(port_record.field(129, port_support_05), qint64(28821));
    // A length is one more than the last offset read: port_support_05 of port 129 ends slot 0 at
    // 28821, so slot 0 needs 28,822 bytes, and nine further slots of 33,340 bytes give 328,882.
    QCOMPARE(Save_Length_Needed(9), qint64(328882));
    QCOMPARE(owned_item.at(19), qint64(8717));
    QCOMPARE(hero_money.offset + hero_money.bytes(), qint64(1701));
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
