#include "save_data_load.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <cstring>
#include <exception>
#include <new>

#include "cp949.h"
#include "mod_public.h"

namespace mod_public {
namespace {

const QString kSaveName = QString::fromLatin1(layout::kSaveFileName);
const QString kItemName = QString::fromLatin1(layout::kItemFileName);

struct Found {
    QString path;   // folder + the name as found
    QString name;   // the name as found on disk
    QString fault;  // empty when found
};

// Finds folder + name; when no file has that exact name, the one file of the
// same folder whose name matches it ignoring case (the game's own platform
// matches names so).
Found Find_File(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo(exact).isFile()) return {exact, name, {}};
    const QFileInfo wanted(exact);
    const QDir dir = wanted.absoluteDir();
    QStringList matches;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0) matches.append(entry);
    if (matches.size() == 1)
        return {dir.filePath(matches.front()), matches.front().right(name.size()), {}};
    if (matches.size() > 1)
        return {{}, {},
                QStringLiteral("%1 파일을 고를 수 없습니다: 대소문자만 다른 파일이 %2개 있습니다. (%3)")
                    .arg(name, QString::number(matches.size()),
                         QDir::toNativeSeparators(dir.path()))};
    return {{}, {},
            QStringLiteral("%1 파일을 찾을 수 없습니다. (%2)")
                .arg(name, QDir::toNativeSeparators(exact))};
}

QString Too_Short(const QString& name, qint64 found, qint64 needed, const QString& what) {
    return QStringLiteral("%1 파일이 너무 짧습니다: 길이 %2바이트, %3 %4바이트가 필요합니다.")
        .arg(name, QString::number(found), what, QString::number(needed));
}

QString Empty_Row_Date(int slot) {
    return QStringLiteral("%1 Game %2")
        .arg(QLatin1String(kEmptyRowMark))
        .arg(slot + 1, 2, 10, QChar(u'0'));
}
const QString kEmptyRowPort = QString(18, QChar(u'-'));

LoadResult Fail(QString error) { return {false, std::move(error)}; }

// Everything a load reads, held apart from the state until it has all been
// read; Take_Over() then sets the state and cannot fail.
class NewLoad {
public:
    NewLoad(QByteArray save, QByteArray items, QString save_name, QString item_name)
        : save_(std::move(save)), items_(std::move(items)), save_name_(std::move(save_name)),
          item_name_(std::move(item_name)) {}

    // Reads the item texts, the header, every table run and the hero test.
    // Answers an empty text on success, else what went wrong.
    QString Read(const LoadedState& current);
    void Take_Over(LoadedState& target);

private:
    QByteArray save_, items_;
    QString save_name_, item_name_;
    QStringList item_texts_, dates_;
    SlotsInUse used_{};
    QString slot_flags_;
    std::array<qint16, layout::kSlotCount> hero_no_{};
    std::array<int, layout::kSlotCount> port_{};  // slot_port, for rows showing a port
    TableRuns runs_;
    std::array<SlotRow, layout::kSlotCount> rows_;
};

// The text of one field, sharing `current` when that holds the same text.
QString Text_Or_Same(const QByteArray& image, qint64 start, qint32 w, const QString& current) {
    QVarLengthArray<char16_t, 256> buf(Text_Units_Bound(image, start, w));
    const qsizetype n = Text_Decode(image, start, w, buf.data());
    if (current.size() == n && std::memcmp(current.constData(), buf.data(), sizeof(char16_t) * n) == 0)
        return current;
    return QString(reinterpret_cast<const QChar*>(buf.data()), n);
}

QString NewLoad::Read(const LoadedState& current) {
    // Item texts: all 100 records; a record without a zero byte reads on into
    // the next one. How long a file must be depends on where its texts end,
    // so a short file is told by the item whose text the file cuts off.
    item_texts_.reserve(layout::kItemCount);
    for (int i = 0; i < layout::kItemCount; ++i) {
        const qint64 start = layout::item_record.field(i, layout::item_text);
        try {
            item_texts_.append(Text_Or_Same(items_, start, layout::item_text.width_code,
                                            current.item_texts.value(i)));
        } catch (const CodecError&) {
            return QStringLiteral("%1 파일이 너무 짧습니다: 길이 %2바이트, %3번 아이템의 설명(%4바이트부터)이 "
                                  "파일 안에서 끝나지 않습니다.")
                .arg(item_name_, QString::number(items_.size()), QString::number(i),
                     QString::number(start));
        }
    }

    // Header dates and the slot flags (slot 9 first).
    try {
        dates_ = Text_Fields_List(save_, layout::slot_header.base + layout::slot_date.offset,
                                  layout::slot_date.width_code, layout::slot_header.stride,
                                  layout::kSlotCount - 1);
        // The ports of call of all ten header entries, whether or not their
        // rows show one.
        for (int i = 0; i < layout::kSlotCount; ++i)
            port_[i] = int(Number_Read(save_, layout::slot_header.at(i) + layout::slot_port.offset,
                                       layout::slot_port.width_code));
    } catch (const CodecError& e) {
        return Too_Short(save_name_, save_.size(), e.position() + 1,
                         QStringLiteral("슬롯 목록을 읽으려면 적어도"));
    }
    int highest = -1;
    for (int i = 0; i < layout::kSlotCount; ++i) {
        used_[i] = !dates_[i].isEmpty();
        if (used_[i]) highest = i;
        slot_flags_.prepend(used_[i] ? QStringLiteral("1 ") : QStringLiteral("0 "));
    }
    slot_flags_.chop(1);

    // Every field of every slot in use must lie inside the image.
    if (highest >= 0 && save_.size() < layout::Save_Length_Needed(highest))
        return Too_Short(save_name_, save_.size(), layout::Save_Length_Needed(highest),
                         QStringLiteral("사용 중인 마지막 슬롯(%1번)까지 읽으려면").arg(highest + 1));

    try {
        runs_.Read(save_, used_, current.tables);

        // The hero test: the first of characters 0 to 5 whose loyalty byte is
        // not 50.
        const layout::TableRun& test = layout::kHeroTestRun;
        for (int k = 0; k < layout::kSlotCount; ++k) {
            hero_no_[k] = layout::kNoHero;
            if (!used_[k]) continue;
            for (int c = 0; c < test.entries; ++c) {
                const qint64 a = Slot_Base(k) + test.start + qint64(test.stride) * c;
                if (Number_Read(save_, a, test.width_code) != quint32(layout::kNotHeroLoyalty)) {
                    hero_no_[k] = qint16(c);
                    break;
                }
            }
        }

        // The port of call of every row that shows one (its date does not
        // begin with "QUAV") must name a port.
        for (int i = 0; i < layout::kSlotCount; ++i) {
            if (!used_[i] || dates_[i].startsWith(QLatin1String(kEmptyRowMark))) continue;
            if (port_[i] >= layout::kPortCount)
                return QStringLiteral("%1 파일의 %2번 슬롯에 적힌 입항 항구 번호 %3에 해당하는 항구가 없습니다.")
                    .arg(save_name_, QString::number(i + 1), QString::number(port_[i]));
        }
    } catch (const CodecError& e) {
        return Too_Short(save_name_, save_.size(), e.position() + 1,
                         QStringLiteral("모두 읽으려면 적어도"));
    }

    // The three columns of each slot row, made here so that taking the load
    // over allocates nothing.
    for (int i = 0; i < layout::kSlotCount; ++i) {
        SlotRow& row = rows_[i];
        row.date = used_[i] ? dates_[i] : Empty_Row_Date(i);
        row.port = row.date.startsWith(QLatin1String(kEmptyRowMark))
                       ? kEmptyRowPort
                       : runs_.Text(current.tables, layout::RunTarget::port_name, port_[i], i);
        const int hero = hero_no_[i];
        row.hero = hero == layout::kNoHero
                       ? QString()
                       : QStringLiteral("       %1  ").arg(hero, 2, 10, QChar(u'0')) +
                             runs_.Text(current.tables, layout::RunTarget::char_name_first, hero, i);
    }
    return {};
}

void NewLoad::Take_Over(LoadedState& target) {
    runs_.Take_Over(target.tables);
    target.save_bytes = std::move(save_);
    target.mes_bytes = std::move(items_);
    target.save_file_name = save_name_;
    target.item_texts = std::move(item_texts_);
    target.slot_flags = slot_flags_;
    target.hero_no = hero_no_;
    for (int i = 0; i < layout::kSlotCount; ++i) target.rows[i] = std::move(rows_[i]);
}

}  // namespace

bool Whole_File_Read(const QString& path, QByteArray& image, QString* fault) {
    const QString name = QFileInfo(path).fileName();
    auto fail = [&](const QString& text) {
        if (fault) *fault = text;
        return false;
    };
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("%1 파일을 찾을 수 없습니다. (%2)")
                        .arg(name, QDir::toNativeSeparators(path)));
    // Read straight into the image, without the device's own buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("%1 파일을 읽을 수 없습니다: %2").arg(name, file.errorString()));
    const qint64 size = file.size();
    if (size == 0) return fail(QStringLiteral("%1 파일이 비어 있습니다.").arg(name));
    // Checked before anything is allocated for the file.
    if (size > layout::kLargestFileLength)
        return fail(QStringLiteral("%1 파일이 너무 큽니다: 길이 %2바이트, 게임 파일은 %3바이트를 넘지 "
                                   "않습니다.")
                        .arg(name, QString::number(size), QString::number(layout::kLargestFileLength)));
    try {
        QByteArray bytes(size, Qt::Uninitialized);
        const qint64 got = file.read(bytes.data(), size);
        if (got < 0)
            return fail(QStringLiteral("%1 파일을 읽을 수 없습니다: %2").arg(name, file.errorString()));
        if (got != size)
            return fail(QStringLiteral("%1 파일을 읽는 동안 길이가 바뀌었습니다: %2바이트 중 %3바이트만 "
                                       "읽었습니다.")
                            .arg(name, QString::number(size), QString::number(got)));
        image = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("%1 파일을 읽을 메모리가 부족합니다.").arg(name));
    }
    return true;
}

namespace {

LoadResult Load(const QString& folder, LoadedState& target) {
    if (!cp949::available())
        return Fail(QStringLiteral("이 시스템에서는 한국어 코드 페이지(CP949)를 변환할 수 없어 "
                                   "게임 파일을 읽을 수 없습니다."));
    // Both files are found before either is opened; a load never creates a file.
    const Found save = Find_File(folder, kSaveName);
    if (!save.fault.isEmpty()) return Fail(save.fault);
    const Found items = Find_File(folder, kItemName);
    if (!items.fault.isEmpty()) return Fail(items.fault);

    QByteArray save_bytes, mes_bytes;
    QString fault;
    if (!Whole_File_Read(save.path, save_bytes, &fault)) return Fail(fault);
    if (!Whole_File_Read(items.path, mes_bytes, &fault)) return Fail(fault);

    // Everything is read before anything of `target` changes. Entries of
    // slots that the new file leaves empty keep what they held.
    NewLoad load(std::move(save_bytes), std::move(mes_bytes), save.name, items.name);
    fault = load.Read(target);
    if (!fault.isEmpty()) return Fail(fault);
    load.Take_Over(target);
    return {true, {}};
}

}  // namespace

LoadResult Save_Data_Load(const QString& folder, LoadedState& target) {
    // Everything that can throw comes before Take_Over, which moves only; so
    // `target` is untouched by any failure answered here.
    try {
        return Load(folder, target);
    } catch (const std::bad_alloc&) {
        return Fail(QStringLiteral("게임 파일을 읽을 메모리가 부족합니다."));
    } catch (const CodecError& e) {
        return Fail(QStringLiteral("게임 파일을 읽지 못했습니다: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("게임 파일을 읽지 못했습니다: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return Fail(QStringLiteral("게임 파일을 읽지 못했습니다: 예상하지 못한 오류가 났습니다."));
    }
}

LoadResult Save_Data_Load(const QString& folder) { return Save_Data_Load(folder, state()); }

}  // namespace mod_public
