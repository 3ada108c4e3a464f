// Whole-file write of the save image.
//
// On POSIX systems the image goes into one temporary file of a fixed name
// beside the save file, which is given the old file's owner, group and mode,
// flushed to the disk and renamed over the old file; the folder is then
// flushed so that the rename outlives a power cut. Bytes that the old file
// holds past the image's length are copied after the image. A save file that
// is a link is followed: the file it names is saved, the link stays.
//
// Where a new file could not stand in for the old one unchanged, the image is
// written into the old file in place, without cutting it short: the file has
// other hard links (they would keep the old content), it belongs to another
// user (only root may give the new file to its owner), the temporary file
// cannot be given the old one's owner, group or mode, or the folder takes no
// new file or does not let the old one be replaced. A link whose file has gone
// is not saved at all. Every failure names its cause.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <new>
#include <optional>

#include "save_data_load.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#else
#include <QSaveFile>
#endif

namespace mod_public {
namespace {

const QString kTemporarySuffix = QStringLiteral(".tidewright-new");

// A failed write: "<name> 파일을 저장하지 못했습니다: <why>".
WriteResult Failed(const QString& name, const QString& why) {
    return {false, QStringLiteral("%1 파일을 저장하지 못했습니다: %2").arg(name, why)};
}

#ifdef Q_OS_UNIX

// The cause of a failed system call, in words the user can act on.
QString Cause(int err) {
    switch (err) {
    case ENOSPC: return QStringLiteral("디스크 공간이 부족합니다.");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("디스크 사용 한도를 넘었습니다.");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("권한이 없습니다.");
    case EROFS: return QStringLiteral("읽기 전용 파일 시스템입니다.");
    case ENOENT: return QStringLiteral("폴더가 없습니다.");
    case ENOTDIR: return QStringLiteral("경로의 일부가 폴더가 아닙니다.");
    case EISDIR: return QStringLiteral("파일 자리에 같은 이름의 폴더가 있습니다.");
    case EIO: return QStringLiteral("입출력 오류가 났습니다.");
    case EFBIG: return QStringLiteral("파일이 너무 큽니다.");
    case ENAMETOOLONG: return QStringLiteral("경로가 너무 깁니다.");
    case EMFILE:
    case ENFILE: return QStringLiteral("열린 파일이 너무 많습니다.");
    case ENOMEM: return QStringLiteral("메모리가 부족합니다.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("파일이 사용 중입니다.");
    case ELOOP: return QStringLiteral("심볼릭 링크가 너무 많이 이어집니다.");
#ifdef ESTALE
    case ESTALE: return QStringLiteral("네트워크 파일의 연결이 끊어졌습니다.");
#endif
    default: break;
    }
    return QStringLiteral("시스템 오류 %1번이 났습니다. (%2)")
        .arg(err)
        .arg(QString::fromLocal8Bit(std::strerror(err)));
}

// Writes all `size` bytes, going on after a short write; a write that makes
// no progress and names no error means the device is full.
int Write_All(int fd, const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, std::size_t(qMin<qint64>(size - done, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += n;
    }
    return 0;
}

// Copies what `from` holds from `offset` to its end onto the end of `to`.
int Copy_Tail(int from, qint64 offset, int to) {
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::pread(from, buf, sizeof buf, off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        if (const int err = Write_All(to, buf, n)) return err;
        offset += n;
    }
}

int Close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

class PosixWrite {
public:
    PosixWrite(const QString& path, const QByteArray& image)
        : image_(image), name_(QFileInfo(path).fileName()), target_(QFile::encodeName(path)) {}

    WriteResult Run();

private:
    WriteResult Fail(int err, const QString& during, bool old_intact = true) const {
        QString why = Cause(err);
        if (!during.isEmpty()) why += QStringLiteral(" (%1)").arg(during);
        if (old_intact && exists_) why += QStringLiteral(" 원래 파일은 그대로 있습니다.");
        return Failed(name_, why);
    }
    std::optional<WriteResult> Follow_Link();
    bool Must_Write_In_Place() const;
    WriteResult Through_Temporary(int old_fd);
    bool Keep_Owner_And_Mode(int fd) const;
    WriteResult In_Place();
    void Remove_Temporary() const { ::unlink(temporary_.constData()); }
    QString Temporary_Name() const { return name_ + kTemporarySuffix; }

    const QByteArray& image_;
    QString name_;
    QByteArray target_, folder_, temporary_;
    struct stat old_{};
    bool exists_ = false;
};

// A link is followed to the file it names, which is then saved; the folder
// and the temporary file are that file's. A link whose file has gone stays as
// it is: the save fails rather than put a plain file in the link's place, or
// create the file where the link points (a drive that is not there, say).
std::optional<WriteResult> PosixWrite::Follow_Link() {
    struct stat link;
    if (::lstat(target_.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(target_.constData(), nullptr);
        if (!real) {
            const int err = errno;
            if (err != ENOENT) return Fail(err, QStringLiteral("링크를 따라가는 중"), false);
            char points_to[4096];
            const ssize_t n = ::readlink(target_.constData(), points_to, sizeof points_to);
            const QString where = n > 0 ? QFile::decodeName(QByteArray(points_to, n)) : QString();
            return Failed(name_, QStringLiteral("링크가 가리키는 파일(%1)이 없습니다. 링크는 그대로 있습니다.")
                                     .arg(where));
        }
        target_ = real;
        std::free(real);
    }
    const qsizetype slash = target_.lastIndexOf('/');
    folder_ = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target_.left(slash);
    temporary_ = target_ + QFile::encodeName(kTemporarySuffix);
    return std::nullopt;
}

// Where a new file cannot keep what the old one has, known before writing:
// the file's other hard links would keep the old content, and only root may
// give the new file to another user.
bool PosixWrite::Must_Write_In_Place() const {
    const uid_t self = ::geteuid();
    return old_.st_nlink > 1 || (self != 0 && old_.st_uid != self);
}

// Gives the temporary file the old file's owner, group and mode; false where
// this process may not set them or the file system does not keep them.
bool PosixWrite::Keep_Owner_And_Mode(int fd) const {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) &&
        ::fchown(fd, old_.st_uid, old_.st_gid) != 0)
        return false;
    // The mode after the owner: a change of owner clears the set-ID bits.
    const mode_t mode = old_.st_mode & 07777;
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &now) != 0) return false;
    return now.st_uid == old_.st_uid && now.st_gid == old_.st_gid && (now.st_mode & 07777) == mode;
}

WriteResult PosixWrite::Run() {
    if (auto failed = Follow_Link()) return *failed;
    if (::stat(target_.constData(), &old_) == 0) {
        exists_ = true;
        if (S_ISDIR(old_.st_mode)) return Fail(EISDIR, {}, false);
        if (!S_ISREG(old_.st_mode)) return Failed(name_, QStringLiteral("일반 파일이 아닙니다."));
        // The owner's write bit, not the current user's access: a file marked
        // read-only stays untouched even for a user who could write it anyway.
        if (!(old_.st_mode & S_IWUSR)) return Failed(name_, QStringLiteral("읽기 전용 파일입니다."));
    } else if (errno != ENOENT) {
        return Fail(errno, QStringLiteral("파일 정보를 읽는 중"), false);
    } else {
        struct stat folder;
        if (::stat(folder_.constData(), &folder) != 0) return Fail(errno, {}, false);
        if (!S_ISDIR(folder.st_mode)) return Fail(ENOTDIR, {}, false);
    }

    if (exists_ && Must_Write_In_Place()) return In_Place();

    int old_fd = -1;
    if (exists_ && old_.st_size > image_.size()) {
        // Bytes past the image go into the new file too.
        old_fd = ::open(target_.constData(), O_RDONLY | O_CLOEXEC);
        if (old_fd < 0) return Fail(errno, QStringLiteral("이미지 뒤의 바이트를 읽는 중"));
    }
    const WriteResult result = Through_Temporary(old_fd);
    if (old_fd >= 0) ::close(old_fd);
    return result;
}

WriteResult PosixWrite::Through_Temporary(int old_fd) {
    // A leftover of a save that did not finish goes first; O_EXCL then makes
    // sure the file written is this save's own.
    const bool leftover_stays = ::unlink(temporary_.constData()) != 0 && errno != ENOENT;
    const int fd = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          exists_ ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0) {
        const int err = errno;
        // The folder takes no new file: write the file itself, as it stands.
        if (exists_ && (err == EACCES || err == EPERM || (err == EEXIST && leftover_stays)))
            return In_Place();
        return Fail(err, QStringLiteral("임시 파일 %1을 만드는 중").arg(Temporary_Name()));
    }
    const QString writing = QStringLiteral("임시 파일 %1에 쓰는 중").arg(Temporary_Name());
    auto fail = [&](int err, const QString& during) {
        ::close(fd);
        Remove_Temporary();
        return Fail(err, during);
    };
    if (const int err = Write_All(fd, image_.constData(), image_.size())) return fail(err, writing);
    if (old_fd >= 0)
        if (const int err = Copy_Tail(old_fd, image_.size(), fd)) return fail(err, writing);
    if (exists_ && !Keep_Owner_And_Mode(fd)) {
        // A group this user is not in, a file system that refuses: the old
        // file keeps them only if written in place.
        ::close(fd);
        Remove_Temporary();
        return In_Place();
    }
    if (::fdatasync(fd) != 0) return fail(errno, QStringLiteral("디스크에 기록하는 중"));
    struct stat own;
    if (::fstat(fd, &own) != 0) return fail(errno, writing);
    if (const int err = Close(fd)) {
        Remove_Temporary();
        return Fail(err, QStringLiteral("임시 파일을 닫는 중"));
    }
    // Another save of the same file may have taken the name meanwhile.
    struct stat named;
    if (::lstat(temporary_.constData(), &named) != 0 || named.st_ino != own.st_ino ||
        named.st_dev != own.st_dev)
        return Failed(name_, QStringLiteral("다른 프로그램이 같은 파일을 동시에 저장했습니다. "
                                            "원래 파일은 그대로 있습니다."));
    if (::rename(temporary_.constData(), target_.constData()) != 0) {
        const int err = errno;
        Remove_Temporary();
        // A folder that lets this user add files but not replace another's.
        if (exists_ && (err == EACCES || err == EPERM)) return In_Place();
        return Fail(err, QStringLiteral("새 파일로 바꾸는 중"));
    }
    // The rename itself reaches the disk only with the folder.
    const int dir = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const int err = ::fsync(dir) == 0 ? 0 : errno;
        ::close(dir);
        // File systems that cannot flush a folder say so with EINVAL.
        if (err && err != EINVAL && err != ENOTSUP)
            return Failed(name_, Cause(err) + QStringLiteral(" (폴더를 디스크에 기록하는 중) 새 "
                                                            "내용은 저장되었지만 디스크에 "
                                                            "확정되지 않았을 수 있습니다."));
    }
    return {true, {}};
}

WriteResult PosixWrite::In_Place() {
    const int fd = ::open(target_.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(errno, QStringLiteral("파일을 여는 중"));
    const QString torn = QStringLiteral("파일에 직접 쓰는 중; 파일의 일부만 바뀌었을 수 있습니다.");
    if (const int err = Write_All(fd, image_.constData(), image_.size())) {
        ::close(fd);
        return Fail(err, torn, false);
    }
    if (::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(err, torn, false);
    }
    if (const int err = Close(fd)) return Fail(err, torn, false);
    return {true, {}};
}

#else  // not POSIX: Qt's own safe write

WriteResult Portable_Write(const QString& path, const QByteArray& image) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (info.isDir()) return Failed(name, QStringLiteral("파일 자리에 같은 이름의 폴더가 있습니다."));
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return Failed(name, QStringLiteral("읽기 전용 파일입니다."));
    QByteArray tail;
    if (info.size() > image.size()) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly) || !old.seek(image.size()))
            return Failed(name, old.errorString());
        tail = old.readAll();
    }
    auto why = [](const QFileDevice& f) {
        return f.errorString().isEmpty() ? QStringLiteral("쓰기에 실패했습니다.") : f.errorString();
    };
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return Failed(name, why(file));
    if (file.write(image) != image.size() || file.write(tail) != tail.size()) {
        const QString reason = why(file);
        file.cancelWriting();
        return Failed(name, reason);
    }
    if (!file.commit()) return Failed(name, why(file));
    return {true, {}};
}

#endif

}  // namespace

QString Save_Temporary_Path(const QString& path) { return path + kTemporarySuffix; }

WriteResult Whole_File_Write(const QString& path, const QByteArray& image) {
    const QString name = QFileInfo(path).fileName();
    try {
        if (image.isEmpty()) return Failed(name, QStringLiteral("저장할 세이브 데이터가 없습니다."));
#ifdef Q_OS_UNIX
        return PosixWrite(path, image).Run();
#else
        return Portable_Write(path, image);
#endif
    } catch (const std::bad_alloc&) {
        return Failed(name, QStringLiteral("메모리가 부족합니다."));
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return Failed(name, what.isEmpty() ? QStringLiteral("예상하지 못한 오류가 났습니다.") : what);
    } catch (...) {
        return Failed(name, QStringLiteral("예상하지 못한 오류가 났습니다."));
    }
}

WriteResult Save_File_Write() {
    try {
        const SharedState& s = state();
        return Whole_File_Write(s.save_path + s.save_file_name, s.save_bytes);
    } catch (...) {
        return {false, QStringLiteral("세이브 파일을 저장하지 못했습니다: 예상하지 못한 오류가 났습니다.")};
    }
}

}  // namespace mod_public
