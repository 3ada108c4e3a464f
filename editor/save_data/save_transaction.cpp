/*
 * Gathers edits of number and text fields as steps and applies them as one unit. commit() tests
 * every step before it changes anything, then updates the table entries, the save image and
 * finally the file. A refused step therefore leaves all three as they were, while a failed file
 * write leaves the edits in memory. The free functions at the end give the image positions that
 * steps need, worked out from the slot open at the time of the call.
 */
#include "save_transaction.h"

#include <limits>

#include "cp949.h"
#include "mod_public.h"
#include "save_data_load.h"

namespace mod_public {

namespace {

QString fieldName(const QString& what, qint64 pos) {
    return what.isEmpty() ? QStringLiteral("%1번 바이트의 필드").arg(pos) : what;
}

// The largest unsigned value of a number field of width code w.
qint64 largestValue(qint32 w) { return (qint64(1) << (8 * (w + 1))) - 1; }

}  // namespace

SaveTransaction::SaveTransaction(SharedState& s) : state_(s) {}

SaveTransaction& SaveTransaction::number(qint64 pos, qint32 w, qint64 value, NumberEntry entry,
                                         const QString& what) {
    // Nothing is tested or changed yet. The pointer in `entry` is kept and written through in
    // commit(), so it must stay valid until then.
    steps_.push_back({Step::Kind::Number, pos, w, value, {}, entry, nullptr, what});
    return *this;
}

SaveTransaction& SaveTransaction::text(qint64 pos, layout::TextField f, const QString& text,
                                       QString* entry, const QString& what) {
    // Takes the writer's width, not the reader's: char_l_name is read up to 16 bytes but gets 13
    // here. A field with write_width_code -1 is refused by check().
    steps_.push_back({Step::Kind::Text, pos, f.write_width_code, 0, text, {}, entry, what});
    return *this;
}

std::optional<QString> SaveTransaction::check(const Step& step) const {
    const QString name = fieldName(step.what, step.pos);
    const qint64 size = state_.save_bytes.size();
    const bool number = step.kind == Step::Kind::Number;
    // Numbers are 1, 2 or 4 bytes; a text field is at least one byte.
    const bool width_ok = number ? (step.width_code == 0 || step.width_code == 1 ||
                                    step.width_code == 3)
                                 : step.width_code >= 0;
    if (!width_ok)
        return QStringLiteral("%1의 폭(%2)이 올바르지 않습니다.").arg(name).arg(step.width_code + 1);
    // Subtracting from the size avoids an overflow of pos + width. In an image of 100 bytes a
    // 4-byte field may start at 96 at the latest; in an empty image no position passes.
    if (step.pos < 0 || step.pos > size - (step.width_code + 1))
        return QStringLiteral("%1(%2번 바이트부터 %3바이트)가 세이브 데이터(%4바이트) 밖에 있습니다.")
            .arg(name)
            .arg(step.pos)
            .arg(step.width_code + 1)
            .arg(size);
    if (number) {
        // 255, 65535 or 4294967295 for width codes 0, 1 and 3.
        const qint64 largest = largestValue(step.width_code);
        if (step.value < 0 || step.value > largest)
            return QStringLiteral("%1의 값(%2)이 저장할 수 있는 범위(0 ~ %3)를 벗어납니다.")
                .arg(name)
                .arg(step.value)
                .arg(largest);
        // A table entry can be narrower than its field: 40000 fits two unsigned bytes but not a
        // qint16.
        if (std::holds_alternative<qint16*>(step.number_entry) &&
            step.value > std::numeric_limits<qint16>::max())
            return QStringLiteral("%1의 값(%2)이 표에 들어가지 않습니다.").arg(name).arg(step.value);
        if (std::holds_alternative<qint32*>(step.number_entry) &&
            step.value > std::numeric_limits<qint32>::max())
            return QStringLiteral("%1의 값(%2)이 표에 들어가지 않습니다.").arg(name).arg(step.value);
        return std::nullopt;
    }
    const std::optional<qsizetype> bytes = cp949::encodedLength(step.text);
    if (!bytes)
        return QStringLiteral("%1에 한국어 코드 페이지(CP949)로 저장할 수 없는 글자가 있습니다: \"%2\"")
            .arg(name, step.text);
    // max_bytes can only tighten the limit: with width code 12, a max_bytes of 10 gives 10 and one
    // of 20 still gives 13. A negative value means the field width alone counts.
    const qsizetype room = step.max_bytes >= 0 ? qMin(step.max_bytes, qsizetype(step.width_code) + 1)
                                               : qsizetype(step.width_code) + 1;
    if (*bytes > room)
        return QStringLiteral("%1(\"%2\")가 %3바이트로, 저장할 수 있는 %4바이트보다 깁니다.")
            .arg(name, step.text)
            .arg(*bytes)
            .arg(room);
    return std::nullopt;
}

SaveResult SaveTransaction::commit() {
    for (const Step& step : steps_)
        if (const std::optional<QString> fault = check(step)) return {false, false, *fault};

    // From here on nothing can fail before the file write: every value fits
    // its field and every field lies inside the image.
    for (const Step& step : steps_) {
        if (step.text_entry) *step.text_entry = step.text;
        // get_if answers null when the entry is of another type, otherwise a pointer to the stored
        // pointer, hence the double dereference.
        if (auto* e = std::get_if<qint32*>(&step.number_entry)) **e = qint32(step.value);
        if (auto* e = std::get_if<qint16*>(&step.number_entry)) **e = qint16(step.value);
    }
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Kind::Number:
            // The codec takes signed 32-bit values and stores their low
            // bytes; a 4-byte value of 2^31 or more goes in as the signed
            // number with the same bytes.
            Number_Write(state_.save_bytes, step.pos, step.width_code,
                         qint32(quint32(step.value)));
            break;
        case Step::Kind::Text:
            Text_Write(state_.save_bytes, step.pos, step.width_code, step.text);
            break;
        }
    }
    // Runs after all image writes so that each reader sees the new bytes, and it overrides a text
    // set for the same entry above.
    for (const auto& [entry, read] : from_image_) *entry = read(state_.save_bytes);
    const WriteResult written =
        Whole_File_Write(state_.save_path + state_.save_file_name, state_.save_bytes);
    // The second value tells the caller that memory was changed, even when the file write failed.
    return {written.ok, true, written.error};
}

SaveTransaction& SaveTransaction::text(qint64 pos, layout::TextField f, qsizetype max_bytes,
                                       const QString& text, QString* entry, const QString& what) {
    // `this->` is needed because the parameter `text` hides the method.
    this->text(pos, f, text, entry, what);
    steps_.back().max_bytes = max_bytes;
    return *this;
}

SaveTransaction& SaveTransaction::entryFromImage(
    QString* entry, std::function<QString(const QByteArray& image)> read) {
    from_image_.emplace_back(entry, std::move(read));
    return *this;
}

// The slot is taken now, so a later change of cur_slot does not move a step already queued.
qint64 fieldPos(layout::Field f) { return Slot_Base(state().cur_slot) + f.offset; }

// `i` is not tested against the record count. Loyalty of character 3 lies at 1705 + 50 × 3 + 35 =
// 1890 from the slot base.
qint64 fieldPos(layout::Record record, int i, layout::Field f) {
    return Slot_Base(state().cur_slot) + record.field(i, f);
}

qint64 fieldPos(layout::Record record, int i, layout::TextField f) {
    return Slot_Base(state().cur_slot) + record.field(i, f);
}

std::optional<int> openHero() {
    const SharedState& s = state();
    if (s.cur_slot < 0 || s.cur_slot >= layout::kSlotCount) return std::nullopt;
    const int hero = s.hero_no[s.cur_slot];
    // Also turns kNoHero (255) into an empty answer, so the result can index the six fleet blocks.
    if (hero < 0 || hero >= layout::kHeroCount) return std::nullopt;
    return hero;
}

std::optional<qint64> heroFleetPos(int place, layout::Field f) {
    const std::optional<int> hero = openHero();
    if (!hero) return std::nullopt;
    // `place` must be 0 to 9, as a larger one runs past the fleet places. Hero 1, place 2,
    // fleet_cannon gives 8772 + 1316 + 18 + 6 = 10112 from the slot base.
    return Slot_Base(state().cur_slot) + layout::fleet_place_field(*hero, place, f);
}

}  // namespace mod_public
