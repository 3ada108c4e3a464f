// The port editor, through the suite of the record editors: its design, the
// ports it lists, what it shows of a port and what its save writes.
#include <QApplication>
#include <QTest>

#include "frm_main.h"
#include "frm_port_edit.h"
#include "record_editor_tests.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"

namespace {

using editortest::Values;

// The tested slot; slot 0 is in use too, with other values, so a wrong slot
// base shows.
constexpr int kSlot = 2;
// Sizes the tables here and must match fields(): four commerce and industry fields, then one
// support field for each of the six nations.
constexpr int kFieldCount = int(frm_port_edit::kFieldCount);
// The unnamed bytes after the ten fields of a record.
constexpr int kNamedBytes = 14;

using PortTable = mod_public::SlotTable<qint32, layout::kPortCount>;
using T = mod_public::Tables;
// Pointers to members let a field number pick its table at run time. The order must be that of
// fields(), since both are indexed by the same number.
const std::array<PortTable T::*, kFieldCount> kTables{
    &T::port_commerce_value, &T::port_commerce_investment, &T::port_industry_value,
    &T::port_industry_investment, &T::port_support_00, &T::port_support_01,
    &T::port_support_02, &T::port_support_03, &T::port_support_04, &T::port_support_05};

// The field order set here is shared by captions, places, background values and test rows. An
// investment bar counts in twos, so its end at 25000 means 50000; the other bars show the value
// itself.
QList<editortest::EditedField> fields() {
    QList<editortest::EditedField> f{
        {"hsc_commerce_value", "lbl_commerce_value", layout::port_commerce_value, 1000, 1, 100},
        {"hsc_commerce_investment", "lbl_commerce_investment", layout::port_commerce_investment,
         25000, 500, 1000},
        {"hsc_industry_value", "lbl_industry_value", layout::port_industry_value, 1000, 1, 100},
        {"hsc_industry_investment", "lbl_industry_investment", layout::port_industry_investment,
         25000, 500, 1000}};
    // Support is stored in a byte that can hold 255, but its bar ends at 100.
    for (int n = 0; n < layout::kNationCount; ++n)
        f.append({QStringLiteral("hsc_nation_0%1").arg(n), QStringLiteral("lbl_nation_0%1").arg(n),
                  layout::port_support[n], 100, 1, 1});
    return f;
}

// The window and its ten value rows: caption, value label 1200 to its
// right, bar 240 below the caption.
QList<editortest::DesignRow> design() {
    QList<editortest::DesignRow> rows{
        {"fra_port_list", {120, 120, 2895, 4575}, "항구 List"},
        {"lst_port", {120, 240, 2655, 4200}, {}},
        {"fra_commands", {3120, 120, 4215, 855}, {}},
        {"cmd_save", {120, 240, 1935, 495}, "항구정보 저장"},
        {"cmd_close", {2160, 240, 1935, 495}, "에디팅 종료"},
        {"fra_port_info", {3120, 1080, 4215, 1455}, "항 구 정 보"},
        {"fra_port_support", {3120, 2640, 4215, 2055}, "항 구 지 지 율"}};
    const QStringList captions{"상 업 가 치", "상업 투자액", "공 업 가 치", "공업 투자액",
                               "포르투칼",    "에스파니아",  "오스만제국",  "영국",
                               "이탈리아",    "네델란드"};
    // Places count from the surrounding frame, so they start again at 120, 240 with the fifth
    // field, the first in the support frame.
    const QList<QPoint> places{{120, 240},  {120, 840},  {2160, 240}, {2160, 840},
                               {120, 240},  {120, 840},  {120, 1440}, {2160, 240},
                               {2160, 840}, {2160, 1440}};
    const QList<editortest::EditedField> f = fields();
    // Adds three rows per field. Field 2 at 2160, 240 puts its label at 3360, 240 and its bar at
    // 2160, 480.
    for (int i = 0; i < kFieldCount; ++i) {
        const QPoint at = places[i];
        rows.append({QStringLiteral("Label1_%1").arg(i), {at.x(), at.y(), 1335, 255}, captions[i]});
        rows.append({f[i].label, {at.x() + 1200, at.y(), 735, 255}, "0"});
        rows.append({f[i].bar, {at.x(), at.y() + 240, 1935, 255}, {}});
    }
    return rows;
}

// Values every port holds unless a test says otherwise: odd ones, ones no
// bar can hold, the largest each field takes.
Values background(int p) {
    static const Values value{0, 1, 999, 1000, 1001, 65535, 7, 500};
    static const Values investment{0, 1, 5, 7, 3, 50000, 50001, 50002, 65535};
    static const Values support{0, 1, 99, 100, 101, 150, 255};
    Values v;
    for (int i = 0; i < kFieldCount; ++i) {
        // Fields 4 to 9 are support; below that, even numbers are values and odd ones investments.
        // Port and field number together choose the entry: port 11, field 9 gives (11 + 9) % 7 =
        // 6, which is 255.
        const Values& from = i >= 4 ? support : i % 2 == 0 ? value : investment;
        v << from[(p + i) % from.size()];
    }
    return v;
}

// Ports 9, 19, 29 and so on have an empty name, so the list is also tested with blank entries.
QString portName(int p) { return p % 10 == 9 ? QString() : QStringLiteral("항구 %1").arg(p); }

// Ports of the tested slot hold background() but where `ports` says
// otherwise; the unnamed bytes of every record are not zero.
QByteArray portImage(const QList<std::pair<int, Values>>& ports) {
    const QList<editortest::EditedField> f = fields();
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1521년 1월")).slot(kSlot, QStringLiteral("1522년 3월"), 5);
    auto put = [&](int slot, int p, const Values& v) {
        for (int i = 0; i < kFieldCount; ++i) b.number(slot, layout::port_record, p, f[i].field, v[i]);
    };
    for (const int slot : {0, kSlot}) {
        for (int p = 0; p < layout::kPortCount; ++p) {
            // Slot 0 is shifted by three ports. No list length divides 3 and no list repeats a
            // value, so each field differs from the same field in the tested slot.
            put(slot, p, background(slot == kSlot ? p : p + 3));
            // Four two-byte and six one-byte fields make up the 14 named bytes. The filler runs
            // from there to the end of the record, so a save that clears or overwrites it is
            // noticed.
            b.raw(layout::kSlotStride * slot + layout::port_record.at(p) + kNamedBytes,
                  QByteArray(layout::port_record.stride - kNamedBytes, char(0xA5)));
            b.text(slot, layout::port_names, p, layout::port_name,
                   slot == kSlot ? portName(p) : QStringLiteral("다른 항구"));
        }
    }
    // Comes last, so that these values replace the background already written for the same ports.
    for (const auto& [p, v] : ports) put(kSlot, p, v);
    return b.build();
}

// Describes the port editor as data and small functions; the shared suite does the testing. Lists
// indexed by field follow fields(), and names are indexed by port.
editortest::RecordEditor portEditor() {
    editortest::RecordEditor e;
    e.caption = "Port Edit";
    e.width_twips = 7455;
    e.height_twips = 4815;
    e.design = design();
    e.launcher = "cmd_port_edit";
    e.make = [](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<frm_port_edit>(owner);
    };
    e.list = "lst_port";
    e.fields = fields();
    e.shown = [](int, quint32 v) { return QString::number(v); };
    e.slot = kSlot;
    e.record = layout::port_record;
    e.image = portImage;
    for (int p = 0; p < layout::kPortCount; ++p) e.names << portName(p);
    // Returns a reference into the tables in memory, so the caller can read an entry or change it.
    // The port index comes before the slot index.
    e.entry = [](mod_public::Tables& t, int p, int i) -> qint32& { return (t.*kTables[i])[p][kSlot]; };
    e.row = 11;
    e.edit = 9;  // support for the Netherlands: 255 in the file at row 11
    e.position = 33;

    const Values middle{500, 20000, 500, 20000, 50, 50, 50, 50, 50, 50};
    const Values fives{0, 5, 0, 5, 0, 0, 0, 0, 0, 0};
    // Each row gives the port shown before, the stored values and the bar positions expected.
    // Investments are halved with halves going to the even number: 1 gives 0, 5 gives 2, 7 gives
    // 4. Larger values stop at the bar's end, so 50002 gives 25000.
    e.selections = {
        {"odd investments 1 and 5, right after opening", {}, {500, 1, 300, 5, 0, 1, 50, 99, 100, 7},
         {500, 0, 300, 2, 0, 1, 50, 99, 100, 7}},
        {"investments 7 and 3", middle, {0, 7, 1, 3, 10, 20, 30, 40, 50, 60},
         {0, 4, 1, 2, 10, 20, 30, 40, 50, 60}},
        {"investment 5 after another port of 5", fives, fives, {0, 2, 0, 2, 0, 0, 0, 0, 0, 0}},
        {"values no bar holds, after a port in the middle", middle,
         {1001, 50002, 65535, 65535, 101, 150, 255, 200, 101, 255},
         {1000, 25000, 1000, 25000, 100, 100, 100, 100, 100, 100}},
        {"the largest each bar holds", middle, {1000, 50000, 1000, 50001, 100, 100, 100, 100, 100, 100},
         {1000, 25000, 1000, 25000, 100, 100, 100, 100, 100, 100}},
    };
    const Values v{1500, 5, 999, 3, 150, 0, 0, 0, 0, 99};
    const Values zeros(kFieldCount, 0);
    // Each row gives the stored values, the field, the new bar position, the label text and the
    // bytes saved, low byte first. Investment 5 starts at position 2; position 3 means 6, stored
    // as 06 00. Commerce value 1500 starts at the end, 1000, and one position left stores 999.
    e.moves = {
        {"investment 5, bar one position right", v, 1, 3, "6", QByteArray::fromHex("0600")},
        {"commerce value at the right end", zeros, 0, 1000, "1000", QByteArray::fromHex("e803")},
        {"investment at the right end", zeros, 3, 25000, "50000", QByteArray::fromHex("50c3")},
        {"support at the right end", v, 9, 100, "100", QByteArray::fromHex("64")},
        {"commerce value 1500, bar one left of its end", v, 0, 999, "999", QByteArray::fromHex("e703")},
        {"support 150, bar one left of its end", v, 4, 99, "99", QByteArray::fromHex("63")},
    };
    // Every field is moved here, and the bytes follow from the positions alone: investment
    // position 10000 becomes 20000, stored as 20 4E, while support 10 is the single byte 0A.
    e.example_stored = {7, 3, 9, 5, 1, 2, 3, 4, 5, 6};
    e.example_positions = {500, 10000, 300, 0, 10, 20, 30, 40, 50, 60};
    e.example_bytes = QByteArray::fromHex("F4 01 20 4E 2C 01 00 00 0A 14 1E 28 32 3C");
    return e;
}

}  // namespace

// The suite is an object filled with this editor's description, so it is built here by hand. The
// QApplication comes first because no widget can be made without it, and the result of qExec()
// becomes the exit code, zero when all tests pass.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    editortest::RecordEditorTests tests(portEditor());
    return QTest::qExec(&tests, argc, argv);
}
