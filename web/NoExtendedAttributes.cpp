// Emscripten's C library declares the extended-attribute calls but implements none. The page's
// file system (in memory) keeps no extended attributes, so each call answers as a Linux file
// system without them does: not supported. The program's file writer (platform/FileSave.h)
// takes that as "nothing to carry over".
#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstddef>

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

}  // extern "C"
