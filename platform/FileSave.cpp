#include "platform/FileSave.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace plat {

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kCapabilities[] = "security.capability";
// A file written in place is first read whole, so that a failed write can put it back; a larger
// one is not written in place. Far above any picture this program saves.
constexpr off_t kMaxInPlaceBackup = off_t(256) << 20;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Splits a path at its last slash: "a/b" into "a/" and "b", "b" into "." and "b". False when no
// file name is left ("a/", "..").
bool SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

// A name in a folder held open: where a save lands once the links are followed.
struct Place {
    Descriptor folder;
    std::string name;
};

// The name a save of `path` writes, found as the kernel follows a chain of symbolic links: each
// link's text is taken from the folder that holds the link, so that a chain whose joined text
// would be longer than a path may be is followed too. The folders on the way are opened by the
// kernel, under its own rules for the links among them. `existing` is filled in when the name is
// there; a missing one is still a place (a link's target made by the save). Fails on a loop.
bool FindFinalName(const std::string& path, Place& place, std::optional<struct stat>& existing) {
    // The kernel's own limit on links followed in one path.
    constexpr int kMaxLinks = 40;
    std::string folder;
    if (!SplitPath(path, folder, place.name)) return false;
    place.folder.Reset(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int links = 0; place.folder.Get() >= 0; ++links) {
        struct stat st;
        if (fstatat(place.folder.Get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            existing.reset();
            return errno == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) {
            existing = st;
            return true;
        }
        if (links == kMaxLinks) return false;
        std::string text(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = readlinkat(place.folder.Get(), place.name.c_str(), &text[0], text.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return false;
        text.resize(static_cast<std::size_t>(length));
        if (!SplitPath(text, folder, place.name)) return false;
        // A relative text is read from the link's folder; openat ignores that folder for an
        // absolute one.
        place.folder.Reset(openat(place.folder.Get(), folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return false;
}

// Bytes written from the start of the file; `done` tells how many were, also on failure.
bool WriteAllAt(int fd, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAllAt(int fd, const std::string& bytes) {
    std::size_t done = 0;
    return WriteAllAt(fd, bytes.data(), bytes.size(), done);
}

bool ReadAllAt(int fd, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, &bytes[done], bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::optional<std::string> Attribute(int fd, const char* name) {
    const ssize_t size = fgetxattr(fd, name, nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size) + 1, '\0');
    const ssize_t length = fgetxattr(fd, name, &value[0], value.size());
    if (length < 0 || length > size) return std::nullopt;
    value.resize(static_cast<std::size_t>(length));
    return value;
}

// Six letters or digits for a temporary name, from the kernel's random source.
std::string RandomLetters() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[6];
    if (getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        // Without it (too early after boot): the clock, the process and a count, enough for a
        // name that differs from the one tried before.
        static std::uint64_t calls = 0;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t mix = (static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(getpid()) << 32) +
                            ++calls * 0x9E3779B97F4A7C15u;
        for (unsigned char& byte : raw) {
            byte = static_cast<unsigned char>(mix);
            mix >>= 8;
        }
    }
    std::string letters;
    for (unsigned char byte : raw) letters += kLetters[byte % (sizeof kLetters - 1)];
    return letters;
}

// A temporary file beside the target, removed again unless it was renamed into place.
class Beside {
public:
    explicit Beside(const Place& target) : folder_(target.folder.Get()) {
        // The temporary name must stay within the file-name limit even for a long target name.
        const std::string stem = "." + target.name.substr(0, NAME_MAX - 16) + ".";
        for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
            name_ = stem + RandomLetters();
            fd_ = openat(folder_, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        made_ = fd_ >= 0;
    }
    ~Beside() {
        if (fd_ >= 0) close(fd_);
        if (made_ && !kept_) unlinkat(folder_, name_.c_str(), 0);
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    int Fd() const { return fd_; }
    // Renames the file to the target's name; with `onlyIfFree`, not over a file that appeared
    // there meanwhile (where the file system can tell).
    bool Finish(const std::string& target, bool onlyIfFree) {
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) return false;
        int renamed = -1;
        if (onlyIfFree) {
            renamed = renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_NOREPLACE);
            if (renamed != 0 && errno != EINVAL && errno != ENOSYS) return false;
        }
        if (renamed != 0 && renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
        kept_ = true;
        return true;
    }

private:
    int folder_;
    std::string name_;
    int fd_ = -1;
    bool made_ = false;
    bool kept_ = false;
};

// The inode flags (chattr) that say how a file's content is kept: no dump, no access times,
// synchronous writes, no copy on write, compression, ... The new file gets the old one's, and
// loses those that its folder hands every new file. False when they cannot be set.
bool CarryInodeFlags(int from, int to) {
    constexpr int kCarried = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                             FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_NOCOMP_FL;
    int oldFlags = 0, newFlags = 0;
    // A file system without inode flags has none to carry.
    if (ioctl(from, FS_IOC_GETFLAGS, &oldFlags) != 0) return true;
    if (ioctl(to, FS_IOC_GETFLAGS, &newFlags) != 0) return (oldFlags & kCarried) == 0;
    int wanted = (newFlags & ~kCarried) | (oldFlags & kCarried);
    return wanted == newFlags || ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0;
}

// Gives the new file everything of the old one's that a reader or its owner would miss: owner,
// group, permissions, inode flags, then the extended attributes (the ACL among them, which comes
// last so that the permissions set before do not narrow its mask). The capabilities are handed
// back instead, to be set once the content is written: writing a file removes them. False when
// any of it cannot be carried.
bool CarryOver(int from, int to, const struct stat& old, std::optional<std::string>& capabilities) {
    if (fchown(to, old.st_uid, old.st_gid) != 0) return false;
    std::vector<char> names;
    const ssize_t got = flistxattr(from, nullptr, 0);
    if (got < 0 && errno != ENOTSUP) return false;
    if (got > 0) {
        names.assign(static_cast<std::size_t>(got) + 1, '\0');
        const ssize_t listed = flistxattr(from, names.data(), names.size() - 1);
        if (listed < 0 || listed > got) return false;
        names.resize(static_cast<std::size_t>(listed));
    }
    auto has = [&](const std::string& wanted) {
        for (std::size_t at = 0; at < names.size(); at += std::string(&names[at]).size() + 1)
            if (wanted == &names[at]) return true;
        return false;
    };
    // A folder's default ACL gives every new file an ACL; the old file's own is all it may have.
    if (!has(kAccessAcl) && fremovexattr(to, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    if (fchmod(to, old.st_mode & 07777) != 0) return false;
    if (!CarryInodeFlags(from, to)) return false;
    for (std::size_t at = 0; at < names.size(); at += std::string(&names[at]).size() + 1) {
        const char* name = &names[at];
        const std::optional<std::string> value = Attribute(from, name);
        if (!value) return false;
        if (std::string(name) == kCapabilities) {
            capabilities = value;
        } else if (fsetxattr(to, name, value->data(), value->size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Writes beside the target and renames over it. False, with nothing left behind, when the new
// file cannot be made in the folder or cannot carry the old one's owner and attributes.
bool ReplaceByRename(const Place& place, int oldFd, const struct stat& old, const std::string& bytes) {
    Beside temp(place);
    if (temp.Fd() < 0) return false;
    std::optional<std::string> capabilities;
    if (!CarryOver(oldFd, temp.Fd(), old, capabilities) || !WriteAllAt(temp.Fd(), bytes)) return false;
    if (capabilities && fsetxattr(temp.Fd(), kCapabilities, capabilities->data(), capabilities->size(), 0) != 0)
        return false;
    if (fsync(temp.Fd()) != 0 || !temp.Finish(place.name, false)) return false;
    SyncFolder(place.folder.Get());
    return true;
}

// A new file under a name that does not exist yet, made beside it and renamed into place. The
// links may have been changed while it was written: the file stays only where the kernel,
// following `requested` now, finds it.
bool SaveNew(const Place& place, const std::string& requested, const std::string& bytes) {
    Beside temp(place);
    if (temp.Fd() < 0) return false;
    // Made for its owner only, it gets the permissions the umask leaves a new file.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat made;
    if (fchmod(temp.Fd(), 0666 & ~mask) != 0 || !WriteAllAt(temp.Fd(), bytes) || fsync(temp.Fd()) != 0 ||
        fstat(temp.Fd(), &made) != 0 || !temp.Finish(place.name, true))
        return false;
    const Descriptor reached(open(requested.c_str(), O_PATH | O_CLOEXEC));
    struct stat st;
    if (reached.Get() < 0 || fstat(reached.Get(), &st) != 0 || !SameFile(st, made)) {
        if (fstatat(place.folder.Get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, made))
            unlinkat(place.folder.Get(), place.name.c_str(), 0);
        return false;
    }
    SyncFolder(place.folder.Get());
    return true;
}

bool PastFileSizeLimit(std::size_t size) {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

// Puts the old content back after a failed in-place write: the bytes the write reached (all of
// them once the file was cut shorter), then the old size.
void PutBack(int fd, const std::string& old, std::size_t written, bool cut) {
    const std::size_t length = cut ? old.size() : std::min(written, old.size());
    std::size_t done = 0;
    if (length > 0) WriteAllAt(fd, old.data(), length, done);
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size != static_cast<off_t>(old.size()))
        ftruncate(fd, static_cast<off_t>(old.size()));
    fsync(fd);
}

// Writes through the existing file: its owner, attributes and other names all stay. The space is
// reserved first, without changing the size, so that a full disk or a size limit fails before the
// old content is touched; a write that fails later puts the old content back. Only a process
// ended in the middle of the write leaves a mixture of old and new.
bool ReplaceInPlace(int fd, const struct stat& old, const std::string& bytes) {
    if (PastFileSizeLimit(bytes.size()) || old.st_size > kMaxInPlaceBackup) return false;
    std::string oldBytes(static_cast<std::size_t>(old.st_size), '\0');
    if (!ReadAllAt(fd, oldBytes)) return false;
    // Reserving space or writing removes the file's capabilities; they are set again afterwards
    // where we may (the kernel takes them from whoever writes without the right to give them).
    const std::optional<std::string> capabilities = Attribute(fd, kCapabilities);
    auto restoreCapabilities = [&] {
        if (capabilities) fsetxattr(fd, kCapabilities, capabilities->data(), capabilities->size(), 0);
    };
    if (!bytes.empty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        restoreCapabilities();
        return false;
    }
    std::size_t written = 0;
    bool cut = false;
    bool saved = WriteAllAt(fd, bytes.data(), bytes.size(), written);
    if (saved && bytes.size() < oldBytes.size()) saved = cut = ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    saved = saved && fsync(fd) == 0;
    if (!saved) PutBack(fd, oldBytes, written, cut);
    restoreCapabilities();
    return saved;
}

}  // namespace

bool SaveFile(const std::string& requestedPath, const std::string& bytes) {
    // The kernel follows the links first, under the rules it applies to this user: a link it
    // would not follow (fs.protected_symlinks, a nosymfollow mount) ends the save here, as does a
    // loop. What it reaches must be a regular file, or nothing yet.
    const Descriptor reached(open(requestedPath.c_str(), O_PATH | O_CLOEXEC));
    struct stat target;
    if (reached.Get() >= 0) {
        if (fstat(reached.Get(), &target) != 0 || !S_ISREG(target.st_mode)) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    // The same links read here give the folder to write beside and the name to rename over; what
    // they name now must be what the kernel reached.
    Place place;
    std::optional<struct stat> named;
    if (!FindFinalName(requestedPath, place, named)) return false;
    if (reached.Get() < 0) return !named && SaveNew(place, requestedPath, bytes);
    if (!named || !SameFile(*named, target)) return false;

    // Opening it for writing is the one true test of whether we may write it (root may, whatever
    // its permissions say; a read-only file system forbids it to everyone). Read as well, to put
    // the old content back should an in-place write fail.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor old(openat(place.folder.Get(), place.name.c_str(), O_RDWR | flags));
    const bool readable = old.Get() >= 0;
    if (!readable && errno == EACCES) old.Reset(openat(place.folder.Get(), place.name.c_str(), O_WRONLY | flags));
    if (old.Get() < 0) return false;
    struct stat st;
    if (fstat(old.Get(), &st) != 0 || !S_ISREG(st.st_mode) || !SameFile(st, target)) return false;
    if (st.st_nlink == 1 && ReplaceByRename(place, old.Get(), st, bytes)) return true;
    return readable && ReplaceInPlace(old.Get(), st, bytes);
}

void FailWritesPastTheSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace plat
