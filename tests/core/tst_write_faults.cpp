// Faults of the whole-file write that need a process of their own: system
// calls made to fail by the project's fault injector, a full file system,
// the cases written in place (a folder that takes no new file, a file of
// another user, other hard links, an owner or mode that cannot be set), and
// saves killed at random moments. Each must leave the old file (or, where the
// save got through, the new one) and at most one leftover, and name its cause.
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

// The environment that runs the helper under the fault injector, which
// fails `fault` (call:errno) for the files below `folder`.
QProcessEnvironment Fault_Environment(const QString& fault, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (fault.isEmpty()) return env;
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(TIDEWRIGHT_FAULT_SHIM));
    env.insert(u"TIDEWRIGHT_FAULT"_s, fault);
    env.insert(u"TIDEWRIGHT_FAULT_PATH"_s, folder);
    return env;
}

// A copy of `file` in `folder` that every user may read and run; empty if it
// cannot be made.
QString Copy_For_Everyone(const QString& file, const QString& folder) {
    const QString copy = folder + u'/' + QFileInfo(file).fileName();
    if (!QFile::exists(copy) && !QFile::copy(file, copy)) return {};
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    return copy;
}

// Runs the save helper once; `as_nobody` runs it as user nobody, from a copy
// in `nobody_folder` (the build folder may lie where nobody cannot reach it),
// and so the fault injector too.
HelperRun Run_Helper(const QStringList& args, QProcessEnvironment env, bool as_nobody = false,
                     const QString& nobody_folder = {}) {
    QString program = QStringLiteral(TIDEWRIGHT_SAVE_HELPER);
    if (as_nobody) {
        program = Copy_For_Everyone(program, nobody_folder);
        if (program.isEmpty()) return {-1, u"cannot copy the helper"_s};
        if (env.contains(u"LD_PRELOAD"_s)) {
            const QString shim = Copy_For_Everyone(env.value(u"LD_PRELOAD"_s), nobody_folder);
            if (shim.isEmpty()) return {-1, u"cannot copy the fault injector"_s};
            env.insert(u"LD_PRELOAD"_s, shim);
        }
    }
    QProcess p;
    p.setProcessEnvironment(env);
    if (as_nobody)
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(3);
        });
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {-1, p.errorString() + (as_nobody ? u" (nobody must be able to reach the temporary folder)"_s
                                                 : QString())};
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
    void writtenInPlace_data();
    void writtenInPlace();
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

    const HelperRun run =
        Run_Helper({u"once"_s, path, images.path() + u"/new"_s}, Fault_Environment(fault, game.path()));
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

namespace {
// Who saves whose file in the in-place cases.
enum Saver {
    kOwner,         // the file's owner: nobody (given the file) when the test runs as root
    kNobodyOnRoot,  // nobody saves a file of root's
    kRootOnOther,   // root saves a file of another user and group
};
}  // namespace

void TestWriteFaults::writtenInPlace_data() {
    QTest::addColumn<int>("saver");
    QTest::addColumn<int>("file_mode");
    QTest::addColumn<int>("folder_mode");
    QTest::addColumn<bool>("hard_link");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");  // empty: the save succeeds
    // The folder takes no new file: no write access for the user; a shared
    // folder that lets no user replace another's file.
    QTest::newRow("folder without write access") << int(kOwner) << 0644 << 0555 << false << QString() << QString();
    QTest::newRow("sticky folder, file of another user")
        << int(kNobodyOnRoot) << 0666 << 01777 << false << QString() << QString();
    QTest::newRow("rename refused") << int(kOwner) << 0644 << 0777 << false << u"rename:EACCES"_s << QString();
    // A new file would change what the old one has: its owner, where only
    // root may give a file away; its other names; its group or mode, where
    // setting them is refused.
    QTest::newRow("open folder, file of another user")
        << int(kNobodyOnRoot) << 0666 << 0777 << false << QString() << QString();
    QTest::newRow("open folder, file of another user, not writable for the user")
        << int(kNobodyOnRoot) << 0644 << 0777 << false << QString() << u"권한이 없습니다. (파일을 여는 중)"_s;
    QTest::newRow("other hard link") << int(kOwner) << 0644 << 0777 << true << QString() << QString();
    QTest::newRow("other hard link, write EIO")
        << int(kOwner) << 0644 << 0777 << true << u"write:EIO"_s << u"입출력 오류가 났습니다. (파일에 직접 쓰는 중"_s;
    QTest::newRow("fchmod refused") << int(kOwner) << 0644 << 0777 << false << u"fchmod:EPERM"_s << QString();
    QTest::newRow("fchown refused") << int(kRootOnOther) << 0640 << 0755 << false << u"fchown:EPERM"_s << QString();
}

void TestWriteFaults::writtenInPlace() {
    QFETCH(int, saver);
    QFETCH(int, file_mode);
    QFETCH(int, folder_mode);
    QFETCH(bool, hard_link);
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    const bool root = ::geteuid() == 0;
    if (saver != kOwner && !root) QSKIP("a file of another user needs root to make");
    // Root passes every permission: the files' owner, or another user, saves.
    const bool as_nobody = root && saver != kRootOnOther;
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
    if (saver == kOwner && as_nobody) QCOMPARE(::chown(path8.constData(), kNobody, kNobody), 0);
    if (saver == kRootOnOther) QCOMPARE(::chown(path8.constData(), 4321, 4322), 0);
    QCOMPARE(::chmod(path8.constData(), mode_t(file_mode)), 0);
    const QString link = images.path() + u"/other link"_s;
    if (hard_link) QCOMPARE(::link(path8.constData(), QFile::encodeName(link).constData()), 0);
    QCOMPARE(::chmod(QFile::encodeName(game.path()).constData(), mode_t(folder_mode)), 0);
    const auto writable_again = qScopeGuard(
        [&] { ::chmod(QFile::encodeName(game.path()).constData(), 0700); });
    struct stat before;
    QCOMPARE(::stat(path8.constData(), &before), 0);

    const HelperRun run = Run_Helper({u"once"_s, path, images.path() + u"/new"_s},
                                     Fault_Environment(fault, game.path()), as_nobody, images.path());
    if (cause.isEmpty()) {
        QVERIFY2(run.exit_code == 0, qPrintable(run.output));
    } else {
        QVERIFY2(run.exit_code == 1, qPrintable(run.output));
        QVERIFY2(run.output.contains(kSaveName) && run.output.contains(cause), qPrintable(run.output));
    }
    // The same file, with its owner, group and mode; written in place: the
    // new image, the bytes past it kept, and the same in every name.
    struct stat after;
    QCOMPARE(::stat(path8.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(Read(path), (cause.isEmpty() ? new_image : old_image) + tail);
    if (hard_link) QCOMPARE(Read(link), Read(path));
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
