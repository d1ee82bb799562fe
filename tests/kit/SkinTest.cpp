// Loading the skin: the program's own skin folder, a missing or damaged one (the widgets keep
// working with plain looks), the sizes file, and the embedded flag.
#include "KitRig.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace kittest {
namespace {

namespace fs = std::filesystem;
using namespace plat::vk;

// A scratch folder, removed with everything in it when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // The process id and a steady-clock tick make the folder name unique, so runs side by side
        // and tests run one after another never share a folder.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("curvemill-skin-" + std::to_string(::getpid()) + "-" + std::to_string(stamp));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error code keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string Path() const { return path_.string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode writes the bytes exactly as given, which the damaged-file test needs.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    void CopyFrom(const std::string& folder, const std::string& name) const {
        fs::copy_file(fs::path(folder) / name, path_ / name, fs::copy_options::overwrite_existing);
    }

private:
    fs::path path_;
};

// The eight image files of a skin, listed in the same order as the eight parts checked in
// TheProgramsSkinHasEveryPartAndItsSizes.
const char* const kImages[] = {"panel.png",      "textbox.png",   "checkbox.png", "checkbox-ticked.png",
                               "slider-bar.png", "slider-button.png", "tip.png",  "pointer.png"};

class SkinTest : public KitRig {
protected:
    // A small panel like the program's: every kind of widget, so a whole frame exercises every part.
    void BuildPanel() {
        // BuildPanel is called after LoadTheme, so widgets that take sizes from the skin, such as
        // the slider's height, get the sizes just loaded.
        kit::SetDrawMouse(0);
        panel = kit::Panel::Create(500, 0, 504, 500, "pnl");
        panel->SetGadgetColor(32, 32, 32);
        kit::AddGadget(panel);
        check = kit::CheckBox::Create(41, 6, 10, 10, "chk", "");
        panel->AddChild(check);
        box = kit::TextBox::Create(65, 4, 400, 18, "txt", "x");
        box->SetTip("tip");
        panel->AddChild(box);
        slider = kit::Slider::Create(30, 308, 295, "sld", 0);
        slider->SetMax(1000);
        panel->AddChild(slider);
    }
    // Clicks, types and rests on the widgets; they must behave whatever the skin.
    void UseThePanel() {
        // A click ticks the box. A click on the text box focuses it, so the typed "y" follows the
        // "x".
        ClickOn(check);
        EXPECT_EQ(check->GetValue(), 1);
        ClickOn(box);
        TypeChar('Y', "y");
        EXPECT_EQ(box->GetText(), "xy");
        // The pointer is still on the text box from the click, and 600 ms passes its 500 ms tip
        // delay.
        clock.Advance(600);
        Frame();
        EXPECT_TRUE(canvas.HasText("tip"));
        slider->SetFocus();
        // The slider starts at 0 with a maximum of 1000, and one Right step must land on 1.
        Key(Right);
        EXPECT_EQ(slider->GetValue(), 1);
    }
    int ImageCalls() const { return static_cast<int>(canvas.Of(fake::DrawCall::Image).size()); }

    kit::Panel* panel = nullptr;
    kit::CheckBox* check = nullptr;
    kit::TextBox* box = nullptr;
    kit::Slider* slider = nullptr;
};

TEST_F(SkinTest, TheProgramsSkinHasEveryPartAndItsSizes) {
    // The path is relative, so the test must run from a folder that contains res.
    kit::LoadTheme("res/Skin2");
    const kit::Skin& skin = kit.GetSkin();
    for (const kit::SkinPart* part : {&skin.panel, &skin.textBox, &skin.checkBox, &skin.checkBoxTicked, &skin.sliderBar,
                                      &skin.sliderButton, &skin.tip, &skin.pointer})
        EXPECT_TRUE(part->HasImage());
    // These sizes come from the folder's sizes file, not from the plain skin.
    EXPECT_EQ(skin.panel.border, 2);
    EXPECT_EQ(skin.sliderHeight, 16);
    EXPECT_EQ(skin.sliderButtonWidth, 9);
    BuildPanel();
    Frame();
    EXPECT_GT(ImageCalls(), 0);
    // The panel's image is tinted with its gadget colour.
    bool panelTinted = false;
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Image))
        if (call.x1 == 500 && call.y1 == 0) panelTinted = call.state.r == 32 && call.state.g == 32 && call.state.b == 32;
    EXPECT_TRUE(panelTinted);
    UseThePanel();
}

TEST_F(SkinTest, AMissingFolderLeavesAPlainWorkingPanel) {
    kit::LoadTheme("no/such/folder/Skin2");
    BuildPanel();
    Frame();
    // With no images, the plain look is built from rectangles and text only.
    EXPECT_EQ(ImageCalls(), 0);
    EXPECT_FALSE(canvas.Of(fake::DrawCall::Rect).empty());
    EXPECT_TRUE(canvas.HasText("x"));
    UseThePanel();
}

TEST_F(SkinTest, DamagedFilesFallBackPartByPart) {
    ScratchFolder folder;
    for (const char* name : kImages) folder.CopyFrom("res/Skin2", name);
    // The file keeps a PNG signature and then holds junk, so only a full decode can reject it.
    folder.Write("panel.png", "\x89PNG\r\n\x1a\n this is not an image");
    std::ifstream good("res/Skin2/textbox.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    folder.Write("textbox.png", bytes.substr(0, bytes.size() / 2));  // cut short
    fs::remove(fs::path(folder.Path()) / "checkbox-ticked.png");
    // One good line, a non-number value and a line of binary junk: only the good line may take
    // effect.
    folder.Write("skin.txt", "slider.height 20\npanel.border banana\n\x01\x02\xff garbage\n");

    kit::LoadTheme(folder.Path());
    const kit::Skin& skin = kit.GetSkin();
    EXPECT_FALSE(skin.panel.HasImage());
    EXPECT_FALSE(skin.textBox.HasImage());
    // The unticked image loads but is dropped because its ticked partner is missing; the two parts
    // go plain together.
    EXPECT_FALSE(skin.checkBox.HasImage()) << "a box without its ticked image goes plain with it";
    EXPECT_FALSE(skin.checkBoxTicked.HasImage());
    EXPECT_TRUE(skin.sliderBar.HasImage());
    EXPECT_TRUE(skin.tip.HasImage());
    EXPECT_EQ(skin.sliderHeight, 20);
    EXPECT_EQ(skin.panel.border, kit::Skin::Plain().panel.border);

    BuildPanel();
    EXPECT_EQ(slider->Height(), 20) << "the slider's height comes from the skin";
    Frame();
    UseThePanel();
}

TEST_F(SkinTest, AnEmptyFolderOrAFileInPlaceOfTheFolderIsHarmless) {
    ScratchFolder folder;
    // An empty folder, a file given as the folder and an empty path all load without images, and
    // the panel must still work afterwards.
    kit::LoadTheme(folder.Path());
    EXPECT_FALSE(kit.GetSkin().panel.HasImage());
    folder.Write("plain-file", "x");
    kit::LoadTheme(folder.Path() + "/plain-file");
    kit::LoadTheme("");
    BuildPanel();
    Frame();
    UseThePanel();
}

TEST_F(SkinTest, TheEmbeddedFlagKeepsThePlainLook) {
    // The flag is read on each LoadTheme. With it set, the folder is ignored; cleared, the same
    // folder gives images again.
    kit::SetUseEmbedded(1);
    kit::LoadTheme("res/Skin2");
    EXPECT_FALSE(kit.GetSkin().panel.HasImage());
    kit::SetUseEmbedded(0);
    kit::LoadTheme("res/Skin2");
    EXPECT_TRUE(kit.GetSkin().panel.HasImage());
}

TEST(SkinSizes, LinesAreReadStrictly) {
    const struct {
        const char* text;
        int taken;
        int sliderHeight;
        int panelBorder;
    } cases[] = {
        {"slider.height 20\npanel.border 3\n", 2, 20, 3},
        {"  slider.height\t24  # the whole slider\n", 1, 24, 2},
        {"# slider.height 30\n", 0, 16, 2},
        {"slider.height 2\n", 0, 16, 2},           // below the smallest sane height
        {"slider.height 99999\n", 0, 16, 2},       // above the largest
        {"slider.height 1.5e1\n", 0, 16, 2},       // whole numbers only
        {"slider.height 20px\n", 0, 16, 2},
        {"slider.height\n", 0, 16, 2},
        {"slider.heights 20\nwhat.ever 3\n", 0, 16, 2},
        {"panel.border -1\n", 0, 16, 2},
        {"slider.height 20\r\npanel.border 0\r\n", 2, 20, 0},
        {"", 0, 16, 2},
    };
    for (const auto& c : cases) {
        kit::Skin skin = kit::Skin::Plain();
        EXPECT_EQ(kit::ApplySizes(c.text, skin), c.taken) << c.text;
        EXPECT_EQ(skin.sliderHeight, c.sliderHeight) << c.text;
        EXPECT_EQ(skin.panel.border, c.panelBorder) << c.text;
    }
}

TEST(SkinSizes, TheSliderPiecesAlwaysFitItsHeight) {
    kit::Skin skin = kit::Skin::Plain();
    // A slider height of 5 is accepted, though 2 was refused above. A tick of 30 and a bar of 60
    // cannot fit, so they must be cut until the tick length, 1 and the bar height add up to at
    // most 5, with the bar at least 1.
    kit::ApplySizes("slider.height 5\nslider.tick.length 30\nslider.bar.height 60\n", skin);
    EXPECT_EQ(skin.sliderHeight, 5);
    EXPECT_LE(skin.sliderTickLength + 1 + skin.sliderBarHeight, skin.sliderHeight);
    EXPECT_GE(skin.sliderBarHeight, 1);
}

}  // namespace
}  // namespace kittest
