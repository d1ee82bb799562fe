#pragma once
// Reading the program's own data files (fonts, skin) safely: only a regular file is read, so a
// FIFO, a device or a folder put in a file's place is treated as missing instead of blocking
// start-up or streaming without end.
#include <cstddef>
#include <optional>
#include <string>

namespace plat {

// Opens `path` for reading without blocking and returns its descriptor (close-on-exec), or -1
// when it cannot be opened or is not a regular file.
int OpenRegularFile(const std::string& path);

// The first `limit` bytes of the regular file at `path` (all of it when shorter), or nothing
// when it cannot be read or is not a regular file.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit);

}  // namespace plat
