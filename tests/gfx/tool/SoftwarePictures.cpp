// Writes the software executor's pictures of the canonical views, <folder>/<view>.png, for the
// end-to-end test that compares them with the OpenGL executor's.
// Usage: software_pictures <folder>
#include <cstdio>
#include <string>

#include "../AppPictures.h"
#include "gfx/PngFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: software_pictures <folder>\n");
        return 2;
    }
    for (const char* view : {"default", "ten-slots", "bold"}) {
        AppPictures pictures;
        pictures.Reach(view);
        const std::string path = std::string(argv[1]) + "/" + view + ".png";
        if (!gfx::WritePng(pictures.Shown(), path, 1)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
