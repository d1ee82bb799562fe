// The panel's per-frame update, in its fixed order. The curves of this frame were drawn before
// it, so everything changed here shows from the next frame on.
#include "panel/tGui.h"

#include "kit/Kit.h"

void tGui::Update() {
    plat::Input& input = services_.input;
    OMx = Mx;
    OMy = My;
    Mx = input.MouseX();
    My = input.MouseY();
    mHit1 = input.MouseHit(1);
    PrevmDown1 = mDown1;
    mDown1 = input.MouseDown(1) ? 1 : 0;

    Navigate();
    UpdateParameters();
    UpdateGUI();
    kit::Refresh();
}
