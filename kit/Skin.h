#pragma once
// The look of the widgets: one image per widget part, read from a skin folder, and the sizes
// the widgets are laid out with. A part whose image is missing or unreadable is drawn plainly
// (a filled rectangle with an outline) so the panel stays readable and usable.
//
// A skin folder holds the images named below and "skin.txt", lines of "key value" with the
// sizes (see Skin::Load); anything missing keeps its built-in value.
#include <string>

#include "gfx/Canvas.h"

namespace kit {

// How a part looks when its image is missing: the fill is the tint scaled by `fillShade`
// (255 leaves the tint as it is), the outline a fixed colour.
struct PlainLook {
    int fillShade = 255;
    int edgeR = 128, edgeG = 128, edgeB = 128;
};

struct SkinPart {
    gfx::Image image;   // empty: draw the plain look
    int border = 0;      // nine-slice border in pixels; 0 stretches the whole image
    PlainLook plain;
    bool HasImage() const { return !image.Empty(); }
};

struct Skin {
    SkinPart panel;
    SkinPart textBox;
    SkinPart checkBox;
    SkinPart checkBoxTicked;
    SkinPart sliderBar;
    SkinPart sliderButton;
    SkinPart tip;
    SkinPart pointer;

    int textPadding = 3;        // text box: gap between its border and the text
    int checkGap = 3;           // check box: gap between the box and its label
    int tipPadding = 3;         // tip: gap between its border and the text
    int sliderHeight = 16;      // whole slider, tick marks included
    int sliderBarHeight = 6;    // the groove the button runs along
    int sliderButtonWidth = 9;
    int sliderTickLength = 3;

    // The skin that needs no files: every part drawn plainly.
    static Skin Plain();
    // Reads a skin folder. Never fails: what cannot be read keeps the plain look and the
    // built-in sizes.
    static Skin Load(const std::string& folder);

    // The file names inside a skin folder.
    static constexpr const char* kSizesFile = "skin.txt";
};

// Reads the "key value" lines of a sizes file into `skin`. Unknown keys, malformed lines and
// values outside a sane range are skipped. Returns how many values were taken.
int ApplySizes(const std::string& text, Skin& skin);

}  // namespace kit
