// Loading a game folder into the shared state, and writing the save image back.
#pragma once

#include <QByteArray>
#include <QString>

#include "shared_state.h"

namespace mod_public {

struct LoadResult {
    bool ok = false;
    QString error;  // Korean text naming the file and what was wrong
};

// Loads `folder` (ending in "/") into `target`. `target` is changed only when
// every step succeeded; on failure it is left exactly as it was.
LoadResult Save_Data_Load(const QString& folder, LoadedState& target);
// The same, into state().
LoadResult Save_Data_Load(const QString& folder);

struct WriteResult {
    bool ok = false;
    QString error;  // Korean text: which file and why
};

// Reads the file at `path` whole into `image` in one read. On failure answers
// false and sets `fault` to a Korean text naming the file and the fault
// (missing, unreadable or empty).
bool Whole_File_Read(const QString& path, QByteArray& image, QString* fault = nullptr);

// Whole-file write of `image` to `path` through a temporary file in the same
// folder: the file is either the old one or the new one. A read-only file and
// an empty image are refused.
WriteResult Whole_File_Write(const QString& path, const QByteArray& image);
// Writes state().save_bytes over state().save_path + state().save_file_name.
WriteResult Save_File_Write();

}  // namespace mod_public
