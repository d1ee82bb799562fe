#include "desktop/GtkLibrary.h"

#include <dlfcn.h>

#include <string>

namespace plat {

namespace {

// The run-time name of GTK 3 on Debian and most other systems.
constexpr const char* kGtkSoname = "libgtk-3.so.0";

struct Loaded {
    GtkLibrary library;
    bool complete = false;
    std::string error;

    Loaded() {
        // Global, so that the modules GTK loads itself (input methods, image loaders) find GLib
        // and GTK as if the program had been linked with them.
        void* handle = dlopen(kGtkSoname, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* reason = dlerror();
            error = reason ? reason : kGtkSoname;
            return;
        }
        // dlsym on GTK's handle also searches what GTK depends on: GLib, GObject and GDK.
#define CURVEMILL_GTK_FIND(name)                                                           \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));         \
    if (!library.name) {                                                                   \
        error = std::string(kGtkSoname) + " has no " #name;                                \
        return;                                                                            \
    }
        CURVEMILL_GTK_FUNCTIONS(CURVEMILL_GTK_FIND)
#undef CURVEMILL_GTK_FIND
        complete = true;
    }
};

}  // namespace

const GtkLibrary* LoadGtk(const char** why) {
    // The handle is kept for the rest of the run: GTK cannot be unloaded once started.
    static const Loaded loaded;
    if (why) *why = loaded.error.c_str();
    return loaded.complete ? &loaded.library : nullptr;
}

}  // namespace plat
