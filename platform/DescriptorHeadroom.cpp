#include "platform/DescriptorHeadroom.h"

#include <dirent.h>
#include <sys/resource.h>

namespace plat {

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::size_t DescriptorsLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    // Counting the open ones needs one more descriptor, for the folder listing them; when even
    // that cannot be had there is no room.
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return 0;
    std::size_t open = 0;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.') ++open;
    closedir(folder);
    // The listing counted its own descriptor, which is closed again now.
    if (open > 0) --open;
    if (limit.rlim_cur == RLIM_INFINITY) return static_cast<std::size_t>(-1);
    return limit.rlim_cur > open ? static_cast<std::size_t>(limit.rlim_cur - open) : 0;
}

}  // namespace plat
