// The recording of a frame: its commands' fingerprints change when, and only when, what they draw
// changes, which is all the tile comparison has to go by.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"

namespace {

// The fingerprints of the commands one frame records.
std::vector<std::uint64_t> Fingerprints(const std::function<void(gfx::Canvas&)>& draw) {
    // Each call builds a fresh executor and canvas, so no case's recording carries into the next.
    gfx::SoftwareExecutor executor(200, 100);
    gfx::RetainedCanvas canvas(executor);
    // Every case starts with the same clear, so any difference comes only from draw.
    canvas.Cls();
    draw(canvas);
    // Another state closes the open batch.
    canvas.SetColor(1, 2, 3);
    // The colour and rectangle here are the same in every case, so they add equal fingerprints at
    // the end and leave the comparison to what draw recorded.
    canvas.DrawRect(0, 0, 1, 1);
    std::vector<std::uint64_t> prints;
    // Fingerprints are kept in recording order, so comparing the vectors compares both their count
    // and their order.
    for (const gfx::Command& c : canvas.Recording().commands) prints.push_back(c.fingerprint);
    return prints;
}

TEST(DisplayList, FingerprintsFollowWhatIsDrawn) {
    using Draw = std::function<void(gfx::Canvas&)>;
    const Draw base = [](gfx::Canvas& c) {
        c.SetColor(200, 100, 50);
        c.DrawText("12.5", 20, 30);
        c.DrawLine(10, 10, 90, 40);
    };
    struct Case {
        const char* what;
        Draw draw;
        bool same;
    };
    // Each case but the first differs from base in exactly one argument: text "13.5" against
    // "12.5", y 31 against 30, green 101 against 100, a line end at 40.25 against 40, and a
    // trailing false.
    const Case cases[] = {
        {"the same drawing again", base, true},
        {"a text of the same length",
         [](gfx::Canvas& c) {
             c.SetColor(200, 100, 50);
             c.DrawText("13.5", 20, 30);
             c.DrawLine(10, 10, 90, 40);
         },
         false},
        {"the text a row lower",
         [](gfx::Canvas& c) {
             c.SetColor(200, 100, 50);
             c.DrawText("12.5", 20, 31);
             c.DrawLine(10, 10, 90, 40);
         },
         false},
        {"another colour",
         [](gfx::Canvas& c) {
             c.SetColor(200, 101, 50);
             c.DrawText("12.5", 20, 30);
             c.DrawLine(10, 10, 90, 40);
         },
         false},
        {"a line's end moved a little",
         [](gfx::Canvas& c) {
             c.SetColor(200, 100, 50);
             c.DrawText("12.5", 20, 30);
             c.DrawLine(10, 10, 90, 40.25f);
         },
         false},
        {"the line without its end pixel",
         [](gfx::Canvas& c) {
             c.SetColor(200, 100, 50);
             c.DrawText("12.5", 20, 30);
             c.DrawLine(10, 10, 90, 40, false);
         },
         false},
    };
    const std::vector<std::uint64_t> reference = Fingerprints(base);
    // The first case must reproduce the reference exactly, and every other case must differ from
    // it, and a failure reports the case's label.
    for (const Case& c : cases) EXPECT_EQ(Fingerprints(c.draw) == reference, c.same) << c.what;
}

}  // namespace
