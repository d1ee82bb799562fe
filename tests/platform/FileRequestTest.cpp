/*
 * Checks the two helpers behind a native file dialog: splitting a start path into folder and file
 * name, and turning a filter text into named extension lists.
 */
#include "platform/FileRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(FileRequest, PathSplitsAtTheLastSlashOrBackslash) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The split falls at whichever of '/' or '\\' comes last. A lone root slash stays as the
    // folder, and a path that ends in "." or ".." becomes the folder whole, with an empty name.
    const Case cases[] = {
        {"/opt/curvemill", "/opt", "curvemill"},
        {"/home/u/plots/", "/home/u/plots", ""},
        {"C:\\Tools\\Curvemill", "C:\\Tools", "Curvemill"},
        {"res\\04B_03__.ttf", "res", "04B_03__.ttf"},
        {"a/b\\c", "a/b", "c"},
        {"a\\b/c", "a\\b", "c"},
        {"plot.png", "", "plot.png"},
        {"", "", ""},
        {"/curvemill", "/", "curvemill"},
        {"/", "/", ""},
        {".", ".", ""},
        {"..", "..", ""},
        {"/work/build/.", "/work/build/.", ""},
        {"/work/..", "/work/..", ""},
        {"./.hidden", ".", ".hidden"},
    };
    for (const Case& c : cases) {
        const plat::FileRequestStart start = plat::SplitRequestPath(c.path);
        EXPECT_EQ(start.folder, c.folder) << "path " << c.path;
        EXPECT_EQ(start.name, c.name) << "path " << c.path;
    }
}

TEST(FileRequest, FilterTextsBecomeNamedExtensionLists) {
    using List = std::vector<plat::FileFilter>;
    struct Case {
        const char* text;
        List filters;
    };
    // ';' separates filters and ':' separates a name from its extensions. A part after ';' with no
    // colon adds to the previous filter. Blanks, "*." and "." prefixes and empty items are
    // dropped, a text without a name is named by itself, and a filter with no extensions
    // disappears.
    const Case cases[] = {
        {"Image File:png", {{"Image File", {"png"}}}},
        {"Images:png,jpg;Text:txt", {{"Images", {"png", "jpg"}}, {"Text", {"txt"}}}},
        {"Images:png;jpg", {{"Images", {"png", "jpg"}}}},
        {" Pictures : *.png , .bmp ,, ", {{"Pictures", {"png", "bmp"}}}},
        {"All Files:*", {{"All Files", {"*"}}}},
        {"png", {{"png", {"png"}}}},
        {":png", {{"png", {"png"}}}},
        {"", {}},
        {"Nothing:", {}},
        {";;", {}},
    };
    for (const Case& c : cases) {
        const List got = plat::ParseFileFilters(c.text);
        ASSERT_EQ(got.size(), c.filters.size()) << "filter \"" << c.text << "\"";
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.filters[i].name) << "filter \"" << c.text << "\"";
            EXPECT_EQ(got[i].extensions, c.filters[i].extensions) << "filter \"" << c.text << "\"";
        }
    }
}

}  // namespace
