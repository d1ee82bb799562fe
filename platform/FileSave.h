#pragma once
// Saving a finished file's bytes under a name the user chose, without ever leaving a half-written
// file, replacing something that is not a file, or weakening the file that was there.
#include <string>

namespace plat {

// Writes `bytes` as the whole content of the file at `path` and returns whether it was written.
//
// A symbolic link is followed to the name it holds (created when missing) and stays a link, but
// only where the kernel itself would follow it for this user (not another user's link in a sticky
// world-writable folder under fs.protected_symlinks, nor one on a nosymfollow mount). Only a
// regular file or a name that does not exist yet is written: a folder, a FIFO, a device or a
// socket is refused, as are a link loop and an existing file its user may not open for writing.
//
// A new file, and an existing one whose owner, group, permissions, inode flags, ACL and other
// extended attributes (capabilities among them) a new file can be given and that has no other
// name, is written beside the target and renamed over it once complete; it carries exactly the
// old file's ACL, none that its folder hands new files. Any other existing file (another user's
// that we may write, a file with hard links, one in a folder we may not write) is written in
// place, if we may also read it: the space is reserved first, so that a full disk or the file
// size limit fails before the old content is touched, and should the write fail later, the old
// content and size are put back.
//
// A refused or failed save leaves the old file as it was and nothing beside it. Only a process
// ended in the middle of an in-place write leaves a mixture of old and new content.
bool SaveFile(const std::string& path, const std::string& bytes);

// Makes a write past the process's file size limit (ulimit -f) fail with EFBIG, like any other
// failed write, instead of ending the process with SIGXFSZ. Called once at start-up.
void FailWritesPastTheSizeLimit();

}  // namespace plat
