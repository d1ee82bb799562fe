// Linux calls the core's file writer (platform/FileSave.cpp) uses that Emscripten's C library
// declares but does not implement, or lacks (web/compat/). The page's file system (in memory)
// keeps no extended attributes, reserves no space and cannot rename without replacing, so each
// of those calls answers as a Linux file system without them does: not supported. The writer
// takes that as "nothing to carry over", "write without reserving" and "rename the usual way".
// Random bytes come from the browser's random source.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstddef>
#include <cstdio>

extern "C" {

ssize_t flistxattr(int, char*, std::size_t) {
    errno = ENOTSUP;
    return -1;
}

ssize_t fgetxattr(int, const char*, void*, std::size_t) {
    errno = ENOTSUP;
    return -1;
}

int fsetxattr(int, const char*, const void*, std::size_t, int) {
    errno = ENOTSUP;
    return -1;
}

int fremovexattr(int, const char*) {
    errno = ENOTSUP;
    return -1;
}

int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}

int renameat2(int, const char*, int, const char*, unsigned int) {
    errno = EINVAL;
    return -1;
}

// getentropy draws from the browser's crypto.getRandomValues, at most 256 bytes a call.
ssize_t getrandom(void* buffer, std::size_t length, unsigned int) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t done = 0; done < length;) {
        const std::size_t part = std::min<std::size_t>(256, length - done);
        if (getentropy(bytes + done, part) != 0) return -1;
        done += part;
    }
    return static_cast<ssize_t>(length);
}

}  // extern "C"
