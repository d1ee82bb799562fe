// The texts on the plot keep to their places in the window: a grid label of a vertical line,
// drawn with its top at row 490, shows whole above the square's last row (it looks exactly like
// the same label drawn whole higher up, beside a horizontal line), and the frame rate at y = 1
// and the read-out's X: and Y: lines at y = 10 and y = 20 are three lines with blank rows between,
// each exactly where the program draws it: the panel font inks digits and capitals on the 2nd to
// 8th row of its line, and an X or a Y from the line's first column.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ScreenLook.h"

namespace {

using look::Area;
using look::Rgb;

// The rows of an area holding a pixel with every channel at least `level`.
std::vector<int> InkedRows(const gfx::Image& p, Area a, int level) {
    std::vector<int> rows;
    look::Each(p, a, [&](int, int y, Rgb c) {
        if (c.r >= level && c.g >= level && c.b >= level && (rows.empty() || rows.back() != y)) rows.push_back(y);
    });
    return rows;
}

// Runs of consecutive rows, first and last.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& rows) {
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        if (runs.empty() || row != runs.back().second + 1)
            runs.push_back({row, row});
        else
            runs.back().second = row;
    }
    return runs;
}

int FirstColumn(const gfx::Image& p, Area a, int level) {
    int first = -1;
    look::Each(p, a, [&](int x, int, Rgb c) {
        if (c.r >= level && c.g >= level && c.b >= level && (first < 0 || x < first)) first = x;
    });
    return first;
}

TEST(PlotText, TheRateAndTheReadOutAreThreeLinesWhereTheyAreDrawn) {
    look::Screen screen;
    // At (400, 100) the read-out shows X:3.00000000 and Y:3.00000000 below the frame rate.
    screen.MovePointer(400, 100);
    const gfx::Image& shot = screen.Shown();
    // White ink in the top-left corner (the grid and its labels are grey).
    const auto runs = Runs(InkedRows(shot, {0, 0, 200, 40}, 230));
    const std::vector<std::pair<int, int>> want = {{2, 8}, {11, 17}, {21, 27}};
    EXPECT_EQ(runs, want) << "the frame rate at y = 1, X: at y = 10, Y: at y = 20";
    // The frame rate's first digit varies; X and Y do not.
    for (std::size_t k = 1; k < runs.size() && k < 3; ++k)
        EXPECT_EQ(FirstColumn(shot, {0, runs[k].first, 200, runs[k].second - runs[k].first + 1}, 230), 1)
            << "line " << k;
}

TEST(PlotText, AGridLabelAtTheBottomIsDrawnWhole) {
    look::Screen screen;
    const gfx::Image& shot = screen.Shown();
    // The vertical line at x = 50 carries "-4" at (52, 490), the horizontal line at y = 450 the
    // same "-4" at (1, 452), both in the grey of the grid. Beside the horizontal line the label
    // has 38 rows of room; its 10 rows from the top must hold all of it, and the label at row 490
    // must show the same pixels.
    const Area whole{1, 452, 20, 10}, below{1, 462, 20, 10}, bottom{52, 490, 20, 10};
    EXPECT_FALSE(InkedRows(shot, whole, 60).empty()) << "no grid label beside the horizontal line at row 450";
    EXPECT_TRUE(InkedRows(shot, below, 60).empty()) << "a grid label is taller than the 10 rows from 490 to 499";
    EXPECT_EQ(look::Key(shot, bottom).substr(6), look::Key(shot, whole).substr(6))
        << "the grid label at row 490 is not drawn whole";
}

}  // namespace
