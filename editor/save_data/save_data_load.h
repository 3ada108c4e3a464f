// Loading a game folder into the shared state, and writing the save image back.
#pragma once

#include <QByteArray>
#include <QString>

#include "shared_state.h"

namespace mod_public {

// Column 1 of a slot row that holds no slot begins with this mark ("QUAV
// Game 01" for an empty slot 0); such a row opens nothing.
inline constexpr char kEmptyRowMark[] = "QUAV";

struct LoadResult {
    bool ok = false;
    QString error;  // Korean text naming the file and what was wrong
};

// Loads `folder` (ending in "/") into `target`. `target` is changed only when
// every step succeeded; on failure it is left exactly as it was. Nothing is
// thrown: every failure, a lack of memory included, is answered.
LoadResult Save_Data_Load(const QString& folder, LoadedState& target);
// The same, into state().
LoadResult Save_Data_Load(const QString& folder);

struct WriteResult {
    bool ok = false;
    QString error;  // Korean text: which file and why
};

// Reads the file at `path` whole into `image` in one read. On failure answers
// false and sets `fault` to a Korean text naming the file and the fault
// (missing, unreadable, empty, or longer than layout::kLargestFileLength,
// which is refused before anything is allocated).
bool Whole_File_Read(const QString& path, QByteArray& image, QString* fault = nullptr);

// Whole-file write of `image` to `path`: through one temporary file beside it
// (Save_Temporary_Path), flushed to the disk and renamed over the old file,
// so the file is either the old one or the new one; the old file's owner,
// group and mode are kept where this process may set them, and bytes the old
// file holds past the image's length are kept after it. Where the folder
// takes no new file but the file is writable, the image is written into the
// file in place. A read-only file and an empty image are refused. Every
// failure is answered with its cause; nothing is thrown.
WriteResult Whole_File_Write(const QString& path, const QByteArray& image);
// Writes state().save_bytes over state().save_path + state().save_file_name.
WriteResult Save_File_Write();
// The one temporary file of a save to `path` (a path that is not a link):
// the same name with ".tidewright-new" added. Each save removes a leftover of
// that name, so a save that was cut off leaves at most this one file.
QString Save_Temporary_Path(const QString& path);

}  // namespace mod_public
