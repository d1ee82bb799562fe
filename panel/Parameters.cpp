// The four parameter rows: each slider position mapped onto the range typed into its Min and
// Max boxes, in single precision, into the program-wide parameters a..d.
#include "panel/tGui.h"

#include "platform/NumberText.h"

double tGui::A = 0.0;
double tGui::B = 0.0;
double tGui::C = 0.0;
double tGui::D = 0.0;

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
    const std::array<double*, expr::kParameters> parameters = Parameters();
    for (int j = 0; j < expr::kParameters; ++j) *parameters[j] = static_cast<double>(ParameterValue(j));
}

void tGui::RefreshParameterRows() {
    for (int j = 0; j < expr::kParameters; ++j) {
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
