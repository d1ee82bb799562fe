#pragma once
#include <string>

#include "gfx/Canvas.h"

namespace gfx {

// Writes an RGBA image as a non-interlaced 8-bit RGBA PNG with the given zlib level (limited
// to 0..9). The file is written beside the target under a temporary name and renamed over the
// target only when complete, so a failed write leaves no partial file and never destroys an
// existing one. A symbolic link is followed to the file it names (created when missing) and kept;
// a link loop, a folder, and an existing file the user may not write are refused. A replaced file
// keeps its permission bits. Returns whether the file was written.
bool WritePng(const Image& image, const std::string& path, int level);

// Reads a PNG file as RGBA. Returns an empty image when the file is missing or not a PNG.
Image ReadPng(const std::string& path);

}  // namespace gfx
