// The program's fonts, skin and resource folders, read from disk once per process and handed to
// every application the fuzz targets make, instead of once per input.
//
// Each input runs a fresh application, and its start-up reads two fonts (one of them a 1 MB file
// rasterised by FreeType), eight skin images and the resource folders: more than half of what a
// short input cost. The files do not change while a fuzzer runs, and reading them cannot depend
// on the input, so the second and later reads are answered from a copy of the first one's result.
//
// The three functions are swapped at link time (the linker's --wrap, set up in CMakeLists.txt):
// every call from another object file to F goes to __wrap_F below, which calls the original as
// __real_F. The application itself is built as it ships. A signature that changes makes the link
// fail on __real_F rather than quietly reading the files again.
#include "SharedResources.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "gfx/GlyphFont.h"
#include "kit/Skin.h"
#include "platform/ResourcePath.h"

// The functions' names as the linker sees them (the Itanium C++ ABI of gcc and clang); the same
// names are given to --wrap in CMakeLists.txt.
#define CM_FONT_LOAD "_ZN3gfx9GlyphFont4LoadERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEii"
#define CM_SKIN_LOAD "_ZN3kit4Skin4LoadERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"
#define CM_RESOURCE_PATH "_ZN4plat12ResourcePathERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEENS_12ResourceKindE"

std::unique_ptr<gfx::GlyphFont> RealFontLoad(const std::string& path, int sizePx, int styleFlags) asm("__real_" CM_FONT_LOAD);
std::unique_ptr<gfx::GlyphFont> SharedFontLoad(const std::string& path, int sizePx, int styleFlags) asm("__wrap_" CM_FONT_LOAD);
kit::Skin RealSkinLoad(const std::string& folder) asm("__real_" CM_SKIN_LOAD);
kit::Skin SharedSkinLoad(const std::string& folder) asm("__wrap_" CM_SKIN_LOAD);
std::string RealResourcePath(const std::string& relative, plat::ResourceKind kind) asm("__real_" CM_RESOURCE_PATH);
std::string SharedResourcePath(const std::string& relative, plat::ResourceKind kind) asm("__wrap_" CM_RESOURCE_PATH);

namespace {

int readsFromDisk = 0;

}  // namespace

int fuzz::ReadsFromDisk() { return readsFromDisk; }

// The application owns its fonts and deletes them, so each gets a copy of its own (a few hundred
// glyph images, far cheaper than rasterising them). The copy keeps the font's id: ids tell
// textures apart, and the copy's glyphs are the original's.
std::unique_ptr<gfx::GlyphFont> SharedFontLoad(const std::string& path, int sizePx, int styleFlags) {
    // A font that failed to load stays failed: the same file gives the same answer.
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<gfx::GlyphFont>> loaded;
    const auto key = std::make_tuple(path, sizePx, styleFlags);
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        ++readsFromDisk;
        found = loaded.emplace(key, RealFontLoad(path, sizePx, styleFlags)).first;
    }
    if (!found->second) return nullptr;
    return std::make_unique<gfx::GlyphFont>(*found->second);
}

kit::Skin SharedSkinLoad(const std::string& folder) {
    static std::map<std::string, kit::Skin> loaded;
    auto found = loaded.find(folder);
    if (found == loaded.end()) {
        ++readsFromDisk;
        found = loaded.emplace(folder, RealSkinLoad(folder)).first;
    }
    return found->second;
}

// A resource missing from every folder is complained about on standard error by the first
// lookup only.
std::string SharedResourcePath(const std::string& relative, plat::ResourceKind kind) {
    static std::map<std::pair<std::string, plat::ResourceKind>, std::string> found;
    const auto key = std::make_pair(relative, kind);
    auto it = found.find(key);
    if (it == found.end()) {
        ++readsFromDisk;
        it = found.emplace(key, RealResourcePath(relative, kind)).first;
    }
    return it->second;
}
