/*
 * Tests FindResource, which tries a relative name under each root in turn; the root "" stands for
 * the working directory. A hit there returns the name as written, backslashes included. A hit
 * under another root returns that root, a slash and the name in forward-slash form. Entries of the
 * wrong kind are passed over. When nothing is found, the name comes back unchanged and one
 * "curvemill: " line goes to the complaint stream. ResourceFolders builds a temporary tree and
 * runs the test inside its "work" folder, and the last test checks the real roots of the running
 * executable.
 */
#include "platform/ResourcePath.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plat::ResourceKind;

// Three folders standing for the working directory, the executable's folder and the data
// folder; the test runs inside the first and goes back where it was at the end.
class ResourceFolders {
public:
    ResourceFolders() {
        std::string pattern = (fs::temp_directory_path() / "cm-res-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, hence the write into the string's buffer, and the
        // throw keeps a test from running without its folders.
        if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
        base_ = pattern;
        for (const char* name : {"work", "bin", "data"}) fs::create_directories(base_ / name);
        previous_ = fs::current_path();
        fs::current_path(base_ / "work");
    }
    // The error_code overloads keep the destructor from throwing. The old directory is restored
    // first because the tree being removed holds the current one.
    ~ResourceFolders() {
        std::error_code error;
        fs::current_path(previous_, error);
        fs::remove_all(base_, error);
    }
    ResourceFolders(const ResourceFolders&) = delete;
    ResourceFolders& operator=(const ResourceFolders&) = delete;

    std::string Root(const std::string& name) const { return (base_ / name).string(); }
    // Listed in search order, matching ResourceRoots, whose first entry is also "".
    std::vector<std::string> Roots() const { return {"", Root("bin"), Root("data")}; }
    void PutFile(const std::string& root, const std::string& relative) const {
        const fs::path path = base_ / root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "font";
    }
    void PutFolder(const std::string& root, const std::string& relative) const {
        fs::create_directories(base_ / root / relative);
    }

private:
    fs::path base_;
    fs::path previous_;
};

TEST(ResourcePath, TheFirstRootThatHasTheResourceWins) {
    struct Case {
        std::vector<std::string> holders;  // roots that have res/coders_crux.ttf
        std::string expected;              // "" for the name as written, else the root it is in
    };
    const Case cases[] = {
        {{"work", "bin", "data"}, ""},
        {{"work"}, ""},
        {{"work", "data"}, ""},
        {{"bin", "data"}, "bin"},
        {{"bin"}, "bin"},
        {{"data"}, "data"},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case, so files from one case never help the next.
        ResourceFolders folders;
        for (const std::string& holder : c.holders) folders.PutFile(holder, "res/coders_crux.ttf");
        std::ostringstream complaints;
        const std::string path =
            plat::FindResource("res\\coders_crux.ttf", ResourceKind::File, folders.Roots(), complaints);
        // For holders {"bin", "data"} the expected path is <base>/bin/res/coders_crux.ttf, while
        // any case with "work" expects the backslash name as written.
        const std::string expected =
            c.expected.empty() ? "res\\coders_crux.ttf" : folders.Root(c.expected) + "/res/coders_crux.ttf";
        EXPECT_EQ(path, expected) << "first holder " << c.holders.front();
        EXPECT_EQ(complaints.str(), "") << "first holder " << c.holders.front();
        // A backslash is not a separator on POSIX, so the as-written name is opened in its slash
        // form to check that the file is there.
        std::ifstream opened(path == "res\\coders_crux.ttf" ? "res/coders_crux.ttf" : path);
        EXPECT_TRUE(opened.good()) << path;
    }
}

TEST(ResourcePath, AFolderIsFoundLikeAFile) {
    ResourceFolders folders;
    folders.PutFolder("data", "res/Skin2");
    std::ostringstream complaints;
    EXPECT_EQ(plat::FindResource("res/Skin2", ResourceKind::Folder, folders.Roots(), complaints),
              folders.Root("data") + "/res/Skin2");
    // Once the working directory holds the folder, it wins over "data", and the name comes back as
    // written.
    folders.PutFolder("work", "res/Skin2");
    EXPECT_EQ(plat::FindResource("res/Skin2", ResourceKind::Folder, folders.Roots(), complaints), "res/Skin2");
    EXPECT_EQ(complaints.str(), "");
}

TEST(ResourcePath, AnEntryOfTheWrongKindIsPassedOver) {
    ResourceFolders folders;
    // A name that exists with the wrong kind counts as a miss, so the search goes on to later
    // roots.
    folders.PutFolder("work", "res/coders_crux.ttf");  // a folder where a font file belongs
    folders.PutFile("bin", "res/Skin2");               // a file where the skin folder belongs
    folders.PutFile("data", "res/coders_crux.ttf");
    folders.PutFolder("data", "res/Skin2");
    std::ostringstream complaints;
    EXPECT_EQ(plat::FindResource("res\\coders_crux.ttf", ResourceKind::File, folders.Roots(), complaints),
              folders.Root("data") + "/res/coders_crux.ttf");
    EXPECT_EQ(plat::FindResource("res/Skin2", ResourceKind::Folder, folders.Roots(), complaints),
              folders.Root("data") + "/res/Skin2");
    EXPECT_EQ(complaints.str(), "");
}

TEST(ResourcePath, AResourceFoundNowhereIsNamedOnOneLineAndComesBackUnchanged) {
    ResourceFolders folders;
    folders.PutFile("bin", "res/04B_03__.ttf");  // another resource is no help
    std::ostringstream complaints;
    EXPECT_EQ(plat::FindResource("res\\coders_crux.ttf", ResourceKind::File, folders.Roots(), complaints),
              "res\\coders_crux.ttf");
    const std::string line = complaints.str();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_EQ(line.back(), '\n');
    // The line must start with "curvemill: ", name the resource in slash form, and name every root
    // searched, with the empty root given as "the working directory".
    EXPECT_EQ(line.rfind("curvemill: ", 0), 0u) << line;
    EXPECT_NE(line.find("res/coders_crux.ttf"), std::string::npos) << line;
    EXPECT_NE(line.find("the working directory"), std::string::npos) << line;
    EXPECT_NE(line.find(folders.Root("bin")), std::string::npos) << line;
    EXPECT_NE(line.find(folders.Root("data")), std::string::npos) << line;

    // A fresh stream, so the folder's complaint is checked apart from the file's.
    std::ostringstream second;
    EXPECT_EQ(plat::FindResource("res/Skin2", ResourceKind::Folder, folders.Roots(), second), "res/Skin2");
    EXPECT_NE(second.str().find("res/Skin2 not found"), std::string::npos) << second.str();
}

TEST(ResourcePath, RootsStartWithTheWorkingDirectoryThenTheExecutablesFolder) {
    const std::vector<std::string> roots = plat::ResourceRoots();
    ASSERT_GE(roots.size(), 3u);
    EXPECT_EQ(roots[0], "");
    // /proc/self/exe gives the running binary's path on Linux.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(fs::path(roots[1]), self.parent_path().lexically_normal());
    // The installation the executable would belong to, with the prefix's share folder.
    EXPECT_EQ(fs::path(roots[2]), (self.parent_path() / ".." / "share" / "curvemill").lexically_normal());
    // However many roots follow, the last is absolute and ends in a folder named curvemill.
    EXPECT_EQ(fs::path(roots.back()).filename(), "curvemill");
    EXPECT_TRUE(fs::path(roots.back()).is_absolute());
    // No two roots are equal, so no folder is searched twice.
    for (size_t i = 0; i < roots.size(); ++i)
        for (size_t j = i + 1; j < roots.size(); ++j) EXPECT_NE(roots[i], roots[j]);
}

}  // namespace
