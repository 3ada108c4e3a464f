// The splash: frameless, out of the task bar, the picture at its own size in
// the centre of the screen, and after three seconds the save-select window in
// its place.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "frm_intro.h"
#include "frm_save_data_select.h"
#include "shared_state.h"

namespace {

// Searches the top-level widgets because the splash opens the window itself and gives the test no
// pointer to it. Hidden windows are left out, so the count covers only windows on screen.
QList<frm_save_data_select*> selectWindows() {
    QList<frm_save_data_select*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frm_save_data_select*>(w); s && s->isVisible()) out << s;
    return out;
}

}  // namespace

class TestIntro : public QObject {
    Q_OBJECT
private slots:
    void looks() {
        frm_intro intro;
        const Qt::WindowFlags flags = intro.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QCOMPARE(intro.windowType(), Qt::SplashScreen);  // not in the task bar
        QCOMPARE(intro.size(), QSize(500, 248));
        QVERIFY(!intro.windowIcon().isNull());
        auto* image = intro.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(0, 0, 500, 248));
        QCOMPARE(image->pixmap().size(), QSize(500, 248));
        intro.show();
        QVERIFY(QTest::qWaitForWindowExposed(&intro));
        QCOMPARE(intro.frameGeometry().center(), intro.screen()->availableGeometry().center());
    }

    void timerOpensSaveSelect() {
        // A new save-select window loads the folder in reload_path, so the path is cleared to keep
        // the rows checked at the end empty.
        mod_public::state().reload_path.clear();
        QElapsedTimer clock;
        // Started before the splash is built, because the splash's timer already runs before
        // show(); a clock started later could read under 3000 when the window opens on time.
        clock.start();
        QPointer<frm_intro> intro = new frm_intro;
        intro->setAttribute(Qt::WA_DeleteOnClose);
        QCOMPARE(intro->timer()->interval(), 3000);
        // A coarse timer may fire about 5% early, here near 2850 ms, which would fail the elapsed
        // check below.
        QCOMPARE(intro->timer()->timerType(), Qt::PreciseTimer);
        QVERIFY(intro->timer()->isActive());
        intro->show();

        QTRY_VERIFY_WITH_TIMEOUT(!selectWindows().isEmpty(), 6000);
        QVERIFY(clock.elapsed() >= 3000);
        QTRY_VERIFY(intro.isNull());  // the splash closed (and deleted itself)
        QCOMPARE(selectWindows().size(), 1);
        frm_save_data_select* select = selectWindows().first();
        QVERIFY(!select->isModal());
        QVERIFY(!select->parentWidget());
        for (int i = 0; i < frm_save_data_select::kRowCount; ++i)
            QVERIFY(select->lbl_save_data(i)->text().isEmpty());
        // Closes the window without ending the program, which a plain close() would do.
        select->Close_For_Slot();
    }
};

QTEST_MAIN(TestIntro)
#include "tst_intro.moc"
