// A demo game folder: a save file with heroes in some slots, invented Korean
// names of ports, ship types, ships and characters, plausible values in every
// field, and 100 Korean item descriptions.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace fixtures {

// The slots the demo tool fills: 0, 1 and 4, with heroes 0, 2 and 4.
std::vector<int> Demo_Slots();
// Every slot, 0 to 9, as the benchmarks and the tool's --all-slots fill them.
std::vector<int> All_Slots();

QByteArray Demo_Save(const std::vector<int>& slot_list);
QByteArray Demo_Items();

// Writes both files of the demo into `folder`. Refuses to write over a save
// file that an earlier demo did not write (so a real game folder is safe).
bool Write_Demo_Folder(const QString& folder, const std::vector<int>& slot_list, QString* error);

}  // namespace fixtures
