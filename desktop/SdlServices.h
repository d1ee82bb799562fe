#pragma once
// The small services of the desktop platform: SDL's millisecond clock, standard output lines, and
// the system clipboard (the X11 CLIPBOARD selection) through SDL.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Services.h"

struct SDL_Window;

namespace plat {

// SDL's millisecond tick counter and sleep. SDL must be initialised (any subsystem).
class SdlClock : public Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int ms) override;
    std::uint64_t ThreadMicros() override;
};

// Diagnostic lines on the process's standard output, each ended by CR LF and flushed at once so
// a reader on a pipe sees it while the program runs.
class StdOutput : public Output {
public:
    void Line(const std::string& utf8) override;
};

// SDL owns the clipboard for the program's own texts and answers other programs' requests for
// them only while its event pump runs (SdlInput::Poll), that is, between frames. Other programs'
// texts are read directly from X11 (X11Selection.h) when the window is an X11 one.
class SdlClipboard : public Clipboard {
public:
    explicit SdlClipboard(SDL_Window* window) : window_(window) {}
    void Clear() override;
    void SetText(const std::string& utf8) override;
    std::optional<std::string> Text() override;

private:
    // Sets the clipboard through SDL and notes the window SDL owns it with: asking that window
    // for the text would wait on our own event pump.
    void HandToSdl(const char* text);
    SDL_Window* window_;
    unsigned long ownOwner_ = 0;
};

// Hands out clipboards once SDL's video subsystem runs; before that there is no clipboard.
class SdlClipboardFactory : public ClipboardFactory {
public:
    explicit SdlClipboardFactory(SDL_Window* window) : window_(window) {}
    std::unique_ptr<Clipboard> Create() override;

private:
    SDL_Window* window_;
};

}  // namespace plat
