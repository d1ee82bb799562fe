/*
 * Builds a Skin by starting from the plain built-in look, overlaying sizes from the folder's sizes
 * file and then reading one PNG per part. Each sizes line is looked up in a fixed table,
 * range-checked and written either to a skin size or to a part's border. After the file is read,
 * the slider's sizes are clamped against each other. An image that is too large or whose pixel
 * buffer disagrees with its dimensions is dropped, and that part keeps its plain look.
 */
#include "kit/Skin.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "gfx/PngFile.h"
#include "platform/RegularFile.h"
#include "platform/Trim.h"

namespace kit {

namespace {

// A skin part has no use for a bigger image; one this large is more likely a wrong file.
constexpr int kMaxImageSide = 1024;
// The sizes file is a handful of lines; more than this is not a sizes file.
constexpr std::size_t kMaxSizesBytes = 64 * 1024;

// In the table exactly one of field and part is non-null; ApplySizes writes to field when it is
// set and otherwise to part's border.
struct SizeKey {
    const char* key;
    int Skin::*field;   // a size of the skin, or
    SkinPart Skin::*part;  // the border of one of its parts
    int lowest, highest;
};

// Keys are compared exactly and the first matching entry decides, so each key appears only once.
const SizeKey kSizeKeys[] = {
    {"panel.border", nullptr, &Skin::panel, 0, 32},
    {"textbox.border", nullptr, &Skin::textBox, 0, 32},
    {"tip.border", nullptr, &Skin::tip, 0, 32},
    {"slider.bar.border", nullptr, &Skin::sliderBar, 0, 32},
    {"slider.button.border", nullptr, &Skin::sliderButton, 0, 32},
    {"textbox.padding", &Skin::textPadding, nullptr, 0, 32},
    {"checkbox.gap", &Skin::checkGap, nullptr, 0, 32},
    {"tip.padding", &Skin::tipPadding, nullptr, 0, 32},
    {"slider.height", &Skin::sliderHeight, nullptr, 4, 64},
    {"slider.bar.height", &Skin::sliderBarHeight, nullptr, 1, 64},
    {"slider.button.width", &Skin::sliderButtonWidth, nullptr, 1, 64},
    {"slider.tick.length", &Skin::sliderTickLength, nullptr, 0, 32},
};

// Keeps the slider's pieces inside its height, whatever the sizes file said.
void KeepSliderConsistent(Skin& skin) {
    // Example: with height 16 and tick 20, tick becomes 13 and track is 16 - 13 - 1 = 2, so a bar
    // height of 6 drops to 2.
    skin.sliderTickLength = std::min(skin.sliderTickLength, skin.sliderHeight - 3);
    const int track = skin.sliderHeight - skin.sliderTickLength - (skin.sliderTickLength > 0 ? 1 : 0);
    skin.sliderBarHeight = std::min(skin.sliderBarHeight, track);
}

gfx::Image ReadPart(const std::string& folder, const char* file) {
    gfx::Image image = gfx::ReadPng(folder + "/" + file);
    // Four bytes per pixel (RGBA). Negative dimensions count as zero, so a buffer whose length
    // disagrees with them is refused.
    const size_t expected = static_cast<size_t>(std::max(0, image.width)) * std::max(0, image.height) * 4;
    if (image.Empty() || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.rgba.size() != expected)
        return {};
    return image;
}

}  // namespace

Skin Skin::Plain() {
    Skin skin;
    skin.panel.border = 2;
    skin.panel.plain = {255, 96, 96, 96};
    skin.textBox.border = 2;
    skin.textBox.plain = {255, 110, 110, 110};
    skin.checkBox.plain = {255, 60, 60, 60};
    skin.checkBoxTicked.plain = {255, 60, 60, 60};
    skin.sliderBar.border = 2;
    skin.sliderBar.plain = {110, 70, 70, 70};
    skin.sliderButton.border = 2;
    skin.sliderButton.plain = {255, 60, 60, 60};
    skin.tip.border = 1;
    skin.tip.plain = {255, 100, 100, 100};
    skin.pointer.plain = {255, 0, 0, 0};
    return skin;
}

Skin Skin::Load(const std::string& folder) {
    // Starting from Plain means that every value the file leaves out keeps its built-in value.
    Skin skin = Plain();
    // When no text comes back, the sizes are skipped and the images are still read.
    if (std::optional<std::string> sizes = plat::ReadRegularFile(folder + "/" + kSizesFile, kMaxSizesBytes))
        ApplySizes(*sizes, skin);
    skin.panel.image = ReadPart(folder, "panel.png");
    skin.textBox.image = ReadPart(folder, "textbox.png");
    skin.checkBox.image = ReadPart(folder, "checkbox.png");
    skin.checkBoxTicked.image = ReadPart(folder, "checkbox-ticked.png");
    skin.sliderBar.image = ReadPart(folder, "slider-bar.png");
    skin.sliderButton.image = ReadPart(folder, "slider-button.png");
    skin.tip.image = ReadPart(folder, "tip.png");
    skin.pointer.image = ReadPart(folder, "pointer.png");
    // A ticked box without its own image would look unticked; both go plain together.
    if (!skin.checkBox.HasImage() || !skin.checkBoxTicked.HasImage()) {
        skin.checkBox.image = {};
        skin.checkBoxTicked.image = {};
    }
    return skin;
}

int ApplySizes(const std::string& text, Skin& skin) {
    int taken = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // '#' starts a comment that runs to the end of the line, so "slider.height 20 # tall"
        // leaves "slider.height 20".
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = plat::Trim(line);
        if (line.empty()) continue;
        // The key ends at the first byte of 32 or below (a space, tab or control byte), and the
        // trimmed rest of the line is the value.
        size_t gap = 0;
        while (gap < line.size() && static_cast<unsigned char>(line[gap]) > 32) ++gap;
        const std::string key = line.substr(0, gap);
        const std::string value = plat::Trim(line.substr(gap));
        int number = 0;
        const char* first = value.data();
        const char* last = value.data() + value.size();
        const auto parsed = std::from_chars(first, last, number);
        // The whole value must parse, so "12px" is skipped, and from_chars also refuses a leading
        // '+'.
        if (value.empty() || parsed.ec != std::errc() || parsed.ptr != last) continue;
        for (const SizeKey& k : kSizeKeys) {
            if (key != k.key) continue;
            // A known key with an out-of-range value stops the search without being counted, and
            // the skin keeps its previous value.
            if (number < k.lowest || number > k.highest) break;
            if (k.field) skin.*(k.field) = number;
            else (skin.*(k.part)).border = number;
            ++taken;
            break;
        }
    }
    KeepSliderConsistent(skin);
    return taken;
}

}  // namespace kit
