// The application's own frames through the software executor, pixel for pixel against pieces of
// the pictures the landed program showed in its window (OpenGL on Mesa's software renderer under
// Xvfb), kept in tests/gfx/frames/. They pin what the drawing engine must not move: grid lines at
// whole pixels lighting one row or column, curves with their end pixels, bold curves, the grid's
// labels and the panel's text, glyph row by glyph row.
//
// The pieces were cut from the views bench/compare-pictures.sh captures of that program (the
// program at that state, with the pointer parked off the window), e.g.
//   convert before-ten-slots.png -crop 80x80+220+210 +repage -alpha off ten-slots-origin.png
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AppPictures.h"
#include "gfx/PngFile.h"

namespace {

std::string FramesFolder() { return CURVEMILL_SOURCE_DIR "/tests/gfx/frames/"; }

// Compares the piece of `picture` at (x, y) with a kept reference image; empty when equal,
// otherwise how many pixels differ and the first of them.
std::string CompareWith(const gfx::Image& picture, int x, int y, const std::string& reference) {
    const gfx::Image expected = gfx::ReadPng(FramesFolder() + reference);
    if (expected.Empty()) return "cannot read " + reference;
    int differing = 0;
    std::ostringstream first;
    for (int j = 0; j < expected.height; ++j)
        for (int i = 0; i < expected.width; ++i) {
            const std::uint8_t* e = &expected.rgba[(size_t(j) * expected.width + i) * 4];
            const std::uint8_t* p = &picture.rgba[(size_t(y + j) * picture.width + x + i) * 4];
            if (e[0] == p[0] && e[1] == p[1] && e[2] == p[2]) continue;
            if (differing++ == 0)
                first << " first at (" << x + i << ", " << y + j << "): " << int(p[0]) << "," << int(p[1]) << ","
                      << int(p[2]) << " instead of " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]);
        }
    if (differing == 0) return "";
    return reference + ": " + std::to_string(differing) + " pixels differ;" + first.str();
}

struct Piece {
    const char* view;
    int x, y;
    const char* reference;
};

TEST(CanonicalFrames, TheApplicationDrawsWhatTheLandedProgramShowed) {
    const Piece pieces[] = {
        // Axes and grid lines at whole pixels: each one row or one column wide.
        {"default", 190, 235, "default-origin.png"},
        // The bottom labels of the grid, in the small bold font, and the lines they stand by.
        {"default", 0, 476, "default-bottom-labels.png"},
        // Ten curves crossing at the origin: smoothed lines, their end pixels, the grid under them.
        {"ten-slots", 220, 210, "ten-slots-origin.png"},
        // The same with slot 0 bold.
        {"bold", 220, 210, "bold-origin.png"},
        // The panel's first row: label and text in the smooth panel font, the check box, the skin.
        {"ten-slots", 500, 0, "ten-slots-first-row.png"},
    };
    for (const Piece& piece : pieces) {
        AppPictures pictures;
        pictures.Reach(piece.view);
        EXPECT_EQ(CompareWith(pictures.Shown(), piece.x, piece.y, piece.reference), "") << piece.view;
    }
}

}  // namespace
