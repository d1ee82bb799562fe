#pragma once
// Helpers for the PNG tests: the private folder and whole-file reads and writes of
// support/TempFolder.h, and an encoder for the PNG variants the program does not write itself
// (grey, palette, 16-bit, ...).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace pngtest {

namespace fs = std::filesystem;
using testfiles::Bytes;
using testfiles::ReadAll;
using testfiles::TempFolder;
using testfiles::WriteAll;

inline std::uint32_t BigEndian32(const Bytes& b, size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Offset of the data of the first chunk of the given type, or 0 when there is none.
inline size_t ChunkData(const Bytes& file, const char* type) {
    size_t at = 8;
    while (at + 8 <= file.size()) {
        const std::uint32_t length = BigEndian32(file, at);
        if (std::string(file.begin() + at + 4, file.begin() + at + 8) == type) return at + 8;
        at += 12 + length;
    }
    return 0;
}

// A PNG in any colour type and depth. `rows` hold the packed samples exactly as they go into
// the file (16-bit samples big-endian).
struct RawPng {
    RawPng(int w, int h, int type, int depth) : width(w), height(h), colorType(type), bitDepth(depth) {}
    int width, height;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    std::vector<Bytes> rows;
    std::vector<png_color> palette;
    Bytes paletteAlpha;             // tRNS for palette images
    bool hasKey = false;            // tRNS colour key for grey or RGB images
    png_color_16 key{};
};

inline bool Encode(const RawPng& raw, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rowPointers;
    for (const Bytes& row : raw.rows) rowPointers.push_back(const_cast<png_bytep>(row.data()));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colorType,
                 raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty())
        png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.paletteAlpha.empty())
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()), nullptr);
    if (raw.hasKey) png_set_tRNS(png, info, nullptr, 0, &raw.key);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace pngtest
