/* A screenshot of one window for the end-to-end tests, at a small part of ImageMagick's cost.
 * The tests look at the window every few tens of milliseconds while they wait for it, several
 * tests at a time on two cores; `import` took 50-100 ms of processor time a look, more than the
 * program under test, and slowed the very frames the tests were waiting for.
 *
 *   window_shot WINDOW FILE.png   writes the window's pixels as an 8-bit RGB PNG
 *   window_shot WINDOW            prints a 64-bit hash of the window's pixels, the corner with the
 *                                 frame-rate figure (x 0..60, y 0..18) left out: two equal hashes
 *                                 in a row say the picture has come to rest
 *   window_shot WINDOW FILE.png|- QUERY [ARGUMENTS] ...
 *                                 writes the file (not for "-") and answers the queries of
 *                                 picture_look.h about the pixels, one line each: a test that
 *                                 waits for something on screen looks with one small process
 *
 * WINDOW is an X window id, decimal or 0x-hexadecimal. The pixels are what the display shows in
 * the window's area, as `import -window` and XGetImage give them. Status 1 when the window
 * cannot be read (it went away, or is not mapped) or the file cannot be written.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "picture_look.h"

static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The shift that moves a channel mask's lowest bit to bit 0, and the mask's width. */
static void MaskPlace(unsigned long mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++*bits;
    }
}

static unsigned char Channel(unsigned long pixel, int shift, int bits) {
    const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
    return bits >= 8 ? (unsigned char)(value >> (bits - 8))
                     : (unsigned char)(value * 255 / ((1ul << bits) - 1));
}

static int WritePng(const char* path, const unsigned char* rgb, int width, int height) {
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : NULL);
        fclose(file);
        return 0;
    }
    png_init_io(png, file);
    /* Written to be read back at once, not kept: speed over size. */
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + (size_t)y * width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: window_shot WINDOW [FILE.png|- [QUERY [ARGUMENTS] ...]]\n");
        return 2;
    }
    char* end = NULL;
    const Window window = (Window)strtoul(argv[1], &end, 0);
    if (!end || *end || !window) {
        fprintf(stderr, "window_shot: '%s' is not a window id\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_shot: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    XWindowAttributes attributes;
    XImage* image = NULL;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
        image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                          (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "window_shot: cannot read window %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    int shifts[3], bits[3];
    MaskPlace(image->red_mask, &shifts[0], &bits[0]);
    MaskPlace(image->green_mask, &shifts[1], &bits[1]);
    MaskPlace(image->blue_mask, &shifts[2], &bits[2]);
    const int width = image->width, height = image->height;
    unsigned char* rgb = malloc((size_t)width * height * 3);
    if (!rgb) return 1;
    /* The usual 32-bit pixels in this machine's byte order are read in place. */
    const uint32_t probe = 1;
    const int hostOrder = *(const unsigned char*)&probe ? LSBFirst : MSBFirst;
    const int direct = image->bits_per_pixel == 32 && image->byte_order == hostOrder;
    const int hashing = argc == 2;
    uint64_t hash = 14695981039346656037ull; /* FNV-1a */
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel =
                direct ? ((const uint32_t*)(image->data + (size_t)y * image->bytes_per_line))[x]
                       : XGetPixel(image, x, y);
            unsigned char* out = rgb + ((size_t)y * width + x) * 3;
            for (int c = 0; c < 3; ++c) out[c] = Channel(pixel, shifts[c], bits[c]);
            if (!hashing || (x <= 60 && y <= 18)) continue;
            for (int c = 0; c < 3; ++c) hash = (hash ^ out[c]) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    int status = 0;
    if (hashing) {
        printf("%dx%d %016llx\n", width, height, (unsigned long long)hash);
    } else {
        if (strcmp(argv[2], "-") != 0 && !WritePng(argv[2], rgb, width, height)) {
            fprintf(stderr, "window_shot: cannot write %s\n", argv[2]);
            status = 1;
        }
        const LookPicture picture = {width, height, rgb};
        if (!status) status = LookAnswerAll(&picture, argc - 3, argv + 3, "window_shot");
    }
    free(rgb);
    return status;
}
