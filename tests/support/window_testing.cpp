#include "window_testing.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "component_host.h"
#include "frm_main.h"
#include "frm_save_data_select.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"

namespace uitest {

MessageLog::MessageLog() {
    platform::setMsgResponder([this](const QString& title, const QString& text,
                                     platform::MsgIcon icon) {
        messages_.append({title, text, icon});
    });
}

MessageLog::~MessageLog() { platform::setMsgResponder(nullptr); }

QString doneText() { return QStringLiteral("저장이 완료되었습니다."); }

void resetState() {
    mod_public::SharedState& s = mod_public::state();
    s = mod_public::SharedState{};
}

GameFolder::GameFolder() = default;

QString GameFolder::path() const { return dir_.path() + u'/'; }

QString GameFolder::saveFile() const { return path() + QLatin1String(layout::kSaveFileName); }

bool GameFolder::write(const QByteArray& save, const QByteArray& items) {
    QString error;
    if (fixtures::Write_Folder(path(), save, items, QString::fromLatin1(layout::kSaveFileName),
                               QString::fromLatin1(layout::kItemFileName), &error))
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

QByteArray GameFolder::saveBytes() const { return fixtures::readFile(saveFile()); }

namespace {
constexpr int kModalWaitMs = 5000;
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

frm_main* openSlot(const QString& folder, int slot) {
    platform::setFolderResponder([folder](const QString&) { return std::optional(folder); });
    frm_save_data_select* select = frm_save_data_select::Show_New();
    select->Command1_Click();
    platform::setFolderResponder(nullptr);
    QTest::mouseClick(select->lbl_save_data(slot), Qt::LeftButton);
    flushDeletes();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frm_main*>(w); m && m->isVisible()) return m;
    return nullptr;
}

void deleteWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frm_main*>(w) || qobject_cast<frm_save_data_select*>(w)) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    flushDeletes();
}

bool withModal(const std::function<void()>& launch, const std::function<void(QWidget*)>& body) {
    bool shown = false;
    // Polls until the modal window is up; the launcher's event loop runs it.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        poll.stop();
        shown = true;
        body(modal);
        if (modal->isVisible()) modal->close();
    });
    poll.start();
    // Gives up when no modal window comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &poll, &QTimer::stop);
    deadline.start(kModalWaitMs);
    launch();
    return shown;
}

void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

WindowCase::WindowCase() = default;
WindowCase::~WindowCase() = default;

bool WindowCase::begin() {
    log_ = std::make_unique<MessageLog>();
    resetState();
    folder_ = std::make_unique<GameFolder>();
    return folder_->isValid();
}

void WindowCase::end() {
    deleteWindows();
    log_.reset();
    folder_.reset();
}

void checkWindow(const QWidget* window, const QString& caption, int width_twips,
                 int height_twips) {
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), QSize(platform::px(width_twips), platform::px(height_twips)));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowIcon().isNull());
}

void checkControl(const QWidget* window, const QString& name, const QRect& twips,
                  const QString& text) {
    const QWidget* w = window->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    const QRect expected(platform::px(twips.x()), platform::px(twips.y()),
                         platform::px(twips.width()), platform::px(twips.height()));
    QCOMPARE(w->pos(), expected.topLeft());
    if (!qobject_cast<const component::ComponentHost*>(w)) QCOMPARE(w->size(), expected.size());
    if (auto* b = qobject_cast<const QPushButton*>(w)) QCOMPARE(b->text(), text);
    if (auto* l = qobject_cast<const QLabel*>(w)) QCOMPARE(l->text(), text);
    if (auto* g = qobject_cast<const QGroupBox*>(w)) QCOMPARE(g->title(), text);
    if (auto* l = qobject_cast<const platform::ValueLabel*>(w))
        QVERIFY(l->alignment().testFlag(Qt::AlignRight));
}

}  // namespace uitest
