// The crew window: its design, what it shows of a character and of the
// member list, what its save writes (and never writes), and the names it
// shows after a save.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>

#include "picture_control.h"
#include "controls.h"
#include "frm_char_edit.h"
#include "frm_main.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"
#include "toolkit.h"
#include "window_testing.h"

using namespace Qt::StringLiterals;
using platform::MsgIcon;
using uitest::child;
using uitest::designRow;

namespace {

const QString kDone = uitest::doneText();
// Compared in full with the text of the message box, so it has to match the window's own wording
// character for character.
const QString kFull = u"최대인원을 초가할 수 없습니다."_s;

// The slot the tests open; slot 0 is in use too, with other values, so a
// wrong slot base shows.
constexpr int kSlot = 3;
// Characters number 0 to 119. The fixtures use 120 and 254 as numbers past the end.
constexpr int kChars = layout::kCharCount;
constexpr int kPlaces = layout::kFleetMemberCount;

using Members = std::array<int, kPlaces>;
// Patches of one character's record: (offset in the record, bytes).
using Patches = QList<QPair<int, QByteArray>>;

// Position in the save file of the first byte of character c's record: the slot's base plus the
// record's offset within a slot. The default slot is the tested one; crewImage passes the slot
// itself, as it also fills slot 0.
qint64 recordAt(int c, int slot = kSlot) {
    return layout::kSlotStride * slot + layout::char_record.at(c);
}
// Position of the byte for member place i, in the tested slot only. A place is one byte holding a
// character number or kEmptyPlace.
qint64 memberAt(int i) { return layout::kSlotStride * kSlot + layout::fleet_member.at(i); }

// The length is given because the literals hold zero bytes, where a plain conversion from const
// char* would end the array.
QByteArray bytes(const char* s, int n) { return QByteArray(s, n); }
// A name's field as the window writes it: the text, then zeros to 13 bytes.
QByteArray nameField(const QString& text) {
    // The count of zeros is 13 less the encoded length, so the text must encode to at most 13
    // bytes. 새이름 takes 6 bytes in the code page and gets 7 zeros.
    QByteArray b = fixtures::Cp949(text);
    return b + QByteArray(13 - b.size(), '\0');
}

// Place 2 is empty between taken places; character 7 is a member twice;
// 120 and 254 name no character; 10 and 11 share one name.
Members defaultMembers() {
    // A local std::array of int starts with indeterminate values, so it is filled first; the loop
    // below sets only seven of the places.
    Members m;
    m.fill(layout::kEmptyPlace);
    // The list box has one row per taken place, so rows and places part after the hole: rows 0 to
    // 6 stand for places 0, 1, 3, 4, 5, 6 and 29. The tests below rely on this, for example row 2
    // being place 3.
    const int taken[][2] = {{0, 7}, {1, 120}, {3, 7}, {4, 254}, {5, 10}, {6, 11}, {29, 3}};
    for (const auto& [place, c] : taken) m[place] = c;
    return m;
}
Members emptyMembers() {
    Members m;
    m.fill(layout::kEmptyPlace);
    return m;
}
Members fullMembers() {
    Members m;
    // Characters 20 to 49, all of them real and none of them character 0, so a test can add
    // character 0 and recognise it in the freed place.
    for (int i = 0; i < kPlaces; ++i) m[i] = 20 + i;
    return m;
}

// Every character has a name of its own and values that tell the fields
// apart; the bytes no field names hold markers. Characters 1 to 12 of the
// tested slot hold odd values.
QByteArray crewImage(const Members& members = defaultMembers()) {
    using namespace layout;
    fixtures::SaveBuilder b;
    b.slot(0, u"1521년 1월"_s).slot(kSlot, u"1524년 4월"_s, 2);
    // Both slots get the same pattern shifted by the slot number, and another last name. Character
    // 7's leadership is 7 in slot 0 and 10 in slot 3, so a read from the wrong slot gives a wrong
    // number.
    for (const int s : {0, kSlot}) {
        for (int c = 0; c < kChars; ++c) {
            b.text(s, char_record, c, char_f_name, u"인물%1"_s.arg(c))
                .text(s, char_record, c, char_l_name, s == 0 ? u"영"_s : u"성"_s);
            // The order fixes the values: the field at index k holds c + 10 * k + s. For character
            // 7 in slot 3 that gives leadership 10, seamanship 20 and so on to battle level 100,
            // the numbers the selection test expects.
            const Field ones[] = {char_leadership, char_seamanship, char_knowledge,
                                  char_intuition, char_courage, char_swordplay, char_charm,
                                  char_loyalty, char_nav_level, char_battle_level};
            // The largest sum is 119 + 90 + 3 = 212, so the remainder never changes a value and
            // the ten fields of one character all differ.
            for (int k = 0; k < 10; ++k)
                b.number(s, char_record, c, ones[k], quint32((c + 10 * k + s) % 256));
            // Character 7 of slot 3 gets 703, 1403 and age 27. Battle experience ends at 200 * 119
            // + 3 = 23803, below the bars' end of 30000; only characters 5 and 6 are given more,
            // further down.
            b.number(s, char_record, c, char_nav_exp, quint32(100 * c + s))
                .number(s, char_record, c, char_battle_exp, quint32(200 * c + s))
                .number(s, char_record, c, char_age, quint32(20 + c % 40))
                .number(s, char_record, c, char_skills, quint32(c % 32))
                .number(s, char_record, c, char_nation, quint32(kNationBase + c % 7));
            // Marks offsets 26 and 27 and offsets 43 to 47. A save that wrote the record as one
            // block, or zeroed these gaps, would change them and fail the byte comparisons.
            b.raw(recordAt(c, s) + 26, "\xE1\xE2"_ba).raw(recordAt(c, s) + 43, "\xE3\xE4\xE5\xE6\xE7"_ba);
        }
        // In slot 0 place i holds character i, so its member list has no hole and differs from the
        // lists used for the tested slot.
        for (int i = 0; i < kPlaces; ++i)
            b.number(s, fleet_member, i, place_byte, quint32(s == 0 ? i : members[i]));
    }
    // Overwrites raw bytes of a record in the tested slot, for contents that cannot be written as
    // a text or a number.
    auto odd = [&b](int c, int offset, const QByteArray& raw) { b.raw(recordAt(c) + offset, raw); };
    // A first name holding a blank.
    b.text(kSlot, char_record, 1, char_f_name, u"가 나"_s).text(kSlot, char_record, 1, char_l_name, u"다"_s);
    // A first name whose 13th byte is a lead byte: its trail byte is the
    // last name's first, which with the next byte is no character.
    odd(2, 0, "ABCDEFGHIJKL\xB0\xA1xy"_ba + QByteArray(10, '\0'));
    // Bytes after the zero that ends each name.
    odd(3, 0, bytes("AB\0XYZ\x01\x02\x03\x04\x05\x06\x07" "C\0QRSTUVWXYZ!", 26));
    // Byte pairs the code page has no character for.
    odd(4, 0, bytes("\xFF\xFF\x80\x41\x81\x20\0\0\0\0\0\0\0" "\xC9\xA1\xFE\xFE\0", 18));
    // Last names that read on past their 13 bytes into the leadership byte,
    // the second also into seamanship; experience above the bars, bits above
    // the five skills, nations no entry stands for.
    odd(5, 13, "MNOPQRSTUVWXY!?"_ba);
    // The 15 bytes fill offsets 13 to 27, over the two markers as well, so no zero stands before
    // leadership at 28. Character 6 has B0 there and A1 in seamanship at 29, which together read
    // as 가 at the end of the last name.
    odd(6, 13, "MNOPQRSTUVWXY!?"_ba);
    // Exceptions to the pattern, chosen around the limits: experience at 30000 and just past it,
    // skill bits above the lowest five (37 is 32 + 5), and nations on both sides of the seven the
    // list knows, 95 and 103.
    const struct {
        int c;
        Field field;
        quint32 value;
    } values[] = {
        {5, char_leadership, 'A'},  {5, char_nav_exp, 40000}, {5, char_battle_exp, 65535},
        {5, char_skills, 255},      {5, char_nation, 95},     {5, char_age, 255},
        {5, char_loyalty, 0},
        {6, char_leadership, 0xB0}, {6, char_seamanship, 0xA1}, {6, char_skills, 37},
        {6, char_nation, 103},      {6, char_nav_exp, 30000},   {6, char_battle_exp, 30001},
        {7, char_skills, 21},       {7, char_nation, 99},
        {8, char_skills, 0},        {8, char_nation, 102},
        {9, char_skills, 32},       {9, char_nation, 255},
    };
    // Has to come after the loop that filled every character, since these values replace the ones
    // written there.
    for (const auto& v : values) b.number(kSlot, char_record, v.c, v.field, v.value);
    // Two characters of the same name.
    for (const int c : {10, 11})
        b.text(kSlot, char_record, c, char_f_name, u"동명"_s).text(kSlot, char_record, c, char_l_name, u"이인"_s);
    // A first name of 13 bytes without a zero byte.
    b.text(kSlot, char_record, 12, char_f_name, u"가나다라마바A"_s);
    return b.build();
}

// Works on its own copy, so the caller keeps the bytes from before. Each patch replaces as many
// bytes as it brings, which keeps the file's length and every later offset. The offsets count from
// the record's start in the tested slot.
QByteArray patched(QByteArray image, int c, const Patches& patches) {
    for (const auto& [offset, b] : patches) image.replace(recordAt(c) + offset, b.size(), b);
    return image;
}

// A thin handle on one crew window that finds the controls by name at every call and keeps no
// state but the pointer. w is null when the window could not be opened, so a test checks it before
// using anything else here.
struct Controls {
    frm_char_edit* w;
    platform::ListBox* chars() const { return child<platform::ListBox>(w, u"lst_char"_s); }
    platform::ListBox* members() const { return child<platform::ListBox>(w, u"lst_fleet_member"_s); }
    platform::LimitedTextBox* first() const { return child<platform::LimitedTextBox>(w, u"txt_f_name"_s); }
    platform::LimitedTextBox* last() const { return child<platform::LimitedTextBox>(w, u"txt_l_name"_s); }
    platform::DropDownList* nation() const { return child<platform::DropDownList>(w, u"cbo_nation"_s); }
    platform::HScrollBar* bar(const QString& name) const { return child<platform::HScrollBar>(w, name); }
    QString label(const QString& name) const { return uitest::labelText(w, name); }
    void click(const QString& button) const { uitest::click(w, button); }
    // Selects by program and not with the mouse. Only selection_shows_stored clicks the row
    // itself.
    void select(int c) const { chars()->setListIndex(c); }
    void save() const { click(u"cmd_save"_s); }
    void add() const { click(u"cmd_fleet_member_add"_s); }
    void remove() const { click(u"cmd_fleet_member_del"_s); }
    void retype(platform::LimitedTextBox* box, const QString& text) const { uitest::retype(box, text); }
    QStringList memberRows() const { return uitest::rowTexts(members()); }
    // The place behind each row, in row order: a member row carries its place number as its data.
    // Names cannot tell the rows apart, since two characters may share one and a character may be
    // listed twice.
    QList<int> rowPlaces() const {
        QList<int> places;
        for (int r = 0; r < members()->rowCount(); ++r) places << int(members()->rowData(r));
        return places;
    }
    // The numbers of all places as the window holds them now, empty ones and unsaved changes
    // included. The shared tables and the file follow only with a save.
    QList<int> placeNumbers() const {
        QList<int> numbers;
        for (const auto& p : w->member_places()) numbers << p.number;
        return numbers;
    }
};

// Gives the places the same type as placeNumbers, so that the two can be compared directly.
QList<int> toList(const Members& m) { return QList<int>(m.begin(), m.end()); }

}  // namespace

// Lets test tables carry the type as a column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Members)
Q_DECLARE_METATYPE(Patches)

class TestFrmCharEdit : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;
    // Set by open and used by reopen as the crew window's owner. Null between tests.
    frm_main* main_ = nullptr;

    const QList<uitest::MessageLog::Message>& messages() const { return case_.messages(); }
    QByteArray fileBytes() const { return case_.fileBytes(); }

    // Writes the game, opens the tested slot and the crew window on it.
    Controls open(const QByteArray& image = crewImage()) {
        // A null window in the result tells the test that the slot did not open; QVERIFY cannot be
        // used here, as it returns nothing and this method has a result.
        main_ = case_.openSlot(image, kSlot);
        if (!main_) return {nullptr};
        return reopen();
    }
    // Makes a crew window on the slot that is already open, so open must have succeeded before. It
    // neither writes the file nor loads it again: a second window shows what the shared tables
    // hold.
    Controls reopen() {
        frm_char_edit* w = case_.show(std::make_unique<frm_char_edit>(main_));
        // The tests send mouse clicks and keys, so they wait until the window is really on screen.
        if (!QTest::qWaitForWindowExposed(w)) return {nullptr};
        return {w};
    }

    // The tables agree with what a load of the saved file reads.
    void checkTablesMatchFile() { uitest::checkTablesMatchFile(case_.folder().path()); }
    void checkSavedOnce() { uitest::checkSaveDone(case_.log()); }

private slots:
    // Runs once, before the first test makes a window.
    void initTestCase() { component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR)); }

    // When this check fails, Qt Test skips the test function for that row and does not run it on a
    // half-prepared case.
    void init() { QVERIFY(case_.begin()); }

    // Runs after every row, failed ones included, so a test that returns early leaves no window
    // behind for the next. The pointer is cleared because the main window belongs to the case that
    // has just ended.
    void cleanup() {
        case_.end();
        main_ = nullptr;
    }

    // The window as designed: places and sizes in twips (inside frames from
    // the frame's corner), captions, frames, the nation list.
    void window_design_data() {
        // The four numbers of a row are left, top, width and height. A row without a text passes
        // none.
        uitest::addDesignColumns();
        designRow(u"fra_char"_s, 150, 120, 2655, 5055, u"선원 리스트"_s);
        designRow(u"lst_char"_s, 120, 240, 2415, 4020);
        designRow(u"cmd_fleet_member_add"_s, 120, 4440, 2415, 495, u"함대인원 추가"_s);
        designRow(u"fra_fleet_member"_s, 2880, 120, 2655, 5055, u"함대인원 리스트"_s);
        designRow(u"lst_fleet_member"_s, 120, 240, 2415, 4020);
        designRow(u"cmd_fleet_member_del"_s, 120, 4440, 2415, 495, u"함대인원 삭제"_s);
        designRow(u"fra_name"_s, 5640, 120, 1575, 2655);
        designRow(u"Label1_name"_s, 120, 240, 1215, 255, u"캐 릭 터 명 :"_s);
        designRow(u"txt_f_name"_s, 120, 480, 1335, 270);
        designRow(u"txt_l_name"_s, 120, 840, 1335, 270);
        designRow(u"ilr_char"_s, 240, 1200, 1095, 1335);
        designRow(u"fra_skill"_s, 5640, 2760, 1575, 2415);
        // The position in this array is the number in the check box's name: chk_value_0 is 측량 and
        // chk_value_4 is 교섭. The skill tests below use the same numbers.
        const QString skills[] = {u"측       량"_s, u"지 도 제 작"_s, u"포       술"_s,
                                  u"회       계"_s, u"교       섭"_s};
        for (int i = 0; i < 5; ++i)
            designRow(u"chk_value_%1"_s.arg(i), 120, 240 + 450 * i, 1335, 180, skills[i]);
        designRow(u"fra_command"_s, 7320, 120, 4215, 855);
        designRow(u"cmd_save"_s, 120, 240, 1935, 495, u"캐릭터 정보 저장"_s);
        designRow(u"cmd_close"_s, 2160, 240, 1935, 495, u"에디팅 종료"_s);
        // The suffixes that the caption label, the value label and the bar of one value share,
        // from top to bottom in each column. They do not follow the order on the window, so they
        // are written out beside their captions.
        const QList<QPair<QString, QString>> columns[] = {
            {{u"11"_s, u"연    령 :"_s}, {u"00"_s, u"통 솔 력 :"_s}, {u"06"_s, u"매    력 :"_s},
             {u"02"_s, u"지    식 :"_s}, {u"03"_s, u"직    감 :"_s}, {u"07"_s, u"항해레벨 :"_s},
             {u"09"_s, u"항해경험 :"_s}},
            {{u"nation"_s, u"국    적 :"_s}, {u"01"_s, u"항 해 술 :"_s}, {u"15"_s, u"충 성 도 :"_s},
             {u"04"_s, u"용    기 :"_s}, {u"05"_s, u"검    술 :"_s}, {u"08"_s, u"전투레벨 :"_s},
             {u"10"_s, u"전투경험 :"_s}}};
        // The columns start 2160 twips apart, which leaves 105 between bars that are 2055 wide.
        for (int col = 0; col < 2; ++col) {
            const int x = col == 0 ? 7320 : 9480;
            for (int k = 0; k < 7; ++k) {
                // Seven rows of 600 twips. The last starts at 4680 and its bar ends at 4680 + 240
                // + 255 = 5175, level with the bottom of the list frames (120 + 5055).
                const int y = 1080 + 600 * k;
                const auto& [n, caption] = columns[col][k];
                designRow(u"Label1_"_s + n, x, y, 1695, 255, caption);
                // The nation is picked from a list, so its row has a drop-down where the others
                // have a bar, and no value label.
                if (n == u"nation"_s) {
                    designRow(u"cbo_nation"_s, x, y + 240, 2055, 300);
                    continue;
                }
                // Starts 1320 in and is 735 wide, so it ends at 2055, flush with the right end of
                // the bar below it.
                designRow(u"lbl_"_s + n, x + 1320, y, 735, 255, u"0"_s);
                designRow(u"hsc_"_s + n, x, y + 240, 2055, 255);
            }
        }
    }
    void window_design() {
        QFETCH(QString, control);
        // The design is checked without a game or a slot. The owner is declared before the window
        // because locals are destroyed in reverse order: the window goes first, and its owner
        // never has to delete an object that lives on the stack.
        QWidget owner;
        frm_char_edit w(&owner);
        uitest::checkEditorWindow(&w, u"Character Edit"_s, 11655, 5295);
        // A failed check inside a helper returns only from the helper. Without this test the
        // function would run on and report follow-up failures.
        if (QTest::currentTestFailed()) return;
        uitest::checkDesignRow(&w);
        if (QTest::currentTestFailed()) return;
        const QWidget* c = w.findChild<QWidget*>(control);
        // The last digit of the name is the box's index, which ties chk_value(i) to the control of
        // that name. A swap of two boxes would otherwise go unseen here and show up as wrong skill
        // bits.
        if (control.startsWith(u"chk_value_"_s)) {
            QVERIFY(qobject_cast<const platform::CheckBox*>(c));
            QCOMPARE(static_cast<const QWidget*>(w.chk_value(control.back().digitValue())), c);
        }
        // The order matters, not only the texts: the entry's index is what gets stored, as an
        // offset from the first nation. Entry 3, 영국, is stored as 99.
        if (qobject_cast<const platform::DropDownList*>(c))
            QCOMPARE(uitest::entryTexts(&w, control),
                     (QStringList{u"포르투갈"_s, u"에스파니아"_s, u"오스만제국"_s, u"영국"_s,
                                  u"이탈리아"_s, u"네델란드"_s, u"해적"_s}));
    }

    void bar_limits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("large");
        // These fields are one byte wide, so the bar covers every value they can store.
        for (const char* n : {"00", "01", "02", "03", "04", "05", "06", "07", "08", "11", "15"})
            QTest::newRow(n) << u"hsc_%1"_s.arg(QLatin1String(n)) << 255 << 10;
        // The two experience fields are two bytes wide and can hold up to 65535, more than the bar
        // reaches. That is why a label and its bar may disagree.
        QTest::newRow("09") << u"hsc_09"_s << 30000 << 1000;
        QTest::newRow("10") << u"hsc_10"_s << 30000 << 1000;
    }
    void bar_limits() {
        QFETCH(QString, control);
        QFETCH(int, max);
        QFETCH(int, large);
        QWidget owner;
        frm_char_edit w(&owner);
        uitest::checkBar(&w, control, 0, max, 1, large);
    }

    // The opening lists the 120 names and one row per taken place, in
    // place order, and selects nothing.
    void opening_lists_data() {
        QTest::addColumn<Members>("members");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("rowPlaces");
        QTest::newRow("holes, twice the same, numbers of no character")
            << defaultMembers()
            << QStringList{u"인물7 성"_s, u"(없는 인물 120번)"_s, u"인물7 성"_s, u"(없는 인물 254번)"_s,
                           u"동명 이인"_s, u"동명 이인"_s, u"AB C"_s}
            << QList<int>{0, 1, 3, 4, 5, 6, 29};
        // A list without a taken place must give no rows at all, not thirty blank ones.
        QTest::newRow("all empty") << emptyMembers() << QStringList{} << QList<int>{};
    }
    void opening_lists() {
        QFETCH(Members, members);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, rowPlaces);
        Controls ui = open(crewImage(members));
        QVERIFY(ui.w);
        const mod_public::Tables& t = mod_public::state().tables;
        QCOMPARE(ui.chars()->rowCount(), kChars);
        for (int c = 0; c < kChars; ++c) {
            QCOMPARE(ui.chars()->rowText(c), t.char_name[c][kSlot]);
            // The row number and the character number are the same, which lets the tests pass a
            // character number to select.
            QCOMPARE(ui.chars()->rowData(c), qint64(c));
        }
        // All 13 bytes of this first name are used and no zero ends it. The reading has to stop at
        // the field's end, or the last name would be joined on without the blank.
        QCOMPARE(ui.chars()->rowText(12), u"가나다라마바A 성"_s);
        QCOMPARE(ui.chars()->listIndex(), -1);
        QCOMPARE(ui.memberRows(), rows);
        QCOMPARE(ui.rowPlaces(), rowPlaces);
        QCOMPARE(ui.members()->listIndex(), -1);
        // Places that are empty and numbers of no character are kept as they were read, so a later
        // save can write them back unchanged.
        QCOMPARE(ui.placeNumbers(), toList(members));
        // Rows count taken places and member_places counts all of them, so the place is looked up
        // first: row 2 is checked against place 3.
        for (int r = 0; r < rows.size(); ++r) QCOMPARE(ui.w->member_places()[rowPlaces[r]].name, rows[r]);
        for (const char* n : {"lbl_00", "lbl_09", "lbl_15"}) QCOMPARE(ui.label(QLatin1String(n)), u"0"_s);
    }

    // What selecting a character shows: each name from its own field, the
    // five skill bits, the values as stored (a bar at its end when the
    // value lies past it), the nation's entry or none, the portrait.
    void selection_shows_stored_data() {
        // For characters without values of their own the expected numbers follow from crewImage:
        // character 4 has skills 4 % 32 = 4 and nation entry 4 % 7 = 4.
        QTest::addColumn<int>("c");
        QTest::addColumn<QString>("first");  // null: not checked on its own
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("skills");  // the five bits the boxes show
        QTest::addColumn<QVariantMap>("values");  // label texts and bar positions
        QTest::addColumn<int>("nation");
        QTest::newRow("blank in the first name") << 1 << u"가 나"_s << u"다"_s << 1 << QVariantMap{} << 1;
        QTest::newRow("lead byte on the 13th byte")
            << 2 << u"ABCDEFGHIJKL가"_s << QString() << 2 << QVariantMap{} << 2;
        QTest::newRow("bytes after the zero") << 3 << u"AB"_s << u"C"_s << 3 << QVariantMap{} << 3;
        QTest::newRow("byte pairs of no character") << 4 << QString() << QString() << 4 << QVariantMap{} << 4;
        QTest::newRow("past the bars, skills 255, nation 95")
            << 5 << u"인물5"_s << u"MNOPQRSTUVWXY!?A"_s << 0b11111
            << QVariantMap{{"lbl_09", "40000"}, {"hsc_09", 30000}, {"lbl_10", "65535"},
                           {"hsc_10", 30000}, {"lbl_11", "255"}, {"hsc_11", 255},
                           {"lbl_15", "0"}, {"hsc_15", 0}, {"lbl_00", "65"}}
            << -1;
        // 37 is 100101 in binary; the boxes show the low five bits, 00101, so 포술 and 교섭 are
        // ticked. Experience of 30001 stands in the label while the bar stays at 30000.
        QTest::newRow("experience 30000 and 30001, skills 37, nation 103")
            << 6 << u"인물6"_s << u"MNOPQRSTUVWXY!?가"_s << 0b00101
            << QVariantMap{{"lbl_09", "30000"}, {"hsc_09", 30000}, {"lbl_10", "30001"},
                           {"hsc_10", 30000}, {"lbl_00", "176"}, {"hsc_00", 176}}
            << -1;
        QTest::newRow("skills 21, nation 99")
            << 7 << u"인물7"_s << u"성"_s << 0b10101
            << QVariantMap{{"lbl_00", "10"}, {"lbl_01", "20"}, {"lbl_02", "30"}, {"lbl_03", "40"},
                           {"lbl_04", "50"}, {"lbl_05", "60"}, {"lbl_06", "70"}, {"lbl_15", "80"},
                           {"lbl_07", "90"}, {"lbl_08", "100"}, {"lbl_09", "703"},
                           {"lbl_10", "1403"}, {"hsc_10", 1403}, {"lbl_11", "27"}, {"hsc_11", 27}}
            << 3;
        QTest::newRow("skills 0, pirates") << 8 << QString() << QString() << 0 << QVariantMap{} << 6;
        // Only bit 32 is set, which belongs to no box, so all five boxes stay clear.
        QTest::newRow("skills 32, nation 255") << 9 << QString() << QString() << 0 << QVariantMap{} << -1;
    }
    void selection_shows_stored() {
        QFETCH(int, c);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, skills);
        QFETCH(QVariantMap, values);
        QFETCH(int, nation);
        Controls ui = open();
        QVERIFY(ui.w);
        // Another character first, so what the selection does not set shows.
        ui.select(5);
        // Selects with a real mouse click on the row, so the path from the user's input to the
        // shown values is covered as well.
        const QRect rect = ui.chars()->visualItemRect(ui.chars()->item(c));
        QTest::mouseClick(ui.chars()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(ui.chars()->listIndex(), c);

        if (!first.isNull()) QCOMPARE(ui.first()->text(), first);
        if (!last.isNull()) QCOMPARE(ui.last()->text(), last);
        // Also covers the rows whose names are not checked one by one: whatever the two boxes
        // show, joined with a blank, must equal the name in the table.
        QCOMPARE(ui.first()->text() + u' ' + ui.last()->text(), mod_public::state().tables.char_name[c][kSlot]);
        // The first box is the highest of the five bits: 16 >> 0 is 16 for box 0 and 16 >> 4 is 1
        // for box 4. Skills 21 = 16 + 4 + 1 tick boxes 0, 2 and 4.
        for (int i = 0; i < 5; ++i) QCOMPARE(ui.w->chk_value(i)->isChecked(), bool(skills & (16 >> i)));
        uitest::checkShown(ui.w, values);
        QCOMPARE(ui.nation()->listIndex(), nation);
        if (c == 7) QCOMPARE(ui.nation()->currentText(), u"영국"_s);

        const QImage expected = uitest::referencePicture(pictarium::PictureSet::Portrait, c);
        // Two empty images would compare equal, so the reference must hold a picture before the
        // comparison means anything.
        QVERIFY(!expected.isNull());
        QCOMPARE(uitest::picture(ui.w->ilr_char()), expected);
    }

    // A save right after selecting any character writes the file back byte
    // for byte, whatever odd values the characters hold.
    void save_after_selecting_keeps_file() {
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        for (int c = 0; c < kChars; ++c) {
            ui.select(c);
            ui.save();
            // One message more after every save proves that each of them ran and none was skipped
            // without a word.
            QCOMPARE(messages().size(), c + 1);
            QCOMPARE(messages().back().text, kDone);
            // Compared inside the loop, so the failure names the character that caused it and the
            // first byte that changed.
            if (fileBytes() != before)
                QFAIL(qPrintable(u"character %1 changed bytes %2"_s.arg(c).arg(
                    QString::number(fixtures::differingBytes(before, fileBytes()).value(0)))));
        }
        checkTablesMatchFile();
        QCOMPARE(ui.chars()->rowText(2), mod_public::state().tables.char_name[2][kSlot]);
    }

    // One change writes exactly its bytes; the tables then read as a load
    // of the file reads them, names that read on into changed bytes included.
    void edit_writes_its_bytes_data() {
        QTest::addColumn<int>("c");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("arg");
        QTest::addColumn<Patches>("patches");
        using L = QVariantList;
        // Builds a row that clicks the given boxes and expects one new byte at offset 48, the
        // skills. A click flips box b's bit, 16 >> b, and leaves the others: 21 with box 1 becomes
        // 21 + 8 = 29.
        auto tick = [](int c, const char* name, QList<int> boxes, char byte) {
            L arg;
            for (int b : boxes) arg << b;
            QTest::newRow(name) << c << u"tick"_s << QVariant(arg) << Patches{{48, QByteArray(1, byte)}};
        };
        tick(7, "skills 21, 지도제작 ticked: 29", {1}, 29);
        tick(8, "skills 0, 측량 포술 교섭 ticked: 21", {0, 2, 4}, 21);
        tick(6, "skills 37, 포술 cleared: 33, bit 32 kept", {2}, 33);
        // 255 - 16 - 1 = 238. The three bits above the boxes were set and must stay set.
        tick(5, "skills 255, 측량 and 교섭 cleared: 238", {0, 4}, char(238));
        QTest::newRow("nation 95, 영국 picked: 99") << 5 << u"nation"_s << QVariant(3) << Patches{{49, "\x63"_ba}};
        QTest::newRow("nation 99, 해적 picked: 102") << 7 << u"nation"_s << QVariant(6) << Patches{{49, "\x66"_ba}};
        // The action is a slider action, as a key or a click on the bar would cause. b holds the
        // stored bytes, the low byte first.
        auto bar = [](int c, const char* name, const char* control, int action, int offset, QByteArray b) {
            QTest::newRow(name) << c << u"bar"_s << QVariant(L{QString::fromLatin1(control), action})
                                << Patches{{offset, b}};
        };
        // The bar's end is 30000 = 0x7530, stored as 30 75.
        bar(7, "navigation experience to the end: 30 75", "hsc_09", QAbstractSlider::SliderToMaximum, 38, "\x30\x75"_ba);
        // The step starts from the bar, which stands at its end of 30000, and not from the stored
        // 65535. The result is 29999 = 0x752F.
        bar(5, "battle experience 65535, one step back: 29999", "hsc_10",
            QAbstractSlider::SliderSingleStepSub, 40, "\x2F\x75"_ba);
        bar(7, "leadership one step", "hsc_00", QAbstractSlider::SliderSingleStepAdd, 28, "\x0B"_ba);
        // A page is 10: the age goes from 27 to 37, which is 0x25.
        bar(7, "age one page", "hsc_11", QAbstractSlider::SliderPageStepAdd, 42, "\x25"_ba);
        bar(5, "loyalty 0, one step", "hsc_15", QAbstractSlider::SliderSingleStepAdd, 35, "\x01"_ba);
        bar(5, "leadership under a last name that reads on into it", "hsc_00",
            QAbstractSlider::SliderSingleStepAdd, 28, "\x42"_ba);
        // Only the seamanship byte changes, from A1 to A2, yet the last name reads on into it and
        // so shows another last character. The name's own 13 bytes must not be rewritten, and the
        // tables have to take up the new reading.
        bar(6, "seamanship under a last name that reads on into it", "hsc_01",
            QAbstractSlider::SliderSingleStepAdd, 29, "\xA2"_ba);
        // Expects the whole field of 13 bytes at the given offset, 0 for the first name and 13 for
        // the last, zeros after the text included.
        auto name = [](int c, const char* row, const QString& box, const QString& text, int offset) {
            QTest::newRow(row) << c << box << QVariant(text) << Patches{{offset, nameField(text)}};
        };
        name(7, "first name typed", u"first"_s, u"새이름"_s, 0);
        name(7, "last name of 12 bytes typed", u"last"_s, u"가나다라마바"_s, 13);
        // An empty box is saved as 13 zeros; the old name is not kept.
        name(12, "first name cleared", u"first"_s, QString(), 0);
        name(2, "first name typed over one ending in a lead byte", u"first"_s, u"Z"_s, 0);
        // The first name's bytes stay as they are, but its 13th byte is read together with the
        // byte after it, which this save replaces. The name in the tables has to be read anew from
        // both fields.
        name(2, "last name typed after a first name ending in a lead byte", u"last"_s, u"K"_s, 13);
        // The text is the one already shown, but typing it again counts as an edit: the XYZ behind
        // the zero and the bytes after it become zeros.
        name(3, "first name typed: the bytes after its zero are cleared", u"first"_s, u"AB"_s, 0);
        // Bytes 26 and 27 and the leadership byte, which the old name ran into, lie outside the
        // field and stay.
        name(5, "last name typed over one that read on", u"last"_s, u"김"_s, 13);
    }
    void edit_writes_its_bytes() {
        QFETCH(int, c);
        QFETCH(QString, action);
        QFETCH(QVariant, arg);
        QFETCH(Patches, patches);
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        ui.select(c);
        if (action == u"tick"_s) {
            for (const QVariant& box : arg.toList())
                QTest::mouseClick(ui.w->chk_value(box.toInt()), Qt::LeftButton);
        } else if (action == u"nation"_s) {
            ui.nation()->setListIndex(arg.toInt());
        } else if (action == u"bar"_s) {
            const QVariantList a = arg.toList();
            // triggerAction moves the bar as the user would, so the window gets its change
            // signals; the number from the table is turned back into the action here.
            ui.bar(a[0].toString())->triggerAction(QAbstractSlider::SliderAction(a[1].toInt()));
        } else {
            ui.retype(action == u"first"_s ? ui.first() : ui.last(), arg.toString());
        }
        ui.save();
        checkSavedOnce();
        const QByteArray after = fileBytes();
        // Compares the whole file, so a stray write into another record, another slot or the
        // member places fails too.
        if (after != patched(before, c, patches)) {
            const QList<qint64> changed = fixtures::differingBytes(before, after);
            QStringList offsets;
            // Reported relative to the record, so the numbers can be read against the offsets in
            // the table above.
            for (qint64 o : changed) offsets << QString::number(o - recordAt(c));
            QFAIL(qPrintable(u"record bytes changed: "_s + offsets.join(u' ')));
        }
        checkTablesMatchFile();
        const QString& saved = mod_public::state().tables.char_name[c][kSlot];
        // After the save the row and both boxes must show the name as the tables now read it, also
        // where the edit was to another field that the name runs into.
        QCOMPARE(ui.chars()->rowText(c), saved);
        QCOMPARE(ui.first()->text() + u' ' + ui.last()->text(), saved);
    }

    // Changing everything there is writes no byte but both names (26
    // bytes), r + 28 to r + 42, r + 48, r + 49 and the 30 member bytes.
    void save_writes_only_its_bytes() {
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        const int c = 5;
        ui.select(c);
        ui.retype(ui.first(), u"가나다라마바A"_s);
        ui.retype(ui.last(), u"가나다라마바"_s);
        // Steps all bars down by one. Loyalty is 0 in character 5 and cannot go lower, which is
        // why its byte is not among those that must have changed.
        for (auto* bar : ui.w->findChildren<platform::HScrollBar*>())
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        for (int i = 0; i < 5; ++i) QTest::mouseClick(ui.w->chk_value(i), Qt::LeftButton);
        ui.nation()->setListIndex(0);
        // The add comes before the removal on purpose. It takes place 2, the first hole, and the
        // removal then frees place 0, so two member bytes change. The other way round the add
        // would take place 0 again and place 2 would stay as it was.
        ui.add();
        ui.members()->setListIndex(0);
        ui.remove();
        ui.save();
        checkSavedOnce();
        const QByteArray after = fileBytes();
        // Equal lengths first: the list of differing bytes is about positions that both files
        // have.
        QCOMPARE(after.size(), before.size());
        const qint64 r = recordAt(c);
        // Leaves out offsets 26, 27 and 43 to 47, the marked bytes. A change there fails below
        // with its offset in the record.
        QList<qint64> allowed;
        for (qint64 o = 0; o <= 25; ++o) allowed << r + o;
        for (qint64 o = 28; o <= 42; ++o) allowed << r + o;
        allowed << r + 48 << r + 49;
        for (int i = 0; i < kPlaces; ++i) allowed << memberAt(i);
        const QList<qint64> changed = fixtures::differingBytes(before, after);
        for (const qint64 b : changed) QVERIFY2(allowed.contains(b), qPrintable(QString::number(b - r)));
        // Each group was written.
        QVERIFY(changed.contains(r) && changed.contains(r + 13) && changed.contains(r + 28) &&
                changed.contains(r + 42) && changed.contains(r + 48) && changed.contains(r + 49) &&
                changed.contains(memberAt(0)) && changed.contains(memberAt(2)));
        checkTablesMatchFile();
    }

    // Changes not saved are gone once another character is selected.
    void unsaved_changes_dropped() {
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        ui.select(7);
        ui.retype(ui.first(), u"바뀐"_s);
        ui.retype(ui.last(), u"이름"_s);
        ui.bar(u"hsc_00"_s)->triggerAction(QAbstractSlider::SliderToMaximum);
        ui.bar(u"hsc_09"_s)->triggerAction(QAbstractSlider::SliderToMaximum);
        QTest::mouseClick(ui.w->chk_value(1), Qt::LeftButton);
        ui.nation()->setListIndex(0);
        // Going to another character and back makes the window load character 7 again from the
        // tables.
        ui.select(8);
        ui.select(7);
        QCOMPARE(ui.first()->text(), u"인물7"_s);
        QCOMPARE(ui.last()->text(), u"성"_s);
        QCOMPARE(ui.label(u"lbl_00"_s), u"10"_s);
        QCOMPARE(ui.bar(u"hsc_00"_s)->position(), 10);
        QCOMPARE(ui.label(u"lbl_09"_s), u"703"_s);
        QVERIFY(!ui.w->chk_value(1)->isChecked());
        QCOMPARE(ui.nation()->listIndex(), 3);
        // Nothing may be left pending from the dropped edits: this save has to write the stored
        // bytes, not just show the stored values.
        ui.save();
        checkSavedOnce();
        QCOMPARE(fileBytes(), before);
    }

    // A saved name shows at once in the character's row, its member rows and
    // its places (also when the write failed, since the tables hold it);
    // selecting it again and saving keeps it, and a new member row has it.
    void rename_shows_everywhere_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("first name") << u"first"_s << u"새이름"_s << u"새이름 성"_s << false;
        QTest::newRow("last name") << u"last"_s << u"김"_s << u"인물7 김"_s << false;
        QTest::newRow("write fails") << u"first"_s << u"실패"_s << u"실패 성"_s << true;
    }
    void rename_shows_everywhere() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, writeFails);
        Controls ui = open();
        QVERIFY(ui.w);
        const QStringList rowsBefore = ui.memberRows();
        ui.select(7);
        ui.retype(box == u"first"_s ? ui.first() : ui.last(), text);
        // With the whole folder gone there is no file left to write to. It is removed only now,
        // because the slot had to be opened from it.
        if (writeFails) QVERIFY(QDir(case_.folder().path()).removeRecursively());
        ui.save();
        if (writeFails)
            uitest::checkSaveFailed(case_.log());
        else
            checkSavedOnce();

        QCOMPARE(mod_public::state().tables.char_name[7][kSlot], name);
        QCOMPARE(ui.chars()->rowText(7), name);
        QStringList rows = rowsBefore;
        // Character 7 is a member twice. Its places 0 and 3 are rows 0 and 2, as place 2 is empty.
        rows[0] = rows[2] = name;  // places 0 and 3
        QCOMPARE(ui.memberRows(), rows);
        QCOMPARE(ui.w->member_places()[0].name, name);
        QCOMPARE(ui.w->member_places()[3].name, name);
        // Place 5 is row 4 and holds character 10, whose name must not change along with the
        // others.
        QCOMPARE(ui.w->member_places()[5].name, rowsBefore[4]);
        // The remaining steps read the file, which no longer exists in this case.
        if (writeFails) return;

        const QByteArray saved = fileBytes();
        ui.select(8);
        ui.select(7);
        QCOMPARE(ui.first()->text() + u' ' + ui.last()->text(), name);
        // Character 7 is still selected, so the add puts it into place 2, the first hole, with a
        // new last row that already has the new name.
        ui.add();
        QCOMPARE(ui.memberRows().back(), name);
        QCOMPARE(ui.w->member_places()[2].name, name);
        // Takes the added row out again. Place 2 is empty once more, and the next save must give
        // the very same file.
        ui.members()->setListIndex(ui.members()->rowCount() - 1);
        ui.remove();
        ui.save();
        QCOMPARE(fileBytes(), saved);
        checkTablesMatchFile();
    }

    // Adding takes the first empty place and puts the row at the end;
    // removing frees the place of the selected row, whatever other row holds
    // the same name, and leaves no row selected. The save writes the places.
    void members_add_remove_data() {
        QTest::addColumn<Members>("members");
        // The steps run in order; the number after char is a character, the one after row is a row
        // of the member list and not a place.
        QTest::addColumn<QStringList>("steps");  // "char N", "add", "row N", "del"
        QTest::addColumn<QList<int>>("rowPlaces");
        QTest::addColumn<Members>("saved");
        Members one = emptyMembers();
        one[0] = 9;
        QTest::newRow("all empty: the first add takes place 0")
            << emptyMembers() << QStringList{u"char 9"_s, u"add"_s} << QList<int>{0} << one;
        QTest::newRow("added twice, the second row removed: the second place freed")
            << emptyMembers() << QStringList{u"char 9"_s, u"add"_s, u"add"_s, u"row 1"_s, u"del"_s}
            << QList<int>{0} << one;
        // Row 5 is place 6, character 11. A removal that searched by name would hit place 5,
        // character 10, which shows the same text.
        Members second = defaultMembers();
        second[6] = layout::kEmptyPlace;
        QTest::newRow("two characters of one name, the second row removed")
            << defaultMembers() << QStringList{u"row 5"_s, u"del"_s}
            << QList<int>{0, 1, 3, 4, 5, 29} << second;
        // Row 2 is place 3. A removal that searched by character number would free place 0
        // instead.
        Members twice = defaultMembers();
        twice[3] = layout::kEmptyPlace;
        QTest::newRow("the same character twice, the second row removed")
            << defaultMembers() << QStringList{u"row 2"_s, u"del"_s}
            << QList<int>{0, 1, 4, 5, 6, 29} << twice;
        Members first = defaultMembers();
        first[0] = layout::kEmptyPlace;
        QTest::newRow("after a removal no row is selected: a second does nothing")
            << defaultMembers() << QStringList{u"row 0"_s, u"del"_s, u"del"_s}
            << QList<int>{1, 3, 4, 5, 6, 29} << first;
        // The removal frees place 1, which now comes before the hole at place 2, so the next add
        // takes it. Its row still goes to the end, and the places therefore read 0, 3, 4, 5, 6,
        // 29, 1.
        Members freed = defaultMembers();
        freed[1] = 9;
        QTest::newRow("a number of no character removed, its place taken by the next add")
            << defaultMembers() << QStringList{u"row 1"_s, u"del"_s, u"char 9"_s, u"add"_s}
            << QList<int>{0, 3, 4, 5, 6, 29, 1} << freed;
        Members appended = defaultMembers();
        appended[2] = 9;
        QTest::newRow("an added row goes to the end, its place into the hole")
            << defaultMembers() << QStringList{u"char 9"_s, u"add"_s}
            << QList<int>{0, 1, 3, 4, 5, 6, 29, 2} << appended;
        QTest::newRow("adding without a character selected does nothing")
            << defaultMembers() << QStringList{u"add"_s} << QList<int>{0, 1, 3, 4, 5, 6, 29}
            << defaultMembers();
    }
    void members_add_remove() {
        QFETCH(Members, members);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, rowPlaces);
        QFETCH(Members, saved);
        Controls ui = open(crewImage(members));
        QVERIFY(ui.w);
        for (const QString& step : steps) {
            const QStringList parts = step.split(u' ');
            if (parts[0] == u"char"_s) ui.select(parts[1].toInt());
            if (parts[0] == u"row"_s) ui.members()->setListIndex(parts[1].toInt());
            if (parts[0] == u"add"_s) ui.add();
            if (parts[0] == u"del"_s) {
                ui.remove();
                // No selection may move on to a neighbouring row, or a second click on the button
                // would remove a member the user did not pick.
                QCOMPARE(ui.members()->listIndex(), -1);
            }
        }
        QVERIFY(messages().isEmpty());
        QCOMPARE(ui.rowPlaces(), rowPlaces);
        QCOMPARE(ui.placeNumbers(), toList(saved));
        for (int r = 0; r < ui.members()->rowCount(); ++r) {
            const int number = saved[rowPlaces[r]];
            // Numbers of 120 and above have no row in the character list to compare with.
            if (number < kChars) QCOMPARE(ui.members()->rowText(r), ui.chars()->rowText(number));
        }
        // The save does nothing without a selected character, so the cases that never chose one
        // take character 0, whose own record is written back as it was.
        if (ui.chars()->listIndex() < 0) ui.select(0);
        ui.save();
        checkSavedOnce();
        const QByteArray after = fileBytes();
        // Both sides go through quint8 because the file's bytes may be signed and the expected
        // places are ints.
        for (int i = 0; i < kPlaces; ++i) QCOMPARE(quint8(after[memberAt(i)]), quint8(saved[i]));
        checkTablesMatchFile();
    }

    // With 30 members an add shows the message and changes nothing; after a
    // removal it takes the freed place.
    void full_list_refuses_add() {
        Controls ui = open(crewImage(fullMembers()));
        QVERIFY(ui.w);
        QCOMPARE(ui.members()->rowCount(), kPlaces);
        // Adding needs a selected character; without one the click would do nothing and the
        // refusal would not be reached.
        ui.select(0);
        ui.add();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].text, kFull);
        QCOMPARE(messages()[0].icon, MsgIcon::Error);
        QCOMPARE(messages()[0].title, platform::appTitle());
        QCOMPARE(ui.members()->rowCount(), kPlaces);
        QCOMPARE(ui.placeNumbers(), toList(fullMembers()));
        ui.members()->setListIndex(4);
        ui.remove();
        ui.add();
        // Still the one message from the refused add: this add goes through without another.
        QCOMPARE(messages().size(), 1);
        Members expected = fullMembers();
        // Row 4 is place 4 here, since no place is empty. Character 0 goes into it, and its row
        // stands last.
        expected[4] = 0;
        QCOMPARE(ui.placeNumbers(), toList(expected));
        QCOMPARE(ui.rowPlaces().back(), 4);
    }

    // Closing saves nothing: the removed member is listed again next time.
    void remove_and_close_leaves_file_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("에디팅 종료") << false;
        QTest::newRow("close box") << true;
    }
    void remove_and_close_leaves_file() {
        QFETCH(bool, closeBox);
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        ui.members()->setListIndex(0);
        ui.remove();
        if (closeBox)
            ui.w->close();
        else
            ui.click(u"cmd_close"_s);
        QVERIFY(!ui.w->isVisible());
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(), before);
        // The second window reads the same shared tables without a new load, so the returned
        // member also shows that the removal never reached the tables.
        Controls again = reopen();
        QCOMPARE(again.rowPlaces(), (QList<int>{0, 1, 3, 4, 5, 6, 29}));
    }

    // Without a selected character the save does nothing; the member change
    // made before is written by the next save with a character selected.
    void save_without_selection_does_nothing() {
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        ui.members()->setListIndex(0);
        ui.remove();
        ui.save();
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(), before);
        // The table still names character 7 in place 0: the removal lives only in the window until
        // a save goes through.
        QCOMPARE(mod_public::state().tables.fleet_member[0][kSlot], qint16(7));
        ui.select(9);
        ui.save();
        checkSavedOnce();
        QByteArray expected = before;
        // Character 9 was not edited, so the freed place is the only byte that differs.
        expected[memberAt(0)] = char(layout::kEmptyPlace);
        QCOMPARE(fileBytes(), expected);
    }

    // Without a selected character its controls take no input (the save
    // would drop it), at opening and after Tab into the list; the member
    // list's buttons work on. A selected character's controls take it.
    void character_controls_take_no_input_without_selection_data() {
        QTest::addColumn<bool>("tabIn");
        QTest::newRow("at opening") << false;
        QTest::newRow("after Tab into the list") << true;
    }
    void character_controls_take_no_input_without_selection() {
        QFETCH(bool, tabIn);
        QStringList controls{u"txt_f_name"_s, u"txt_l_name"_s, u"cbo_nation"_s};
        for (const char* n : {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
                              "11", "15"})
            controls << u"hsc_"_s + QLatin1String(n);
        for (int i = 0; i < frm_char_edit::kSkillCount; ++i) controls << u"chk_value_%1"_s.arg(i);
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        // Tab gives the list the focus but must not select a row on the way, or the controls would
        // come alive for a character nobody chose.
        if (tabIn) ui.chars()->setFocus(Qt::TabFocusReason);
        uitest::checkTakesInput(ui.w, controls, false);
        // The helper's failure ends only the helper, so the test stops here itself.
        if (QTest::currentTestFailed()) return;
        uitest::checkTakesInput(ui.w, {u"cmd_fleet_member_add"_s, u"cmd_fleet_member_del"_s},
                                true);
        ui.save();
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(), before);

        ui.select(9);
        uitest::checkTakesInput(ui.w, controls, true);
    }

    // The first name takes 13 bytes, the last name 12; a character that
    // would pass the limit or that the code page lacks is refused.
    void name_box_limits_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 가 to 바 fill 12 bytes. 사 needs two more and would make 14, so it is refused, while the A
        // after it still fits as the 13th byte.
        QTest::newRow("first name: 13 bytes") << u"first"_s << u"가나다라마바사A"_s << u"가나다라마바A"_s;
        // With a limit of 12 both 사 and the A are refused, which leaves room for the zero that
        // ends the field.
        QTest::newRow("last name: 12 bytes") << u"last"_s << u"가나다라마바사A"_s << u"가나다라마바"_s;
        QTest::newRow("last name: 12 single bytes") << u"last"_s << u"ABCDEFGHIJKLM"_s << u"ABCDEFGHIJKL"_s;
        QTest::newRow("not in the code page") << u"first"_s << u"Aก"_s << u"A"_s;
    }
    void name_box_limits() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Controls ui = open();
        QVERIFY(ui.w);
        ui.select(7);
        ui.retype(box == u"first"_s ? ui.first() : ui.last(), typed);
        QCOMPARE((box == u"first"_s ? ui.first() : ui.last())->text(), shown);
    }

    // A stored last name longer than the box's limit shows whole and can
    // only be shortened; the save refuses it until it fits in 12 bytes, and
    // then ends it with a zero byte.
    void long_stored_last_name() {
        Controls ui = open();
        QVERIFY(ui.w);
        const QByteArray before = fileBytes();
        const mod_public::Tables tables = mod_public::state().tables;
        ui.select(5);
        QCOMPARE(ui.last()->text(), u"MNOPQRSTUVWXY!?A"_s);
        ui.last()->setFocus();
        ui.last()->end(false);
        // The name is already past the limit, so a further character is refused while the long
        // text itself stays whole.
        uitest::typeText(ui.last(), u"Z"_s);
        QCOMPARE(ui.last()->text(), u"MNOPQRSTUVWXY!?A"_s);
        // Takes the 16 characters down to 13, one byte too many for the box.
        for (int i = 0; i < 3; ++i) QTest::keyClick(ui.last(), Qt::Key_Backspace);
        ui.save();  // 13 bytes
        uitest::checkSaveFailed(case_.log());
        QVERIFY(messages()[0].text.contains(u"12"_s));
        QCOMPARE(fileBytes(), before);
        // A refused save must leave the tables alone too, otherwise the lists would show a name
        // the file does not have.
        QVERIFY(mod_public::state().tables == tables);
        QCOMPARE(ui.chars()->rowText(5), tables.char_name[5][kSlot]);
        QTest::keyClick(ui.last(), Qt::Key_Backspace);
        ui.save();
        // The log now holds the refusal as well as the completion, so the second message is
        // checked by its index.
        QCOMPARE(messages().size(), 2);
        QCOMPARE(messages()[1].text, kDone);
        // The first 12 letters are already in the file; the one byte that really changes is the Y
        // at offset 25, which becomes the closing zero.
        QCOMPARE(fileBytes(), patched(before, 5, {{13, "MNOPQRSTUVWX\0"_ba}}));
        checkTablesMatchFile();
    }

    // The launcher opens the window modal on the main data window, which
    // moves to the screen's left edge with the window flush to its right.
    void launcher_opens_modal() {
        // Opens only the slot, as the crew window has to come from the launcher button here and
        // not from the test.
        frm_main* m = case_.openSlot(crewImage(), kSlot);
        QVERIFY(m);
        QVERIFY(QTest::qWaitForWindowExposed(m));
        const QByteArray before = fileBytes();
        // A failed check in the callback returns only from the callback. The flag, set once the
        // window has proved to be the crew window, shows that the body got that far.
        bool seen = false;
        QVERIFY(uitest::throughLauncher(m, u"cmd_char_edit"_s, [&](QWidget* modal) {
            auto* w = qobject_cast<frm_char_edit*>(modal);
            QVERIFY(w);
            seen = true;
            Controls ui{w};
            QCOMPARE(ui.chars()->rowCount(), kChars);
            ui.select(7);
            QTest::mouseClick(w->chk_value(3), Qt::LeftButton);
            ui.save();
        }));
        QVERIFY(seen);
        checkSavedOnce();
        // Box 3 stands for 16 >> 3 = 2, so skills 21 become 23, which is 0x17.
        QCOMPARE(fileBytes(), patched(before, 7, {{48, "\x17"_ba}}));
    }
};

QTEST_MAIN(TestFrmCharEdit)
#include "tst_frm_char_edit.moc"
