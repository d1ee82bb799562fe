#include "plot/tGraph.h"

#include "app/App.h"

tGraph::tGraph(app::App& app) : app_(app) {}

int tGraph::MouseOver() const {
    const tGui& gui = app_.Gui;
    return gui.Mx >= 0 && gui.Mx < 500 && gui.My >= 0 && gui.My < 500 ? 1 : 0;
}
