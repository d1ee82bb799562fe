#include "desktop/WindowIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "gfx/PngTestSupport.h"
#include "gfx/PngFile.h"

namespace {

namespace fs = std::filesystem;

size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The tests run in the project folder, where res/icon.png links to the desktop entry's icon.
TEST(WindowIcon, TheProjectsOwnIconIsFoundAndRead) {
    std::ostringstream complaints;
    const gfx::Image icon = plat::FindWindowIcon({""}, complaints);
    EXPECT_EQ(complaints.str(), "");
    EXPECT_EQ(icon.width, 128);
    EXPECT_EQ(icon.height, 128);
    ASSERT_EQ(icon.rgba.size(), size_t(128 * 128 * 4));
    // Drawn on a transparent ground: a corner is clear, the middle is not.
    EXPECT_EQ(icon.rgba[3], 0);
    EXPECT_GT(icon.rgba[(64 * 128 + 64) * 4 + 3], 0);
}

TEST(WindowIcon, AnIconInALaterRootIsFound) {
    pngtest::TempFolder folder;
    fs::create_directories(folder.Path() / "res");
    gfx::Image image;
    image.width = 2;
    image.height = 1;
    image.rgba = {10, 20, 30, 255, 40, 50, 60, 128};
    ASSERT_TRUE(gfx::WritePng(image, folder / "res/icon.png", 6));
    std::ostringstream complaints;
    const gfx::Image icon = plat::FindWindowIcon({folder / "nothing-here", folder.Path().string()}, complaints);
    EXPECT_EQ(complaints.str(), "");
    EXPECT_EQ(icon.rgba, image.rgba);
}

// Missing or unusable, the icon costs one line on the complaints stream and an empty image,
// from which the window keeps the generic icon.
TEST(WindowIcon, AnUnusableIconGivesOneLineAndNoImage) {
    struct Case {
        const char* what;
        pngtest::Bytes content;  // empty: no file at all
        const char* named;       // what the line must mention
    };
    const Case cases[] = {
        {"missing", {}, "res/icon.png not found"},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, "not a readable PNG"},
        {"signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "not a readable PNG"},
    };
    for (const Case& c : cases) {
        pngtest::TempFolder folder;
        fs::create_directories(folder.Path() / "res");
        if (!c.content.empty()) pngtest::WriteAll(folder / "res/icon.png", c.content);
        std::ostringstream complaints;
        const gfx::Image icon = plat::FindWindowIcon({folder.Path().string()}, complaints);
        EXPECT_TRUE(icon.Empty()) << c.what;
        const std::string line = complaints.str();
        EXPECT_EQ(Lines(line), 1u) << c.what << ": " << line;
        EXPECT_EQ(line.rfind("curvemill: ", 0), 0u) << c.what << ": " << line;
        EXPECT_NE(line.find(c.named), std::string::npos) << c.what << ": " << line;
    }
}

}  // namespace
