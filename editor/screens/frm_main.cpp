#include "frm_main.h"

#include <QCloseEvent>
#include <array>
#include <iterator>
#include <limits>
#include <vector>

#include "frm_save_data_select.h"
#include "mod_public.h"
#include "component_host.h"
#include "toolkit.h"
#include "save_data_load.h"
#include "save_layout.h"
#include "shared_state.h"
#include "ui_frm_main.h"

namespace {

// The window's font.
constexpr char kWindowFont[] = "굴림체";
constexpr qreal kWindowPoints = 9;

// Largest position of the money and fame bars: the largest signed 16-bit value.
constexpr int kBarMax = std::numeric_limits<qint16>::max();
// The nugget and fame bars hold half the value; their labels show twice the
// position.
constexpr int kHalved = 2;
constexpr int kWhole = 1;
constexpr int kCoinsPerNugget = 10000;
constexpr int kCoinMax = kCoinsPerNugget - 1;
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

struct BarPair {
    platform::HScrollBar* bar;
    QLabel* label;
};

std::array<BarPair, layout::kNationCount> nationPairs(const Ui::frm_main& ui) {
    return {{{ui.hsc_nation_00, ui.lbl_nation_00},
             {ui.hsc_nation_01, ui.lbl_nation_01},
             {ui.hsc_nation_02, ui.lbl_nation_02},
             {ui.hsc_nation_03, ui.lbl_nation_03},
             {ui.hsc_nation_04, ui.lbl_nation_04},
             {ui.hsc_nation_05, ui.lbl_nation_05}}};
}

// Moves the bar to `position` first (its change handler may rewrite the
// label), then shows the stored value exactly. A position the bar cannot take
// leaves the bar where it was; the label still shows the stored value, which a
// save then writes back unchanged.
void showStored(const BarPair& pair, qint64 position, qint64 value) {
    pair.bar->assign(int(position));
    pair.label->setText(QString::number(value));
}

// Half of a fame value, to the nearest whole number, an exact half going to
// the even neighbour.
constexpr quint32 halfToEven(quint32 value) {
    const quint32 half = value / 2;
    return (value % 2 == 0 || half % 2 == 0) ? half : half + 1;
}
static_assert(halfToEven(3) == 2 && halfToEven(5) == 2 && halfToEven(7) == 4);
static_assert(halfToEven(65535) == 32768);

quint32 readField(qint64 base, layout::Field field) {
    return mod_public::Hex_Fields_Read(base + field.offset, field.width_code, 0, 0)
        .toUInt(nullptr, 16);
}

qint64 labelNumber(const QLabel* label) { return label->text().toLongLong(); }

}  // namespace

frm_main::frm_main(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      ui(new Ui::frm_main) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    setFont(platform::koreanFont(QString::fromUtf8(kWindowFont), kWindowPoints));
    setWindowIcon(platform::appIcon());
    platform::centreOnScreen(this);

    // Adding the entries selected the first; the list starts with none.
    ui->cbo_title->setListIndex(-1);

    // Without its control the portrait request answers false, and the window
    // then keeps its starting values.
    ui->ilr_master_img->createControl(QString::fromLatin1(pictarium::kClassName));

    struct BarSetup {
        BarPair pair;
        int min, max, large_step, scale;
    };
    std::vector<BarSetup> bars{
        {{ui->hsc_gold_nugget, ui->lbl_gold_nugget}, 0, kBarMax, kNuggetLargeStep, kHalved},
        {{ui->hsc_gold_coin, ui->lbl_gold_coin}, 0, kCoinMax, kCoinLargeStep, kWhole},
        {{ui->hsc_trade_famous, ui->lbl_trade_famous}, 0, kBarMax, kFameLargeStep, kHalved},
        {{ui->hsc_pirate_famous, ui->lbl_pirate_famous}, 0, kBarMax, kFameLargeStep, kHalved},
        {{ui->hsc_adventure_famous, ui->lbl_adventure_famous}, 0, kBarMax, kFameLargeStep,
         kHalved},
    };
    for (const BarPair& nation : nationPairs(*ui))
        bars.push_back({nation, kRelationMin, kRelationMax, kRelationLargeStep, kWhole});

    for (const BarSetup& b : bars) {
        b.pair.bar->setLimits(b.min, b.max);
        b.pair.bar->setSteps(kSmallStep, b.large_step);
        // Change: the label follows the bar's position.
        connect(b.pair.bar, &platform::HScrollBar::Change, this,
                [label = b.pair.label, scale = b.scale](int position) {
                    label->setText(QString::number(qint32(position) * scale));
                });
    }

    // Until the hero's fields are filled from the save image the controls hold
    // only their starting zeros, and a save would write those over the hero.
    ui->cmd_save->setEnabled(false);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_main::cmd_save_Click);
    connect(ui->cmd_cancel, &QPushButton::clicked, this, &QWidget::close);
}

frm_main::~frm_main() = default;

component::ComponentHost* frm_main::ilr_master_img() const { return ui->ilr_master_img; }

void frm_main::Hero_Fill(int slot, const QString& hero_text) {
    const qint64 base = mod_public::Slot_Base(slot);

    ui->lbl_char_name->setText(hero_text.mid(kHeroNameColumn));

    // A title no entry stands for selects nothing; the save then keeps it.
    const quint32 title = readField(base, layout::hero_title);
    ui->cbo_title->setListIndex(title < quint32(ui->cbo_title->count()) ? int(title) : -1);

    const quint32 money = readField(base, layout::hero_money);
    const quint32 coins = money % kCoinsPerNugget;
    const quint32 nuggets = money / kCoinsPerNugget;
    showStored({ui->hsc_gold_coin, ui->lbl_gold_coin}, coins, coins);
    showStored({ui->hsc_gold_nugget, ui->lbl_gold_nugget}, nuggets / kHalved, nuggets);

    const BarPair fame[] = {{ui->hsc_trade_famous, ui->lbl_trade_famous},
                            {ui->hsc_pirate_famous, ui->lbl_pirate_famous},
                            {ui->hsc_adventure_famous, ui->lbl_adventure_famous}};
    const layout::Field fame_fields[] = {layout::hero_trade_famous, layout::hero_pirate_famous,
                                         layout::hero_adventure_famous};
    for (std::size_t i = 0; i < std::size(fame); ++i) {
        const quint32 value = readField(base, fame_fields[i]);
        showStored(fame[i], halfToEven(value), value);
    }

    const auto nations = nationPairs(*ui);
    for (int i = 0; i < layout::kNationCount; ++i) {
        const qint64 relation = qint64(readField(base, layout::hero_relation[i])) -
                                layout::kRelationBias;
        showStored(nations[i], relation, relation);
    }
    ui->cmd_save->setEnabled(true);
}

void frm_main::cmd_save_Click() {
    using mod_public::state;
    const qint64 base = mod_public::Slot_Base(state().cur_slot);

    struct FieldWrite {
        layout::Field field;
        qint64 value;
        QString name;  // for the failure message
    };
    std::vector<FieldWrite> writes;
    try {
        // With no entry selected the title stays as the image holds it.
        const int title_index = ui->cbo_title->listIndex();
        const qint64 title =
            title_index >= 0 ? title_index
                             : mod_public::Number_Read(state().save_bytes,
                                                       base + layout::hero_title.offset,
                                                       layout::hero_title.width_code);
        writes = {
            {layout::hero_title, title, QStringLiteral("작위")},
            {layout::hero_money,
             labelNumber(ui->lbl_gold_nugget) * kCoinsPerNugget + labelNumber(ui->lbl_gold_coin),
             QStringLiteral("소지 금액")},
            {layout::hero_trade_famous, labelNumber(ui->lbl_trade_famous),
             QStringLiteral("교역 명성")},
            {layout::hero_pirate_famous, labelNumber(ui->lbl_pirate_famous),
             QStringLiteral("해적 명성")},
            {layout::hero_adventure_famous, labelNumber(ui->lbl_adventure_famous),
             QStringLiteral("모험 명성")},
        };
        const auto nations = nationPairs(*ui);
        for (int i = 0; i < layout::kNationCount; ++i)
            writes.push_back({layout::hero_relation[i],
                              labelNumber(nations[i].label) + layout::kRelationBias,
                              QStringLiteral("관계치")});

        // Nothing is patched unless every value fits its field: a stored value
        // combined with a moved bar (a nugget count no bar can hold plus coins)
        // could exceed the money field.
        for (const FieldWrite& w : writes) {
            const qint64 largest = (qint64(1) << (8 * w.field.bytes())) - 1;
            if (w.value < 0 || w.value > largest) {
                platform::SaveOutcome(
                    this, false,
                    QStringLiteral("%1의 값(%2)이 저장할 수 있는 범위(0 ~ %3)를 벗어납니다.")
                        .arg(w.name)
                        .arg(w.value)
                        .arg(largest));
                return;
            }
        }
        // The codec takes signed 32-bit values and stores their low bytes; a
        // money of 2^31 or more goes in as the signed number with those bytes.
        for (const FieldWrite& w : writes)
            mod_public::Number_Write(base + w.field.offset, w.field.width_code,
                                     qint32(quint32(w.value)));
    } catch (const mod_public::CodecError& error) {
        platform::SaveOutcome(this, false, QString::fromStdString(error.what()));
        return;
    }

    const mod_public::WriteResult written = mod_public::Save_File_Write();
    platform::SaveOutcome(this, written.ok, written.error);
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
