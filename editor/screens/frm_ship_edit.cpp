#include "frm_ship_edit.h"

#include "picture_control.h"
#include "ui_frm_ship_edit.h"

namespace {

using platform::BarScale;

// The window's client size.
constexpr int kWidthTwips = 7455;
constexpr int kHeightTwips = 5055;

constexpr screens::BarSpec kByteBar{BarScale::Whole, 255, 1, 10};
// The crew limit is stored, mirrored and held by its bar in tens of crew.
constexpr screens::BarSpec kCrewBar{BarScale::Tens, 255, 1, 10};
constexpr screens::BarSpec kCargoBar{BarScale::Whole, 9999, 100, 1000};
constexpr screens::BarSpec kCannonBar{BarScale::Whole, 255, 1, 50};

using T = mod_public::Tables;
constexpr std::array<frm_ship_edit::Bars::Field, frm_ship_edit::kFieldCount> kFields{{
    {layout::ship_type_max_rev, &T::ship_type_max_rev, kByteBar},
    {layout::ship_type_max_prop, &T::ship_type_max_prop, kByteBar},
    {layout::ship_type_max_crew, &T::ship_type_max_crew, kCrewBar},
    {layout::ship_type_min_crew, &T::ship_type_min_crew, kByteBar},
    {layout::ship_type_max_carr, &T::ship_type_max_carr, kCargoBar},
    {layout::ship_type_max_cannon, &T::ship_type_max_cannon, kCannonBar},
}};

}  // namespace

frm_ship_edit::frm_ship_edit(QWidget* owner)
    : platform::EditorWindow(owner), ui(new Ui::frm_ship_edit) {
    ui->setupUi(this);
    setUpEditor(kWidthTwips, kHeightTwips);

    // Without its control the picture stays empty; the limits show all the same.
    pictarium::createPictureControl(ui->ilr_ship_img);

    // In the order of the save, which is not the order on screen.
    bars_ = std::make_unique<Bars>(layout::ship_type_record, kFields,
                                   Bars::Controls{{
                                       {ui->hsc_max_rev, ui->lbl_max_rev},
                                       {ui->hsc_max_prop, ui->lbl_max_prop},
                                       {ui->hsc_max_crew, ui->lbl_max_crew},
                                       {ui->hsc_min_crew, ui->lbl_min_crew},
                                       {ui->hsc_max_carr, ui->lbl_max_carr},
                                       {ui->hsc_max_cannon, ui->lbl_max_cannon},
                                   }});

    const mod_public::SharedState& s = mod_public::state();
    for (int t = 0; t < layout::kShipTypeCount; ++t)
        ui->lst_ship->addRow(s.tables.ship_type_name[t][s.cur_slot]);

    // The bars edit the selected type; with none selected they take no input.
    platform::enableWithSelectedRow(ui->lst_ship, bars_->scrollBars());

    connect(ui->lst_ship, &platform::ListBox::Click, this, &frm_ship_edit::lst_ship_Click);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_ship_edit::cmd_save_Click);
    connect(ui->cmd_close, &QPushButton::clicked, this, &QWidget::close);
}

frm_ship_edit::~frm_ship_edit() = default;

component::ComponentHost* frm_ship_edit::ilr_ship_img() const { return ui->ilr_ship_img; }

void frm_ship_edit::lst_ship_Click() {
    const int t = ui->lst_ship->listIndex();
    if (t < 0) return;
    pictarium::showPicture(ui->ilr_ship_img, pictarium::PictureSet::ShipType, t);
    bars_->fill(t);
}

// The save takes each bar's value(), not its position: a bar the user did not
// move saves the stored value, also one no position stands for.
void frm_ship_edit::cmd_save_Click() {
    const int t = ui->lst_ship->listIndex();
    if (t < 0) return;
    mod_public::SaveTransaction save;
    bars_->addTo(save, t);
    const mod_public::SaveResult result = save.commit();
    platform::SaveOutcome(this, result.ok, result.error);
}
