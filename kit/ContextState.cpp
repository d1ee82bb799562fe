// The kit's state written down for comparison (see Context::WriteState).
#include "kit/Context.h"

namespace kit {

void Context::WriteState(StateKey& key) const {
    for (int v : {resW_, resH_, pointerX_, pointerY_, lastPointerX_, lastPointerY_, wheelPosition_, wheelDelta_,
                  pendingCharacterKey_})
        key.Add(v);
    key.Add(useEmbedded_);
    key.Add(drawMouse_);
    key.Add(wheelRead_);
    key.Add(static_cast<const void*>(defaultFont_));
    key.Add(static_cast<const void*>(tipFont_));
    key.Add(static_cast<const void*>(focused_));
    key.Add(static_cast<const void*>(hovered_));
    key.Add(static_cast<const void*>(tipGadget_));
    key.Add(tipDue_);
    for (int b = 0; b <= kButtons; ++b) {
        key.Add(wasDown_[b]);
        key.Add(static_cast<const void*>(captured_[b]));
    }
    key.Add(static_cast<int>(events_.size()));
    for (const Event& e : events_) {
        key.Add(static_cast<const void*>(e.gadget));
        for (int v : {e.id, e.x, e.y, e.data}) key.Add(v);
    }
    key.Add(static_cast<int>(gadgets_.size()));
    for (const Gadget* g : gadgets_) key.Add(static_cast<const void*>(g));
    key.Add(static_cast<int>(arena_.size()));
    for (const auto& g : arena_) g->WriteState(key);
}

bool Context::TipShown(std::uint32_t now) const {
    // As RunTooltip decides it: a widget that has just come under the pointer starts its timer
    // and shows nothing in that frame.
    if (hovered_ != tipGadget_ || !tipGadget_ || tipGadget_->GetTip().empty()) return false;
    return static_cast<std::int32_t>(now - tipDue_) >= 0;
}

std::optional<std::uint32_t> Context::TipDue(std::uint32_t now) const {
    if (hovered_ != tipGadget_ || !tipGadget_ || tipGadget_->GetTip().empty() || TipShown(now)) return std::nullopt;
    return tipDue_;
}

}  // namespace kit
