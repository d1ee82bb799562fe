// The program's entry in the browser: makes the program (web/PageProgram.h) and starts its
// frames. main returns at once; the page's events (web/PageEvents.cpp) and the browser's
// animation frames drive the program from then on.
#include <sys/stat.h>

#include <new>
#include <string>
#include <vector>

#include "app/App.h"
#include "web/PageBridge.h"
#include "web/PageProgram.h"

int main(int argc, char** argv) {
    // Emscripten's C library starts with a file-creation mask that masks everything (it only
    // remembers the mask; the in-memory files are made without it). The program reads the mask
    // to give the PNG files it saves the permissions a new file has on the desktop, and would
    // make them unreadable: the usual mask stands in.
    umask(022);
    web::page::SetTitle(app::kTitle);
    // Memory running out while the program is made ends it with one clear message, as on the
    // desktop; the frames catch it themselves (web/PageLoop.cpp).
    try {
        web::PageProgram::Start(std::vector<std::string>(argv, argv + argc));
    } catch (const std::bad_alloc&) {
        web::page::ProgramFailed("out of memory");
        return 1;
    }
    return 0;
}
