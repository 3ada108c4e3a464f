// The port editor of an open slot ("Port Edit"): the 130 ports of the slot,
// and for the selected port its commerce and industry values and
// investments and its support for the six nations, with their save.
#pragma once

#include <memory>

#include "editor_window.h"
#include "table_bars.h"

namespace Ui {
class frm_port_edit;
}

class frm_port_edit : public platform::EditorWindow {
    Q_OBJECT
public:
    // The fields of one port the window edits, in the order of its save.
    static constexpr std::size_t kFieldCount = 10;
    using Bars = screens::TableBars<layout::kPortCount, kFieldCount>;

    explicit frm_port_edit(QWidget* owner);
    ~frm_port_edit() override;

private:
    void lst_port_Click();
    void cmd_save_Click();

    std::unique_ptr<Ui::frm_port_edit> ui;
    std::unique_ptr<Bars> bars_;
};
