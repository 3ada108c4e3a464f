// The main data window of an open slot ("Main Data Edit"): the hero's title,
// money, three kinds of fame and the relations with six nations, their save,
// and the launchers of the slot's five editors. Closing it brings back a new
// save-select window, read again from disk.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "save_layout.h"

namespace Ui {
class frm_main;
}
namespace component {
class ComponentHost;
}
namespace platform {
class ValueBar;
class DropDownValue;
}

class frm_main : public QWidget {
    Q_OBJECT
public:
    explicit frm_main(QWidget* parent = nullptr);
    ~frm_main() override;

    // The hero's portrait.
    component::ComponentHost* ilr_master_img() const;

    // Fills the hero's controls of slot `slot` straight from the save image.
    // `hero_text` is the slot row's column-3 text with its blanks trimmed
    // (two digits, two blanks and the hero's name; empty without a hero).
    void Hero_Fill(int slot, const QString& hero_text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmd_save_Click();
    void Form_Unload();

    std::unique_ptr<Ui::frm_main> ui;
    platform::DropDownValue* title_ = nullptr;
    platform::ValueBar* nuggets_ = nullptr;
    platform::ValueBar* coins_ = nullptr;
    std::array<platform::ValueBar*, 3> fame_{};  // trade, pirate, adventure
    std::array<platform::ValueBar*, layout::kNationCount> relation_{};
    bool unloaded_ = false;
};
