// The page's events, handed to the program by web/page.js through these exported functions. Each
// one that brings something for the program wakes the frames (web/PageLoop.h). Before the
// program started and after it ended they do nothing.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "web/DomKeyCodes.h"
#include "web/PageProgram.h"

namespace {

// The running program, or nullptr when there is none to take events.
web::PageProgram* Running() {
    web::PageProgram* program = web::PageProgram::Current();
    return program && !program->loop.Ended() ? program : nullptr;
}

// Takes a text the page allocated with malloc.
std::string Take(char* utf8, int length) {
    std::string text;
    if (utf8) {
        if (length > 0) text.assign(utf8, static_cast<std::size_t>(length));
        std::free(utf8);
    }
    return text;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void cm_key(const char* code, int typed, int down, int repeat) {
    if (web::PageProgram* program = Running()) {
        program->input.Key(web::UsbUsageFromDomCode(code ? code : ""), typed, down != 0, repeat != 0);
        program->loop.Wake();
    }
}

EMSCRIPTEN_KEEPALIVE void cm_text(char* utf8, int length) {
    std::string text = Take(utf8, length);
    if (web::PageProgram* program = Running()) {
        program->input.Text(text);
        program->loop.Wake();
    }
}

EMSCRIPTEN_KEEPALIVE void cm_pointer(int x, int y) {
    if (web::PageProgram* program = Running()) {
        program->input.PointerMoved(x, y);
        program->loop.Wake();
    }
}

EMSCRIPTEN_KEEPALIVE void cm_button(int button, int down) {
    if (web::PageProgram* program = Running()) {
        program->input.Button(button, down != 0);
        program->loop.Wake();
    }
}

EMSCRIPTEN_KEEPALIVE void cm_wheel(int notches) {
    if (web::PageProgram* program = Running()) {
        program->input.Wheel(notches);
        program->loop.Wake();
    }
}

EMSCRIPTEN_KEEPALIVE void cm_release_all() {
    if (web::PageProgram* program = Running()) {
        program->input.ReleaseAll();
        program->loop.Wake();
    }
}

// A paste event: its text, or (utf8 null) a clipboard that held no text.
EMSCRIPTEN_KEEPALIVE void cm_paste(char* utf8, int length) {
    const bool isText = utf8 != nullptr;
    std::string text = Take(utf8, length);
    if (web::PageProgram* program = Running()) {
        program->clipboard.Offer(isText ? std::optional<std::string>(std::move(text)) : std::nullopt);
        program->loop.Wake();
    }
}

// A copy event: runs the frame that handles the Ctrl+C now and returns the text the program wrote
// to the clipboard, or null when it wrote nothing. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* cm_copy(int* length) {
    static std::string copied;
    *length = 0;
    web::PageProgram* program = Running();
    if (!program) return nullptr;
    program->clipboard.BeginCopyEvent();
    program->loop.FrameNow();
    std::optional<std::string> text = program->clipboard.EndCopyEvent();
    if (!text) return nullptr;
    copied = std::move(*text);
    *length = static_cast<int>(copied.size());
    return copied.c_str();
}

EMSCRIPTEN_KEEPALIVE void cm_save_settled(int handedOver) {
    if (web::PageProgram* program = web::PageProgram::Current()) program->dialogs.SaveSettled(handedOver != 0);
}

EMSCRIPTEN_KEEPALIVE void cm_message_closed() {
    if (web::PageProgram* program = Running()) {
        program->dialogs.MessageClosed();
        // The box had the keyboard and the pointer: what was held when it opened was let go there.
        program->input.ReleaseAll();
        program->loop.Wake();
    }
}

// The page's canvas lost its pixels and has a blank one again.
EMSCRIPTEN_KEEPALIVE void cm_picture_lost() {
    if (web::PageProgram* program = Running()) {
        program->executor.PageLostPicture();
        program->loop.Wake();
    }
}

// ---- what the page reads of the run ----

EMSCRIPTEN_KEEPALIVE double cm_frames_run() {
    web::PageProgram* program = web::PageProgram::Current();
    return program ? static_cast<double>(program->loop.FramesRun()) : 0;
}

EMSCRIPTEN_KEEPALIVE int cm_sleeping() {
    web::PageProgram* program = web::PageProgram::Current();
    return program && program->loop.Sleeping() ? 1 : 0;
}

// Copies the durations of up to `max` of the latest frames (milliseconds, oldest first) to `out`;
// returns how many.
EMSCRIPTEN_KEEPALIVE int cm_frame_durations(double* out, int max) {
    web::PageProgram* program = web::PageProgram::Current();
    if (!program || max <= 0) return 0;
    const std::vector<double> durations = program->loop.FrameDurations();
    const std::size_t count = std::min(durations.size(), static_cast<std::size_t>(max));
    std::copy(durations.end() - static_cast<std::ptrdiff_t>(count), durations.end(), out);
    return static_cast<int>(count);
}

}  // extern "C"
