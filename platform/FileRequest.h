#pragma once
// How the arguments of a file request are read, apart from any dialog toolkit.
#include <string>
#include <vector>

namespace plat {

// Where a file dialog opens and which name it proposes: the path is split at its last slash or
// backslash. Without a separator the whole path is the name and the folder is empty (the
// dialog then opens in the working directory); a separator in front keeps the root ("/").
// "." and ".." are folders, never proposed as a name.
struct FileRequestStart {
    std::string folder;
    std::string name;
};
FileRequestStart SplitRequestPath(const std::string& path);

// One entry of a file-type filter list: a name shown to the user and the extensions (without
// dot) it lets through; "*" lets every file through.
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// Reads a filter text such as "Image File:png" or "Images:png,jpg;Text:txt". Groups are
// separated by ';'; a group without a name ("Name:png;jpg") adds its extensions to the group
// before it. Extensions within a group are separated by ','. Blanks around names and
// extensions, and a leading "*." or ".", are dropped; empty entries are skipped.
std::vector<FileFilter> ParseFileFilters(const std::string& filter);

}  // namespace plat
