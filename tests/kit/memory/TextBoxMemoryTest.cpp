// What a long text costs a text box, in bytes per character. Every allocation of this executable
// goes through the counting operators below, so the live heap before and after is exact; this
// is why these tests have an executable of their own.
#include <cstdlib>
#include <new>
#include <string>

#include "../KitRig.h"
#include "kit/StateKey.h"

namespace {

std::size_t liveBytes = 0;
constexpr std::size_t kHeader = 16;  // keeps the size and the default new alignment

}  // namespace

void* operator new(std::size_t n) {
    auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!p) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(p) = n;
    liveBytes += n;
    return p + kHeader;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    if (!p) return;
    auto* base = static_cast<unsigned char*>(p) - kHeader;
    liveBytes -= *reinterpret_cast<std::size_t*>(base);
    std::free(base);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace kittest {
namespace {

constexpr std::size_t kChars = 4'000'000;

class TextBoxMemoryTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        box = kit::TextBox::Create(10, 10, 200, 18, "txt", "");
        kit::AddGadget(box);
        box->SetFocus();
        Frame();
        TakeEvents();
    }
    static std::string LongText() {
        std::string text;
        text.reserve(kChars);
        while (text.size() + 15 <= kChars) text += "x*1.5+sin(x)/2 ";
        return text;
    }
    kit::TextBox* box = nullptr;
};

// A pasted text handed over by move, drawn in a few frames with the kit's state written down
// around each, as the application does, and edited: the box holds it in little more than its
// own bytes.
TEST_F(TextBoxMemoryTest, ALongTextCostsLittleMoreThanItsBytesAcrossFramesAndEdits) {
    std::string text = LongText();
    const std::size_t size = text.size();
    const std::size_t before = liveBytes;
    box->InsertText(std::move(text));
    // The application writes the kit's state before and after each frame and keeps the last.
    kit::StateKey keyBefore, keyAfter;
    for (int i = 0; i < 3; ++i) {
        kit.WriteState(keyBefore);
        Frame();
        kit.WriteState(keyAfter);
    }
    EXPECT_EQ(box->GetText().size(), size);
    const double perChar = static_cast<double>(liveBytes - before) / static_cast<double>(size);
    EXPECT_LT(perChar, 1.5) << "bytes per character after the paste";

    // An edit in the middle keeps the text the box had when it took the focus, once.
    box->SetCursorPosition(static_cast<int>(size / 2));
    TypeChar(plat::vk::KeyA, "a");
    Key(plat::vk::Left);
    Frame();
    EXPECT_EQ(box->GetText()[size / 2], 'a');
    const double perCharEdited = static_cast<double>(liveBytes - before) / static_cast<double>(size);
    EXPECT_LT(perCharEdited, 2.5) << "bytes per character after an edit";
}

}  // namespace
}  // namespace kittest
