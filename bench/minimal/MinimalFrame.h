#pragma once
// The picture of the minimal window: the least a frame of a 1000 by 500 OpenGL window costs on
// this machine. Drawn by the minimal window itself and, for the uncapped comparison, inside the
// benchmark's own window, so both measure exactly the same frame.
#include <GL/gl.h>

namespace bench {

constexpr int kMinimalWidth = 1000, kMinimalHeight = 500;

// Clears to black and draws 40 grey one-pixel lines with the current line settings.
inline void DrawMinimalFrame() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4ub(100, 100, 100, 255);
    glBegin(GL_LINES);
    for (int i = 0; i < 20; ++i) {
        const float x = 25.5f + 50 * i, y = 12.5f + 25 * i;
        glVertex2f(x, 0);
        glVertex2f(x, kMinimalHeight);
        glVertex2f(0, y);
        glVertex2f(kMinimalWidth, y);
    }
    glEnd();
}

}  // namespace bench
