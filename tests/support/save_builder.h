// Builders for the two game files, used by the tests, the benchmark and the
// demo-folder tool. Every text is stored in code page 949.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

#include "save_layout.h"

namespace fixtures {

// Builds a VELTAR2.DAT image. Slots marked in use get their header entry;
// their characters 0 to 5 start with loyalty 50 (no hero). The image is as
// long as the highest slot in use needs, unless a length is chosen.
class SaveBuilder {
public:
    SaveBuilder();

    // Marks `slot` in use: its date text (at most 12 bytes) and port number.
    SaveBuilder& slot(int slot, const QString& date, int port = 0);
    // A number field of `slot` at slot-relative `offset`.
    SaveBuilder& number(int slot, qint64 offset, qint32 width_code, quint32 value);
    SaveBuilder& number(int slot, layout::Field field, quint32 value);
    // Field `field` of record `index` of `record`, in `slot`.
    SaveBuilder& number(int slot, layout::Record record, int index, layout::Field field,
                        quint32 value);
    // A text field: clears write_width_code + 1 bytes and stores the text,
    // which must fit.
    SaveBuilder& text(int slot, qint64 offset, qint32 write_width_code, const QString& text);
    SaveBuilder& text(int slot, layout::Record record, int index, layout::TextField field,
                      const QString& text);
    // Bytes at a file offset.
    SaveBuilder& raw(qint64 file_offset, const QByteArray& bytes);
    // The loyalty bytes of characters 0 to 5 of `slot`.
    SaveBuilder& loyalty(int slot, const std::array<int, layout::kHeroCount>& values);
    // The length of the image built.
    SaveBuilder& length(qint64 bytes);

    int highest_slot() const { return highest_; }
    QByteArray build() const;

private:
    QByteArray image_;
    int highest_ = -1;
    qint64 length_ = -1;
};

// Builds an ITEM.MES image: 100 records of 124 bytes.
class ItemBuilder {
public:
    ItemBuilder();
    // The description of item `index` (must fit its 124 bytes).
    ItemBuilder& text(int index, const QString& text);
    ItemBuilder& raw(qint64 offset, const QByteArray& bytes);
    ItemBuilder& length(qint64 bytes);
    QByteArray build() const;

private:
    QByteArray image_;
    qint64 length_ = layout::kItemFileLength;
};

// The code-page bytes of `text`; aborts when it cannot be converted.
QByteArray Cp949(const QString& text);

// Writes the two files into `folder` (created when missing). Answers false
// with a reason in `error` when a file cannot be written.
bool Write_Folder(const QString& folder, const QByteArray& save, const QByteArray& items,
                  const QString& save_name = QString::fromLatin1(layout::kSaveFileName),
                  const QString& item_name = QString::fromLatin1(layout::kItemFileName),
                  QString* error = nullptr);

// `value` as the `bytes` little-endian bytes of a number field (zeros past
// its four bytes).
QByteArray littleEndian(quint32 value, int bytes);

// The whole file at `path`; empty when it cannot be read.
QByteArray readFile(const QString& path);

// The offsets at which two images differ, and every offset past the shorter.
QList<qint64> differingBytes(const QByteArray& a, const QByteArray& b);

}  // namespace fixtures
