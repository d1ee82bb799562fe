// Ctrl+V and Ctrl+C of a text of megabytes while memory runs out at one of the large allocations
// they make: a paste or a copy is whole or has not happened, and the frame goes on. Every
// allocation of this executable goes through the operator below, which, while armed, fails the
// n-th allocation of a megabyte or more; this is why these tests have an executable of their own.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/AppFixture.h"

namespace {

constexpr std::size_t kLarge = 1u << 20;
std::size_t failAt = 0;     // the large allocation that fails, counted from 1; 0 while disarmed
std::size_t largeSeen = 0;  // large allocations since armed

}  // namespace

void* operator new(std::size_t n) {
    if (failAt && n >= kLarge && ++largeSeen == failAt) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class ClipboardMemoryTest : public AppTest {
protected:
    // Runs the chord's frame with the n-th large allocation failing; returns how many large
    // allocations were asked for (fewer than n: none failed). Nothing may escape the frame.
    std::size_t ChordFailing(int letter, std::size_t n) {
        rig.input.Press(plat::vk::LControl);
        rig.input.Tap(letter);
        failAt = n;
        largeSeen = 0;
        EXPECT_NO_THROW(Frame()) << "the large allocation number " << n << " failed";
        failAt = 0;
        rig.input.Release(plat::vk::LControl);
        Frame();
        return largeSeen;
    }
    // 4 MB of text with characters an expression cannot hold, which the paste drops.
    static std::string BigText() {
        std::string text;
        while (text.size() < 4'000'000) text += "x*1.5 + sin(x)/2\n";
        return text;
    }
};

TEST_F(ClipboardMemoryTest, APasteIsWholeOrHasNotHappened) {
    const std::string pasted = BigText();
    std::string cleaned;
    for (char c : pasted)
        if (c != '\n') cleaned += c;
    kit::TextBox* box = gui().txtExpr[1];
    std::size_t n = 1;
    for (bool failed = true; failed; ++n) {
        Select(box, "sin(x)", 0, 3);
        rig.out.lines.clear();
        rig.clipboards.text = pasted;
        failed = ChordFailing(plat::vk::KeyV, n) >= n;
        SCOPED_TRACE("the large allocation number " + std::to_string(n) + (failed ? " failed" : " never came"));
        if (rig.out.lines.empty()) {
            ASSERT_TRUE(failed) << "a paste with memory enough printed nothing";
            EXPECT_EQ(box->GetText(), "sin(x)");
            EXPECT_EQ(box->GetSelection(), "sin");
        } else {
            EXPECT_EQ(rig.out.lines, std::vector<std::string>{"pasted Clip: " + pasted});
            EXPECT_TRUE(box->GetText() == cleaned + "(x)") << "the box holds " << box->GetText().size() << " bytes";
        }
    }
    EXPECT_GT(n, 3u) << "the paste made fewer large allocations than its text, its line and the box's text";
}

TEST_F(ClipboardMemoryTest, ACopyIsWholeOrHasNotHappened) {
    const std::string text(4'000'000, 'x');
    kit::TextBox* box = gui().txtExpr[2];
    std::size_t n = 1;
    for (bool failed = true; failed; ++n) {
        Select(box, text, 0, 0);
        box->SetCursorPosition(0);
        rig.input.Press(plat::vk::Shift);
        rig.input.Tap(plat::vk::End);
        Frame();
        rig.input.Release(plat::vk::Shift);
        Frame();
        ASSERT_EQ(box->GetSelection().size(), text.size());
        rig.out.lines.clear();
        rig.clipboards.text = "old";
        failed = ChordFailing(plat::vk::KeyC, n) >= n;
        SCOPED_TRACE("the large allocation number " + std::to_string(n) + (failed ? " failed" : " never came"));
        if (rig.out.lines.empty()) {
            ASSERT_TRUE(failed) << "a copy with memory enough printed nothing";
            EXPECT_EQ(rig.clipboards.text, "old");
        } else {
            EXPECT_TRUE(rig.out.lines == std::vector<std::string>{"Added Clip: " + text});
            EXPECT_TRUE(rig.clipboards.text == text);
        }
    }
    EXPECT_GT(n, 2u);
}

}  // namespace
