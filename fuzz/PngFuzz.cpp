// Fuzz target "png": arbitrary bytes read as a PNG file (the window icon, the skin's pictures and
// the tests read PNG files), through the same reader as files on disk.
//
// Checked: no crash, hang, leak or undefined operation (the sanitizers), and a picture read is
// whole: within the size limits, with four bytes for each of its pixels. Whatever is read is
// written out and read back unchanged, so a picture the reader accepts is one the writer keeps.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ByteStream.h"
#include "gfx/PngFile.h"

namespace {

constexpr std::size_t kMaxInputBytes = 1 << 16;

// A folder of the process's own for the write-back, removed at exit.
const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string folder = "/tmp/cm-fuzz-png-XXXXXX";
        if (!mkdtemp(&folder[0])) fuzz::Require(false, "no scratch folder");
        static std::string remove;
        remove = folder;
        std::atexit([] {
            unlink((remove + "/back.png").c_str());
            rmdir(remove.c_str());
        });
        return folder + "/back.png";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;
    const gfx::Image image = gfx::ReadPngBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (image.Empty()) {
        fuzz::Require(image.rgba.empty(), "a refused picture kept pixels");
        return 0;
    }
    fuzz::Require(image.width > 0 && image.height > 0 && image.width <= 16384 && image.height <= 16384,
                  "a picture read has sides outside the limits");
    fuzz::Require(image.rgba.size() == std::size_t(image.width) * image.height * 4,
                  "a picture read does not have four bytes a pixel");
    // Small pictures only: a large one is the same check at far more cost.
    if (std::size_t(image.width) * image.height <= 4096) {
        fuzz::Require(gfx::WritePng(image, ScratchFile(), 1), "a picture read could not be written");
        const gfx::Image back = gfx::ReadPng(ScratchFile());
        fuzz::Require(back.width == image.width && back.height == image.height && back.rgba == image.rgba,
                      "a picture written and read back changed");
    }
    return 0;
}
