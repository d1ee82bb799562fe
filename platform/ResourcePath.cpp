/*
 * Builds an ordered list of folders and returns the first joined path that exists with the wanted
 * kind. When none has it, one complaint line is written and the name comes back unchanged.
 */
#include "platform/ResourcePath.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

// The build names both data folders; these stand in when the file is compiled on its own.
#ifndef CURVEMILL_DATA_DIR
#define CURVEMILL_DATA_DIR "/usr/local/share/curvemill"
#endif
#ifndef CURVEMILL_DATA_FROM_BIN
#define CURVEMILL_DATA_FROM_BIN "../share/curvemill"
#endif

namespace plat {

namespace {

namespace fs = std::filesystem;

std::string WithSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsKind(const fs::path& path, ResourceKind kind) {
    std::error_code error;
    // The error_code overloads make a failed lookup count as absent instead of throwing.
    return kind == ResourceKind::File ? fs::is_regular_file(path, error) : fs::is_directory(path, error);
}

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Without /proc, or with a path that has no parent, the result is empty and ResourceRoots
    // leaves those folders out.
    if (error || !self.has_parent_path()) return {};
    return self.parent_path().string();
}

std::string MissingLine(const std::string& relative, const std::vector<std::string>& roots) {
    std::string line = "curvemill: " + WithSlashes(relative) + " not found (looked in ";
    for (size_t i = 0; i < roots.size(); ++i) {
        if (i > 0) line += ", ";
        // The empty root is named in words, since printing it as a path would show nothing.
        line += roots[i].empty() ? "the working directory" : roots[i];
    }
    return line + ")\n";
}

}  // namespace

std::vector<std::string> ResourceRoots() {
    std::vector<std::string> roots{""};
    auto add = [&roots](const fs::path& folder) {
        if (folder.empty()) return;
        // Normalising before comparing makes a folder reached as bin/../share match the same
        // folder written directly, so it is searched once.
        const std::string clean = folder.lexically_normal().string();
        if (std::find(roots.begin(), roots.end(), clean) == roots.end()) roots.push_back(clean);
    };
    const std::string exe = ExecutableFolder();
    if (!exe.empty()) {
        add(exe);
        add(fs::path(exe) / CURVEMILL_DATA_FROM_BIN);
    }
    add(CURVEMILL_DATA_DIR);
    return roots;
}

std::string FindResource(const std::string& relative, ResourceKind kind, const std::vector<std::string>& roots,
                         std::ostream& complaints) {
    const std::string portable = WithSlashes(relative);
    for (const std::string& root : roots) {
        if (root.empty()) {
            // The slashed form is what gets tested, but the text comes back exactly as the caller
            // gave it.
            if (IsKind(portable, kind)) return relative;
            continue;
        }
        const fs::path candidate = fs::path(root) / portable;
        if (IsKind(candidate, kind)) return candidate.string();
    }
    // One write, so the line cannot be split by other output.
    complaints << MissingLine(relative, roots) << std::flush;
    return relative;
}

std::string ResourcePath(const std::string& relative, ResourceKind kind) {
    return FindResource(relative, kind, ResourceRoots(), std::cerr);
}

}  // namespace plat
