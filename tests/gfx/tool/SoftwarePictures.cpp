// The application over the test doubles, drawn by the software executor, for the end-to-end
// tests:
//   software_pictures <folder>   writes the software executor's pictures of the canonical views,
//                                <folder>/<view>.png, to compare with the OpenGL executor's
//   software_pictures --facts [FILE]
//                                prints (into FILE, whole or not at all), as shell assignments,
//                                what the end-to-end tests look for in the window: the slots'
//                                colours, the colour of a text box's selection band and where the
//                                panel's widgets are
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../AppPictures.h"
#include "gfx/PngFile.h"
#include "kit/Gadget.h"
#include "platform/Keys.h"

namespace {

std::string Area(const gfx::Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

std::string Colour(const std::uint8_t* rgb) {
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

template <typename Widgets>
void PrintAreas(std::FILE* out, const char* name, const Widgets& widgets) {
    std::fprintf(out, "%s=(", name);
    const char* gap = "";
    for (const kit::Gadget* widget : widgets) {
        std::fprintf(out, "%s%s", gap, Area(widget->Bounds()).c_str());
        gap = " ";
    }
    std::fprintf(out, ")\n");
}

// The band a selection lays over a text box: the colour that takes over most of the box's pixels
// once its whole text is selected, read from the frames the application draws.
bool SelectionColour(std::string& colour) {
    AppPictures pictures;
    kit::TextBox* box = pictures.app->Gui.txtExpr[0];
    const gfx::Rect r = box->Bounds();
    pictures.Click(r.x + r.w - 10, r.y + r.h / 2);
    pictures.Frames(2);
    const gfx::Image before = pictures.Shown();
    pictures.rig.input.Press(plat::vk::LShift);
    pictures.rig.input.Tap(plat::vk::Home);
    pictures.Frame();
    pictures.rig.input.Release(plat::vk::LShift);
    pictures.Frames(2);
    const gfx::Image& after = pictures.Shown();
    std::map<std::string, int> changed;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::size_t at = (std::size_t(y) * after.width + x) * 4;
            if (before.rgba[at] != after.rgba[at] || before.rgba[at + 1] != after.rgba[at + 1] ||
                before.rgba[at + 2] != after.rgba[at + 2])
                ++changed[Colour(&after.rgba[at])];
        }
    int most = 0;
    for (const auto& [rgb, count] : changed)
        if (count > most) most = count, colour = rgb;
    return most > 0;
}

bool PrintFacts(std::FILE* out) {
    AppPictures pictures;
    pictures.Frames(2);
    const app::App& app = *pictures.app;
    const tGui& gui = app.Gui;
    std::fprintf(out, "E2E_SLOT_COLOURS=(");
    for (std::size_t i = 0; i < app.SlotColors.size(); ++i) {
        const std::vector<int>& c = app.SlotColors[i];
        std::fprintf(out, "%s%d,%d,%d", i ? " " : "", c[0], c[1], c[2]);
    }
    std::fprintf(out, ")\n");
    std::string selection;
    if (!SelectionColour(selection)) {
        std::fprintf(stderr, "software_pictures: selecting a text drew nothing\n");
        return false;
    }
    std::fprintf(out, "E2E_SELECTION=%s\n", selection.c_str());
    const gfx::Rect client = gui.Panel->ClientArea();
    std::fprintf(out, "E2E_PANEL=%s\nE2E_PX=%d\nE2E_PY=%d\n", Area(gui.Panel->Bounds()).c_str(), client.x, client.y);
    PrintAreas(out, "E2E_ENABLE", gui.chkEnable);
    PrintAreas(out, "E2E_EXPR", gui.txtExpr);
    PrintAreas(out, "E2E_BOLD", gui.chkBold);
    PrintAreas(out, "E2E_SLIDER", gui.sldVar);
    PrintAreas(out, "E2E_MIN", gui.txtMin);
    PrintAreas(out, "E2E_MAX", gui.txtMax);
    std::fprintf(out, "E2E_ERROR_BOX=%s\n", Area(gui.txtError->Bounds()).c_str());
    return std::ferror(out) == 0;
}

// The facts into `path`, written beside it and renamed over it, so that tests started at the same
// time read the old facts or the new, never half.
int WriteFacts(const std::string& path) {
    const std::string part = path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "software_pictures: cannot write %s\n", part.c_str());
        return 1;
    }
    const bool written = PrintFacts(out);
    if (std::fclose(out) != 0 || !written) {
        std::remove(part.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    if (error) std::fprintf(stderr, "software_pictures: cannot write %s\n", path.c_str());
    return error ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--facts" && argc <= 3)
        return argc == 3 ? WriteFacts(argv[2]) : PrintFacts(stdout) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: software_pictures <folder> | software_pictures --facts [FILE]\n");
        return 2;
    }
    for (const char* view : {"default", "ten-slots", "bold"}) {
        AppPictures pictures;
        pictures.Reach(view);
        const std::string path = std::string(argv[1]) + "/" + view + ".png";
        if (!gfx::WritePng(pictures.Shown(), path, 1)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
