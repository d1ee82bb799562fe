/* Looks at a screenshot or a saved picture for the end-to-end tests without ImageMagick.
 *
 *   png_look FILE QUERY [ARGUMENTS] [QUERY [ARGUMENTS] ...]
 *       answers each query (tests/e2e/tools/picture_look.h lists them) with one line
 *
 * Status 1 when the file cannot be read as a PNG, 2 on a malformed query.
 */
#include "picture_look.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: png_look FILE QUERY [ARGUMENTS] ... (see picture_look.h)\n");
        return 2;
    }
    LookPicture picture;
    if (!LookReadPng(argv[1], &picture)) {
        fprintf(stderr, "png_look: cannot read %s as a PNG\n", argv[1]);
        return 1;
    }
    const int status = LookAnswerAll(&picture, argc - 2, argv + 2, "png_look");
    free(picture.rgb);
    return status;
}
