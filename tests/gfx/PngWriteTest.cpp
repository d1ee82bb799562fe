#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "gfx/PngFile.h"
#include "PngTestSupport.h"

namespace {

using namespace pngtest;

gfx::Image NoiseImage(int width, int height, unsigned seed) {
    gfx::Image image;
    image.width = width;
    image.height = height;
    std::mt19937 random(seed);
    for (int i = 0; i < width * height * 4; ++i) image.rgba.push_back(static_cast<std::uint8_t>(random()));
    image.id = gfx::Image::NextId();
    return image;
}

// Smooth and repetitive, so compression levels make a visible difference.
gfx::Image GradientImage(int width, int height) {
    gfx::Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgba.insert(image.rgba.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 255});
    return image;
}

// The FLEVEL field of the zlib stream at the start of the first IDAT: 0 for levels 0-1,
// 1 for 2-5, 2 for 6, 3 for 7-9.
int ZlibLevelClass(const Bytes& file) {
    const size_t idat = ChunkData(file, "IDAT");
    return idat ? file[idat + 1] >> 6 : -1;
}

TEST(WritePng, PixelsRoundTripAsNonInterlacedRgba8) {
    TempFolder folder;
    const gfx::Image image = NoiseImage(37, 23, 1);  // odd sizes, every alpha value mixed in
    const std::string path = folder / "plot.png";
    ASSERT_TRUE(gfx::WritePng(image, path, 5));

    const Bytes file = ReadAll(path);
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian32(file, 16), 37u);
    EXPECT_EQ(BigEndian32(file, 20), 23u);
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 6) << "colour type RGBA";
    EXPECT_EQ(file[28], 0) << "interlace";

    const gfx::Image back = gfx::ReadPng(path);
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 23);
    EXPECT_TRUE(back.rgba == image.rgba);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plot.png"}) << "no temporary file left";
}

TEST(WritePng, CompressionLevelIsHonouredAndClamped) {
    TempFolder folder;
    const gfx::Image image = GradientImage(200, 120);
    struct Case {
        int level;
        int zlibClass;
    };
    const Case cases[] = {{0, 0}, {5, 1}, {6, 2}, {9, 3}, {-4, 0}, {42, 3}};
    std::vector<Bytes> files;
    for (const Case& c : cases) {
        const std::string path = folder / ("level" + std::to_string(c.level) + ".png");
        ASSERT_TRUE(gfx::WritePng(image, path, c.level)) << c.level;
        files.push_back(ReadAll(path));
        EXPECT_EQ(ZlibLevelClass(files.back()), c.zlibClass) << "level " << c.level;
        EXPECT_EQ(gfx::ReadPng(path).rgba, image.rgba) << "level " << c.level;
    }
    EXPECT_GT(files[0].size(), 200u * 120 * 4) << "level 0 stores the data uncompressed";
    EXPECT_LT(files[1].size() * 4, files[0].size()) << "level 5 compresses";
    EXPECT_EQ(files[4], files[0]) << "levels below 0 act as 0";
    EXPECT_EQ(files[5], files[3]) << "levels above 9 act as 9";
}

TEST(WritePng, ReplacesAnExistingFileKeepingItsPermissions) {
    TempFolder folder;
    const std::string path = folder / "plot.png";
    WriteAll(path, Bytes{'o', 'l', 'd'});
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const gfx::Image image = NoiseImage(5, 4, 2);
    ASSERT_TRUE(gfx::WritePng(image, path, 5));
    EXPECT_EQ(gfx::ReadPng(path).rgba, image.rgba);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets the usual permissions, not the private ones of a temporary file.
    const mode_t mask = umask(022);
    ASSERT_TRUE(gfx::WritePng(image, folder / "new.png", 5));
    umask(mask);
    ASSERT_EQ(stat((folder / "new.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(WritePng, WritesThroughASymbolicLinkAndIntoTheWorkingDirectory) {
    TempFolder folder;
    const gfx::Image image = NoiseImage(3, 3, 3);
    fs::create_directory(folder.Path() / "real");
    WriteAll(folder / "real/target.png", Bytes{'x'});
    fs::create_symlink("real/target.png", folder.Path() / "link.png");
    ASSERT_TRUE(gfx::WritePng(image, folder / "link.png", 5));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.png"));
    EXPECT_EQ(gfx::ReadPng(folder / "real/target.png").rgba, image.rgba);

    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    const bool written = gfx::WritePng(image, "bare.png", 5);
    fs::current_path(before);
    EXPECT_TRUE(written);
    EXPECT_EQ(gfx::ReadPng(folder / "bare.png").rgba, image.rgba);
}

// A link whose target is missing is written through, the shell's way, and stays a link; links
// that lead back to themselves are refused and left as they were.
TEST(WritePng, DanglingLinksAreWrittenThroughAndLoopsRefused) {
    TempFolder folder;
    const gfx::Image image = NoiseImage(4, 3, 9);
    fs::create_directory(folder.Path() / "sub");
    fs::create_symlink("sub/later.png", folder.Path() / "dangling.png");
    fs::create_symlink(folder / "chain2.png", folder.Path() / "chain1.png");
    fs::create_symlink("dangling.png", folder.Path() / "chain2.png");
    fs::create_symlink("loop.png", folder.Path() / "loop.png");
    fs::create_symlink("pong.png", folder.Path() / "ping.png");
    fs::create_symlink("ping.png", folder.Path() / "pong.png");

    ASSERT_TRUE(gfx::WritePng(image, folder / "chain1.png", 5));
    for (const char* link : {"chain1.png", "chain2.png", "dangling.png"})
        EXPECT_TRUE(fs::is_symlink(folder.Path() / link)) << link;
    EXPECT_EQ(gfx::ReadPng(folder / "sub/later.png").rgba, image.rgba);

    for (const char* loop : {"loop.png", "ping.png"}) {
        EXPECT_FALSE(gfx::WritePng(image, folder / loop, 5)) << loop;
        EXPECT_TRUE(fs::is_symlink(folder.Path() / loop)) << loop;
    }
    EXPECT_EQ(fs::read_symlink(folder.Path() / "ping.png"), "pong.png");
    EXPECT_EQ(folder.Entries().size(), 7u) << "nothing created beside the links";
}

// Files the user may not write are refused although the folder would let the rename replace
// them. Root may write anything, so the saves run in a child process as an ordinary user.
TEST(WritePng, FilesTheUserMayNotWriteAreRefusedAndKeptUnchanged) {
    TempFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    const uid_t nobody = 65534;
    const std::string readOnly = folder / "read-only.png", othersFile = folder / "others.png";
    const Bytes old{'o', 'l', 'd'};
    WriteAll(readOnly, old);
    WriteAll(othersFile, old);
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(chmod(othersFile.c_str(), 0644), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(readOnly.c_str(), nobody, nobody), 0);  // the user's own, but read-only
    } else if (getuid() == nobody) {
        GTEST_SKIP() << "runs as the user it would need as the other owner";
    }
    // Run by an ordinary user, "others.png" is that user's own, so only the read-only case holds.

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(10);
        const gfx::Image image = NoiseImage(4, 4, 10);
        int failures = 0;
        if (gfx::WritePng(image, readOnly, 5)) failures |= 1;
        if (geteuid() == nobody && gfx::WritePng(image, othersFile, 5)) failures |= 2;
        // A file of its own in the same folder is still written.
        if (!gfx::WritePng(image, folder / "own.png", 5)) failures |= 4;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 10) << "could not become an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a read-only file was replaced";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "another owner's file was replaced";
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "a file of one's own could not be written";
    EXPECT_EQ(ReadAll(readOnly), old);
    EXPECT_EQ(ReadAll(othersFile), old);
    struct stat st;
    ASSERT_EQ(stat(readOnly.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    std::vector<std::string> entries = folder.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"others.png", "own.png", "read-only.png"}));
}

TEST(WritePng, RefusesImagesThatAreEmptyOrShortOfPixels) {
    TempFolder folder;
    gfx::Image empty;
    gfx::Image shortOfPixels = NoiseImage(4, 4, 4);
    shortOfPixels.rgba.resize(4 * 4 * 4 - 1);
    gfx::Image negative = NoiseImage(2, 2, 5);
    negative.width = -2;
    for (const gfx::Image* image : {&empty, &shortOfPixels, &negative})
        EXPECT_FALSE(gfx::WritePng(*image, folder / "x.png", 5));
    EXPECT_TRUE(folder.Entries().empty());
}

// Places that cannot take the file, for root as well as for anyone else.
TEST(WritePng, UnwritableDestinationsFailAndLeaveNothingBehind) {
    TempFolder folder;
    const gfx::Image image = NoiseImage(8, 8, 6);
    fs::create_directory(folder.Path() / "taken.png");
    WriteAll(folder / "taken.png/inside", Bytes{'k'});  // rename cannot replace a full folder

    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing folder", folder / "no/such/folder/plot.png"},
        {"proc file system", "/proc/self/plot.png"},
        {"target is a folder", folder / "taken.png"},
        {"path ends in a slash", folder / "plot/"},
        {"empty path", ""},
    };
    for (const Case& c : cases) EXPECT_FALSE(gfx::WritePng(image, c.path, 5)) << c.what;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken.png"});
    EXPECT_EQ(ReadAll(folder / "taken.png/inside"), Bytes{'k'});
}

// The folder would not let a new file take the old one's place, but the file itself may be
// written: it is written in place.
TEST(WritePng, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders (FileSaveTest covers it as nobody)";
    TempFolder folder;
    const std::string path = folder / "plot.png";
    WriteAll(path, Bytes{'o', 'l', 'd'});
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const gfx::Image image = NoiseImage(8, 8, 7);
    EXPECT_TRUE(gfx::WritePng(image, path, 5));
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(gfx::ReadPng(path).rgba, image.rgba);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plot.png"});
}

// A disk that fills up half way: the file-size limit stops the write after a few kilobytes
// whoever runs the test. The old file must survive byte for byte and no temporary may remain.
TEST(WritePng, WriteThatRunsOutOfSpaceKeepsTheOldFileIntact) {
    TempFolder folder;
    const std::string path = folder / "plot.png";
    const Bytes old(3000, 0x5A);
    WriteAll(path, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);  // the failed write reports EFBIG instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = gfx::WritePng(NoiseImage(64, 64, 8), path, 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plot.png"});
}

}  // namespace
