// One save of a window: the fields it writes, in the order the window
// gives them, each with the table entry that mirrors it. commit() first
// checks every value against its field's width and every field against the
// save image; only when all of them pass does it set the entries, patch the
// image through Number_Write and Text_Write, and write the whole file. A
// failed check changes no entry and no byte.
//
//     SaveTransaction save;
//     save.number(fieldPos(layout::port_record, p, layout::port_commerce_value),
//                 layout::port_commerce_value, value, &t.port_commerce_value[p][slot]);
//     const SaveResult result = save.commit();
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "save_layout.h"
#include "shared_state.h"

namespace mod_public {

struct SaveResult {
    bool ok = false;
    // The entries and the image hold the new values: true after a write that
    // failed, false after a failed check (then nothing changed).
    bool patched = false;
    QString error;  // Korean text: what was wrong, or why the file was not written
};

class SaveTransaction {
public:
    // The entry of a per-slot table that mirrors a field.
    using NumberEntry = std::variant<std::monostate, qint32*, qint16*>;

    explicit SaveTransaction(SharedState& s = state());

    // An unsigned number for the field of width code `w` at file position
    // `pos`; `what` names it in a failure message.
    SaveTransaction& number(qint64 pos, qint32 w, qint64 value, NumberEntry entry = {},
                            const QString& what = {});
    SaveTransaction& number(qint64 pos, layout::Field f, qint64 value, NumberEntry entry = {},
                            const QString& what = {}) {
        return number(pos, f.width_code, value, entry, what);
    }
    // A text for the field at `pos` that the writer clears and fills
    // (write_width_code + 1 bytes). It must fit in code page 949 whole.
    SaveTransaction& text(qint64 pos, layout::TextField f, const QString& text,
                          QString* entry = nullptr, const QString& what = {});
    // Checks, sets the entries, patches the image, writes the whole file.
    SaveResult commit();

    // A text as text() takes it, that must hold at most `max_bytes` bytes
    // (fewer than the field, so a zero byte always ends it inside the field).
    SaveTransaction& text(qint64 pos, layout::TextField f, qsizetype max_bytes,
                          const QString& text, QString* entry = nullptr,
                          const QString& what = {});
    // A table entry that a load builds from the image's bytes: set by
    // `read` from the patched image, before the file is written, so it holds
    // what the next load reads. `read` must stay inside the fields the save
    // writes (it cannot fail).
    SaveTransaction& entryFromImage(QString* entry,
                                    std::function<QString(const QByteArray& image)> read);

private:
    struct Step {
        enum class Kind { Number, Text } kind;
        qint64 pos;
        qint32 width_code;
        qint64 value;
        QString text;
        NumberEntry number_entry;
        QString* text_entry;
        QString what;
        qsizetype max_bytes = -1;  // texts: at most this many bytes; -1: the field's
    };
    std::optional<QString> check(const Step& step) const;

    SharedState& state_;
    std::vector<Step> steps_;
    std::vector<std::pair<QString*, std::function<QString(const QByteArray&)>>> from_image_;
};

// File position of a field of the open slot: of `hero_info` ...
qint64 fieldPos(layout::Field f);
// ... of record `i` of `record` ...
qint64 fieldPos(layout::Record record, int i, layout::Field f);
qint64 fieldPos(layout::Record record, int i, layout::TextField f);
// ... and of fleet place `place` of the open slot's hero; none when the slot
// has no hero.
std::optional<qint64> heroFleetPos(int place, layout::Field f);
// The open slot's hero, none when the slot has none.
std::optional<int> openHero();

}  // namespace mod_public
