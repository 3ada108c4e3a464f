// The save-select window: its design, the folder choice, the ten slot rows
// and what a failed load leaves behind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "frm_save_data_select.h"
#include "toolkit.h"
#include "save_builder.h"
#include "shared_state.h"
#include "window_testing.h"

using platform::MsgIcon;

namespace {

// Answers the folder browser with the queued answers and records its calls.
struct FolderScript {
    QList<std::optional<QString>> answers;
    int asked = 0;
    QString title;
    void install() {
        platform::setFolderResponder([this](const QString& t) -> std::optional<QString> {
            ++asked;
            title = t;
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
};

struct Rows {
    QStringList date, port, hero;
    bool operator==(const Rows&) const = default;
};

Rows rowsOf(const frm_save_data_select& w) {
    Rows r;
    for (int i = 0; i < frm_save_data_select::kRowCount; ++i) {
        r.date << w.lbl_save_data(i)->text();
        r.port << w.lbl_save_data1(i)->text();
        r.hero << w.lbl_save_data2(i)->text();
    }
    return r;
}

const QString kDashes(18, QLatin1Char('-'));

QString emptyDate(int row) { return QStringLiteral("QUAV Game %1").arg(row + 1, 2, 10, QLatin1Char('0')); }

// Seven blanks, the hero number as two digits, two blanks, the name.
QString heroText(int hero, const QString& name) {
    return QStringLiteral("       %1  %2").arg(hero, 2, 10, QLatin1Char('0')).arg(name);
}

// Slots 0 and 2 in use: slot 0 at port 3 with hero 2 (loyalty 80; character
// 4's 12 comes later and does not count), slot 2 at port 7 without a hero.
fixtures::SaveBuilder firstGame() {
    using namespace layout;
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1522년 3월"), 3)
        .text(0, port_names, 3, port_name, QStringLiteral("리스본"))
        .loyalty(0, {50, 50, 80, 50, 12, 50})
        .text(0, char_record, 2, char_f_name, QStringLiteral("마르코"))
        .text(0, char_record, 2, char_l_name, QStringLiteral("벨라"))
        .slot(2, QStringLiteral("1530년 9월"), 7)
        .text(2, port_names, 7, port_name, QStringLiteral("세비야"));
    return b;
}

// Only slot 1 in use, hero 0.
fixtures::SaveBuilder secondGame() {
    using namespace layout;
    fixtures::SaveBuilder b;
    b.slot(1, QStringLiteral("1600년 1월"), 0)
        .text(1, port_names, 0, port_name, QStringLiteral("런던"))
        .loyalty(1, {90, 50, 50, 50, 50, 50})
        .text(1, char_record, 0, char_f_name, QStringLiteral("하나"))
        .text(1, char_record, 0, char_l_name, QStringLiteral("도르"));
    return b;
}

// Writes `save` and an item file into `folder`.
void writeGame(const QString& folder, const fixtures::SaveBuilder& save) {
    QVERIFY(uitest::writeGame(folder, save.build()));
}

QRect twips(int left, int top, int width, int height) {
    return uitest::fromTwips({left, top, width, height});
}

}  // namespace

class TestSaveDataSelect : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;
    FolderScript folders_;

    const QList<uitest::MessageLog::Message>& messages() const { return case_.messages(); }

private slots:
    void init() {
        QVERIFY(case_.begin());
        folders_ = FolderScript{};
        folders_.install();
    }
    void cleanup() { case_.end(); }

    void design() {
        frm_save_data_select w;
        uitest::checkWindow(&w, QStringLiteral("Save File Select"), 7455, 4695);
        QCOMPARE(w.size(), QSize(497, 313));

        uitest::checkControl(&w, QStringLiteral("Label2"), {135, 165, 3945, 360},
                             QStringLiteral("Save Data Select"));
        QCOMPARE(w.Label2()->font().pointSizeF(), 14.25);
        QVERIFY(w.Label2()->font().bold());
        uitest::checkControl(&w, QStringLiteral("Command1"), {4920, 120, 2415, 405},
                             QStringLiteral("세이브 위치"));

        const QStringList headings{QStringLiteral("항 해 일 자"), QStringLiteral("입 항 항 구"),
                                   QStringLiteral("주인공 이름")};
        const int left[] = {120, 2520, 4920};
        const int width[] = {2295, 2295, 2415};
        for (int c = 0; c < 3; ++c) {
            QLabel* t = w.lbl_title(c);
            QCOMPARE(t->text(), headings[c]);
            QCOMPARE(t->geometry(), twips(left[c], 600, width[c], 255));
            QCOMPARE(t->frameShape(), QFrame::Box);
            QCOMPARE(t->alignment(), Qt::AlignCenter);
            QCOMPARE(t->font().pointSizeF(), 9.0);
        }
        for (int i = 0; i < frm_save_data_select::kRowCount; ++i) {
            QLabel* cols[] = {w.lbl_save_data(i), w.lbl_save_data1(i), w.lbl_save_data2(i)};
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(cols[c]->geometry(), twips(left[c], 1080 + 360 * i, width[c], 255));
                QCOMPARE(cols[c]->frameShape(), QFrame::Box);
                QVERIFY(cols[c]->text().isEmpty());
            }
            QCOMPARE(cols[0]->alignment(), Qt::AlignCenter);
            QCOMPARE(cols[1]->alignment(), Qt::AlignCenter);
            QVERIFY(cols[2]->alignment() & Qt::AlignLeft);
            QCOMPARE(cols[0]->font(), w.lbl_title(0)->font());
        }
        QCOMPARE(w.Label1()->geometry(), twips(2325, -495, 2850, 360));
        QVERIFY(!w.Label1()->isEnabled());
        QVERIFY(w.Label1()->text().isEmpty());
        if (!QFontDatabase::families(QFontDatabase::Korean).isEmpty())
            QVERIFY(QFontDatabase::writingSystems(w.lbl_title(0)->font().family())
                        .contains(QFontDatabase::Korean));
    }

    // At start the rows are empty; a click on any label opens nothing and
    // the window stays.
    void emptyRowsClickNothing() {
        frm_save_data_select* w = frm_save_data_select::Show_New();
        QPointer<frm_save_data_select> guard(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const Rows before = rowsOf(*w);
        for (int i = 0; i < frm_save_data_select::kRowCount; ++i) {
            QTest::mouseClick(w->lbl_save_data(i), Qt::LeftButton);
            QTest::mouseClick(w->lbl_save_data1(i), Qt::LeftButton);
            QTest::mouseClick(w->lbl_save_data2(i), Qt::LeftButton);
        }
        QVERIFY(guard && w->isVisible());
        QCOMPARE(rowsOf(*w), before);
        QVERIFY(messages().isEmpty());
        w->Close_For_Slot();
        QTRY_VERIFY(guard.isNull());
    }

    void cancelBeforeAnyChoice() {
        frm_save_data_select w;
        w.Command1_Click();
        QCOMPARE(folders_.asked, 1);
        QCOMPARE(folders_.title, QStringLiteral("폴더를 선택하세요:"));
        QVERIFY(w.Label1()->text().isEmpty());
        QVERIFY(messages().isEmpty());
        QVERIFY(mod_public::state().reload_path.isEmpty());
        QVERIFY(mod_public::state().save_path.isEmpty());
    }

    // The button is wired to the folder choice.
    void buttonRunsFolderChoice() {
        frm_save_data_select w;
        QTest::mouseClick(w.Command1(), Qt::LeftButton);
        QCOMPARE(folders_.asked, 1);
    }

    // The folder button is the window's one control the keys reach (the
    // rows answer only the mouse): Enter or Space on it runs the folder
    // choice, and Esc does nothing.
    void keyboard() {
        frm_save_data_select* w = frm_save_data_select::Show_New();
        QPointer<frm_save_data_select> guard(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(uitest::tabOrder(w), QStringList{QStringLiteral("Command1")});
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape})
            QTest::keyClick(w->Command1(), key);
        QCOMPARE(folders_.asked, 3);
        QVERIFY(guard && w->isVisible());
        w->Close_For_Slot();
        QTRY_VERIFY(guard.isNull());
    }

    // A folder without the save file: the reason, naming the file in the
    // folder as chosen, is shown with the error icon, and neither rows nor
    // folders change; Label1 stays empty, as no folder has loaded.
    void folderWithoutSaveFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        frm_save_data_select w;
        folders_.answers << dir.path();
        w.Command1_Click();
        QVERIFY(w.Label1()->text().isEmpty());
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].icon, MsgIcon::Error);
        QCOMPARE(messages()[0].title, QStringLiteral("Veltaro2 에디터"));
        QVERIFY2(messages()[0].text.contains(dir.path() + QStringLiteral("/VELTAR2.DAT")),
                 qPrintable(messages()[0].text));
        QVERIFY(mod_public::state().reload_path.isEmpty());
        QVERIFY(mod_public::state().save_path.isEmpty());
        const QStringList empty(frm_save_data_select::kRowCount, QString());
        QVERIFY(rowsOf(w) == (Rows{empty, empty, empty}));
    }

    // A chosen folder is kept with exactly one "/" at its end; the root keeps
    // the one it has.
    void folderEndsInOneSlash_data() {
        QTest::addColumn<bool>("withSlash");
        QTest::newRow("without slash") << false;
        QTest::newRow("with slash") << true;
    }
    void folderEndsInOneSlash() {
        QFETCH(bool, withSlash);
        QTemporaryDir dir;
        writeGame(dir.path(), firstGame());
        const QString folder = dir.path() + QLatin1Char('/');
        frm_save_data_select w;
        folders_.answers << (withSlash ? folder : dir.path());
        w.Command1_Click();
        QCOMPARE(w.Label1()->text(), folder);
        QCOMPARE(mod_public::state().reload_path, folder);
        QCOMPARE(mod_public::state().save_path, folder);
        QVERIFY(messages().isEmpty());
    }
    // The root holds no game: the load that fails looked for the save file
    // at "/VELTAR2.DAT".
    void rootKeepsItsSlash() {
        frm_save_data_select w;
        folders_.answers << QStringLiteral("/");
        w.Command1_Click();
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages()[0].text.contains(QStringLiteral("(/VELTAR2.DAT)")),
                 qPrintable(messages()[0].text));
    }

    // Slots 0 and 2 in use: the rows of both, the hero of slot 0, and the
    // empty rows between and after.
    void rowsOfTwoSlots() {
        QTemporaryDir dir;
        writeGame(dir.path(), firstGame());
        frm_save_data_select w;
        folders_.answers << dir.path();
        w.Command1_Click();
        QVERIFY(messages().isEmpty());
        const Rows r = rowsOf(w);
        QCOMPARE(r.date[0], QStringLiteral("1522년 3월"));
        QCOMPARE(r.port[0], QStringLiteral("리스본"));
        QCOMPARE(r.hero[0], heroText(2, QStringLiteral("마르코 벨라")));
        QCOMPARE(r.hero[0], QStringLiteral("       02  마르코 벨라"));
        QCOMPARE(r.date[1], QStringLiteral("QUAV Game 02"));
        QCOMPARE(r.port[1], kDashes);
        QCOMPARE(r.hero[1], QString());
        QCOMPARE(r.date[2], QStringLiteral("1530년 9월"));
        QCOMPARE(r.port[2], QStringLiteral("세비야"));
        QCOMPARE(r.hero[2], QString());  // all six loyalty bytes are 50: no hero
        for (int i = 3; i < frm_save_data_select::kRowCount; ++i) {
            QCOMPARE(r.date[i], emptyDate(i));
            QCOMPARE(r.port[i], kDashes);
            QCOMPARE(r.hero[i], QString());
        }
        QCOMPARE(r.date[9], QStringLiteral("QUAV Game 10"));
    }

    // A second folder replaces every row: the slot that had a hero is empty now.
    void secondFolderReplacesRows() {
        QTemporaryDir first, second;
        writeGame(first.path(), firstGame());
        writeGame(second.path(), secondGame());
        frm_save_data_select w;
        folders_.answers << first.path() << second.path();
        w.Command1_Click();
        w.Command1_Click();
        QVERIFY(messages().isEmpty());
        const Rows r = rowsOf(w);
        QCOMPARE(r.date[0], emptyDate(0));
        QCOMPARE(r.port[0], kDashes);
        QCOMPARE(r.hero[0], QString());
        QCOMPARE(r.date[1], QStringLiteral("1600년 1월"));
        QCOMPARE(r.port[1], QStringLiteral("런던"));
        QCOMPARE(r.hero[1], heroText(0, QStringLiteral("하나 도르")));
        QCOMPARE(r.date[2], emptyDate(2));
        QCOMPARE(r.port[2], kDashes);
        QCOMPARE(mod_public::state().save_path, second.path() + QLatin1Char('/'));
    }

    // Cancelling after a choice reads the chosen folder again from disk.
    void cancelAfterChoiceReloads() {
        QTemporaryDir dir;
        writeGame(dir.path(), firstGame());
        frm_save_data_select w;
        folders_.answers << dir.path();
        w.Command1_Click();
        QCOMPARE(w.lbl_save_data(0)->text(), QStringLiteral("1522년 3월"));
        writeGame(dir.path(), secondGame());  // saved meanwhile
        folders_.answers << std::nullopt;
        w.Command1_Click();
        QCOMPARE(folders_.asked, 2);
        QCOMPARE(w.Label1()->text(), dir.path() + QLatin1Char('/'));
        QCOMPARE(w.lbl_save_data(0)->text(), emptyDate(0));
        QCOMPARE(w.lbl_save_data(1)->text(), QStringLiteral("1600년 1월"));
        QVERIFY(messages().isEmpty());
    }

    // A new window (back from the main data window) reloads reload_path in its
    // Load event; its Label1 is empty, so cancelling there does nothing.
    void newWindowReloads() {
        QTemporaryDir dir;
        writeGame(dir.path(), firstGame());
        const QString folder = dir.path() + QLatin1Char('/');
        mod_public::state().reload_path = folder;
        mod_public::state().save_path = folder;
        QPointer<frm_save_data_select> w = frm_save_data_select::Show_New();
        QVERIFY(w->isVisible());
        QCOMPARE(w->lbl_save_data(0)->text(), QStringLiteral("1522년 3월"));
        QCOMPARE(w->lbl_save_data2(0)->text(), heroText(2, QStringLiteral("마르코 벨라")));
        QVERIFY(w->Label1()->text().isEmpty());
        writeGame(dir.path(), secondGame());
        w->Command1_Click();  // cancelled
        QCOMPARE(w->lbl_save_data(0)->text(), QStringLiteral("1522년 3월"));
        QVERIFY(messages().isEmpty());
        w->Close_For_Slot();
        QTRY_VERIFY(w.isNull());
    }

    // A failed load after a good one: the reason with the error icon, the
    // rows of the good load, and both folders still on the good folder.
    void failedLoadChangesNothing_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("no save file") << 0;
        QTest::newRow("save file too short") << 1;
        QTest::newRow("no item file") << 2;
    }
    void failedLoadChangesNothing() {
        QFETCH(int, fault);
        QTemporaryDir good, bad;
        writeGame(good.path(), firstGame());
        if (fault == 1) {
            fixtures::SaveBuilder shortSave = secondGame();
            shortSave.length(layout::Save_Length_Needed(1) - 1);
            writeGame(bad.path(), shortSave);
        } else if (fault == 2) {
            writeGame(bad.path(), secondGame());
            QVERIFY(QFile::remove(bad.filePath(QString::fromLatin1(layout::kItemFileName))));
        }
        frm_save_data_select w;
        folders_.answers << good.path() << bad.path();
        w.Command1_Click();
        const Rows before = rowsOf(w);
        const QByteArray image = mod_public::state().save_bytes;
        w.Command1_Click();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].icon, MsgIcon::Error);
        QCOMPARE(messages()[0].title, platform::appTitle());
        QVERIFY(!messages()[0].text.isEmpty());
        QVERIFY(rowsOf(w) == before);
        QCOMPARE(mod_public::state().save_bytes, image);
        const QString goodFolder = good.path() + QLatin1Char('/');
        QCOMPARE(mod_public::state().reload_path, goodFolder);
        QCOMPARE(mod_public::state().save_path, goodFolder);
        QCOMPARE(w.Label1()->text(), goodFolder);
    }

    // After a failed load Label1 names the folder that loaded last in this
    // window, or nothing: a cancel then reads that folder again (changes
    // saved there meanwhile show), or does nothing, and never repeats the
    // failure.
    void cancelAfterFailedLoad_data() {
        QTest::addColumn<bool>("loadedBefore");
        QTest::newRow("a folder loaded before") << true;
        QTest::newRow("no folder loaded before") << false;
    }
    void cancelAfterFailedLoad() {
        QFETCH(bool, loadedBefore);
        QTemporaryDir good, bad;
        writeGame(good.path(), firstGame());
        const QString goodFolder = good.path() + QLatin1Char('/');
        frm_save_data_select w;
        if (loadedBefore) folders_.answers << good.path();
        folders_.answers << bad.path() << std::nullopt;
        if (loadedBefore) w.Command1_Click();
        w.Command1_Click();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(w.Label1()->text(), loadedBefore ? goodFolder : QString());
        const Rows failed = rowsOf(w);

        writeGame(good.path(), secondGame());  // saved meanwhile
        w.Command1_Click();                      // cancelled
        QCOMPARE(folders_.asked, loadedBefore ? 3 : 2);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(w.Label1()->text(), loadedBefore ? goodFolder : QString());
        if (loadedBefore) {
            QCOMPARE(w.lbl_save_data(1)->text(), QStringLiteral("1600년 1월"));
            QCOMPARE(mod_public::state().save_path, goodFolder);
        } else {
            QVERIFY(rowsOf(w) == failed);
            QVERIFY(mod_public::state().save_path.isEmpty());
        }
    }

    // Back from the main data window, the folder to reload was moved away:
    // the new window shows why, then the rows of the last folder that loaded
    // (their slots still open), and both folders stay where they were.
    void reopenedWindowAfterFailedReload() {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("game"));
        QVERIFY(QDir().mkpath(folder));
        writeGame(folder, firstGame());
        QPointer<frm_save_data_select> first = frm_save_data_select::Show_New();
        folders_.answers << folder;
        first->Command1_Click();
        const Rows loaded = rowsOf(*first);
        QCOMPARE(loaded.date[0], QStringLiteral("1522년 3월"));
        first->Close_For_Slot();
        QTRY_VERIFY(first.isNull());

        QVERIFY(QDir().rename(folder, base.filePath(QStringLiteral("moved"))));
        QPointer<frm_save_data_select> w = frm_save_data_select::Show_New();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].icon, MsgIcon::Error);
        QVERIFY2(messages()[0].text.contains(QStringLiteral("VELTAR2.DAT")),
                 qPrintable(messages()[0].text));
        QVERIFY(rowsOf(*w) == loaded);
        QVERIFY(w->Label1()->text().isEmpty());
        const QString stored = folder + QLatin1Char('/');
        QCOMPARE(mod_public::state().reload_path, stored);
        QCOMPARE(mod_public::state().save_path, stored);
        w->Close_For_Slot();
        QTRY_VERIFY(w.isNull());
    }

    // The user closing the window ends the program; the close that opening a
    // slot makes does not. (Quitting on the last window is off, so only the
    // window's own rule can end the loop.)
    void closingEndsProgram_data() {
        QTest::addColumn<bool>("byUser");
        QTest::newRow("closed by the user") << true;
        QTest::newRow("closed to open a slot") << false;
    }
    void closingEndsProgram() {
        QFETCH(bool, byUser);
        const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QPointer<frm_save_data_select> w = frm_save_data_select::Show_New();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTimer::singleShot(0, w, [w, byUser] {
            if (byUser)
                w->close();
            else
                w->Close_For_Slot();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(1000);
        const int code = QCoreApplication::exec();
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
        QCOMPARE(code, byUser ? 0 : 1);
        QTRY_VERIFY(w.isNull());
    }
};

QTEST_MAIN(TestSaveDataSelect)
#include "tst_save_data_select.moc"
