#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/FileSave.h"
#include "support/TempFolder.h"

namespace {

using namespace testfiles;

const std::string kNew = "new picture";
const Bytes kOld{'o', 'l', 'd'};
constexpr uid_t kNobody = 65534;
constexpr uid_t kStranger = 12345;

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[512];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(n));
}

// An ACL as the kernel stores it in system.posix_acl_access or _default.
struct AclEntry {
    std::uint16_t tag, perm;
    std::uint32_t id;
};
constexpr std::uint16_t kAclOwner = 0x01, kAclUser = 0x02, kAclGroup = 0x04, kAclMask = 0x10, kAclOthers = 0x20;
constexpr std::uint32_t kAclNoId = 0xFFFFFFFF;

std::string AclBytes(std::initializer_list<AclEntry> entries) {
    const std::uint32_t version = 2;
    std::string bytes(reinterpret_cast<const char*>(&version), 4);
    for (const AclEntry& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    return bytes;
}

// Owner rw-, user 12345 r--, group r--, mask rw-, others ---.
std::string AccessAcl() {
    return AclBytes({{kAclOwner, 6, kAclNoId}, {kAclUser, 4, kStranger}, {kAclGroup, 4, kAclNoId},
                     {kAclMask, 6, kAclNoId}, {kAclOthers, 0, kAclNoId}});
}

// Runs `save` in a child process as the ordinary user `nobody` (the test runs as root) and
// returns whether it reported success; nothing when the child could not become that user.
std::optional<bool> AsNobody(const std::function<bool()>& save) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(10);
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 10)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// What a test's child process reports with its exit status.
constexpr int kSaved = 0, kRefused = 1, kCannot = 2;

// Runs `body` in a child process and returns its wait status, so that whatever the body changes
// of its process (limits, signal handling, mounts, system call filters) ends with it.
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return status;
}

bool Exited(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

std::string Described(int status) {
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        return code == kSaved ? "saved" : code == kRefused ? "refused" : "exit status " + std::to_string(code);
    }
    return "wait status " + std::to_string(status);
}

// Makes every later call of the system call `number` in this process fail with `error`, as a
// failing or full disk would make it fail. False where the kernel filters no system calls.
bool FailEveryCall(long number, int error) {
#if defined(__x86_64__)
    const std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    const std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A file's inode flags (chattr), or nothing where its file system keeps none.
std::optional<int> InodeFlags(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    const bool got = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    if (!got) return std::nullopt;
    return flags;
}

bool SetInodeFlags(const std::string& path, int flags) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool set = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    return set;
}

std::string LinkText(const std::string& path) {
    std::string text(4096, '\0');
    const ssize_t n = readlink(path.c_str(), &text[0], text.size());
    return n < 0 ? "<not a link>" : text.substr(0, static_cast<std::size_t>(n));
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Things that are not regular files, named directly and through a link with a picture's name:
// nothing is written into them or in their place.
TEST(SaveFile, RefusesWhatIsNotARegularFileEvenThroughALink) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0666), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> specials = {"fifo", "socket"};
    // Only root may make a device node; the null device's numbers make a harmless one.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod((folder / "nulldev").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        specials.push_back("nulldev");
    }
    for (const std::string& name : specials) {
        ASSERT_EQ(symlink(name.c_str(), (folder / (name + ".png")).c_str()), 0);
        const mode_t type = Stat(folder / name).st_mode & S_IFMT;
        EXPECT_FALSE(plat::SaveFile(folder / name, kNew)) << name;
        EXPECT_FALSE(plat::SaveFile(folder / (name + ".png"), kNew)) << name << " through a link";
        EXPECT_EQ(Stat(folder / name).st_mode & S_IFMT, type) << name << " was replaced";
        EXPECT_TRUE(S_ISLNK(Stat(folder / (name + ".png")).st_mode)) << name << ".png";
    }
    close(sock);
    EXPECT_EQ(folder.Entries().size(), specials.size() * 2) << "something was left beside them";
    if (geteuid() != 0) GTEST_SKIP() << "the device node case needs root (mknod)";
}

// Every name of a hard-linked file sees the new content; both stay one file.
TEST(SaveFile, AHardLinkedFileIsWrittenThroughForAllItsNames) {
    TempFolder folder;
    WriteAll(folder / "plot.png", kOld);
    ASSERT_EQ(link((folder / "plot.png").c_str(), (folder / "other-name.png").c_str()), 0);
    ASSERT_TRUE(plat::SaveFile(folder / "plot.png", kNew));
    EXPECT_EQ(Text(ReadAll(folder / "plot.png")), kNew);
    EXPECT_EQ(Text(ReadAll(folder / "other-name.png")), kNew);
    EXPECT_EQ(Stat(folder / "plot.png").st_ino, Stat(folder / "other-name.png").st_ino);
    EXPECT_EQ(Stat(folder / "plot.png").st_nlink, 2u);
    EXPECT_EQ(folder.Entries().size(), 2u);
}

// The replaced file keeps its extended attributes and its ACL, whose group entry stays r--
// (the permission bits show the mask, rw-, which must not become the group's).
TEST(SaveFile, AReplacedFileKeepsItsAclAndExtendedAttributes) {
    TempFolder folder;
    const std::string path = folder / "plot.png";
    WriteAll(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string acl = AccessAcl();
    if (setxattr(path.c_str(), "user.origin", "camera", 6, 0) != 0 ||
        setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes or ACLs";
    const mode_t modeWithAcl = Stat(path).st_mode & 07777;

    ASSERT_TRUE(plat::SaveFile(path, kNew));
    EXPECT_EQ(Text(ReadAll(path)), kNew);
    EXPECT_EQ(Attribute(path, "user.origin"), "camera");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(Stat(path).st_mode & 07777, modeWithAcl);
    EXPECT_EQ(folder.Entries().size(), 1u);
}

// Root saving over another user's file leaves it that user's, with its permissions.
TEST(SaveFile, RootReplacingAnotherUsersFileKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the file another owner";
    TempFolder folder;
    const std::string path = folder / "plot.png";
    WriteAll(path, kOld);
    ASSERT_EQ(chown(path.c_str(), kStranger, kStranger), 0);
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    ASSERT_TRUE(plat::SaveFile(path, kNew));
    EXPECT_EQ(Text(ReadAll(path)), kNew);
    const struct stat st = Stat(path);
    EXPECT_EQ(st.st_uid, kStranger);
    EXPECT_EQ(st.st_gid, kStranger);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// An ordinary user may write a file that the folder would not let them replace: a file of their
// own in a folder they may not write, another's file they may write in a folder of theirs (it
// stays the other's), and another's file they may write in a sticky folder they do not own.
TEST(SaveFile, AFileTheUserMayWriteIsWrittenWhereverItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files and folders of other owners";
    TempFolder top;
    ASSERT_EQ(chmod(top.Path().c_str(), 0755), 0);
    struct Case {
        const char* what;
        const char* folder;
        mode_t folderMode;
        uid_t folderOwner, fileOwner;
        mode_t fileMode;
    };
    const Case cases[] = {
        {"own file in a read-only folder", "read-only", 0555, kNobody, kNobody, 0644},
        {"another's group-writable file", "own", 0755, kNobody, kStranger, 0666},
        {"another's file in a sticky folder", "sticky", 01777, kStranger, kStranger, 0666},
    };
    for (const Case& c : cases) {
        const std::string folder = top / c.folder, path = folder + "/plot.png";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        WriteAll(path, kOld);
        ASSERT_EQ(chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

        const std::optional<bool> saved = AsNobody([&] { return plat::SaveFile(path, kNew); });
        ASSERT_TRUE(saved.has_value()) << "could not become an ordinary user";
        EXPECT_TRUE(*saved) << c.what;
        EXPECT_EQ(Text(ReadAll(path)), kNew) << c.what;
        const struct stat st = Stat(path);
        EXPECT_EQ(st.st_uid, c.fileOwner) << c.what;
        EXPECT_EQ(st.st_mode & 07777, c.fileMode) << c.what;
        std::size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(folder)) entries += !entry.path().empty();
        EXPECT_EQ(entries, 1u) << c.what << ": something was left beside the file";
    }
}

// A save written in place that cannot get its space fails before the old content is touched:
// the file-size limit stands for a full disk, and the hard link forces writing in place.
TEST(SaveFile, AnInPlaceSaveThatRunsOutOfSpaceKeepsTheOldContent) {
    TempFolder folder;
    const std::string path = folder / "plot.png";
    const Bytes old(3000, 0x5A);
    WriteAll(path, old);
    ASSERT_EQ(link(path.c_str(), (folder / "other-name.png").c_str()), 0);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = plat::SaveFile(path, std::string(8192, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(folder.Entries().size(), 2u);
}

// A link is followed to the name it holds, which gets the content (made when missing), and stays
// a link. Relative links are followed from their own folder one at a time, as the kernel does, so
// a chain whose joined text would be longer than a path may be is followed too.
TEST(SaveFile, ALinkIsFollowedToItsTargetAndStaysALink) {
    TempFolder folder;
    ASSERT_EQ(mkdir((folder / "deep").c_str(), 0755), 0);
    const std::string dots = Repeated("./", 1500);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, text; the first is saved
        const char* target;
        bool exists;
    };
    const Case cases[] = {
        {"a link to a file", {{"a.png", "target.png"}}, "target.png", true},
        {"a link to a missing name", {{"b.png", "deep/made.png"}}, "deep/made.png", false},
        {"two relative links of 3000 characters",
         {{"c.png", dots + "deep/hop.png"}, {"deep/hop.png", dots + "../long.png"}}, "long.png", true},
    };
    for (const Case& c : cases) {
        if (c.exists) WriteAll(folder / c.target, kOld);
        for (const auto& link : c.links) ASSERT_EQ(symlink(link.second.c_str(), (folder / link.first).c_str()), 0);
        EXPECT_TRUE(plat::SaveFile(folder / c.links.front().first, kNew)) << c.what;
        EXPECT_EQ(Text(ReadAll(folder / c.target)), kNew) << c.what;
        for (const auto& link : c.links) EXPECT_EQ(LinkText(folder / link.first), link.second) << c.what;
    }
    EXPECT_EQ(folder.Entries().size(), 6u) << "something was left beside the files";
}

// Where the kernel would not follow a link for this user, a save does not follow it either: the
// file it names keeps its content, a missing name is not made, and the link stays. Root makes,
// in `folder` (with `folderMode`), a link owned by `linkOwner` to a private file of its own and
// one to a missing name beside that file, then saves through each in a child process, once
// `refusingKernel` has had the kernel refuse such links there. Returns why the kernel could not
// be made to refuse them, or nothing.
std::optional<std::string> ExpectLinksTheKernelRefusesNotFollowed(mode_t folderMode, uid_t linkOwner,
                                                                 const std::function<bool(const std::string&)>& refusingKernel) {
    TempFolder top;
    EXPECT_EQ(chmod(top.Path().c_str(), 0755), 0);
    const std::string closed = top / "closed", important = closed + "/important.conf", missing = closed + "/new.conf";
    const std::string folder = top / "links", toFile = folder + "/plot.png", toMissing = folder + "/new.png";
    EXPECT_EQ(mkdir(closed.c_str(), 0700), 0);
    WriteAll(important, kOld);
    EXPECT_EQ(chmod(important.c_str(), 0600), 0);
    EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(chmod(folder.c_str(), folderMode), 0);
    EXPECT_EQ(symlink(important.c_str(), toFile.c_str()), 0);
    EXPECT_EQ(symlink(missing.c_str(), toMissing.c_str()), 0);
    EXPECT_EQ(lchown(toFile.c_str(), linkOwner, linkOwner), 0);
    EXPECT_EQ(lchown(toMissing.c_str(), linkOwner, linkOwner), 0);

    const int status = InChild([&] {
        if (!refusingKernel(folder)) return kCannot;
        for (const std::string& link : {toFile, toMissing}) {
            // The kernel's own verdict first: a link it follows here would prove nothing.
            if (open(link.c_str(), O_PATH | O_CLOEXEC) >= 0 || errno == ENOENT) return kCannot;
            if (plat::SaveFile(link, kNew)) return kSaved;
        }
        return kRefused;
    });
    if (Exited(status, kCannot)) return "the kernel here follows such links";
    EXPECT_TRUE(Exited(status, kRefused)) << Described(status);
    EXPECT_EQ(ReadAll(important), kOld);
    EXPECT_EQ(Stat(important).st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(LinkText(toFile), important);
    EXPECT_EQ(LinkText(toMissing), missing);
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) entries += !entry.path().empty();
    EXPECT_EQ(entries, 2u) << "something was left beside the links";
    return std::nullopt;
}

// No link on a file system mounted nosymfollow is followed by the kernel: here a bind mount of
// the links' folder, in a private mount namespace.
TEST(SaveFile, ALinkOnANoSymFollowMountIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount";
    const std::optional<std::string> cannot = ExpectLinksTheKernelRefusesNotFollowed(0755, 0, [](const std::string& folder) {
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_NOSYMFOLLOW, nullptr) == 0;
    });
    if (cannot) GTEST_SKIP() << *cannot << ": it needs a private mount namespace and nosymfollow (Linux 5.10)";
}

// Under fs.protected_symlinks = 1 (Debian's default) the kernel does not follow, for root, a link
// that another user put into a sticky world-writable folder (as /tmp is).
TEST(SaveFile, AnotherUsersLinkInAStickyFolderIsNotFollowedWhereTheKernelProtectsIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a link another owner";
    const std::optional<std::string> cannot = ExpectLinksTheKernelRefusesNotFollowed(01777, kStranger, [](const std::string&) {
        std::ifstream setting("/proc/sys/fs/protected_symlinks");
        int value = 0;
        return (setting >> value) && value == 1;
    });
    if (cannot) GTEST_SKIP() << *cannot << ": it needs fs.protected_symlinks = 1, a setting of the whole machine";
}

// A folder's default ACL is for new files: a replaced file keeps exactly the permissions and the
// ACL it had, without an ACL of the folder's making when it had none.
TEST(SaveFile, AReplacedFileTakesNoAclFromItsFolder) {
    TempFolder folder;
    const std::string inherited = AclBytes({{kAclOwner, 7, kAclNoId}, {kAclUser, 6, kNobody}, {kAclGroup, 5, kAclNoId},
                                            {kAclMask, 7, kAclNoId}, {kAclOthers, 5, kAclNoId}});
    if (setxattr(folder.Path().c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no ACLs";
    for (const bool ownAcl : {false, true}) {
        const std::string path = folder / (ownAcl ? "with-acl.png" : "without-acl.png");
        const char* what = ownAcl ? "a file with an ACL of its own" : "a file without an ACL";
        WriteAll(path, kOld);
        const std::string acl = AccessAcl();
        if (ownAcl) {
            ASSERT_EQ(chmod(path.c_str(), 0640), 0);
            ASSERT_EQ(setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
        } else {
            ASSERT_EQ(removexattr(path.c_str(), "system.posix_acl_access"), 0) << "no ACL inherited";
            ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        }
        const std::string aclBefore = Attribute(path, "system.posix_acl_access");
        const mode_t modeBefore = Stat(path).st_mode & 07777;

        ASSERT_TRUE(plat::SaveFile(path, kNew)) << what;
        EXPECT_EQ(Text(ReadAll(path)), kNew) << what;
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore) << what;
        EXPECT_EQ(Stat(path).st_mode & 07777, modeBefore) << what;
    }
    EXPECT_EQ(folder.Entries().size(), 2u);
}

// The flags chattr sets (no dump, no access times) stay with a replaced file, and those that its
// folder hands every new file are not added to it.
TEST(SaveFile, AReplacedFileKeepsExactlyItsInodeFlags) {
    constexpr int kFlags = FS_NODUMP_FL | FS_NOATIME_FL;
    TempFolder top;
    struct Case {
        const char* what;
        int fileFlags, folderFlags;
    };
    const Case cases[] = {{"a file with flags of its own", kFlags, 0}, {"a file in a folder with flags", 0, kFlags}};
    for (const Case& c : cases) {
        const std::string folder = top / (c.fileFlags ? "own" : "inherited"), path = folder + "/plot.png";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        WriteAll(path, kOld);
        const std::optional<int> fileFlags = InodeFlags(path), folderFlags = InodeFlags(folder);
        if (!fileFlags || !folderFlags || !SetInodeFlags(path, (*fileFlags & ~kFlags) | c.fileFlags) ||
            !SetInodeFlags(folder, (*folderFlags & ~kFlags) | c.folderFlags))
            GTEST_SKIP() << "the temporary folder's file system has no inode flags (chattr +d +A)";

        ASSERT_TRUE(plat::SaveFile(path, kNew)) << c.what;
        EXPECT_EQ(Text(ReadAll(path)), kNew) << c.what;
        EXPECT_EQ(InodeFlags(path).value_or(-1) & kFlags, c.fileFlags) << c.what;
        SetInodeFlags(folder, *folderFlags & ~kFlags);
    }
}

// A file's capabilities survive the save, though the kernel removes them whenever the file is
// written: whether it is renamed into place or written in place (a hard-linked one).
TEST(SaveFile, AReplacedFileKeepsItsCapabilities) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a file capabilities";
    // Revision 2, effective, permitted: CAP_NET_BIND_SERVICE.
    const std::uint32_t raw[] = {0x02000001, 1u << 10, 0, 0, 0};
    const std::string caps(reinterpret_cast<const char*>(raw), sizeof raw);
    TempFolder folder;
    for (const bool linked : {false, true}) {
        const std::string path = folder / (linked ? "linked.png" : "single.png");
        const char* what = linked ? "a hard-linked file" : "a file with one name";
        WriteAll(path, kOld);
        if (linked) {
            ASSERT_EQ(link(path.c_str(), (folder / "other-name.png").c_str()), 0);
        }
        if (setxattr(path.c_str(), "security.capability", caps.data(), caps.size(), 0) != 0)
            GTEST_SKIP() << "the temporary folder's file system keeps no capabilities";
        ASSERT_TRUE(plat::SaveFile(path, kNew)) << what;
        EXPECT_EQ(Text(ReadAll(path)), kNew) << what;
        EXPECT_EQ(Attribute(path, "security.capability"), caps) << what;
    }
    EXPECT_EQ(folder.Entries().size(), 3u);
}

// A save past the file-size limit (ulimit -f) fails like any other write error once the program
// has asked for that at start-up: the process goes on, every old file keeps its content, and no
// temporary file is left. A new name, a file renamed over and a file written in place.
TEST(SaveFile, ASavePastTheFileSizeLimitFailsAndTheProcessGoesOn) {
    TempFolder folder;
    WriteAll(folder / "single.png", kOld);
    WriteAll(folder / "linked.png", kOld);
    ASSERT_EQ(link((folder / "linked.png").c_str(), (folder / "other-name.png").c_str()), 0);
    const int status = InChild([&] {
        plat::FailWritesPastTheSizeLimit();
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannot;
        limit.rlim_cur = 4096;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannot;
        bool anySaved = false;
        for (const char* name : {"new.png", "single.png", "linked.png"})
            anySaved = plat::SaveFile(folder / name, std::string(8192, 'n')) || anySaved;
        return anySaved ? kSaved : kRefused;
    });
    ASSERT_FALSE(Exited(status, kCannot)) << "could not lower the file-size limit";
    EXPECT_TRUE(Exited(status, kRefused)) << Described(status);
    EXPECT_EQ(ReadAll(folder / "single.png"), kOld);
    EXPECT_EQ(ReadAll(folder / "linked.png"), kOld);
    EXPECT_EQ(folder.Entries().size(), 3u) << "something was left beside the files";
}

// An in-place save (the hard link forces it) that fails at any step puts the old bytes back: the
// file keeps its old content and size exactly. The step's system call fails in a child process,
// as it would on a failing or full disk.
TEST(SaveFile, AFailedInPlaceSaveLeavesTheOldContentAndSize) {
    struct Case {
        const char* what;
        long call;
        int error;
        std::size_t oldSize, newSize;
    };
    const Case cases[] = {
        {"writing", SYS_pwrite64, EIO, 13, 28905},
        {"cutting off the old tail", SYS_ftruncate, EIO, 30000, 20000},
        {"syncing a longer file", SYS_fsync, EIO, 13, 20000},
        {"syncing a shorter file", SYS_fsync, EIO, 30000, 20000},
        {"reserving the space", SYS_fallocate, ENOSPC, 13, 20000},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder / "plot.png";
        Bytes old(c.oldSize);
        for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>('a' + i % 26);
        WriteAll(path, old);
        ASSERT_EQ(link(path.c_str(), (folder / "other-name.png").c_str()), 0);
        const int status = InChild([&] {
            if (!FailEveryCall(c.call, c.error)) return kCannot;
            return plat::SaveFile(path, std::string(c.newSize, 'n')) ? kSaved : kRefused;
        });
        if (Exited(status, kCannot)) GTEST_SKIP() << "this kernel cannot make a system call fail (seccomp)";
        EXPECT_TRUE(Exited(status, kRefused)) << c.what << ": " << Described(status);
        const Bytes now = ReadAll(path);
        EXPECT_EQ(now.size(), old.size()) << c.what;
        EXPECT_TRUE(now == old) << c.what << ": the old content changed";
        EXPECT_EQ(Stat(path).st_nlink, 2u) << c.what;
        EXPECT_EQ(folder.Entries().size(), 2u) << c.what << ": something was left beside the file";
    }
}

}  // namespace
