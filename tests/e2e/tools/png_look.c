/* Looks at a screenshot for the end-to-end tests without ImageMagick, whose start-up alone cost
 * a tenth of the suite's processor time when the tests polled the screen through it.
 *
 *   png_look FILE count WxH+X+Y:R,G,B ...
 *       prints, one line per area, how many of its pixels are exactly that colour (and opaque);
 *       the part of an area outside the picture counts nothing
 *   png_look FILE curve-row COLUMN
 *       prints the mean row, to one decimal, of the coloured pixels (largest channel more than
 *       60 above the smallest: curves, not the grey grid and texts) among rows 0 to 499 of the
 *       column, or "none"
 *
 * Status 1 when the file cannot be read as a PNG, 2 on a malformed argument.
 */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int width, height;
    unsigned char* rgba; /* 8 bits a channel, rows top to bottom */
} Picture;

static int ReadPng(const char* path, Picture* picture) {
    FILE* file = fopen(path, "rb");
    if (!file) return 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    png_bytep* rows = NULL;
    picture->rgba = NULL;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : NULL, NULL);
        free(rows);
        free(picture->rgba);
        fclose(file);
        return 0;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    /* Whatever the file holds, read as 8-bit RGBA. */
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    picture->width = (int)png_get_image_width(png, info);
    picture->height = (int)png_get_image_height(png, info);
    picture->rgba = malloc((size_t)picture->width * picture->height * 4);
    rows = malloc(sizeof(png_bytep) * (size_t)picture->height);
    if (!picture->rgba || !rows) png_error(png, "out of memory");
    for (int y = 0; y < picture->height; ++y) rows[y] = picture->rgba + (size_t)y * picture->width * 4;
    png_read_image(png, rows);
    png_read_end(png, NULL);
    png_destroy_read_struct(&png, &info, NULL);
    free(rows);
    fclose(file);
    return 1;
}

static const unsigned char* Pixel(const Picture* p, int x, int y) {
    return p->rgba + ((size_t)y * p->width + x) * 4;
}

static int Count(const Picture* p, const char* area, long* count) {
    int w, h, x0, y0, r, g, b;
    if (sscanf(area, "%dx%d+%d+%d:%d,%d,%d", &w, &h, &x0, &y0, &r, &g, &b) != 7) return 0;
    *count = 0;
    for (int y = y0 < 0 ? 0 : y0; y < y0 + h && y < p->height; ++y)
        for (int x = x0 < 0 ? 0 : x0; x < x0 + w && x < p->width; ++x) {
            const unsigned char* px = Pixel(p, x, y);
            if (px[0] == r && px[1] == g && px[2] == b && px[3] == 0xff) ++*count;
        }
    return 1;
}

static void CurveRow(const Picture* p, int column) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < 500 && y < p->height && column >= 0 && column < p->width; ++y) {
        const unsigned char* px = Pixel(p, column, y);
        int hi = px[0], lo = px[0];
        for (int c = 1; c < 3; ++c) {
            if (px[c] > hi) hi = px[c];
            if (px[c] < lo) lo = px[c];
        }
        if (hi - lo > 60) sum += y, ++n;
    }
    if (n)
        printf("%.1f\n", sum / n);
    else
        printf("none\n");
}

int main(int argc, char** argv) {
    const int counting = argc >= 4 && strcmp(argv[2], "count") == 0;
    const int rowing = argc == 4 && strcmp(argv[2], "curve-row") == 0;
    if (!counting && !rowing) {
        fprintf(stderr, "usage: png_look FILE count WxH+X+Y:R,G,B ... | png_look FILE curve-row COLUMN\n");
        return 2;
    }
    Picture picture;
    if (!ReadPng(argv[1], &picture)) {
        fprintf(stderr, "png_look: cannot read %s as a PNG\n", argv[1]);
        return 1;
    }
    int status = 0;
    if (rowing) {
        CurveRow(&picture, atoi(argv[3]));
    } else {
        for (int i = 3; i < argc; ++i) {
            long count;
            if (!Count(&picture, argv[i], &count)) {
                fprintf(stderr, "png_look: '%s' is not WxH+X+Y:R,G,B\n", argv[i]);
                status = 2;
                break;
            }
            printf("%ld\n", count);
        }
    }
    free(picture.rgba);
    return status;
}
