#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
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

// An access ACL as the kernel stores it: owner rw-, user 12345 r--, group r--, mask rw-,
// others ---.
std::string AccessAcl() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t version = 2, none = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, 6, none}, {0x02, 4, kStranger}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    std::string bytes(reinterpret_cast<const char*>(&version), 4);
    bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return bytes;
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

}  // namespace
