// Faults of the whole-file write that need a process of their own: system
// calls made to fail by the project's fault injector, a full file system, a
// folder that takes no new file, and saves killed at random moments. Each
// must leave the old file (or, where the save got through, the new one) and
// at most one leftover, and name its cause.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "demo_game.h"
#include "mod_public.h"
#include "save_data_load.h"

using namespace mod_public;
using namespace Qt::StringLiterals;

namespace {

const QString kSaveName = u"VELTAR2.DAT"_s;
constexpr uid_t kNobody = 65534;

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The files of `folder` other than the save file: none, or the one temporary
// file of a save.
QStringList Leftovers(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeAll(kSaveName);
    return files;
}

QString Temporary_Name() {
    return QFileInfo(Save_Temporary_Path(u"/"_s + kSaveName)).fileName();
}

// An image with every 997th byte changed: the same length, other content.
QByteArray Changed(QByteArray image) {
    for (qsizetype i = 0; i < image.size(); i += 997) image[i] = char(~image[i]);
    return image;
}

struct HelperRun {
    int exit_code = -1;
    QString output;
};

// Runs the save helper once; `as_nobody` runs it as user nobody, from a copy
// in `nobody_folder` (the build folder may lie where nobody cannot reach it).
HelperRun Run_Helper(const QStringList& args, const QProcessEnvironment& env, bool as_nobody = false,
                     const QString& nobody_folder = {}) {
    QString program = QStringLiteral(TIDEWRIGHT_SAVE_HELPER);
    if (as_nobody) {
        const QString copy = nobody_folder + u"/save_helper"_s;
        if (!QFile::exists(copy) && !QFile::copy(program, copy)) return {-1, u"cannot copy the helper"_s};
        ::chmod(QFile::encodeName(copy).constData(), 0755);
        program = copy;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    if (as_nobody)
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(3);
        });
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {-1, p.errorString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed() +
                              QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void injectedFaultsAreReported_data();
    void injectedFaultsAreReported();
    void fullFileSystem();
    void folderThatTakesNoNewFile_data();
    void folderThatTakesNoNewFile();
    void killedSavesLeaveOldOrNew();
};

void TestWriteFaults::injectedFaultsAreReported_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");  // empty: the save succeeds
    QTest::addColumn<bool>("new_content");
    QTest::newRow("no fault") << QString() << QString() << true;
    QTest::newRow("fdatasync EIO") << u"fdatasync:EIO"_s << u"입출력 오류"_s << false;
    QTest::newRow("close EIO") << u"close:EIO"_s << u"입출력 오류"_s << false;
    QTest::newRow("write ENOSPC") << u"write:ENOSPC"_s << u"디스크 공간이 부족합니다"_s << false;
    QTest::newRow("short write, then ENOSPC") << u"write:short"_s << u"디스크 공간이 부족합니다"_s << false;
    QTest::newRow("write EDQUOT") << u"write:EDQUOT"_s << u"디스크 사용 한도"_s << false;
    QTest::newRow("rename EIO") << u"rename:EIO"_s << u"입출력 오류"_s << false;
    // After the rename: the new file is in place, but not known to be on disk.
    QTest::newRow("folder fsync EIO") << u"fsync:EIO"_s << u"입출력 오류"_s << true;
}

void TestWriteFaults::injectedFaultsAreReported() {
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    QFETCH(bool, new_content);
    QTemporaryDir game, images;
    const QString path = game.path() + u'/' + kSaveName;
    const QByteArray old_image = fixtures::Demo_Save(fixtures::Demo_Slots());
    const QByteArray new_image = Changed(old_image);
    QVERIFY(Write(path, old_image));
    QVERIFY(Write(images.path() + u"/new"_s, new_image));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(TIDEWRIGHT_FAULT_SHIM));
    env.insert(u"TIDEWRIGHT_FAULT"_s, fault);
    env.insert(u"TIDEWRIGHT_FAULT_PATH"_s, game.path());
    const HelperRun run = Run_Helper({u"once"_s, path, images.path() + u"/new"_s}, env);
    if (cause.isEmpty()) {
        QVERIFY2(run.exit_code == 0, qPrintable(run.output));
    } else {
        QVERIFY2(run.exit_code == 1, qPrintable(run.output));
        QVERIFY2(run.output.contains(kSaveName) && run.output.contains(cause), qPrintable(run.output));
        if (!new_content)
            QVERIFY2(run.output.contains(u"원래 파일은 그대로"_s), qPrintable(run.output));
    }
    QVERIFY(Read(path) == (new_content ? new_image : old_image));
    QCOMPARE(Leftovers(game.path()), QStringList());
}

void TestWriteFaults::fullFileSystem() {
    if (::geteuid() != 0) QSKIP("mounting a small file system needs root");
    // A mount namespace of this process's own: the mount goes with it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP(qPrintable(u"no mount namespace here: "_s + QString::fromLocal8Bit(std::strerror(errno))));
    QTemporaryDir game;
    const QByteArray where = QFile::encodeName(game.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP(qPrintable(u"cannot mount a tmpfs: "_s + QString::fromLocal8Bit(std::strerror(errno))));
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });

    const QString path = game.path() + u'/' + kSaveName;
    const QByteArray old_image = fixtures::Demo_Save(fixtures::Demo_Slots());
    QVERIFY(Write(path, old_image));
    {   // Fill what is left.
        QFile filler(game.path() + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    const QByteArray new_image = Changed(old_image);
    const WriteResult full = Whole_File_Write(path, new_image);
    QVERIFY(!full.ok);
    QVERIFY2(full.error.contains(u"디스크 공간이 부족합니다"_s) && full.error.contains(u"원래 파일은 그대로"_s),
             qPrintable(full.error));
    QCOMPARE(Read(path), old_image);
    QCOMPARE(Leftovers(game.path()), QStringList{u"filler"_s});

    QVERIFY(QFile::remove(game.path() + u"/filler"_s));
    const WriteResult room = Whole_File_Write(path, new_image);
    QVERIFY2(room.ok, qPrintable(room.error));
    QCOMPARE(Read(path), new_image);
    QCOMPARE(Leftovers(game.path()), QStringList());
}

void TestWriteFaults::folderThatTakesNoNewFile_data() {
    QTest::addColumn<bool>("sticky");
    // The user may write the save file but not create a file beside it.
    QTest::newRow("folder without write access") << false;
    // The user may create files but not replace another user's file.
    QTest::newRow("sticky folder, file of another user") << true;
}

void TestWriteFaults::folderThatTakesNoNewFile() {
    QFETCH(bool, sticky);
    const bool root = ::geteuid() == 0;
    if (sticky && !root) QSKIP("a file of another user needs root to make");
    QTemporaryDir game, images;
    const QString path = game.path() + u'/' + kSaveName;
    const QByteArray path8 = QFile::encodeName(path);
    const QByteArray old_image = fixtures::Demo_Save(fixtures::Demo_Slots());
    const QByteArray tail("bytes past the image");
    const QByteArray new_image = Changed(old_image);
    QVERIFY(Write(path, old_image + tail));
    QVERIFY(Write(images.path() + u"/new"_s, new_image));
    QCOMPARE(::chmod(QFile::encodeName(images.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(images.path() + u"/new"_s).constData(), 0644), 0);
    if (sticky) {
        // Owned by root, writable by everyone; the helper runs as nobody.
        QCOMPARE(::chmod(path8.constData(), 0666), 0);
        QCOMPARE(::chmod(QFile::encodeName(game.path()).constData(), 01777), 0);
    } else {
        // Root passes every folder permission: the helper runs as nobody,
        // who owns the file. Another user takes away the folder's write bit.
        if (root) QCOMPARE(::chown(path8.constData(), kNobody, gid_t(-1)), 0);
        QCOMPARE(::chmod(path8.constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(game.path()).constData(), root ? 0755 : 0555), 0);
    }
    const auto writable_again = qScopeGuard(
        [&] { ::chmod(QFile::encodeName(game.path()).constData(), 0700); });
    struct stat before;
    QCOMPARE(::stat(path8.constData(), &before), 0);

    const HelperRun run = Run_Helper({u"once"_s, path, images.path() + u"/new"_s},
                                     QProcessEnvironment::systemEnvironment(), root, images.path());
    QVERIFY2(run.exit_code == 0, qPrintable(run.output));
    // Written in place: the same file, the new image, the bytes past it kept.
    struct stat after;
    QCOMPARE(::stat(path8.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(Read(path), new_image + tail);
    QCOMPARE(Leftovers(game.path()), QStringList());
}

void TestWriteFaults::killedSavesLeaveOldOrNew() {
    // A helper saves two images in turn without end and is killed at a random
    // moment, again and again: the file is always one of the two, whole, and
    // at most the one temporary file is left beside it.
    QTemporaryDir game, images;
    const QString path = game.path() + u'/' + kSaveName;
    const QByteArray a = fixtures::Demo_Save({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QByteArray b = Changed(a);
    QVERIFY(Write(path, a));
    QVERIFY(Write(images.path() + u"/a"_s, a));
    QVERIFY(Write(images.path() + u"/b"_s, b));
    const QStringList allowed{Temporary_Name()};

    constexpr int kKills = 200;
    int left_behind = 0;
    QRandomGenerator dice(13);
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess p;
        p.start(QStringLiteral(TIDEWRIGHT_SAVE_HELPER),
                {u"loop"_s, path, images.path() + u"/a"_s, images.path() + u"/b"_s});
        QVERIFY(p.waitForStarted());
        // After the first save, a moment anywhere within the next few saves.
        QVERIFY2(p.waitForReadyRead(30000), qPrintable(p.readAllStandardError()));
        QThread::usleep(dice.bounded(6000));
        p.kill();
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(!p.readAllStandardOutput().contains("저장하지 못했습니다"), "a save failed");

        const QByteArray now = Read(path);
        QVERIFY2(now == a || now == b, qPrintable(u"kill %1: the file is neither image"_s.arg(kill)));
        const QStringList left = Leftovers(game.path());
        QVERIFY2(left.isEmpty() || left == allowed, qPrintable(left.join(u", ")));
        left_behind += left.isEmpty() ? 0 : 1;
    }
    qInfo("%d kills, %d left the temporary file behind", kKills, left_behind);
    // The next save removes a leftover.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const HelperRun run = Run_Helper({u"once"_s, path, images.path() + u"/a"_s}, env);
    QVERIFY2(run.exit_code == 0, qPrintable(run.output));
    QCOMPARE(Read(path), a);
    QCOMPARE(Leftovers(game.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_write_faults.moc"
