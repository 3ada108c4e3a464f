// The item editor of an open slot ("Item Edit"): the items the hero owns,
// up to twenty of the fixed catalogue of one hundred, with the game's
// description and picture of the selected catalogue item, and their save.
// The owned items are read straight from the save image at every opening.
#pragma once

#include <array>
#include <memory>

#include "editor_window.h"
#include "save_layout.h"

namespace Ui {
class frm_item_edit;
}

class frm_item_edit : public platform::EditorWindow {
    Q_OBJECT
public:
    // One place of owned_item: the item number it holds (0 to 99, another
    // stored byte, or kEmptyPlace) and the row of List2 that shows it
    // (kEmptyPlace while the place is empty).
    enum Column { kItemNumber = 0, kListRow = 1 };
    using ItemPlaces = std::array<std::array<qint32, 2>, layout::kOwnedItemCount>;

    explicit frm_item_edit(QWidget* owner);
    ~frm_item_edit() override;

    // The window's own table of the twenty places, as the list shows them.
    const ItemPlaces& item_places() const { return item_places_; }

private:
    void Form_Load();
    void Item_List_Refresh();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void cmd_save_Click();

    std::unique_ptr<Ui::frm_item_edit> ui;
    ItemPlaces item_places_{};
};
