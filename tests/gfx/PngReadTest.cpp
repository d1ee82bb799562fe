/*
 * Tests gfx::ReadPng on files written by Encode into a TempFolder. Each colour type and bit depth
 * must come back as 8-bit RGBA with a nonzero id, and every read gets its own id. Every truncated
 * prefix, damaged or foreign file, and path that is not a readable file must give an empty image.
 * A file is damaged by editing the bytes of SmallValidPng at offsets fixed by the PNG chunk
 * layout. A chunk with a huge length field is read in a forked child, so the child's peak memory
 * shows what the read set aside.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <random>

#include "gfx/PngFile.h"
#include "PngTestSupport.h"

namespace {

using namespace pngtest;
using Rgba = std::vector<std::uint8_t>;

struct FormatCase {
    const char* what;
    RawPng raw;
    Rgba expected;  // the RGBA bytes ReadPng must deliver
};

// Expected pixels are four bytes each, left to right and row after row.
std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    {
        RawPng r{2, 2, PNG_COLOR_TYPE_GRAY, 8};
        r.rows = {{0, 128}, {255, 7}};
        cases.push_back({"grey 8", r, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 7, 7, 7, 255}});
    }
    {
        RawPng r{3, 1, PNG_COLOR_TYPE_GRAY, 1};
        r.rows = {{0xA0}};  // 1 0 1
        // At depth 1 a set bit must become 255 and a clear bit 0.
        cases.push_back({"grey 1-bit", r, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}});
    }
    {
        RawPng r{2, 1, PNG_COLOR_TYPE_GRAY, 16};
        r.rows = {{0xFF, 0xFF, 0x12, 0x00}};
        // Samples are big-endian and reduced to 8 bits: 0xFFFF becomes 255, 0x1200 becomes 18.
        cases.push_back({"grey 16", r, {255, 255, 255, 255, 18, 18, 18, 255}});
    }
    {
        RawPng r{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8};
        r.rows = {{10, 20, 30, 0}};
        // Each pixel is a grey sample then an alpha sample; the grey is copied into R, G and B.
        cases.push_back({"grey + alpha", r, {10, 10, 10, 20, 30, 30, 30, 0}});
    }
    {
        RawPng r{2, 1, PNG_COLOR_TYPE_GRAY, 8};
        r.rows = {{50, 60}};
        r.hasKey = true;
        // Only pixels whose grey equals the key get alpha 0; here 50 stays opaque.
        r.key.gray = 60;
        cases.push_back({"grey with transparent key", r, {50, 50, 50, 255, 60, 60, 60, 0}});
    }
    {
        RawPng r{2, 1, PNG_COLOR_TYPE_RGB, 8};
        r.rows = {{1, 2, 3, 250, 251, 252}};
        cases.push_back({"RGB 8", r, {1, 2, 3, 255, 250, 251, 252, 255}});
    }
    {
        RawPng r{2, 1, PNG_COLOR_TYPE_RGB, 8};
        r.rows = {{0, 255, 0, 0, 254, 0}};
        r.hasKey = true;
        r.key.green = 255;
        // The key's red and blue stay 0 from `key{}`, so (0, 255, 0) is transparent while (0, 254,
        // 0), one step off in green, stays opaque.
        cases.push_back({"RGB with transparent key", r, {0, 255, 0, 0, 0, 254, 0, 255}});
    }
    {
        RawPng r{1, 2, PNG_COLOR_TYPE_RGB, 16};
        r.rows = {{0xFF, 0xFF, 0x00, 0x00, 0x12, 0x00}, {0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF}};
        // One column, two rows: (0xFFFF, 0, 0x1200) gives 255, 0, 18 and (0x8000, 0, 0xFFFF) gives
        // 128, 0, 255.
        cases.push_back({"RGB 16", r, {255, 0, 18, 255, 128, 0, 255, 255}});
    }
    {
        RawPng r{1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16};
        r.rows = {{0x12, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00}};
        cases.push_back({"RGBA 16", r, {18, 255, 0, 128}});
    }
    {
        RawPng r{3, 1, PNG_COLOR_TYPE_PALETTE, 8};
        r.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        r.paletteAlpha = {255, 0};  // entries past the list are opaque
        r.rows = {{0, 1, 2}};
        // Index 0 gets alpha 255, index 1 gets alpha 0, and index 2 is past the two-entry list, so
        // it is opaque.
        cases.push_back({"palette 8 with tRNS", r, {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255}});
    }
    {
        RawPng r{4, 1, PNG_COLOR_TYPE_PALETTE, 2};
        r.palette = {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
        // Four 2-bit indices fill one byte, the first pixel in the highest bits.
        r.rows = {{0x1B}};  // 0 1 2 3
        cases.push_back({"palette 2-bit", r,
                         {0, 0, 0, 255, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}});
    }
    {
        // Adam7 scatters pixels over seven passes; 9 x 9 touches all of them.
        RawPng r{9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8};
        // Rows are given in image order; libpng's png_write_image splits them into passes, so
        // ReadPng must put them back in the same order.
        r.interlaced = true;
        Rgba all;
        // A fixed seed keeps the pixels the same on every run.
        std::mt19937 random(7);
        for (int y = 0; y < 9; ++y) {
            Bytes row;
            for (int i = 0; i < 9 * 4; ++i) row.push_back(static_cast<std::uint8_t>(random()));
            all.insert(all.end(), row.begin(), row.end());
            r.rows.push_back(row);
        }
        // The expected bytes are simply the rows joined together, because 8-bit RGBA needs no
        // conversion.
        cases.push_back({"interlaced RGBA", r, all});
    }
    return cases;
}

TEST(ReadPng, EveryColourTypeAndDepthArrivesAsRgba8) {
    TempFolder folder;
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.what);
        // Every case writes to the same path, so each case overwrites the last file.
        const std::string path = folder / "in.png";
        ASSERT_TRUE(Encode(c.raw, path));
        const gfx::Image image = gfx::ReadPng(path);
        EXPECT_EQ(image.width, c.raw.width);
        EXPECT_EQ(image.height, c.raw.height);
        EXPECT_EQ(image.rgba, c.expected);
        // A nonzero id marks a read that succeeded.
        EXPECT_NE(image.id, 0u);
    }
}

TEST(ReadPng, EachReadGetsItsOwnId) {
    TempFolder folder;
    RawPng r{1, 1, PNG_COLOR_TYPE_GRAY, 8};
    r.rows = {{9}};
    ASSERT_TRUE(Encode(r, folder / "a.png"));
    const gfx::Image first = gfx::ReadPng(folder / "a.png");
    const gfx::Image second = gfx::ReadPng(folder / "a.png");
    EXPECT_FALSE(first.Empty());
    // Two reads of the same unchanged file must still differ, so the id does not come from the
    // path or the content.
    EXPECT_NE(first.id, second.id);
}

// A valid file to damage: big enough to have a real IDAT.
Bytes SmallValidPng(const TempFolder& folder) {
    RawPng r{6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8};
    for (int y = 0; y < 5; ++y) {
        Bytes row;
        // Byte values wrap at 256: for y = 4 and i = 23, 96 + 161 = 257 becomes 1.
        for (int i = 0; i < 24; ++i) row.push_back(static_cast<std::uint8_t>(y * 24 + i * 7));
        r.rows.push_back(row);
    }
    const std::string path = folder / "valid.png";
    // On a failed encode this returns empty bytes, which the callers' size checks catch.
    if (!Encode(r, path)) return {};
    return ReadAll(path);
}

TEST(ReadPng, EveryCutOffPrefixOfAValidFileIsRefused) {
    TempFolder folder;
    const Bytes valid = SmallValidPng(folder);
    ASSERT_GT(valid.size(), 60u);
    // The whole file must read, so each refusal below comes from the cut alone.
    ASSERT_FALSE(gfx::ReadPng(folder / "valid.png").Empty());
    const std::string path = folder / "cut.png";
    // Lengths run from 0 up to one byte short, which covers the empty file and a file missing only
    // the last byte of its final CRC.
    for (size_t length = 0; length < valid.size(); ++length) {
        WriteAll(path, Bytes(valid.begin(), valid.begin() + length));
        const gfx::Image image = gfx::ReadPng(path);
        EXPECT_TRUE(image.Empty()) << "cut after " << length << " bytes";
        EXPECT_TRUE(image.rgba.empty()) << "cut after " << length << " bytes";
    }
}

TEST(ReadPng, DamagedOrForeignFilesGiveAnEmptyImage) {
    TempFolder folder;
    const Bytes valid = SmallValidPng(folder);
    ASSERT_FALSE(valid.empty());
    // 0 cannot be a real data offset, since the search starts past the 8-byte signature, so
    // ChunkData uses 0 to mean no chunk.
    const size_t idat = ChunkData(valid, "IDAT");
    ASSERT_NE(idat, 0u);

    std::vector<std::pair<const char*, Bytes>> files;
    files.push_back({"empty", {}});
    files.push_back({"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '\n'}});
    files.push_back({"signature only", Bytes(valid.begin(), valid.begin() + 8)});
    Bytes junk(valid.begin(), valid.begin() + 8);
    std::mt19937 random(3);
    for (int i = 0; i < 500; ++i) junk.push_back(static_cast<std::uint8_t>(random()));
    files.push_back({"signature then noise", junk});
    Bytes badHeader = valid;
    // Offset 16 is IHDR's first data byte: 8 bytes of signature, then 4 of length and 4 of type.
    badHeader[16] ^= 0x01;  // width changed, CRC no longer matches
    files.push_back({"IHDR checksum wrong", badHeader});
    Bytes badData = valid;
    // Flipping bits three bytes into the IDAT data breaks that chunk's CRC without touching its
    // length field.
    badData[idat + 3] ^= 0x55;
    files.push_back({"IDAT checksum wrong", badData});

    // A header claiming 100000 x 100000 pixels, with a correct checksum.
    Bytes huge = valid;
    // Offsets 16 and 20 are IHDR's big-endian width and height.
    for (int at : {16, 20}) {
        huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xA0;
    }
    // The CRC covers the chunk type and data: 4 + 13 bytes from offset 12. It is stored big-endian
    // right after the data, at 16 + 13 = 29.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, huge.data() + 12, 17));
    huge[29] = crc >> 24, huge[30] = crc >> 16, huge[31] = crc >> 8, huge[32] = crc & 0xFF;
    files.push_back({"absurd size", huge});

    // All the files go to one path in turn, each overwriting the last.
    for (const auto& [what, bytes] : files) {
        WriteAll(folder / "bad.png", bytes);
        EXPECT_TRUE(gfx::ReadPng(folder / "bad.png").Empty()) << what;
    }
}

// A chunk beside the pixels whose length field claims 800 MB, in a file of 200 bytes: the reader
// must not set that much memory aside (libpng would by default, and clear it too), only refuse
// the file. Read in a child process, whose peak memory is its own.
TEST(ReadPng, AChunkClaimingHundredsOfMegabytesSetsNothingAside) {
    TempFolder folder;
    const Bytes valid = SmallValidPng(folder);
    const size_t idat = ChunkData(valid, "IDAT");
    ASSERT_NE(idat, 0u);
    // Signature and IHDR, then a tEXt chunk of length 0x30B30025 holding a few bytes only.
    Bytes hostile(valid.begin(), valid.begin() + 33);
    // A big-endian length, the chunk type and a few data bytes; the file ends there, with no CRC
    // and no IEND.
    const Bytes text{0x30, 0xB3, 0x00, 0x25, 't', 'E', 'X', 't', 'd', 'a', 't', 'e', 0, '2', '0', '2', '6'};
    hostile.insert(hostile.end(), text.begin(), text.end());
    WriteAll(folder / "hostile.png", hostile);

    // Measuring in a child keeps the parent's earlier allocations out of the peak.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const bool empty = gfx::ReadPng(folder / "hostile.png").Empty();
        getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss is in KiB, so 64 * 1024 means 64 MB.
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        // Bit 0 reports an image that was not empty and bit 1 too much growth. _exit skips the
        // destructors and exit handlers the child inherited from the test process.
        _exit((empty ? 0 : 1) | (grownKiB > 64 * 1024 ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails here instead of giving a meaningless exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the file was read as a picture";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "reading it took more than 64 MB";
}

TEST(ReadPng, PathsThatAreNoReadableFileGiveAnEmptyImage) {
    TempFolder folder;
    // A named pipe is a path that exists but is not a regular file.
    ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    const std::string paths[] = {
        folder / "missing.png", folder.Path().string(), folder / "pipe.png", "/dev/zero", "",
    };
    // The cases are a missing file, a directory, the pipe, the endless /dev/zero and an empty
    // path.
    for (const std::string& path : paths) EXPECT_TRUE(gfx::ReadPng(path).Empty()) << path;
}

}  // namespace
