// The ship-type editor of an open slot ("Ship Edit"): the 25 ship types of
// the slot, and for the selected type its picture and its limits of
// turning, propulsion, cargo, crew, required crew and gun ports, with their
// save.
#pragma once

#include <memory>

#include "editor_window.h"
#include "table_bars.h"

namespace Ui {
class frm_ship_edit;
}
namespace component {
class ComponentHost;
}

class frm_ship_edit : public platform::EditorWindow {
    Q_OBJECT
public:
    // The fields of one ship type the window edits, in the order of its save.
    static constexpr std::size_t kFieldCount = 6;
    using Bars = screens::TableBars<layout::kShipTypeCount, kFieldCount>;

    explicit frm_ship_edit(QWidget* owner);
    ~frm_ship_edit() override;

    // The selected type's picture.
    component::ComponentHost* ilr_ship_img() const;

private:
    void lst_ship_Click();
    void cmd_save_Click();

    std::unique_ptr<Ui::frm_ship_edit> ui;
    std::unique_ptr<Bars> bars_;
};
