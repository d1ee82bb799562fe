#include "web/PageBridge.h"

#include <emscripten/emscripten.h>

// The page object is handed to the module when the page creates it (Module.page, web/page.js).
// Strings cross as pointer and length (Module.page.text decodes them), so a text with any bytes,
// a NUL among them, arrives whole.
EM_JS(void, cm_page_present, (const void* rgba, int width, int height, const int* areas, int count), {
    Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                        HEAP32.subarray(areas >> 2, (areas >> 2) + count * 4));
});
// A line the page cannot take (no memory for its text) is dropped, as plat::Output allows.
EM_JS(void, cm_page_print_line, (const char* text, int length), {
    try {
        Module.page.printLine(Module.page.text(HEAPU8, text, length));
    } catch (error) {
    }
});
EM_JS(void, cm_page_show_message, (const char* title, int titleLength, const char* text, int textLength), {
    Module.page.showMessage(Module.page.text(HEAPU8, title, titleLength), Module.page.text(HEAPU8, text, textLength));
});
EM_JS(void, cm_page_hand_over, (const void* bytes, int length, const char* name, int nameLength), {
    Module.page.handOver(HEAPU8.slice(bytes, bytes + length), Module.page.text(HEAPU8, name, nameLength));
});
EM_JS(void, cm_page_set_title, (const char* text, int length), {
    Module.page.setTitle(Module.page.text(HEAPU8, text, length));
});
EM_JS(void, cm_page_ended, (), { Module.page.ended(); });
EM_JS(void, cm_page_failed, (const char* text, int length), {
    Module.page.failed(Module.page.text(HEAPU8, text, length));
});

namespace web::page {

void Present(const std::uint8_t* rgba, int width, int height, const std::vector<gfx::Rect>& areas) {
    if (areas.empty()) return;
    std::vector<int> flat;
    flat.reserve(areas.size() * 4);
    for (const gfx::Rect& r : areas) flat.insert(flat.end(), {r.x, r.y, r.w, r.h});
    cm_page_present(rgba, width, height, flat.data(), static_cast<int>(areas.size()));
}

void PrintLine(const std::string& utf8) { cm_page_print_line(utf8.data(), static_cast<int>(utf8.size())); }

void ShowMessage(const std::string& title, const std::string& text) {
    cm_page_show_message(title.data(), static_cast<int>(title.size()), text.data(), static_cast<int>(text.size()));
}

void HandOverFile(const std::string& bytes, const std::string& suggestedName) {
    cm_page_hand_over(bytes.data(), static_cast<int>(bytes.size()), suggestedName.data(),
                      static_cast<int>(suggestedName.size()));
}

void SetTitle(const std::string& title) { cm_page_set_title(title.data(), static_cast<int>(title.size())); }

void ProgramEnded() { cm_page_ended(); }

void ProgramFailed(const std::string& why) { cm_page_failed(why.data(), static_cast<int>(why.size())); }

}  // namespace web::page
