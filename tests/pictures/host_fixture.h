// A shown window holding one component host with a picture control, and
// what the tests read off it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <memory>

#include "picture_sets.h"
#include "picture_control.h"

namespace fixture {

// Where and how big the window's layout puts the host: 1500 x 750 twips.
inline constexpr QPoint kHostPlace{30, 40};
inline constexpr QSize kHostSize{100, 50};
inline constexpr int kHostWidthTwips = 1500;
inline constexpr int kHostHeightTwips = 750;

struct HostedControl {
    std::unique_ptr<QWidget> window;
    component::ComponentHost* host = nullptr;
};

// Creates the control through the component layer by class name, as the
// editor's windows do. On failure `host` is null and `error` says why.
inline HostedControl makeHostedControl(QString* error) {
    HostedControl hc;
    hc.window = std::make_unique<QWidget>();
    hc.window->resize(400, 300);
    auto* host = new component::ComponentHost(hc.window.get());
    host->setGeometry(QRect(kHostPlace, kHostSize));
    pictarium::registerPictureClass();
    if (!host->createControl(QString::fromLatin1(pictarium::kClassName), error)) return hc;
    hc.host = host;
    hc.window->show();
    if (!QTest::qWaitForWindowExposed(hc.window.get())) hc.host = nullptr;
    return hc;
}

inline QImage rendered(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The embedded picture, as the control would draw it.
inline QImage embedded(int set, int number) {
    return QImage(prj_vtx_img::pictureResource(set, number)).convertToFormat(QImage::Format_RGB32);
}

// True when every pixel of `w` is the palette's window-background colour
// (QPalette::Base, white in the standard scheme; the button face,
// QPalette::Window, is another colour).
inline bool showsOnlyBackground(QWidget* w) {
    const QImage image = rendered(w);
    const QRgb background = w->palette().color(QPalette::Base).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) return false;
    return true;
}

}  // namespace fixture
