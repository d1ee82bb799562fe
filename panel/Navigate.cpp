// The navigation that changes the plot view: drag to pan, wheel and Up/Down to zoom, R to
// reset. It is a step of the panel's update because the panel owns the sampled mouse.
#include "panel/tGui.h"

#include <cmath>

#include "platform/Keys.h"
#include "platform/NumberText.h"
#include "plot/ViewMapping.h"

void tGui::Navigate() {
    plat::Input& input = services_.input;
    tGraph& graph = graph_;

    // Dragging starts on every press, wherever it happens, and pans whenever the pointer is over
    // the plot square, so a drag begun on the panel pans from the moment it enters the square.
    if (mDown1) {
        if (!PrevmDown1) Dragging = 1;
        if (Dragging && graph.MouseOver()) {
            float x = plot::PannedOffset(graph, 0, Mx - OMx);
            float y = plot::PannedOffset(graph, 1, My - OMy);
            // At enormous zoom-outs a pan step can overflow; the view then stays where it was
            // rather than becoming infinite (and NaN on the way back).
            if (std::isfinite(x) && std::isfinite(y)) {
                graph.Offset[0] = x;
                graph.Offset[1] = y;
            }
            services_.out.Line(plat::FormatG9(graph.Offset[0]));
        }
    } else {
        Dragging = 0;
    }

    // The wheel is read every frame so that turns made over the panel are thrown away.
    int wheel = input.MouseZSpeed();
    if (graph.MouseOver()) {
        if (input.KeyDown(plat::vk::Down) || wheel < 0) {
            // Zooming out stops short of infinity, from where no zoom-in could come back.
            float zoomed = 1.1f * graph.Scale;
            if (std::isfinite(zoomed)) graph.Scale = zoomed;
        }
        if (graph.Scale > 0.2f && (input.KeyDown(plat::vk::Up) || wheel > 0)) graph.Scale = 0.9f * graph.Scale;
    }

    if (input.KeyHit(plat::vk::KeyR)) {
        graph.Offset[0] = 0.0f;
        graph.Offset[1] = 0.0f;
        graph.Scale = 5.0f;
    }
}
