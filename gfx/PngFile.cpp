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

#include "platform/RegularFile.h"

namespace gfx {

namespace {

// Larger pictures than this are refused when reading, so a damaged or hostile header cannot make
// us reserve gigabytes. Skins and exported plots are far below it.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;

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

bool Encode(FILE* file, const Image* image, int level, png_bytep* rows, WriteHandles* h) {
    h->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!h->png) return false;
    h->info = png_create_info_struct(h->png);
    if (!h->info) return false;
    if (setjmp(png_jmpbuf(h->png))) return false;
    png_init_io(h->png, file);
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

// The permissions the finished file gets: those of the file it replaces, else the usual ones
// for a new file (mkstemp alone would leave it readable by its owner only).
mode_t ModeForTarget(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a save really writes: a symbolic link is followed to the name it holds, as the shell's
// ">" would, so the link stays and its target gets the picture, even when that target does not
// exist yet. Fails on a chain of links that never ends (a loop), on a folder, and on an existing
// file its user may not write: the rename that finishes the save would otherwise replace a file
// whose own permissions forbid changing it.
bool ResolveTarget(const std::string& requested, std::string& target) {
    // The kernel's own limit on links followed in one path.
    constexpr int kMaxLinks = 40;
    std::string path = requested;
    for (int links = 0;; ++links) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            target = path;
            return true;
        }
        if (S_ISDIR(st.st_mode)) return false;
        if (!S_ISLNK(st.st_mode)) {
            if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
            target = path;
            return true;
        }
        if (links == kMaxLinks) return false;
        std::string next(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(path.c_str(), &next[0], next.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= next.size()) return false;
        next.resize(static_cast<std::size_t>(length));
        const auto slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WritePng(const Image& image, const std::string& requestedPath, int level) {
    if (image.Empty() || image.rgba.size() < std::size_t(image.width) * image.height * 4)
        return false;
    std::string path;
    if (!ResolveTarget(requestedPath, path)) return false;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;

    // The temporary name must stay within the file-name limit even for a long target name.
    std::string temp = folder + "." + name.substr(0, NAME_MAX - 16) + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return false;
    fchmod(fd, ModeForTarget(path));
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }

    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rgba.data()) + std::size_t(y) * image.width * 4;
    bool ok;
    {
        WriteHandles handles;
        ok = Encode(file, &image, std::clamp(level, 0, 9), rows.data(), &handles);
    }
    ok = ok && std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

Image ReadPng(const std::string& path) {
    const int fd = plat::OpenRegularFile(path);
    if (fd < 0) return {};
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return {};
    }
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

}  // namespace gfx
