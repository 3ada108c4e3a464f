// The port editor: what it lists and shows, what its save writes, and that
// a save of what the user did not change leaves the file as it was.
#include <QAbstractSlider>
#include <QFile>
#include <QScreen>
#include <QTest>

#include "component_host.h"
#include "controls.h"
#include "editor_testing.h"
#include "frm_main.h"
#include "frm_port_edit.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"

namespace {

using platform::MsgIcon;

// The tested slot; slot 0 is in use too, with other values, so a wrong slot
// base shows.
constexpr int kSlot = 2;
constexpr int kFieldCount = int(frm_port_edit::kFieldCount);
// Two neighbouring ports the tests select.
constexpr int kPort = 11;
constexpr int kBefore = 10;

// The ten fields of a port, in the window's save order.
using Values = std::array<quint32, kFieldCount>;
const std::array<layout::Field, kFieldCount> kFields{
    layout::port_commerce_value, layout::port_commerce_investment, layout::port_industry_value,
    layout::port_industry_investment, layout::port_support_00, layout::port_support_01,
    layout::port_support_02, layout::port_support_03, layout::port_support_04,
    layout::port_support_05};
const std::array<QString, kFieldCount> kBars{
    "hsc_commerce_value", "hsc_commerce_investment", "hsc_industry_value",
    "hsc_industry_investment", "hsc_nation_00", "hsc_nation_01", "hsc_nation_02",
    "hsc_nation_03", "hsc_nation_04", "hsc_nation_05"};
const std::array<QString, kFieldCount> kLabels{
    "lbl_commerce_value", "lbl_commerce_investment", "lbl_industry_value",
    "lbl_industry_investment", "lbl_nation_00", "lbl_nation_01", "lbl_nation_02",
    "lbl_nation_03", "lbl_nation_04", "lbl_nation_05"};
using PortTable = mod_public::SlotTable<qint32, layout::kPortCount>;
using T = mod_public::Tables;
const std::array<PortTable T::*, kFieldCount> kTables{
    &T::port_commerce_value, &T::port_commerce_investment, &T::port_industry_value,
    &T::port_industry_investment, &T::port_support_00, &T::port_support_01,
    &T::port_support_02, &T::port_support_03, &T::port_support_04, &T::port_support_05};

// Values every port holds unless a test says otherwise: odd ones, ones no
// bar can hold, the largest each field takes.
Values background(int p) {
    static const QList<quint32> value{0, 1, 999, 1000, 1001, 65535, 7, 500};
    static const QList<quint32> investment{0, 1, 5, 7, 3, 50000, 50001, 50002, 65535};
    static const QList<quint32> support{0, 1, 99, 100, 101, 150, 255};
    Values v{};
    for (int i = 0; i < kFieldCount; ++i) {
        const QList<quint32>& from = i >= 4 ? support : i % 2 == 0 ? value : investment;
        v[i] = from[(p + i) % from.size()];
    }
    return v;
}

QString portName(int p) { return p % 10 == 9 ? QString() : QStringLiteral("항구 %1").arg(p); }

qint64 recordPos(int p) { return layout::kSlotStride * kSlot + layout::port_record.at(p); }

// A save file whose ports of the tested slot hold background() but where
// `ports` says otherwise; the unnamed bytes of every record are not zero.
QByteArray portImage(const QList<std::pair<int, Values>>& ports = {}) {
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1521년 1월")).slot(kSlot, QStringLiteral("1522년 3월"), 5);
    for (const int slot : {0, kSlot}) {
        for (int p = 0; p < layout::kPortCount; ++p) {
            const Values v = background(slot == kSlot ? p : p + 3);
            for (int i = 0; i < kFieldCount; ++i) b.number(slot, layout::port_record, p, kFields[i], v[i]);
            b.raw(layout::kSlotStride * slot + layout::port_record.at(p) + 14, QByteArray(23, char(0xA5)));
            b.text(slot, layout::port_names, p, layout::port_name,
                   slot == kSlot ? portName(p) : QStringLiteral("다른 항구"));
        }
    }
    for (const auto& [p, v] : ports)
        for (int i = 0; i < kFieldCount; ++i) b.number(kSlot, layout::port_record, p, kFields[i], v[i]);
    return b.build();
}

Values tableValues(int p) {
    const mod_public::SharedState& s = mod_public::state();
    Values v{};
    for (int i = 0; i < kFieldCount; ++i) v[i] = quint32((s.tables.*kTables[i])[p][s.cur_slot]);
    return v;
}

}  // namespace

Q_DECLARE_METATYPE(Values)

class TestFrmPortEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<editortest::OpenSlot> slot_;

    // Opens the tested slot of `image` and a port editor on its main data
    // window (shown, not modal).
    std::unique_ptr<frm_port_edit> openEditor(const QByteArray& image) {
        slot_ = std::make_unique<editortest::OpenSlot>();
        if (!slot_->open(image, kSlot)) return nullptr;
        auto w = std::make_unique<frm_port_edit>(slot_->main());
        w->show();
        return w;
    }
    static platform::ListBox* ports(const QWidget* w) { return editortest::list(w, "lst_port"); }
    static void select(const QWidget* w, int p) { QVERIFY(ports(w)->setListIndex(p)); }
    static void save(const QWidget* w) { editortest::click(w, "cmd_save"); }
    const QList<uitest::MessageLog::Message>& messages() const { return slot_->log().messages(); }

    // Labels show `labels`, bars stand at `positions`.
    static void checkShown(const QWidget* w, const Values& labels, const QList<int>& positions) {
        for (int i = 0; i < kFieldCount; ++i) {
            QCOMPARE(editortest::labelText(w, kLabels[i]), QString::number(labels[i]));
            QCOMPARE(editortest::bar(w, kBars[i])->position(), positions[i]);
        }
    }

private slots:
    void initTestCase() { component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR)); }
    void cleanup() { slot_.reset(); }

    void window_design_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("twips");  // place within its container, size
        QTest::addColumn<QString>("text");
        auto row = [](const QString& name, QRect twips, const QString& text) {
            QTest::newRow(qPrintable(name)) << name << twips << text;
        };
        row("fra_port_list", {120, 120, 2895, 4575}, "항구 List");
        row("lst_port", {120, 240, 2655, 4200}, {});
        row("fra_commands", {3120, 120, 4215, 855}, {});
        row("cmd_save", {120, 240, 1935, 495}, "항구정보 저장");
        row("cmd_close", {2160, 240, 1935, 495}, "에디팅 종료");
        row("fra_port_info", {3120, 1080, 4215, 1455}, "항 구 정 보");
        row("fra_port_support", {3120, 2640, 4215, 2055}, "항 구 지 지 율");
        // The ten value rows: caption, value label 1200 to its right, bar 240 below.
        const QStringList captions{"상 업 가 치", "상업 투자액", "공 업 가 치", "공업 투자액",
                                   "포르투칼",    "에스파니아",  "오스만제국",  "영국",
                                   "이탈리아",    "네델란드"};
        const QList<QPoint> places{{120, 240},  {120, 840},  {2160, 240}, {2160, 840},
                                   {120, 240},  {120, 840},  {120, 1440}, {2160, 240},
                                   {2160, 840}, {2160, 1440}};
        for (int i = 0; i < kFieldCount; ++i) {
            const QPoint at = places[i];
            row(QStringLiteral("Label1_%1").arg(i), {at.x(), at.y(), 1335, 255}, captions[i]);
            row(kLabels[i], {at.x() + 1200, at.y(), 735, 255}, "0");
            row(kBars[i], {at.x(), at.y() + 240, 1935, 255}, {});
        }
    }
    void window_design() {
        QFETCH(QString, control);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        editortest::checkWindow(w.get(), "Port Edit", 7455, 4815);
        editortest::checkControl(w.get(), control, twips, text);
    }

    void bar_limits_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("small");
        QTest::addColumn<int>("large");
        QTest::newRow("commerce value") << 0 << 1000 << 1 << 100;
        QTest::newRow("commerce investment") << 1 << 25000 << 500 << 1000;
        QTest::newRow("industry value") << 2 << 1000 << 1 << 100;
        QTest::newRow("industry investment") << 3 << 25000 << 500 << 1000;
        for (int i = 4; i < kFieldCount; ++i)
            QTest::newRow(qPrintable(kBars[i])) << i << 100 << 1 << 1;
    }
    void bar_limits() {
        QFETCH(int, field);
        QFETCH(int, max);
        QFETCH(int, small);
        QFETCH(int, large);
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        const platform::HScrollBar* b = editortest::bar(w.get(), kBars[field]);
        QCOMPARE(b->minimum(), 0);
        QCOMPARE(b->maximum(), max);
        QCOMPARE(b->singleStep(), small);
        QCOMPARE(b->pageStep(), large);
    }

    // The 130 names of the open slot in port order, none selected, every
    // label "0" and every bar at 0.
    void opening() {
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        QStringList names;
        for (int p = 0; p < layout::kPortCount; ++p) names << portName(p);
        QCOMPARE(editortest::rowTexts(ports(w.get())), names);
        QCOMPARE(ports(w.get())->listIndex(), -1);
        checkShown(w.get(), Values{}, QList<int>(kFieldCount, 0));
    }

    // Labels show the stored values, bars stand at the positions for them
    // or at their nearer end, whatever row was selected before; a save right
    // after the selection writes the file back as it was.
    void selection_shows_stored_data() {
        QTest::addColumn<Values>("before");  // the port selected first
        QTest::addColumn<Values>("stored");
        QTest::addColumn<QList<int>>("positions");
        const Values middle{500, 20000, 500, 20000, 50, 50, 50, 50, 50, 50};
        QTest::newRow("odd investments 1 and 5, right after opening")
            << Values{} << Values{500, 1, 300, 5, 0, 1, 50, 99, 100, 7}
            << QList<int>{500, 0, 300, 2, 0, 1, 50, 99, 100, 7};
        QTest::newRow("investment 7 and 3")
            << middle << Values{0, 7, 1, 3, 10, 20, 30, 40, 50, 60}
            << QList<int>{0, 4, 1, 2, 10, 20, 30, 40, 50, 60};
        QTest::newRow("investment 5 after another port of 5")
            << Values{0, 5, 0, 5, 0, 0, 0, 0, 0, 0} << Values{0, 5, 0, 5, 0, 0, 0, 0, 0, 0}
            << QList<int>{0, 2, 0, 2, 0, 0, 0, 0, 0, 0};
        QTest::newRow("values no bar holds, after a port in the middle")
            << middle << Values{1001, 50002, 65535, 65535, 101, 150, 255, 200, 101, 255}
            << QList<int>{1000, 25000, 1000, 25000, 100, 100, 100, 100, 100, 100};
        QTest::newRow("the largest each bar holds")
            << middle << Values{1000, 50000, 1000, 50001, 100, 100, 100, 100, 100, 100}
            << QList<int>{1000, 25000, 1000, 25000, 100, 100, 100, 100, 100, 100};
    }
    void selection_shows_stored() {
        QFETCH(Values, before);
        QFETCH(Values, stored);
        QFETCH(QList<int>, positions);
        const std::unique_ptr<frm_port_edit> w =
            openEditor(portImage({{kBefore, before}, {kPort, stored}}));
        QVERIFY(w);
        const QByteArray file = slot_->fileBytes();
        if (before != Values{}) select(w.get(), kBefore);
        select(w.get(), kPort);
        checkShown(w.get(), stored, positions);

        save(w.get());
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].text, uitest::doneText());
        QCOMPARE(messages()[0].icon, MsgIcon::Information);
        QVERIFY(slot_->fileBytes() == file);
        QCOMPARE(tableValues(kPort), stored);
    }

    // Every port of a file full of odd values and values no bar holds, each
    // saved right after its row is selected: the file stays byte for byte.
    void save_of_every_row_keeps_file() {
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        const QByteArray file = slot_->fileBytes();
        const mod_public::Tables tables = mod_public::state().tables;
        for (int p = 0; p < layout::kPortCount; ++p) {
            select(w.get(), p);
            save(w.get());
        }
        QCOMPARE(messages().size(), layout::kPortCount);
        QVERIFY(slot_->fileBytes() == file);
        QVERIFY(mod_public::state().save_bytes == file);
        QVERIFY(mod_public::state().tables == tables);
    }

    // A bar the user moves shows its position's value, and the save writes
    // that value into its field alone.
    void moved_bar_shows_and_saves_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("position");  // where the user moves the bar
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("bytes");  // the field's bytes saved
        const Values v{1500, 5, 999, 3, 150, 0, 0, 0, 0, 99};
        QTest::newRow("investment 5, bar one position right") << v << 1 << 3 << "6" << QByteArray("\x06\x00", 2);
        QTest::newRow("commerce value at the right end")
            << Values{} << 0 << 1000 << "1000" << QByteArray::fromHex("e803");
        QTest::newRow("investment at the right end")
            << Values{} << 3 << 25000 << "50000" << QByteArray::fromHex("50c3");
        QTest::newRow("support at the right end") << v << 9 << 100 << "100" << QByteArray::fromHex("64");
        QTest::newRow("commerce value 1500, bar one left of its end")
            << v << 0 << 999 << "999" << QByteArray::fromHex("e703");
        QTest::newRow("support 150, bar one left of its end") << v << 4 << 99 << "99" << QByteArray::fromHex("63");
    }
    void moved_bar_shows_and_saves() {
        QFETCH(Values, stored);
        QFETCH(int, field);
        QFETCH(int, position);
        QFETCH(QString, shown);
        QFETCH(QByteArray, bytes);
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage({{kPort, stored}}));
        QVERIFY(w);
        const QByteArray before = slot_->fileBytes();
        select(w.get(), kPort);
        platform::HScrollBar* b = editortest::bar(w.get(), kBars[field]);
        QVERIFY(b->position() != position);
        b->setValue(position);
        QCOMPARE(editortest::labelText(w.get(), kLabels[field]), shown);

        save(w.get());
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].text, uitest::doneText());
        const QByteArray after = slot_->fileBytes();
        const qint64 at = recordPos(kPort) + kFields[field].offset;
        QByteArray expected = before;
        expected.replace(at, bytes.size(), bytes);
        QVERIFY(after == expected);
        Values table = stored;
        table[field] = shown.toUInt();
        QCOMPARE(tableValues(kPort), table);
    }

    // The save of the example: ten bars moved, fourteen bytes written from
    // the record's start, nothing else in the file changed.
    void save_writes_record_bytes() {
        const std::unique_ptr<frm_port_edit> w =
            openEditor(portImage({{kPort, Values{7, 3, 9, 5, 1, 2, 3, 4, 5, 6}}}));
        QVERIFY(w);
        const QByteArray before = slot_->fileBytes();
        const mod_public::Tables tables = mod_public::state().tables;
        select(w.get(), kPort);
        const QList<int> positions{500, 10000, 300, 0, 10, 20, 30, 40, 50, 60};
        for (int i = 0; i < kFieldCount; ++i) editortest::bar(w.get(), kBars[i])->setValue(positions[i]);
        const Values saved{500, 20000, 300, 0, 10, 20, 30, 40, 50, 60};
        checkShown(w.get(), saved, positions);

        save(w.get());
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].text, uitest::doneText());
        const QByteArray after = slot_->fileBytes();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.mid(recordPos(kPort), 14),
                 QByteArray::fromHex("F4 01 20 4E 2C 01 00 00 0A 14 1E 28 32 3C"));
        for (const qint64 at : fixtures::differingBytes(before, after))
            QVERIFY2(at >= recordPos(kPort) && at < recordPos(kPort) + 14, qPrintable(QString::number(at)));
        QVERIFY(mod_public::state().save_bytes == after);
        // The tables of this port follow; no other entry changes.
        QCOMPARE(tableValues(kPort), saved);
        mod_public::Tables expected = tables;
        for (int i = 0; i < kFieldCount; ++i) (expected.*kTables[i])[kPort][kSlot] = qint32(saved[i]);
        QVERIFY(mod_public::state().tables == expected);
    }

    // With no row selected the save writes nothing and shows nothing.
    void save_without_row_does_nothing_data() {
        QTest::addColumn<bool>("tabIn");
        QTest::newRow("right after opening") << false;
        QTest::newRow("after Tab into the list") << true;
    }
    void save_without_row_does_nothing() {
        QFETCH(bool, tabIn);
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        const QByteArray file = slot_->fileBytes();
        const mod_public::Tables tables = mod_public::state().tables;
        if (tabIn) ports(w.get())->setFocus(Qt::TabFocusReason);
        QCOMPARE(ports(w.get())->listIndex(), -1);
        save(w.get());
        QVERIFY(messages().isEmpty());
        QVERIFY(slot_->fileBytes() == file);
        QVERIFY(mod_public::state().save_bytes == file);
        QVERIFY(mod_public::state().tables == tables);
    }

    // A moved bar that is not saved changes nothing: another row or closing
    // drops it.
    void unsaved_move_is_dropped_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("another row") << "row";
        QTest::newRow("에디팅 종료") << "cmd_close";
        QTest::newRow("close box") << "close";
    }
    void unsaved_move_is_dropped() {
        QFETCH(QString, then);
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        const QByteArray file = slot_->fileBytes();
        const mod_public::Tables tables = mod_public::state().tables;
        select(w.get(), kPort);
        editortest::bar(w.get(), kBars[1])->setValue(1234);
        if (then == "row") {
            select(w.get(), kBefore);
            select(w.get(), kPort);
            for (int i = 0; i < kFieldCount; ++i)
                QCOMPARE(editortest::labelText(w.get(), kLabels[i]),
                         QString::number(background(kPort)[i]));
            QCOMPARE(background(kPort)[1], 7u);
            QCOMPARE(editortest::bar(w.get(), kBars[1])->position(), 4);
        } else if (then == "close") {
            w->close();
        } else {
            editortest::click(w.get(), then);
        }
        QCOMPARE(w->isVisible(), then == "row");
        QVERIFY(messages().isEmpty());
        QVERIFY(slot_->fileBytes() == file);
        QVERIFY(mod_public::state().save_bytes == file);
        QVERIFY(mod_public::state().tables == tables);
    }

    // After a save, another row and back shows the saved values.
    void saved_values_show_again() {
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        select(w.get(), kPort);
        editortest::bar(w.get(), "hsc_commerce_investment")->setValue(1234);
        editortest::bar(w.get(), "hsc_nation_03")->setValue(77);
        save(w.get());
        select(w.get(), kBefore);
        select(w.get(), kPort);
        QCOMPARE(editortest::labelText(w.get(), "lbl_commerce_investment"), "2468");
        QCOMPARE(editortest::bar(w.get(), "hsc_commerce_investment")->position(), 1234);
        QCOMPARE(editortest::labelText(w.get(), "lbl_nation_03"), "77");
        QCOMPARE(editortest::bar(w.get(), "hsc_nation_03")->position(), 77);
    }

    // A read-only save file: the failure with its reason, no completion
    // message, the file as it was; the entries and the image keep the new
    // values.
    void read_only_file_fails() {
        const std::unique_ptr<frm_port_edit> w = openEditor(portImage());
        QVERIFY(w);
        const QByteArray file = slot_->fileBytes();
        QVERIFY(QFile::setPermissions(slot_->saveFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        select(w.get(), kPort);
        editortest::bar(w.get(), "hsc_nation_00")->setValue(42);
        save(w.get());
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].icon, MsgIcon::Error);
        QVERIFY2(messages()[0].text.contains(QStringLiteral("읽기 전용 파일입니다.")),
                 qPrintable(messages()[0].text));
        QVERIFY(!messages()[0].text.contains(uitest::doneText()));
        QVERIFY(slot_->fileBytes() == file);
        QCOMPARE(tableValues(kPort)[4], 42u);
        QCOMPARE(quint8(mod_public::state().save_bytes[recordPos(kPort) + layout::port_support_00.offset]), 42);
        QVERIFY(w->isVisible());
    }

    // The launcher opens the window modal beside the main data window; it
    // edits and saves the open slot, and closing leaves the main data window
    // at the left edge.
    void launcher() {
        slot_ = std::make_unique<editortest::OpenSlot>();
        QVERIFY(slot_->open(portImage(), kSlot));
        frm_main* m = slot_->main();
        const QByteArray before = slot_->fileBytes();
        bool edited = false;
        QVERIFY(editortest::throughLauncher(m, "cmd_port_edit", [&](QWidget* editor) {
            QVERIFY(qobject_cast<frm_port_edit*>(editor));
            QCOMPARE(ports(editor)->rowCount(), layout::kPortCount);
            select(editor, kPort);
            editortest::bar(editor, "hsc_nation_05")->setValue(33);
            save(editor);
            editortest::click(editor, "cmd_close");
            edited = true;
        }));
        QVERIFY(edited);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(fixtures::differingBytes(before, slot_->fileBytes()),
                 QList<qint64>{recordPos(kPort) + layout::port_support_05.offset});
        QVERIFY(m->isVisible());
        QCOMPARE(m->frameGeometry().left(), m->screen()->availableGeometry().left());
    }
};

QTEST_MAIN(TestFrmPortEdit)
#include "tst_frm_port_edit.moc"
