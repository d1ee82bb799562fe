#pragma once
// Emscripten's <stdio.h>, with the one Linux call the core's file writer uses that it lacks (glibc
// declares it here): renameat2. The page's in-memory file system cannot rename without replacing,
// so the call answers "not supported" (web/MissingLinuxCalls.cpp) and the writer renames as a
// file system without it makes it.
#include_next <stdio.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#ifdef __cplusplus
extern "C" {
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags);
#ifdef __cplusplus
}
#endif
#endif
