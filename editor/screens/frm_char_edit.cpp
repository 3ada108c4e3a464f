#include "frm_char_edit.h"

#include <algorithm>
#include <limits>

#include "picture_control.h"
#include "controls.h"
#include "cp949.h"
#include "mod_public.h"
#include "save_transaction.h"
#include "shared_state.h"
#include "toolkit.h"
#include "ui_frm_char_edit.h"

namespace {

using mod_public::Tables;
using CharTable = mod_public::SlotTable<qint32, layout::kCharCount>;

constexpr int kWidthTwips = 11655;
constexpr int kHeightTwips = 5295;

constexpr int kSmallStep = 1;
constexpr int kByteMax = std::numeric_limits<quint8>::max();
constexpr int kByteLargeStep = 10;
// The experience bars end at 30000; a larger stored value shows as stored
// and stays until its bar is moved.
constexpr int kExpMax = 30000;
constexpr int kExpLargeStep = 1000;

// A first name may fill its 13 bytes. A last name keeps the last of its 13
// for the zero byte that ends it, since a load reads a last name on past
// its field.
constexpr qsizetype kFirstNameBytes = layout::char_f_name.write_width_code + 1;
constexpr qsizetype kLastNameBytes = layout::char_l_name.write_width_code;

// The bit of char_skills that each skill box shows, box 0 first; the save
// keeps the stored bits above them.
constexpr std::array<int, frm_char_edit::kSkillCount> kSkillBits{16, 8, 4, 2, 1};
constexpr int kSkillMask = [] {
    int mask = 0;
    for (const int bit : kSkillBits) mask |= bit;
    return mask;
}();

// The thirteen values in the order the save writes them, each with its
// table and the name a failure message gives it.
struct ValueField {
    layout::Field field;
    CharTable Tables::*table;
    int max;
    int large_step;
    const char* what;
};
const std::array<ValueField, frm_char_edit::kValueCount> kValues{{
    {layout::char_leadership, &Tables::char_leadership, kByteMax, kByteLargeStep, "통솔력"},
    {layout::char_seamanship, &Tables::char_seamanship, kByteMax, kByteLargeStep, "항해술"},
    {layout::char_knowledge, &Tables::char_knowledge, kByteMax, kByteLargeStep, "지식"},
    {layout::char_intuition, &Tables::char_intuition, kByteMax, kByteLargeStep, "직감"},
    {layout::char_courage, &Tables::char_courage, kByteMax, kByteLargeStep, "용기"},
    {layout::char_swordplay, &Tables::char_swordplay, kByteMax, kByteLargeStep, "검술"},
    {layout::char_charm, &Tables::char_charm, kByteMax, kByteLargeStep, "매력"},
    {layout::char_loyalty, &Tables::char_loyalty, kByteMax, kByteLargeStep, "충성도"},
    {layout::char_nav_level, &Tables::char_nav_level, kByteMax, kByteLargeStep, "항해레벨"},
    {layout::char_battle_level, &Tables::char_battle_level, kByteMax, kByteLargeStep, "전투레벨"},
    {layout::char_nav_exp, &Tables::char_nav_exp, kExpMax, kExpLargeStep, "항해경험"},
    {layout::char_battle_exp, &Tables::char_battle_exp, kExpMax, kExpLargeStep, "전투경험"},
    {layout::char_age, &Tables::char_age, kByteMax, kByteLargeStep, "연령"},
}};

int slot() { return mod_public::state().cur_slot; }

qint64 recordPos(int c) { return mod_public::Slot_Base(slot()) + layout::char_record.at(c); }

// One name of the character whose record starts at `record`, read as the
// load reads it.
QString nameRead(const QByteArray& image, qint64 record, layout::TextField f) {
    return mod_public::Text_Read(image, record + f.offset, f.width_code);
}

// char_name as the load builds it: the first name, one blank, the last name.
QString charNameRead(const QByteArray& image, qint64 record) {
    return nameRead(image, record, layout::char_f_name) + u' ' +
           nameRead(image, record, layout::char_l_name);
}

// The row text of member number m: the character's name, or, for a number
// that names no character, a text that says so.
QString memberText(int m) {
    if (m >= 0 && m < layout::kCharCount) return mod_public::state().tables.char_name[m][slot()];
    return QStringLiteral("(없는 인물 %1번)").arg(m);
}

}  // namespace

frm_char_edit::frm_char_edit(QWidget* owner)
    : platform::EditorWindow(owner), ui(new Ui::frm_char_edit) {
    ui->setupUi(this);
    chk_value_ = {ui->chk_value_0, ui->chk_value_1, ui->chk_value_2, ui->chk_value_3,
                  ui->chk_value_4};

    // Without its control the portrait stays empty; the window works all the same.
    pictarium::createPictureControl(ui->ilr_char);

    ui->txt_f_name->setByteLimit(kFirstNameBytes, cp949::encodedLength);
    ui->txt_l_name->setByteLimit(kLastNameBytes, cp949::encodedLength);

    // In the order of kValues.
    const std::array<std::pair<platform::HScrollBar*, QLabel*>, kValueCount> bars{{
        {ui->hsc_00, ui->lbl_00},
        {ui->hsc_01, ui->lbl_01},
        {ui->hsc_02, ui->lbl_02},
        {ui->hsc_03, ui->lbl_03},
        {ui->hsc_04, ui->lbl_04},
        {ui->hsc_05, ui->lbl_05},
        {ui->hsc_06, ui->lbl_06},
        {ui->hsc_15, ui->lbl_15},
        {ui->hsc_07, ui->lbl_07},
        {ui->hsc_08, ui->lbl_08},
        {ui->hsc_09, ui->lbl_09},
        {ui->hsc_10, ui->lbl_10},
        {ui->hsc_11, ui->lbl_11},
    }};
    for (int i = 0; i < kValueCount; ++i)
        values_[i] = new platform::ValueBar(bars[i].first, bars[i].second, platform::BarScale::Whole,
                                            {0, kValues[i].max, kSmallStep, kValues[i].large_step});

    nation_ = new platform::DropDownValue(ui->cbo_nation, layout::kNationBase);
    // Adding the entries selected the first; the list starts with none.
    ui->cbo_nation->setListIndex(-1);

    setUpEditor(kWidthTwips, kHeightTwips);

    // The controls of the selected character; with none selected they take
    // no input, as the save would drop it. The member list and its buttons
    // keep working: their changes stay in the window for the next save.
    QList<QWidget*> character{ui->txt_f_name, ui->txt_l_name, ui->cbo_nation};
    for (const auto& control : bars) character.append(control.first);
    for (platform::CheckBox* box : chk_value_) character.append(box);
    platform::enableWithSelectedRow(ui->lst_char, character);

    connect(ui->lst_char, &platform::ListBox::Click, this, &frm_char_edit::lst_char_Click);
    connect(ui->cmd_fleet_member_add, &QPushButton::clicked, this,
            &frm_char_edit::cmd_fleet_member_add_Click);
    connect(ui->cmd_fleet_member_del, &QPushButton::clicked, this,
            &frm_char_edit::cmd_fleet_member_del_Click);
    connect(ui->cmd_save, &QPushButton::clicked, this, &frm_char_edit::cmd_save_Click);
    connect(ui->cmd_close, &QPushButton::clicked, this, &QWidget::close);

    Form_Load();
}

frm_char_edit::~frm_char_edit() = default;

platform::CheckBox* frm_char_edit::chk_value(int i) const { return chk_value_.at(i); }

component::ComponentHost* frm_char_edit::ilr_char() const { return ui->ilr_char; }

// Both lists and the member places, from the tables of the open slot. Row c
// of lst_char is character c; each member row carries its place.
void frm_char_edit::Form_Load() {
    const Tables& t = mod_public::state().tables;
    ui->lst_char->clearRows();
    for (int c = 0; c < layout::kCharCount; ++c) ui->lst_char->addRow(t.char_name[c][slot()], c);

    ui->lst_fleet_member->clearRows();
    for (int i = 0; i < layout::kFleetMemberCount; ++i) {
        member_places_[i] = {};
        const qint16 m = t.fleet_member[i][slot()];
        if (m == layout::kEmptyPlace) continue;
        member_places_[i] = {m, memberText(m)};
        ui->lst_fleet_member->addRow(member_places_[i].name, i);
    }
}

// Fills the controls with the stored values of the selected character;
// whatever was changed for the character before and not saved is dropped.
void frm_char_edit::lst_char_Click() {
    const int c = ui->lst_char->listIndex();
    if (c < 0) return;
    const mod_public::SharedState& s = mod_public::state();
    const Tables& t = s.tables;

    pictarium::showPicture(ui->ilr_char, pictarium::PictureSet::Portrait, c);

    // Each name from its own field, whole, as the load reads it.
    ui->txt_f_name->fill(nameRead(s.save_bytes, recordPos(c), layout::char_f_name));
    ui->txt_l_name->fill(nameRead(s.save_bytes, recordPos(c), layout::char_l_name));

    const qint32 skills = t.char_skills[c][slot()];
    for (int i = 0; i < kSkillCount; ++i) chk_value_[i]->setChecked(skills & kSkillBits[i]);

    for (int i = 0; i < kValueCount; ++i) values_[i]->fill((t.*kValues[i].table)[c][slot()]);

    // A nation no entry stands for selects nothing and is kept.
    nation_->fill(t.char_nation[c][slot()]);
}

// The selected character takes the first empty place; the same character
// may be a member twice.
void frm_char_edit::cmd_fleet_member_add_Click() {
    const int c = ui->lst_char->listIndex();
    if (c < 0) return;
    const auto place = std::find_if(member_places_.begin(), member_places_.end(),
                                    [](const MemberPlace& p) { return p.number == layout::kEmptyPlace; });
    if (place == member_places_.end()) {
        platform::MsgBox(this, QStringLiteral("최대인원을 초가할 수 없습니다."), platform::MsgIcon::Error);
        return;
    }
    *place = {qint16(c), ui->lst_char->rowText(c)};
    ui->lst_fleet_member->addRow(place->name, place - member_places_.begin());
}

// Frees the place of the selected row; afterwards no row is selected.
void frm_char_edit::cmd_fleet_member_del_Click() {
    const int row = ui->lst_fleet_member->listIndex();
    if (row < 0) return;
    member_places_[ui->lst_fleet_member->rowData(row)] = {};
    ui->lst_fleet_member->removeRow(row);
}

// Saves the selected character and all 30 member places. A name is written
// only when its box was edited; every other value the user did not change
// goes back as stored.
void frm_char_edit::cmd_save_Click() {
    const int c = ui->lst_char->listIndex();
    if (c < 0) return;
    using layout::char_record;
    using mod_public::fieldPos;
    Tables& t = mod_public::state().tables;
    const int s = slot();

    mod_public::SaveTransaction save;
    if (ui->txt_f_name->edited())
        save.text(fieldPos(char_record, c, layout::char_f_name), layout::char_f_name,
                  ui->txt_f_name->text(), nullptr, QStringLiteral("이름"));
    if (ui->txt_l_name->edited())
        save.text(fieldPos(char_record, c, layout::char_l_name), layout::char_l_name,
                  kLastNameBytes, ui->txt_l_name->text(), nullptr, QStringLiteral("성"));
    for (int i = 0; i < kValueCount; ++i)
        save.number(fieldPos(char_record, c, kValues[i].field), kValues[i].field,
                    values_[i]->value(), &(t.*kValues[i].table)[c][s],
                    QString::fromUtf8(kValues[i].what));

    qint32 skills = t.char_skills[c][s] & ~kSkillMask;
    for (int i = 0; i < kSkillCount; ++i)
        if (chk_value_[i]->isChecked()) skills |= kSkillBits[i];
    save.number(fieldPos(char_record, c, layout::char_skills), layout::char_skills, skills,
                &t.char_skills[c][s], QStringLiteral("특기"))
        .number(fieldPos(char_record, c, layout::char_nation), layout::char_nation,
                nation_->value(), &t.char_nation[c][s], QStringLiteral("국적"));

    for (int i = 0; i < layout::kFleetMemberCount; ++i)
        save.number(fieldPos(layout::fleet_member, i, layout::place_byte), layout::place_byte,
                    member_places_[i].number, &t.fleet_member[i][s], QStringLiteral("함대인원"));

    // char_name as the next load reads it: a stored name that is not written
    // can read on into bytes that the save changes.
    save.entryFromImage(&t.char_name[c][s], [record = recordPos(c)](const QByteArray& image) {
        return charNameRead(image, record);
    });

    const mod_public::SaveResult result = save.commit();
    if (result.patched) Name_Saved(c);
    platform::SaveOutcome(this, result.ok, result.error);
}

void frm_char_edit::Name_Saved(int c) {
    const mod_public::SharedState& s = mod_public::state();
    ui->txt_f_name->fill(nameRead(s.save_bytes, recordPos(c), layout::char_f_name));
    ui->txt_l_name->fill(nameRead(s.save_bytes, recordPos(c), layout::char_l_name));

    const QString& name = s.tables.char_name[c][slot()];
    ui->lst_char->setRowText(c, name);
    for (int row = 0; row < ui->lst_fleet_member->rowCount(); ++row) {
        MemberPlace& place = member_places_[ui->lst_fleet_member->rowData(row)];
        if (place.number != c) continue;
        place.name = name;
        ui->lst_fleet_member->setRowText(row, name);
    }
}
