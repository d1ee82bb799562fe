// The panel's per-frame update, and the four parameter rows it drives: each slider position
// mapped onto the range typed into its Min and Max boxes, in single precision, into the
// program-wide parameters a..d.
#include "app/App.h"
#include "kit/Context.h"
#include "platform/NumberText.h"

// The per-frame update of the panel, in its fixed order. The curves of this frame were drawn
// before it, so everything changed here shows from the next frame on.
void tGui::Update() {
    plat::Input& input = app_.P.input;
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

float tGui::ParameterValue(int j) const {
    // The order of operations is fixed: (v * 0.001) * (max - min) + min, each step rounded to
    // single precision, so position 0 gives Min exactly and 1000 gives Max.
    float mx = plat::ReadNumber(txtMax[j]->GetText());
    float mn = plat::ReadNumber(txtMin[j]->GetText());
    float range = mx - mn;
    float v = static_cast<float>(sldVar[j]->GetValue());
    float t = v * 0.001f;
    t = t * range;
    return t + mn;
}

void tGui::UpdateParameters() {
    double* parameters[4] = {&A, &B, &C, &D};
    for (int j = 0; j < 4; ++j) *parameters[j] = static_cast<double>(ParameterValue(j));
}

void tGui::RefreshParameterRows() {
    for (int j = 0; j < 4; ++j) {
        sldVar[j]->SetTip(plat::FormatG9(static_cast<double>(ParameterValue(j))));
        // Min boxes hold digits and points only; the Max box keeps signs and exponents.
        txtMin[j]->SetText(CleanNumber(txtMin[j]->GetText()));
    }
}

std::string tGui::CleanNumber(const std::string& text) const {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    return out;
}
