/* Writes a white PNG of one bit a pixel (greyscale), written row by row from one row of memory,
 * so that images of any size the format holds take a few bytes a row to make: the end-to-end
 * tests' huge images at the size of a small file.
 * Usage: png_one_bit FILE WIDTH HEIGHT */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const png_uint_32 width = (png_uint_32)strtoul(argv[2], NULL, 10);
    const png_uint_32 height = (png_uint_32)strtoul(argv[3], NULL, 10);
    FILE* file = fopen(argv[1], "wb");
    if (!file) {
        perror(argv[1]);
        return 1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    png_bytep row = malloc(width / 8 + 1);
    if (!info || !row || setjmp(png_jmpbuf(png))) {
        fprintf(stderr, "png_one_bit: cannot write %s\n", argv[1]);
        return 1;
    }
    memset(row, 0xFF, width / 8 + 1);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(row);
    return fclose(file) == 0 ? 0 : 1;
}
