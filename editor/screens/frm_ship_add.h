// The fleet editor of an open slot ("Fleet Edit"). Each row of its list is
// one occupied place of the hero's fleet; selecting a row shows the ship at
// that place (name, type, figurehead, loading ratios, cargo, condition)
// beside the place's own values (crew, durabilities, turning, propulsion,
// cannons and their type). The save writes both into the tables and the save
// file and rebuilds the list.
#pragma once

#include <array>
#include <memory>

#include "editor_window.h"
#include "save_layout.h"

namespace Ui {
class frm_ship_add;
}
namespace platform {
class ValueBar;
class DropDownValue;
}

class frm_ship_add : public platform::EditorWindow {
    Q_OBJECT
public:
    explicit frm_ship_add(QWidget* owner);
    ~frm_ship_add() override;

private:
    void Form_Load();
    void Ship_List_Refresh();
    void lst_ship_Click();
    void cmd_save_Click();
    void setTypeLimits(int type);

    std::unique_ptr<Ui::frm_ship_add> ui;
    // Entry r: the fleet place that row r of lst_ship shows.
    std::array<qint16, layout::kFleetPlaceCount> ship_rows{};

    platform::DropDownValue* ship_class_ = nullptr;
    platform::DropDownValue* face_ = nullptr;
    platform::DropDownValue* cannon_type_ = nullptr;
    platform::ValueBar* max_durability_ = nullptr;
    platform::ValueBar* cur_durability_ = nullptr;
    platform::ValueBar* prop_ = nullptr;
    platform::ValueBar* turn_ = nullptr;
    platform::ValueBar* crew_ = nullptr;
    platform::ValueBar* cannon_ = nullptr;
    platform::ValueBar* crew_ratio_ = nullptr;
    platform::ValueBar* arms_ratio_ = nullptr;
    platform::ValueBar* cargo_ = nullptr;
    platform::ValueBar* condition_ = nullptr;
};
