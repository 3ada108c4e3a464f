// The window every editor of an open slot is: opened modal with the main
// data window as its owner (runModal() returns when it closes), a fixed
// single border without minimise or maximise button, its client size in
// twips, the window font and the program's icon. At opening it moves its
// owner to the left edge of the screen and stands flush against the owner's
// right edge, tops aligned. The close box closes it like its own close
// button. It has neither a default nor a cancel button: Enter clicks only a
// focused button (the button's own key), and elsewhere neither Enter nor
// Esc does anything.
#pragma once

#include <QDialog>
#include <QFont>

namespace platform {

// The font of the main data window and of every editor: 굴림체, 9 points.
QFont windowFont();

class EditorWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* owner);

    // After the window's controls are set up: its client size in twips, and
    // the window font. Also makes no button a default button.
    void setUpEditor(int width_twips, int height_twips);

    // Shows the window modal to its owner and returns when it is closed.
    void runModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

}  // namespace platform
