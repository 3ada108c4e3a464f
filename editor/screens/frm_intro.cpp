/*
 * Builds a fixed-size picture window whose constructor also starts a one-shot timer; its timeout
 * hands control to the save-select window.
 */
#include "frm_intro.h"

#include <QPixmap>

#include "frm_save_data_select.h"
#include "art.h"
#include "toolkit.h"
#include "ui_frm_intro.h"

frm_intro::frm_intro(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(new Ui::frm_intro) {
    ui->setupUi(this);
    setWindowIcon(platform::appIcon());
    setFixedSize(platform::kSplashWidth, platform::kSplashHeight);
    ui->Image1->setPixmap(QPixmap::fromImage(platform::splashPicture()));

    platform::centreOnScreen(this);

    Timer1.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the splash stays its full time.
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &frm_intro::Timer1_Timer);
    // The wait runs from construction, not from when the splash is first shown.
    Form_Load();
}

// Defined here, where Ui::frm_intro is complete, because unique_ptr must delete it.
frm_intro::~frm_intro() = default;

void frm_intro::Form_Load() {
    Timer1.setInterval(kShowMs);
    Timer1.start();
}

void frm_intro::Timer1_Timer() {
    // The splash stays open until this call returns.
    frm_save_data_select::Show_New();
    close();
}
