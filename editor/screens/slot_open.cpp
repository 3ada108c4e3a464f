// Opening one slot row in the main data window.
#include "frm_main.h"
#include "frm_save_data_select.h"
#include "save_data_load.h"
#include "picture_control.h"
#include "picture_sets.h"
#include "shared_state.h"

namespace {

// The hero's number leads column 3 (trimmed) as two digits.
constexpr int kHeroNumberDigits = 2;

}  // namespace

void frm_save_data_select::Slot_Open(int row) {
    // A row that shows no slot opens nothing.
    const QString date = lbl_save_data(row)->text();
    if (date.isEmpty() || date.startsWith(QLatin1String(mod_public::kEmptyRowMark))) return;

    mod_public::state().cur_slot = qint16(row);

    auto* main = new frm_main;
    main->show();

    // The hero's number picks the portrait; a slot without a hero asks for 0.
    const QString hero = lbl_save_data2(row)->text().trimmed();
    const qint32 portrait = hero.left(kHeroNumberDigits).toInt();

    // The fields are filled only when the portrait could be shown.
    if (pictarium::showPicture(main->ilr_master_img(), pictarium::PictureSet::Portrait, portrait))
        main->Hero_Fill(row, hero);

    Close_For_Slot();
}
