#include "gfx/GlyphFont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace {

std::string RepoRoot() { return CURVEMILL_SOURCE_DIR; }

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch file that is removed when the test ends.
struct TempFile {
    std::string path;
    explicit TempFile(const std::vector<char>& bytes) {
        char name[] = "/tmp/cm_font_XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        if (fd >= 0) {
            if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                path.clear();
            close(fd);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// Runs a test body with the repository root as the working directory, as the program runs.
struct InRepoRoot {
    std::string previous;
    InRepoRoot() {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) previous = buffer;
        EXPECT_EQ(chdir(RepoRoot().c_str()), 0);
    }
    ~InRepoRoot() {
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }
};

// The last line row that a glyph inks (glyph images may carry blank rows).
int LowestInkedRow(const gfx::Glyph& g) {
    for (int y = g.height - 1; y >= 0; --y)
        for (int x = 0; x < g.width; ++x)
            if (g.coverage[static_cast<size_t>(y) * g.width + x]) return g.top + y;
    return -1;
}

struct ShippedFont {
    const char* path;  // exactly as the program asks for it
    int size;
    int style;
    bool descenders;  // the 8-pixel font fits g, j, p, q inside its cell
};
const ShippedFont kShipped[] = {
    {"res\\04B_03__.ttf", 8, gfx::FONT_BOLD, false},
    {"res\\coders_crux.ttf", 16, gfx::FONT_SMOOTH, true},
};

TEST(GlyphFont, LoadsTheShippedFontsByTheirBackslashPaths) {
    InRepoRoot here;
    for (const auto& f : kShipped) {
        SCOPED_TRACE(f.path);
        auto font = gfx::GlyphFont::Load(f.path, f.size, f.style);
        ASSERT_NE(font, nullptr);
        EXPECT_GE(font->Height(), f.size * 2 / 3);
        EXPECT_LE(font->Height(), f.size * 3 / 2);
        EXPECT_EQ(font->Smooth(), (f.style & gfx::FONT_SMOOTH) != 0);

        for (char32_t c = 33; c <= 126; ++c) {
            SCOPED_TRACE(static_cast<char>(c));
            const gfx::Glyph& g = font->Find(c);
            ASSERT_NE(font->glyphs.count(c), 0u) << "printable ASCII character missing";
            EXPECT_GT(g.advance, 0);
            ASSERT_EQ(g.coverage.size(), static_cast<size_t>(g.width) * g.height);
            // Text drawn at y must start at y: no glyph may reach above or below its line.
            EXPECT_GE(g.top, 0);
            EXPECT_LE(g.top + g.height, font->Height());
            int inked = 0;
            for (auto v : g.coverage) {
                EXPECT_TRUE(v == 0 || v == 255) << "glyphs are unantialiased";
                inked += v != 0;
            }
            EXPECT_GT(inked, 0) << "a visible character rasterised to nothing";
        }
        // Sitting on one baseline: a capital and a digit end on the same row.
        const gfx::Glyph& capital = font->Find(U'H');
        const gfx::Glyph& digit = font->Find(U'0');
        EXPECT_EQ(LowestInkedRow(capital), LowestInkedRow(digit));
        if (f.descenders) {
            EXPECT_GT(LowestInkedRow(font->Find(U'g')), LowestInkedRow(capital));
        }
        EXPECT_EQ(font->TextWidth("Hg 0"), capital.advance + font->Find(U'g').advance +
                                               font->Find(U' ').advance + digit.advance);
        EXPECT_NE(font->Id(), gfx::GlyphFont::BuiltIn().Id());
    }
}

// The rows, counted from the top of the line, that the characters of `text` ink together.
struct InkedRows {
    int first = 1 << 20, last = -1;
};
InkedRows RowsInked(const gfx::GlyphFont& font, const std::string& text) {
    InkedRows rows;
    for (char32_t c : plat::utf8::Decode(text)) {
        const gfx::Glyph& g = font.Find(c);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[static_cast<size_t>(y) * g.width + x]) {
                    rows.first = std::min(rows.first, g.top + y);
                    rows.last = std::max(rows.last, g.top + y);
                }
    }
    return rows;
}

// The texts the plot draws in the panel font have fixed places: grid labels of the vertical
// lines with their top at y = 490, above the square's last row, 499; the frame rate at y = 1,
// the read-out's X: and Y: lines at y = 10 and y = 20, each kept apart from the next by at least
// one blank row. The font that stands in when the file is missing must fit them as well.
TEST(GlyphFont, PlotTextsFitTheirRows) {
    InRepoRoot here;
    auto panel = gfx::GlyphFont::Load("res\\coders_crux.ttf", 16, gfx::FONT_SMOOTH);
    ASSERT_NE(panel, nullptr);
    const std::string labels = "-0123456789";
    const std::string rate = "0123456789";
    // Every character "%#.9g" can write, after the read-out's prefixes.
    const std::string readoutX = "X:-+.0123456789e", readoutY = "Y:-+.0123456789e";
    struct Case { const char* name; const gfx::GlyphFont* font; };
    for (const Case& c : {Case{"panel font", panel.get()}, Case{"built-in font", &gfx::GlyphFont::BuiltIn()}}) {
        SCOPED_TRACE(c.name);
        const gfx::GlyphFont& font = *c.font;
        for (char ch : readoutX + readoutY) {
            SCOPED_TRACE(ch);
            EXPECT_GE(RowsInked(font, std::string(1, ch)).last, 0) << "a read-out character draws nothing";
        }
        const InkedRows label = RowsInked(font, labels);
        EXPECT_GE(490 + label.first, 490);
        EXPECT_LE(490 + label.last, 499);

        const InkedRows rateRows = RowsInked(font, rate), x = RowsInked(font, readoutX), y = RowsInked(font, readoutY);
        EXPECT_LT(1 + rateRows.last, 10 + x.first - 1) << "no blank row between the frame rate and X:";
        EXPECT_LT(10 + x.last, 20 + y.first - 1) << "no blank row between X: and Y:";
    }
}

TEST(GlyphFont, BoldDrawsLikePlainAndEveryLoadIsANewFont) {
    const std::string path = RepoRoot() + "/res/04B_03__.ttf";
    auto plain = gfx::GlyphFont::Load(path, 8, 0);
    auto bold = gfx::GlyphFont::Load(path, 8, gfx::FONT_BOLD);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(plain->Id(), bold->Id());
    EXPECT_EQ(plain->Height(), bold->Height());
    ASSERT_EQ(plain->glyphs.size(), bold->glyphs.size());
    for (const auto& [c, g] : plain->glyphs) {
        const gfx::Glyph& b = bold->Find(c);
        EXPECT_EQ(g.coverage, b.coverage);
        EXPECT_EQ(g.advance, b.advance);
    }
}

TEST(GlyphFont, LargerSizeGivesTallerLines) {
    const std::string path = RepoRoot() + "/res/coders_crux.ttf";
    auto small = gfx::GlyphFont::Load(path, 12, 0);
    auto large = gfx::GlyphFont::Load(path, 24, 0);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_GT(large->Height(), small->Height());
    EXPECT_GT(large->TextWidth("Curvemill"), small->TextWidth("Curvemill"));
}

TEST(GlyphFont, RefusesFilesThatAreNotWholeFonts) {
    const std::vector<char> real = ReadFile(RepoRoot() + "/res/coders_crux.ttf");
    ASSERT_GT(real.size(), 10000u);
    const std::string text = "this is not a font\n";
    std::vector<char> garbage(5000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    // A real header followed by nothing usable: the directory promises tables that are not there.
    std::vector<char> headerOnly(real.begin(), real.begin() + 12);

    struct Case { const char* name; std::vector<char> bytes; };
    const Case cases[] = {
        {"zero bytes", {}},
        {"text", std::vector<char>(text.begin(), text.end())},
        {"garbage", garbage},
        {"header only", headerOnly},
        {"directory only", std::vector<char>(real.begin(), real.begin() + 300)},
        {"first half", std::vector<char>(real.begin(), real.begin() + real.size() / 2)},
        {"missing the last bytes", std::vector<char>(real.begin(), real.end() - 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.bytes);
        ASSERT_FALSE(file.path.empty());
        EXPECT_EQ(gfx::GlyphFont::Load(file.path, 16, 0), nullptr);
    }
    // The same bytes complete do load, so the cases above fail for what was cut off.
    TempFile whole(real);
    EXPECT_NE(gfx::GlyphFont::Load(whole.path, 16, 0), nullptr);
}

TEST(GlyphFont, RefusesMissingFilesFoldersAndUnusableSizes) {
    const std::string good = RepoRoot() + "/res/coders_crux.ttf";
    EXPECT_EQ(gfx::GlyphFont::Load(RepoRoot() + "/res/no_such_font.ttf", 16, 0), nullptr);
    EXPECT_EQ(gfx::GlyphFont::Load(RepoRoot() + "/res", 16, 0), nullptr);
    EXPECT_EQ(gfx::GlyphFont::Load("", 16, 0), nullptr);
    for (int size : {0, -8, 100000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(gfx::GlyphFont::Load(good, size, 0), nullptr);
    }
}

TEST(GlyphFont, BuiltInFontMeasuresTextAndBoxesMissingCharacters) {
    const gfx::GlyphFont& font = gfx::GlyphFont::BuiltIn();
    EXPECT_EQ(&font, &gfx::GlyphFont::BuiltIn());
    EXPECT_FALSE(font.Smooth());
    const int advance = font.Find(U'M').advance;
    ASSERT_GT(advance, 0);
    ASSERT_GT(font.Height(), 0);
    for (char32_t c = 32; c <= 126; ++c) {
        const gfx::Glyph& g = font.Find(c);
        EXPECT_EQ(g.advance, advance) << "the built-in font is fixed-width";
        EXPECT_GE(g.top, 0);
        EXPECT_LE(g.top + g.height, font.Height());
    }
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_EQ(font.TextWidth("X:-5.00000048"), 13 * advance);
    // "é" is two bytes but one character, drawn as the box.
    EXPECT_EQ(font.TextWidth("caf\xC3\xA9"), 4 * advance);
    const gfx::Glyph& box = font.Find(U'\u00E9');
    EXPECT_EQ(&box, &font.Find(U'\u4E2D'));
    int inked = 0;
    for (auto v : box.coverage) inked += v != 0;
    EXPECT_GT(inked, 0);
    // Characters that differ look different.
    EXPECT_NE(font.Find(U'0').coverage, font.Find(U'O').coverage);
    EXPECT_NE(font.Find(U'l').coverage, font.Find(U'1').coverage);
}

}  // namespace
