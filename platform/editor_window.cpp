/*
 * Fixes the window flags, modality and icon in the constructor, then the size, font and buttons in
 * setUpEditor() once the controls exist, and places the window beside its owner the first time it
 * is shown.
 */
#include "editor_window.h"

#include <QKeyEvent>
#include <QPushButton>

#include "toolkit.h"

namespace platform {

EditorWindow::EditorWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setModal(true);
    setWindowIcon(appIcon());
}

namespace {
constexpr char kWindowFont[] = "굴림체";
constexpr qreal kWindowPoints = 9;
}  // namespace

QFont windowFont() { return koreanFont(QString::fromUtf8(kWindowFont), kWindowPoints); }

void EditorWindow::setUpEditor(int width_twips, int height_twips) {
    setFixedSize(px(width_twips), px(height_twips));
    setFont(windowFont());
    setSizeGripEnabled(false);
    // findChildren() sees only the buttons that exist at this moment, so a button added after this
    // call keeps Qt's auto-default behaviour.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void EditorWindow::runModal() { exec(); }

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();  // the window has neither a cancel nor a default button
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void EditorWindow::showEvent(QShowEvent* event) {
    // The flag limits placement to the first show, so hiding and showing again does not move
    // either window.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        placeEditor(parentWidget()->window(), this);
    }
    QDialog::showEvent(event);
}

}  // namespace platform
