#include "platform/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

namespace plat {

namespace {

// The file a save really writes: a symbolic link is followed to the name it holds, as the shell's
// ">" would, so the link stays and its target gets the content, even when that target does not
// exist yet. Fails on a chain of links that never ends (a loop).
bool ResolveLinks(const std::string& requested, std::string& target) {
    // The kernel's own limit on links followed in one path.
    constexpr int kMaxLinks = 40;
    std::string path = requested;
    for (int links = 0;; ++links) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        if (links == kMaxLinks) return false;
        std::string next(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(path.c_str(), &next[0], next.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= next.size()) return false;
        next.resize(static_cast<std::size_t>(length));
        const auto slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
}

bool WriteAllAt(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A temporary file beside the target, removed again unless it was renamed into place.
class Beside {
public:
    Beside(const std::string& folder, const std::string& name)
        // The temporary name must stay within the file-name limit even for a long target name.
        : path_(folder + "." + name.substr(0, NAME_MAX - 16) + ".XXXXXX") {
        fd_ = mkostemp(&path_[0], O_CLOEXEC);
        made_ = fd_ >= 0;
    }
    ~Beside() {
        if (fd_ >= 0) close(fd_);
        if (made_ && !kept_) unlink(path_.c_str());
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    int Fd() const { return fd_; }
    bool Finish(const std::string& target) {
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed || std::rename(path_.c_str(), target.c_str()) != 0) return false;
        kept_ = true;
        return true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool made_ = false;
    bool kept_ = false;
};

// Gives the new file everything of the old one's that a reader or its owner would miss: owner,
// group, permissions, then the extended attributes (the ACL among them, which comes last so that
// the permissions set before do not narrow its mask). False when any of it cannot be carried.
bool CarryOver(int from, int to, const struct stat& old) {
    if (fchown(to, old.st_uid, old.st_gid) != 0) return false;
    if (fchmod(to, old.st_mode & 07777) != 0) return false;
    const ssize_t listSize = flistxattr(from, nullptr, 0);
    if (listSize < 0) return errno == ENOTSUP;
    std::vector<char> names(static_cast<std::size_t>(listSize) + 1, '\0');
    const ssize_t got = flistxattr(from, names.data(), names.size() - 1);
    if (got < 0 || got > listSize) return false;
    for (const char* name = names.data(); name < names.data() + got; name += std::string(name).size() + 1) {
        const ssize_t valueSize = fgetxattr(from, name, nullptr, 0);
        if (valueSize < 0) return false;
        std::vector<char> value(static_cast<std::size_t>(valueSize) + 1);
        const ssize_t length = fgetxattr(from, name, value.data(), value.size());
        if (length < 0 || length > valueSize) return false;
        if (fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) return false;
    }
    return true;
}

// Writes beside the target and renames over it. False, with nothing left behind, when the new
// file cannot be made in the folder or cannot carry the old one's owner and attributes.
bool ReplaceByRename(const std::string& folder, const std::string& name, const std::string& path,
                     int oldFd, const struct stat* old, const std::string& bytes) {
    Beside temp(folder, name);
    if (temp.Fd() < 0) return false;
    if (old) {
        if (!CarryOver(oldFd, temp.Fd(), *old)) return false;
    } else {
        // mkstemp alone would leave it readable by its owner only.
        const mode_t mask = umask(0);
        umask(mask);
        if (fchmod(temp.Fd(), 0666 & ~mask) != 0) return false;
    }
    if (!WriteAllAt(temp.Fd(), bytes) || fsync(temp.Fd()) != 0) return false;
    if (!temp.Finish(path)) return false;
    SyncFolder(folder);
    return true;
}

// Writes through the existing file: its owner, attributes and other names all stay. The space is
// reserved first, so that a full disk or a size limit fails before the old content is touched.
bool ReplaceInPlace(int fd, const std::string& bytes) {
    if (!bytes.empty()) {
        const int reserved = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        // A file system that cannot reserve space gets the write without it.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return false;
    }
    return WriteAllAt(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool SaveFile(const std::string& requestedPath, const std::string& bytes) {
    std::string path;
    if (!ResolveLinks(requestedPath, path)) return false;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;

    struct stat before;
    if (lstat(path.c_str(), &before) != 0) {
        if (errno != ENOENT) return false;
        return ReplaceByRename(folder, name, path, -1, nullptr, bytes);
    }
    // Never open anything but a regular file for writing: opening a device can act on it, and
    // opening a FIFO can wait for a reader forever.
    if (!S_ISREG(before.st_mode)) return false;
    // Opening it for writing is the one true test of whether we may write it (root may, whatever
    // its permissions say; a read-only file system forbids it to everyone).
    Descriptor old(open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (old.Get() < 0) return false;
    struct stat st;
    if (fstat(old.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != before.st_dev ||
        st.st_ino != before.st_ino)
        return false;
    if (st.st_nlink == 1 && ReplaceByRename(folder, name, path, old.Get(), &st, bytes)) return true;
    return ReplaceInPlace(old.Get(), bytes);
}

}  // namespace plat
