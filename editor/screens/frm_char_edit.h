// The crew window of an open slot ("Character Edit"): one of the 120
// characters at a time (both names, thirteen values, five skills and the
// nation) and the list of the hero's fleet members. Its save writes the
// selected character's record and all 30 member places.
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "editor_window.h"
#include "save_layout.h"

namespace Ui {
class frm_char_edit;
}
namespace component {
class ComponentHost;
}
namespace platform {
class CheckBox;
class DropDownValue;
class ValueBar;
}  // namespace platform

class frm_char_edit : public platform::EditorWindow {
    Q_OBJECT
public:
    // A place of the member list: the character number (an empty place
    // holds layout::kEmptyPlace) and the text of its row.
    struct MemberPlace {
        qint16 number = layout::kEmptyPlace;
        QString name;
    };
    static constexpr int kSkillCount = 5;
    static constexpr int kValueCount = 13;

    explicit frm_char_edit(QWidget* owner);
    ~frm_char_edit() override;

    // Skill box i, 0 to 4: surveying, cartography, gunnery, accounting,
    // negotiation.
    platform::CheckBox* chk_value(int i) const;
    // The selected character's portrait.
    component::ComponentHost* ilr_char() const;
    const std::array<MemberPlace, layout::kFleetMemberCount>& member_places() const {
        return member_places_;
    }

private:
    void Form_Load();
    void lst_char_Click();
    void cmd_fleet_member_add_Click();
    void cmd_fleet_member_del_Click();
    void cmd_save_Click();
    // After a save of character c: its names as stored, in its boxes, its
    // row, its member rows and its places.
    void Name_Saved(int c);

    std::unique_ptr<Ui::frm_char_edit> ui;
    std::array<platform::CheckBox*, kSkillCount> chk_value_{};
    std::array<platform::ValueBar*, kValueCount> values_{};
    platform::DropDownValue* nation_ = nullptr;
    std::array<MemberPlace, layout::kFleetMemberCount> member_places_{};
};
