#include "gfx/PngFile.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/FileSave.h"
#include "platform/RegularFile.h"

namespace gfx {

namespace {

// Larger pictures than this are refused when reading, so a damaged or hostile header cannot make
// us reserve gigabytes. Skins and exported plots are far below it.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;
// Chunks that describe a picture without being part of its pixels (texts, colour profiles, ...).
// libpng sets memory aside for the length a chunk's header claims before reading it: 200 bytes
// claiming an 800 MB text made it take and clear 800 MB before finding the file cut off. These
// are skipped unread; nothing here uses them.
const png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL\0tIME\0hIST\0"
                                   "bKGD\0pHYs\0oFFs\0cHRM\0sBIT\0sRGB\0gAMA";
constexpr int kSkippedChunkCount = 17;

// Errors unwind to the setjmp of the operation in progress without printing anything: the caller
// reports failure its own way. Warnings (odd ancillary chunks, a doubtful colour profile) do
// not stop anything and are not worth a line on the terminal.
void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng's state, released whichever way the operation ends. Kept outside the functions that
// call setjmp so that nothing they own is left in an unknown state by a longjmp.
struct WriteHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteHandles() {
        if (png) png_destroy_write_struct(&png, &info);
    }
};

struct ReadHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadHandles() {
        if (png) png_destroy_read_struct(&png, &info, nullptr);
    }
};

// libpng hands the encoded bytes here; the file is written in one piece once they are complete.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    // An exception must not cross libpng's C frames: it becomes libpng's own error.
    try {
        out->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}
void NoFlush(png_structp) {}

bool Encode(std::string* out, const Image* image, int level, png_bytep* rows, WriteHandles* h) {
    h->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!h->png) return false;
    h->info = png_create_info_struct(h->png);
    if (!h->info) return false;
    if (setjmp(png_jmpbuf(h->png))) return false;
    png_set_write_fn(h->png, out, AppendBytes, NoFlush);
    png_set_compression_level(h->png, level);
    png_set_IHDR(h->png, h->info, static_cast<png_uint_32>(image->width),
                 static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(h->png, h->info);
    png_write_image(h->png, rows);
    png_write_end(h->png, nullptr);
    return true;
}

bool Decode(FILE* file, Image* image, std::vector<png_bytep>* rows, ReadHandles* h) {
    h->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!h->png) return false;
    h->info = png_create_info_struct(h->png);
    if (!h->info) return false;
    if (setjmp(png_jmpbuf(h->png))) return false;
    png_init_io(h->png, file);
    png_set_sig_bytes(h->png, 8);
    png_set_user_limits(h->png, kMaxSide, kMaxSide);
    png_set_keep_unknown_chunks(h->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_read_info(h->png, h->info);

    const png_uint_32 width = png_get_image_width(h->png, h->info);
    const png_uint_32 height = png_get_image_height(h->png, h->info);
    if (std::uint64_t(width) * height > kMaxPixels) png_error(h->png, "image too large");
    const int colorType = png_get_color_type(h->png, h->info);
    const int bitDepth = png_get_bit_depth(h->png, h->info);
    const bool hasTransparency = png_get_valid(h->png, h->info, PNG_INFO_tRNS) != 0;

    // Whatever the file holds, deliver 8-bit red, green, blue, alpha.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(h->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(h->png);
    if (hasTransparency) png_set_tRNS_to_alpha(h->png);
    if (bitDepth == 16) png_set_scale_16(h->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(h->png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
        png_set_add_alpha(h->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(h->png);
    png_read_update_info(h->png, h->info);
    if (png_get_rowbytes(h->png, h->info) != std::size_t(width) * 4)
        png_error(h->png, "unexpected row layout");

    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgba.resize(std::size_t(width) * height * 4);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = image->rgba.data() + std::size_t(y) * width * 4;
    png_read_image(h->png, rows->data());
    // Reading the end too means a file cut off after its pixel data is refused as well.
    png_read_end(h->png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const Image& image, const std::string& path, int level) {
    if (image.Empty() || image.rgba.size() < std::size_t(image.width) * image.height * 4)
        return false;
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rgba.data()) + std::size_t(y) * image.width * 4;
    std::string bytes;
    try {
        WriteHandles handles;
        if (!Encode(&bytes, &image, std::clamp(level, 0, 9), rows.data(), &handles)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return plat::SaveFile(path, bytes);
}

namespace {

// Reads the PNG `file` holds from its start, and closes it.
Image ReadPngStream(FILE* file) {
    Image image;
    bool ok = false;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
        png_sig_cmp(signature, 0, sizeof signature) == 0) {
        try {
            std::vector<png_bytep> rows;
            ReadHandles handles;
            ok = Decode(file, &image, &rows, &handles);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    std::fclose(file);
    if (!ok) return {};
    image.id = Image::NextId();
    return image;
}

}  // namespace

Image ReadPng(const std::string& path) {
    const int fd = plat::OpenRegularFile(path);
    if (fd < 0) return {};
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return {};
    }
    return ReadPngStream(file);
}

Image ReadPngBytes(const std::string& bytes) {
    if (bytes.empty()) return {};
    FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (!file) return {};
    return ReadPngStream(file);
}

}  // namespace gfx
