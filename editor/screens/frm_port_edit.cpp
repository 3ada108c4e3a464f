/*
 * Fills a list with the open slot's ports and lets ten bars edit the selected one. A click on a
 * row loads that port's values from the shared tables into the bars, and the save button puts the
 * bars' values into one transaction and reports its result. List row, table index and port number
 * are the same number throughout, so the list must keep the tables' order.
 */
#include "frm_port_edit.h"

#include "ui_frm_port_edit.h"

namespace {

using platform::BarScale;

// The window's client size.
constexpr int kWidthTwips = 7455;
constexpr int kHeightTwips = 4815;

// Largest position, small step and large step follow the scale.
constexpr screens::BarSpec kValueBar{BarScale::Whole, 1000, 1, 100};
// An investment bar holds half the investment: a small step is 1000 of it.
constexpr screens::BarSpec kInvestmentBar{BarScale::Halved, 25000, 500, 1000};
constexpr screens::BarSpec kSupportBar{BarScale::Whole, 100, 1, 1};

using T = mod_public::Tables;
// The order here must match the order of the control pairs given to bars_ in the constructor, as
// position alone ties a field to its bar.
constexpr std::array<frm_port_edit::Bars::Field, frm_port_edit::kFieldCount> kFields{{
    {layout::port_commerce_value, &T::port_commerce_value, kValueBar},
    {layout::port_commerce_investment, &T::port_commerce_investment, kInvestmentBar},
    {layout::port_industry_value, &T::port_industry_value, kValueBar},
    {layout::port_industry_investment, &T::port_industry_investment, kInvestmentBar},
    {layout::port_support_00, &T::port_support_00, kSupportBar},
    {layout::port_support_01, &T::port_support_01, kSupportBar},
    {layout::port_support_02, &T::port_support_02, kSupportBar},
    {layout::port_support_03, &T::port_support_03, kSupportBar},
    {layout::port_support_04, &T::port_support_04, kSupportBar},
    {layout::port_support_05, &T::port_support_05, kSupportBar},
}};

}  // namespace

frm_port_edit::frm_port_edit(QWidget* owner)
    : platform::EditorWindow(owner), ui(new Ui::frm_port_edit) {
    ui->setupUi(this);
    setUpEditor(kWidthTwips, kHeightTwips);

    bars_ = std::make_unique<Bars>(layout::port_record, kFields,
                                   Bars::Controls{{
                                       {ui->hsc_commerce_value, ui->lbl_commerce_value},
                                       {ui->hsc_commerce_investment, ui->lbl_commerce_investment},
                                       {ui->hsc_industry_value, ui->lbl_industry_value},
                                       {ui->hsc_industry_investment, ui->lbl_industry_investment},
                                       {ui->hsc_nation_00, ui->lbl_nation_00},
                                       {ui->hsc_nation_01, ui->lbl_nation_01},
                                       {ui->hsc_nation_02, ui->lbl_nation_02},
                                       {ui->hsc_nation_03, ui->lbl_nation_03},
                                       {ui->hsc_nation_04, ui->lbl_nation_04},
                                       {ui->hsc_nation_05, ui->lbl_nation_05},
                                   }});

    const mod_public::SharedState& s = mod_public::state();
    // No port is skipped, so row p is port p; a filtered or sorted list would need a row-to-port
    // map like the one the fleet list keeps.
    for (int p = 0; p < layout::kPortCount; ++p)
        ui->lst_port->addRow(s.tables.port_name[p][s.cur_slot]);

    // The bars edit the selected port; with none selected they take no input.
    platform::enableWithSelectedRow(ui->lst_port, bars_->scrollBars());

    connect(ui->lst_port, &platform::ListBox::Click, this, &frm_port_edit::lst_port_Click);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_port_edit::cmd_save_Click);
    connect(ui->cmd_close, &QPushButton::clicked, this, &QWidget::close);
}

// Defaulted here, where the Ui class is complete, because unique_ptr cannot delete the type the
// header only declares.
frm_port_edit::~frm_port_edit() = default;

void frm_port_edit::lst_port_Click() {
    const int p = ui->lst_port->listIndex();
    // The index is -1 with no row selected, which is no port to read.
    if (p >= 0) bars_->fill(p);
}

void frm_port_edit::cmd_save_Click() {
    const int p = ui->lst_port->listIndex();
    if (p < 0) return;
    mod_public::SaveTransaction save;
    // Nothing is committed until all ten fields of port p are in the transaction.
    bars_->addTo(save, p);
    const mod_public::SaveResult result = save.commit();
    platform::SaveOutcome(this, result.ok, result.error);
}
