#include "record_editor_tests.h"

#include <QFile>
#include <QScreen>
#include <QTest>

#include "picture_control.h"
#include "controls.h"
#include "frm_main.h"
#include "save_builder.h"

Q_DECLARE_METATYPE(editortest::SelectionCase)
Q_DECLARE_METATYPE(editortest::MoveCase)

namespace editortest {

using uitest::bar;
using uitest::click;
using uitest::labelText;
using uitest::list;
using uitest::rowTexts;

namespace {
const QString kDone = uitest::doneText();
}

RecordEditorTests::RecordEditorTests(RecordEditor editor) : e_(std::move(editor)) {}

RecordEditorTests::~RecordEditorTests() = default;

QWidget* RecordEditorTests::openEditor(const QList<std::pair<int, Values>>& records) {
    frm_main* m = case_.openSlot(e_.image(records), e_.slot);
    return m ? case_.show(e_.make(m)) : nullptr;
}

void RecordEditorTests::select(const QWidget* w, int row) const {
    QVERIFY(list(w, e_.list)->setListIndex(row));
}

void RecordEditorTests::save(const QWidget* w) const { click(w, "cmd_save"); }

// As the user moves a bar: the position changes from outside the window.
void RecordEditorTests::moveBar(const QWidget* w, int field, int position) const {
    platform::HScrollBar* b = bar(w, e_.fields[field].bar);
    QVERIFY2(b, qPrintable(e_.fields[field].bar));
    QVERIFY(b->position() != position);
    b->setValue(position);
}

void RecordEditorTests::checkShown(const QWidget* w, const Values& stored,
                                   const QList<int>& positions) const {
    for (int i = 0; i < e_.fields.size(); ++i) {
        QCOMPARE(labelText(w, e_.fields[i].label), e_.shown(i, stored[i]));
        QCOMPARE(bar(w, e_.fields[i].bar)->position(), positions[i]);
    }
}

Values RecordEditorTests::tableValues(int row) const {
    Values v;
    for (int i = 0; i < e_.fields.size(); ++i) v << quint32(e_.entry(mod_public::state().tables, row, i));
    return v;
}

qint64 RecordEditorTests::fieldPos(int row, int field) const {
    return layout::kSlotStride * e_.slot + e_.record.field(row, e_.fields[field].field);
}

void RecordEditorTests::initTestCase() {
    component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR));
}

void RecordEditorTests::init() { QVERIFY(case_.begin()); }

void RecordEditorTests::cleanup() { case_.end(); }

void RecordEditorTests::window_design_data() {
    uitest::addDesignColumns();
    for (const DesignRow& r : e_.design)
        uitest::designRow(r.control, r.twips, r.text);
}
void RecordEditorTests::window_design() {
    QWidget* w = openEditor();
    QVERIFY(w);
    uitest::checkEditorWindow(w, e_.caption, e_.width_twips, e_.height_twips);
    if (QTest::currentTestFailed()) return;
    uitest::checkDesignRow(w);
}

void RecordEditorTests::bar_limits_data() {
    QTest::addColumn<int>("field");
    for (int i = 0; i < e_.fields.size(); ++i) QTest::newRow(qPrintable(e_.fields[i].bar)) << i;
}
void RecordEditorTests::bar_limits() {
    QFETCH(int, field);
    QWidget* w = openEditor();
    QVERIFY(w);
    const EditedField& f = e_.fields[field];
    uitest::checkBar(w, f.bar, 0, f.max, f.small_step, f.large_step);
}

// The slot's names in record order, none selected, every label "0" and
// every bar at 0.
void RecordEditorTests::opening() {
    QWidget* w = openEditor();
    QVERIFY(w);
    QCOMPARE(rowTexts(list(w, e_.list)), e_.names);
    QCOMPARE(list(w, e_.list)->listIndex(), -1);
    for (const EditedField& f : e_.fields) {
        QCOMPARE(labelText(w, f.label), "0");
        QCOMPARE(bar(w, f.bar)->position(), 0);
    }
}

// Labels show the stored values, bars stand at the positions for them or at
// their nearer end, whatever row was selected before; a save right after
// the selection writes the file back as it was.
void RecordEditorTests::selection_shows_stored_data() {
    QTest::addColumn<SelectionCase>("c");
    for (const SelectionCase& c : e_.selections) QTest::newRow(c.name) << c;
}
void RecordEditorTests::selection_shows_stored() {
    QFETCH(SelectionCase, c);
    const int before = e_.row + 1;
    QList<std::pair<int, Values>> records{{e_.row, c.stored}};
    if (!c.before.isEmpty()) records.append({before, c.before});
    QWidget* w = openEditor(records);
    QVERIFY(w);
    const QByteArray file = case_.fileBytes();
    if (!c.before.isEmpty()) select(w, before);
    select(w, e_.row);
    checkShown(w, c.stored, c.positions);

    save(w);
    uitest::checkSaveDone(case_.log());
    QVERIFY(case_.fileBytes() == file);
    QCOMPARE(tableValues(e_.row), c.stored);
}

// Every row of a file full of odd values and values no bar holds, each
// saved right after it is selected: the file stays byte for byte.
void RecordEditorTests::save_of_every_row_keeps_file() {
    QWidget* w = openEditor();
    QVERIFY(w);
    const QByteArray file = case_.fileBytes();
    const mod_public::Tables tables = mod_public::state().tables;
    for (int r = 0; r < e_.names.size(); ++r) {
        select(w, r);
        save(w);
    }
    QCOMPARE(messages().size(), e_.names.size());
    for (const uitest::MessageLog::Message& m : messages()) QCOMPARE(m.text, kDone);
    QVERIFY(case_.fileBytes() == file);
    QVERIFY(mod_public::state().save_bytes == file);
    QVERIFY(mod_public::state().tables == tables);
}

// A bar the user moves shows its position's value, and the save writes that
// value into its field alone.
void RecordEditorTests::moved_bar_shows_and_saves_data() {
    QTest::addColumn<MoveCase>("c");
    for (const MoveCase& c : e_.moves) QTest::newRow(c.name) << c;
}
void RecordEditorTests::moved_bar_shows_and_saves() {
    QFETCH(MoveCase, c);
    QWidget* w = openEditor({{e_.row, c.stored}});
    QVERIFY(w);
    const QByteArray before = case_.fileBytes();
    select(w, e_.row);
    moveBar(w, c.field, c.position);
    QCOMPARE(labelText(w, e_.fields[c.field].label), c.shown);

    save(w);
    uitest::checkSaveDone(case_.log());
    QByteArray expected = before;
    expected.replace(fieldPos(e_.row, c.field), c.bytes.size(), c.bytes);
    QVERIFY(case_.fileBytes() == expected);
    QVERIFY(mod_public::state().save_bytes == expected);
    Values table = c.stored;
    table[c.field] = 0;
    for (int j = c.bytes.size() - 1; j >= 0; --j) table[c.field] = table[c.field] * 256 + quint8(c.bytes[j]);
    QCOMPARE(tableValues(e_.row), table);
}

// Every bar moved: the record's first bytes are written, nothing else in the
// file changes, and the row's table entries follow, no other entry.
void RecordEditorTests::save_writes_record_bytes() {
    QWidget* w = openEditor({{e_.row, e_.example_stored}});
    QVERIFY(w);
    const QByteArray before = case_.fileBytes();
    const mod_public::Tables tables = mod_public::state().tables;
    select(w, e_.row);
    for (int i = 0; i < e_.fields.size(); ++i) moveBar(w, i, e_.example_positions[i]);
    QStringList shown;
    for (const EditedField& f : e_.fields) shown << labelText(w, f.label);

    save(w);
    uitest::checkSaveDone(case_.log());
    const QByteArray after = case_.fileBytes();
    const qint64 start = layout::kSlotStride * e_.slot + e_.record.at(e_.row);
    const qint64 length = e_.example_bytes.size();
    QCOMPARE(after.mid(start, length), e_.example_bytes);
    uitest::checkChangedWithin(before, after, start, length);
    QVERIFY(mod_public::state().save_bytes == after);

    // Each entry holds what its label showed.
    const Values saved = tableValues(e_.row);
    mod_public::Tables expected = tables;
    for (int i = 0; i < e_.fields.size(); ++i) {
        QCOMPARE(e_.shown(i, saved[i]), shown[i]);
        e_.entry(expected, e_.row, i) = qint32(saved[i]);
    }
    QVERIFY(mod_public::state().tables == expected);
}

// With no row selected the save writes nothing and shows nothing.
void RecordEditorTests::save_without_row_does_nothing_data() {
    QTest::addColumn<bool>("tabIn");
    QTest::newRow("right after opening") << false;
    QTest::newRow("after Tab into the list") << true;
}
void RecordEditorTests::save_without_row_does_nothing() {
    QFETCH(bool, tabIn);
    QWidget* w = openEditor();
    QVERIFY(w);
    const QByteArray file = case_.fileBytes();
    const mod_public::Tables tables = mod_public::state().tables;
    if (tabIn) list(w, e_.list)->setFocus(Qt::TabFocusReason);
    QCOMPARE(list(w, e_.list)->listIndex(), -1);
    save(w);
    QVERIFY(messages().isEmpty());
    QVERIFY(case_.fileBytes() == file);
    QVERIFY(mod_public::state().save_bytes == file);
    QVERIFY(mod_public::state().tables == tables);
}

// With no row selected the bars take no input, so no move can be made that
// the save, which then does nothing, would drop; a selected row's bars take
// it.
void RecordEditorTests::bars_take_no_input_without_row_data() {
    QTest::addColumn<bool>("tabIn");
    QTest::newRow("right after opening") << false;
    QTest::newRow("after Tab into the list") << true;
}
void RecordEditorTests::bars_take_no_input_without_row() {
    QFETCH(bool, tabIn);
    QWidget* w = openEditor();
    QVERIFY(w);
    const QByteArray file = case_.fileBytes();
    QStringList bars;
    for (const EditedField& f : e_.fields) bars << f.bar;
    if (tabIn) list(w, e_.list)->setFocus(Qt::TabFocusReason);
    uitest::checkTakesInput(w, bars, false);
    if (QTest::currentTestFailed()) return;
    save(w);
    QVERIFY(messages().isEmpty());
    QVERIFY(case_.fileBytes() == file);

    select(w, e_.row);
    uitest::checkTakesInput(w, bars, true);
}

// A moved bar that is not saved changes nothing: another row or closing
// drops it, and the row shows its stored value again.
void RecordEditorTests::unsaved_move_is_dropped_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("another row") << "row";
    QTest::newRow("에디팅 종료") << "cmd_close";
    QTest::newRow("close box") << "close";
}
void RecordEditorTests::unsaved_move_is_dropped() {
    QFETCH(QString, then);
    QWidget* w = openEditor();
    QVERIFY(w);
    const QByteArray file = case_.fileBytes();
    const mod_public::Tables tables = mod_public::state().tables;
    select(w, e_.row);
    const QString label = labelText(w, e_.fields[e_.edit].label);
    const int position = bar(w, e_.fields[e_.edit].bar)->position();
    moveBar(w, e_.edit, e_.position);
    if (then == "row") {
        select(w, e_.row + 1);
        select(w, e_.row);
        QCOMPARE(labelText(w, e_.fields[e_.edit].label), label);
        QCOMPARE(bar(w, e_.fields[e_.edit].bar)->position(), position);
    } else if (then == "close") {
        w->close();
    } else {
        click(w, then);
    }
    QCOMPARE(w->isVisible(), then == "row");
    QVERIFY(messages().isEmpty());
    QVERIFY(case_.fileBytes() == file);
    QVERIFY(mod_public::state().save_bytes == file);
    QVERIFY(mod_public::state().tables == tables);
}

// After a save, another row and back shows the saved values.
void RecordEditorTests::saved_values_show_again() {
    QWidget* w = openEditor({{e_.row, e_.example_stored}});
    QVERIFY(w);
    select(w, e_.row);
    QStringList shown;
    for (int i = 0; i < e_.fields.size(); ++i) {
        moveBar(w, i, e_.example_positions[i]);
        shown << labelText(w, e_.fields[i].label);
    }
    save(w);
    select(w, e_.row + 1);
    select(w, e_.row);
    for (int i = 0; i < e_.fields.size(); ++i) {
        QCOMPARE(labelText(w, e_.fields[i].label), shown[i]);
        QCOMPARE(bar(w, e_.fields[i].bar)->position(), e_.example_positions[i]);
    }
}

// A read-only save file: the failure with its reason, no completion message,
// the file as it was; the table entry and the image keep the new value.
void RecordEditorTests::read_only_file_fails() {
    QWidget* w = openEditor();
    QVERIFY(w);
    const QByteArray file = case_.fileBytes();
    QVERIFY(QFile::setPermissions(case_.folder().saveFile(),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    select(w, e_.row);
    moveBar(w, e_.edit, e_.position);
    save(w);
    uitest::checkSaveFailed(case_.log());
    QVERIFY2(messages()[0].text.contains(QStringLiteral("읽기 전용 파일입니다.")),
             qPrintable(messages()[0].text));
    QVERIFY(case_.fileBytes() == file);
    const QByteArray& image = mod_public::state().save_bytes;
    QCOMPARE(fixtures::differingBytes(file, image), QList<qint64>{fieldPos(e_.row, e_.edit)});
    QCOMPARE(int(quint8(image[fieldPos(e_.row, e_.edit)])), e_.position);
    QCOMPARE(tableValues(e_.row)[e_.edit], quint32(e_.position));
    QVERIFY(w->isVisible());
}

// The launcher opens the editor modal beside the main data window; it edits
// and saves the open slot, and closing leaves the main data window at the
// left edge.
void RecordEditorTests::launcher() {
    frm_main* m = case_.openSlot(e_.image({}), e_.slot);
    QVERIFY(m);
    const QByteArray before = case_.fileBytes();
    bool edited = false;
    QVERIFY(uitest::throughLauncher(m, e_.launcher, [&](QWidget* editor) {
        QCOMPARE(editor->windowTitle(), e_.caption);
        QCOMPARE(rowTexts(list(editor, e_.list)), e_.names);
        select(editor, e_.row);
        moveBar(editor, e_.edit, e_.position);
        save(editor);
        click(editor, "cmd_close");
        edited = true;
    }));
    QVERIFY(edited);
    uitest::checkSaveDone(case_.log());
    QCOMPARE(fixtures::differingBytes(before, case_.fileBytes()),
             QList<qint64>{fieldPos(e_.row, e_.edit)});
    QVERIFY(m->isVisible());
    QCOMPARE(m->frameGeometry().left(), m->screen()->availableGeometry().left());
}

}  // namespace editortest
