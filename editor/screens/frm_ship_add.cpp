#include "frm_ship_add.h"

#include <QPushButton>
#include <limits>
#include <optional>

#include "picture_control.h"
#include "controls.h"
#include "cp949.h"
#include "save_transaction.h"
#include "shared_state.h"
#include "toolkit.h"
#include "ui_frm_ship_add.h"

namespace {

constexpr int kClientWidth = 7095;  // twips
constexpr int kClientHeight = 5265;

// The bars as designed: 0 to the largest byte, except cargo and condition.
constexpr int kDesignMax = std::numeric_limits<quint8>::max();
constexpr int kCargoMax = 9999;
constexpr int kConditionMax = 100;
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 10;
constexpr int kCargoSmallStep = 100;
constexpr int kCargoLargeStep = 1000;

constexpr qsizetype kShipNameBytes = layout::ship_name.write_width_code + 1;

}  // namespace

frm_ship_add::frm_ship_add(QWidget* owner) : EditorWindow(owner), ui(new Ui::frm_ship_add) {
    ui->setupUi(this);
    setUpEditor(kClientWidth, kClientHeight);

    // Without their control the pictures stay empty; the window works on.
    pictarium::createPictureControl(ui->ilr_ship_img);
    pictarium::createPictureControl(ui->ilr_ship_img1);

    using platform::DropDownValue;
    ship_class_ = new DropDownValue(ui->cbo_ship_class);
    ship_class_->onEntryShown([this](int entry) {
        pictarium::showPicture(ui->ilr_ship_img, pictarium::PictureSet::ShipType, entry);
    });
    face_ = new DropDownValue(ui->cbo_face);
    face_->onEntryShown([this](int entry) {
        pictarium::showPicture(ui->ilr_ship_img1, pictarium::PictureSet::Figurehead, entry);
    });
    cannon_type_ = new DropDownValue(ui->cbo_cannon, layout::kCannonTypeBase);
    // Adding the entries may have selected the first; the lists start with none.
    ui->cbo_face->setListIndex(-1);
    ui->cbo_cannon->setListIndex(-1);

    auto bar = [](platform::HScrollBar* b, QLabel* l, int max, int small_step, int large_step) {
        return new platform::ValueBar(b, l, platform::BarScale::Whole,
                                      {0, max, small_step, large_step});
    };
    max_durability_ = bar(ui->hsc_최대_내구력, ui->lbl_최대_내구력, kDesignMax, kSmallStep, kLargeStep);
    cur_durability_ = bar(ui->hsc_현재_내구력, ui->lbl_현재_내구력, kDesignMax, kSmallStep, kLargeStep);
    prop_ = bar(ui->hsc_현재_추진력, ui->lbl_현재_추진력, kDesignMax, kSmallStep, kLargeStep);
    turn_ = bar(ui->hsc_현재_선회력, ui->lbl_현재_선회력, kDesignMax, kSmallStep, kLargeStep);
    crew_ = bar(ui->hsc_현재_선원수, ui->lbl_현재_선원수, kDesignMax, kSmallStep, kLargeStep);
    cannon_ = bar(ui->hsc_cannon, ui->lbl_cannon, kDesignMax, kSmallStep, kLargeStep);
    crew_ratio_ = bar(ui->hsc_선원_적재율, ui->lbl_선원_적재율, kDesignMax, kSmallStep, kLargeStep);
    arms_ratio_ = bar(ui->hsc_무장_적재율, ui->lbl_무장_적재율, kDesignMax, kSmallStep, kLargeStep);
    cargo_ = bar(ui->hsc_최대_적하량, ui->lbl_최대_적하량, kCargoMax, kCargoSmallStep, kCargoLargeStep);
    condition_ = bar(ui->hsc_현재_컨디션, ui->lbl_현재_컨디션, kConditionMax, kSmallStep, kLargeStep);

    // A name that would not fit its field, or that the code page cannot
    // hold, cannot be typed or pasted; so no save ever cuts one.
    ui->txt_함선명->setByteLimit(kShipNameBytes, cp949::encodedLength);

    // Every control of the selected row; with no row selected (after opening
    // and after each save) they take no input, as the save would drop it.
    platform::enableWithSelectedRow(
        ui->lst_ship,
        {ui->txt_함선명, ui->cbo_ship_class, ui->cbo_face, ui->hsc_최대_내구력, ui->hsc_현재_내구력,
         ui->hsc_현재_추진력, ui->hsc_현재_선회력, ui->hsc_현재_선원수, ui->hsc_cannon, ui->cbo_cannon,
         ui->hsc_선원_적재율, ui->hsc_무장_적재율, ui->hsc_최대_적하량, ui->hsc_현재_컨디션});

    connect(ui->lst_ship, &platform::ListBox::Click, this, &frm_ship_add::lst_ship_Click);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_ship_add::cmd_save_Click);
    connect(ui->cmd_close, &QPushButton::clicked, this, &QWidget::close);

    Form_Load();
}

frm_ship_add::~frm_ship_add() = default;

void frm_ship_add::Form_Load() {
    Ship_List_Refresh();
    const mod_public::SharedState& st = mod_public::state();
    for (int t = 0; t < layout::kShipTypeCount; ++t)
        ui->cbo_ship_class->addItem(st.tables.ship_type_name[t][st.cur_slot]);
    ui->cbo_ship_class->setListIndex(-1);
}

// One row for each place of the hero's fleet that holds a ship, in place
// order; a slot without a hero has no fleet to list.
void frm_ship_add::Ship_List_Refresh() {
    ui->lst_ship->clearRows();
    const std::optional<int> hero = mod_public::openHero();
    if (!hero) return;
    const mod_public::SharedState& st = mod_public::state();
    const mod_public::Tables& t = st.tables;
    int row = 0;
    for (int k = 0; k < layout::kFleetPlaceCount; ++k) {
        const qint32 s = t.fleet_ship_no[k][st.cur_slot][*hero];
        if (s >= layout::kFleetShipNoEmptyFrom) continue;
        ui->lst_ship->addRow(t.ship_name[s][st.cur_slot]);
        ship_rows[row++] = qint16(k);
    }
}

// The bars whose limits come from the ship's type. A type above the last one
// names no limits: those bars go back to their design.
void frm_ship_add::setTypeLimits(int type) {
    const mod_public::SharedState& st = mod_public::state();
    const mod_public::Tables& t = st.tables;
    if (type < 0 || type >= layout::kShipTypeCount) {
        for (platform::ValueBar* b : {turn_, prop_, cannon_, crew_}) b->setLimits(0, kDesignMax);
        return;
    }
    const int slot = st.cur_slot;
    turn_->setLimits(0, t.ship_type_max_rev[type][slot]);
    prop_->setLimits(0, t.ship_type_max_prop[type][slot]);
    cannon_->setLimits(0, t.ship_type_max_cannon[type][slot]);
    // Minimum and maximum together, so no range of the type before remains.
    crew_->setLimits(t.ship_type_min_crew[type][slot],
                     layout::kShipTypeCrewUnit * t.ship_type_max_crew[type][slot]);
}

void frm_ship_add::lst_ship_Click() {
    const int r = ui->lst_ship->listIndex();
    const std::optional<int> hero = mod_public::openHero();
    if (r < 0 || !hero) return;
    const mod_public::SharedState& st = mod_public::state();
    const mod_public::Tables& t = st.tables;
    const int slot = st.cur_slot;
    const int h = *hero;
    const int k = ship_rows[r];
    const int s = t.fleet_ship_no[k][slot][h];
    const int type = t.ship_class[s][slot];

    // Every control is filled with the stored value, whether it can stand
    // for it or not; what it cannot show is kept as stored for the save.
    pictarium::showPicture(ui->ilr_ship_img, pictarium::PictureSet::ShipType, type);
    face_->fill(t.ship_figurehead[s][slot]);
    // The type's limits before the values, so a stored value within them is
    // taken whatever the ship before allowed.
    setTypeLimits(type);
    arms_ratio_->fill(t.ship_arms_ratio[s][slot]);
    crew_ratio_->fill(t.ship_crew_ratio[s][slot]);
    crew_->fill(t.fleet_crew[k][slot][h]);
    max_durability_->fill(t.fleet_max_durability[k][slot][h]);
    cargo_->fill(t.ship_max_cargo[s][slot]);
    cur_durability_->fill(t.fleet_cur_durability[k][slot][h]);
    turn_->fill(t.fleet_cur_turn[k][slot][h]);
    prop_->fill(t.fleet_cur_prop[k][slot][h]);
    condition_->fill(t.ship_condition[s][slot]);
    cannon_->fill(t.fleet_cannon[k][slot][h]);
    cannon_type_->fill(t.fleet_cannon_type[k][slot][h]);
    ui->txt_함선명->fill(t.ship_name[s][slot]);
    ship_class_->fill(type);
}

void frm_ship_add::cmd_save_Click() {
    const int r = ui->lst_ship->listIndex();
    const std::optional<int> hero = mod_public::openHero();
    if (r < 0 || !hero) return;
    mod_public::Tables& t = mod_public::state().tables;
    const int slot = mod_public::state().cur_slot;
    const int h = *hero;
    const int k = ship_rows[r];
    const int s = t.fleet_ship_no[k][slot][h];

    using mod_public::fieldPos;
    mod_public::SaveTransaction save;
    // The ship's fields. The name is written only when the user edited it:
    // writing a stored name back can change it (a lead byte on its last byte,
    // bytes after its zero byte, pairs the code page does not know).
    if (ui->txt_함선명->edited())
        save.text(fieldPos(layout::ship_record, s, layout::ship_name), layout::ship_name,
                  ui->txt_함선명->text(), &t.ship_name[s][slot], QStringLiteral("함선명"));
    auto ship = [&](layout::Record record, layout::Field field, qint64 value,
                    mod_public::SlotTable<qint32, layout::kShipCount>& table, const QString& what) {
        save.number(fieldPos(record, s, field), field, value, &table[s][slot], what);
    };
    ship(layout::ship_record, layout::ship_class, ship_class_->value(), t.ship_class,
         QStringLiteral("함선 종류"));
    ship(layout::ship_record, layout::ship_arms_ratio, arms_ratio_->value(), t.ship_arms_ratio,
         QStringLiteral("무장 적재율"));
    ship(layout::ship_record, layout::ship_crew_ratio, crew_ratio_->value(), t.ship_crew_ratio,
         QStringLiteral("선원 적재율"));
    ship(layout::ship_record, layout::ship_max_cargo, cargo_->value(), t.ship_max_cargo,
         QStringLiteral("최대 적하량"));
    ship(layout::ship_state_record, layout::ship_figurehead, face_->value(), t.ship_figurehead,
         QStringLiteral("선수상"));
    ship(layout::ship_state_record, layout::ship_condition, condition_->value(), t.ship_condition,
         QStringLiteral("현재 컨디션"));

    // The place's fields.
    auto place = [&](layout::Field field, qint64 value,
                     mod_public::FleetTable<qint32>& table, const QString& what) {
        save.number(*mod_public::heroFleetPos(k, field), field, value, &table[k][slot][h], what);
    };
    place(layout::fleet_crew, crew_->value(), t.fleet_crew, QStringLiteral("현재 선원수"));
    place(layout::fleet_cur_durability, cur_durability_->value(), t.fleet_cur_durability,
          QStringLiteral("현재 내구력"));
    place(layout::fleet_max_durability, max_durability_->value(), t.fleet_max_durability,
          QStringLiteral("최대 내구력"));
    place(layout::fleet_cur_turn, turn_->value(), t.fleet_cur_turn, QStringLiteral("현재 선회력"));
    place(layout::fleet_cur_prop, prop_->value(), t.fleet_cur_prop, QStringLiteral("현재 추진력"));
    place(layout::fleet_cannon, cannon_->value(), t.fleet_cannon, QStringLiteral("현재 포문수"));
    place(layout::fleet_cannon_type, cannon_type_->value(), t.fleet_cannon_type,
          QStringLiteral("현재 무장"));

    const mod_public::SaveResult result = save.commit();
    // Once patched, the tables and the image hold the new values, whether the
    // file was written or not; the list shows them, with no row selected.
    if (result.patched) Ship_List_Refresh();
    platform::SaveOutcome(this, result.ok, result.error);
}
