// The grid behind the curves: lines at whole multiples of a step in world units, the two axes
// in a lighter grey, and an integer label beside every line.
//
// Each direction is drawn as a series of passes: pass 0 draws the axis (twice, the two lines of
// the pass coincide), pass k draws one line on each side of it, k grid spacings away. While the
// origin is near the square the passes are run exactly as a running single-precision sum. Far
// away (or at views where the step no longer fits an integer) the sum would need millions of
// passes, so only the passes that can touch the square are visited, each computed directly;
// either way a call costs a bounded number of drawing calls.
#include "plot/tGraph.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/NumberText.h"
#include "plot/ViewMapping.h"

namespace {

constexpr float kSquare = static_cast<float>(plot::kSize);
constexpr int kMaxExactPasses = 10000;   // pure arithmetic; a few microseconds
constexpr int kMaxVisiblePasses = 512;   // far more than the ~40 that fit in the square
constexpr float kLineSlack = 2.0f;       // an antialiased line reaches about a pixel beyond itself

// Labels are integers. Inside the usual range they are written as "%d" writes them; beyond it
// the grid keeps counting in whole numbers instead of wrapping around.
std::string Label(double value) {
    if (std::fabs(value) < 2147483648.0) return plat::FormatInt(static_cast<int>(value));
    // Whole numbers (all but the farthest views' labels) are written as integers: the C
    // library's "%.0f" works in multiple precision for large values and would cost the grid
    // several times its lines at extreme zoom-outs. Both give the same digits.
    if (std::fabs(value) < 9.0e18 && std::trunc(value) == value) return std::to_string(static_cast<long long>(value));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

class GridPainter {
public:
    GridPainter(gfx::Canvas& canvas, double step, float spacing)
        : canvas_(canvas), step_(step), spacing_(spacing) {}

    enum Direction { Vertical, Horizontal };

    // `half` is the half size of the square, `o` the origin's pixel distance from the centre,
    // `oExact` the same distance computed in double precision for views far from the origin.
    void Draw(Direction dir, float half, float o, double oExact) {
        dir_ = dir;
        half_ = half;
        o_ = o;
        oExact_ = oExact;
        float centre = half + o;
        if (!std::isfinite(centre)) return;
        bool spacingUsable = std::isfinite(spacing_) && spacing_ > 0.0f;
        if (!spacingUsable) {
            // Only the axis has a defined place (every line would fall on it).
            Pass(0.0f, 0.0, 0.0);
            return;
        }
        double passes = (std::fabs(static_cast<double>(o)) + kSquare) / spacing_;
        if (passes <= kMaxExactPasses)
            RunningPasses();
        else
            VisiblePasses();
    }

private:
    // The passes as a running sum, until i has left the square by the origin's distance.
    void RunningPasses() {
        float i = 0.0f;
        double a = 0.0, b = 0.0;
        for (;;) {
            Pass(i, a, b);
            a += step_;
            i += spacing_;
            if (!((i - std::fabs(o_)) < kSquare)) break;
            if (a > 0) canvas_.SetColor(100, 100, 100);
            b -= step_;
        }
    }

    // Only the lines that can be seen. Far from the origin neither single nor double precision
    // can place a line by adding multiples of the spacing to the origin's distance, but the
    // remainder of that distance by the spacing is exact (fmod), and it is all that decides
    // where the lines fall inside the square. Line m (m = 0 is the axis, m > 0 on the side of
    // growing coordinates) lies at half + o + m * spacing.
    void VisiblePasses() {
        const double s = spacing_;
        if (!std::isfinite(oExact_)) return;
        const double r = std::fmod(oExact_, s);   // the line nearest the centre is at half + r
        const double mNearest = (r - oExact_) / s;  // its index, rounded when very large
        const double lo = -LabelReach() - half_ - r, hi = kSquare + kLineSlack - half_ - r;
        double first = std::ceil(lo / s), last = std::floor(hi / s);
        if (!(first <= last)) return;
        int count = last - first >= kMaxVisiblePasses ? kMaxVisiblePasses : static_cast<int>(last - first) + 1;
        for (int n = 0; n < count; ++n) {
            double j = first + n;
            double m = mNearest + j;
            int grey = m == 0 ? 200 : 100;
            canvas_.SetColor(grey, grey, grey);
            double line = half_ + r + j * s;
            // Vertical lines count up to the right, horizontal ones toward the top.
            double label = dir_ == Vertical ? m * step_ : -m * step_;
            Side(static_cast<float>(line), static_cast<float>(line + 2.0), label);
        }
        canvas_.SetColor(100, 100, 100);
    }

    // How far left of (or above) the square a line may lie and still have its label show.
    double LabelReach() const { return dir_ == Vertical ? 200.0 : canvas_.TextHeight() + 2.0; }

    // One pass: the line on the growing side with its label, then the one on the falling side.
    // Vertical lines count up to the right; horizontal ones count up toward the top.
    void Pass(float i, double a, double b) {
        float growing = (half_ + o_) + i;
        float falling = (half_ + o_) - i;
        float growingText = (i + o_) + (half_ + 2.0f);
        float fallingText = (half_ + 2.0f) + (o_ - i);
        Side(growing, growingText, dir_ == Vertical ? a : b);
        Side(falling, fallingText, dir_ == Vertical ? b : a);
    }

    // A line across the square at `line`, and its label with its near edge at `text`.
    void Side(float line, float text, double label) {
        if (dir_ == Vertical) {
            if (line >= -kLineSlack && line <= kSquare + kLineSlack) canvas_.DrawLine(line, 0, line, kSquare);
            if (text < kSquare && text > -200.0f) {
                std::string s = Label(label);
                // Only a label that starts left of the square needs measuring to know if it shows.
                if (text > 0.0f || text + canvas_.TextWidth(s) > 0) canvas_.DrawText(s, text, 490);
            }
        } else {
            if (line >= -kLineSlack && line <= kSquare + kLineSlack) canvas_.DrawLine(0, line, kSquare, line);
            if (text < kSquare && text + canvas_.TextHeight() > 0) canvas_.DrawText(Label(label), 1, text);
        }
    }

    gfx::Canvas& canvas_;
    double step_;
    float spacing_;
    Direction dir_ = Vertical;
    float half_ = 0, o_ = 0;
    double oExact_ = 0;
};

}  // namespace

void tGraph::DrawGrid() {
    gfx::Canvas& canvas = canvas_;
    canvas.SetImageFont(labelFont_);

    float p = plot::PixelPerUnit(Scale);
    // The step is the integer part of Scale * 0.05 + 1, computed in single precision; kept as a
    // double so that it stays exact at views where it no longer fits a 32-bit integer.
    float stepSum = Scale * 0.05f + 1.0f;
    double step = std::isfinite(stepSum) ? std::trunc(static_cast<double>(stepSum)) : 0.0;
    if (step < 1.0) step = std::isnan(stepSum) ? 0.0 : 1.0;
    PWtoScale = p * static_cast<float>(step);
    float ox = Offset[0] * p;
    float oy = Offset[1] * p;

    canvas.SetViewport(0, 0, plot::kSize, plot::kSize);
    GridPainter painter(canvas, step, PWtoScale);
    canvas.SetColor(200, 200, 200);
    painter.Draw(GridPainter::Vertical, PWHalf, ox, static_cast<double>(Offset[0]) * p);
    canvas.SetColor(200, 200, 200);
    painter.Draw(GridPainter::Horizontal, PHHalf, oy, static_cast<double>(Offset[1]) * p);
    canvas.SetColor(255, 255, 255);
    canvas.SetViewport(0, 0, canvas.Width(), canvas.Height());
}
