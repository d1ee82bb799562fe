#pragma once
// The program's fonts, skin and resource folders, read once per process for every application
// the fuzz targets make (SharedResources.cpp).

namespace fuzz {

// How many times a font, the skin or a resource folder was looked up on disk so far.
int ReadsFromDisk();

}  // namespace fuzz
