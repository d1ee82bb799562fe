#pragma once
// The plot view: which part of the plane the 500 by 500 plot square shows.
namespace app { class App; }

class tGraph {
public:
    explicit tGraph(app::App& app);  // sets the initial view

    // Non-zero while the pointer sampled this frame is inside the plot square.
    int MouseOver() const;
    // Grid lines, axes and their labels, clipped to the plot square.
    void DrawGrid();

    float Scale = 5.0f;            // world units from the plot centre to its edge
    float Offset[2] = {0.0f, 0.0f};  // world origin relative to the centre, in screen directions
    float PWtoScale = 0.0f;        // pixels between grid lines, recomputed by DrawGrid
    float PWHalf = 250.0f;
    float PHHalf = 250.0f;

private:
    app::App& app_;
};
