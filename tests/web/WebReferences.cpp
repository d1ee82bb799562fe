// The desktop program's side of the web test (tests/web/run.sh). It runs the steps of
// tests/web/scenario.txt through the whole application in-process, drawing with the software
// executor (whose pictures are the desktop window's, tests/e2e/test_gfx_executors.sh), and writes
// what the browser's run of the same steps is compared with:
//   <folder>/<picture>.png   the picture at each `picture` step (the first one: the first frame)
//   <folder>/<name>.png      the file each `save` step saved
//   <folder>/help.txt        the text of the help box
//   <folder>/lines.txt       every printed line, after the number of the step that printed it and a tab
// With --time-drag it instead times the frames of a drag with the ten slots on, the view moved by
// a pixel every frame and the frames a sixtieth of a second apart, and prints the median frame in
// microseconds: the native reference of the web version's frame cost.
//
// Usage: web_references SCENARIO FOLDER
//        web_references --time-drag FRAMES
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../gfx/AppPictures.h"
#include "gfx/PngFile.h"
#include "platform/Keys.h"
#include "platform/UsbKeyCodes.h"

namespace {

// The frames each step ends with. A click's down and up fall in one frame; the next sees the
// button up and the widget raises its event, which the panel handles in the third: two clicks
// closer together than that would be seen as one held button (platform/InputState.h).
constexpr int kStepFrames = 3;

// The USB usage of the key that types `c` on a US keyboard (Shift aside), as the browser test's
// keyboard reports it; 0 for a character it has no key for.
int UsUsageOf(char c) {
    if (c >= 'a' && c <= 'z') return 4 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 4 + (c - 'A');
    if (c >= '1' && c <= '9') return 30 + (c - '1');
    const std::string signs = "0)(*^+=-. /,";
    const int usages[] = {39, 39, 38, 37, 35, 46, 46, 45, 55, 44, 56, 54};
    const std::size_t at = signs.find(c);
    return at == std::string::npos ? 0 : usages[at];
}

int KeyCode(const std::string& name) {
    struct Named {
        const char* name;
        int vk;
    };
    static const Named keys[] = {
        {"End", plat::vk::End},         {"Home", plat::vk::Home},   {"Enter", plat::vk::Enter},
        {"Backspace", plat::vk::Backspace}, {"Delete", plat::vk::Delete}, {"Tab", plat::vk::Tab},
        {"F1", plat::vk::F1},           {"Escape", plat::vk::Escape}, {"ArrowLeft", plat::vk::Left},
        {"ArrowRight", plat::vk::Right}, {"ArrowUp", plat::vk::Up}, {"ArrowDown", plat::vk::Down},
        {"Shift", plat::vk::LShift},    {"Control", plat::vk::LControl},
    };
    for (const Named& key : keys)
        if (name == key.name) return key.vk;
    if (name.size() == 4 && name.compare(0, 3, "Key") == 0) return plat::vk::KeyA + (name[3] - 'A');
    return 0;
}

class Reference {
public:
    explicit Reference(std::string folder) : folder_(std::move(folder)) {}

    // Runs one step; false (said on standard error) for a step it does not know.
    bool Step(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        fake::ScriptedInput& input = pictures_.rig.input;
        if (verb == "picture") {
            std::string name;
            words >> name;
            // The first picture is the first frame; the others wait until the picture is still.
            pictures_.Frames(shown_ ? 3 : 1);
            shown_ = true;
            return Write(name);
        }
        // Anything else starts from a drawn first frame, as the page does.
        if (!shown_) {
            pictures_.Frame();
            shown_ = true;
        }
        if (verb == "click") {
            int x = 0, y = 0;
            words >> x >> y;
            input.MoveTo(x, y);
            input.Click(1);
        } else if (verb == "drag") {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0, steps = 1;
            words >> x0 >> y0 >> x1 >> y1 >> steps;
            // A frame sees the pointer where the press comes before it comes.
            input.MoveTo(x0, y0);
            pictures_.Frame();
            input.ButtonDown(1);
            pictures_.Frame();
            for (int k = 1; k <= steps; ++k) {
                input.MoveTo(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps);
                pictures_.Frame();
            }
            input.ButtonUp(1);
        } else if (verb == "wheel") {
            int x = 0, y = 0, notches = 0;
            words >> x >> y >> notches;
            input.MoveTo(x, y);
            pictures_.Frame();
            // One notch a frame: the view zooms by one step in each frame the wheel turned.
            for (int k = 0; k < std::abs(notches); ++k) {
                input.Wheel(notches > 0 ? 1 : -1);
                pictures_.Frame();
            }
        } else if (verb == "park") {
            input.MoveTo(-1, -1);
        } else if (verb == "key") {
            std::string chord;
            words >> chord;
            std::vector<int> held;
            std::size_t plus;
            while ((plus = chord.find('+')) != std::string::npos && plus + 1 < chord.size()) {
                held.push_back(KeyCode(chord.substr(0, plus)));
                chord.erase(0, plus + 1);
            }
            const int vk = KeyCode(chord);
            if (!vk) return Unknown(line);
            for (int modifier : held) input.Press(modifier);
            input.Tap(vk);
            for (int modifier : held) input.Release(modifier);
        } else if (verb == "type") {
            std::string text;
            std::getline(words >> std::ws, text);
            for (char c : text) {
                const int vk = plat::VirtualKeyFromKey(UsUsageOf(c), static_cast<unsigned char>(c));
                input.Press(vk);
                input.Type(std::string(1, c));
                input.Release(vk);
                pictures_.Frame();
            }
        } else if (verb == "copy") {
            Chord(plat::vk::KeyC);
        } else if (verb == "paste") {
            std::getline(words >> std::ws, pictures_.rig.clipboards.text);
            Chord(plat::vk::KeyV);
        } else if (verb == "save") {
            std::string name;
            words >> name;
            pictures_.rig.dialogs.answers.push_back(folder_ + "/" + name + ".png");
            Chord(plat::vk::KeyP);
        } else if (verb == "help") {
            input.Tap(plat::vk::F1);
            pictures_.Frame();
            if (pictures_.rig.dialogs.notices.empty()) return Failed("F1 showed no help");
            std::ofstream(folder_ + "/help.txt", std::ios::binary) << pictures_.rig.dialogs.notices.back();
        } else {
            return Unknown(line);
        }
        pictures_.Frames(kStepFrames);
        return true;
    }

    // The lines printed since the last call, each after `step` and a tab.
    void TakeLines(int step, std::ostream& out) {
        std::vector<std::string>& lines = pictures_.rig.out.lines;
        for (const std::string& line : lines) out << step << '\t' << line << '\n';
        lines.clear();
    }

private:
    void Chord(int vk) {
        fake::ScriptedInput& input = pictures_.rig.input;
        input.Press(plat::vk::LControl);
        input.Tap(vk);
        input.Release(plat::vk::LControl);
    }
    bool Write(const std::string& name) {
        if (gfx::WritePng(pictures_.Shown(), folder_ + "/" + name + ".png", 1)) return true;
        return Failed("cannot write " + folder_ + "/" + name + ".png");
    }
    static bool Unknown(const std::string& line) { return Failed("unknown step: " + line); }
    static bool Failed(const std::string& why) {
        std::cerr << "web_references: " << why << '\n';
        return false;
    }

    std::string folder_;
    AppPictures pictures_;
    bool shown_ = false;
};

int RunScenario(const std::string& scenario, const std::string& folder) {
    std::ifstream steps(scenario);
    if (!steps) {
        std::cerr << "web_references: cannot read " << scenario << '\n';
        return 1;
    }
    std::ofstream lines(folder + "/lines.txt", std::ios::binary);
    Reference reference(folder);
    std::string line;
    int step = 0;
    while (std::getline(steps, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (!reference.Step(line)) return 1;
        reference.TakeLines(step++, lines);
    }
    return lines ? 0 : 1;
}

int TimeDrag(int frames) {
    AppPictures pictures;
    pictures.Reach("ten-slots");
    fake::ScriptedInput& input = pictures.rig.input;
    input.MoveTo(200, 250);
    pictures.Frame();
    input.ButtonDown(1);
    pictures.Frame();
    std::vector<double> micros;
    for (int k = 1; k <= frames; ++k) {
        // Paced as the program paces its frames, a sixtieth of a second apart: the processor's
        // caches see the rest of the machine between two frames, as the browser's frames do.
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        // Sixty pixels one way, sixty back: the view moves by a pixel every frame.
        input.MoveTo(200 + (k % 120 < 60 ? k % 60 : 60 - k % 60), 250);
        const auto start = std::chrono::steady_clock::now();
        pictures.Frame();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%.1f\n", micros[micros.size() / 2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--time-drag") return TimeDrag(std::max(1, std::atoi(argv[2])));
    if (argc == 3) return RunScenario(argv[1], argv[2]);
    std::fprintf(stderr, "usage: web_references SCENARIO FOLDER | --time-drag FRAMES\n");
    return 2;
}
