// The port and ship-type editors are the same kind of window: a list of the
// slot's records and value bars over numeric fields of the selected one,
// which per-slot tables mirror. This suite runs against either, from a
// description of the editor and its test cases: the design, the bars'
// limits, the opening, what a selection shows, that a save right after a
// selection leaves the file byte for byte, moved bars and the bytes they
// save, the save with no row and the bars that take no input then, edits
// not saved, a read-only file and the
// launcher on the main data window.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "save_layout.h"
#include "shared_state.h"
#include "window_testing.h"

namespace editortest {

// One value per edited field, in the order of the window's save.
using Values = QList<quint32>;

// A control as designed: its place within its container and its size in
// twips, and its text.
struct DesignRow {
    QString control;
    QRect twips;
    QString text;
};

// One edited field: its bar and label, its place in the record, its bar's
// limits and steps.
struct EditedField {
    QString bar;
    QString label;
    layout::Field field;
    int max;
    int small_step;
    int large_step;
};

// `stored` selected (after `before`, unless empty): the labels show the
// stored values, the bars stand at `positions`.
struct SelectionCase {
    const char* name;
    Values before;
    Values stored;
    QList<int> positions;
};

// In a record holding `stored`, the user moves the bar of `field` to
// `position`: the label shows `shown` and the save writes `bytes` into the
// field.
struct MoveCase {
    const char* name;
    Values stored;
    int field;
    int position;
    QString shown;
    QByteArray bytes;
};

struct RecordEditor {
    // The window.
    QString caption;
    int width_twips = 0;
    int height_twips = 0;
    QList<DesignRow> design;
    QString launcher;  // the main data window's button that opens it
    std::function<std::unique_ptr<QWidget>(QWidget* owner)> make;  // on the main data window
    // Its list and fields.
    QString list;
    QList<EditedField> fields;
    // The label's text for a stored value of field `i`.
    std::function<QString(int i, quint32 value)> shown;
    // The test file: a save file whose records in `slot` hold odd values and
    // values no bar holds, but what `records` (row, values) says.
    int slot = 0;
    layout::Record record{};
    std::function<QByteArray(const QList<std::pair<int, Values>>& records)> image;
    QStringList names;  // the rows' texts in that file
    // The table entry of field `i` of row `r` of the open slot.
    std::function<qint32&(mod_public::Tables& tables, int r, int i)> entry;
    // The cases. `row` is the row the tests edit, row + 1 another; `edit` a
    // field of one byte whose bar holds its value whole, and which the tests
    // move to `position` (another value than the file holds there).
    int row = 0;
    int edit = 0;
    int position = 0;
    QList<SelectionCase> selections;
    QList<MoveCase> moves;
    // The save's example: a record holding `example_stored`, every bar moved
    // to `example_positions`: the record's first bytes become `example_bytes`.
    Values example_stored;
    QList<int> example_positions;
    QByteArray example_bytes;
};

class RecordEditorTests : public QObject {
    Q_OBJECT
public:
    explicit RecordEditorTests(RecordEditor editor);
    ~RecordEditorTests() override;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void window_design_data();
    void window_design();
    void bar_limits_data();
    void bar_limits();
    void opening();
    void selection_shows_stored_data();
    void selection_shows_stored();
    void save_of_every_row_keeps_file();
    void moved_bar_shows_and_saves_data();
    void moved_bar_shows_and_saves();
    void save_writes_record_bytes();
    void save_without_row_does_nothing_data();
    void save_without_row_does_nothing();
    void bars_take_no_input_without_row_data();
    void bars_take_no_input_without_row();
    void unsaved_move_is_dropped_data();
    void unsaved_move_is_dropped();
    void saved_values_show_again();
    void read_only_file_fails();
    void launcher();

private:
    // Opens the test file's slot and the editor on it, shown; null when it
    // cannot.
    QWidget* openEditor(const QList<std::pair<int, Values>>& records = {});
    void select(const QWidget* w, int row) const;
    void save(const QWidget* w) const;
    void moveBar(const QWidget* w, int field, int position) const;
    void checkShown(const QWidget* w, const Values& stored, const QList<int>& positions) const;
    Values tableValues(int row) const;
    qint64 fieldPos(int row, int field) const;
    const QList<uitest::MessageLog::Message>& messages() const { return case_.messages(); }

    RecordEditor e_;
    uitest::WindowCase case_;
};

}  // namespace editortest
