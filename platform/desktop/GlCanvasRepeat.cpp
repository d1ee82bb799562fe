// A frame the caller knows to be the last one again: nothing is recorded, compared or drawn.
#include <GL/gl.h>
#include <GL/glx.h>

#include "platform/desktop/GlCanvas.h"
#include "platform/desktop/ScreenDamage.h"

namespace plat {

bool GlCanvas::RepeatFrame(int sync) {
    // Drawing already recorded this frame (in a batch still open, too), and the frames that must
    // be drawn whatever they hold (the first, those after the texture cache was dropped), take
    // the usual way.
    if (!frame_.commands.empty() || !frame_.lines.empty() || !frame_.triangles.empty() ||
        !frame_.textured.empty() || !frame_.pixels.empty() || !frame_.glyphs.empty() || mustPresent_ ||
        forcedFrames_ > 0)
        return false;
    const unsigned damage = ScreenDamageCount();
    const bool damaged = damage != damageSeen_;
    // A window that lost its content gets it back from the kept back buffer; a swapped one has
    // nothing kept to show, so the frame is drawn again.
    if (damaged && !copySubBuffer_) return false;
    if (sync == -1) pacer_.Pace();
    if (damaged) {
        copySubBuffer_(glXGetCurrentDisplay(), glXGetCurrentDrawable(), 0, 0, Width(), Height());
        damageSeen_ = damage;
    }
    return true;
}

}  // namespace plat
