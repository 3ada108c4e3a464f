/*
 * Finds controls by object name, compares them with a design given in twips, and runs editors on a
 * slot opened from a temporary game folder. A test opens an OpenSlot, hands its main window to
 * throughLauncher, and uses the lookups and checks inside the body it passes. The checks report
 * through QtTest macros, which on failure leave only the helper they stand in, so a caller that
 * must stop has to ask whether the test has failed.
 */
#include "editor_testing.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "component_host.h"
#include "controls.h"
#include "editor_window.h"
#include "frm_main.h"
#include "save_builder.h"

namespace editortest {

// A missing label gives a text such as "<no lbl>" instead of a crash, so the caller's comparison
// fails and names the control.
QString labelText(const QWidget* w, const QString& name) {
    const QLabel* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

// Null when the window has no such bar; the caller has to check before using it.
platform::HScrollBar* bar(const QWidget* w, const QString& name) {
    return w->findChild<platform::HScrollBar*>(name);
}

platform::ListBox* list(const QWidget* w, const QString& name) {
    return w->findChild<platform::ListBox*>(name);
}

void click(const QWidget* w, const QString& name) {
    QPushButton* b = w->findChild<QPushButton*>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList rowTexts(const platform::ListBox* list) {
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->rowText(r);
    return texts;
}

void checkWindow(const QWidget* w, const QString& caption, int width_twips, int height_twips) {
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), QSize(platform::px(width_twips), platform::px(height_twips)));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
    QCOMPARE(w->font(), platform::windowFont());
}

void checkControl(const QWidget* w, const QString& name, const QRect& twips, const QString& text) {
    const QWidget* c = w->findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    const QRect expected(platform::px(twips.x()), platform::px(twips.y()),
                         platform::px(twips.width()), platform::px(twips.height()));
    // The position is relative to the direct parent, so a control inside a frame is measured from
    // that frame, not from the window.
    QCOMPARE(c->pos(), expected.topLeft());
    if (!qobject_cast<const component::ComponentHost*>(c)) QCOMPARE(c->size(), expected.size());
    // The casts do not exclude one another: a control gets the checks of each type it matches, and
    // `text` is ignored for one that is no button, label or frame.
    if (auto* b = qobject_cast<const QPushButton*>(c)) QCOMPARE(b->text(), text);
    if (auto* l = qobject_cast<const QLabel*>(c)) QCOMPARE(l->text(), text);
    if (auto* g = qobject_cast<const QGroupBox*>(c)) QCOMPARE(g->title(), text);
    if (auto* l = qobject_cast<const platform::ValueLabel*>(c))
        QVERIFY(l->alignment().testFlag(Qt::AlignRight));
    if (auto* s = qobject_cast<const platform::HScrollBar*>(c))
        QCOMPARE(s->orientation(), Qt::Horizontal);
    if (auto* l = qobject_cast<const platform::ListBox*>(c)) QVERIFY(!l->isSortingEnabled());
}

QImage picture(component::ComponentHost* host) {
    return host && host->control() ? host->control()->grab().toImage() : QImage();
}

bool flat(const QImage& image) {
    // A null image is not flat, so a host without a control cannot pass for one that shows no
    // picture. This also protects the read of pixel 0,0.
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

OpenSlot::OpenSlot() = default;

// The body runs before the members are destroyed, so the windows go while the folder and the log
// still exist.
OpenSlot::~OpenSlot() { uitest::deleteWindows(); }

bool OpenSlot::open(const QByteArray& save, int slot) {
    uitest::resetState();
    if (!folder_.isValid() || !folder_.write(save, fixtures::ItemBuilder().build())) return false;
    main_ = uitest::openSlot(folder_.path(), slot);
    return main_ != nullptr;
}

QString OpenSlot::saveFile() const { return folder_.saveFile(); }

QByteArray OpenSlot::fileBytes() const { return folder_.saveBytes(); }

bool throughLauncher(frm_main* m, const QString& button, const std::function<void(QWidget*)>& body) {
    QPushButton* launcher = m->findChild<QPushButton*>(button);
    if (!launcher) {
        qWarning("no launcher %s", qPrintable(button));
        return false;
    }
    return uitest::withModal([&] { launcher->click(); },
                             [&](QWidget* editor) {
                                 // A failed check leaves the lambda, so `body` is then not run.
                                 QVERIFY(qobject_cast<platform::EditorWindow*>(editor));
                                 QVERIFY(editor->isModal());
                                 QCOMPARE(editor->parentWidget(), static_cast<QWidget*>(m));
                                 const QRect owner = m->frameGeometry();
                                 QCOMPARE(owner.left(), m->screen()->availableGeometry().left());
                                 // QRect::right() is the last column inside the frame: with left 0
                                 // and width 400 it is 399, and the editor has to start at 400.
                                 QCOMPARE(editor->frameGeometry().left(), owner.right() + 1);
                                 QCOMPARE(editor->frameGeometry().top(), owner.top());
                                 body(editor);
                             });
}

}  // namespace editortest
