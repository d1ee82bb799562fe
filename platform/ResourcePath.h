#pragma once
// Where the program's resources (its two fonts and its skin folder) are found. The program names
// each by its relative path under res/, and the name is tried, in order:
//   1. in the working directory, exactly as written (a program started from its source or
//      unpacked folder finds res/ there, as it always has);
//   2. beside the executable (the folder of /proc/self/exe), for a folder moved as a whole;
//   3. in the data folder of the installation the executable belongs to (bin/../share/curvemill,
//      so an installation moved to another prefix still works), then in the data folder the
//      program was built for (CMAKE_INSTALL_FULL_DATADIR/curvemill).
// A resource found nowhere costs one line on standard error; standard output is the program's
// own. The caller then gets the name back unchanged and falls back as it would without a file.
#include <ostream>
#include <string>
#include <vector>

namespace plat {

enum class ResourceKind { File, Folder };

// The folders searched, in order. The first is always "", the working directory, where the
// relative name is opened as written. Folders that cannot be known (no /proc) are left out, and
// none appears twice.
std::vector<std::string> ResourceRoots();

// Searches `roots` for `relative` (a backslash in it is a folder separator). Returns `relative`
// itself when the working directory has it, the joined path when another root has it, and
// `relative` after writing one line to `complaints` when no root has it. An entry of the wrong
// kind (a folder where a file is wanted, or the other way round) does not count.
std::string FindResource(const std::string& relative, ResourceKind kind, const std::vector<std::string>& roots,
                         std::ostream& complaints);

// FindResource over ResourceRoots(), complaining on standard error.
std::string ResourcePath(const std::string& relative, ResourceKind kind);

}  // namespace plat
