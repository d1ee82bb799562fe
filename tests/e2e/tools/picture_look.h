/* What the end-to-end tests ask of a picture, answered in C for png_look (a PNG file) and
 * window_shot (a window's pixels, without a file): the tests look at the screen many times while
 * they wait, and an ImageMagick run per look cost more processor time than the program it tested.
 *
 * A picture is 8-bit RGB, rows top to bottom. Areas are WxH+X+Y in the picture's pixels; the part
 * of an area outside the picture holds nothing. Each query prints exactly one line:
 *
 *   count AREA:R,G,B      pixels of exactly that colour
 *   curve-row COLUMN      mean row, to one decimal, of the coloured pixels (largest channel more
 *                         than 60 above the smallest: curves, not the grey grid and texts) among
 *                         rows 0 to 499 of the column, or "none"
 *   mean AREA             the mean grey level (0..255, whole part) of the area
 *   bright AREA PERCENT   pixels whose grey level is above PERCENT of white
 *   box AREA:R,G,B        the bounding box (WxH+X+Y, picture pixels) of that colour, or "none"
 *   near R T X,Y,R,G,B    1 when a pixel within R pixels of (X, Y) has every channel within T of
 *                         the colour, else 0
 *   colours AREA          the colours present, "r,g,b" in ascending order, blank-separated
 *   hash AREA             a 64-bit hash of the area's pixels and size: equal hashes, equal pixels
 *   shape AREA:R,G,B      the shape of that colour: the size of its bounding box and a hash of
 *                         which pixels in it have the colour, or "none"
 *   differ FILE AREA EXCEPT
 *                         pixels of the area whose colour differs from FILE's (a PNG) at the
 *                         same place, leaving out the area EXCEPT ("-" for none); -1 when the
 *                         area (within this picture) is not all inside FILE's picture
 *   size                  "W H"
 *   rows AREA LEVEL       the rows (picture rows, ascending, blank-separated) holding a pixel
 *                         with every channel at least LEVEL
 *   first-column AREA LEVEL
 *                         the first picture column holding such a pixel, or "none"
 *   dark-starts AREA PERCENT
 *                         for each row of the area, top to bottom, the first column (from the
 *                         area's left) whose grey level is at most PERCENT of white, or -1
 *   red-rows AREA MARGIN  how many rows hold a pixel whose red exceeds its green by more than
 *                         MARGIN
 *   saturated AREA LEVEL  pixels whose HSL saturation (0..1) exceeds LEVEL
 *
 * The grey level is Rec. 709 luma of the stored values, rounded to 16 bits: a pixel is "above 39%"
 * exactly when ImageMagick's `-colorspace gray -threshold 39%` makes it white.
 */
#ifndef CURVEMILL_PICTURE_LOOK_H
#define CURVEMILL_PICTURE_LOOK_H

#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int width, height;
    unsigned char* rgb; /* 3 bytes a pixel */
} LookPicture;

typedef struct {
    int w, h, x, y;
} LookArea;

static const unsigned char* LookPixel(const LookPicture* p, int x, int y) {
    return p->rgb + ((size_t)y * p->width + x) * 3;
}

/* The area's part inside the picture, as [x0, x1) x [y0, y1). */
static void LookClip(const LookPicture* p, LookArea a, int* x0, int* y0, int* x1, int* y1) {
    *x0 = a.x < 0 ? 0 : a.x;
    *y0 = a.y < 0 ? 0 : a.y;
    *x1 = a.x + a.w < p->width ? a.x + a.w : p->width;
    *y1 = a.y + a.h < p->height ? a.y + a.h : p->height;
}

static int LookParseArea(const char* text, LookArea* a) {
    int used = 0;
    return sscanf(text, "%dx%d+%d+%d%n", &a->w, &a->h, &a->x, &a->y, &used) == 4 && text[used] == '\0';
}

static int LookParseAreaColour(const char* text, LookArea* a, int rgb[3]) {
    int used = 0;
    return sscanf(text, "%dx%d+%d+%d:%d,%d,%d%n", &a->w, &a->h, &a->x, &a->y, &rgb[0], &rgb[1], &rgb[2],
                  &used) == 7 &&
           text[used] == '\0';
}

static int LookIs(const unsigned char* px, const int rgb[3]) {
    return px[0] == rgb[0] && px[1] == rgb[1] && px[2] == rgb[2];
}

/* ImageMagick's grey level of a pixel, in 16-bit steps (Q16). */
static long LookGrey16(const unsigned char* px) {
    const double grey = 0.212656 * px[0] + 0.715158 * px[1] + 0.072186 * px[2];
    return (long)(257.0 * grey + 0.5);
}

static double LookPercentTo16(const char* text) { return atof(text) / 100.0 * 65535.0; }

static uint64_t LookMix(uint64_t hash, unsigned value) {
    for (int k = 0; k < 4; ++k) hash = (hash ^ ((value >> (8 * k)) & 0xff)) * 1099511628211ull;
    return hash;
}

static int LookReadPng(const char* path, LookPicture* picture) {
    FILE* file = fopen(path, "rb");
    if (!file) return 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    png_bytep* volatile rows = NULL;
    picture->rgb = NULL;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : NULL, NULL);
        free(rows);
        free(picture->rgb);
        picture->rgb = NULL;
        fclose(file);
        return 0;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    /* Whatever the file holds, read as 8-bit RGB; an alpha channel is dropped, not blended. */
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    picture->width = (int)png_get_image_width(png, info);
    picture->height = (int)png_get_image_height(png, info);
    picture->rgb = malloc((size_t)picture->width * picture->height * 3);
    rows = malloc(sizeof(png_bytep) * (size_t)picture->height);
    if (!picture->rgb || !rows) png_error(png, "out of memory");
    for (int y = 0; y < picture->height; ++y) rows[y] = picture->rgb + (size_t)y * picture->width * 3;
    png_read_image(png, rows);
    png_read_end(png, NULL);
    png_destroy_read_struct(&png, &info, NULL);
    free(rows);
    fclose(file);
    return 1;
}

static int LookCompare(const void* a, const void* b) {
    const uint32_t x = *(const uint32_t*)a, y = *(const uint32_t*)b;
    return x < y ? -1 : x > y;
}

/* Answers the query at argv[0] (its arguments follow), printing one line. Returns how many
 * arguments it took, the query's name included, or 0 when they are malformed. */
static int LookAnswer(const LookPicture* p, int argc, char** argv) {
    const char* q = argv[0];
    LookArea a;
    int rgb[3], x0, y0, x1, y1;
#define NEED(n) \
    if (argc < (n)) return 0
    if (strcmp(q, "size") == 0) {
        printf("%d %d\n", p->width, p->height);
        return 1;
    }
    if (strcmp(q, "count") == 0 || strcmp(q, "box") == 0 || strcmp(q, "shape") == 0) {
        NEED(2);
        if (!LookParseAreaColour(argv[1], &a, rgb)) return 0;
        LookClip(p, a, &x0, &y0, &x1, &y1);
        long n = 0;
        int left = x1, right = -1, top = y1, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (LookIs(LookPixel(p, x, y), rgb)) {
                    ++n;
                    if (x < left) left = x;
                    if (x > right) right = x;
                    if (y < top) top = y;
                    if (y > bottom) bottom = y;
                }
        if (q[0] == 'c') {
            printf("%ld\n", n);
        } else if (!n) {
            printf("none\n");
        } else if (q[0] == 'b') {
            printf("%dx%d+%d+%d\n", right - left + 1, bottom - top + 1, left, top);
        } else {
            uint64_t hash = 14695981039346656037ull;
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x) hash = LookMix(hash, LookIs(LookPixel(p, x, y), rgb));
            printf("%dx%d:%016llx\n", right - left + 1, bottom - top + 1, (unsigned long long)hash);
        }
        return 2;
    }
    if (strcmp(q, "curve-row") == 0) {
        NEED(2);
        const int column = atoi(argv[1]);
        double sum = 0;
        int n = 0;
        for (int y = 0; y < 500 && y < p->height && column >= 0 && column < p->width; ++y) {
            const unsigned char* px = LookPixel(p, column, y);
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
        return 2;
    }
    if (strcmp(q, "mean") == 0 || strcmp(q, "hash") == 0 || strcmp(q, "colours") == 0) {
        NEED(2);
        if (!LookParseArea(argv[1], &a)) return 0;
        LookClip(p, a, &x0, &y0, &x1, &y1);
        if (q[0] == 'm') {
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) sum += LookGrey16(LookPixel(p, x, y)) / 257.0;
            const long n = (long)(x1 > x0 ? x1 - x0 : 0) * (y1 > y0 ? y1 - y0 : 0);
            printf("%d\n", n ? (int)(sum / n) : 0);
        } else if (q[0] == 'h') {
            uint64_t hash = 14695981039346656037ull;
            hash = LookMix(LookMix(hash, (unsigned)(x1 - x0)), (unsigned)(y1 - y0));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c) hash = LookMix(hash, LookPixel(p, x, y)[c]);
            printf("%016llx\n", (unsigned long long)hash);
        } else {
            const size_t n = (size_t)(x1 > x0 ? x1 - x0 : 0) * (y1 > y0 ? y1 - y0 : 0);
            uint32_t* all = malloc((n ? n : 1) * sizeof *all);
            if (!all) return 0;
            size_t k = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned char* px = LookPixel(p, x, y);
                    all[k++] = (uint32_t)px[0] << 16 | (uint32_t)px[1] << 8 | px[2];
                }
            qsort(all, n, sizeof *all, LookCompare);
            const char* gap = "";
            for (k = 0; k < n; ++k) {
                if (k && all[k] == all[k - 1]) continue;
                printf("%s%u,%u,%u", gap, all[k] >> 16, (all[k] >> 8) & 0xff, all[k] & 0xff);
                gap = " ";
            }
            printf("\n");
            free(all);
        }
        return 2;
    }
    if (strcmp(q, "bright") == 0 || strcmp(q, "saturated") == 0 || strcmp(q, "red-rows") == 0) {
        NEED(3);
        if (!LookParseArea(argv[1], &a)) return 0;
        LookClip(p, a, &x0, &y0, &x1, &y1);
        const double level = atof(argv[2]), level16 = LookPercentTo16(argv[2]);
        long n = 0;
        for (int y = y0; y < y1; ++y) {
            int rowHas = 0;
            for (int x = x0; x < x1; ++x) {
                const unsigned char* px = LookPixel(p, x, y);
                if (q[0] == 'b') {
                    n += LookGrey16(px) > level16;
                } else if (q[0] == 's') {
                    int hi = px[0], lo = px[0];
                    for (int c = 1; c < 3; ++c) {
                        if (px[c] > hi) hi = px[c];
                        if (px[c] < lo) lo = px[c];
                    }
                    const double chroma = (hi - lo) / 255.0, light = (hi + lo) / 510.0;
                    const double s = chroma == 0 ? 0 : chroma / (light <= 0.5 ? 2 * light : 2 - 2 * light);
                    n += s > level;
                } else if (px[0] - px[1] > level) {
                    rowHas = 1;
                }
            }
            n += rowHas;
        }
        printf("%ld\n", n);
        return 3;
    }
    if (strcmp(q, "rows") == 0 || strcmp(q, "first-column") == 0 || strcmp(q, "dark-starts") == 0) {
        NEED(3);
        if (!LookParseArea(argv[1], &a)) return 0;
        LookClip(p, a, &x0, &y0, &x1, &y1);
        const int level = atoi(argv[2]);
        const double level16 = LookPercentTo16(argv[2]);
        int first = -1;
        const char* gap = "";
        for (int y = y0; y < y1; ++y) {
            int start = -1;
            for (int x = x0; x < x1 && start < 0; ++x) {
                const unsigned char* px = LookPixel(p, x, y);
                const int hit = q[0] == 'd' ? LookGrey16(px) <= level16
                                            : px[0] >= level && px[1] >= level && px[2] >= level;
                if (hit) start = x;
            }
            if (q[0] == 'd') {
                printf("%s%d", gap, start < 0 ? -1 : start - a.x);
                gap = " ";
            } else if (start >= 0 && q[0] == 'r') {
                printf("%s%d", gap, y);
                gap = " ";
            } else if (start >= 0 && (first < 0 || start < first)) {
                first = start;
            }
        }
        if (q[0] == 'f') {
            if (first < 0)
                printf("none");
            else
                printf("%d", first);
        }
        printf("\n");
        return 3;
    }
    if (strcmp(q, "near") == 0) {
        NEED(4);
        const int radius = atoi(argv[1]), tolerance = atoi(argv[2]);
        int x, y, found = 0;
        if (sscanf(argv[3], "%d,%d,%d,%d,%d", &x, &y, &rgb[0], &rgb[1], &rgb[2]) != 5) return 0;
        for (int j = y - radius; j <= y + radius && !found; ++j)
            for (int i = x - radius; i <= x + radius && !found; ++i) {
                if (i < 0 || j < 0 || i >= p->width || j >= p->height) continue;
                const unsigned char* px = LookPixel(p, i, j);
                found = abs(px[0] - rgb[0]) <= tolerance && abs(px[1] - rgb[1]) <= tolerance &&
                        abs(px[2] - rgb[2]) <= tolerance;
            }
        printf("%d\n", found);
        return 4;
    }
    if (strcmp(q, "differ") == 0) {
        NEED(4);
        LookArea except = {0, 0, 0, 0};
        if (!LookParseArea(argv[2], &a) || (strcmp(argv[3], "-") != 0 && !LookParseArea(argv[3], &except)))
            return 0;
        LookPicture other;
        if (!LookReadPng(argv[1], &other)) {
            fprintf(stderr, "picture_look: cannot read %s as a PNG\n", argv[1]);
            return 0;
        }
        long n = 0;
        LookClip(p, a, &x0, &y0, &x1, &y1);
        if (x1 > other.width || y1 > other.height) {
            n = -1;
        } else {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (x >= except.x && x < except.x + except.w && y >= except.y && y < except.y + except.h)
                        continue;
                    n += memcmp(LookPixel(p, x, y), LookPixel(&other, x, y), 3) != 0;
                }
        }
        free(other.rgb);
        printf("%ld\n", n);
        return 4;
    }
#undef NEED
    return 0;
}

/* Answers every query in argv, in order; 2 when one is unknown or malformed. */
static int LookAnswerAll(const LookPicture* p, int argc, char** argv, const char* tool) {
    while (argc > 0) {
        const int used = LookAnswer(p, argc, argv);
        if (!used) {
            fprintf(stderr, "%s: cannot answer '%s'\n", tool, argv[0]);
            return 2;
        }
        argc -= used;
        argv += used;
    }
    return fflush(stdout) == 0 ? 0 : 1;
}

#endif
