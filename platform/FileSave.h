#pragma once
// Saving a finished file's bytes under a name the user chose, without ever leaving a half-written
// file, replacing something that is not a file, or weakening the file that was there.
#include <string>

namespace plat {

// Writes `bytes` as the whole content of the file at `path` and returns whether it was written.
//
// A symbolic link is followed to the name it holds (created when missing) and stays a link. Only
// a regular file or a name that does not exist yet is written: a folder, a FIFO, a device or a
// socket is refused, as are a link loop and an existing file its user may not open for writing.
//
// A new file, and an existing one whose owner, group, permissions, ACL and other extended
// attributes a new file can be given and that has no other name, is written beside the target
// and renamed over it once complete. Any other existing file (another user's that we may write, a
// file with hard links, one in a folder we may not write) is written in place: the space is
// reserved first, so a full disk fails before the old content is touched.
//
// A refused or failed save leaves the old file as it was and nothing beside it.
bool SaveFile(const std::string& path, const std::string& bytes);

}  // namespace plat
