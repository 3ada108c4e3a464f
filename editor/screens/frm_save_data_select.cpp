#include "frm_save_data_select.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QPalette>

#include "toolkit.h"
#include "save_data_load.h"
#include "shared_state.h"
#include "ui_frm_save_data_select.h"

namespace {

// Fonts of the window's design.
constexpr char kHeadingFont[] = "굴림";
constexpr qreal kHeadingPoints = 14.25;
constexpr char kRowFont[] = "굴림체";
constexpr qreal kRowPoints = 9;

}  // namespace

frm_save_data_select::frm_save_data_select(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(new Ui::frm_save_data_select) {
    ui->setupUi(this);
    setWindowIcon(platform::appIcon());
    setFixedSize(size());

    col_date_ = {ui->lbl_save_data_0, ui->lbl_save_data_1, ui->lbl_save_data_2,
                 ui->lbl_save_data_3, ui->lbl_save_data_4, ui->lbl_save_data_5,
                 ui->lbl_save_data_6, ui->lbl_save_data_7, ui->lbl_save_data_8,
                 ui->lbl_save_data_9};
    col_port_ = {ui->lbl_save_data1_0, ui->lbl_save_data1_1, ui->lbl_save_data1_2,
                 ui->lbl_save_data1_3, ui->lbl_save_data1_4, ui->lbl_save_data1_5,
                 ui->lbl_save_data1_6, ui->lbl_save_data1_7, ui->lbl_save_data1_8,
                 ui->lbl_save_data1_9};
    col_hero_ = {ui->lbl_save_data2_0, ui->lbl_save_data2_1, ui->lbl_save_data2_2,
                 ui->lbl_save_data2_3, ui->lbl_save_data2_4, ui->lbl_save_data2_5,
                 ui->lbl_save_data2_6, ui->lbl_save_data2_7, ui->lbl_save_data2_8,
                 ui->lbl_save_data2_9};
    titles_ = {ui->lbl_title_0, ui->lbl_title_1, ui->lbl_title_2};

    Fonts_Set();
    // The folder store lies above the client area; white as designed.
    QPalette store = ui->Label1->palette();
    store.setColor(QPalette::Window, Qt::white);
    ui->Label1->setPalette(store);
    ui->Label1->setAutoFillBackground(true);

    // Centred on the screen: the window is always shown without an owner.
    platform::centreOnScreen(this);

    connect(ui->Command1, &QPushButton::clicked, this, &frm_save_data_select::Command1_Click);
    for (int i = 0; i < kRowCount; ++i) {
        for (platform::ClickLabel* label : {col_date_[i], col_port_[i], col_hero_[i]})
            connect(label, &platform::ClickLabel::Click, this, [this, i] { Slot_Open(i); });
    }
}

frm_save_data_select::~frm_save_data_select() = default;

void frm_save_data_select::Fonts_Set() {
    ui->Label2->setFont(platform::koreanFont(QString::fromUtf8(kHeadingFont), kHeadingPoints, true));
    const QFont rows = platform::koreanFont(QString::fromUtf8(kRowFont), kRowPoints);
    for (QLabel* title : titles_) title->setFont(rows);
    for (int i = 0; i < kRowCount; ++i) {
        col_date_[i]->setFont(rows);
        col_port_[i]->setFont(rows);
    }
    // Command1, column 3 and Label1 keep the application's font.
}

frm_save_data_select* frm_save_data_select::Show_New() {
    auto* window = new frm_save_data_select;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Form_Load();
    window->show();
    return window;
}

QLabel* frm_save_data_select::lbl_save_data(int i) const { return col_date_.at(i); }
QLabel* frm_save_data_select::lbl_save_data1(int i) const { return col_port_.at(i); }
QLabel* frm_save_data_select::lbl_save_data2(int i) const { return col_hero_.at(i); }
QLabel* frm_save_data_select::lbl_title(int i) const { return titles_.at(i); }
QLabel* frm_save_data_select::Label1() const { return ui->Label1; }
QLabel* frm_save_data_select::Label2() const { return ui->Label2; }
QPushButton* frm_save_data_select::Command1() const { return ui->Command1; }

void frm_save_data_select::Form_Load() {
    const QString folder = mod_public::state().reload_path;
    if (!folder.isEmpty()) Save_Data_Load(folder);
}

void frm_save_data_select::Save_Data_Load(const QString& folder) { Folder_Load(folder); }

// A failed load leaves the state of the last folder that loaded, so the rows
// show that folder either way; a window created since (back from the main
// data window) would otherwise stay empty.
bool frm_save_data_select::Folder_Load(const QString& folder) {
    const mod_public::LoadResult result = mod_public::Save_Data_Load(folder);
    const auto& rows = mod_public::state().rows;
    for (int i = 0; i < kRowCount; ++i) {
        col_date_[i]->setText(rows[i].date);
        col_port_[i]->setText(rows[i].port);
        col_hero_[i]->setText(rows[i].hero);
    }
    if (!result.ok) platform::MsgBox(this, result.error, platform::MsgIcon::Error);
    return result.ok;
}

void frm_save_data_select::Command1_Click() {
    // Label1 holds the folder this window last loaded, or nothing.
    const QString loaded = ui->Label1->text();
    const std::optional<QString> chosen =
        platform::BrowseForFolder(this, QString::fromUtf8(kFolderPrompt));
    if (chosen && !chosen->isEmpty()) {
        QString folder = QDir::fromNativeSeparators(*chosen);
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        ui->Label1->setText(folder);
    }
    const QString folder = ui->Label1->text();
    if (folder.isEmpty()) return;
    // Both folders move only with a load that succeeded, so a save never
    // goes to a folder whose files were not the ones read. After a failure
    // Label1 goes back to the folder that loaded, so a cancel reads that one
    // again instead of repeating the failure.
    if (!Folder_Load(folder)) {
        ui->Label1->setText(loaded);
        return;
    }
    mod_public::SharedState& s = mod_public::state();
    s.reload_path = folder;
    s.save_path = folder;
}

void frm_save_data_select::Close_For_Slot() {
    closing_for_slot_ = true;
    close();
}

void frm_save_data_select::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The user closing the home window ends the program.
    if (!closing_for_slot_) QCoreApplication::quit();
}
