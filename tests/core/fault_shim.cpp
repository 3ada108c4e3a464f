// A fault injector for the write tests, loaded with LD_PRELOAD into a process
// that saves. It makes one kind of call fail for files below one folder:
//   TIDEWRIGHT_FAULT=<call>:<fault>   call: write, fdatasync, fsync, close, rename,
//                                     fchown, fchmod
//                                     fault: an errno name (EIO, ENOSPC, EDQUOT,
//                                     EACCES, EPERM),
//                                     or "short" (write only: the first write
//                                     stores half, every later one fails ENOSPC)
//   TIDEWRIGHT_FAULT_PATH=<folder>    only files whose path starts with it
// Every other call goes to the C library unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Call { None, Write, Fdatasync, Fsync, Close, Rename, Fchown, Fchmod };

struct Fault {
    Call call = Call::None;
    int err = 0;         // errno to answer
    bool short_write = false;
    const char* folder = nullptr;
};

const Fault& fault() {
    static const Fault f = [] {
        Fault out;
        const char* request = std::getenv("TIDEWRIGHT_FAULT");
        out.folder = std::getenv("TIDEWRIGHT_FAULT_PATH");
        if (!request || !out.folder || !*out.folder) return out;
        const char* colon = std::strchr(request, ':');
        if (!colon) return out;
        const std::size_t len = std::size_t(colon - request);
        const char* what = colon + 1;
        static const struct {
            const char* name;
            Call call;
        } calls[] = {{"write", Call::Write}, {"fdatasync", Call::Fdatasync},
                     {"fsync", Call::Fsync}, {"close", Call::Close}, {"rename", Call::Rename},
                     {"fchown", Call::Fchown}, {"fchmod", Call::Fchmod}};
        for (const auto& c : calls)
            if (std::strlen(c.name) == len && std::strncmp(request, c.name, len) == 0) out.call = c.call;
        static const struct {
            const char* name;
            int err;
        } errors[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EACCES", EACCES},
                      {"EPERM", EPERM}};
        for (const auto& e : errors)
            if (std::strcmp(what, e.name) == 0) out.err = e.err;
        out.short_write = std::strcmp(what, "short") == 0;
        if (out.short_write) out.err = ENOSPC;
        if (!out.err) out.call = Call::None;
        return out;
    }();
    return f;
}

bool Below_Folder(const char* path) {
    const char* folder = fault().folder;
    return path && std::strncmp(path, folder, std::strlen(folder)) == 0;
}

bool Fd_Below_Folder(int fd) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return Below_Folder(path);
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool Hit(Call call, int fd) { return fault().call == call && Fd_Below_Folder(fd); }

// Fails the call with the fault's errno.
int Refuse() {
    errno = fault().err;
    return -1;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (Hit(Call::Write, fd)) {
        static bool wrote_half = false;
        if (fault().short_write && !wrote_half && count > 1) {
            wrote_half = true;
            return next(fd, buf, count / 2);
        }
        return Refuse();
    }
    return next(fd, buf, count);
}

int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    return Hit(Call::Fdatasync, fd) ? Refuse() : next(fd);
}

int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    return Hit(Call::Fsync, fd) ? Refuse() : next(fd);
}

int close(int fd) {
    static const auto next = Next<int (*)(int)>("close");
    // As on Linux, the descriptor is gone even when close reports an error.
    const bool hit = Hit(Call::Close, fd);
    const int r = next(fd);
    return hit ? Refuse() : r;
}

int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return fault().call == Call::Rename && Below_Folder(from) ? Refuse() : next(from, to);
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto next = Next<int (*)(int, uid_t, gid_t)>("fchown");
    return Hit(Call::Fchown, fd) ? Refuse() : next(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
    static const auto next = Next<int (*)(int, mode_t)>("fchmod");
    return Hit(Call::Fchmod, fd) ? Refuse() : next(fd, mode);
}

}  // extern "C"
