// The save-select window: the folder button, the ten slot rows of the chosen
// game folder, and the row clicks that open a slot.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "save_layout.h"

namespace Ui {
class frm_save_data_select;
}
namespace platform {
class ClickLabel;
}

class frm_save_data_select : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowCount = layout::kSlotCount;
    static constexpr int kTitleCount = 3;
    // Title of the folder browser.
    static constexpr char kFolderPrompt[] = "폴더를 선택하세요:";

    explicit frm_save_data_select(QWidget* parent = nullptr);
    ~frm_save_data_select() override;

    // Creates a new window that deletes itself on close, runs its Load event
    // and shows it (not modal, no owner).
    static frm_save_data_select* Show_New();

    // The three columns of row i (0 to 9) and the three headings.
    QLabel* lbl_save_data(int i) const;
    QLabel* lbl_save_data1(int i) const;
    QLabel* lbl_save_data2(int i) const;
    QLabel* lbl_title(int i) const;
    QLabel* Label1() const;  // the folder this window last loaded, or empty
    QLabel* Label2() const;
    QPushButton* Command1() const;

    // Load event: reloads reload_path when one is set.
    void Form_Load();
    // Loads `folder` into the shared state and writes the ten rows. When the
    // load fails, the state stays that of the last folder that loaded: the
    // rows show it, and the reason is shown.
    void Save_Data_Load(const QString& folder);
    // Opens row `row` (0 to 9): nothing for a row that is no slot.
    void Slot_Open(int row);
    // Closes the window without ending the program: the way Slot_Open leaves
    // it once the slot's window is shown.
    void Close_For_Slot();

public slots:
    // The folder button: choose a folder (or keep the last one) and load it.
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Folder_Load(const QString& folder);
    void Fonts_Set();

    std::unique_ptr<Ui::frm_save_data_select> ui;
    std::array<platform::ClickLabel*, kRowCount> col_date_{};
    std::array<platform::ClickLabel*, kRowCount> col_port_{};
    std::array<platform::ClickLabel*, kRowCount> col_hero_{};
    std::array<QLabel*, kTitleCount> titles_{};
    bool closing_for_slot_ = false;
};
