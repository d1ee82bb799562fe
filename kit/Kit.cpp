// The kit-wide functions: each acts on the current context.
#include "kit/Kit.h"

#include <stdexcept>

#include "kit/Context.h"

namespace kit {

Context& Current() {
    Context* current = Context::CurrentOrNull();
    // Every kit-wide function goes through here, so calling any of them while no Context is alive
    // throws std::logic_error instead of using a null pointer.
    if (!current) throw std::logic_error("kit: no Context exists; create one before using the kit");
    return *current;
}

void SetResolution(int width, int height) { Current().SetResolution(width, height); }
void SetUseEmbedded(int flag) { Current().SetUseEmbedded(flag); }
void LoadTheme(const std::string& folder) { Current().LoadTheme(folder); }
void SetDrawMouse(int flag) { Current().SetDrawMouse(flag); }
void SetDefaultFont(const gfx::GlyphFont* font) { Current().SetDefaultFont(font); }
void SetTipFont(const gfx::GlyphFont* font) { Current().SetTipFont(font); }
void AddGadget(Gadget* gadget) { Current().AddGadget(gadget); }
std::optional<Event> GetEvent() { return Current().GetEvent(); }
void Refresh() { Current().Refresh(); }
// The focused widget of the current context, as Context::Focus last set it.
Gadget* ActiveGadget() { return Current().Focused(); }

}  // namespace kit
