// The ship-type editor, through the suite of the record editors: its design,
// the types it lists, what it shows of a type and what its save writes;
// then its picture.
#include <QApplication>
#include <QTest>

#include "picture_control.h"
#include "controls.h"
#include "frm_main.h"
#include "frm_ship_edit.h"
#include "record_editor_tests.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"

namespace {

using editortest::Values;

// The tested slot; slot 0 is in use too, with other values, so a wrong slot
// base shows.
constexpr int kSlot = 2;
constexpr int kFieldCount = int(frm_ship_edit::kFieldCount);
// Places in the save order: the crew limit, stored in tens, and the cargo.
constexpr int kCrew = 2;
constexpr int kCargo = 4;
// The unnamed bytes after the six fields of a record.
constexpr int kNamedBytes = 7;

using TypeTable = mod_public::SlotTable<qint32, layout::kShipTypeCount>;
using T = mod_public::Tables;
const std::array<TypeTable T::*, kFieldCount> kTables{
    &T::ship_type_max_rev,  &T::ship_type_max_prop, &T::ship_type_max_crew,
    &T::ship_type_min_crew, &T::ship_type_max_carr, &T::ship_type_max_cannon};

QList<editortest::EditedField> fields() {
    return {{"hsc_max_rev", "lbl_max_rev", layout::ship_type_max_rev, 255, 1, 10},
            {"hsc_max_prop", "lbl_max_prop", layout::ship_type_max_prop, 255, 1, 10},
            {"hsc_max_crew", "lbl_max_crew", layout::ship_type_max_crew, 255, 1, 10},
            {"hsc_min_crew", "lbl_min_crew", layout::ship_type_min_crew, 255, 1, 10},
            {"hsc_max_carr", "lbl_max_carr", layout::ship_type_max_carr, 9999, 100, 1000},
            {"hsc_max_cannon", "lbl_max_cannon", layout::ship_type_max_cannon, 255, 1, 50}};
}

// The window and its six value rows on screen, top to bottom: caption, value
// label at x 3600, bar 240 below the caption.
QList<editortest::DesignRow> design() {
    QList<editortest::DesignRow> rows{
        {"fra_ship_list", {120, 120, 2655, 4815}, "함선 List"},
        {"lst_ship", {120, 240, 2415, 4380}, {}},
        {"fra_commands", {2880, 120, 4455, 855}, {}},
        {"cmd_save", {120, 240, 1935, 495}, "함선정보 저장"},
        {"cmd_close", {2400, 240, 1935, 495}, "에디팅 종료"},
        {"fra_ship_info", {2880, 1080, 4455, 3855}, "함 선 기 능"},
        {"ilr_ship_img", {120, 240, 2055, 1695}, {}}};
    struct Row {
        const char* caption;
        int field;
        QPoint at;
        int bar_width;
    };
    const Row screen[] = {{"최대 선회력 :", 0, {2280, 240}, 2055},
                          {"최대 추진력 :", 1, {2280, 840}, 2055},
                          {"최대 적재량 :", kCargo, {2280, 1440}, 2055},
                          {"최대 선원수 :", kCrew, {360, 2040}, 3975},
                          {"필요 선원수 :", 3, {360, 2640}, 3975},
                          {"최대 포문수 :", 5, {360, 3240}, 3975}};
    const QList<editortest::EditedField> f = fields();
    for (int i = 0; i < kFieldCount; ++i) {
        const Row& r = screen[i];
        rows.append({QStringLiteral("Label1_%1").arg(i), {r.at.x(), r.at.y(), 1695, 255},
                     QString::fromUtf8(r.caption)});
        rows.append({f[r.field].label, {3600, r.at.y(), 735, 255}, "0"});
        rows.append({f[r.field].bar, {r.at.x(), r.at.y() + 240, r.bar_width, 255}, {}});
    }
    return rows;
}

// Values every type holds unless a test says otherwise: odd ones, cargo
// limits no bar can hold, the largest each field takes.
Values background(int t) {
    static const Values byte{0, 1, 12, 255, 100, 7, 254};
    static const Values cargo{0, 1, 9999, 10000, 65535, 301};
    Values v;
    for (int i = 0; i < kFieldCount; ++i) {
        const Values& from = i == kCargo ? cargo : byte;
        v << from[(t + i) % from.size()];
    }
    return v;
}

QString typeName(int t) { return t % 8 == 3 ? QString() : QStringLiteral("배 %1").arg(t); }

// Types of the tested slot hold background() but where `types` says
// otherwise; the unnamed bytes of every record are not zero.
QByteArray typeImage(const QList<std::pair<int, Values>>& types) {
    const QList<editortest::EditedField> f = fields();
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1521년 1월")).slot(kSlot, QStringLiteral("1522년 3월"), 5);
    auto put = [&](int slot, int t, const Values& v) {
        for (int i = 0; i < kFieldCount; ++i) b.number(slot, layout::ship_type_record, t, f[i].field, v[i]);
    };
    for (const int slot : {0, kSlot}) {
        for (int t = 0; t < layout::kShipTypeCount; ++t) {
            put(slot, t, background(slot == kSlot ? t : t + 2));
            b.raw(layout::kSlotStride * slot + layout::ship_type_record.at(t) + kNamedBytes,
                  QByteArray(layout::ship_type_record.stride - kNamedBytes, char(0xA5)));
            b.text(slot, layout::ship_type_names, t, layout::ship_type_name,
                   slot == kSlot ? typeName(t) : QStringLiteral("다른 배"));
        }
    }
    for (const auto& [t, v] : types) put(kSlot, t, v);
    return b.build();
}

editortest::RecordEditor shipEditor() {
    editortest::RecordEditor e;
    e.caption = "Ship Edit";
    e.width_twips = 7455;
    e.height_twips = 5055;
    e.design = design();
    e.launcher = "cmd_ship_edit";
    e.make = [](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<frm_ship_edit>(owner);
    };
    e.list = "lst_ship";
    e.fields = fields();
    // The crew limit shows in crew, not in tens.
    e.shown = [](int i, quint32 v) { return QString::number(i == kCrew ? v * 10 : v); };
    e.slot = kSlot;
    e.record = layout::ship_type_record;
    e.image = typeImage;
    for (int t = 0; t < layout::kShipTypeCount; ++t) e.names << typeName(t);
    e.entry = [](mod_public::Tables& tables, int t, int i) -> qint32& {
        return (tables.*kTables[i])[t][kSlot];
    };
    e.row = 7;
    e.edit = 5;  // gun ports: 7 in the file at row 7
    e.position = 33;

    const Values middle{100, 100, 100, 100, 5000, 100};
    e.selections = {
        {"crew byte 12, right after opening", {}, {30, 40, 12, 5, 300, 20}, {30, 40, 12, 5, 300, 20}},
        {"cargo 10000, after a type in the middle", middle, {1, 3, 7, 9, 10000, 11},
         {1, 3, 7, 9, 9999, 11}},
        {"cargo 65535 and every byte 255", middle, {255, 255, 255, 255, 65535, 255},
         {255, 255, 255, 255, 9999, 255}},
        {"all 0 after a type in the middle", middle, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    const Values v{30, 40, 12, 5, 10000, 20};
    const Values zeros(kFieldCount, 0);
    e.moves = {
        {"crew 12 to 13", v, kCrew, 13, "130", QByteArray::fromHex("0d")},
        {"crew at the right end", v, kCrew, 255, "2550", QByteArray::fromHex("ff")},
        {"turning at the right end", v, 0, 255, "255", QByteArray::fromHex("ff")},
        {"gun ports at the right end", v, 5, 255, "255", QByteArray::fromHex("ff")},
        {"cargo at the right end", zeros, kCargo, 9999, "9999", QByteArray::fromHex("0f27")},
        {"cargo 10000, bar one left of its end", v, kCargo, 9998, "9998", QByteArray::fromHex("0e27")},
    };
    e.example_stored = {1, 2, 3, 4, 5, 6};
    e.example_positions = {30, 40, 12, 5, 300, 20};
    e.example_bytes = QByteArray::fromHex("1E 28 0C 05 2C 01 14");
    return e;
}

}  // namespace

// The picture of the selected type.
class TestShipPicture : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;

    frm_ship_edit* openEditor() {
        frm_main* m = case_.openSlot(typeImage({}), kSlot);
        return m ? case_.show(std::make_unique<frm_ship_edit>(m)) : nullptr;
    }

private slots:
    void initTestCase() { component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR)); }
    void init() { QVERIFY(case_.begin()); }
    void cleanup() { case_.end(); }

    void no_picture_at_opening() {
        frm_ship_edit* w = openEditor();
        QVERIFY(w);
        QVERIFY(uitest::isBlank(uitest::picture(w->ilr_ship_img())));
    }

    // Type t shows picture t of the ship-type set, whatever showed before.
    void picture_of_type_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("before");
        QTest::newRow("type 0") << 0 << 1;
        QTest::newRow("type 24, the last") << 24 << 0;
    }
    void picture_of_type() {
        QFETCH(int, type);
        QFETCH(int, before);
        frm_ship_edit* w = openEditor();
        QVERIFY(w);
        auto* types = uitest::list(w, "lst_ship");
        QVERIFY(types->setListIndex(before));
        QVERIFY(types->setListIndex(type));
        const QImage expected = uitest::referencePicture(pictarium::PictureSet::ShipType, type);
        QVERIFY(!expected.isNull());
        // The comparison can tell.
        QVERIFY(expected != uitest::referencePicture(pictarium::PictureSet::ShipType, before));
        QCOMPARE(uitest::picture(w->ilr_ship_img()), expected);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    editortest::RecordEditorTests tests(shipEditor());
    TestShipPicture picture;
    const int failed = QTest::qExec(&tests, argc, argv);
    return failed + QTest::qExec(&picture, argc, argv);
}

#include "tst_frm_ship_edit.moc"
