// The start-up splash: a frameless picture in the centre of the screen that
// opens the save-select window after three seconds and closes itself.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class frm_intro;
}

class frm_intro : public QWidget {
    Q_OBJECT
public:
    // How long the splash stays, in milliseconds.
    static constexpr int kShowMs = 3000;

    explicit frm_intro(QWidget* parent = nullptr);
    ~frm_intro() override;

    QTimer* timer() { return &Timer1; }

private:
    void Form_Load();
    void Timer1_Timer();

    std::unique_ptr<Ui::frm_intro> ui;
    QTimer Timer1;
};
