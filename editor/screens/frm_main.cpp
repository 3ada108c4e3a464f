#include "frm_main.h"

#include <QCloseEvent>
#include <limits>

#include "picture_control.h"
#include "controls.h"
#include "editor_window.h"
#include "frm_char_edit.h"
#include "frm_item_edit.h"
#include "frm_port_edit.h"
#include "frm_save_data_select.h"
#include "frm_ship_add.h"
#include "frm_ship_edit.h"
#include "mod_public.h"
#include "save_transaction.h"
#include "shared_state.h"
#include "toolkit.h"
#include "ui_frm_main.h"

namespace {

// Largest position of the money and fame bars: the largest signed 16-bit value.
constexpr int kBarMax = std::numeric_limits<qint16>::max();
constexpr int kCoinsPerNugget = 10000;
constexpr int kCoinMax = kCoinsPerNugget - 1;
// The coin label shows the last this many digits of the money.
constexpr int kCoinDigits = 4;
// A relation byte 0 to 255 stands for the relation byte - kRelationBias.
constexpr int kRelationMin = 0 - layout::kRelationBias;
constexpr int kRelationMax = std::numeric_limits<quint8>::max() - layout::kRelationBias;

constexpr int kSmallStep = 1;
constexpr int kNuggetLargeStep = 100;
constexpr int kCoinLargeStep = 100;
constexpr int kFameLargeStep = 1000;
constexpr int kRelationLargeStep = 10;

// Column 3 of a slot row, trimmed, reads the hero's number as two digits, two
// blanks, then the name.
constexpr int kHeroNameColumn = 4;

constexpr layout::Field kFameFields[] = {layout::hero_trade_famous, layout::hero_pirate_famous,
                                         layout::hero_adventure_famous};

// Opens an editor of the open slot and returns when it is closed.
template <typename Editor>
void runEditor(QWidget* owner) {
    Editor editor(owner);
    editor.runModal();
}

quint32 readField(qint64 base, layout::Field field) {
    return mod_public::Hex_Fields_Read(base + field.offset, field.width_code, 0, 0)
        .toUInt(nullptr, 16);
}

}  // namespace

frm_main::frm_main(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      ui(new Ui::frm_main) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    setFont(platform::windowFont());
    setWindowIcon(platform::appIcon());
    platform::centreOnScreen(this);

    // Without its control the portrait request answers false, and the window
    // then keeps its starting values.
    pictarium::createPictureControl(ui->ilr_master_img);

    title_ = new platform::DropDownValue(ui->cbo_title);
    // Adding the entries selected the first; the list starts with none.
    ui->cbo_title->setListIndex(-1);

    using platform::BarScale;
    auto bar = [](platform::HScrollBar* b, QLabel* l, BarScale scale, int min, int max,
                  int large_step) {
        return new platform::ValueBar(b, l, scale, {min, max, kSmallStep, large_step});
    };
    nuggets_ = bar(ui->hsc_gold_nugget, ui->lbl_gold_nugget, BarScale::Halved, 0, kBarMax,
                   kNuggetLargeStep);
    coins_ = bar(ui->hsc_gold_coin, ui->lbl_gold_coin, BarScale::Whole, 0, kCoinMax,
                 kCoinLargeStep);
    fame_ = {bar(ui->hsc_trade_famous, ui->lbl_trade_famous, BarScale::Halved, 0, kBarMax,
                 kFameLargeStep),
             bar(ui->hsc_pirate_famous, ui->lbl_pirate_famous, BarScale::Halved, 0, kBarMax,
                 kFameLargeStep),
             bar(ui->hsc_adventure_famous, ui->lbl_adventure_famous, BarScale::Halved, 0,
                 kBarMax, kFameLargeStep)};
    const std::array<std::pair<platform::HScrollBar*, QLabel*>, layout::kNationCount> nations{{
        {ui->hsc_nation_00, ui->lbl_nation_00},
        {ui->hsc_nation_01, ui->lbl_nation_01},
        {ui->hsc_nation_02, ui->lbl_nation_02},
        {ui->hsc_nation_03, ui->lbl_nation_03},
        {ui->hsc_nation_04, ui->lbl_nation_04},
        {ui->hsc_nation_05, ui->lbl_nation_05},
    }};
    for (int i = 0; i < layout::kNationCount; ++i)
        relation_[i] = bar(nations[i].first, nations[i].second, BarScale::Whole, kRelationMin,
                           kRelationMax, kRelationLargeStep);

    // Until the hero's fields are filled from the save image the controls hold
    // only their starting zeros, and a save would write those over the hero.
    ui->cmd_save->setEnabled(false);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_main::cmd_save_Click);
    connect(ui->cmd_cancel, &QPushButton::clicked, this, &QWidget::close);
    // Each launcher opens its editor modal, with this window as its owner.
    connect(ui->cmd_port_edit, &QPushButton::clicked, this, [this] { runEditor<frm_port_edit>(this); });
    connect(ui->cmd_ship_edit, &QPushButton::clicked, this, [this] { runEditor<frm_ship_edit>(this); });
    connect(ui->cmd_ship_add, &QPushButton::clicked, this, [this] { runEditor<frm_ship_add>(this); });
    connect(ui->cmd_char_edit, &QPushButton::clicked, this, [this] { runEditor<frm_char_edit>(this); });
    connect(ui->cmd_item_edit, &QPushButton::clicked, this, [this] { runEditor<frm_item_edit>(this); });
}

frm_main::~frm_main() = default;

component::ComponentHost* frm_main::ilr_master_img() const { return ui->ilr_master_img; }

void frm_main::Hero_Fill(int slot, const QString& hero_text) {
    const qint64 base = mod_public::Slot_Base(slot);

    ui->lbl_char_name->setText(hero_text.mid(kHeroNameColumn));

    // A title no entry stands for selects nothing; the save then keeps it.
    title_->fill(readField(base, layout::hero_title));

    // Coins show without leading zeros; no coins show the last four digits
    // of the money ("0000" from 10000 on).
    const quint32 money = readField(base, layout::hero_money);
    const quint32 coins = money % kCoinsPerNugget;
    const quint32 nuggets = money / kCoinsPerNugget;
    coins_->fillText(coins, coins != 0 ? QString::number(coins)
                                       : QString::number(money).right(kCoinDigits));
    // The nugget bar holds half the nuggets, the remainder dropped.
    nuggets_->fillAt(nuggets, nuggets / 2);

    for (std::size_t i = 0; i < fame_.size(); ++i) fame_[i]->fill(readField(base, kFameFields[i]));
    for (int i = 0; i < layout::kNationCount; ++i)
        relation_[i]->fill(qint64(readField(base, layout::hero_relation[i])) -
                           layout::kRelationBias);
    ui->cmd_save->setEnabled(true);
}

void frm_main::cmd_save_Click() {
    using mod_public::fieldPos;
    mod_public::SaveTransaction save;
    save.number(fieldPos(layout::hero_title), layout::hero_title, title_->value(), {},
                QStringLiteral("작위"))
        .number(fieldPos(layout::hero_money), layout::hero_money,
                nuggets_->value() * kCoinsPerNugget + coins_->value(), {},
                QStringLiteral("소지 금액"));
    const QString fame_names[] = {QStringLiteral("교역 명성"), QStringLiteral("해적 명성"),
                                  QStringLiteral("모험 명성")};
    for (std::size_t i = 0; i < fame_.size(); ++i)
        save.number(fieldPos(kFameFields[i]), kFameFields[i], fame_[i]->value(), {},
                    fame_names[i]);
    for (int i = 0; i < layout::kNationCount; ++i)
        save.number(fieldPos(layout::hero_relation[i]), layout::hero_relation[i],
                    relation_[i]->value() + layout::kRelationBias, {}, QStringLiteral("관계치"));
    const mod_public::SaveResult result = save.commit();
    platform::SaveOutcome(this, result.ok, result.error);
}

void frm_main::closeEvent(QCloseEvent* event) {
    // A window closed a second time before it is gone brings back no second
    // save-select window.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    event->accept();
}

// Brings back the save-select window, created anew: its load reads the folder
// from disk again, so saved values show and unsaved ones are gone.
void frm_main::Form_Unload() { frm_save_data_select::Show_New(); }
