// Writing the save image back: byte-identical round trip, only edited bytes
// change, and failures are reported instead of damaging the file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "demo_game.h"
#include "mod_public.h"
#include "save_builder.h"
#include "save_data_load.h"

using namespace mod_public;
using namespace layout;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives the same empty result as an empty file. Where the difference
// matters, a test must also check that the file exists.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads `folder` into state() the way the save-select window does.
bool Load_Into_State(const QString& folder) {
    const LoadResult r = Save_Data_Load(folder);
    if (!r.ok) qWarning("%s", qPrintable(r.error));
    state().save_path = folder;
    state().reload_path = folder;
    return r.ok;
}

}  // namespace

// Two entry points are tested. Save_File_Write() saves the shared state and needs
// Load_Into_State() first; Whole_File_Write() takes a path and an image, so the tests of failures,
// ownership and links can use it without loading anything.
class TestWrite : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsByteIdentical_data();
    void roundTripIsByteIdentical();
    void saveChangesOnlyTheEditedFields();
    void failuresAreReported();
    void bytesPastTheImageAreKept();
    void ownerGroupAndModeAreKept_data();
    void ownerGroupAndModeAreKept();
    void aLeftoverIsRemoved();
    void aLinkStaysALink_data();
    void aLinkStaysALink();
};

void TestWrite::roundTripIsByteIdentical_data() {
    QTest::addColumn<bool>("all_slots");
    QTest::addColumn<QString>("save_name");
    QTest::newRow("demo, three slots") << false << u"VELTAR2.DAT"_s;
    QTest::newRow("demo, ten slots") << true << u"VELTAR2.DAT"_s;
    // On a file system that tells case apart, writing to the usual spelling would create a second
    // file beside this one; the folder listing at the end of the test would show it.
    QTest::newRow("name in other case") << false << u"Veltar2.dat"_s;
}

void TestWrite::roundTripIsByteIdentical() {
    QFETCH(bool, all_slots);
    QFETCH(QString, save_name);
    std::vector<int> slot_list = fixtures::Demo_Slots();
    if (all_slots) slot_list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QByteArray original = fixtures::Demo_Save(slot_list);
    QVERIFY(fixtures::Write_Folder(folder, original, fixtures::Demo_Items(), save_name));
    QVERIFY(Load_Into_State(folder));

    const WriteResult w = Save_File_Write();
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(Read(folder + save_name), original);
    // Written back to the name that was read; nothing else left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"ITEM.MES"_s, save_name}));
}

void TestWrite::saveChangesOnlyTheEditedFields() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QByteArray original = fixtures::Demo_Save(fixtures::Demo_Slots());
    QVERIFY(fixtures::Write_Folder(folder, original, fixtures::Demo_Items()));
    QVERIFY(Load_Into_State(folder));

    // Both positions are offsets into the whole file: the start of slot 4 plus the field's offset
    // inside a slot.
    const qint64 base = Slot_Base(4);
    const qint64 money = base + hero_money.offset;
    const qint64 name = base + ship_record.field(7, ship_name);
    // Without a buffer argument, these calls edit the loaded image itself, which the save then
    // writes out. 1234567 needs three bytes, so a field written too narrowly would not read back
    // the same.
    Number_Write(money, hero_money.width_code, 1234567);
    Text_Write(name, ship_name.write_width_code, u"새 이름호"_s);
    QVERIFY(Save_File_Write().ok);

    const QByteArray written = Read(folder + u"VELTAR2.DAT"_s);
    QCOMPARE(written.size(), original.size());
    for (qint64 i = 0; i < written.size(); ++i) {
        // The money range ends before money + bytes(), while the name range includes its last
        // position: a text written with width code n may touch n + 1 bytes. Any change outside
        // these two ranges fails the test.
        const bool in_field = (i >= money && i < money + hero_money.bytes()) ||
                              (i >= name && i <= name + ship_name.write_width_code);
        if (!in_field && written[i] != original[i])
            QFAIL(qPrintable(u"byte %1 changed outside the edited fields"_s.arg(i)));
    }
    // Read from the bytes on disk and not from the state, so this shows that the edits reached the
    // file.
    QCOMPARE(Number_Read(written, money, hero_money.width_code), quint32(1234567));
    QCOMPARE(Text_Read(written, name, ship_name.width_code), u"새 이름호"_s);
}

void TestWrite::failuresAreReported() {
    const QByteArray image = fixtures::Demo_Save({0});
    {   // The folder has gone since the load.
        // The inner block ends before the write, and the temporary folder is deleted with it. Only
        // the path remains, naming a file in a folder that no longer exists.
        QString path;
        {
            QTemporaryDir gone;
            path = gone.path() + u"/VELTAR2.DAT"_s;
        }
        const WriteResult w = Whole_File_Write(path, image);
        QVERIFY(!w.ok);
        QVERIFY2(w.error.contains(u"VELTAR2.DAT"_s) && w.error.contains(u"폴더가 없습니다"_s),
                 qPrintable(w.error));
        // A failed save must not bring the missing folder back.
        QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
    }
    // Shared by the blocks that follow, so the listing at the end covers what all of them leave
    // behind.
    QTemporaryDir dir;
    {   // A folder stands where the file should be.
        // This folder stays for the rest of the test. The final listing asks for files only and so
        // does not show it.
        QVERIFY(QDir(dir.path()).mkdir(u"VELTAR2.DAT"_s));
        const WriteResult w = Whole_File_Write(dir.path() + u"/VELTAR2.DAT"_s, image);
        QVERIFY(!w.ok);
        QVERIFY2(w.error.contains(u"같은 이름의 폴더"_s), qPrintable(w.error));
        QVERIFY(QFileInfo(dir.path() + u"/VELTAR2.DAT"_s).isDir());
    }
    {   // Nothing loaded: an empty image never replaces a save file.
        const QString path = dir.path() + u"/other.dat"_s;
        QVERIFY(fixtures::Write_Folder(dir.path(), image, QByteArray(), u"other.dat"_s));
        const WriteResult w = Whole_File_Write(path, QByteArray());
        QVERIFY(!w.ok);
        QVERIFY2(w.error.contains(u"저장할 세이브 데이터가 없습니다"_s), qPrintable(w.error));
        QCOMPARE(Read(path), image);
    }
    {   // A file marked read-only stays as it is, whoever runs the editor.
        const QString path = dir.path() + u"/locked.dat"_s;
        QVERIFY(fixtures::Write_Folder(dir.path(), image, QByteArray(), u"locked.dat"_s));
        // File permissions alone would not stop root from writing, so the refusal has to come from
        // a check of the mode itself.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QByteArray changed = image;
        // Flipping every bit of the first byte ensures that the new image differs from the file.
        // With an equal image, a write that went through by mistake could not be noticed.
        changed[0] = char(~changed[0]);
        const WriteResult w = Whole_File_Write(path, changed);
        QVERIFY(!w.ok);
        QVERIFY2(w.error.contains(u"locked.dat"_s) && w.error.contains(u"읽기 전용"_s),
                 qPrintable(w.error));
        QCOMPARE(Read(path), image);
    }
    // Nothing is left behind by any of them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"locked.dat"_s, u"other.dat"_s}));
}

void TestWrite::bytesPastTheImageAreKept() {
    // Another program lengthened the file since the load: the save writes the
    // image over the file's first bytes and keeps the rest.
    QTemporaryDir dir;
    const QString path = dir.path() + u"/VELTAR2.DAT"_s;
    const QByteArray image = fixtures::Demo_Save({0});
    // The tail is 24 + 70,000 bytes, more than 64 KiB, so keeping it takes more than one copy step
    // of that size.
    const QByteArray tail = QByteArray("appended by another tool") + QByteArray(70000, '\x5a');
    QVERIFY(fixtures::Write_Folder(dir.path(), image + tail, QByteArray()));
    QByteArray edited = image;
    // With a buffer argument, the edit goes into that buffer and leaves the shared state alone.
    // The offset needs no slot base because slot 0 is meant.
    Number_Write(edited, hero_money.offset, hero_money.width_code, 4242);
    const WriteResult w = Whole_File_Write(path, edited);
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(Read(path), edited + tail);
}

void TestWrite::ownerGroupAndModeAreKept_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("other_owner");
    QTest::newRow("mode 0640") << 0640 << false;
    // A newly created file usually loses some of these bits to the umask: 0666 becomes 0644 under
    // 022. The row therefore shows whether the old mode is put back.
    QTest::newRow("mode 0666") << 0666 << false;
    QTest::newRow("mode 0600, another owner and group") << 0600 << true;
}

void TestWrite::ownerGroupAndModeAreKept() {
    QFETCH(int, mode);
    QFETCH(bool, other_owner);
    if (other_owner && ::geteuid() != 0) QSKIP("giving a file another owner needs root");
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + u"/VELTAR2.DAT"_s);
    const QByteArray image = fixtures::Demo_Save({0});
    QVERIFY(fixtures::Write_Folder(dir.path(), image, QByteArray()));
    // Plain numbers are enough for chown; no account with these ids has to exist on the machine.
    const uid_t uid = other_owner ? 4321 : ::geteuid();
    const gid_t gid = other_owner ? 4322 : ::getegid();
    QCOMPARE(::chown(path.constData(), uid, gid), 0);
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);

    QByteArray edited = image;
    Number_Write(edited, hero_title.offset, hero_title.width_code, 7);
    const WriteResult w = Whole_File_Write(QFile::decodeName(path), edited);
    QVERIFY2(w.ok, qPrintable(w.error));
    struct stat st;
    QCOMPARE(::stat(path.constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission and
    // set-id bits.
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid, uid);
    QCOMPARE(st.st_gid, gid);
    QCOMPARE(Read(QFile::decodeName(path)), edited);
}

void TestWrite::aLeftoverIsRemoved() {
    // A save that was cut off left its temporary file; the next save takes
    // its place, and no other file is ever left.
    QTemporaryDir dir;
    const QString path = dir.path() + u"/VELTAR2.DAT"_s;
    const QByteArray image = fixtures::Demo_Save({0});
    QVERIFY(fixtures::Write_Folder(dir.path(), image, QByteArray()));
    // The writer's own function supplies the temporary name, so the leftover sits exactly where
    // the next save will want to put its file. Its 5,000 letters would show in the result if any
    // of them were reused.
    QVERIFY(fixtures::Write_Folder(dir.path(), QByteArray(5000, 'x'), QByteArray(),
                                   QFileInfo(Save_Temporary_Path(path)).fileName()));
    QVERIFY(Whole_File_Write(path, image).ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"VELTAR2.DAT"_s});
    QCOMPARE(Read(path), image);
}

void TestWrite::aLinkStaysALink_data() {
    QTest::addColumn<bool>("file_gone");
    // The file the link names gets the image.
    QTest::newRow("link to a file") << false;
    // The file went after the load (a drive taken out, say): the save fails,
    // and neither a plain file in the link's place nor the file is made.
    QTest::newRow("link whose file has gone") << true;
}

void TestWrite::aLinkStaysALink() {
    QFETCH(bool, file_gone);
    QTemporaryDir dir;
    const QByteArray image = fixtures::Demo_Save({0});
    QVERIFY(QDir(dir.path()).mkdir(u"real"_s));
    QVERIFY(fixtures::Write_Folder(dir.path() + u"/real"_s, image, QByteArray()));
    const QString link = dir.path() + u"/VELTAR2.DAT"_s;
    const QString real = dir.path() + u"/real/VELTAR2.DAT"_s;
    // The link holds a relative path, which is resolved from the link's own folder. The error
    // message is expected to show it in this form, real/VELTAR2.DAT, and not as a full path.
    QVERIFY(QFile::link(u"real/VELTAR2.DAT"_s, link));
    if (file_gone) QVERIFY(QFile::remove(real));
    QByteArray edited = image;
    Number_Write(edited, hero_title.offset, hero_title.width_code, 3);
    const WriteResult w = Whole_File_Write(link, edited);
    QCOMPARE(w.ok, !file_gone);
    if (file_gone)
        QVERIFY2(w.error.contains(u"VELTAR2.DAT 파일을 저장하지 못했습니다: "
                                  u"링크가 가리키는 파일(real/VELTAR2.DAT)이 없습니다"_s),
                 qPrintable(w.error));
    // This also works for a link whose file is gone, and it proves that the link was neither
    // replaced nor redirected.
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    // For a missing file Read() gives an empty array, which alone would also fit an empty file;
    // the next line tells the two apart.
    QCOMPARE(Read(real), file_gone ? QByteArray() : edited);
    QCOMPARE(QFileInfo::exists(real), !file_gone);
    // QDir::System is needed because Qt lists a broken link only with that filter. The folder
    // named real is left out, since folders are not asked for.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"VELTAR2.DAT"_s});
    QCOMPARE(QDir(dir.path() + u"/real"_s).entryList(QDir::Files | QDir::Hidden),
             file_gone ? QStringList() : QStringList{u"VELTAR2.DAT"_s});
}

QTEST_GUILESS_MAIN(TestWrite)
#include "tst_write.moc"
