/*
 * Reads the arguments of a file request as plain strings: SplitRequestPath finds the folder a
 * dialog opens in and the name it proposes, and ParseFileFilters turns filter text into named
 * extension lists. Trimmed and SplitAt feed AddExtensions, which ParseFileFilters runs once per
 * group.
 */
#include "platform/FileRequest.h"

namespace plat {

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Empty parts are kept, so "a;;b" gives "a", "" and "b", and an empty string gives one empty part;
// the callers drop the empty ones.
std::vector<std::string> SplitAt(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = s.find(separator, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

void AddExtensions(FileFilter& filter, const std::string& list) {
    for (const std::string& part : SplitAt(list, ',')) {
        std::string ext = Trimmed(part);
        // rfind with position 0 tests for a prefix: "*.png" and ".png" both become "png", while
        // "*" stays "*".
        if (ext.rfind("*.", 0) == 0) ext.erase(0, 2);
        else if (ext.rfind('.', 0) == 0) ext.erase(0, 1);
        if (!ext.empty()) filter.extensions.push_back(ext);
    }
}

}  // namespace

FileRequestStart SplitRequestPath(const std::string& path) {
    FileRequestStart start;
    const auto sep = path.find_last_of("/\\");
    if (sep == std::string::npos) {
        start.name = path;
    } else {
        // For "/x" the separator is at 0, so the folder keeps the "/" instead of becoming empty.
        start.folder = sep == 0 ? path.substr(0, 1) : path.substr(0, sep);
        start.name = path.substr(sep + 1);
    }
    if (start.name == "." || start.name == "..") {
        // "./x" style: the last part names a folder, not a file to propose.
        start.folder = start.folder.empty() ? start.name : start.folder + path[sep] + start.name;
        start.name.clear();
    }
    return start;
}

std::vector<FileFilter> ParseFileFilters(const std::string& filter) {
    std::vector<FileFilter> filters;
    for (const std::string& group : SplitAt(filter, ';')) {
        const auto colon = group.find(':');
        if (colon == std::string::npos) {
            // More extensions for the group before, or a bare list that names itself.
            if (filters.empty()) filters.push_back({Trimmed(group), {}});
            AddExtensions(filters.back(), group);
        } else {
            FileFilter f{Trimmed(group.substr(0, colon)), {}};
            AddExtensions(f, group.substr(colon + 1));
            filters.push_back(f);
        }
    }
    // A group that ended up with nothing to filter on is no filter at all.
    std::vector<FileFilter> useful;
    for (auto& f : filters)
        if (!f.extensions.empty()) {
            // A group whose name was only blanks takes its first extension as its name.
            if (f.name.empty()) f.name = f.extensions.front();
            useful.push_back(f);
        }
    return useful;
}

}  // namespace plat
