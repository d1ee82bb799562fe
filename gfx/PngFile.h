#pragma once
#include <string>

#include "gfx/Canvas.h"

namespace gfx {

// Writes an RGBA image as a non-interlaced 8-bit RGBA PNG with the given zlib level (limited
// to 0..9), through SaveFile (FileSave.h): nothing but a regular file or a new name is written, a
// failed write leaves the old file as it was, and a replaced file keeps its owner, permissions,
// attributes and other names. Returns whether the file was written.
bool WritePng(const Image& image, const std::string& path, int level);

// Reads a PNG file as RGBA. Returns an empty image when the file is missing or not a PNG.
Image ReadPng(const std::string& path);

// The same for a PNG file's bytes held in memory.
Image ReadPngBytes(const std::string& bytes);

}  // namespace gfx
