#pragma once
// Random frames of everything the canvas draws, and how one frame turns into the next: lines at
// whole pixels and anywhere, rectangles, an image scaled by whole texels, text at whole pixels and
// between them (in the built-in font or a smooth one), the kit's clip; half-transparent and
// opaque, one and two pixels wide. Seeded, so a failing frame comes back the same.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"

namespace scenes {

// One thing a frame draws.
struct Item {
    enum Kind { Line, Rect, Picture, Text, Clip, TextBetweenPixels } kind = Line;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int r = 255, g = 255, b = 255;
    float alpha = 1, width = 1;
    std::string text;
    bool smoothFont = false;  // text in the scene's smooth font, when it has one
};

struct Scene {
    int width = 200, height = 120;
    int background[3] = {0, 0, 0};
    std::vector<Item> items;
    const gfx::GlyphFont* smoothFont = nullptr;
};

// A small image with colours of its own and some see-through texels.
inline const gfx::Image& Sticker() {
    static const gfx::Image image = [] {
        gfx::Image i;
        i.width = 4, i.height = 3;
        for (int k = 0; k < i.width * i.height; ++k)
            i.rgba.insert(i.rgba.end(), {std::uint8_t(60 * k % 256), std::uint8_t(200 - 15 * k),
                                         std::uint8_t(90 + 11 * k), std::uint8_t(k % 5 == 0 ? 128 : 255)});
        i.id = gfx::Image::NextId();
        return i;
    }();
    return image;
}

// Draws the scene as one frame and flips.
inline void Draw(gfx::Canvas& canvas, const Scene& scene) {
    canvas.ClearClip();
    canvas.SetClsColor(scene.background[0], scene.background[1], scene.background[2]);
    canvas.Cls();
    for (const Item& item : scene.items) {
        canvas.SetColor(item.r, item.g, item.b);
        canvas.SetAlpha(item.alpha);
        canvas.SetLineWidth(item.width);
        canvas.SetImageFont(item.smoothFont ? scene.smoothFont : nullptr);
        switch (item.kind) {
            case Item::Line: canvas.DrawLine(item.x1, item.y1, item.x2, item.y2); break;
            case Item::Rect: canvas.DrawRect(item.x1, item.y1, item.x2, item.y2); break;
            case Item::Picture:
                canvas.DrawImageRect(Sticker(), gfx::Rect{0, 0, 4, 3}, item.x1, item.y1, item.x2, item.y2);
                break;
            case Item::Text:
            case Item::TextBetweenPixels: canvas.DrawText(item.text, item.x1, item.y1); break;
            case Item::Clip:
                canvas.SetClip(gfx::Rect{int(item.x1), int(item.y1), int(item.x2), int(item.y2)});
                break;
        }
    }
    canvas.SetImageFont(nullptr);
    canvas.Flip(0);
}

inline Item RandomItem(const Scene& scene, std::mt19937& rng) {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int w = scene.width, h = scene.height;
    Item item;
    item.kind = Item::Kind(whole(0, 11) % 6);
    item.r = whole(0, 255), item.g = whole(0, 255), item.b = whole(0, 255);
    item.alpha = whole(0, 2) == 0 ? 0.5f : 1.0f;
    item.width = whole(0, 3) == 0 ? 2.0f : 1.0f;
    switch (item.kind) {
        case Item::Line:
            // Whole pixels (grid lines) and anywhere (curves).
            if (whole(0, 1)) {
                item.x1 = float(whole(-10, w + 10)), item.y1 = float(whole(-10, h + 10));
                item.x2 = float(whole(-10, w + 10)), item.y2 = item.y1;
            } else {
                item.x1 = uniform(0, w), item.y1 = uniform(0, h);
                item.x2 = item.x1 + uniform(-30, 30), item.y2 = item.y1 + uniform(-30, 30);
            }
            break;
        case Item::Rect:
            item.x1 = float(whole(0, w)), item.y1 = float(whole(0, h));
            item.x2 = float(whole(1, w / 5)), item.y2 = float(whole(1, h / 4));
            break;
        case Item::Picture:
            // Whole texels a pixel or more.
            item.x1 = float(whole(-5, w)), item.y1 = float(whole(-5, h));
            item.x2 = float(4 * whole(1, 8)), item.y2 = float(3 * whole(1, 8));
            break;
        case Item::Text:
        case Item::TextBetweenPixels:
            item.x1 = float(whole(0, w - 20)), item.y1 = float(whole(0, h - 10));
            // As the grid's labels of a zoomed view fall: between pixels along one axis.
            if (item.kind == Item::TextBetweenPixels) (whole(0, 1) ? item.x1 : item.y1) += uniform(0.05f, 0.95f);
            item.text = std::to_string(whole(10, 99)) + "." + std::to_string(whole(0, 9));
            item.smoothFont = whole(0, 1) == 1;
            break;
        case Item::Clip:
            item.x1 = float(whole(0, w / 2)), item.y1 = float(whole(0, h / 2));
            item.x2 = float(whole(10, w)), item.y2 = float(whole(10, h));
            break;
    }
    return item;
}

// A scene of `items` random things.
inline Scene RandomScene(int width, int height, int items, std::mt19937& rng,
                         const gfx::GlyphFont* smoothFont = nullptr) {
    Scene scene;
    scene.width = width, scene.height = height;
    scene.smoothFont = smoothFont;
    for (int k = 0; k < items; ++k) scene.items.push_back(RandomItem(scene, rng));
    return scene;
}

// The next frame: mostly the last one, with a few things moved, recoloured, retyped (to a text
// of the same length), taken away or added, and now and then another background.
inline void Change(Scene& scene, std::mt19937& rng) {
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int changes = whole(0, 3);
    for (int k = 0; k < changes && !scene.items.empty(); ++k) {
        Item& item = scene.items[size_t(whole(0, int(scene.items.size()) - 1))];
        switch (whole(0, 4)) {
            case 0: item.x1 += float(whole(-5, 5)), item.y1 += float(whole(-3, 3)); break;
            case 1: item.g = (item.g + 97) % 256; break;
            case 2:
                if (!item.text.empty()) item.text[0] = item.text[0] == '9' ? '1' : char(item.text[0] + 1);
                break;
            case 3: scene.items.erase(scene.items.begin() + whole(0, int(scene.items.size()) - 1)); break;
            default: scene.items.push_back(RandomItem(scene, rng)); break;
        }
    }
    if (whole(0, 9) == 0) scene.background[whole(0, 2)] = whole(0, 60);
}

// Where two pictures differ by more than `tolerance` in a channel: empty when nowhere.
inline std::string Difference(const gfx::Image& a, const gfx::Image& b, int tolerance = 0) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return "sizes differ";
    int count = 0;
    std::string first;
    auto differs = [&](size_t i) { return std::abs(int(a.rgba[i]) - int(b.rgba[i])) > tolerance; };
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (differs(i) || differs(i + 1) || differs(i + 2)) {
            if (count++ > 0) continue;
            auto rgb = [&](const gfx::Image& p) {
                return std::to_string(p.rgba[i]) + "," + std::to_string(p.rgba[i + 1]) + "," +
                       std::to_string(p.rgba[i + 2]);
            };
            first = ", the first at (" + std::to_string(i / 4 % size_t(a.width)) + ", " +
                    std::to_string(i / 4 / size_t(a.width)) + "): " + rgb(a) + " against " + rgb(b);
        }
    return count ? std::to_string(count) + " pixels differ" + first : "";
}

}  // namespace scenes
