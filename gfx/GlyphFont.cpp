#include "gfx/GlyphFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>

#include "platform/RegularFile.h"

#include "platform/Utf8.h"

namespace gfx {

namespace {

// Fonts are rasterised once, at load, for these ranges; everything else draws the fallback box.
constexpr char32_t kAsciiFirst = 32, kAsciiLast = 126;
constexpr char32_t kLatin1First = 160, kLatin1Last = 255;
// Sizes outside this range are refused rather than rasterised into huge images.
constexpr int kMinSizePx = 1, kMaxSizePx = 256;
// No font file the program could want is anywhere near this; a bigger file is refused unread.
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

std::uint64_t NextFontId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

FT_Library Library() {
    // One FreeType instance for the whole run; the fonts it produces own no FreeType objects.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

bool ReadWholeFile(std::string path, std::vector<std::uint8_t>& bytes) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // One byte more than allowed tells a file that is too big from one that just fits.
    const std::optional<std::string> whole = plat::ReadRegularFile(path, kMaxFileBytes + 1);
    if (!whole || whole->empty() || whole->size() > kMaxFileBytes) return false;
    bytes.assign(whole->begin(), whole->end());
    return true;
}

std::uint32_t ReadBigEndian32(const std::vector<std::uint8_t>& b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// FreeType opens a TrueType or OpenType file whose tail is missing and only fails, or quietly
// draws nothing, when a glyph needs the lost part. A file cut short is caught here instead: every
// table its directory lists must lie inside the file. Other formats are left to FreeType.
bool TablesInsideFile(const std::vector<std::uint8_t>& bytes) {
    const size_t size = bytes.size();
    if (size < 12) return false;
    const std::uint32_t tag = ReadBigEndian32(bytes, 0);
    size_t directory = 0;
    if (tag == 0x74746366u) {  // 'ttcf': a collection; the program uses its first font
        if (size < 16) return false;
        directory = ReadBigEndian32(bytes, 12);
        if (directory > size - 12) return false;
    } else if (tag != 0x00010000u && tag != 0x4F54544Fu && tag != 0x74727565u) {  // 1.0, 'OTTO', 'true'
        return true;
    }
    const size_t tables = (size_t{bytes[directory + 4]} << 8) | bytes[directory + 5];
    if (tables == 0 || directory + 12 + tables * 16 > size) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = directory + 12 + i * 16;
        const std::uint64_t offset = ReadBigEndian32(bytes, record + 8);
        const std::uint64_t length = ReadBigEndian32(bytes, record + 12);
        if (offset + length > size) return false;
    }
    return true;
}

// Copies a rendered FreeType bitmap into 0/255 coverage. Grey images (some embedded strikes
// come that way) are cut at half, so every font draws unantialiased.
bool CopyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    if (glyph.width == 0 || glyph.height == 0) return true;
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.pitch >= 0
                                       ? bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch
                                       : bitmap.buffer + static_cast<std::ptrdiff_t>(glyph.height - 1 - y) *
                                                             -bitmap.pitch;
        std::uint8_t* out = &glyph.coverage[static_cast<size_t>(y) * glyph.width];
        for (int x = 0; x < glyph.width; ++x) {
            bool on = false;
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO: on = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
                case FT_PIXEL_MODE_GRAY: on = row[x] >= 128; break;
                case FT_PIXEL_MODE_BGRA: on = row[x * 4 + 3] >= 128; break;
                default: return false;
            }
            out[x] = on ? 255 : 0;
        }
    }
    return true;
}

// The box drawn for a character the font does not have: a one-pixel frame from the top of the
// tallest letters down to the baseline.
Glyph MakeBox(int ascender, int typicalAdvance) {
    Glyph box;
    box.width = std::max(3, typicalAdvance - 2);
    box.height = std::max(3, ascender - 1);
    box.left = 1;
    box.top = 1;
    box.advance = box.width + 2;
    box.coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            if (y == 0 || y == box.height - 1 || x == 0 || x == box.width - 1)
                box.coverage[static_cast<size_t>(y) * box.width + x] = 255;
    return box;
}

// What rasterising a face gives before the line is laid out: glyph tops are still measured
// upward from the baseline, as FreeType gives them.
struct RasterisedFace {
    int asciiFound = 0;
    bool allEmbedded = true;  // every glyph came from a bitmap strike in the file
    int highest = 0;          // ASCII extents around the baseline, in pixels
    int lowest = 0;
};

// Rasterises the character ranges of an opened face. False when the face is unusable: a glyph
// fails to load (a damaged file) or no printable ASCII character is present at all.
bool RasteriseFace(FT_Face face, GlyphFont& font, RasterisedFace& info) {
    auto addRange = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0) continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return false;
            FT_GlyphSlot slot = face->glyph;
            const bool embedded = slot->format == FT_GLYPH_FORMAT_BITMAP;
            if (!embedded && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
            Glyph glyph;
            if (!CopyCoverage(slot->bitmap, glyph)) return false;
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (glyph.advance < 0 || glyph.advance > 4 * kMaxSizePx) return false;
            if (c <= kAsciiLast) {
                if (info.asciiFound++ == 0) info.highest = glyph.top, info.lowest = glyph.top - glyph.height;
                info.highest = std::max(info.highest, glyph.top);
                info.lowest = std::min(info.lowest, glyph.top - glyph.height);
                info.allEmbedded = info.allEmbedded && embedded;
            }
            font.glyphs[c] = std::move(glyph);
        }
        return true;
    };
    if (!addRange(kAsciiFirst, kAsciiLast) || info.asciiFound == 0) return false;
    // A damaged Latin-1 range still leaves a usable font for the program's ASCII texts.
    if (!addRange(kLatin1First, kLatin1Last)) {
        for (char32_t c = kLatin1First; c <= kLatin1Last; ++c) font.glyphs.erase(c);
    }
    return true;
}

}  // namespace

std::unique_ptr<GlyphFont> GlyphFont::Load(const std::string& path, int sizePx, int styleFlags) {
    if (sizePx < kMinSizePx || sizePx > kMaxSizePx) return nullptr;
    FT_Library library = Library();
    if (!library) return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || !TablesInsideFile(bytes)) return nullptr;

    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return nullptr;
    struct FaceCloser {
        FT_Face f;
        ~FaceCloser() { FT_Done_Face(f); }
    } closer{face};

    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(sizePx)) != 0) return nullptr;
    auto font = std::make_unique<GlyphFont>();
    RasterisedFace info;
    if (!RasteriseFace(face, *font, info)) return nullptr;

    // The line runs from the ascender down to the descender, in whole pixels. A bitmap strike's
    // glyph images are whole character cells, so its cell is the line; for outlines the face's
    // metrics are widened where an ASCII glyph reaches beyond them, so that text drawn at y
    // never starts above y.
    int ascender = info.highest, descender = info.lowest;
    if (!info.allEmbedded) {
        const FT_Size_Metrics& m = face->size->metrics;
        ascender = std::max(ascender, static_cast<int>((m.ascender + 63) >> 6));
        descender = std::min(descender, static_cast<int>(m.descender >> 6));
    }
    if (ascender <= 0 || ascender - descender > 4 * kMaxSizePx) return nullptr;
    font->height = ascender - descender;
    for (auto& entry : font->glyphs) entry.second.top = ascender - entry.second.top;
    font->smooth = (styleFlags & FONT_SMOOTH) != 0;
    // FONT_BOLD and FONT_ITALIC are accepted and ignored: the glyphs are drawn as the file has them.

    auto zero = font->glyphs.find(U'0');
    const int typical = zero != font->glyphs.end() ? zero->second.advance : (sizePx + 1) / 2;
    font->fallback = MakeBox(ascender, typical);
    font->id = NextFontId();
    return font;
}

const Glyph& GlyphFont::Find(char32_t c) const {
    auto it = glyphs.find(c);
    return it != glyphs.end() ? it->second : fallback;
}

int GlyphFont::TextWidth(const std::string& utf8) const {
    int width = 0;
    for (char32_t c : plat::utf8::Decode(utf8)) width += Find(c).advance;
    return width;
}

}  // namespace gfx
