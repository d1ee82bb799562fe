#pragma once
// Emscripten's C library has no Linux kernel headers. The core's file writer asks the kernel for
// a file's flags (platform/FileSave.cpp); these are the kernel's own numbers for that request and
// for the flags it carries over. The page's in-memory file system answers the request with
// "not supported", which the writer takes as "no flags to carry".
#include <sys/ioctl.h>

#define FS_IOC_GETFLAGS _IOR('f', 1, long)
#define FS_IOC_SETFLAGS _IOW('f', 2, long)

#define FS_SECRM_FL 0x00000001
#define FS_UNRM_FL 0x00000002
#define FS_COMPR_FL 0x00000004
#define FS_SYNC_FL 0x00000008
#define FS_IMMUTABLE_FL 0x00000010
#define FS_APPEND_FL 0x00000020
#define FS_NODUMP_FL 0x00000040
#define FS_NOATIME_FL 0x00000080
#define FS_NOCOMP_FL 0x00000400
#define FS_JOURNAL_DATA_FL 0x00004000
#define FS_NOTAIL_FL 0x00008000
#define FS_NOCOW_FL 0x00800000
