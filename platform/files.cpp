// File names and whole-file rewrites.
#include "platform/files.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

std::string resolvePath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    struct stat st {};
    if (p.empty() || stat(p.c_str(), &st) == 0)
        return p;
    const auto slash = p.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (name.empty())
        return p;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return p;
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    if (found.empty())
        return p;
    return slash == std::string::npos ? found : p.substr(0, slash + 1) + found;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    return readFileText(path).text;
}

namespace {

// Whether the file has a write bit at all. Root may write any file: one with none (0444), which its user
// made read-only, is not written by root either, as the open refuses it for every other user.
bool anyoneMayWrite(const struct stat& st) {
    return (st.st_mode & 0222) != 0;
}

// The permissions a rewrite keeps: the rwx bits of the file it replaces, never the set-user, set-group
// and sticky bits, which would make the new file, the writer's own, run as the writer with what another
// user put in it.
mode_t keptMode(const struct stat& st) {
    return st.st_mode & 0777;
}

// Only a regular file is read: a pipe, a terminal or a device under the name (a link to /dev/zero
// planted in a shared folder) is refused at once, never waited on or read without end. `flags` may
// add O_NOFOLLOW; `mode` gets the permissions of the file read.
FileText readRegularText(const std::string& path, int flags, mode_t* mode = nullptr) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
    if (fd < 0)
        return {std::nullopt, errno};
    struct stat st {};
    const int refused = fstat(fd, &st) != 0   ? errno
                        : S_ISREG(st.st_mode) ? 0
                        : S_ISDIR(st.st_mode) ? EISDIR
                                              : EINVAL;
    if (refused) {
        close(fd);
        return {std::nullopt, refused};
    }
    if (mode)
        *mode = keptMode(st);
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            close(fd);
            return {std::nullopt, err};
        }
        break;
    }
    close(fd);
    return {std::move(text), 0};
}

} // namespace

FileText readFileText(const std::string& path) {
    return readRegularText(path, 0);
}

namespace {

constexpr char TemporaryPrefix[] = ".tmp.";

// Removes the temporary files of processes that no longer run: what a kill
// in the middle of a rewrite left behind. A live writer's file stays.
void removeLeftovers(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        const int owner = temporaryFileOwner(e->d_name);
        if (owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

} // namespace

int temporaryFileOwner(const std::string& name) {
    // ".tmp.<pid>.XXXXXX"
    const std::size_t prefix = sizeof TemporaryPrefix - 1;
    if (name.compare(0, prefix, TemporaryPrefix) != 0)
        return 0;
    const std::size_t dot = name.find('.', prefix);
    if (dot == std::string::npos || dot == prefix || dot > prefix + 9 || name.size() != dot + 7)
        return 0;
    int pid = 0;
    for (std::size_t i = prefix; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

namespace {

// 0, or the errno of the write that failed.
int writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// While it lives, a write past the file size limit (RLIMIT_FSIZE) fails with EFBIG as on a full disk,
// where SIGXFSZ at its default would end the program with the file half written: the signal is held
// for this thread, and the one the writes raised is taken back before it is let through.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&xfsz_);
        sigaddset(&xfsz_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &xfsz_, &previous_);
        wasPending_ = pending();
    }
    ~FileSizeSignalHeld() {
        const int error = errno;
        const timespec now{};
        if (!wasPending_ && pending())
            sigtimedwait(&xfsz_, nullptr, &now);
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = error;
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    static bool pending() {
        sigset_t set;
        return sigpending(&set) == 0 && sigismember(&set, SIGXFSZ) == 1;
    }

    sigset_t xfsz_{};
    sigset_t previous_{};
    bool wasPending_ = false;
};

enum class Rewrite { Done, FolderClosed, Failed };

// The folder's permissions refused an entry: no right to create one, or a sticky folder keeping another
// user's file. Anything else (a full disk, an I/O error) is no reason to write in place instead.
bool folderRefused(int error) {
    return error == EACCES || error == EPERM;
}

// The permissions kept from the regular file that the name is, for its rewrite; a new file gets the
// usual 0644. Those of a file that a link under the name leads to are not taken.
mode_t rewriteMode(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? keptMode(st) : 0644;
}

Rewrite rewriteThroughTemporary(const std::string& path, const std::string& data, mode_t mode) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    removeLeftovers(dir);
    std::string tmpl = dir + TemporaryPrefix + std::to_string(getpid()) + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return folderRefused(errno) ? Rewrite::FolderClosed : Rewrite::Failed;
    // The first failure's errno is what the caller gets to see.
    int error = writeAll(fd, data);
    fchmod(fd, mode);
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    bool renameRefused = false;
    if (!error && rename(tmpl.c_str(), path.c_str()) != 0) {
        error = errno;
        renameRefused = folderRefused(error);
    }
    if (error) {
        unlink(tmpl.c_str());
        errno = error;
        return renameRefused ? Rewrite::FolderClosed : Rewrite::Failed;
    }
    return Rewrite::Done;
}

// Opens the regular file that `path` itself is, for a write in place; -1 with errno set when it is none.
// Another user may plant a link, a pipe or a device under a name in a shared folder, or swap one in
// between the look and the open: a link is never followed, and nothing but the node that the name was
// looked up as is written.
int openRegularInPlace(const std::string& path, int flags, struct stat& opened) {
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0)
        return -1;
    // A link, pipe or device under the name is not even opened: an open may act by itself (a tape
    // rewinds, a terminal hangs up). For what stays under the name, O_NOFOLLOW and the node check after
    // the open refuse it as well, so this look shows alone only with those taken out.
    if (!S_ISREG(named.st_mode)) {
        errno = S_ISLNK(named.st_mode) ? ELOOP : EINVAL;
        return -1;
    }
    // A second name makes the file another one too: a hard link planted to a file of the writer's is
    // not written. The count after the open refuses a second name that stays as well.
    if (named.st_nlink != 1) {
        errno = EMLINK;
        return -1;
    }
    if (!anyoneMayWrite(named)) {
        errno = EACCES;
        return -1;
    }
    // For a name swapped since the look: O_NONBLOCK keeps the open from waiting for ever on a pipe
    // that nobody reads (nothing after the open can mend that); O_NOCTTY keeps a terminal from becoming
    // the controlling one; O_NOFOLLOW refuses a link (the node match below would refuse the file it
    // leads to, after an open that may have acted).
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int error = fstat(fd, &opened) != 0 ? errno : 0;
    // The node match refuses whatever was swapped in since the look: another regular file, a pipe. The
    // count refuses a second name given to the looked-up file itself after the look, which the match
    // cannot see. A hard link swapped in to another file of the writer's fails both: each masks the
    // other there.
    if (!error && (!S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
                   opened.st_ino != named.st_ino || opened.st_nlink != 1))
        error = ESTALE;
    if (error) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Writes an existing file over its old contents. The new length is claimed first, so that a disk
// that cannot hold it leaves the old contents whole.
bool writeInPlace(const std::string& path, const std::string& data) {
    struct stat opened {};
    const int fd = openRegularInPlace(path, O_WRONLY, opened);
    if (fd < 0)
        return false;
    int error = 0;
    if (!data.empty() && fallocate(fd, 0, 0, static_cast<off_t>(data.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        error = errno;
    if (!error)
        error = writeAll(fd, data);
    if (!error && ftruncate(fd, static_cast<off_t>(data.size())) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    errno = error;
    return error == 0;
}

// A plain append to an existing file. Without O_CREAT: a sticky folder with protected_regular refuses
// O_CREAT on another user's file even where the file may be written. An append that the disk takes
// only part of is cut off again: the next one would start in the middle of a line.
bool appendInPlace(const std::string& path, const std::string& text) {
    struct stat opened {};
    const int fd = openRegularInPlace(path, O_WRONLY | O_APPEND, opened);
    if (fd < 0)
        return false;
    int error = writeAll(fd, text);
    if (error)
        (void)!ftruncate(fd, opened.st_size);
    if (close(fd) != 0 && !error)
        error = errno;
    errno = error;
    return error == 0;
}

// A file that may not be written is not replaced, though its folder would let the rename do it: for root,
// who passes access() for every file, one without a write bit.
bool mayBeReplaced(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !anyoneMayWrite(st)) {
        errno = EACCES;
        return false;
    }
    return access(path.c_str(), W_OK) == 0 || errno == ENOENT;
}

} // namespace

bool writeFileAtomic(const std::string& path, const std::string& data) {
    const FileSizeSignalHeld held;
    if (!mayBeReplaced(path))
        return false;
    return rewriteThroughTemporary(path, data, rewriteMode(path)) == Rewrite::Done;
}

bool writeFileAtomicOrInPlace(const std::string& path, const std::string& data) {
    const FileSizeSignalHeld held;
    if (!mayBeReplaced(path))
        return false;
    const Rewrite rewrite = rewriteThroughTemporary(path, data, rewriteMode(path));
    if (rewrite == Rewrite::FolderClosed)
        return writeInPlace(path, data);
    return rewrite == Rewrite::Done;
}

bool appendToFile(const std::string& path, const std::string& text) {
    const FileSizeSignalHeld held;
    // A file that cannot be read is appended to, so its lines stay. The old lines are those of the file
    // that the name itself is: never of one that a link leads to, which another user may plant under the
    // name in a shared folder and take away before the rename, so that the rewrite would copy another
    // file of the writer's into the folder.
    mode_t mode = 0644;
    const FileText old = readRegularText(path, O_NOFOLLOW, &mode);
    if (old.missing() || (old.text && mayBeReplaced(path))) {
        const Rewrite rewrite = rewriteThroughTemporary(path, old.text.value_or("") + text, mode);
        if (rewrite != Rewrite::FolderClosed)
            return rewrite == Rewrite::Done;
    }
    return appendInPlace(path, text);
}

std::FILE* openAppendStream(const std::string& path) {
    // A name planted or removed between the look and the create is looked at again.
    for (int tries = 0; tries < 3; ++tries) {
        struct stat opened {};
        int fd = openRegularInPlace(path, O_WRONLY | O_APPEND, opened);
        // O_EXCL takes nothing that the name already is, nor follows a link, dangling or not.
        if (fd < 0 && errno == ENOENT)
            fd = open(path.c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == ENOENT || errno == EEXIST || errno == ESTALE))
            continue;
        if (fd < 0)
            return nullptr;
        if (std::FILE* stream = fdopen(fd, "a"))
            return stream;
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    return nullptr;
}

std::string moduleDirectoryOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    char full[PATH_MAX];
    std::string name = realpath(info.dli_fname, full) ? full : info.dli_fname;
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return name.substr(0, slash + 1);
}

} // namespace platform
