#pragma once
// A font rasterised once into glyph images: either a TrueType file through FreeType, or the
// small bitmap font built into the program. Pure CPU data, so tests measure text exactly as the
// window does; the canvas lays the glyph images into the layers, or into a texture for text between
// pixels (gfx/GlyphAtlas.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

enum FontStyle { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_SMOOTH = 4 };

struct Glyph {
    int width = 0, height = 0;  // image size in pixels
    int left = 0;               // x of the image relative to the pen position
    int top = 0;                // y of the image relative to the top of the line
    int advance = 0;            // pen advance in pixels
    std::vector<std::uint8_t> coverage;  // width*height alpha values, rows top to bottom
};

class GlyphFont {
public:
    // Loads a TrueType file at a pixel size. A backslash in the path is a folder separator.
    // Returns nullptr when the file cannot be read or is not a font.
    static std::unique_ptr<GlyphFont> Load(const std::string& path, int sizePx, int styleFlags);
    // The font that lives inside the program; used whenever no font is selected.
    static const GlyphFont& BuiltIn();

    int Height() const { return height; }      // line height in pixels
    bool Smooth() const { return smooth; }     // drawn filtered (FONT_SMOOTH) or pixel for pixel
    const Glyph& Find(char32_t c) const;        // a missing character gives the fallback glyph
    int TextWidth(const std::string& utf8) const;
    std::uint64_t Id() const { return id; }    // unique per font object, for texture caches

    // The font's data, public so that a font can be assembled glyph by glyph (the built-in font
    // does so, and tests build fonts of known metrics); Load fills it from a file.
    GlyphFont() = default;
    std::map<char32_t, Glyph> glyphs;
    Glyph fallback;
    int height = 0;
    bool smooth = false;
    std::uint64_t id = 0;
};

}  // namespace gfx
