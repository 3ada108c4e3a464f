#include "frm_item_edit.h"

#include <QPushButton>

#include "picture_control.h"
#include "controls.h"
#include "mod_public.h"
#include "save_transaction.h"
#include "shared_state.h"
#include "toolkit.h"
#include "ui_frm_item_edit.h"

namespace {

// The window's client size.
constexpr int kWidthTwips = 5415;
constexpr int kHeightTwips = 5295;

constexpr int kEmpty = layout::kEmptyPlace;
constexpr int kLastPlace = layout::kOwnedItemCount - 1;

// The stored byte of owned-item place 0, where the run of the twenty begins.
qint64 firstPlacePos() { return mod_public::fieldPos(layout::owned_item, 0, layout::place_byte); }

// What List2 shows for a stored number that names no catalogue item.
QString unknownItemText(int number) { return QStringLiteral("목록에 없는 아이템 %1").arg(number); }

// A description as Label1 shows it: a line break after every ".".
QString descriptionText(QString text) { return text.replace(u'.', QStringLiteral(".\n")); }

}  // namespace

frm_item_edit::frm_item_edit(QWidget* owner)
    : platform::EditorWindow(owner), ui(new Ui::frm_item_edit) {
    ui->setupUi(this);
    setUpEditor(kWidthTwips, kHeightTwips);

    // The description stands on the window-background colour of text boxes
    // and lists (white in the standard scheme), inside its border.
    ui->Label1->setBackgroundRole(QPalette::Base);
    ui->Label1->setAutoFillBackground(true);

    // Without its control the picture stays empty; the description shows
    // all the same.
    pictarium::createPictureControl(ui->ilr_item);

    connect(ui->List1, &platform::ListBox::Click, this, &frm_item_edit::List1_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &frm_item_edit::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frm_item_edit::Command2_Click);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_item_edit::cmd_save_Click);
    connect(ui->cmd_close, &QPushButton::clicked, this, &QWidget::close);

    Form_Load();
}

frm_item_edit::~frm_item_edit() = default;

// Every place empty, then the twenty stored bytes in place order. The place
// of the window next to the main data window is the editor window's own.
void frm_item_edit::Form_Load() {
    for (auto& place : item_places_) place = {kEmpty, kEmpty};
    try {
        const QStringList bytes =
            mod_public::Hex_Fields_Read(firstPlacePos(), layout::place_byte.width_code,
                                        layout::owned_item.stride, kLastPlace)
                .split(u'|');
        for (int i = 0; i < layout::kOwnedItemCount && i < bytes.size(); ++i)
            item_places_[i][kItemNumber] = qint32(bytes[i].toUInt(nullptr, 16));
    } catch (const mod_public::CodecError&) {
        // An open slot always holds its items; an image without them lists
        // none, and a save is refused for the same missing bytes.
    }
    Item_List_Refresh();
}

// List2 shows the owned places in place order without gaps; each records
// its row. Empty places keep their row column as it is.
void frm_item_edit::Item_List_Refresh() {
    ui->List2->clearRows();
    for (auto& place : item_places_) {
        const qint32 item = place[kItemNumber];
        if (item == kEmpty) continue;
        const QString text =
            item < layout::kItemCount ? ui->List1->rowText(item) : unknownItemText(item);
        place[kListRow] = ui->List2->addRow(text, item);
    }
}

// The row is the item number: its record of the item file and its picture.
void frm_item_edit::List1_Click() {
    const int n = ui->List1->listIndex();
    if (n < 0) return;
    ui->Label1->setText(descriptionText(mod_public::state().item_texts.value(n)));
    pictarium::showPicture(ui->ilr_item, pictarium::PictureSet::Item, n);
}

// The selected catalogue item goes into the lowest empty place; the same
// item may fill several places.
void frm_item_edit::Command1_Click() {
    const int n = ui->List1->listIndex();
    if (n < 0) return;
    if (ui->List2->rowCount() == layout::kOwnedItemCount) {
        platform::MsgBox(this, QStringLiteral("최대 소유 아이템 수를 초과할 수 없습니다."),
                         platform::MsgIcon::None);
        return;
    }
    for (auto& place : item_places_) {
        if (place[kItemNumber] != kEmpty) continue;
        place[kItemNumber] = n;
        break;
    }
    Item_List_Refresh();
}

// Frees the place the selected owned row shows.
void frm_item_edit::Command2_Click() {
    const int row = ui->List2->listIndex();
    if (row < 0) return;
    for (auto& place : item_places_) {
        if (place[kListRow] != row) continue;
        place = {kEmpty, kEmpty};
        break;
    }
    Item_List_Refresh();
}

// All twenty places, empty ones as kEmptyPlace, then the whole file.
void frm_item_edit::cmd_save_Click() {
    mod_public::SaveTransaction save;
    for (int i = 0; i < layout::kOwnedItemCount; ++i)
        save.number(mod_public::fieldPos(layout::owned_item, i, layout::place_byte),
                    layout::place_byte, item_places_[i][kItemNumber], {},
                    QStringLiteral("소유 아이템 %1번 자리").arg(i + 1));
    const mod_public::SaveResult result = save.commit();
    platform::SaveOutcome(this, result.ok, result.error);
}
